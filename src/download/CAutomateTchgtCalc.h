#pragma once
// The standard ECU download automaton: reads the ECU's flash identification zone and software
// identity, checks the blank state against the request, finds the download file, asks for the
// date and signature, brings the ignition into the state the ECU needs, runs the download and
// ends with the report and the remote-services acknowledgement.
#include "remote/CCalcData.h"

#include <cstdint>
#include <string>

class CAutomateTchgtCalc {
public:
    // Result codes.
    enum {
        RES_AUCUN = 0,           // F1 on the ignition screen, or no identification-zone answer
        RES_OK = 1,              // download done
        RES_ZI_FLASH = 3,        // the flash identification zone did not answer "SUITE"
        RES_INFO_CALC = 4,       // protocol name or interface buffer unreadable
        RES_CALC_NON_VIERGE = 5, // blank download asked for a programmed ECU
        RES_CALC_VIERGE = 6,     // normal download asked for a blank ECU
        RES_CONTACT = 7,         // the ignition request failed
        RES_FICHIER = 8,         // the download file is missing
        RES_TELECHARGEMENT = 9,  // the download failed
    };

    CAutomateTchgtCalc(const std::string& p_strTitre, const std::string& p_strSousTitre);
    virtual ~CAutomateTchgtCalc();
    CAutomateTchgtCalc(const CAutomateTchgtCalc&) = delete;
    CAutomateTchgtCalc& operator=(const CAutomateTchgtCalc&) = delete;

    // Runs the download into the ECU of the open session `p_hCalc`. `p_strFonction` names the
    // download function of the communication library, or "VIERGE" for a blank ECU. Returns the
    // result code (1: downloaded).
    virtual int execute(int p_hCalc, const CCalcData& p_Data, const std::string& p_strFonction);
    // The five status words of the last download answer, "%04X" each.
    virtual void getMotsStatut(std::string& p_strOut) const;

    // States; each returns the next one.
    int doZiFlash(int p_hCalc, const CCalcData& p_Data);
    int extractCalcSoftInfo(int p_hCalc, CCalcData& p_Data);
    int check(const CCalcData& p_Data, int p_bVierge);
    int validFileExistence(CCalcData& p_Data);
    int showSignatureScreen(std::string& p_strDate, std::string& p_strSignature);
    int testIgnition(int p_hCalc);
    int showTestApcScreen();
    int download(int p_hCalc, const CCalcData& p_Data, const std::string& p_strFonction, const std::string& p_strDate,
                 const std::string& p_strSignature);
    int showReport();

    // The data CD-ROM test of the standard search: on success `p_strPattern` becomes the name of
    // the first matching file.
    bool verifierCDDonnees(std::string& p_strPattern);

    int getResultat() const { return m_iResultat; }
    const int32_t* getTabMotsStatut() const { return m_tabMotsStatut; }

private:
    // The result of a run that the program's end cut at state p_iEtat: the outcome of the download
    // that ran or of the report about to be shown, else RES_AUCUN.
    int ResultatInterrompu(int p_iEtat) const;

    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_tabMotsStatut[5] = {0, 0, 0, 0, 0};
    int32_t m_iResultat = 0;
    // The download function was started in this run (whatever it answered).
    bool m_bTelechargementLance = false;
};
