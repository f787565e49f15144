// The builders and reactions of the cell kinds whose turn has not come yet: a builder builds
// nothing and fails, a reaction leaves the card list alone. Each says so in the debug stream.
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"

// Answers -1 for each of these cell kinds, builders and reactions alike, once ENGINE_SCOPE has
// named the method. The list parameter is unnamed, so no card is looked up, added or destroyed,
// and the current cell does not move. OneRun takes a result below 1 from React_To_Status or
// Do_Cell as an interrupted step.
int Action_Do::Exec_TreatTelecodagePR(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_TreatTelecodagePR");
    return -1;
}

int Action_Do::Exec_Treat_TchgtCalcDistance(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TchgtCalcDistance");
    return -1;
}

// The way back gives the same result as the first pass: there is no MoveBack here, so the walk
// stays on this cell.
int Action_Do::Exec_Treat_TchgtCalcDistanceSecond(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TchgtCalcDistanceSecond");
    return -1;
}

// This -1 does not depend on an answer being present, whereas React_To_SaisieInfosPR returns 1
// when its card has not been answered.
int Action_React::React_To_TchgtFileDownload(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TchgtFileDownload");
    return -1;
}

int Action_React::React_To_TelechargementCalc(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalc");
    return -1;
}

int Action_React::React_To_TelechargementCalcFIAT(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcFIAT");
    return -1;
}

int Action_React::React_To_TelechargementCalcMMC(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcMMC");
    return -1;
}

int Action_React::React_To_TchgtCalc(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TchgtCalc");
    return -1;
}

int Action_React::React_To_TelechargementCalcMult(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelechargementCalcMult");
    return -1;
}

int Action_React::React_To_GestionComp(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_GestionComp");
    return -1;
}

int Action_React::React_To_CalcGetInfo(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfo");
    return -1;
}

int Action_React::React_To_CalcGetInfoMMC(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfoMMC");
    return -1;
}

int Action_React::React_To_CalcGetInfoFIAT(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_CalcGetInfoFIAT");
    return -1;
}

// An answered card stays in the list, as Destroy_Given_Card is not called.
int Action_React::React_To_TelecodagePR(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelecodagePR");
    return -1;
}

int Action_React::React_To_TelecodagePR_MMC(List_IdCard*) {
    ENGINE_SCOPE("Action_React::React_To_TelecodagePR_MMC");
    return -1;
}
