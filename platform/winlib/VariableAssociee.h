#pragma once
// The window library's associated variable of a fault: a value the ECU captured with the
// fault, with its label and unit (label and unit may hold phrase markup). A plain value.
#include <string>

class VariableAssociee {
public:
    VariableAssociee() = default;
    VariableAssociee(const std::string& libelle, const std::string& valeur, const std::string& unite)
        : m_sLibelle(libelle), m_sValeur(valeur), m_sUnite(unite) {}

    const std::string& GetLibelle() const { return m_sLibelle; }
    const std::string& GetValeur() const { return m_sValeur; }
    const std::string& GetUnite() const { return m_sUnite; }
    void Set(const std::string& libelle, const std::string& valeur, const std::string& unite);

    // Equal when the three texts are equal, byte for byte.
    bool operator==(const VariableAssociee& other) const;
    bool operator!=(const VariableAssociee& other) const { return !(*this == other); }

private:
    std::string m_sLibelle, m_sValeur, m_sUnite;
};
