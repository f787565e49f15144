#pragma once
// The measurement library's list of parameters: the records it fills when a measurement screen is
// loaded and refreshes on every measurement cycle.
#include "db/ValeurDiscrete.h"

#include <cstdint>
#include <string>
#include <vector>

// One parameter of the list, as the library keeps it.
struct TParam {
    std::string m_strIdentifiant;
    int8_t m_cFlag = 1;
    std::string m_strLibelle; // phrase source until expanded
    std::string m_strValeur = "???";
    std::string m_strUnite;
    std::string m_strAide;
    std::string m_strFormat;
    int32_t m_iTemps = 0;
    int8_t m_cDiscret = 0;
    int8_t m_cTexte = 0;
    int32_t m_lInfo = 0;
    int32_t m_iNumBd = 0;
    float m_fMin = 0;
    float m_fMax = 0;
    float m_fValeur = 0;
    std::vector<ValeurDiscrete> m_tabValeursDiscretes;
    uint8_t m_cCodeErreur = 0;
};

class ListeParametres {
public:
    virtual ~ListeParametres() = default;

    void Ajouter(const TParam& p) { m_Params.push_back(p); }
    // Removes the parameter at `index`; nothing when there is none.
    void Retirer(int index) {
        if (index >= 0 && index < Taille()) m_Params.erase(m_Params.begin() + index);
    }
    void Vider() { m_Params.clear(); }
    int Taille() const { return static_cast<int>(m_Params.size()); }
    TParam& operator[](int index) { return m_Params[static_cast<size_t>(index)]; }
    const TParam& operator[](int index) const { return m_Params[static_cast<size_t>(index)]; }

    // The channel names of a recording measurement.
    const std::vector<std::string>& Noms() const { return m_Noms; }
    std::vector<std::string>& Noms() { return m_Noms; }

private:
    std::vector<TParam> m_Params;
    std::vector<std::string> m_Noms;
};
