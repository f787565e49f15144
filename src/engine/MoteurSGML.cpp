// The engine: loading the root tree and the step of a clock tick.
#include "engine/MoteurSGML.h"

#include "base/Dictionnaire.h"
#include "base/File_Sgml.h"
#include "base/VoqBuffer.h"
#include "engine/EngineSupport.h"
#include "runtime/clock.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <cmath>
#include <memory>
#include <new>

// Runs the engine over a tree. LoadTree makes the context, dictionary, trace and tree and picks
// the first cell; OneRun then needs the context, dictionary and current cell, and takes reactions
// before building requests, since a reaction may move the cell. FreeObjects undoes LoadTree. A
// zero flag reaches TreeManager as 1.
MoteurSGML::MoteurSGML(int p_iFlag) : MContexte(0), Action_Do(1), TreeManager(p_iFlag ? p_iFlag : 1) {}

MoteurSGML::MoteurSGML(const MContexte& p_Contexte, int p_iFlag)
    : MContexte(p_Contexte), Action_Do(1), TreeManager(p_Contexte, p_iFlag ? p_iFlag : 1), m_bOwner(false) {}

MoteurSGML::~MoteurSGML() {
    if (m_bOwner) FreeObjects();
}

void MoteurSGML::FreeObjects() {
    // Pointers are nulled as they are freed, so a second call, from LoadTree or the destructor,
    // deletes only null.
    Current_Cell = nullptr;
    delete Root_Tree;
    Root_Tree = nullptr;
    delete Context;
    Context = nullptr;
    delete Dico;
    Dico = nullptr;
    delete Trace;
    Trace = nullptr;
}

int MoteurSGML::LoadTree(const std::string& p_sName) {
    ENGINE_SCOPE("MoteurSGML::LoadTree");
    if (m_bOwner) FreeObjects();
    // Set before the allocations: whatever an early return leaves behind is freed by the next
    // LoadTree or the destructor.
    m_bOwner = true;
    Context = new (std::nothrow) class Contexte;
    Dico = new (std::nothrow) TDictionnaire;
    Trace = new (std::nothrow) class Trace("TRACE.TXT");
    std::unique_ptr<Tree> tree(new (std::nothrow) Tree);
    if (!Context || !Dico || !Trace || !tree) {
        Write("Memory is destroyed \n");
        return -1;
    }
    File_Sgml file;
    if (!file.Open(p_sName, 0) || file.fail()) return -1;
    const TimeOfDay start = GetTimeOfDay();
    const int loaded = LoadSgmlTree(nullptr, &file, tree.get());
    Print("From FLINT Loader");
    OutputElapsedTime(start);
    if (loaded <= 0) {
        Write("Can not load and treat this file. \nWrong sgml markers certainly !? \n");
        return -1;
    }
    tree->Kind = 2;
    // Until this release the unique_ptr owns the tree and deletes it on the early returns.
    Root_Tree = tree.release();
    Current_Cell = Root_Tree->SearchFirstCell(Context);
    Last_Tree_Name = p_sName;
    return 1;
}

int MoteurSGML::OneRun(List_IdCard* p_pList) {
    // The duration is measured on the monotonic clock: it never goes negative at midnight.
    const uint64_t start = rt::NowMs();
    if (!Dico || !Context || !Current_Cell || !p_pList) return -1;
    // Once the program quits, the engine builds nothing more.
    if (rt::win::Quitting()) return 0;
    if (!Current_Cell->Content && ReadCurrentContent() < 1) return 0;
    if (React_To_Status(p_pList) < 1) return 0;
    // Tested again because the program may have begun to quit during the reaction.
    if (rt::win::Quitting()) return 0;
    if (Do_Cell(p_pList) < 1) return 0;
    const double seconds = static_cast<double>(rt::NowMs() - start) / 1000.0;
    // Rounded to hundredths: 1234 ms is 1.234 s, 123.4 rounds to 123, and 1.23 is written.
    WriteReal(static_cast<float>(std::round(seconds * 100.0) / 100.0));
    Write("End Moteur");
    return 1;
}
