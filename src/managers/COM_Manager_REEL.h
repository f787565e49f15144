#pragma once
#include "com/COM_Manager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAutomateTchgtCalc;
class CAutomateTchgtCalcRefonte_phase2;
class CCOMBoardSession;
class CCalcData;
class CGestionSTC;
class CTelechargementVeh;
class CTelecodageAutoMMC;
class IdCard;
class ParamTelechargementCalc;
class ParamTelecodagePR;
class ParamTelecodagePR_MMC;
class TlcdAuto_MnemoInfo;
class SetOfCalculo;
class Status;
class StatusCalcGetInfo;
struct T_PHOTO_INFO;

// The manager that talks to the vehicle through the communication library. It keeps the vehicle
// and ECU sessions open between requests and reopens them only for another vehicle or ECU.
class COM_Manager_REEL : public COM_Manager {
public:
    COM_Manager_REEL();
    // Closes the ECU and vehicle sessions, frees the VCI session object and resets the library.
    ~COM_Manager_REEL() override;

    // Opens the VCI session, initialises the library and tests the interface board: 1, -667 (no
    // VCI session), -666 (board test failed) or the library's non-positive result.
    int Init() override;
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override;
    // Serves the list until no card addressed to the manager waits, or a pass answers none of them.
    void Run(List_IdCard* p_pListe) override;
    int IsModeSimu() override { return 0; }

    // The vehicle session for that vehicle (reused when it is open and the closing flag is not 1);
    // a default vehicle closes everything. 1 true, 0 false.
    int EtablirSessionVehicule(const TypeOfCar& p_Vehicule, int p_b16Voies, int p_bFermeture);
    // The ECU session for that ECU inside the vehicle session; p_bChange := 1 when a new one was
    // asked for. An ECU without family opens none. 1 true, 0 false.
    int EtablirSessionCalculo(const TypeOfCalculo& p_Calculo, int& p_bChange, int p_bForce);
    // Closes the ECU session, the vehicle session, then the interface session when they held its
    // last references, each close in turn within one bound for the whole (the vehicle change, the
    // end): the result of EtablirSessionVehicule on a default vehicle.
    int FermerSessions();
    // The ignition voltage (the battery only for the vehicles of "VehiculesBatterieSeule="), the
    // technician asked to switch it on while it is missing.
    bool TestPlusAPC();
    bool TestPlusBAT();

    // The diagnosis run-methods (RunDiagnostic.cpp).
    void runLectureZI(List_IdCard* p_pListe) override;
    void runLectureZIFlash(List_IdCard* p_pListe) override;
    void runLectureDef(List_IdCard* p_pListe) override;
    void runEffDef(List_IdCard* p_pListe) override;
    void runLectPar(List_IdCard* p_pListe) override;
    void runVariableAssociee(List_IdCard* p_pListe) override;
    void runChgtVehicule(List_IdCard* p_pListe) override;
    void runFermerCalculo(List_IdCard* p_pListe) override;

    // 1 when the ECU of the open ECU session keeps a fault journal (asked once per ECU session).
    int isJDDPresent();
    // 1 when the ECU of the open ECU session offers the named function.
    int isFonctionDisponible(const std::string& p_sNom);
    // 1 when the family is a satellite of a centralised system ("SystCentralises=") on the vehicle.
    int isCalculoSatellite(const std::string& p_sNomInterne, const std::string& p_sFamille);
    // The identifier of the ECU of the open ECU session; 0 when it cannot be read.
    int RecupererECUID();
    // The system kind of an ECU for the fault reading: 0 host system, 1 centralised, 2 neither.
    static int DeterminerTypeLectDef(const std::string& p_sNomInterne, const std::string& p_sFamille);

    // The common shape of the run-methods that talk to an ECU:
    //   IdCard* card = PrendreCarte(liste, code, true);      // the card, waiting cursor
    //   if (!card) return;
    //   int vci = PrendreSessionVCI();                        // VCI-session reference
    //   int changed = 0;
    //   if (vci && OuvrirSessions(car, b16Voies, ecu, changed)) answer = Execute_Fonction_Com(...);
    //   LibererSessionVCI(vci);
    //   Repondre(card, answer or the failure answer);         // attaches it, normal cursor
    // The first card of the code; null (nothing answered) when there is none or, with
    // p_bTestDestinataire, when it is not addressed to the manager. Shows the waiting cursor.
    IdCard* PrendreCarte(List_IdCard* p_pListe, int p_iCode, bool p_bTestDestinataire);
    // Takes a reference on the VCI session (the connection dialog may show): 1 taken, 0 refused.
    int PrendreSessionVCI();
    // Gives the reference back when one was taken.
    void LibererSessionVCI(int p_bPrise);
    // Runs p_Travail under a reference on the VCI session; not at all when it was refused.
    template <class F> void SousSessionVCI(F&& p_Travail) {
        const int l_bPrise = PrendreSessionVCI();
        if (l_bPrise) p_Travail();
        LibererSessionVCI(l_bPrise);
    }
    // The vehicle session, then the ECU session; p_bChange := 1 when a new ECU session opened.
    int OuvrirSessions(const TypeOfCar& p_Vehicule, int p_b16Voies, const TypeOfCalculo& p_Calculo, int& p_bChange);
    // Attaches the answer to the card (the card owns it) and puts the normal cursor back.
    static void Repondre(IdCard* p_pCard, std::unique_ptr<Status> p_pReponse);
    // The parameter text of the functions that take the engine code: "$M$" and the code when it
    // has exactly three characters, else "$M$000" (sent as 6 bytes, without terminator).
    static std::string ParametreMoteur(const std::string& p_sMoteur);
    // Checks the ECU's identity right after a new ECU session (p_bChange 1) with "LECTUREZI":
    // 0 when it gave no answer. With a set asked for, it receives a copy of the ECUs read (null
    // when nothing was read).
    int LectureZIComplementaire(int p_bChange, const std::string& p_sFamille,
                                std::unique_ptr<SetOfCalculo>* p_pCalculos);

    // Identification (RunIdentification.cpp); actuator tests, application functions, PVN,
    // recording and ignition (RunTests.cpp); the fault journal (LireFichierJDD.cpp), after which
    // jdd_lu_ is 1 only when the journal was read.
    void runIdentification(List_IdCard* p_pListe) override;
    void runTestAct(List_IdCard* p_pListe) override;
    void runExecFuncAppli(List_IdCard* p_pListe) override;
    void runComPvn(List_IdCard* p_pListe) override;
    void runLectureParamGraphique(List_IdCard* p_pListe) override;
    void runPVNContact(List_IdCard* p_pListe) override;
    void runLireJDD(List_IdCard* p_pListe) override;

    // ECU information before a download (RunEcuInfo.cpp): requests 53, 68 and 70.
    void runCalcGetInfo(List_IdCard* p_pListe) override;
    void runCalcGetInfoFIAT(List_IdCard* p_pListe) override;
    void runCalcGetInfoMMC(List_IdCard* p_pListe) override;
    // The body of 68 (kind 1, FIAT) and 70 (kind 2, MMC); the card takes the answer.
    void runCalcGetInfoVeh(int p_iType, IdCard* p_pCard, ParamCalcGetInfo* p_pParam,
                           StatusCalcGetInfo* p_pStatus) override;
    // An information item of an ECU session (4 the protocol, 5 the software record): the bytes
    // of the result, nothing when the item is another or the library failed.
    std::optional<std::string> CalcGetInfo(int32_t p_hCalculo, int p_iItem);
    // The software description of the ECU of the open ECU session (never null): both status
    // fields -1 and an empty description when it cannot be read.
    std::unique_ptr<StatusCalcGetInfo> RecupererInfosCalc();

    // References (RefCalc.cpp): requests 63 and 73.
    void runGetRefHardSoft(List_IdCard* p_pListe) override;
    void runGetRefHardSoftMMC(List_IdCard* p_pListe) override;
    // Compatibility management (RunGestComp.cpp): request 56.
    void runLancerGestComp(List_IdCard* p_pListe) override;

    // Traceability (Tracabilite.cpp). Fills the photo from the ECU of the open ECU session and
    // the fault database: 1 when the ECU answered, else 0 (the photo then holds the IEA code only).
    int getDonneesTracabilite(const std::string& p_sNomCalculo, const std::string& p_sFamille,
                              const std::string& p_sNomInterne, T_PHOTO_INFO* p_pPhoto);
    // Sets how the ECU is downloaded, from the fault database.
    void TelechargeabiliteCalc(CCalcData& p_Data, const std::string& p_sNomCalculo);

    // Downloads (RunDownload.cpp): requests 52, 67, 71, 62 and 57.
    void runLancerTchgtCalc(List_IdCard* p_pListe) override;
    void runLancerTelechargementCalcFiat(List_IdCard* p_pListe) override;
    void runLancerTelechargementCalcMMC(List_IdCard* p_pListe) override;
    // The body of 67 (kind 1, FIAT) and 71 (kind 2, MMC); the card takes the answer.
    void runLancerTelechargementCalcVeh(int p_iType, IdCard* p_pCard) override;
    void runTchgtCalcVierge(List_IdCard* p_pListe) override;
    // The body of 62, with the VCI session open; the card takes the answer.
    void runTchgtCalc(IdCard* p_pCard);
    void runLancerTchgtCalcMultiple(List_IdCard* p_pListe) override;

    // Coding (RunCoding.cpp): requests 46, 72, 66, 60 and 64.
    void runTelecodagePR(List_IdCard* p_pListe) override;
    void runRunTelecodagePRMMC(List_IdCard* p_pListe) override;
    void runLanceTelecodage(List_IdCard* p_pListe) override;
    void runLancerMajNomInterneCom(List_IdCard* p_pListe) override;
    void runSessionVCI(List_IdCard* p_pListe) override;
    // One coding each; they set the answer's status fields.
    void executeTelecodagePR(ParamTelecodagePR* p_pParam, Status* p_pStatus);
    void executeTelecodagePR_MMC(ParamTelecodagePR_MMC* p_pParam, Status* p_pStatus);
    // The reply of "TELECODAGE_DLPR" applied to the mnemonics: a reply whose first byte is 0x01
    // coded everything; otherwise each field ("|"-separated) of exactly 10 characters names the
    // first mnemonic (by its COM identifier) that was not coded (2). The undecided ones (0) are
    // then coded (1).
    static void MarquerMnemos(const std::string& p_sReponse, std::vector<TlcdAuto_MnemoInfo>& p_tMnemos);

    int32_t handle_vehicule_ = 0;
    int32_t handle_calculo_ = 0;
    // The references that the open vehicle session and the open ECU session hold on the interface
    // session they live in (1 held): it stays open as long as they do.
    int vci_vehicule_ = 0;
    int vci_calculo_ = 0;
    int32_t etat_jdd_ = 2; // 2 not asked yet, 0 the ECU keeps a fault journal, 1 it does not
    int32_t jdd_lu_ = 0;   // 1 once the fault journal of the current ECU session was read
    CCOMBoardSession* board_session_ = nullptr;

protected:
    // The download automata (tests script them): the reworked one, the vehicle-level one of a
    // kind (1 FIAT, 2 MMC; null for another kind) and the blank-ECU one.
    virtual std::unique_ptr<CAutomateTchgtCalcRefonte_phase2>
    CreerAutomateTchgtCalcRefonte(const std::string& p_sTitre, const std::string& p_sSousTitre, int p_iMode);
    virtual std::unique_ptr<CTelechargementVeh> CreerTelechargementVeh(int p_iType, const std::string& p_sTitre,
                                                                       const std::string& p_sSousTitre);
    virtual std::unique_ptr<CAutomateTchgtCalc> CreerAutomateTchgtCalc(const std::string& p_sTitre,
                                                                       const std::string& p_sSousTitre);
    // The automatic coding automaton of the MMC ECUs (tests script it).
    virtual std::unique_ptr<CTelecodageAutoMMC> CreerTelecodageAutoMMC(const std::string& p_sTitre,
                                                                       const std::string& p_sSousTitre,
                                                                       ParamTelecodagePR_MMC* p_pParam,
                                                                       Status* p_pStatus);

private:
    // The download of request 52 once the sessions are open: the reworked automaton or the cell's
    // download function. Null when the function gave nothing.
    std::unique_ptr<Status> TelechargerRefonte(const ParamTelechargementCalc& p_Param, CGestionSTC& p_Stc);
    std::unique_ptr<Status> TelechargerStandard(const ParamTelechargementCalc& p_Param, CGestionSTC& p_Stc);
    // The link's photo record (created when it holds none) filled from the ECU of the ECU session.
    void PrendrePhoto(CGestionSTC& p_Stc);
    // The installation root made current again after a download.
    static void RestaurerRepertoire();
    // Waits for the voltage, testing it every 250 ms, with the technician's dialog open.
    bool AttendreTension(bool (*test)());
    // Gives a session's reference on the interface session back, when it holds one.
    void RendreReference(int& p_bReference);
    // An opening whose wait the program's end cut: true when the driver has opened it after all
    // (waited for within the end's bound, as a close is), so that the end closes it; false when it
    // failed or was left unanswered (then said so). p_iAttentes: the opening and the closes that
    // follow it, which the end's bound is drawn out to hold.
    bool OuvertureAchevee(int32_t p_hOuverture, int p_iAttentes);
};
