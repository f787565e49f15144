// Fault cells: the fault reading of an ECU, its result screen and the trees of the faults chosen
// there, the fault clearing, and the text of the previous cell that the waiting screens show.
#include "base/SetOfKeyWithTools.h"
#include "base/StringTripperParams.h"
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/GlobalTestRequests.h"
#include "cards/ImagesFamilles.h"
#include "cards/LectureZi.h"
#include "cards/MDiagRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "db/engine_db.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "faults/GlobalTestClearing.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Exec.h"
#include "tree/MenuOne.h"
#include "tree/MesureAutonome.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <string>
#include <utility>

namespace {
// Runs the cells that read an ECU's faults and those that clear them. A first pass puts a
// communication card and a waiting screen on the list; a reaction then takes the answer, updates
// the cell and either shows a screen or moves on; a second pass serves a cell that is come back
// to. For a reading, the answer is sorted through the cell's definition into a stored result,
// which feeds the list screen and the choice of a fault's tree. The passes share Current_Cell, its
// Content, Context and Current_Calculo, and an answer is used before its card is destroyed.
constexpr long PHRASE_COMMUNICATION_ERROR = 46484;
constexpr long PHRASE_CLEARING_WITHHELD = 109736;
constexpr long PHRASE_JOURNAL_READING = 124244;
constexpr long PHRASE_PLEASE_WAIT = 82504;
constexpr long PHRASE_CLEARING = 33300;
constexpr long PHRASE_JOURNAL_HISTORY = 103111;

// The pointer is borrowed: the cell's content keeps ownership. Null covers a missing cell, a cell
// without content and a cell that is no fault reading, so a non-null result also proves that
// Current_Cell and its Content exist.
cLectureDefauts* ReadingOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.LectureDefauts.get();
}

// A cell of the history that gives no previous comment.
bool PassedByComments(const TreeCell& cell) {
    // Type and emptiness are tested before the content, because they decide even for a cell that
    // has none.
    if (cell.Type_Of_Cell == PrimitivCell::CteTypeSARBRE || cell.Type_Of_Cell == PrimitivCell::CteTypeLIEN ||
        cell.Empty_Cell)
        return true;
    const TCellContent* c = cell.Content.get();
    // A cell without content is not passed over: FormerComments receives it and ends its search
    // there.
    if (!c) return false;
    return c->AjoutContexte.IsNotEmpty() || c->m_bTrace || c->m_bMemoris || c->m_bImprim || c->m_bLangue ||
           static_cast<const Lance&>(*c).Flag == 1;
}

// The lines a cell gives as the previous comment.
void CommentsOf(TCellContent& c, ListString& out) {
    Exec& e = c.ExecDatas;
    // A cell with none of these treatments gives its own text. For the others the first matching
    // branch below wins, so the order of the branches decides what a cell with several treatments
    // gives.
    const bool listed = e.LectureDefauts || e.LectureZi || e.LectureZiFlash || e.EffDef || e.LectPar || e.TestAct ||
                        e.EnvTelecodage || e.TestGlobal || e.TestGlobalPVN || e.Identification || e.MesuAutonome ||
                        e.IsTelecodageAuto || e.IsTchgtCalcDistance || e.ExecFuncAppli;
    if (!listed) {
        out.Append(c.Texte.Lines);
    } else if (e.EffDef) {
        out.Append(e.EffDef->GetListe());
    } else if (e.LectureDefauts && e.LectureDefauts->TousDefautsTraites()) {
        out.Append(e.LectureDefauts->GetTexteApres().Lines);
    } else if (e.LectureDefauts) {
        AllDef_With_Tools faults;
        // The temporary set gets a copy, so the result stored in the cell is not handed over to
        // it. When Add refuses the copy nobody else holds it, hence the delete.
        auto* copy = new CalculoFlaws(*e.LectureDefauts->GetResultat());
        if (!faults.Add(copy)) delete copy;
        faults.CollectSentences(out);
    } else if (e.LectureZi) {
        out.Append(e.LectureZi->text);
    } else if (e.LectureZiFlash) {
        out.Append(e.LectureZiFlash->text);
    } else if (e.LectPar) {
        out.Append(c.Texte.Lines);
    } else if (e.TestAct) {
        out.Append(c.Texte.Lines);
        out.Append(e.TestAct->texts);
    } else if (e.ExecFuncAppli) {
        engine::DebugText("Action_Do::FormerComments --> EXECFUNCAPPLI_Inside");
        out.Append(c.Texte.Lines);
        out.Append(e.ExecFuncAppli->texts);
    } else if (e.EnvTelecodage) {
        out.Append(c.Texte.Lines);
        out.Append(e.EnvTelecodage->texts);
    } else if (e.TestGlobalPVN) {
        out.Append(e.TestGlobalPVN->texte);
    } else if (e.TestGlobal) {
        out.Append(e.TestGlobal->texte);
    } else if (e.MesuAutonome) {
        out.Append(e.MesuAutonome->GetListe());
    } else if (e.Identification) {
        out.Append(e.Identification->texte);
    } else if (c.LanceZavuzev) {
        out.Append(engine::WithDefaultText(c.LanceZavuzev->texte));
    } else if (c.EtatSymptome) {
        out.Append(engine::WithDefaultText(c.EtatSymptome->texte));
    }
}
} // namespace

// ---------------------------------------------------------------- the previous comment

void Action_Do::FormerComments(ListString* p_pLines) {
    // Walks back through the history and takes the lines of one cell at most: the first that is
    // not passed over ends the walk, even when it adds nothing. Lines are appended to what the
    // caller's list already holds.
    if (!Current_Cell || !p_pLines) return;
    engine::History history(Current_Cell);
    while (TreeCell* cell = history.Next()) {
        if (PassedByComments(*cell)) continue;
        // This makes the walk more than a read: building a waiting screen can switch the trace on
        // again. The walk then goes on to an earlier cell, since this one gives no lines.
        if (cell->Content && cell->Content->m_bDesactiv) {
            // Passing a cell that switched TRACE.TXT off switches it on again.
            cell->Content->FinDesactiv();
            Trace::Reactiver();
            continue;
        }
        // Needed because PassedByComments lets a cell without content through; the code below
        // dereferences it.
        if (!cell->Content) return;
        if (cell->Type_Of_Cell == PrimitivCell::CteTypeMULTI) {
            if (cell->Content->Menu) {
                ListString lines;
                cell->Content->Menu->AppendTexts(lines);
                p_pLines->Append(lines);
            }
            return;
        }
        CommentsOf(*cell->Content, *p_pLines);
        return;
    }
}

// ---------------------------------------------------------------- fault reading

int Action_Do::Exec_TreatDefFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatDefFirst");
    // Also covers Current_Cell, which is used further down without another test. When it fails, no
    // card has been built yet.
    cLectureDefauts* reading = ReadingOf(Current_Cell);
    if (!reading) return -1;
    auto* request = new ParamLectureDef;
    // Declared outside the context block because the compatibility query needs it too; without a
    // context it stays empty.
    std::string internalName;
    if (Context) {
        internalName = Context->GetNomInterne();
        int32_t socket16 = 0;
        request->m_Car.m_sInternalName = internalName;
        request->m_Car.NameOf = Context->GetTypeCommercial(socket16);
        request->m_b16Voies = socket16;
        request->m_Car.SerialNumber = Context->GetSerialNumber();
        // The context's ECU replaces the current one before the request copies it and before a
        // "CAN" definition takes its family from it. Without a context the ECU already current is
        // used.
        Current_Calculo = Context->GetCalculo();
    }
    request->m_Calculo = Current_Calculo;

    CalculoFlaws* definition = reading->GetDefinition();
    // A cell written for any ECU of the CAN network reads the ECU the diagnosis works on.
    if (definition->Familly == "CAN") definition->Familly = Current_Calculo.Familly;
    // Comes after the "CAN" replacement, so that the picture is looked up for the actual family.
    reading->SetBmpFamille(ImagesFamilles().GetImageFamille(definition->Familly));
    request->label_source = definition->GetTexteSourceLibelle();
    engine::DebugText("Source LibelleDef = " + definition->GetTexteSourceLibelle());
    engine::DebugText("Source LibelleDef = " + request->label_source);

    std::string complete;
    LoadSetupPath("ActivateLectDefComplete=", "0", complete);
    // Starts at 0, so a query that leaves it untouched gives the ordinary reading mode.
    int compatible = 0;
    {
        BdD_LectDefCompatibility database;
        database.open("");
        database.isNewLectDefEcuCompatible(internalName, compatible);
        database.close();
    }
    // Mode 2 needs both the setting "1" and a compatible ECU. The setting "1" with compatible at 0
    // gives mode 1, and so does the default setting "0" with any ECU.
    request->reading_mode = complete == "1" && compatible != 0 ? 2 : 1;
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);

    // The screen shown while the reading runs: the previous cell's comment together with the
    // reading's own text from before the result.
    auto* display = new ParamDisplayUsualCells;
    FormerComments(&display->display.text);
    display->display.cell_type = Current_Cell->Type_Of_Cell;
    std::string previousType, previousAnswer;
    // The two fields are filled only on a return of 1; otherwise they keep the values they were
    // constructed with.
    if (GetPreviousAnswer(previousType, previousAnswer) == 1) {
        display->display.previous_cell_type = previousType;
        display->display.previous_answer = previousAnswer;
    }
    display->display.formatted_text = reading->GetTexteAvant();
    engine::AppendCard(p_pList, display, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatDefSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatDefSecond");
    cLectureDefauts* reading = ReadingOf(Current_Cell);
    if (!reading) return -1;
    // Back from a fault's tree with every fault opened, the road carries on past the list; a step
    // back from the road past it (the clearing's question) comes to the list and stays there.
    const bool fromPastTheList = std::exchange(m_bBackWithinTree, false);
    // The exchange has already reset m_bBackWithinTree, whichever branch follows, so the flag
    // counts for one pass only. With every fault treated and the flag false the cell is left; with
    // the flag true, or with a fault still untreated, the list is shown.
    if (reading->TousDefautsTraites() && !fromPastTheList) {
        Current_Cell->Menu_Cell = 0;
        engine::DebugText("--> Aller à la cellule suivante");
        // Taken before MoveNext, which can change the current cell, so that MenuReturnCheck gets
        // the level the move started from. The check runs only when the move succeeded.
        const int openFlag = MenuLevelFlag();
        if (Current_Cell->Owner_Tree && MoveNext("Not used")) MenuReturnCheck(p_pList, openFlag);
        return 1;
    }
    // The list shown again is the faults' menu again, left by the road past it: a fault's tree
    // ends back on it, and from it the road carries on to what follows, the clearing's question.
    Current_Cell->Menu_Cell = 1;
    auto* request = new ParamAffLectureDef;
    *request->lecture = *reading;
    // Runs after the reading has been copied into the request, so the sentences are loaded on the
    // result that the screen receives.
    request->lecture->GetResultat()->LoadSentences();
    request->keys.Add(Key::_PREV);
    // No communication answer is at hand in this pass; the flag was stored on the reading by
    // React_To_LectDef when the ECU reported a journal.
    if (reading->m_iFlagJDD) request->keys.Add(Key::_JDD);
    p_pList->Destroy_Given_Card(IdCard::_LECTUREDEF, List_IdCard::_STATUS);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    FacadeClientHistoric().Pop(5);
    return 1;
}

int Action_React::React_To_LectDef(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LectDef");
    engine::DebugText("Action_React::React_To_LectDef");
    // Without an answered reading card there is nothing to react to, and the list is left
    // untouched.
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LECTUREDEF);
    if (!card) return 1;
    // ReadingOf accepts a null cell, so it can run before the test below. The reading can still be
    // null for a cell of another kind, which is why it is tested again later.
    cLectureDefauts* reading = ReadingOf(Current_Cell);
    if (!Current_Cell) {
        // The card is removed on this exit too; left on the list, it would still count as an
        // answered reading.
        p_pList->Destroy_Given_Card(IdCard::_LECTUREDEF, List_IdCard::_STATUS);
        return -1;
    }
    // The failure answer of the communication manager is of another class.
    StatusDoubleListe* answer = AnswerAs<StatusDoubleListe>(*card);
    // Null exactly when answer is null, so a test of answer also covers read.
    AllDef* read = answer ? &answer->defauts : nullptr;
    const int journal = answer ? answer->m_jdd_present : 0;

    if (Trace) {
        // Written before the outcome is judged, so a failed reading leaves its heading in the
        // trace as well, with no fault lines when there is no answer.
        Trace->AddLigne("$FCT$$FDT$$PH$2617");
        for (int i = 0; read && i < read->GetItemsInContainer(); ++i) {
            const CalculoFlaws* ecu = (*read)[i];
            if (!ecu) continue;
            for (int j = 0; j < ecu->GetItemsInContainer(); ++j)
                if (const CodeDefault* fault = (*ecu)[j])
                    Trace->AddLigne("$FNT$$TL$" + ecu->Familly + "$FES$2$TL$" + fault->GetCodeMethode() + "$FES$1$TL$" +
                                    fault->GetCaracterisation());
        }
        Trace->AddLigne("$FFT$");
        Trace->AddLigne("");
    }

    // The order of the tests matters: read is dereferenced only once answer is known to exist. An
    // empty set counts as a failure, whereas an entry that holds no faults does not: it leads to
    // the empty result further down, and the road carries on.
    const bool failed = !answer || answer->status_1 != Status::_NO_ERROR || read->GetItemsInContainer() == 0;
    if (failed) {
        // A reading that did not run must not pass for an ECU without faults: the technician
        // is told, and steps back, goes on or starts again.
        Current_Cell->Menu_Cell = 0;
        auto* notification = new ParamIfcNotification;
        notification->message = engine::PhraseAndSymbol(PHRASE_COMMUNICATION_ERROR, '.');
        notification->keys.Add(Key::_PREV);
        notification->keys.Add(Key::_VALID);
        notification->keys.Add(Key::_RESTART);
        engine::AppendCard(p_pList, notification, IdCard::SCREEN);
        p_pList->Destroy_Given_Card(IdCard::_LECTUREDEF, List_IdCard::_STATUS);
        return 1;
    }

    // Filled only by SortOut, so it stays empty when the reading or the first entry is missing.
    // Only entry 0 is sorted and shown; further entries appear in the trace alone.
    CalculoFlaws toShow;
    if (reading && (*read)[0]) {
        CalculoFlaws* definition = reading->GetDefinition();
        // With this label source the definition takes in the faults just read, and it has to do so
        // before SortOut uses it.
        if (definition->GetSourceLibelle() == SOURCE_LIBELLE_DEF_GPC) definition->GetLibelleDefautGPC(*(*read)[0]);
        // Stays empty without a context; SortOut gets a list in either case.
        ListString distants;
        if (Context) {
            const SetOfDescrs& keys = Context->GetDefautsDistants();
            for (int i = 0; i < keys.GetItemsInContainer(); ++i)
                if (keys[i]) distants.Add(*keys[i]);
        }
        definition->SortOut((*read)[0], toShow, &distants, 0);
    }

    // Nothing to show means no list screen: the cell stops being a menu and the road goes on by
    // itself. The test of reading also protects its use in the other branch.
    if (toShow.GetItemsInContainer() == 0 || !reading) {
        Current_Cell->Menu_Cell = 0;
        const int openFlag = MenuLevelFlag();
        if (Current_Cell->Owner_Tree && MoveNext("Not used")) MenuReturnCheck(p_pList, openFlag);
    } else {
        // Stored before the reading is copied into the request, so the screen shows this result.
        // ChooseFault later applies the index sent back by the screen to the same stored result,
        // so the order of its items must not change in between.
        reading->SetResultat(toShow);
        auto* request = new ParamAffLectureDef;
        *request->lecture = *reading;
        request->keys.Add(Key::_PREV);
        // The flag goes on the cell's reading besides the key on this screen, so that the second
        // pass can offer the journal again.
        if (journal) {
            request->keys.Add(Key::_JDD);
            reading->m_iFlagJDD = 1;
        }
        engine::AppendCard(p_pList, request, IdCard::SCREEN);
    }
    // Comes last because answer and read point into the card.
    p_pList->Destroy_Given_Card(IdCard::_LECTUREDEF, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_AffLectureDef(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_AffLectureDef");
    engine::DebugText("Action_React::React_To_AffLectureDef");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_AFFLECTUREDEF);
    // No answered card, or an answer of another class, gives null: both branches are then skipped
    // and only the cleanup at the end runs.
    const StatusAffLectureDef* answer = card ? AnswerAs<StatusAffLectureDef>(*card) : nullptr;
    // A name in this field takes precedence over the key: the switch below is not reached,
    // whatever key the answer carries.
    if (answer && !answer->derouler_descriptif_synoptique.empty()) {
        const std::string name = answer->derouler_descriptif_synoptique;
        // The name is tried as a menu cell first, then as a tree file. Only a positive return of
        // LoadTreeFile counts as loaded, and only then are titles copied and the function's text
        // pushed as a title.
        if (IsMenuCell(name, nullptr) == 1) {
            PushTitleCard(p_pList, ListString());
            LoadSubTree(name, 0);
        } else if (LoadTreeFile(name, 5) > 0) {
            CopyPreviousTitles();
            Tree::RetourArriere = 0;
            ListString lines;
            lines.Add(answer->textes_fonction);
            PushTitleCard(p_pList, lines);
        } else {
            // The result is shown again by the second pass.
            Tree::RetourArriere = 1;
        }
    } else if (answer) {
        switch (answer->hit_key.code) {
        case Key::_PREV:
            TraceLine("$PH$61112");
            if (Current_Cell && Current_Cell->Owner_Tree) MoveBack();
            break;
        case Key::_NEXT:
            if (Current_Cell && Current_Cell->Owner_Tree && MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
            break;
        case Key::_RESTART:
            PushRestartCard(p_pList);
            break;
        case Key::_JDD: {
            engine::DebugText("MSGML : choix touche JDD");
            // The journal request goes on the list ahead of its waiting screen. The current cell
            // does not move here.
            engine::AppendCard(p_pList, new ParamLireJDD, IdCard::COMMUNICATION);
            auto* display = new ParamDisplayUsualCells;
            FormerComments(&display->display.text);
            if (Current_Cell) display->display.cell_type = Current_Cell->Type_Of_Cell;
            std::string previousType, previousAnswer;
            if (GetPreviousAnswer(previousType, previousAnswer) == 1) {
                display->display.previous_cell_type = previousType;
                display->display.previous_answer = previousAnswer;
            }
            ListString wait;
            CSentenceExpander waitLine;
            waitLine.concatCode(PHRASE_JOURNAL_READING, "THESAU");
            waitLine.goToLine(1);
            waitLine.concatCode(PHRASE_PLEASE_WAIT, "THESAU");
            // Both phrases sit in one expander, separated by goToLine, so they make a single entry
            // of the list. The clearing's wait adds one entry per phrase instead.
            engine::AddPhraseLine(wait, waitLine);
            display->display.formatted_text.SetLines(wait);
            CSentenceExpander label;
            label.setTextFormat(2);
            label.concatCode(PHRASE_JOURNAL_HISTORY, "THESAU");
            FacadeClientHistoric().Push(1, label.getText(), 0);
            engine::AppendCard(p_pList, display, IdCard::SCREEN);
            break;
        }
        default:
            // Any key not handled above is taken as the choice of a fault. The item may then be no
            // valid index, which ChooseFault checks itself.
            ChooseFault(p_pList, answer->item);
            break;
        }
    }
    // Reached from every branch, and only here, because name, key and item are read from the
    // card's answer until this point.
    p_pList->Destroy_Given_Card(IdCard::_AFFLECTUREDEF, List_IdCard::_STATUS);
    return 1;
}

void Action_React::ChooseFault(List_IdCard* p_pList, int p_iItem) {
    cLectureDefauts* reading = ReadingOf(Current_Cell);
    if (!reading) return;
    // A reference into the cell's stored result, not a copy: the grey state, the selection and the
    // mark set below remain for the next time the list is shown.
    CalculoFlaws& result = *reading->GetResultat();
    // Valid indexes run from 0 to the count minus 1, so with 3 faults item 3 is refused. A refused
    // choice changes neither the list nor the titles.
    if (p_iItem < 0 || p_iItem >= result.GetItemsInContainer() || !result[p_iItem]) return;
    CodeDefault& fault = *result[p_iItem];

    // The title shows the fault as it reads, without the mark of an earlier choice. The fault's
    // tree takes it from the list's tree, which gets its own title back once the tree is entered:
    // back in the list, or further back, the header no longer names the fault.
    ListString titles = *fault.GetSentences();
    // Works on a copy, so the stored sentences are not altered for the sake of the title.
    titles.RemoveSelectionMark();
    PushTitleCard(p_pList, titles);
    // Kept in a local because loading a tree can change Current_Cell, while the titles to be
    // restored belong to the tree that holds the list.
    Tree* listTree = Current_Cell->Owner_Tree;
    ListString listTitles;
    if (listTree) {
        listTitles = listTree->Titles;
        listTree->Titles = titles;
    }

    fault.SetGrey(1);
    // The earlier selection is cleared before the new one is set; in the reverse order this fault
    // would lose its selection too.
    result.ResetSelection();
    fault.SetSelect(1);
    ListString& sentences = *fault.GetSentences();
    // Added after the title was copied, so the mark shows in the list and not in the header.
    sentences.AddSelectionMark();

    if (Trace) {
        Trace->AddLigne("$PH$61109$FES$2$TL$" + fault.GetCodeMethode() + "$FES$2$TL$" + fault.GetCaracterisation());
        Trace->AddListe(sentences.GetRawStrings());
        Trace->AddLigne("");
    }
    if (Context) {
        Context->SetCalculoDefaut(result.Familly);
        // The two parts are joined without a separator: a code "AB" with the characterisation "1"
        // is stored as "AB1".
        Context->SetCodeDefaut(fault.GetCodeMethode() + fault.GetCaracterisation());
    }

    const std::string file = fault.GetFile();
    if (IsMenuCell(file, nullptr) == 1) {
        PushTitleCard(p_pList, ListString());
        LoadSubTree(file, 0);
    } else if (listTree) {
        // A tree that cannot be loaded leaves the cell, whose reading then starts afresh under the
        // list's title.
        const int loaded = LoadTreeFile(file, listTree->Kind);
        // Must come before the list's titles are put back: the new tree copies its titles from the
        // list's tree, which carries the fault's text only until the next statement.
        if (loaded > 0) CopyPreviousTitles();
        listTree->Titles = listTitles;
        // The header already names the fault by now, so a failed load needs a second title card to
        // show the list's title again.
        if (loaded <= 0) PushTitleCard(p_pList, listTitles);
        Tree::RetourArriere = 0;
    }
}

// ---------------------------------------------------------------- fault clearing

int Action_Do::Exec_TreatEffDefFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatEffDefFirst");
    // Tested before anything is allocated, so a return of -1 leaves the list as it was.
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ExecDatas.EffDef) return -1;
    auto* request = new ParamEffDef;
    if (Context) {
        int32_t socket16 = 0;
        request->m_Car.NameOf = Context->GetTypeCommercial(socket16);
        request->m_b16Voies = socket16;
        request->m_Car.SerialNumber = Context->GetSerialNumber();
        Current_Calculo = Context->GetCalculo();
    }
    // The request carries the ECU with it: React_To_EffDef takes the family to mark as cleared
    // from here, not from Current_Calculo, which may have changed by then.
    request->m_Calculo = Current_Calculo;
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    // The clearing writes into the ECU: while it runs, the screen says so and offers no key (a
    // write is never left).
    auto* display = new ParamDisplayUsualCells;
    display->display.cell_type = Current_Cell->Type_Of_Cell;
    ListString wait;
    // A fresh expander for each phrase gives two separate lines, each ended by a full stop.
    for (long phrase : {PHRASE_CLEARING, PHRASE_PLEASE_WAIT}) {
        CSentenceExpander line;
        line.concatCodeAndSymbol(phrase, '.', "THESAU");
        engine::AddPhraseLine(wait, line);
    }
    display->display.formatted_text.SetLines(wait);
    engine::AppendCard(p_pList, display, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatEffDefSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatEffDefSecond");
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ExecDatas.EffDef) return -1;
    // This pass builds no clearing request: coming back to the cell shows it through the usual
    // treatment instead of sending the clearing again.
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_EffDef(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_EffDef");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_EFFDEF);
    if (!card) return 1;
    const StatusStatus* answer = AnswerAs<StatusStatus>(*card);
    // Cleared only when the ECU said so: a failed clearing, or a negative answer of the ECU (its
    // error), never reads as done.
    const int cleared = answer && answer->status_1 != Status::_MISFUNCTION && answer->value > 0 ? 1 : 0;
    // Read now because the card is destroyed before the value is tested. As for cleared, it needs
    // an answer, a status other than _MISFUNCTION and a positive value: a value of 1 gives 1,
    // while 0 or -1 gives 0.
    const int withheld = answer ? answer->refused : 0;
    // The global test read this ECU's faults before they went: its line says so from now on.
    const auto* request = dynamic_cast<const ParamEffDef*>(card->request);
    // Done while the card still exists, since request points to the card's own request. A request
    // of another class gives null from the cast, and the global test is left as it is.
    if (cleared && request && Context && Context->GetResultatsTestGlobal())
        MarkFamilyFaultsCleared(*Context->GetResultatsTestGlobal(), request->m_Calculo.Familly);
    p_pList->Destroy_Given_Card(IdCard::_EFFDEF, List_IdCard::_STATUS);
    // The screen of the clearing under way is over.
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);

    // Leaves before the outcome is stored or traced: a withheld clearing is reported neither as OK
    // nor as NOT OK, and stepping back is the only key added.
    if (withheld) {
        auto* notification = new ParamIfcNotification;
        notification->message = engine::PhraseAndSymbol(PHRASE_CLEARING_WITHHELD, '.');
        notification->keys.Add(Key::_PREV);
        engine::AppendCard(p_pList, notification, IdCard::SCREEN);
        return 1;
    }
    // Tested this late because the cards must be removed, and a withheld clearing reported, even
    // without a current cell.
    if (!Current_Cell) return -1;
    ClearDef* clearing = Current_Cell->Content ? Current_Cell->Content->ExecDatas.EffDef.get() : nullptr;
    // Both lists stay empty when the cell holds no clearing; the screen then has no lines, but the
    // flow goes on.
    ListString ok, notOk;
    if (clearing) {
        ok = clearing->m_Ok;
        notOk = clearing->m_NotOk;
        // Keeps the outcome on the cell itself, where it outlasts the card.
        clearing->m_iEffacement = cleared;
    }
    // The tree's lines with their raw forms, the phrases they are made of.
    ListString shown = cleared ? ok : notOk;
    // Traced ahead of the split below, so a test cell, which shows no result screen, leaves its
    // outcome in the trace too.
    TraceLine(cleared ? "$FCT$$FPT$$PH$33300$TL$   OK" : "$FCT$$FPT$$PH$33300$TL$   NOT OK");

    // Any cell but a test shows its result lines and waits there; a test cell shows nothing and
    // uses the outcome as its answer.
    if (Current_Cell->Type_Of_Cell != PrimitivCell::CteTypeTEST) {
        auto* display = new ParamDisplayUsualCells;
        display->display.formatted_text.SetLines(shown);
        if (Trace) {
            Trace->AddListe(shown.GetRawStrings());
            Trace->AddLigne("");
        }
        display->display.cell_type = Current_Cell->Type_Of_Cell;
        std::string previousType, previousAnswer;
        if (GetPreviousAnswer(previousType, previousAnswer) == 1) {
            display->display.previous_cell_type = previousType;
            display->display.previous_answer = previousAnswer;
        }
        SetOfKeyWithTools keys;
        // The keys are worked out from the cell, unlike the waiting screen of the clearing, which
        // was given none.
        keys.SetKeysForNode(Current_Cell);
        display->display.keys = keys;
        if (!engine::AppendCard(p_pList, display, IdCard::SCREEN)) return -1;
        return 1;
    }
    // A successful clearing follows the tree's yes branch, any other outcome its no branch.
    // MenuReturnCheck runs only after a move that succeeded.
    if (Current_Cell->Owner_Tree && MoveNext(cleared ? StringYES : StringNO)) MenuReturnCheck(p_pList, 0);
    return 1;
}
