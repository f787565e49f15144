// The writers of the screens' and the diagnosis requests: each case a card and its records.
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "dispatch/TraceCards.h"
#include "trace_writers.h"
#include "tracelib/InfoClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A list line with a raw form of its own.
void AddLine(ListString& list, const std::string& line, const std::string& raw) {
    // The qualified call adds the visible text alone, and the raw form then goes into its own
    // list. Both lists grow by one, so a line and its raw form share an index.
    list.StringArray::Add(new std::string(line));
    list.GetRawStrings().Add(raw);
}

// Two elements with distinct texts: index 0 is "Choix 1" with "$PH$1001", index 1 is "Choix 2"
// with "$PH$1002". A wrong index therefore shows in both text records.
ParamDisplayMenu* Menu() {
    auto* request = new ParamDisplayMenu;
    for (const char* n : {"1", "2"}) {
        auto* elt = new EltDisplay;
        AddLine(elt->comments, std::string("Choix ") + n, std::string("$PH$100") + n);
        request->menu.Add(elt);
    }
    return request;
}

StatusDisplayMenu* MenuAnswer(int item, int key) {
    auto* answer = new StatusDisplayMenu;
    answer->item = item;
    answer->SetHitKey(Key(key));
    return answer;
}

// The code is built into the printed one: "11" gives "C111", passed twice. The status is
// permanent, and the two numbers after the printed code are 0.
CodeDefault* Fault(const std::string& code, const std::string& label) {
    auto* f = new CodeDefault;
    f->SetValues(code, "B", "C1" + code, 0, 0, "C1" + code, label, E_STATUT_PERMANENT);
    return f;
}

class DiagnosisWritersTest : public TraceWriterTest {};

TEST_F(DiagnosisWritersTest, MenuCards) {
    // Write() opens a new trace for each card but leaves the last traced tree name alone, so the
    // order of the cards in this test matters: (3, 1) appears when the name differs from the one
    // before.
    voq->m_oMoteurSGML.Last_Tree_Name = "menu0001";
    // Without an answer: chosen index 0, the first element's texts, key "0".
    auto card = Card(Menu());
    Write(card.get());
    EXPECT_EQ(Records(),
              Block(9, 1, {R(3, 1, "menu0001"), R(3, 2, "0"), R(3, 3, "Choix 1"), R(3, 4, "$PH$1001"), R(3, 5, "0")}));
    // The same tree: no (3, 1).
    card = Card(Menu(), MenuAnswer(1, Key::_VALID));
    Write(card.get());
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 2, "1"), R(3, 3, "Choix 2"), R(3, 4, "$PH$1002"), R(3, 5, "7")}));
    // A sub-tree: its name; an index outside the menu: empty texts.
    voq->m_oMoteurSGML.Last_Tree_Name = "moteur01";
    // The menu has two elements, so 5 finds none. The index is still recorded as it was given, and
    // only the texts become empty.
    card = Card(Menu(), MenuAnswer(5, Key::_VALID));
    Write(card.get());
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 1, "moteur01"), R(3, 2, "5"), R(3, 3, ""), R(3, 4, ""), R(3, 5, "7")}));
    // A usual display takes the tree name silently: the next menu of that tree records none.
    voq->m_oMoteurSGML.Last_Tree_Name = "moteur02";
    card = Card(new ParamDisplayUsualCells);
    Write(card.get());
    // An index of -1, no choice, is treated like one past the end: recorded as it is, with empty
    // texts. The missing (3, 1) shows that the display before it had taken the name moteur02.
    card = Card(Menu(), MenuAnswer(-1, Key::_PREV));
    Write(card.get());
    EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 2, "-1"), R(3, 3, ""), R(3, 4, ""), R(3, 5, "4")}));
}

ParamDisplayUsualCells* Display(std::initializer_list<const char*> raws) {
    auto* request = new ParamDisplayUsualCells;
    for (const char* raw : raws)
        AddLine(request->display.text, "texte", raw);
    // This line goes in without a raw form, so the visible list is one longer than the raw one.
    // The writer must cope with the missing entry and records it as an empty text.
    request->display.text.StringArray::Add(new std::string("sans forme brute"));
    return request;
}

StatusDisplayUsualCells* UsualAnswer(int key) {
    auto* answer = new StatusDisplayUsualCells;
    answer->SetHitKey(Key(key));
    return answer;
}

TEST_F(DiagnosisWritersTest, UsualDisplaysAndTheOilChangeQuestion) {
    auto card = Card(Display({"$PH$1", "$PH$2"}), UsualAnswer(Key::_NEXT));
    Write(card.get());
    // The raw forms are recorded, not the visible "texte". The third (3, 4) is the line that has
    // no raw form, and (3, 63) "0" says that no exchange had failed.
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 63, "0"), R(3, 4, "$PH$1"), R(3, 4, "$PH$2"), R(3, 4, ""), R(3, 5, "3")}));
    // The report manager's mode is still 0 here, and an ordinary display does not touch the
    // report.
    EXPECT_TRUE(ops.empty());

    // After a failed exchange, a display answered with a key shows the failure phrase instead.
    g_bLastComFailed = 1;
    card = Card(Display({"$PH$1"}));
    Write(card.get());
    // A display without an answer leaves the flag up, so the failure is kept for the display that
    // does get a key.
    EXPECT_EQ(g_bLastComFailed, 1);
    card = Card(Display({"$PH$1"}), UsualAnswer(Key::_NEXT));
    Write(card.get());
    EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 63, "1"), R(3, 4, "$PH$37431"), R(3, 5, "3")}));
    // The answered display used the flag up: one failure is told once.
    EXPECT_EQ(g_bLastComFailed, 0);

    // The DCU check's oil-change question.
    struct Case {
        // The key pressed and the RAZ flag held before it, then the two values the report manager
        // must hold afterwards and the report operations in their order.
        int key, raz_before;
        int vidange, raz;
        std::vector<std::string> ops;
    };
    // YES sets vidange to 1 and keeps the RAZ flag. With the flag at 0, element 38 is stored OK
    // and 39 NOK; with it at 1, element 39 is not written at all. NO sets vidange to 0, takes the
    // flag from 1 back to 0 and stores both elements NOK.
    const Case cases[] = {
        {Key::_YES, 0, 1, 0, {"start 38", "store 26 OK", "end 38", "start 39", "store 26 NOK", "end 39"}},
        {Key::_YES, 1, 1, 1, {"start 38", "store 26 OK", "end 38"}},
        {Key::_NO, 1, 0, 0, {"start 38", "store 26 NOK", "end 38", "start 39", "store 26 NOK", "end 39"}},
    };
    pvn->mode = 3;
    for (const Case& c : cases) {
        // The report manager is shared by the cases, and NO changes this flag, so it is set again
        // before each card.
        pvn->setRAZIndicateur(c.raz_before);
        // The question is recognised by the raw form of its line. The extra line that Display()
        // adds, without a raw form, does not prevent it.
        card = Card(Display({"$PH$130430"}), UsualAnswer(c.key));
        Write(card.get());
        EXPECT_EQ(pvn->getVidange(), c.vidange);
        EXPECT_EQ(pvn->getRAZIndicateur(), c.raz);
        EXPECT_EQ(ops, c.ops) << c.key;
    }
    // Outside the DCU check the question changes nothing.
    pvn->mode = 1;
    // The cases above leave 0 or 1 here, so 5 can still be there only if the writer did not touch
    // it.
    pvn->setVidange(5);
    card = Card(Display({"$PH$130430"}), UsualAnswer(Key::_YES));
    Write(card.get());
    EXPECT_EQ(pvn->getVidange(), 5);
    EXPECT_TRUE(ops.empty());
}

ParamLectureDef* FaultRequest() {
    auto* request = new ParamLectureDef;
    request->m_Calculo.Familly = "ABS";
    request->m_Calculo.AccurateType = "ABSK";
    request->label_source = "GPC";
    return request;
}

// A journal read is copied beside the trace under a name of its own, each reading its own copy,
// and the element names the copy, the layout the journal was read in and the events its screen
// shows: in the second layout those whose family is known, in the first none that the cell (here
// none) does not document, and none of a reading that failed.
TEST_F(DiagnosisWritersTest, AJournalReadIsKeptBesideTheTrace) {
    // The copy needs a real file to start from; its content is compared again at the end, in each
    // copy.
    inst.WriteFile("SIMU/JDD.BIN", "journal");
    // In the second reading the events at 0 and 2 have a family and the one at 1 has none, which
    // gives "0 2". The first is in the other layout and the third failed, so both show nothing
    // although their events do have families.
    const struct {
        int phase;
        int status;
        std::vector<const char*> families;
        const char* copy;
        const char* shown;
    } readings[] = {
        {1, 1, {"D6J", "D6J"}, "JDD.BIN", ""},
        {0, 1, {"INJ", "", "ABS"}, "JDD_2.BIN", "0 2"},
        {0, -1, {"INJ"}, "JDD_3.BIN", ""},
    };
    // The readings of one session.
    EndTrace(0);
    // The trace is opened once and the cards go straight to the dispatcher. Write() would start a
    // new trace for each card, while the names JDD.BIN, JDD_2.BIN and JDD_3.BIN depend on the
    // readings sharing one.
    voq->m_pTrace->TNewTrace();
    std::vector<TraceRecord> fields;
    for (const auto& r : readings) {
        auto* a = new StatusLireJDD;
        // The answer names the file with a backslash, the test created it with a slash: the writer
        // has to find the same file under the installation.
        a->fichier = "SIMU\\JDD.BIN";
        a->status_1 = a->status_2 = r.status;
        a->m_journal.m_iPhase = r.phase;
        for (const char* family : r.families) {
            JDD_Defaut event;
            // The events share one code, so nothing but the family tells them apart.
            std::strcpy(event.m_codedef, "0100");
            event.m_fam = family;
            event.m_apparition = 1;
            a->m_journal.m_pDefauts.push_back(event);
        }
        // The count is a field apart from the vector and has to be set to agree with it.
        a->m_journal.m_nbdefauts = static_cast<uint32_t>(a->m_journal.m_pDefauts.size());
        auto card = Card(new ParamLireJDD, a, 3);
        voq->trace_param_returned(card.get());
        // The copy's name, the layout and the shown positions come first. The loop that follows
        // steps by 2 through the position list, so "0 2", three characters long, gives two text
        // records and "" gives none. This holds for positions of one digit.
        fields.insert(fields.end(), {R(3, 32, r.copy), R(3, 186, std::to_string(r.phase)), R(3, 187, r.shown)});
        // The text each event shown had on its screen, one item an event.
        for (size_t shown = 0; shown < std::string(r.shown).size(); shown += 2)
            fields.push_back(R(3, 188, "*"));
        // A second-layout journal's screen lists the events: its card tells them.
        if (r.phase == 0) fields.push_back(R(3, 189, "1"));
    }
    // The wording of the event texts is not compared. A text that is present is replaced by "*",
    // while an empty one stays empty and makes the comparison fail.
    std::vector<TraceRecord> written = Fields();
    for (TraceRecord& f : written)
        if (f.code == 188 && !f.text.empty()) f.text = "*";
    EXPECT_EQ(written, fields);
    // The failed reading has its copy too: failure empties the list of shown events but does not
    // stop the file from being kept.
    for (const char* copy : {"JDD.BIN", "JDD_2.BIN", "JDD_3.BIN"})
        EXPECT_EQ(inst.ReadFile(std::string("TRACES/") + copy), "journal") << copy;
}

// The journal screen's card of a second-layout journal tells, once its screen listed the events
// (a sort chosen), their places in the file in the order it listed them, with their texts; before
// that, and for a first-layout journal, neither.
TEST_F(DiagnosisWritersTest, AJournalsScreenTellsItsEventsInItsOrder) {
    // The first case has the second layout and a sort, so it gets the texts and the order. The
    // second lacks the sort and the third has the other layout; either one is enough to leave
    // these records out.
    const struct {
        int phase;
        const char* sort;
        std::vector<TraceRecord> added;
    } cases[] = {
        {0, "@P121660-THESAU", {R(3, 188, "texte 2"), R(3, 188, "texte 0"), R(3, 190, "2 0")}},
        {0, StatusAfficherJDD::LIBELLE_AUCUN, {}},
        {1, "@P121660-THESAU", {}},
    };
    for (const auto& c : cases) {
        auto* request = new ParamAfficherJDD;
        request->journal.m_iPhase = c.phase;
        // The events are listed in an order other than that of the file. Records in file order
        // would read "0 2" instead of "2 0", and their texts would be swapped.
        for (int place : {2, 0}) {
            JDD_Defaut event;
            event.m_iRang = place;
            event.m_textes = "texte " + std::to_string(place);
            request->journal.m_pDefauts.push_back(event);
        }
        request->journal.m_nbdefauts = 2;
        auto* answer = new StatusAfficherJDD;
        answer->libelle1 = "@P140765-THESAU";
        // LIBELLE_AUCUN stands for no sort chosen, which here means that the screen has not listed
        // its events.
        answer->libelle2 = c.sort;
        answer->item = 1;
        answer->SetHitKey(Key(Key::_PREV));
        auto card = Card(request, answer);
        Write(card.get());
        // These fields are the same in the three cases. The answer's retour is not set by the
        // test, and its initial value is what (3, 55) "-1" records.
        std::vector<TraceRecord> fields = {R(3, 2, "1"), R(3, 5, "4"), R(3, 55, "-1"), R(3, 174, "@P140765-THESAU"),
                                           R(3, 175, c.sort)};
        fields.insert(fields.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Fields(), fields) << c.phase << " " << c.sort;
    }
}

TEST_F(DiagnosisWritersTest, FaultReadings) {
    // The element states how its status and localisation flags read.
    const std::vector<TraceRecord> request = {R(3, 12, "ABS"), R(3, 19, "ABSK"), R(3, 136, "GPC"), R(3, 185, "2")};
    struct Case {
        const char* name;
        // A function rather than a ready object, because the card takes ownership of the answer it
        // is given.
        std::function<Status*()> answer;
        std::vector<TraceRecord> fields;
    };
    const Case cases[] = {
        {"two faults of the family, one with an empty label",
         [] {
             // The INJ list stands before the ABS one, so a writer that took the first list would
             // record fault 99. Matching by family gives the count (3, 21) "2" and eight records a
             // fault; the empty label keeps its (3, 103) with no text.
             auto* a = new StatusDoubleListe;
             auto* other = new CalculoFlaws;
             other->Familly = "INJ";
             other->Add(Fault("99", "Autre"));
             a->defauts.Add(other);
             auto* flaws = new CalculoFlaws;
             flaws->Familly = "ABS";
             flaws->Add(Fault("11", "Capteur"));
             flaws->Add(Fault("12", ""));
             a->defauts.Add(flaws);
             // The flag comes out as (3, 22), after the faults.
             a->m_jdd_present = 1;
             return a;
         },
         {R(3, 21, "2"), R(3, 18, "11"), R(3, 23, "B"), R(3, 116, "C111"), R(3, 103, "Capteur"), R(3, 24, "0"),
          R(3, 25, "0"), R(3, 126, "1"), R(3, 117, "0"), R(3, 18, "12"), R(3, 23, "B"), R(3, 116, "C112"),
          R(3, 103, ""), R(3, 24, "0"), R(3, 25, "0"), R(3, 126, "1"), R(3, 117, "0"), R(3, 22, "1")}},
        {"lists of other families only",
         [] {
             // With no list for the ABS family there is not even a count of 0: the (3, 21) record
             // is missing altogether, while (3, 22) is still written.
             auto* a = new StatusDoubleListe;
             auto* other = new CalculoFlaws;
             other->Familly = "INJ";
             other->Add(Fault("99", "Autre"));
             a->defauts.Add(other);
             return a;
         },
         {R(3, 22, "0")}},
        {"a failed reading answered by a plain list",
         [] {
             // This answer is not of the type a fault reading normally gets. The writer must check
             // the type before reading faults or the journal flag, and here it adds nothing to the
             // request's records.
             auto* a = new StatusListe;
             a->status_1 = a->status_2 = -1;
             return a;
         },
         {}},
    };
    for (const Case& c : cases) {
        auto card = Card(FaultRequest(), c.answer(), IdCard::COMMUNICATION);
        Write(card.get());
        std::vector<TraceRecord> expected = request;
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(Fields(), expected) << c.name;
    }
}

TEST_F(DiagnosisWritersTest, FaultDisplays) {
    // Builds one fault that has both a label and three sentences, so that the source given decides
    // which of them is recorded.
    auto make = [](int source) {
        auto* request = new ParamAffLectureDef;
        request->lecture->GetDefinition()->SetSourceLibelle(source);
        CodeDefault* f = Fault("11", "@P5-THESAU");
        ListString* sentences = f->GetSentences();
        // The sentences the fault already holds would come before the test's own. The visible and
        // the raw list are emptied separately; leftovers in one of them would shift the pairs.
        sentences->Flush(TShouldDelete::Delete);
        sentences->GetRawStrings().Flush(TShouldDelete::Delete);
        AddLine(*sentences, "Un", "$PH$1");
        AddLine(*sentences, "Deux", "$PH$2");
        AddLine(*sentences, "Trois", "$PH$3");
        request->lecture->GetResultat()->Add(f);
        // An empty slot in the result has to be passed over: the expected records hold a single
        // text, that of the fault.
        request->lecture->GetResultat()->Add(nullptr);
        return request;
    };
    auto* answer = new StatusAffLectureDef;
    answer->hit_key = Key(Key::_VALID);
    answer->item = 0;
    auto card = Card(make(SOURCE_LIBELLE_DEF_SGML), answer);
    Write(card.get());
    // The three sentences become one text. Each raw form is rewritten, "$PH$1" to "@P1-THESAU@T.",
    // and they are joined by "@\+", whose backslash is doubled in the literal. The key comes
    // before the index here, the reverse of a menu card.
    EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 5, "7"), R(3, 2, "0"), R(3, 176, "SGML"),
                                                  R(3, 4, "@P1-THESAU@T.@\\+@P2-THESAU@T.@\\+@P3-THESAU@T.")}));
    // Without an answer the key and index records are left out, and the label source is the first
    // field.
    card = Card(make(SOURCE_LIBELLE_DEF_GPC));
    Write(card.get());
    EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 176, "GPC"), R(3, 4, "@P5-THESAU")}));
}

TEST_F(DiagnosisWritersTest, GlobalTestWithWaitingCards) {
    auto* request = new ParamTestGlobal(nullptr);
    // Each argument has a text of its own, which shows what is kept: ABSK, Freinage and DD do not
    // appear among the expected records.
    request->resultats.Add(
        new ResultatTestGlobal("ABS", "ABSK", "Freinage", "@P1-THESAU", "ZC", "ZI", "DL", "C7", "DD", "abs.bmp", 0));
    // The empty slot leaves no fields; the expected records go straight from ABS to INJ.
    request->resultats.Add(nullptr);
    // A line made of phrases is kept as its phrases, which print in the trace's language.
    auto* injection = new ResultatTestGlobal("INJ", "", "", "", "", "Non conforme.", "", "", "", "", 0);
    // The phrases win over the finished text: (3, 16) holds "$PH$960103" and "Non conforme."
    // appears nowhere.
    injection->zi_phrases = "$PH$960103";
    request->resultats.Add(injection);
    auto* answer = new StatusTestGlobal;
    answer->SetHitKey(Key(Key::_NEXT));
    answer->item_choisi = 1;
    auto zi = std::make_unique<IdCard>();
    zi->request = new ParamLectureZi;
    zi->answer = std::make_unique<StatusListe>();
    // Added before Write(), which ends the trace and opens a new one. The waiting cards have to
    // survive that to be found when the global test is written.
    voq->m_pTrace->AddWaitingCard(zi.get());
    auto card = Card(request, answer, IdCard::SCREEN);
    Write(card.get());
    // The card's own block comes first, and (3, 62) "0" in it says that waiting cards follow.
    std::vector<TraceRecord> expected =
        Block(8, 6,
              {R(3, 12, "ABS"), R(3, 10, "abs.bmp"), R(3, 14, "@P1-THESAU"), R(3, 15, "ZC"), R(3, 16, "ZI"),
               R(3, 17, "DL"), R(3, 18, "C7"), R(3, 12, "INJ"), R(3, 10, ""), R(3, 14, ""), R(3, 15, ""),
               R(3, 16, "$PH$960103"), R(3, 17, ""), R(3, 18, ""), R(3, 5, "3"), R(3, 2, "1"), R(3, 62, "0")},
              2, true);
    // Then the waiting identification card and two empty ones: three result slots.
    const std::vector<TraceRecord> records = Records();
    // The block has 25 records: 17 fields, four opening ones, two statuses and two closing ones.
    // The three slots add 11 each, so 58 are expected. The check must stop the test, since the
    // range taken next would otherwise run past the end of a shorter list.
    ASSERT_EQ(records.size(), expected.size() + 3 * 11);
    EXPECT_EQ(std::vector<TraceRecord>(records.begin(), records.begin() + static_cast<long>(expected.size())),
              expected);
    // The cards were used up by the first global test, which is why the second one finds nothing
    // waiting.
    EXPECT_TRUE(voq->m_pTrace->m_WaitingCards.IsEmpty());
    // Nothing waiting: (3, 62) "1" and nothing after the card.
    card = Card(new ParamTestGlobal(nullptr));
    Write(card.get());
    EXPECT_EQ(Records(), Block(8, 6, {R(3, 62, "1")}));
}

TEST_F(DiagnosisWritersTest, OtherDiagnosisCards) {
    // Whole records are compared here, with the brackets, the addressee and the statuses, so an
    // empty list means that the card must leave no block at all.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<IdCard>()> card;
        std::vector<TraceRecord> records;
    };
    const Case cases[] = {
        {"entry", [] {
             // The typed text and its number agree. The test sets no key, yet "7", the value of
             // _VALID, is expected: a new answer of this type already carries it.
             auto* a = new StatusSaisie;
             a->numero = 123456;
             a->texte1 = "123456";
             return Card(new ParamSaisie, a);
         },
         Block(13, 4, {R(3, 5, "7"), R(3, 9, "123456")}, 2, true)},
        // The desktop gave no serial number and nobody typed one: the screen answered 0.
        {"entry with nothing entered", [] { return Card(new ParamSaisie, new StatusSaisie); },
         Block(13, 4, {R(3, 5, "7")}, 2, true)},
        {"parameter reading of another type", [] { return Card(new ParamLectureParam, new StatusFloat, 3); }, {}},
        {"parameter reading of a local download",
         [] {
             auto* r = new ParamLectureParam;
             // This type is what gets the card written. The case before leaves the field at its
             // initial value and records nothing.
             r->operation_type = 3;
             r->m_Calculo.Familly = "INJ";
             r->m_Calculo.AccurateType = "NRC16";
             return Card(r, nullptr, 3);
         },
         Block(53, 141, {R(3, 19, "NRC16"), R(3, 12, "INJ")}, 3)},
        {"actuator test answered by a plain list",
         [] {
             auto* r = new ParamTestActionneurs;
             // With ecu_test set, the family and the name of the test are recorded. The plain list
             // carries no result, so (3, 30) is missing, and both statuses appear as -1.
             r->test.ecu_test = 1;
             r->test.calculo.Familly = "CLIM";
             r->test.param.text = "ACT_VENT";
             auto* a = new StatusListe;
             a->status_1 = a->status_2 = -1;
             return Card(r, a, 3);
         },
         // The test's cell names nothing: its function's name.
         Block(5, 104, {R(3, 12, "CLIM"), R(3, 29, "ACT_VENT")}, 3, true, -1, -1)},
        {"actuator test named by its own lines",
         [] {
             auto* r = new ParamTestActionneurs;
             r->test.ecu_test = 1;
             r->test.calculo.Familly = "INJ";
             r->test.param.text = "ACT_POMPE";
             // The test's own line takes the place of the function name: "$PH$963806" is recorded
             // as "@P963806-THESAU@T." and ACT_POMPE is not seen.
             AddLine(r->test.texts, "Pompe", "$PH$963806");
             auto* a = new StatusTestActionneurs;
             a->value = 1;
             return Card(r, a, 3);
         },
         Block(5, 104, {R(3, 12, "INJ"), R(3, 29, "@P963806-THESAU@T."), R(3, 30, "1")}, 3, true)},
        {"actuator test",
         [] {
             // Here ecu_test is left alone, and neither a family nor a name is recorded, just the
             // value.
             auto* a = new StatusTestActionneurs;
             a->value = 4;
             return Card(new ParamTestActionneurs, a, 3);
         },
         Block(5, 104, {R(3, 30, "4")}, 3, true)},
        {"application function of type 2",
         [] {
             auto* r = new ParamExecFuncAppli;
             // The kind chooses the element: 2 gives 138, without the operation's name although
             // one is set, and 3 gives 139, which starts with the name.
             r->operation_kind = 2;
             r->operation_name = "PURGE";
             r->test.calculo.Familly = "INJ";
             r->test.param.text = "APPR";
             auto* a = new StatusExecFuncAppli;
             a->value = 1;
             return Card(r, a, 3);
         },
         Block(52, 138, {R(3, 12, "INJ"), R(3, 181, "APPR"), R(3, 182, "1")}, 3, true)},
        {"specific operation",
         [] {
             // The family and the function are not set, so their initial texts, "ALL" and
             // "UNDEFINED", are recorded as they are. With no answer there is no (3, 182).
             auto* r = new ParamExecFuncAppli;
             r->operation_kind = 3;
             r->operation_name = "PURGE";
             return Card(r, nullptr, 3);
         },
         Block(52, 139, {R(3, 180, "PURGE"), R(3, 12, "ALL"), R(3, 181, "UNDEFINED")}, 3)},
        {"customer details without their record",
         [] {
             // Without the InfoClient record the eight labels stand alone: no (3, 38) value
             // follows any of them.
             auto* r = new ParamInfoIdClient;
             for (int i = 0; i < 8; ++i)
                 r->complements[static_cast<size_t>(i)] = "L" + std::to_string(i);
             return Card(r);
         },
         Block(17, 10,
               {R(3, 37, "L0"), R(3, 37, "L1"), R(3, 37, "L2"), R(3, 37, "L3"), R(3, 37, "L4"), R(3, 37, "L5"),
                R(3, 37, "L6"), R(3, 37, "L7")})},
        {"customer details",
         [] {
             auto* r = new ParamInfoIdClient;
             // With the record present each of the eight labels, empty here, is followed by a
             // value. What was not set gives an empty text, and the 2 passed to SetPanne does not
             // appear: the second value is "0".
             r->info_client = std::make_unique<InfoClient>();
             r->info_client->SetSecurite(1);
             r->info_client->SetPanne(2);
             r->info_client->SetConstatation("bruit");
             r->info_client->SetResultat(3);
             r->info_client->SetDateDebGarantie("01/01/2026");
             return Card(r);
         },
         Block(17, 10,
               {R(3, 37, ""), R(3, 38, "1"), R(3, 37, ""), R(3, 38, "0"), R(3, 37, ""), R(3, 38, "bruit"),
                R(3, 37, ""), R(3, 38, ""), R(3, 37, ""), R(3, 38, ""), R(3, 37, ""), R(3, 38, "3"),
                R(3, 37, ""), R(3, 38, ""), R(3, 37, ""), R(3, 38, "01/01/2026")})},
        {"auxiliary options with a short flag array",
         [] {
             auto* r = new ParamOptionsAuxiliaires;
             AddLine(r->options, "Clim", "$PH$11");
             auto* a = new StatusOptionsAuxiliaires;
             // The count comes from nb_options, not from the array. Three flags are written from
             // an array of two, the one beyond its end as "0", so the array must not be indexed by
             // the count unchecked.
             a->nb_options = 3;
             a->choisies = {0, 1};
             return Card(r, a);
         },
         Block(24, 17, {R(3, 4, "$PH$11"), R(3, 49, "3"), R(3, 48, "0"), R(3, 48, "1"), R(3, 48, "0")}, 2, true)},
        {"context items with nothing selected",
         [] {
             auto* a = new StatusContexteItems;
             // The 1 given to the constructor is not the selection. With the selected flag unset,
             // the name is empty and the index is -1.
             a->items.Add(new Contexte_Items("SERANE", 1));
             a->prise_16_voies = 1;
             return Card(new ParamContexteItems, a);
         },
         Block(14, 3, {R(3, 6, ""), R(3, 52, "1"), R(3, 2, "-1"), R(3, 8, "0"), R(3, kChampPrise16Demandee, "0")}, 2,
               true)},
        {"context items",
         [] {
             auto* a = new StatusContexteItems;
             a->items.Add(new Contexte_Items("ORLA", 0));
             a->items.Add(new Contexte_Items("CARGAN", 1));
             // The name and the index come from the entry whose flag is set, CARGAN at 1, and not
             // from the first entry.
             a->items[1]->selected = 1;
             return Card(new ParamContexteItems, a);
         },
         Block(14, 3,
               {R(3, 6, "CARGAN"), R(3, 52, "0"), R(3, 2, "1"), R(3, 8, "1"), R(3, kChampPrise16Demandee, "0")}, 2,
               true)},
        {"identification zones",
         [] {
             auto* a = new StatusListe;
             auto* c = new TypeOfCalculo;
             c->Familly = "INJ";
             c->Other_Descrs.Add(new std::string("L1"));
             a->calculos.Add(c);
             // An empty slot among the ECUs is passed over and adds no fields.
             a->calculos.Add(nullptr);
             return Card(new ParamLectureZi, a, 3);
         },
         // The ECU named neither its system nor its engine: "UNDEFINED" is no answer.
         Block(1, 100, {R(3, 12, "INJ"), R(3, 19, ""), R(3, 20, ""), R(3, 7, "L1")}, 3, true)},
        {"identification zone naming the system and the engine",
         [] {
             auto* a = new StatusListe;
             auto* c = new TypeOfCalculo;
             c->Familly = "INJ";
             // This text is not recorded as the system. The separate lines are read instead:
             // "$C$NRC16" gives (3, 19) and "$M$QV10" gives (3, 20), and the lines themselves are
             // then kept unchanged under (3, 7).
             c->AccurateType = "$M$QV10 $C$NRC16 $PD$9661234580"; // a driver's whole zone text
             for (const char* line : {"$M$QV10", "$C$NRC16", "$PD$9661234580"})
                 c->Other_Descrs.Add(new std::string(line));
             a->calculos.Add(c);
             return Card(new ParamLectureZi, a, 3);
         },
         Block(1, 100,
               {R(3, 12, "INJ"), R(3, 19, "NRC16"), R(3, 20, "QV10"), R(3, 7, "$M$QV10"), R(3, 7, "$C$NRC16"),
                R(3, 7, "$PD$9661234580")},
               3, true)},
        {"identification zone naming no system",
         [] {
             auto* a = new StatusListe;
             auto* c = new TypeOfCalculo;
             c->Familly = "BVM";
             // The engine comes from this field, as no $M$ line names it. In "$C$UNDEFINED" the
             // value counts as no system, so (3, 19) is empty, while the line is still kept as it
             // was read.
             c->TypeMoteur = "QV10";
             c->Other_Descrs.Add(new std::string("$C$UNDEFINED"));
             a->calculos.Add(c);
             return Card(new ParamLectureZi, a, 3);
         },
         Block(1, 100, {R(3, 12, "BVM"), R(3, 19, ""), R(3, 20, "QV10"), R(3, 7, "$C$UNDEFINED")}, 3, true)},
        {"fault clearing",
         [] {
             auto* r = new ParamEffDef;
             r->m_Calculo.Familly = "ABS";
             auto* a = new StatusStatus;
             a->value = 1;
             // Recorded as "1": (3, 28) is a yes or no, not the number held in the answer.
             a->refused = 2;
             return Card(r, a, 3);
         },
         Block(4, 103, {R(3, 12, "ABS"), R(3, 27, "1"), R(3, 28, "1")}, 3, true)},
        // A failed answer is no clearing, whatever its value.
        {"fault clearing failed",
         [] {
             auto* a = new StatusStatus;
             // The value claims success on purpose, and the expected (3, 27) is still "0". Only
             // the first status is changed, so the block shows the failure there and 1 in the
             // second.
             a->value = 1;
             a->status_1 = Status::_MISFUNCTION;
             return Card(new ParamEffDef, a, 3);
         },
         Block(4, 103, {R(3, 12, "ALL"), R(3, 27, "0"), R(3, 28, "0")}, 3, true, Status::_MISFUNCTION)},
        {"flash identification with an empty list",
         [] { return Card(new ParamLectureZiFlash, new StatusStrings, 3); },
         Block(2, 101, {R(3, 12, "ALL"), R(3, 26, "")}, 3, true)},
        {"associated variables",
         [] {
             auto* r = new ParamVariableAssociee;
             // The fault's index comes first, then each variable as name, value and unit, and the
             // loose phrases last.
             r->index_defaut = 1;
             auto* a = new StatusVariableAssociee;
             a->variables.emplace_back("Regime", "800", "tr/min");
             a->phrases.Add("ligne");
             return Card(r, a, 3);
         },
         Block(25, 107, {R(3, 33, "1"), R(3, 34, "Regime"), R(3, 35, "800"), R(3, 36, "tr/min"), R(3, 4, "ligne")},
               3, true)},
        {"notification",
         [] {
             auto* r = new ParamIfcNotification;
             r->message = "@P9-THESAU";
             r->lines.Add(new std::string("ligne"));
             auto* a = new StatusIfcNotification;
             // This answer keeps its key in a field of its own, yet it is recorded under (3, 5)
             // like the keys of the other screens.
             a->touche_appuyee = Key(Key::_NEXT);
             return Card(r, a);
         },
         Block(33, 114, {R(3, 3, "@P9-THESAU"), R(3, 72, "1"), R(3, 4, "ligne"), R(3, 5, "3")}, 2, true)},
        {"vehicle identification",
         [] {
             auto* a = new StatusIdentificationVehicule;
             a->moteur = "Z9Z";
             a->vin = "VF1";
             a->km = "120";
             // This name goes to (3, 8), after the engine, the VIN and the mileage; the systems
             // and the options follow as one record an item.
             a->NomInterne = "X84";
             a->systemes.Add("ABS");
             a->options.Add("CLIM");
             return Card(new ParamIdentificationVehicule, a, 3);
         },
         Block(26, 18,
               {R(3, 20, "Z9Z"), R(3, 50, "VF1"), R(3, 51, "120"), R(3, 8, "X84"), R(3, 53, "ABS"),
                R(3, 54, "CLIM"), R(3, kChampIdentificationMontree, "0")},
               3, true)},
        {"coding codes",
         [] {
             auto* r = new ParamSaisieCodesPR;
             r->fonctionnalite = 4;
             r->lcdv = "LCDV";
             r->message = "M";
             auto* a = new StatusSaisieCodesPR;
             // The request's VIN is not set here and is recorded as "VF", its initial text. The
             // code entered has its own field, (3, 95), so the two are not mixed up.
             a->m_code_VIN = "VF1X";
             a->m_bConnexionPresente = 0;
             a->question_montree = 1;
             a->SetHitKey(Key(Key::_VALID));
             return Card(r, a);
         },
         // The question showed, the entry did not.
         Block(29, 110,
               {R(3, 64, "4"), R(3, 50, "VF"), R(3, 7, "LCDV"), R(3, 3, "M"), R(3, 62, "1"), R(3, 95, "VF1X"),
                R(3, 65, "0"), R(3, 5, "7"), R(3, 195, "1"), R(3, 196, "0")},
               2, true)},
        {"fault journal read, its file gone",
         [] {
             auto* a = new StatusLireJDD;
             // Nothing was created under this name, so there is no copy to refer to. The name is
             // recorded empty, and the layout and event records are left out.
             a->fichier = "JDD\\ABS.JDD";
             return Card(new ParamLireJDD, a, 3);
         },
         Block(7, 106, {R(3, 32, "")}, 3, true)},
        {"fault journal display",
         [] {
             // Neither label is set, so both records hold the initial one. No journal was given to
             // the request, and no event records follow.
             auto* a = new StatusAfficherJDD;
             a->item = 2;
             a->retour = 1;
             a->SetHitKey(Key(Key::_PREV));
             return Card(new ParamAfficherJDD, a);
         },
         Block(12, 8,
               {R(3, 2, "2"), R(3, 5, "4"), R(3, 55, "1"), R(3, 174, "@P126015-THESAU"),
                R(3, 175, "@P126015-THESAU")},
               2, true)},
        {"branching screen",
         [] {
             auto* r = new ParamEcranBranchement;
             r->fonctionnalite = 3;
             r->vin = "VF";
             auto* a = new StatusEcranBranchement;
             // Both the request's VIN and the one in the answer go to (3, 50), in that order, so a
             // reader tells them apart by position.
             a->vin = "VF1Y";
             a->SetHitKey(Key(Key::_VALID));
             return Card(r, a);
         },
         Block(30, 111, {R(3, 64, "3"), R(3, 50, "VF"), R(3, 50, "VF1Y"), R(3, 5, "7")}, 2, true)},
        // On the workshop PC the screen went on without showing: no screen of the session.
        {"branching screen not shown",
         [] {
             auto* a = new StatusEcranBranchement;
             a->SetHitKey(Key(Key::_VALID));
             // This flag alone suppresses the card: the answer has a valid key, and still not even
             // the opening bracket is written.
             a->montre = 0;
             return Card(new ParamEcranBranchement, a);
         },
         {}},
        {"coding configuration",
         [] {
             // The request adds no fields of its own; the key is the whole content of the block.
             auto* a = new StatusTelecodageConfig;
             a->SetHitKey(Key(Key::_NEXT));
             return Card(new ParamTelecodageConfig, a);
         },
         Block(34, 115, {R(3, 5, "3")}, 2, true)},
    };
    for (const Case& c : cases) {
        auto card = c.card();
        // Write() starts a new trace for each card, so the records read next belong to this case
        // alone.
        Write(card.get());
        EXPECT_EQ(Records(), c.records) << c.name;
    }
}

} // namespace
