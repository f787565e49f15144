#pragma once
// The manager of the simulated mode: no VCI, vehicle or ECU session is ever opened and the
// communication library is never called. Every request is answered from the simulation files
// of the folder "PathFichSimu=" (simtg.ini, config.com, TCHGT.INI), from canned values, or by
// the download and identity automata, which read TCHGT.INI in this mode through its one reader
// (com/SimulationFiles.h). The files are read at each request, so editing them steers the next
// answers.
#include "com/COM_Manager.h"

#include <string>

class IdCard;
class ListString;
class ParamCalcGetInfo;
class StatusCalcGetInfo;

class COM_Manager_SIMU : public COM_Manager {
public:
    // The three paths: the folder of "PathFichSimu=" followed by the file names (com/SimulationFiles.h,
    // where the readers of the files are).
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
    std::string FichierTchgt() const override { return fichier_tchgt_; }

    void runComPvn(List_IdCard* p_pListe) override;           // 65
    void runLectureZI(List_IdCard* p_pListe) override;        // 7
    void runLectureZIFlash(List_IdCard* p_pListe) override;   // 14
    void runLectureDef(List_IdCard* p_pListe) override;       // 8
    void runEffDef(List_IdCard* p_pListe) override;           // 9
    void runLectPar(List_IdCard* p_pListe) override;          // 12
    void runTestAct(List_IdCard* p_pListe) override;          // 13
    void runExecFuncAppli(List_IdCard* p_pListe) override;    // 107
    void runVariableAssociee(List_IdCard* p_pListe) override; // 24
    void runChgtVehicule(List_IdCard* p_pListe) override;     // 37
    void runFermerCalculo(List_IdCard* p_pListe) override;    // 38
    void runIdentification(List_IdCard* p_pListe) override;   // 42
    void runLancerGestComp(List_IdCard* p_pListe) override;   // 56
    void runLancerTchgtCalc(List_IdCard* p_pListe) override;  // 52
    void runLancerTelechargementCalcVeh(int p_iVariante, IdCard* p_pCard) override;
    void runLancerTelechargementCalcFiat(List_IdCard* p_pListe) override; // 67
    void runLancerTelechargementCalcMMC(List_IdCard* p_pListe) override;  // 71
    void runGetRefHardSoftMMC(List_IdCard* p_pListe) override;            // 73
    void runRunTelecodagePRMMC(List_IdCard* p_pListe) override;           // 72
    void runCalcGetInfoVeh(int p_iVariante, IdCard* p_pCard, ParamCalcGetInfo* p_pParam,
                           StatusCalcGetInfo* p_pStatus) override;
    void runCalcGetInfoMMC(List_IdCard* p_pListe) override;          // 70
    void runCalcGetInfoFIAT(List_IdCard* p_pListe) override;         // 68
    void runTchgtCalcVierge(List_IdCard* p_pListe) override;         // 62
    void runLancerMajNomInterneCom(List_IdCard* p_pListe) override;  // 60
    void runLancerTchgtCalcMultiple(List_IdCard* p_pListe) override; // 57
    void runCalcGetInfo(List_IdCard* p_pListe) override;             // 53
    void runTelecodagePR(List_IdCard* p_pListe) override;            // 46
    void runGetRefHardSoft(List_IdCard* p_pListe) override;          // 63
    void runLireJDD(List_IdCard* p_pListe) override;                 // 48
    void runSessionVCI(List_IdCard* p_pListe) override;              // 64
    void runLanceTelecodage(List_IdCard* p_pListe) override;         // 66
    void runLectureParamGraphique(List_IdCard* p_pListe) override;   // 106, "acquisition" only
    void runPVNContact(List_IdCard* p_pListe) override;              // 109

    // Lets the thread's messages run for p_uiMs milliseconds (the modal wait with that deadline),
    // or until the message loops end after PostQuitMessage, or until the technician leaves the read
    // by the way out its screen offers: true then.
    bool Wait(unsigned int p_uiMs);

    // The value of a key of simtg.ini, or the empty text (SimTG_File::Valeur).
    static std::string ValeurSimTG(const std::string& p_sFichier, const std::string& p_sCle);
    // Cuts the text at each separator and appends every piece, trimmed of blanks, that is not empty.
    static void DecouperListe(ListString& p_Liste, const std::string& p_sTexte, char p_cSeparateur);

    std::string fichier_config_; // config.com
    std::string fichier_simtg_;  // simtg.ini
    std::string fichier_tchgt_;  // TCHGT.INI, also read by the download automata
};

// True when the cards waiting for the communication manager hold a write to the vehicle (a
// clearing, an actuator test, an application function, a download, a coding): its wait offers no
// key.
bool CartesEcrivent(List_IdCard& p_Liste);
