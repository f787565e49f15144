/*
 * Copies and prints the fault-clearing texts, and controls the lifetime of a cell's payloads so
 * that one Exec can be emptied and filled again.
 */
#include "tree/Exec.h"

#include "cards/LectPar.h"
#include "cards/LectureZi.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/UsualDisplay.h"
#include "cards/cLectureDefauts.h"
#include "tree/MesureAutonome.h"

ClearDef& ClearDef::operator=(const ClearDef& other) {
    if (this == &other) return *this;
    m_iEffacement = other.m_iEffacement;
    m_Ok = other.m_Ok;
    m_NotOk = other.m_NotOk;
    return *this;
}

void ClearDef::Print(std::ostream& os) const {
    m_Ok.Print(os);
    m_NotOk.Print(os);
}

Exec::Exec() = default;
// Defined here because the header only forward-declares the payload classes, and unique_ptr needs
// the complete type to delete one.
Exec::~Exec() = default;

void Exec::Clear() {
    LectureDefauts.reset();
    LectureZi.reset();
    LectureZiFlash.reset();
    EffDef.reset();
    LectPar.reset();
    TestAct.reset();
    EnvTelecodage.reset();
    TestGlobal.reset();
    TestGlobalPVN.reset();
    Identification.reset();
    MesuAutonome.reset();
    ExecFuncAppli.reset();
}
