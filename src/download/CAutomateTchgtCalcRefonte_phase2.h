#pragma once
// The reworked ECU download: reads the ECU's flash zone and richer software identity, asks
// whether the ECU is a secure one, refuses a file that does not belong to the ECU and skips an
// ECU already up to date, shows the identification and what the new software corrects, runs the
// download with the ignition steps the ECU asks for, shows the identification before and after,
// offers up to three attempts and keeps the repair record for the remote services.
#include "remote/CCalcData.h"
#include "remote/ServerError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TParamIHM;
class TStandardTextWindow;

class CAutomateTchgtCalcRefonte_phase2 {
public:
    // Result codes.
    enum {
        RES_AUCUN = 0,           // a state outside the table
        RES_TELECHARGE = 1,      // download done; the report makes it 2
        RES_OK = 2,              // success
        RES_PAS_DE_TCHGT = 4,    // identity differs from the file's, up to date, or several files
        RES_ZI_FLASH = 5,        // the flash identification zone did not answer "SUITE"
        RES_INFO_CALC = 6,       // software identity unreadable
        RES_CALC_NON_VIERGE = 7, // blank download asked for a programmed ECU
        RES_CALC_VIERGE = 8,     // normal download asked for a blank ECU
        RES_CONTACT = 9,         // ignition request or cycle failed
        RES_FICHIER = 10,        // download file absent
        RES_TELECHARGEMENT = 11, // download failed
        RES_SECURITAIRE = 13,    // the security request failed
        RES_ABANDON = 14,        // left by the technician, or three failed downloads
    };

    CAutomateTchgtCalcRefonte_phase2(const std::string& p_strTitre, const std::string& p_strSousTitre, int p_iMode);
    virtual ~CAutomateTchgtCalcRefonte_phase2();
    CAutomateTchgtCalcRefonte_phase2(const CAutomateTchgtCalcRefonte_phase2&) = delete;
    CAutomateTchgtCalcRefonte_phase2& operator=(const CAutomateTchgtCalcRefonte_phase2&) = delete;

    // Downloads into the ECU of the open session `p_hCalc`. `p_strFonction` names the download
    // function of the communication library ("VIERGE" for a blank ECU). Returns the result code:
    // 2 downloaded, any other value not downloaded.
    virtual int execute(int p_hCalc, CCalcData& p_Data, const std::string& p_strFonction,
                        const std::string& p_strTypeCommercial, const std::string& p_strNomInterne,
                        const std::string& p_strVIN);
    // The last key read on the automaton's screens (112 F1, 118 F7).
    virtual int getToucheSortie() const { return m_iTouche; }
    // The program's end cut the last run before it came to any outcome: nothing was written into
    // the ECU, there is nothing to report nor to acknowledge.
    virtual bool isInterrompu() const { return m_bInterrompu; }

    // States; each returns the next one.
    int doZiFlash(int p_hCalc, const std::string& p_strFamille);
    int extractCalcSoftInfo(int p_hCalc, CCalcData& p_Data);
    int showIdentifCalculo(CCalcData& p_Data);
    int doFindCorrections(CCalcData& p_Data, const std::string& p_strTypeCommercial, std::string& p_strCorrections);
    int showCorrections_non_precisees(CCalcData& p_Data);
    int showCorrections_precisees(const std::string& p_strCorrections, CCalcData& p_Data);
    int check(const CCalcData& p_Data, int p_bVierge);
    int validFileExistence(CCalcData& p_Data, const std::string& p_strNomInterne, const std::string& p_strNomCalc);
    int doVerif_a_jour(CCalcData& p_Data, int p_bVierge, const std::string& p_strNomInterne,
                       const std::string& p_strNomCalc);
    int doEstSecuritaire(int p_hCalc, CCalcData& p_Data);
    int showSignatureScreen(std::string& p_strDate, std::string& p_strSignature);
    int testIgnition(int p_hCalc);
    int showTestApcScreen();
    int showTestApc2Screen();
    int download(int p_hCalc, CCalcData& p_Data, const std::string& p_strFonction, const std::string& p_strDate,
                 const std::string& p_strSignature);
    int showTest_couper_remettre_contact(int p_hCalc);
    int showIdentifCalculo_Avant_apres(int p_hCalc, CCalcData& p_Data);
    int showReport(const CCalcData& p_Data);
    int showNouvelleTentative(const CCalcData& p_Data);

    // The countdown text of the ignition cycle.
    static std::string BuildTempoMessage(unsigned p_uSecondes);
    // The next state after the corrections: the date and signature for a secure ECU outside
    // compatibility management, else the ignition request.
    static int RegleS(const CCalcData& p_Data);
    // The parameter text of a download.
    std::string TexteParametre(const CCalcData& p_Data, const std::string& p_strDate,
                               const std::string& p_strSignature) const;

    int getResultat() const { return m_iResultat; }
    int getNbTentatives() const { return m_iNbTentatives; }
    const int32_t* getTabMotsStatut() const { return m_tabMotsStatut; }

private:
    // The identity screens over their rows; answers the key that ended them.
    int AfficherIdentite(const std::string& p_strTitre, std::vector<TParamIHM>& p_Lignes);
    // The correction screens: the message, then the next state by the key.
    int AfficherCorrections(const std::string& p_strMessage, int p_bCadre, const CCalcData& p_Data);
    // The result of a run that the program's end cut at state p_iEtat: the outcome of the download
    // that ran or of the report about to be shown (its acknowledgement recorded), else RES_ABANDON.
    int ResultatInterrompu(int p_iEtat);
    // The steps after the write that a run cut before state p_iEtat leaves undone
    // (TchgtCommun::EtapeCoupee).
    unsigned EtapesRestantes(int p_iEtat) const;

    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_iTouche = 0;
    int32_t m_iMode = 0;
    int32_t m_bContactCoupe = 0;
    int32_t m_bCoupureDemandee = 0;
    int32_t m_tabMotsStatut[5] = {0, 0, 0, 0, 0};
    int32_t m_iNbTentatives = 0;
    int32_t m_iResultat = 0;
    ServerError m_oServerError;
    std::unique_ptr<TStandardTextWindow> m_pFenetreAttente;
    // What one run works with: the blank-download flag, the ECU's name and the caller's texts.
    int m_bVierge = 0;
    std::string m_strNomCalc;
    std::string m_strVIN;
    std::string m_strNomInterne;
    // What the run did on the ECU: no download started, or the last one failed or succeeded.
    enum class Ecriture { Aucune, Echouee, Reussie } m_eEcriture = Ecriture::Aucune;
    bool m_bIssue = false;      // the run came to an outcome (its report was made)
    bool m_bInterrompu = false; // see isInterrompu
    unsigned m_uEtapesCoupees = 0; // steps after the write that the end cut while they ran
};
