#pragma once
// The measurement library's tables of the parameter database: the measurement screens (name,
// title source, refresh setting) and their parameters (identifier, database number, label, unit
// and help sources, format, limits, flags, discrete values).
#include "db/ValeurDiscrete.h"

#include <cstdint>
#include <string>
#include <vector>

// The description of one parameter of a screen.
struct FDB_PARAM {
    std::string m_strIdentifiant;
    int32_t m_iNumBd = 0;
    std::string m_strLibelle;
    std::string m_strUnite;
    std::string m_strAide;
    std::string m_strFormat;
    float m_fMin = 0;
    float m_fMax = 0;
    int8_t m_cDiscret = 0;
    int8_t m_cTexte = 0;
    std::vector<ValeurDiscrete> m_tabValeursDiscretes;

    // The number of an ECU in the database (its accurate type and family, for the vehicle of that
    // internal name or for any vehicle); false when the database does not know it.
    static bool GetEcuId(const std::string& typeCalc, const std::string& famille, const std::string& nomVehicule,
                         long& id);
    // The measurement screens of an ECU (its number as decimal text), each with its parameters, in
    // order, appended to `ecrans`; false when the number is not one or the database cannot be read.
    static bool GetParamList(const std::string& idCalc, std::vector<class CEcranMPM>& ecrans);
    // The description of a parameter by its identifier, as the first screen that lists it gives
    // it; false when no screen lists it or the database cannot be read.
    static bool GetDefinition(const std::string& identifiant, FDB_PARAM& definition);
};

// A measurement screen of an ECU: its number, name and title (coded for the sentence expander)
// and its parameters.
class CEcranMPM {
public:
    CEcranMPM() = default;
    CEcranMPM(int id, std::string nom, std::string titre)
        : m_iId(id), m_strNom(std::move(nom)), m_strTitre(std::move(titre)) {}
    int getId() const { return m_iId; }
    const std::string& getNom() const { return m_strNom; }
    const std::string& getTitre() const { return m_strTitre; }
    int getNbParams() const { return static_cast<int>(m_tabParams.size()); }
    // The parameter of that index; null outside the screen.
    const FDB_PARAM* getParam(int index) const {
        return index >= 0 && index < getNbParams() ? &m_tabParams[static_cast<size_t>(index)] : nullptr;
    }
    void addParam(FDB_PARAM param) { m_tabParams.push_back(std::move(param)); }

private:
    int m_iId = -1;
    std::string m_strNom;
    std::string m_strTitre;
    std::vector<FDB_PARAM> m_tabParams;
};

// The name of the parameter database as the setup gives it.
std::string NomBaseMpm();

class C_BdScreen {
public:
    // Reads the screen of that number; false when there is none or the database cannot be read.
    bool Init(int idEcran);
    // The same by the screen's name.
    bool InitNom(const std::string& nom);
    int GetId() const { return m_iId; }
    const std::string& GetNom() const { return m_strNom; }
    // The title, coded for the sentence expander.
    const std::string& GetTitle() const { return m_strTitre; }
    // '0' for a screen without automatic refresh.
    char GetRefresh() const { return m_cRefresh; }

private:
    bool Lire(const char* sql, const std::string* nom, int id);
    int m_iId = -1;
    std::string m_strNom;
    std::string m_strTitre;
    char m_cRefresh = '1';
};

class C_BdParam {
public:
    // Reads the parameters of the screen; their identifiers go to `identifiants`, in screen
    // order. False when the screen has none or the database cannot be read.
    bool InitEcran(int idEcran, std::vector<std::string>& identifiants);
    // Reads the description of each parameter of these identifiers, wherever the database
    // describes it (the first screen that holds it); an identifier it does not know is left out.
    // False when the database cannot be read.
    bool InitIdentifiants(const std::vector<std::string>& identifiants);
    // The description of the parameter; null when the screen has no such parameter.
    const FDB_PARAM* GetInfoParam(const std::string& identifiant, int numBd) const;
    const FDB_PARAM* GetInfoParam(const std::string& identifiant) const;
    const std::vector<FDB_PARAM>& Params() const { return m_Params; }

private:
    std::vector<FDB_PARAM> m_Params;
};
