// The engine step's two dispatch tables: the reactions to the answered cards, in a fixed order,
// and the builders of the current cell, forward and after a step back.
#include "engine/TreeManager.h"

#include "base/StringTripperParams.h"
#include "engine/EngineSupport.h"
#include "forms/globaldata.h"
#include "runtime/display.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <iterator>

namespace {
using Reaction = int (Action_React::*)(List_IdCard*);

// Sets the engine's carrying flag for a pass and gives back the one before it.
class CarryingBack {
public:
    // The old value is saved by the initialiser list, before the body overwrites the flag. With
    // the flag at false, a guard made with true shows true until its scope ends and false again
    // afterwards.
    CarryingBack(bool& p_rFlag, bool p_bValue) : m_rFlag(p_rFlag), m_bBefore(p_rFlag) { m_rFlag = p_bValue; }
    // Runs on each way out of the scope, which matters because DoCellForward and DoCellBack leave
    // through dozens of returns.
    ~CarryingBack() { m_rFlag = m_bBefore; }
    // A copy would restore the flag a second time, possibly after a later guard had set it.
    CarryingBack(const CarryingBack&) = delete;
    CarryingBack& operator=(const CarryingBack&) = delete;

private:
    // Refers to the engine's own flag, so the guard must not outlive the engine object.
    bool& m_rFlag;
    bool m_bBefore;
};

// Tells React_To_Status how to read a row of the table; a new kind needs its own case in the
// switch there.
enum class RowKind {
    React,        // the reaction when a card of the code is answered
    ContexteItem, // code 11: the reaction chosen by the cell's context addition
    AnyOf,        // one reaction when a card of any of the codes is answered
    Chain,        // an else-if group: only the first answered code of the group reacts
    Remove,       // no reaction: the answered cards of each code are removed
};

// One row of the reaction table. ContexteItem and Remove rows hold a null reaction, which is never
// called because their cases in React_To_Status do not use it.
struct Row {
    RowKind kind;
    // Places not filled in are 0, and Answered refuses 0. The ZAVUZEV row, for example, has three
    // codes and a fourth that is skipped.
    int codes[4];
    Reaction reaction;
    // Used as an index into chainDone, which has three places, so groups 1 and 2 fit and a group 3
    // would need a larger array. It stays 0 for the other kinds.
    int chain = 0; // the group of a Chain row
};

// The order in which one step reacts to the answered codes.
const Row kReactions[] = {
    {RowKind::React, {IdCard::_DISPLAYTREETITLE}, &Action_React::React_To_DisplayTreeTitle},
    {RowKind::React, {IdCard::_DISPLAYBIGTITLE}, &Action_React::React_To_DisplayBigTitle},
    {RowKind::React, {IdCard::_SAISIE}, &Action_React::React_To_Saisie},
    {RowKind::ContexteItem, {IdCard::_CONTEXTEITEM}, nullptr},
    {RowKind::React, {IdCard::_LECTUREZI}, &Action_React::React_To_LectureZi},
    {RowKind::React, {IdCard::_LECTUREZIFLASH}, &Action_React::React_To_LectureZiFlash},
    {RowKind::React, {IdCard::_LECTPAR}, &Action_React::React_To_LectureParam},
    {RowKind::React, {IdCard::_TESTACT}, &Action_React::React_To_TestAct},
    {RowKind::React, {IdCard::_EXEC_FUNC_APPLI}, &Action_React::React_To_ExecFuncAppli},
    {RowKind::React, {IdCard::_LANCE_TELECODAGE}, &Action_React::React_To_Telecodage},
    {RowKind::AnyOf,
     {IdCard::_LANCE_ZAVUZEV, IdCard::_ETAT_SYMPTOME_ZAVUZEV, IdCard::_FIN_ARBRE_ZAVUZEV},
     &Action_React::React_To_ZAVUZEV},
    {RowKind::React, {IdCard::_LANCE_INET}, &Action_React::React_To_LanceInet},
    {RowKind::React, {IdCard::_LANCE_PVN}, &Action_React::React_To_LancePVN},
    {RowKind::React, {IdCard::_TESTER_BATTERIE}, &Action_React::React_To_LanceTestBatterie},
    {RowKind::React, {IdCard::_ECRAN_BRANCHEMENT}, &Action_React::React_To_Branchement},
    {RowKind::React, {IdCard::_ACCES_INTERNET}, &Action_React::React_To_Internet},
    {RowKind::React, {IdCard::_TCHGT_FILEDOWNLOAD}, &Action_React::React_To_TchgtFileDownload},
    {RowKind::React, {IdCard::_LANCER_TCHGTCALC}, &Action_React::React_To_TelechargementCalc},
    {RowKind::React, {IdCard::_LANCER_TCHGTCALC_FIAT}, &Action_React::React_To_TelechargementCalcFIAT},
    {RowKind::React, {IdCard::_LANCER_TCHGTCALC_MMC}, &Action_React::React_To_TelechargementCalcMMC},
    {RowKind::React, {IdCard::_TCHGT_CALC}, &Action_React::React_To_TchgtCalc},
    {RowKind::React, {IdCard::_LANCER_TCHGTCALC_MULTIPLE}, &Action_React::React_To_TelechargementCalcMult},
    {RowKind::React, {IdCard::_LANCER_MAJNOMINTERNE_COM}, &Action_React::React_To_MAJNomInterneCOM},
    {RowKind::React, {IdCard::_LANCER_GEST_COMP}, &Action_React::React_To_GestionComp},
    {RowKind::React, {IdCard::_CALCGETINFO}, &Action_React::React_To_CalcGetInfo},
    {RowKind::React, {IdCard::_CALCGETINFO_MMC}, &Action_React::React_To_CalcGetInfoMMC},
    {RowKind::React, {IdCard::_CALCGETINFO_FIAT}, &Action_React::React_To_CalcGetInfoFIAT},
    {RowKind::React, {IdCard::_LECTUREDEF}, &Action_React::React_To_LectDef},
    {RowKind::React, {IdCard::_EFFDEF}, &Action_React::React_To_EffDef},
    {RowKind::React, {IdCard::_DISPLAYUSUALCELLS}, &Action_React::React_To_DisplayUsualCells},
    {RowKind::React, {IdCard::_DISPLAYMENU}, &Action_React::React_To_DisplayMenu},
    {RowKind::React, {IdCard::_MEMOTRACE}, &Action_React::React_To_MemoTrace},
    {RowKind::React, {IdCard::_EVOLPRINTTRACE}, &Action_React::React_To_EvolPrintTrace},
    {RowKind::React, {IdCard::_SAISIEINFO_ID_PDV}, &Action_React::React_To_SaisieInfoIdPdv},
    {RowKind::React, {IdCard::_SAISIEINFO_ID_CLIENT}, &Action_React::React_To_SaisieInfoIdClient},
    {RowKind::React, {IdCard::_DEMANDE_ASSISTANCE}, &Action_React::React_To_DemandeAssistance},
    {RowKind::React, {IdCard::_FICHE_QUALITE}, &Action_React::React_To_FicheQualite},
    {RowKind::React, {IdCard::_TRACE_LANGUE}, &Action_React::React_To_TraceLangue},
    {RowKind::React, {IdCard::_CHOIX_PAYS}, &Action_React::React_To_ChoixPays},
    {RowKind::React, {IdCard::_HTML_FILE}, &Action_React::React_To_HTMLFile},
    {RowKind::React, {IdCard::_TESTGLOBAL}, &Action_React::React_To_TestGlobal},
    {RowKind::React, {IdCard::_TESTGLOBALPVN}, &Action_React::React_To_TestGlobalPvn},
    {RowKind::React, {IdCard::_AFFLECTUREDEF}, &Action_React::React_To_AffLectureDef},
    {RowKind::React, {IdCard::_AFFMEMOTEP}, &Action_React::React_To_AffMemoTEP},
    {RowKind::React, {IdCard::_IDENTIFICATION}, &Action_React::React_To_IdentificationVehicule},
    {RowKind::React, {IdCard::_OPTIONS_AUXILIAIRES}, &Action_React::React_To_OptionsAuxiliaires},
    {RowKind::Chain, {IdCard::_SAISIECODESPR}, &Action_React::React_To_SaisieInfosPR, 1},
    {RowKind::Chain, {IdCard::_TELECODAGEPR}, &Action_React::React_To_TelecodagePR, 1},
    {RowKind::Chain, {IdCard::_TELECODAGEPR_MMC}, &Action_React::React_To_TelecodagePR_MMC, 1},
    {RowKind::Chain, {IdCard::_GETREFHARD_SOFT}, &Action_React::React_To_GetRefHard_Soft, 1},
    {RowKind::Chain, {IdCard::_GETREFHARD_SOFT_MMC}, &Action_React::React_To_GetRefHard_Soft_MMC, 1},
    {RowKind::Chain, {IdCard::_TELECODAGECONFIG}, &Action_React::React_To_TelecodageConfig, 1},
    {RowKind::Chain, {IdCard::_LIRE_JDD}, &Action_React::React_To_LireJDD, 2},
    {RowKind::Chain, {IdCard::_AFFICHER_JDD}, &Action_React::React_To_AfficherJDD, 2},
    {RowKind::React, {IdCard::_IFC_NOTIFICATION}, &Action_React::React_To_Notification},
    {RowKind::Remove,
     {IdCard::_RESET_MDIAG, IdCard::_FINIHM_ZAVUZEV, IdCard::_CHGT_VEHICULE, IdCard::_SESSION_VCI},
     nullptr},
    {RowKind::React, {IdCard::_LANCE_MPM_GRAPHIQUES}, &Action_React::React_To_LanceMPMGraphiques},
};

// The test on the code comes first so that the unused zero places of a row never reach the list.
bool Answered(const List_IdCard& list, int code) {
    return code > 0 && list.Given_Card_Inside(code, List_IdCard::_STATUS) == 1;
}

// Must name the same records as the branches in DoCellForward. A record missing here would send
// its cell on to the tests for ordinary content, and one missing there would end in -1.
bool HasExecRecord(const Exec& e) {
    return e.LectureDefauts || e.LectureZi || e.LectureZiFlash || e.EffDef || e.LectPar || e.TestAct ||
           e.EnvTelecodage || e.TestGlobal || e.TestGlobalPVN || e.Identification || e.IsTelecodageAuto ||
           e.IsTchgtCalcDistance || e.MesuAutonome || e.ExecFuncAppli;
}

// "TFA" in any case, without reading past a shorter type.
bool IsTfaLaunch(const std::string& type) {
    // Only the first three characters count, so "tfa01" matches, while "TF" fails on its length.
    return type.size() >= 3 && rt::EqualNoCase(std::string_view(type).substr(0, 3), "TFA");
}
} // namespace

// The parameter has no name and no effect here.
Action_React::Action_React(int) : MContexte(0), Action_Do(1) {}

Action_React::~Action_React() = default;

// A flag of 0 is replaced by 1 before it goes to Action_React, whose constructor ignores it.
TreeManager::TreeManager(int p_iFlag) : MContexte(0), Action_Do(1), Action_React(p_iFlag ? p_iFlag : 1) {}

// Differs from the other constructor only in that the MContexte part starts from the one given and
// not from 0.
TreeManager::TreeManager(const MContexte& p_Contexte, int p_iFlag)
    : MContexte(p_Contexte), Action_Do(1), Action_React(p_iFlag ? p_iFlag : 1) {}

TreeManager::~TreeManager() = default;

// First half of an engine step: goes once through kReactions, then makes sure that the current
// cell has its content. It returns -1 without a list or a current cell, 0 when the program is
// quitting or the content cannot be read, and 1 otherwise. The results of the reactions are not
// looked at.
int TreeManager::React_To_Status(List_IdCard* p_pList) {
    ENGINE_SCOPE("TreeManager::React_To_Status");
    if (!p_pList) return -1;
    bool chainDone[3] = {false, false, false};
    // Each row asks the list anew, so it sees what the rows above it added or removed. After a
    // restart by React_To_MemoTrace the remaining rows still run, now with the new current cell.
    for (const Row& row : kReactions) {
        bool reacted = false;
        switch (row.kind) {
        case RowKind::React:
            // The reaction is expected to remove its own card. One left in the list with its
            // status would be answered again on the next step.
            if (Answered(*p_pList, row.codes[0])) {
                (this->*row.reaction)(p_pList);
                reacted = true;
            }
            break;
        case RowKind::ContexteItem:
            if (Answered(*p_pList, row.codes[0])) {
                // Looked up at this moment because an earlier row may have moved Current_Cell.
                // Without a cell or content the type variant is taken.
                const TCellContent* content = Current_Cell ? Current_Cell->Content.get() : nullptr;
                if (content && content->AjoutContexte.liste_min)
                    React_To_ContexteItemsMin(p_pList);
                else
                    React_To_ContexteItemsType(p_pList);
                reacted = true;
            }
            break;
        case RowKind::AnyOf:
            for (int code : row.codes)
                if (Answered(*p_pList, code)) {
                    (this->*row.reaction)(p_pList);
                    reacted = true;
                    // One reaction covers the whole row, even when several of its codes are
                    // answered at once.
                    break;
                }
            break;
        case RowKind::Chain:
            // If _SAISIECODESPR and _TELECODAGEPR are both answered, only the first reacts in this
            // pass. The second card is left to a later step, unless the first reaction removed it.
            if (!chainDone[row.chain] && Answered(*p_pList, row.codes[0])) {
                chainDone[row.chain] = true;
                (this->*row.reaction)(p_pList);
                reacted = true;
            }
            break;
        case RowKind::Remove:
            // There is no break here, unlike in AnyOf: each answered code of the row is removed.
            // As reacted stays false, no quit test follows.
            for (int code : row.codes)
                if (Answered(*p_pList, code)) p_pList->Destroy_Given_Card(code, List_IdCard::_STATUS);
            break;
        }
        // A reaction that made the program quit ends the step.
        if (reacted && rt::win::Quitting()) return 0;
    }
    if (!Current_Cell) return -1;
    // A reaction may have moved to a cell whose content has not been read yet. It is read here
    // because Do_Cell's two branches give up with -1 when there is none.
    if (!Current_Cell->Content) return ReadCurrentContent() > 0 ? 1 : 0;
    return 1;
}

// Leaves a cell that has nothing to show or to ask. It returns 1 when the walk moved in either
// direction and -1 when the cell has no neighbour, no owner tree or no context.
int TreeManager::SkipToNextCell() {
    ENGINE_SCOPE("TreeManager::SkipToNextCell");
    if (!Current_Cell || !Current_Cell->Owner_Tree || !Context) return -1;
    if (MoveNext("Not used")) return 1;
    // No next cell: one step back, and the next step takes the back branch.
    if (MoveBack()) return 1;
    return -1;
}

// Second half of an engine step: builds the requests of the current cell. Tree::RetourArriere
// decides between the forward builders and the ones for a return.
int TreeManager::Do_Cell(List_IdCard* p_pList) {
    ENGINE_SCOPE("TreeManager::Do_Cell");
    if (!Current_Cell || !p_pList) return -1;
    // A cell read before a change of language (the welcome cell, back from the root menu) shows
    // its text in the language now in use.
    Current_Cell->RefreshText(Context, &Dico, Current_Cell->Type_Of_Cell == PrimitivCell::CteTypeRES ? 1 : 0);
    if (Tree::RetourArriere) return DoCellBack(p_pList);
    // Noted only on the way forward, so that DoCellBack can push the same titles again when the
    // user returns to this cell.
    Current_Cell->Shown_Titles = m_ShownTitles;
    // Tells a cell shown under no titles from one never shown, for which DoCellBack uses the
    // titles of the tree.
    Current_Cell->Titles_Noted = 1;
    return DoCellForward(p_pList);
}

// The order of the tests is the order of precedence: a cell with several features set is handled
// by the first that matches. Execution records come first, then context additions and trace cells,
// then launches, then empty cells and menus, and an ordinary screen is what remains.
int TreeManager::DoCellForward(List_IdCard* p_pList) {
    // A cell's requests go out once all earlier engine requests were answered and removed.
    if (p_pList->Card_Without_Status_Inside(IdCard::ENGINE, 1) == 1) return 1;
    if (!Current_Cell->Content) return -1;
    TCellContent& c = *Current_Cell->Content;
    // A walk back that carried on forward to this cell: a write that nobody asked for on this
    // road is asked first; a cell passed unseen carries the walk on.
    const bool carried = m_pCarriedTo && m_pCarriedTo == Current_Cell;
    // Cleared at once, so the mark holds for one arrival only; the next step on the same cell
    // counts as an ordinary forward one.
    m_pCarriedTo = nullptr;
    // Asked before any builder runs, since the builders below would put the write request in the
    // list straight away.
    if (carried && engine::ContentWrites(c)) return AskBeforeWrite(p_pList);
    // Lives until the method returns, so each builder called below, and each move it makes, sees
    // whether this walk was carried over from a step back.
    const CarryingBack carrying(m_bCarryingBack, carried);
    Exec& e = c.ExecDatas;
    if (HasExecRecord(e)) {
        if (e.LectureZi) return Exec_Treat_LectureZiFirst(p_pList);
        if (e.LectureDefauts) return Exec_TreatDefFirst(p_pList);
        if (e.EffDef) return Exec_TreatEffDefFirst(p_pList);
        if (e.LectureZiFlash) return Exec_Treat_LectureZiFlashFirst(p_pList);
        if (e.LectPar) return Exec_Treat_LectureParamFirst(p_pList);
        if (e.TestAct) return Exec_Treat_TestActFirst(p_pList);
        if (e.ExecFuncAppli) return Exec_Treat_ExecFuncAppliFirst(p_pList);
        if (e.EnvTelecodage) return Exec_Treat_TelecodageFirst(p_pList);
        if (e.TestGlobal) return Exec_Treat_TestGlobalFirst(p_pList);
        if (e.TestGlobalPVN) return Exec_Treat_TestGlobalPVNFirst(p_pList);
        if (e.Identification) return Exec_Treat_IdentificationFirst(p_pList);
        if (e.MesuAutonome) return Exec_Treat_MesureAutonomeFirst(p_pList);
        if (e.IsTelecodageAuto) return Exec_TreatTelecodagePR(p_pList);
        if (e.IsTchgtCalcDistance) return Exec_Treat_TchgtCalcDistance(p_pList);
        // Reached only if HasExecRecord knows a record that has no branch above.
        return -1;
    }

    if (c.AjoutContexte.IsNotEmpty()) {
        if (Exec_TreatAjoutContexte(p_pList) < 1) return -1;
        // These two kinds leave no question open for the user, so the walk goes on. The others
        // stay on the cell until the _CONTEXTEITEM card is answered.
        if (c.AjoutContexte.charge || c.AjoutContexte.decharge) return SkipToNextCell();
        return 1;
    }
    // Both kinds share one builder, which tells them apart by m_bTrace and m_nEtat.
    if (c.m_bTrace || c.m_bMemoris) return Exec_TreatTrace(p_pList);
    if (c.m_bImprim) return Exec_TreatImprimTrace(p_pList);
    if (c.m_bLangue) return Exec_TreatLangueTrace(p_pList);
    if (c.m_bDesactiv) return SkipToNextCell();
    // The cast names the Flag of the Lance part of the content.
    if (static_cast<const Lance&>(c).Flag == 1) {
        const int launched = Launch(p_pList);
        // Launch uses 2 for "not handled"; its other results end the step here.
        if (launched != 2) return launched;
        // A launch of a cell without owner tree goes on with the rows below.
    }
    // Tested after the trace, context and launch rows, so a cell marked empty still does that work
    // before it is passed over.
    if (Current_Cell->Empty_Cell) return SkipToNextCell();
    if (c.VisuMemoTep == 1) return Exec_TreatVisuMemoTEP(p_pList);
    if (Current_Cell->Type_Of_Cell == PrimitivCell::CteTypeMULTI) return Menu_TreatFirst(p_pList);
    if (c.LanceZavuzev) return Exec_Treat_LanceZAVUZEVFirst(p_pList);
    if (c.EtatSymptome) return Exec_Treat_EtatSymptomeZAVUZEVFirst(p_pList);
    // A builder's -1 means that the cell does not apply, and the walk passes over it; any other
    // result is reported as 1. The battery, distance, PVN and MPM rows follow the same rule.
    if (!c.LienInet.empty()) return Exec_Treat_LanceInet(p_pList) == -1 ? SkipToNextCell() : 1;
    if (!c.ActionPVN.empty()) return Exec_Treat_LancePVN(p_pList) == -1 ? SkipToNextCell() : 1;
    if (c.TestBatterie) return Exec_Treat_LanceTestBatterie(p_pList) == -1 ? SkipToNextCell() : 1;
    if (c.VehInterne) {
        // The name goes into the context before the request is built. The cell itself shows
        // nothing, so the walk moves on without waiting for an answer and without looking at the
        // builder's result.
        if (Context) Context->RajoutNomInterne(c.Veh, c.Prise16V);
        Exec_Treat_MAJNomInterneCOM(p_pList, c.Veh);
        return SkipToNextCell();
    }
    if (c.MajDistance) return Exec_Treat_Majdistance(p_pList) == -1 ? SkipToNextCell() : 1;
    if (c.SaisieIdPDV) return Exec_TreatSaisieIdPDV(p_pList);
    if (c.SaisieIdClient) return Exec_TreatSaisieIdClient(p_pList);
    if (c.ChoixPays) return Exec_TreatChoixPaysFirst(p_pList, c.ListePays);
    if (c.HtmlFile) return Exec_TreatHTMLFileFirst(p_pList, c.FichierHTML.get());
    if (!c.TypeDemandeAssistance.empty()) return Exec_TreatDemandeAssistance(p_pList, c.TypeDemandeAssistance);
    if (c.FicheQualiteSaisie) return Exec_TreatFicheQualiteSaisie(p_pList);
    if (c.FicheQualiteAutre) return Exec_TreatFicheQualiteAcces(p_pList);
    if (!c.OperationSurequipement.empty())
        return Exec_TreatSurequipement(p_pList, c.OperationSurequipement, c.LcdvSurequipement);
    if (c.EcranInfo) return Exec_TreatEcranInfo(p_pList);
    if (c.ConfigTelecodageAuto) return Exec_TreatTelecodageConfig(p_pList);
    if (!c.ActionMPM.empty()) {
        if (Exec_Treat_LanceMPMGraphiques(p_pList) == -1) {
            engine::DebugText("Non Applicable");
            return SkipToNextCell();
        }
        return 1;
    }
    // No feature matched, so the cell is an ordinary screen.
    return Usual_TreatFirst(p_pList, 1, 1);
}

// The launch of a "<lance" cell; 2 when the cell has no owner tree and the dispatch goes on.
int TreeManager::Launch(List_IdCard* p_pList) {
    const TCellContent& c = *Current_Cell->Content;
    // A launch of another type is not carried out; the cell is passed over.
    if (!IsTfaLaunch(static_cast<const Lance&>(c).Type)) return SkipToNextCell();
    // The box is modal, so the step waits here until the user closes it; afterwards the walk goes
    // on as on any other target.
    if (ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget() == 0)
        MessageBoxA(nullptr, "FONCTIONNALITE NON SUPPORTEE", "RZ2000 32", MB_OK);
    if (!Current_Cell->Owner_Tree) return 2;
    // The move is made with StringNO, where the other forward moves of this class pass "Not used",
    // so the branch taken out of this cell can depend on it.
    if (MoveNext(StringNO)) MenuReturnCheck(p_pList, 0);
    return 1;
}

// Rebuilds a cell reached by a step back. Most features have a "Second" builder for this; those
// without one fall through to the menu, the ordinary screen or the forward move at the end.
int TreeManager::DoCellBack(List_IdCard* p_pList) {
    // Cleared before anything else, because a MoveBack further down asks for the back branch again
    // and a later reset would cancel that request.
    Tree::RetourArriere = 0;
    // A new step back voids a mark left by an earlier carried walk.
    m_pCarriedTo = nullptr;
    // Set to true for the whole method, so that a forward move made from here is known to belong
    // to a walk back.
    const CarryingBack carrying(m_bCarryingBack, true);
    // Back on a cell: the titles it was shown under, else its tree's.
    if (Current_Cell->Titles_Noted)
        PushTitleCard(p_pList, ListString(Current_Cell->Shown_Titles));
    else
        PushTitleCard(p_pList, Current_Cell->Owner_Tree ? Current_Cell->Owner_Tree->Titles : ListString());
    // Comes after the titles, which are therefore pushed even for a cell without content.
    if (!Current_Cell->Content) return -1;
    TCellContent& c = *Current_Cell->Content;
    Exec& e = c.ExecDatas;
    // LectureZiFlash and IsTelecodageAuto have no branch in this group. A cell holding only one of
    // these leaves the block and is handled by the tests after it, usually as an ordinary screen.
    if (HasExecRecord(e)) {
        if (e.LectureZi) return Exec_Treat_LectureZiSecond(p_pList);
        if (e.LectureDefauts) return Exec_TreatDefSecond(p_pList);
        if (e.EffDef) return Exec_TreatEffDefSecond(p_pList);
        if (e.TestGlobal) return Exec_Treat_TestGlobalSecond(p_pList);
        if (e.TestGlobalPVN) return Exec_Treat_TestGlobalPVNSecond(p_pList);
        if (e.Identification) return Exec_Treat_IdentificationSecond(p_pList);
        if (e.MesuAutonome) return Exec_Treat_MesureAutonomeSecond(p_pList);
        if (e.TestAct) return Exec_Treat_TestActSecond(p_pList);
        if (e.ExecFuncAppli) return Exec_Treat_ExecFuncAppliSecond(p_pList);
        if (e.EnvTelecodage) return Exec_Treat_TelecodageSecond(p_pList);
        if (e.LectPar) return Exec_Treat_LectureParamSecond(p_pList);
        if (e.IsTchgtCalcDistance) return Exec_Treat_TchgtCalcDistanceSecond(p_pList);
    } else {
        // Tested only when there is no execution record. Features missing here, such as
        // MajDistance or the point-of-sale and customer requests, are shown again as an ordinary
        // screen.
        if (c.LanceZavuzev) return Exec_Treat_LanceZAVUZEVSecond(p_pList);
        if (!c.LienInet.empty()) return Exec_Treat_LanceInetSecond(p_pList);
        if (!c.ActionPVN.empty()) return Exec_Treat_LancePVNSecond(p_pList);
        if (!c.ActionMPM.empty()) return Exec_Treat_LanceMPMGraphiquesSecond(p_pList);
        if (c.TestBatterie) return Exec_Treat_LanceTestBatterieSecond(p_pList);
        if (c.VehInterne) {
            // Such a cell is passed unseen backward too; without a previous cell it is shown.
            if (MoveBack()) return 1;
            return Usual_TreatFirst(p_pList, 1, 1);
        }
        if (!c.OperationSurequipement.empty())
            return Exec_TreatSurequipementSecond(p_pList, c.OperationSurequipement, c.LcdvSurequipement);
        if (c.EcranInfo) return Exec_TreatEcranInfoSecond(p_pList);
        if (c.ConfigTelecodageAuto) return Exec_TreatTelecodageConfigSecond(p_pList);
        if (c.ChoixPays) return Exec_TreatChoixPaysSecond(p_pList, c.ListePays);
        if (c.HtmlFile) return Exec_TreatHTMLFileSecond(p_pList, c.FichierHTML.get());
    }
    // The menu is built again first and then adjusted for the return; the result of the first call
    // is dropped.
    if (Current_Cell->Type_Of_Cell == PrimitivCell::CteTypeMULTI) {
        Menu_TreatFirst(p_pList);
        return Menu_TreatSecond(p_pList);
    }
    // Empty, memory, print, language and switch-off cells have no screen of their own to return
    // to, so they skip this and reach the forward move below. The rest get their screen again,
    // then the return treatment.
    if (!(Current_Cell->Empty_Cell || c.m_bMemoris || c.m_bImprim || c.m_bLangue || c.m_bDesactiv)) {
        Usual_TreatFirst(p_pList, 1, 1);
        return Usual_TreatSecond();
    }
    if (c.m_bDesactiv) {
        // Reached by a step back, the cell switches TRACE.TXT off until the walk passes it again.
        Trace::Desactiver();
        c.DebutDesactiv();
    }
    // Nothing was shown, so the walk carries on forward from here, and -1 reports that there is no
    // next cell. Without an owner tree or a context no move is tried and the cell stays current.
    if (Current_Cell->Owner_Tree && Context) return MoveNext("Not used") ? 1 : -1;
    return 1;
}
