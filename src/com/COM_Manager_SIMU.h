#pragma once
// The manager of the simulated mode: no VCI, vehicle or ECU session is ever opened and the
// communication library is never called. Every request is answered from the simulation files
// of the folder "PathFichSimu=" (simtg.ini, config.com, TCHGT.INI), from canned values, or by
// the download and identity automata, which read TCHGT.INI themselves in this mode. The files
// are read at each request, so editing them steers the next answers.
#include "com/COM_Manager.h"

#include <string>

class IdCard;
class ListString;
class ParamCalcGetInfo;
class StatusCalcGetInfo;

class COM_Manager_SIMU : public COM_Manager {
public:
    // The three paths: the folder of "PathFichSimu=" followed by the file names.
    COM_Manager_SIMU();
    ~COM_Manager_SIMU() override;

    int Init() override { return 1; }
    // The families and the diagnosis code of the vehicle from simtg.ini (the code falls back on
    // the families); nothing is opened or cached.
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override;
    // Waits a second, as a vehicle would, then serves the list once: cards it does not answer
    // stay unanswered (the measuring-tool cards, request 64).
    void Run(List_IdCard* p_pListe) override;
    int IsModeSimu() override { return 1; }

    virtual void runComPvn(List_IdCard* p_pListe);           // 65
    virtual void runLectureZI(List_IdCard* p_pListe);        // 7
    virtual void runLectureZIFlash(List_IdCard* p_pListe);   // 14
    virtual void runLectureDef(List_IdCard* p_pListe);       // 8
    virtual void runEffDef(List_IdCard* p_pListe);           // 9
    virtual void runLectPar(List_IdCard* p_pListe);          // 12
    virtual void runTestAct(List_IdCard* p_pListe);          // 13
    virtual void runExecFuncAppli(List_IdCard* p_pListe);    // 107
    virtual void runVariableAssociee(List_IdCard* p_pListe); // 24
    virtual void runChgtVehicule(List_IdCard* p_pListe);     // 37
    virtual void runFermerCalculo(List_IdCard* p_pListe);    // 38
    virtual void runIdentification(List_IdCard* p_pListe);   // 42
    virtual void runLancerGestComp(List_IdCard* p_pListe);   // 56
    virtual void runLancerTchgtCalc(List_IdCard* p_pListe);  // 52
    virtual void runLancerTelechargementCalcVeh(int p_iVariante, IdCard* p_pCard);
    virtual void runLancerTelechargementCalcFiat(List_IdCard* p_pListe); // 67
    virtual void runLancerTelechargementCalcMMC(List_IdCard* p_pListe);  // 71
    virtual void runGetRefHardSoftMMC(List_IdCard* p_pListe);            // 73
    virtual void runRunTelecodagePRMMC(List_IdCard* p_pListe);           // 72
    virtual void runCalcGetInfoVeh(int p_iVariante, IdCard* p_pCard, ParamCalcGetInfo* p_pParam,
                                   StatusCalcGetInfo* p_pStatus);
    virtual void runCalcGetInfoMMC(List_IdCard* p_pListe);          // 70
    virtual void runCalcGetInfoFIAT(List_IdCard* p_pListe);         // 68
    virtual void runTchgtCalcVierge(List_IdCard* p_pListe);         // 62
    virtual void runLancerMajNomInterneCom(List_IdCard* p_pListe);  // 60
    virtual void runLancerTchgtCalcMultiple(List_IdCard* p_pListe); // 57
    virtual void runCalcGetInfo(List_IdCard* p_pListe);             // 53
    virtual void runTelecodagePR(List_IdCard* p_pListe);            // 46
    virtual void runGetRefHardSoft(List_IdCard* p_pListe);          // 63
    virtual void runLireJDD(List_IdCard* p_pListe);                 // 48
    virtual void runSessionVCI(List_IdCard* p_pListe);              // 64
    virtual void runLanceTelecodage(List_IdCard* p_pListe);         // 66
    virtual void runLectureParamGraphique(List_IdCard* p_pListe);   // 106, "acquisition" only
    virtual void runPVNContact(List_IdCard* p_pListe);              // 109

    // Lets the thread's messages run for p_uiMs milliseconds (a thread timer ends the wait), or
    // until the message loops end after PostQuitMessage.
    void Wait(unsigned int p_uiMs);

    // The value of the first line of simtg.ini that begins with the key (case-sensitive): what
    // follows its first "="; empty when no line matches or the file cannot be read. A line
    // without "=" is skipped; a line longer than 1023 characters ends the search; the CR of a
    // CR LF line is not part of the value.
    static std::string ValeurSimTG(const std::string& p_sFichier, const std::string& p_sCle);
    // Cuts the text at each separator and appends every piece, trimmed of blanks, that is not empty.
    static void DecouperListe(ListString& p_Liste, const std::string& p_sTexte, char p_cSeparateur);

    std::string fichier_config_; // config.com
    std::string fichier_simtg_;  // simtg.ini
    std::string fichier_tchgt_;  // TCHGT.INI, also read by the download automata

private:
    // One pass over the request codes in the manager's fixed order.
    void ServirCartes(List_IdCard* p_pListe);
};
