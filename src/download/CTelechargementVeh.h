#pragma once
// The vehicle download automaton of the FIAT and MMC ECUs: one fixed sequence of steps (ignition
// on, flash identification zone, identity, identification screen, file search, date and
// signature, download, ignition off, wait, ignition on, fault clearing, identity again, report).
// A table per maker gives its transitions, simulation sections, identity reader and formats; the
// maker's class adds its download object (file state, download, acknowledgement to the remote
// download service), its identification rows and its report text.
#include "base/VehicleTypes.h"
#include "remote/CCalcData.h"
#include "remote/tlchveh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCalcGetInfo;
class TParamIHM;
struct S_CodesErreur;

class CTelechargementVeh {
public:
    // Results of a run.
    enum eTchgtVehStatusError {
        UNKNOW = 0,
        GENERAL_OK = 1,
        ZI_FLASH = 2,
        CALC_GET_INFO = 3,
        FICHIER_ECU_OK = 4,
        FICHIER_TCHGT_KO = 5,
        COM_TCHGT_KO = 6,
        COM_EFF_DEFF_KO = 7,
        ZI_FLASH_KO = 8,
    };
    // Results of the communication steps.
    enum eTchgtVehStatusCOM { COM_PAS_DE_REPONSE = 0, COM_ECHEC = 1, COM_IDENTITE_ILLISIBLE = 2, COM_OK = 3 };
    // The states, each run by one step.
    enum eTchgtVehCalcState {
        ETAT_INDEFINI = 0,
        MISE_CONTACT_DEBUT = 1,
        ZI_FLASH_DEBUT = 2,
        CALC_GET_INFO_DEBUT = 3,
        IDENTIFICATION_DEBUT = 4,
        RECHERCHE_FICHIERS = 5,
        ECRAN_DATE_SIGNATURE = 6,
        TELECHARGEMENT = 7,
        COUPURE_CONTACT = 8,
        TEMPO = 9,
        MISE_CONTACT_FIN = 10,
        EFFACEMENT_DEFAUTS = 11,
        ZI_FLASH_FIN = 12,
        CALC_GET_INFO_FIN = 13,
        IDENTIFICATION_FIN = 14,
        COMPTE_RENDU = 15,
        FIN = 16,
    };
    static constexpr int kNbEtats = 17;

    virtual ~CTelechargementVeh() = default;
    CTelechargementVeh(const CTelechargementVeh&) = delete;
    CTelechargementVeh& operator=(const CTelechargementVeh&) = delete;

    virtual eTchgtVehStatusError execute(int p_hHandleCalculo, const TypeOfCalculo& p_TypeCalculo,
                                         const CCalcData& p_Data, const std::string& p_sVehicule);
    // The last key read on the automaton's screens (13, 112 F1, 118 F7; 27 when none).
    virtual int getToucheSortie() const { return m_iTouche; }
    // Sets the next and alternative states of a state (1 to 16); a value outside 0 to 16 is ignored.
    void update(int p_iEtat, int p_iSuivant, int p_iAlternatif);

    // The text read as a hexadecimal number (its leading hexadecimal digits), written in decimal.
    static std::string convertHexToInt(const std::string& p_sTexte);
    // Fills the link's acknowledgement record: code (6 characters at most), type, text (100 at most).
    static void setAckInfoMessage(const std::string& p_sCode, char p_cType, const std::string& p_sTexte);
    // One identification row: a text value without limits.
    static void addParamMPM(const std::string& p_sNom, const std::string& p_sAide, const std::string& p_sUnite,
                            const std::string& p_sValeur, std::vector<TParamIHM>& p_Liste);

protected:
    // What sets one maker's automaton apart, besides its own steps below.
    struct Marque {
        // The acknowledgement a run starts with, so that an abandoned run never sends another's outcome.
        const char* ackInitial;
        // The section of the simulation file that answers the flash identification zone; none: the
        // maker's automaton reads no such zone (the step answers "no answer").
        const char* sectionZiFlash;
        // The section of the simulation file that answers the download.
        const char* sectionTelechargement;
        // The state after a download that succeeded.
        eTchgtVehCalcState apresTelechargement;
        // The signature's text from its number.
        const char* formatSignature;
        // The ECU identity reader of the maker.
        std::unique_ptr<CCalcGetInfo> (*lecteur)(int p_hCalculo, const std::string& p_sVehicule,
                                                 const std::string& p_sFamille, const std::string& p_sCalculateur);
        // Hands the identity read to the dispatcher's trace.
        void (*tracer)(const CCalcData& p_Data);
        // The next and alternative states of states 1 to 16 (-1: left as it is).
        int transitions[kNbEtats][2];
    };
    CTelechargementVeh(const std::string& p_sTitre, const std::string& p_sSousTitre, const Marque& p_Marque);

    // The prepared download, as the maker's download object tells it.
    enum eEtatFichiers { FICHIERS_A_JOUR, FICHIERS_A_TELECHARGER, FICHIERS_INCONNUS };

    // --- Steps (the shared ones follow the maker's table) ---
    virtual int rechercheFichiers();
    virtual int telechargement();
    virtual int ecranDateSignature();
    virtual int coupureContact();
    virtual int tempo();
    virtual int effacementDefauts();
    virtual void sendSTCAPIData();
    virtual void buildListParamMPM(std::vector<TParamIHM>& p_Liste) = 0;
    virtual std::string ComputeSignature(unsigned long p_ulSignature);
    virtual void traceGetCalcInfo();
    virtual eTchgtVehStatusCOM ziFlash();
    virtual eTchgtVehStatusCOM calcGetInfo();
    virtual std::string compteRenduMessage() = 0;
    virtual void initTransitions();
    virtual void ackInitial();
    // The program is ending: the run goes to its end without screen. A download that ran, or an
    // outcome the report was about to show, stands with the report's acknowledgement; otherwise
    // the run reports nothing done and keeps the acknowledgement it started with. Answers FIN.
    int interrompre();

    // --- What the maker's own download object does ---
    // Reads the state of the prepared download (and keeps what the download needs of it).
    virtual eEtatFichiers lireEtatFichiers() = 0;
    // Runs the download through the communication library: true when its status is 0; its five
    // result words go to p_Codes.
    virtual bool executerTelechargement(S_CodesErreur& p_Codes) = 0;
    // Hands the outcome to the download object: its local part when not connected, then the
    // acknowledgement.
    virtual void acquitter(bool p_bReseau) = 0;

    // --- Shared steps ---
    int miseContactState(int p_iEtat);
    int identificationState(int p_iEtat);
    int ziFlashState(int p_iEtat);
    int calcGetInfoState(int p_iEtat);
    int compteRendu();

    // --- Screens ---
    // 1 ignition on, 0 ignition off.
    void ecranContact(int p_iMiseContact);
    // A countdown of that many seconds under the message (expanded when not empty).
    void ecranAttente(int p_iSecondes, const std::string& p_sMessage);
    void saisieDateSignature(int& p_iJour, int& p_iMois, int& p_iAnnee, unsigned long& p_ulSignature);
    // True when the technician pressed F1 to enter them again.
    bool confirmationDateSignature(int p_iJour, int p_iMois, int p_iAnnee, unsigned long p_ulSignature);
    void ecranIdentification();

    // --- Simulation file ---
    std::string lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut);
    // The section's "STATUS" is exactly "1".
    bool statutSimu(const char* p_sSection);
    // "I0" to "I4" of the section as hexadecimal, low 8 bits, into the status words.
    void motsStatutSimu(const char* p_sSection);
    bool modeSimu() const;

    // A value of the simulation file keeps at most 254 characters.
    static constexpr unsigned kTailleRetourSimu = 255;
    int32_t m_tabMotsStatut[5] = {0, 0, 0, 0, 0};
    int32_t m_iDureeTempo = 10;
    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_iTouche = 27;
    std::string m_strFichierSimu;
    int32_t m_hndlCalculo = 0;
    CCalcData m_oCalcData;
    TypeOfCalculo m_oTypeCalculo;
    std::string m_strDate;
    std::string m_strSignature;
    std::string m_strVehicule;
    int32_t m_tabEtatSuivant[kNbEtats] = {};
    int32_t m_tabEtatAlternatif[kNbEtats] = {};
    eTchgtVehStatusError m_eStatusError = UNKNOW;
    int m_eEtat = MISE_CONTACT_DEBUT;
    // The download was started in this run (whatever it answered).
    bool m_bTelechargementLance = false;

private:
    const Marque& m_Marque;
};

// FIAT: the flash identification zone is read, the download is followed by the ignition cycle.
class CTelechargementVehFIAT : public CTelechargementVeh {
public:
    CTelechargementVehFIAT(const std::string& p_sTitre, const std::string& p_sSousTitre);
    // A four-character version: each pair of hexadecimal digits in decimal, joined by "." (0A1F
    // gives 10.31); any other length gives an empty text.
    static std::string buildNumRefSoftCalc(const std::string& p_sVersion);

protected:
    void buildListParamMPM(std::vector<TParamIHM>& p_Liste) override;
    std::string compteRenduMessage() override;
    eEtatFichiers lireEtatFichiers() override;
    bool executerTelechargement(S_CodesErreur& p_Codes) override;
    void acquitter(bool p_bReseau) override;

    std::string m_strFichierIdx;

private:
    static const Marque kMarque;
};

// MMC: the identity is read before and after the download, which is followed by the wait.
class CTelechargementVehMMC : public CTelechargementVeh {
public:
    CTelechargementVehMMC(const std::string& p_sTitre, const std::string& p_sSousTitre);

protected:
    void buildListParamMPM(std::vector<TParamIHM>& p_Liste) override;
    eTchgtVehStatusCOM calcGetInfo() override;
    std::string compteRenduMessage() override;
    eEtatFichiers lireEtatFichiers() override;
    bool executerTelechargement(S_CodesErreur& p_Codes) override;
    void acquitter(bool p_bReseau) override;

    std::string m_strRefSoftAvant;
    std::string m_strRefSoftApres;
    stFDTV7V8 m_stFichiers{};

private:
    static const Marque kMarque;
};
