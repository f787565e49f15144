// Usual, title and menu cells: the usual screen and the menu screen of a cell, and the reactions
// to the title, usual and menu screens' answers.
#include "base/CModeRZ2000.h"
#include "base/SetOfKeyWithTools.h"
#include "base/StringTripperParams.h"
#include "cards/LectureZi.h"
#include "cards/MDiagRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "db/engine_db.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"
#include "tree/MesureAutonome.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <string>

namespace {
// Help, F2 and F5 append the opened tree's name straight to this prefix, and only once the load
// has been accepted, so a failed load leaves no such line in the trace.
constexpr const char* TRACE_TREE_ENTERED = "$TECH$$FCT$$FET$$TL$";
// The engine's question before a write that a walk back carried on to.
constexpr long PHRASE_CLEAR_FAULTS_QUESTION = 999420;
constexpr long PHRASE_WRITE_QUESTION = 999421;

// Works on a copy because callers pass the cell's own text: appending to it in place would make
// the content longer each time the cell is shown.
ListString Joined(const ListString& a, const ListString& b) {
    ListString out = a;
    out.Append(b);
    return out;
}

// The text of the usual screen, by the first rule that applies to the content.
void FillSheet(const TCellContent& c, TFormatSheet& sheet) {
    // The order of the tests is the rule: the two ZAVUZEV contents win over everything, then plain
    // text, then one branch per kind of operation. A content whose only operation is
    // LectureDefauts, TestGlobal, TestGlobalPVN, IsTelecodageAuto or IsTchgtCalcDistance fails the
    // plain-text test yet has no branch of its own, so the sheet stays as the caller passed it.
    const Exec& e = c.ExecDatas;
    if (c.LanceZavuzev) {
        sheet.SetLines(engine::WithDefaultText(c.LanceZavuzev->texte));
    } else if (c.EtatSymptome) {
        sheet.SetLines(engine::WithDefaultText(c.EtatSymptome->texte));
    } else if (!(e.LectureDefauts || e.LectureZi || e.LectureZiFlash || e.EffDef || e.LectPar || e.TestAct ||
                 e.EnvTelecodage || e.TestGlobal || e.TestGlobalPVN || e.Identification || e.IsTelecodageAuto ||
                 e.IsTchgtCalcDistance || e.MesuAutonome || e.ExecFuncAppli)) {
        // The sheet is copied whole here, while the other branches replace its lines only.
        sheet = c.Texte;
    } else if (e.EffDef) {
        sheet.SetLines(e.EffDef->GetListe());
    } else if (e.LectureZi) {
        sheet.SetLines(e.LectureZi->text);
    } else if (e.LectureZiFlash) {
        sheet.SetLines(e.LectureZiFlash->text);
    } else if (e.LectPar) {
        sheet.SetLines(c.Texte.Lines);
    } else if (e.TestAct) {
        ListString lines = Joined(c.Texte.Lines, e.TestAct->texts);
        // These two kinds of TestAct stand for a system diagnosis, so their joined text gets the
        // same default-text treatment as the LanceZavuzev and EtatSymptome contents. ContentWrites
        // leaves out the same two kinds, and React_To_DisplayUsualCells starts the diagnosis from
        // them; the three tests have to agree.
        if (rt::EqualNoCase(e.TestAct->calculo.Familly, "ETATSYMPTOME") ||
            rt::EqualNoCase(e.TestAct->param.text, "zavuzev"))
            lines = engine::WithDefaultText(lines);
        sheet.SetLines(lines);
    } else if (e.ExecFuncAppli) {
        sheet.SetLines(Joined(c.Texte.Lines, e.ExecFuncAppli->texts));
    } else if (e.EnvTelecodage) {
        sheet.SetLines(Joined(c.Texte.Lines, e.EnvTelecodage->texts));
    } else if (e.MesuAutonome) {
        sheet.SetLines(e.MesuAutonome->GetListe());
    } else if (e.Identification) {
        sheet.SetLines(e.Identification->texte);
    }
}

// The menu lock of a tree in the engine database; an unknown tree (or no database) is unlocked.
int MenuLockOf(const std::string& tree) {
    // An item that jumps inside its own tree has no file name, so it is answered with 0 here
    // before the database is opened.
    if (tree.empty()) return 0;
    BdD_Menu_Lock lock;
    if (!lock.open("")) return 0;
    const int locked = lock.isLock(tree);
    lock.close();
    return locked;
}

// The first function of the top context element that begins with "PTE_".
std::string PteFunction(const Contexte& context) {
    // The comparison is case-sensitive and looks at the first four characters: "PTE_A" matches,
    // "PTE" and "pte_a" do not. Null entries are skipped. An empty result means no context element
    // or no match, and the caller then has only the family left to start a diagnosis with.
    const ContexteEtat* top = context.GetTop();
    if (!top) return {};
    const SetOfDescrs& functions = top->GetFonction();
    for (int i = 0; i < functions.GetItemsInContainer(); ++i)
        if (functions[i] && functions[i]->compare(0, 4, "PTE_") == 0) return *functions[i];
    return {};
}
} // namespace

// Tells whether running this content changes something in the vehicle. The first group counts as a
// write whatever its parameters; ExecFuncAppli and TestAct depend on what EstEcritureVehicule says
// of their parameter. ExecFuncAppli is decided first, so a content holding both is judged by that
// one alone. A TestAct counts only with ecu_test set, and one whose parameter is "zavuzev" gives
// false.
bool engine::ContentWrites(const TCellContent& c) {
    const Exec& e = c.ExecDatas;
    if (e.EffDef || e.EnvTelecodage || e.IsTelecodageAuto || e.IsTchgtCalcDistance) return true;
    if (e.ExecFuncAppli) return EstEcritureVehicule(e.ExecFuncAppli->param.text);
    if (e.TestAct && e.TestAct->ecu_test && !rt::EqualNoCase(e.TestAct->calculo.Familly, "ETATSYMPTOME") &&
        !rt::EqualNoCase(e.TestAct->param.text, "zavuzev"))
        return EstEcritureVehicule(e.TestAct->param.text);
    return false;
}

// ---------------------------------------------------------------- builders

int Action_Do::Usual_TreatFirst(List_IdCard* p_pList, int p_bWithKeys, int p_bKeepAnswerKeys) {
    // Queues the screen of the current cell, or returns -1 with no card added when there is no
    // content. Without p_bWithKeys the request keeps its initial keys, image_button and guarded
    // values; the system diagnosis uses that form to show the cell again while MDiag has the next
    // card.
    ENGINE_SCOPE("Action_Do::Usual_TreatFirst");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    TCellContent& content = *Current_Cell->Content;
    const std::string& type = Current_Cell->Type_Of_Cell;
    auto* request = new ParamDisplayUsualCells;
    UsualDisplay& display = request->display;
    if (p_bWithKeys) {
        SetOfKeyWithTools keys;
        keys.SetKeysForNode(Current_Cell);
        // The help key is offered once, even when the cell's own keys have it already.
        if ((type == PrimitivCell::CteTypeFIRST || type == PrimitivCell::CteTypeACT ||
             type == PrimitivCell::CteTypeTEST || type == PrimitivCell::CteTypeRES) &&
            keys.Find(Key::_HELP) < 0)
            keys.Add(Key::_HELP);
        // On a first cell VALID takes the place of NEXT: it is added if the node's keys lack it,
        // and NEXT is taken out.
        if (type == PrimitivCell::CteTypeFIRST) {
            if (keys.Find(Key::_VALID) < 0) keys.Add(Key::_VALID);
            keys.Remove(Key::_NEXT);
        }
        // This has to come after the first-cell rule, since it also removes the VALID key added
        // there. Without answer keys a first cell therefore ends with neither VALID nor NEXT,
        // while HELP stays.
        if (!p_bKeepAnswerKeys) {
            keys.Remove(Key::_VALID);
            keys.Remove(Key::_YES);
            keys.Remove(Key::_NO);
        }
        display.keys = keys;
        display.image_button = 0;
        // The screen is guarded when a cell that may follow this one writes to the vehicle, so the
        // answer given here can lead straight into a write.
        request->guarded = AnswerWrites() ? 1 : 0;
    }
    display.cell_type = type;
    std::string previousType, previousAnswer;
    if (GetPreviousAnswer(previousType, previousAnswer) == 1) {
        display.previous_cell_type = previousType;
        display.previous_answer = previousAnswer;
    }
    FillSheet(content, display.formatted_text);
    // Only the first image is shown. Its path is copied into the request, which therefore does not
    // depend on the cell's content staying loaded.
    if (content.Images.GetItemsInContainer() > 0 && content.Images[0]) {
        const std::string& image = content.Images[0]->Path;
        display.image_name = std::make_unique<std::string>(image);
        TraceLine("$TECH$$TL$IMAGE:$FES$10$TL$" + image);
    }
    // The trace gets the cell's own text, not the sheet built above. For a content with EffDef,
    // for example, the screen shows the EffDef list while the trace holds Texte.
    if (Trace) {
        Trace->AddListe(content.Texte.Lines.GetRawStrings());
        Trace->AddLigne("");
    }
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

// Looks one step ahead, over the cells NextCellsOf gives for the present context, and stops at the
// first one that writes. A cell already loaded is judged on its own content; any other is read
// into a local content, so its Content pointer is not filled here. A cell that cannot be read
// counts as not writing.
bool Action_Do::AnswerWrites() {
    if (!Current_Cell || !Current_Cell->Owner_Tree) return false;
    for (TreeCell* next : Current_Cell->Owner_Tree->NextCellsOf(*Current_Cell, Context)) {
        if (next->Content) {
            if (engine::ContentWrites(*next->Content)) return true;
            continue;
        }
        TCellContent content;
        if (next->ReadContentInto(content, Context, &Dico, next->Type_Of_Cell == PrimitivCell::CteTypeRES ? 1 : 0) &&
            engine::ContentWrites(content))
            return true;
    }
    return false;
}

// Puts a yes/no question in front of a write instead of making it. The cell is presented as a test
// cell with PREV, YES and NO as its only keys, whatever its real type, and Current_Cell does not
// move. The answer comes back through React_To_DisplayUsualCells, which handles YES and NO apart
// from those of a real test cell.
int Action_Do::AskBeforeWrite(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::AskBeforeWrite");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    const TCellContent& content = *Current_Cell->Content;
    auto* request = new ParamDisplayUsualCells;
    UsualDisplay& display = request->display;
    SetOfKeyWithTools keys;
    keys.Add(Key::_PREV);
    keys.Add(Key::_YES);
    keys.Add(Key::_NO);
    display.keys = keys;
    display.image_button = 0;
    request->guarded = 1;
    display.cell_type = PrimitivCell::CteTypeTEST;
    ListString lines;
    // Clearing faults shows its question alone. Other writes show the text of the cell first and
    // the question as the last line, so a sheet of two lines becomes three.
    if (content.ExecDatas.EffDef) {
        lines.Add(OurPhrase(PHRASE_CLEAR_FAULTS_QUESTION, "Effacer les défauts du calculateur ?"));
    } else {
        TFormatSheet sheet;
        FillSheet(content, sheet);
        lines = sheet.Lines;
        lines.Add(OurPhrase(PHRASE_WRITE_QUESTION, "Lancer cette opération sur le véhicule ?"));
    }
    display.formatted_text.SetLines(lines);
    // This is the only sign that the screen is a question and not the cell itself. The reaction
    // compares it with Current_Cell, so it must name the very cell asked about.
    m_pWriteAsked = Current_Cell;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Usual_TreatSecond() {
    ENGINE_SCOPE("Action_Do::Usual_TreatSecond");
    FacadeClientHistoric().Pop(6);
    return 1;
}

// May queue two cards, and their order counts: a big title with its fields emptied while the
// context has no commercial type, then the menu. A cell without a menu still returns 1, perhaps
// with the title card queued. voies16 is there only because the call needs it; its value is not
// used.
int Action_Do::Menu_TreatFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Menu_TreatFirst");
    if (Context) {
        int32_t voies16 = 0;
        if (Context->GetTypeCommercial(voies16).empty()) {
            auto* big = new ParamBigTitle;
            big->min_type.clear();
            big->chassis_number.clear();
            engine::AppendCard(p_pList, big, IdCard::SCREEN);
        }
    }
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->Menu) return 1;
    MenuOne& menu = *Current_Cell->Content->Menu;
    auto* request = new ParamDisplayMenu;
    request->menu.m_bImageAvailable = 0;
    // React_To_DisplayMenu puts the selection mark into the lines of the cell's own item, so the
    // marks are taken off before the display is filled from those lines again.
    menu.RemoveMarks();
    const Tree* tree = Current_Cell->Owner_Tree;
    const bool portal = (CFacadeModeRZ2000().WhichMode() & CModeRZ2000::MODE_PORTAIL) != 0;
    // The mode depends on both the tree and the portal bit: MENU0000 outside the portal gives 1,
    // MENU0100 inside it gives 2. Any other pairing, such as MENU0000 with the portal bit set,
    // stays at 0.
    int mode = 0;
    if (tree && rt::EqualNoCase(tree->Name, "MENU0000") && !portal)
        mode = 1;
    else if (tree && rt::EqualNoCase(tree->Name, "MENU0100") && portal)
        mode = 2;
    menu.FillMenuDisplay(request->menu, tree && tree->Kind == 2 ? 1 : 0, mode);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Menu_TreatSecond(List_IdCard*) {
    // Takes back the history entry that choosing a menu item pushed. The pop must come before
    // isSessionFlagUp is read, because the board session has to follow the history that remains,
    // not the entry being left.
    ENGINE_SCOPE("Action_Do::Menu_TreatSecond");
    FacadeClientHistoric history;
    history.Pop(1);
    CCOMBoardSession::getInstance()->ChangerEtatSessionVCI(history.isSessionFlagUp());
    return 1;
}

// ---------------------------------------------------------------- reactions

void Action_React::PushRestartCard(List_IdCard* p_pList) {
    TraceLine("$PH$61112");
    PushMemoTraceCard(p_pList);
}

// Only a card is queued; Current_Cell does not move. That is why the usual and menu reactions
// count RESTART as a move of its own.
void Action_React::PushMemoTraceCard(List_IdCard* p_pList) {
    ParamTraceEvoluee* request = NewMemoTraceRequest();
    request->end_of_session = 1;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
}

// The title needs no decision from the user: an answered card is taken away, and without one
// nothing happens. Both cases return 1.
int Action_React::React_To_DisplayTreeTitle(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_DisplayTreeTitle");
    if (p_pList->Given_Card_Inside(IdCard::_DISPLAYTREETITLE, List_IdCard::_STATUS) == 1)
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYTREETITLE, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_DisplayBigTitle(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_DisplayBigTitle");
    if (p_pList->Given_Card_Inside(IdCard::_DISPLAYBIGTITLE, List_IdCard::_STATUS) == 1)
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYBIGTITLE, List_IdCard::_STATUS);
    return 1;
}

// Takes the answer in a fixed order: the question before a write, the history to undo on PREV, a
// tree named by the answer, the start of a system diagnosis, then the key itself. A return of -1
// leaves the answered card in the list and the answer uncounted; a return through taken follows
// the removal of the card.
int Action_React::React_To_DisplayUsualCells(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_DisplayUsualCells");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_DISPLAYUSUALCELLS);
    if (!card) return -1;
    // An answer of another class is an answer without key.
    const StatusDisplayUsualCells* answer = AnswerAs<StatusDisplayUsualCells>(*card);
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    const std::string unroll = answer ? answer->derouler_descriptif_synoptique : std::string();
    const std::string title = answer ? answer->textes_fonction : std::string();
    TCellContent* content = Current_Cell ? Current_Cell->Content.get() : nullptr;
    // Kept only for comparing with Current_Cell at the end; it is not followed, since the moves in
    // between may leave that cell's tree.
    const TreeCell* shown = Current_Cell;
    // The answer is taken once its card goes.
    auto taken = [this](bool moved) {
        ++m_iUsualAnswersTaken;
        m_bUsualAnswerMoved = moved ? 1 : 0;
        return 1;
    };

    // The question before a write that a walk back carried on to: F3 makes the write at the next
    // step, F4 goes on past it; the other keys act as on the cell.
    const bool writeAsked = Current_Cell && m_pWriteAsked == Current_Cell;
    // Cleared as soon as it has been compared, so the question holds for one answer. If the same
    // cell still stands at the end, m_pCarriedTo is set so that the question comes back.
    m_pWriteAsked = nullptr;
    if (writeAsked && (key == Key::_YES || key == Key::_NO)) {
        TraceLine(key == Key::_YES ? "$FCT$$FPT$$PH$61111$FES$10$PH$473" : "$FCT$$FPT$$PH$61111$FES$10$PH$14053");
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
        if (key == Key::_NO && Current_Cell->Owner_Tree) {
            // Past the write, the road is still the one carried on: a write after it is asked too.
            m_bCarryingBack = true;
            const bool moved = MoveNext("Not used") != nullptr;
            m_bCarryingBack = false;
            if (moved) MenuReturnCheck(p_pList, MenuLevelFlag());
        }
        // Reported as a move even after YES, where Current_Cell is unchanged: the cell must go on
        // to its write, not be shown again as if the key had done nothing.
        return taken(true);
    }

    // This has to run before the key switch, where MoveBack changes Current_Cell: the history
    // entries to drop are those of the cell being left. At most one of the two pops is made,
    // liste_type first.
    if (key == Key::_PREV && content) {
        if (content->AjoutContexte.liste_type)
            FacadeClientHistoric().Pop(3);
        else if (content->AjoutContexte.saisie)
            FacadeClientHistoric().Pop(1);
        if (content->ExecDatas.LectureZi && content->ExecDatas.LectureZi->calculo.AccurateType == "RECO_V4" && Context)
            Context->SetEtatRecoV4(0);
    }

    // A tree named by the answer is opened before the key is looked at. The flow then still
    // reaches the key switch, where a key without a case leaves the opened tree standing.
    // RetourArriere is set to 0 because the tree is entered forwards.
    if (!unroll.empty()) {
        if (IsMenuCell(unroll, nullptr) == 1) {
            PushTitleCard(p_pList, ListString());
            LoadSubTree(unroll, 0);
        } else if (LoadTreeFile(unroll, 5) > 0) {
            CopyPreviousTitles();
            Tree::RetourArriere = 0;
            ListString lines;
            lines.Add(title);
            PushTitleCard(p_pList, lines);
        }
    } else if (key == Key::_VALID && content && Context && Context->HasResultatsTestGlobal()) {
        // After a global test, validating a system-diagnosis cell starts the system diagnosis.
        std::string family, descriptor, symptom;
        // Sorts the content into a family, a descriptor or a symptom. A TestAct of family
        // "ETATSYMPTOME" gives its parameter as the symptom; one with the parameter "zavuzev"
        // gives its family. If neither is filled, VALID falls through to the ordinary move in the
        // switch.
        const Exec& e = content->ExecDatas;
        if (e.TestAct) {
            if (rt::EqualNoCase(e.TestAct->calculo.Familly, "ETATSYMPTOME"))
                symptom = e.TestAct->param.text;
            else if (rt::EqualNoCase(e.TestAct->param.text, "zavuzev"))
                family = e.TestAct->calculo.Familly;
        } else if (content->LanceZavuzev) {
            family = content->LanceZavuzev->famille;
            descriptor = content->LanceZavuzev->fonction;
            if (descriptor.empty() && Context->HasFonction()) descriptor = PteFunction(*Context);
        } else if (content->EtatSymptome) {
            symptom = content->EtatSymptome->type;
        }
        if (!family.empty() || !descriptor.empty()) {
            // The answered card goes first, then the same cell is queued again without keys,
            // followed by the request to MDiag. React_To_ZAVUZEV removes both cards when the
            // module has answered.
            p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
            Usual_TreatFirst(p_pList, 0, 1);
            auto* request = new ParamLanceZAVUZEV;
            request->famille = family;
            request->fonction = descriptor;
            request->contexte = Context;
            request->trace = Trace;
            engine::AppendCard(p_pList, request, IdCard::MDIAG);
            // Returning here skips the VALID case below, so the engine stays on this cell until
            // the answer of MDiag decides where to go.
            return taken(true);
        }
        // A symptom starts a diagnosis only from a result cell, whereas a family or descriptor
        // does so from any cell type.
        if (!symptom.empty() && Current_Cell->Type_Of_Cell == PrimitivCell::CteTypeRES) {
            p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
            Usual_TreatFirst(p_pList, 0, 1);
            auto* request = new ParamEtatSymptomeZAVUZEV;
            request->etat_symptome = symptom;
            engine::AppendCard(p_pList, request, IdCard::MDIAG);
            return taken(true);
        }
    }

    switch (key) {
    case Key::_RESTART:
        PushRestartCard(p_pList);
        if (content && content->ExecDatas.MesuAutonome) content->ExecDatas.MesuAutonome->m_bLance = 0;
        break;
    case Key::_HELP: {
        if (!Current_Cell) return -1;
        if (!content) break;
        content->HelpAvailable = 1;
        // Without a help tree the key only removes the card.
        const std::string help = content->Aide ? content->Aide->texte : std::string();
        // Leaves the switch, not the method: the card is still removed, and the answer is reported
        // as not moved.
        if (help.empty()) break;
        if (IsMenuCell(help, nullptr) == 1) {
            LoadSubTree(help, MenuLevelFlag());
            PushTitleCard(p_pList, ListString());
        } else if (LoadTreeFile(help, 1) > 0) {
            TraceLine(TRACE_TREE_ENTERED + help);
            CopyPreviousTitles();
            Tree::RetourArriere = 0;
        }
        break;
    }
    case Key::_F5:
    case Key::_F2: {
        if (!Current_Cell) return -1;
        const std::string name = key == Key::_F5 ? std::string("MORE0000") : Path_File::FILE_MENU_EMTREE_INTERNET;
        if (LoadTreeFile(name, 5) == -1) {
            // The cell is shown again as reached by a step back.
            Tree::RetourArriere = 1;
        } else {
            TraceLine(TRACE_TREE_ENTERED + name);
            KeepTitlesOfOpenedTree(p_pList, key);
            Tree::RetourArriere = 0;
        }
        break;
    }
    case Key::_VALID:
        if (Current_Cell && Current_Cell->Owner_Tree) {
            const TreeCell* noted = Current_Cell;
            // A null result does not prove that the engine stayed where it was. If Current_Cell
            // changed all the same, one step back is made and the menu check runs for the cell it
            // lands on.
            if (MoveNext("Not used")) {
                MenuReturnCheck(p_pList, MenuLevelFlag());
            } else if (Current_Cell != noted && MoveBack()) {
                MenuReturnCheck(p_pList, MenuLevelFlag());
            }
            // The content of the cell reached: the card stays when it cannot be read.
            if (ReadCurrentContent() < 1) return -1;
            if (Current_Cell->Content->ExecDatas.MesuAutonome)
                Current_Cell->Content->ExecDatas.MesuAutonome->m_bLance = 0;
        }
        break;
    case Key::_PREV:
        TraceLine("$PH$61112");
        if (Current_Cell && Current_Cell->Owner_Tree) MoveBack();
        break;
    case Key::_YES:
    case Key::_NO:
        TraceLine(key == Key::_YES ? "$FCT$$FPT$$PH$61111$FES$10$PH$473" : "$FCT$$FPT$$PH$61111$FES$10$PH$14053");
        // The answer string chooses the branch out of the cell. If no cell lies that way, nothing
        // moves and the end of the method reports the same cell.
        if (Current_Cell && Current_Cell->Owner_Tree && MoveNext(key == Key::_YES ? StringYES : StringNO))
            MenuReturnCheck(p_pList, MenuLevelFlag());
        break;
    default:
        break;
    }
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
    // A key after which the engine stands on the same cell (no cell in its way, a tree that
    // cannot be loaded, a key the cell does nothing with) shows that cell again; a write's
    // question is asked again, the write still not made.
    if (writeAsked && Current_Cell == shown) m_pCarriedTo = Current_Cell;
    // RESTART counts as a move because its trace card is queued although the cell is the same.
    // PREV on a cell with nothing behind it gives 0.
    return taken(key == Key::_RESTART || Current_Cell != shown);
}

// Unlike the reaction to usual cells, a missing answer does not stop it early: the card removal is
// still tried and 1 is returned, but nothing is counted. PREV, RESTART and a tree to unroll need
// no chosen item; HELP, F2, F5 and VALID do nothing without one.
int Action_React::React_To_DisplayMenu(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_DisplayMenu");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_DISPLAYMENU);
    const StatusDisplayMenu* answer = card ? AnswerAs<StatusDisplayMenu>(*card) : nullptr;
    const TreeCell* shown = Current_Cell;
    int key = Key::_UNDEFINED;
    if (card) {
        key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
        const std::string unroll = answer ? answer->derouler_descriptif_synoptique : std::string();
        const std::string title = answer ? answer->textes_fonction : std::string();
        const int index = answer ? answer->item : -1;
        if (!unroll.empty()) {
            UnrollTree(p_pList, unroll, title);
        } else if (key == Key::_PREV) {
            TraceLine("$PH$61112");
            if (Current_Cell && Current_Cell->Owner_Tree) MoveBack();
        } else if (key == Key::_RESTART) {
            PushRestartCard(p_pList);
        } else if (Current_Cell && Current_Cell->Content && Current_Cell->Content->Menu) {
            TCellContent& content = *Current_Cell->Content;
            MenuOne& menu = *content.Menu;
            // Valid indexes run from 0 to the count minus 1: with four items, 3 is the last and 4
            // gives no item, as does the -1 used for an answer of another class.
            BasicElt* item = index >= 0 && index < menu.items.GetItemsInContainer() ? menu.items[index] : nullptr;
            if (item) {
                // The item belongs to the menu cell, which the moves below may leave: copies only.
                const ListString lines = item->lines;
                const std::string file = item->file_name;
                if (key == Key::_HELP) {
                    content.HelpAvailable = 1;
                    const std::string help = item->help ? item->help->texte : std::string();
                    if (help.empty()) {
                        // Without a help tree the key only removes the card.
                    } else if (IsMenuCell(help, nullptr) == 1) {
                        PushTitleCard(p_pList, ListString());
                        LoadSubTree(help, MenuLevelFlag());
                        Tree::RetourArriere = 0;
                    } else if (LoadTreeFile(help, 1) > 0) {
                        CopyPreviousTitles();
                    }
                } else if (key == Key::_F5 || key == Key::_F2) {
                    const std::string name =
                        key == Key::_F5 ? std::string("MORE0000") : Path_File::FILE_MENU_EMTREE_INTERNET;
                    if (LoadTreeFile(name, 5) > 0) KeepTitlesOfOpenedTree(p_pList, key);
                    Tree::RetourArriere = 0;
                } else if (key == Key::_VALID) {
                    PushTitleCard(p_pList, lines);
                    menu.ClearSelection();
                    if (Trace) {
                        Trace->AddLigne("$PH$61109");
                        Trace->AddListe(lines.GetRawStrings());
                        Trace->AddLigne("");
                    }
                    item->grey = 1;
                    item->selected = 1;
                    // The mark goes into the cell's own item. The local lines were copied earlier,
                    // so the title, trace and history keep the text without it. The item may be
                    // written to here because no tree has been loaded yet.
                    item->lines.AddSelectionMark();
                    // Asked after this item has been marked as chosen. Once all is done, the cell
                    // stops being a menu cell if it has a previous menu or its tree is of kind 5.
                    if (menu.IsAllDone()) {
                        if (Current_Cell->HasPreviousMenu())
                            Current_Cell->Menu_Cell = 0;
                        else if (Current_Cell->Owner_Tree && Current_Cell->Owner_Tree->Kind == 5)
                            Current_Cell->Menu_Cell = 0;
                    }
                    // The item leads to one of three places: a menu cell, a tree file loaded with
                    // the kind of the present tree, or, with no file name, a cell of this same
                    // tree given by column and line.
                    if (IsMenuCell(file, nullptr) == 1) {
                        PushTitleCard(p_pList, ListString());
                        LoadSubTree(file, MenuLevelFlag());
                    } else if (!file.empty() && Current_Cell->Owner_Tree) {
                        if (LoadTreeFile(file, Current_Cell->Owner_Tree->Kind) > 0) {
                            FacadeClientHistoric history;
                            // The entry is pushed only once the tree is loaded, and
                            // Menu_TreatSecond pops it on the way back. The session state is read
                            // after the push so that the lock of the new tree can count in it.
                            history.Push(1, engine::JoinLines(lines), MenuLockOf(file));
                            CCOMBoardSession::getInstance()->ChangerEtatSessionVCI(history.isSessionFlagUp());
                        }
                        Tree::RetourArriere = 0;
                        // Owner_Tree is read afresh because the load may have changed
                        // Current_Cell.
                        if (Current_Cell->Owner_Tree) Current_Cell->Owner_Tree->Titles = lines;
                    } else if (file.empty()) {
                        // An item that jumps to a cell of this tree.
                        if (!Current_Cell->Owner_Tree) {
                            engine::DebugText("RefTree");
                        } else if (TreeCell* next = Current_Cell->Owner_Tree->GotoCell(engine::ToInt(item->dest_col),
                                                                                       engine::ToInt(item->dest_line),
                                                                                       Current_Cell, Context)) {
                            // Without a destination cell, the engine stays on the menu and no
                            // history entry is pushed.
                            Current_Cell = next;
                            FacadeClientHistoric().Push(1, engine::JoinLines(lines), MenuLockOf(file));
                        }
                    }
                }
            }
        }
    }
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYMENU, List_IdCard::_STATUS);
    if (card && shown) {
        // As for the usual cells: a key after which the same menu stands (F1 on the first menu, a
        // tree that cannot be loaded) shows it again.
        ++m_iUsualAnswersTaken;
        // The || binds tighter than the ?:, so either condition alone gives 1.
        m_bUsualAnswerMoved = key == Key::_RESTART || Current_Cell != shown ? 1 : 0;
    }
    return 1;
}
