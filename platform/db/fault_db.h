#pragma once
// The fault database (the parameter database "GPC2.FDB" of the setup): its context and the
// fault-label queries.
#include <string>
#include <vector>

// Which fault database to use. Start-up hands it the setup's values; until then (and after
// releaseInstance) the setup's own values serve.
class ContexteFDB {
public:
    static ContexteFDB* getInstance();
    // Frees the context; harmless when there is none.
    static void releaseInstance();

    void setAttributes(const std::string& chemin, const std::string& nomFichier, const std::string& login,
                       const std::string& motDePasse);

    // The database name (folder and file), the login and the password to use.
    std::string getNomBase() const;
    const std::string& getLogin() const { return m_sLogin; }
    const std::string& getMotDePasse() const { return m_sMotDePasse; }

private:
    ContexteFDB();

    std::string m_sChemin;
    std::string m_sNomFichier;
    std::string m_sLogin;
    std::string m_sMotDePasse;
};

// One fault of a label query: what the caller knows of it (P-code, method code followed by
// its characterisation, status, type) and what the database gives back (its label, coded for
// the sentence expander, and the method code as the database holds it).
class UnDefaut {
public:
    const std::string& getPCode() const { return m_sPCode; }
    void setPCode(const std::string& pcode) { m_sPCode = pcode; }
    const std::string& getCodeMethode() const { return m_sCodeMethode; }
    void setCodeMethode(const std::string& code) { m_sCodeMethode = code; }
    int getStatut() const { return m_iStatut; }
    void setStatut(int statut) { m_iStatut = statut; }
    int getType() const { return m_iType; }
    void setType(int type) { m_iType = type; }
    const std::string& getLibelle() const { return m_sLibelle; }
    void setLibelle(const std::string& libelle) { m_sLibelle = libelle; }

private:
    std::string m_sPCode;
    std::string m_sCodeMethode;
    int m_iStatut = 0;
    int m_iType = 0;
    std::string m_sLibelle;
};

// Fault labels from the fault database. Each call completes every record of the list in place:
// the label of a fault found, an empty label for a fault the database does not know. The result
// is false when the database cannot be opened or queried (the records are then left as given).
class InfosDefauts {
public:
    InfosDefauts() = default;
    virtual ~InfosDefauts() = default;

    // By method code (with characterisation) among the faults of an ECU. With avecCodeMethode
    // the record also takes the method code the database holds.
    bool GetInfosDefautsAvecCodeMethode(int idCalculateur, std::vector<UnDefaut>& defauts, bool avecCodeMethode);
    // By P-code among the faults of an ECU.
    bool GetInfosDefautsAvecPCode(int idCalculateur, std::vector<UnDefaut>& defauts, bool avecCodeMethode);
    // By P-code among the passenger-compartment faults (absolute labels, the same for every
    // ECU); the record always takes the method code the database holds.
    bool GetInfosDefautsHabitacle(std::vector<UnDefaut>& defauts);
};
