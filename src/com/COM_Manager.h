#pragma once
// The vehicle communication manager: the one object through which the system reaches the
// vehicle. A real and a simulated variant stand behind one interface; the factory chooses once,
// from the setup key "ModeSIMU=", and holds the only instance for the whole run. The variants
// live above the automata that they start (managers/), and hand the factory their maker.
//
// CardManagement serves a card list in a fixed order of request codes: the run-method of a code
// runs when the list holds a card of that code and none of that code is answered yet. Each
// run-method takes the first card of its code and attaches its answer to it.
#include "base/ListString.h"
#include "base/VehicleTypes.h"

#include <string>
#include <vector>

class GivenParam;
class IdCard;
class List_IdCard;
class ParamCalcGetInfo;
class StatusCalcGetInfo;

class COM_Manager {
public:
    COM_Manager() = default;
    COM_Manager(const COM_Manager&) = delete;
    COM_Manager& operator=(const COM_Manager&) = delete;
    virtual ~COM_Manager() { NomInterne.clear(); }

    // At start-up; a result below 1 is a failure for the dispatcher.
    virtual int Init() = 0;
    // The ECU families of a vehicle and its diagnosis code; "ERREUR" in both when they cannot be read.
    virtual void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                                       std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) = 0;
    virtual void Run(List_IdCard* p_pListe) = 0;
    // 0 real, 1 simulated: the program-wide test of simulated mode.
    virtual int IsModeSimu() = 0;
    // The simulated downloads' file (TCHGT.INI), which the download automata read too; empty
    // for a manager that has none.
    virtual std::string FichierTchgt() const { return {}; }
    // One pass over the request codes of the list (see above).
    virtual void CardManagement(List_IdCard* p_pListe);

    // The run-methods, one per request code (the code in the comment). A run-method that a variant
    // does not serve leaves its card unanswered.
    virtual void runComPvn(List_IdCard*) {}           // 65
    virtual void runLectureZI(List_IdCard*) {}        // 7
    virtual void runLectureZIFlash(List_IdCard*) {}   // 14
    virtual void runLectureDef(List_IdCard*) {}       // 8
    virtual void runEffDef(List_IdCard*) {}           // 9
    virtual void runLectPar(List_IdCard*) {}          // 12
    virtual void runTestAct(List_IdCard*) {}          // 13
    virtual void runExecFuncAppli(List_IdCard*) {}    // 107
    virtual void runVariableAssociee(List_IdCard*) {} // 24
    virtual void runChgtVehicule(List_IdCard*) {}     // 37
    virtual void runFermerCalculo(List_IdCard*) {}    // 38
    virtual void runIdentification(List_IdCard*) {}   // 42
    virtual void runLancerGestComp(List_IdCard*) {}   // 56
    virtual void runLancerTchgtCalc(List_IdCard*) {}  // 52
    // The download body of requests 67 (kind 1, FIAT) and 71 (kind 2, MMC).
    virtual void runLancerTelechargementCalcVeh(int, IdCard*) {}
    virtual void runLancerTelechargementCalcFiat(List_IdCard*) {} // 67
    virtual void runLancerTelechargementCalcMMC(List_IdCard*) {}  // 71
    virtual void runGetRefHardSoftMMC(List_IdCard*) {}            // 73
    virtual void runRunTelecodagePRMMC(List_IdCard*) {}           // 72
    // The ECU-identity body of requests 68 (kind 1, FIAT) and 70 (kind 2, MMC).
    virtual void runCalcGetInfoVeh(int, IdCard*, ParamCalcGetInfo*, StatusCalcGetInfo*) {}
    virtual void runCalcGetInfoMMC(List_IdCard*) {}          // 70
    virtual void runCalcGetInfoFIAT(List_IdCard*) {}         // 68
    virtual void runTchgtCalcVierge(List_IdCard*) {}         // 62
    virtual void runLancerMajNomInterneCom(List_IdCard*) {}  // 60
    virtual void runLancerTchgtCalcMultiple(List_IdCard*) {} // 57
    virtual void runCalcGetInfo(List_IdCard*) {}             // 53
    virtual void runTelecodagePR(List_IdCard*) {}            // 46
    virtual void runGetRefHardSoft(List_IdCard*) {}          // 63
    virtual void runLireJDD(List_IdCard*) {}                 // 48
    virtual void runSessionVCI(List_IdCard*) {}              // 64
    virtual void runLanceTelecodage(List_IdCard*) {}         // 66
    virtual void runLectureParamGraphique(List_IdCard*) {}   // 106, "acquisition" only
    virtual void runPVNContact(List_IdCard*) {}              // 109

    // The value behind a "$...$" descriptor of a result text, up to the next "$" (or the end),
    // without its outer blanks. 1 found; 0 (value emptied) when the descriptor is not there.
    static int ExtractTag(const std::string& p_sDescripteur, const std::string& p_sTexte, std::string& p_sValeur);
    // The value cut at every "|" into upper-case entries without blanks; empty entries are
    // dropped. On 0 the list is untouched.
    static int ExtractTagList(const std::string& p_sDescripteur, const std::string& p_sTexte, ListString& p_Liste);
    // The same, trying the descriptor as given and then in upper case; the value in upper case.
    static int ExtractTagNoCase(const std::string& p_sDescripteur, const std::string& p_sTexte, std::string& p_sValeur);
    static int ExtractTagListNoCase(const std::string& p_sDescripteur, const std::string& p_sTexte,
                                    ListString& p_Liste);
    // The names of a families text (cut at "|" and blanks) that are among the first p_iNb known
    // families (compared without regard to case), as spelled in the text; p_bBMF := 1 when one of
    // them is exactly "BMF" (untouched otherwise).
    static void ExtractGCFamily(const std::string& p_sFamilles, const std::vector<std::string>& p_tFamillesConnues,
                                int p_iNb, ListString& p_Liste, int& p_bBMF);

    std::string NomInterne;
    std::string opened_vehicule_;
    TypeOfCar vehicule_courant_;    // the vehicle of the open vehicle session, default when none
    TypeOfCalculo calculo_courant_; // the ECU of the open ECU session, default when none
    std::string familles_testglobal_;
    std::string code_diag_;
};

class COM_Manager_Factory {
public:
    virtual ~COM_Manager_Factory() = default;

    static COM_Manager* getInstance();
    static COM_Manager* createInstance();
    static void freeInstance();
    // False when "ModeSIMU=" reads exactly "1".
    static bool IsModeReel();
    // Runs one request alone, in a card added to `list`, through the manager of the run; the list
    // keeps the card, with its answer, until the caller removes it.
    static void RunAlone(List_IdCard& list, GivenParam* request);
    // Tests only: makes `manager` the instance (the factory owns it from now on), in place of
    // the one it held.
    static void setInstance(COM_Manager* manager);

    // What makes the manager of the run, real or simulated (p_bReel), when the factory first
    // needs one; set by the managers at start-up (managers/ComManagers.cpp).
    using Maker = COM_Manager* (*)(bool p_bReel);
    static void SetMaker(Maker maker);

private:
    static COM_Manager* m_pComManager;
    static Maker m_pMaker;
};
