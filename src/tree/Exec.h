#pragma once
// The operation a cell performs, as its "<exec" block and its single-payload elements describe
// it: one owned payload per kind of vehicle operation, absent unless the cell gave it. The cell
// readers fill it, the engine builds its requests from it and writes a few results back, and the
// tree's back step reads it to know what the cell pushed on the context.
#include "base/ListString.h"

#include <cstdint>
#include <memory>
#include <ostream>

class cLectureDefauts;
class LectureZi;
class LectureZiFlash;
class LectPar;
class TestAct;
class EnvTelecodage;
class TestGlobal;
class Identification;
class TelecodageAuto;
class TelechargementCalcDistance;
class MesureAutonome;
class ExecFuncAppli;

// A fault clearing ("<effacementdef", "<effdef"): the texts shown when it succeeded or failed.
class ClearDef {
public:
    ClearDef() = default;
    ClearDef(const ClearDef& other) { *this = other; }
    ClearDef& operator=(const ClearDef& other);
    virtual ~ClearDef() = default;

    // A copy of the success texts once the faults were cleared, else of the failure texts.
    ListString GetListe() const { return m_iEffacement ? m_Ok : m_NotOk; }

    // The success texts, then the failure texts.
    virtual void Print(std::ostream& os) const;

    ListString m_Ok;           // "<ok" inside "<retour"
    ListString m_NotOk;        // "<notok"
    int32_t m_iEffacement = 0; // set by the engine: non-zero when the faults were cleared
};

class Exec {
public:
    Exec();
    Exec(const Exec&) = delete;
    Exec& operator=(const Exec&) = delete;
    // Every payload, the automatic coding and remote download included.
    ~Exec();

    // Deletes every payload but the automatic coding and the remote download, which a later
    // "<exec" block of the same cell must still see; their flags and ZiPushed stay too.
    void Clear();

    std::unique_ptr<cLectureDefauts> LectureDefauts;
    std::unique_ptr<class LectureZi> LectureZi;
    int32_t ZiPushed = 0; // the engine pushed a zone element for this cell
    std::unique_ptr<class LectureZiFlash> LectureZiFlash;
    std::unique_ptr<ClearDef> EffDef;
    std::unique_ptr<class LectPar> LectPar;
    std::unique_ptr<class TestAct> TestAct;
    std::unique_ptr<class EnvTelecodage> EnvTelecodage;
    std::unique_ptr<class TestGlobal> TestGlobal;
    std::unique_ptr<class TestGlobal> TestGlobalPVN;
    std::unique_ptr<class Identification> Identification;
    std::unique_ptr<class TelecodageAuto> TelecodageAuto;
    int32_t IsTelecodageAuto = 0;
    std::unique_ptr<TelechargementCalcDistance> TchgtCalcDistance;
    int32_t IsTchgtCalcDistance = 0;
    std::unique_ptr<MesureAutonome> MesuAutonome;
    std::unique_ptr<class ExecFuncAppli> ExecFuncAppli;
};
