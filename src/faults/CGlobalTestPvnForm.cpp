/*
 * Asks each family for its identification zone, without showing a list, and records whether an ECU
 * answered. loadItems brackets the walk with beginReading and endReading, and updateItem requests
 * one read per family. postLectureZi turns the answer into the family's present flag and, for an
 * ECU that answered, adds a descriptor and the family's name to the StatusTestGlobalPVN that the
 * form holds as its status.
 */
#include "faults/CGlobalTestPvnForm.h"

#include "base/DebugPrintf.h"
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/TestGlobal.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"

CGlobalTestPvnForm::CGlobalTestPvnForm(TWindow* parent, SetOfResultatsTestGlobal* results)
    : CTestGlobalBase(parent, "", "", results) {
    setShowList(0);
    setGapAboveBar(20);
    setZoneText(68613);
    setBarHeight(2 * ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(19));
}

CGlobalTestPvnForm::~CGlobalTestPvnForm() = default;

bool CGlobalTestPvnForm::Find(TEventInfo& info) { return FindWithMouse(info); }

StatusTestGlobalPVN* CGlobalTestPvnForm::answer() const { return dynamic_cast<StatusTestGlobalPVN*>(getStatus()); }

int CGlobalTestPvnForm::loadItems() {
    DEBUG_SCOPE("CGlobalTestPvnForm::loadItems");
    if (!getVehicule()) {
        DebugPrintf("CGlobalTestPvnForm::loadItems => Véhicule non initialisé");
        return 0;
    }
    // Taken before the reading, because messages pumped in updateItem may destroy the form;
    // endReading must then not be called on it.
    auto life = LifeToken();
    beginReading();
    const int read = updateItems(getNbFamilles());
    if (*life) endReading();
    return read;
}

void CGlobalTestPvnForm::OtherKeyDownEvent(UINT key, UINT, UINT) { handHiddenKey(key); }

int CGlobalTestPvnForm::updateItem(int index) {
    ResultatTestGlobal* family = getResFamille(index);
    if (!family) return 0;
    PumpWaitingMessages();
    // The result is deliberately not tested: a failed read still moves the bar and counts as done.
    lectureZI(*family);
    UpdateProgressBar(1);
    return 1;
}

int CGlobalTestPvnForm::postLectureZi(Status* status, ResultatTestGlobal& family) {
    if (!status) {
        DebugPrintf("Problème lecture ZI");
        return 0;
    }
    auto* liste = dynamic_cast<StatusListe*>(status);
    TypeOfCalculo* first = nullptr;
    if (liste && liste->calculos.GetItemsInContainer() > 0) first = liste->calculos[0];
    // An answer without error but without an ECU says nothing of the family: it counts as absent.
    if (!liste || status->status_1 != Status::_NO_ERROR || status->status_2 != Status::_NO_ERROR || !first) {
        DebugPrintf("Calculateur '%s' non présent\n", family.famille.c_str());
        family.present = 0;
        return 1;
    }
    ListInformationZi zi;
    zi.AssignLines(first->Other_Descrs);
    const std::string descriptor = family.famille + " : " + ListInformationZi::JoinWithSpaces(zi);
    DebugPrintf("Descripteur = %s\n", descriptor.c_str());
    // answer() gives null when the status is of another type; the texts are then dropped, but the
    // family is still marked present.
    StatusTestGlobalPVN* result = answer();
    if (result) result->DescripteursZI.Add(descriptor);
    DebugPrintf("Ajoute calculateur '%s' dans le contexte global\n", family.famille.c_str());
    if (result) result->AjouteContexte(family.famille);
    family.present = 1;
    return 1;
}
