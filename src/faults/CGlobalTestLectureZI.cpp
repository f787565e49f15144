/*
 * Reads each family of the given set again and passes the faults found to the HTML report.
 * loadItems opens the window and starts the walk over the families; updateItem asks for the
 * identification zone first and the faults second. That order matters: postLectureZi stores in the
 * family's reconnu whether the ECU was recognised, and postLectureDefauts labels the faults with
 * that flag.
 */
#include "faults/CGlobalTestLectureZI.h"

#include "base/DebugPrintf.h"
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/TestGlobal.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "runtime/debug.h"

CGlobalTestLectureZI::CGlobalTestLectureZI(TWindow* parent, SetOfResultatsTestGlobal* families)
    : CTestGlobalBase(parent, "", "", families) {}

CGlobalTestLectureZI::~CGlobalTestLectureZI() = default;

int CGlobalTestLectureZI::loadItems() {
    DEBUG_SCOPE("CGlobalTestLectureZI::loadItems");
    if (!getVehicule()) {
        DebugPrintf("CGlobalTestLectureZI::loadItems => Véhicule non initialisé");
        return 0;
    }
    const int count = getResultList() ? getNbFamilles() : 0;
    if (count <= 0) {
        // An empty or null set is a success: the report still gets one call, with a null list, and
        // no window is created.
        CLectureDefautsHtmlForm::insertDefaults(nullptr);
        return 1;
    }
    Create();
    // updateItem advances the bar once after each of its two reads, so 3 families make 6 steps.
    InitProgressBar(2 * count, count);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return updateItems(count);
}

int CGlobalTestLectureZI::updateItem(int index) {
    ResultatTestGlobal* family = getResFamille(index);
    if (!family) return 0;
    setActiveFamily(index);
    if (lectureZI(*family) == 0) return 0;
    UpdateProgressBar(1);
    if (lectureDefauts(*family, 2) == 0) return 0;
    UpdateProgressBar(1);
    return 1;
}

int CGlobalTestLectureZI::postLectureZi(Status* answer, ResultatTestGlobal& family) {
    if (!answer) {
        DebugPrintf("Probleme lecture Zi famille %s\n", family.famille.c_str());
        return 0;
    }
    auto* liste = dynamic_cast<StatusListe*>(answer);
    // An answer with an error status or without an ECU leaves reconnu as it was and still returns
    // 1.
    if (!liste || answer->status_1 != Status::_NO_ERROR || answer->status_2 != Status::_NO_ERROR ||
        liste->calculos.GetItemsInContainer() == 0 || !liste->calculos[0])
        return 1;
    ListInformationZi zi;
    zi.AssignLines(liste->calculos[0]->Other_Descrs);
    // One entry in either list is enough to be recognised, unless the lines contain NEW_VERSION.
    const bool unknown = zi.ContainsC("NEW_VERSION") ||
                         (zi.GetListePV().GetItemsInContainer() == 0 && zi.GetListePD().GetItemsInContainer() == 0);
    family.reconnu = unknown ? 0 : 1;
    return 1;
}

int CGlobalTestLectureZI::postLectureDefauts(Status* answer, ResultatTestGlobal& family) {
    if (!answer) {
        DebugPrintf("Erreur de lecture défauts\n");
        return 0;
    }
    auto* read = dynamic_cast<StatusDoubleListe*>(answer);
    if (!read) return 1;
    for (int l = 0; l < read->defauts.GetItemsInContainer(); ++l) {
        CalculoFlaws* faults = read->defauts[l];
        if (!faults) continue;
        labelFaults(*faults, family.reconnu != 0);
        CLectureDefautsHtmlForm::insertDefaults(faults);
    }
    return 1;
}
