/*
 * Replaces the three texts in one call, and compares them in turn up to the first that differs.
 */
#include "winlib/VariableAssociee.h"

void VariableAssociee::Set(const std::string& libelle, const std::string& valeur, const std::string& unite) {
    m_sLibelle = libelle;
    m_sValeur = valeur;
    m_sUnite = unite;
}

bool VariableAssociee::operator==(const VariableAssociee& other) const {
    return m_sLibelle == other.m_sLibelle && m_sValeur == other.m_sValeur && m_sUnite == other.m_sUnite;
}
