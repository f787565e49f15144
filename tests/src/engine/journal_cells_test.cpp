// Fault-journal cells: the journal read for a fault-reading cell filtered, given its texts and
// paired for the display, and the key that closes the display.
#include "cards/Answers.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine_support.h"
#include "support/databases.h"
#include "support/sgml.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Drives the engine's two fault-journal reactions directly, without running the dispatcher: a test
// builds a request card, attaches a finished answer, adds it to the card list and calls the
// reaction. The cards left in that list, the debug output and the tree position are then checked.
// Journals are written as short event tables, sent through the reading reaction, and turned back
// into plain lines so that filtering, order and text can be compared at once. The fixture first
// installs the databases and writes a small menu, then stands on its fault-reading cell, because
// the current cell and ECU family decide which events are kept.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }

// Three cells: the entry at 1,1, the fault-reading cell at 2,1 and the result at 3,1. Only 2,1
// carries fault definitions, P0 with 1 and P0 with 2, and these give the P01 and P02 events of
// phase one their texts.
const Strings kJournalTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    {"<act poslig=2 poscol=1 destl=3 destc=1>", "<exec>", "<lecturedef>"},
    Par(960005),
    {"<def typedef=P0 caract=1 famille=INJ numfich=menu9941>"},
    Par(991004),
    {"</def>"},
    {"<def typedef=P0 caract=2 famille=INJ numfich=menu9941>"},
    Par(991005),
    {"</def>"},
    {"</lecturedef>", "</exec>", "</act>"},
    {"<result poslig=3 poscol=1>"},
    Par(960002),
    {"</result>"},
});

// Filled by position in the event tables, so the field order matters. The last three have defaults
// because phase-one rows need only code, family, appearance and mileage.
struct Event {
    const char* code;
    const char* family;
    int appearance;
    uint32_t km;
    const char* ecu = "";
    const char* text = "";
    uint8_t kind = 0;
};

// The family is stored as given, and its form differs by phase: phase-one rows carry the base's
// code, such as 01, and the others a name, such as INJ. Phase 0 in the field is what the test
// names and the debug text call phase two.
JDD_Data Journal(int phase, std::initializer_list<Event> events) {
    JDD_Data journal;
    journal.m_iPhase = phase;
    journal.m_kmtotal = 56000;
    for (const Event& e : events) {
        JDD_Defaut d;
        // The target is a fixed array, so the copy is bounded by its size and always terminated.
        std::snprintf(d.m_codedef, sizeof d.m_codedef, "%s", e.code);
        std::snprintf(d.m_code_UCE, sizeof d.m_code_UCE, "%s", e.ecu);
        d.m_fam = e.family;
        d.m_apparition = e.appearance;
        d.m_kmapparition = e.km;
        d.m_textes = e.text;
        d.m_typedefaut = e.kind;
        journal.m_pDefauts.push_back(d);
    }
    // The count is held apart from the vector and must match it, since Shown walks the journal by
    // the count.
    journal.m_nbdefauts = static_cast<uint32_t>(journal.m_pDefauts.size());
    return journal;
}

class JournalCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallDemoDatabases(inst);
        std::string text = "<arbdiag numfich=menu9950>\r\n<cel>\r\n";
        for (const std::string& line : kJournalTree)
            text += line + "\r\n";
        // The file must exist before Load is called.
        inst.WriteFile("DATA/MENU/99/menu9950.S", text + "</cel>\r\n");
        ASSERT_EQ(dispatcher.Load("menu9950"), 1);
        StandOn(At(2, 1));
        // The injection ECU, whose family code in the MDiag base is "01"; the demo vehicle ZK.
        Engine().Current_Calculo.Familly = "INJ";
        // This context is reached through a global object and outlives the fixture, so TearDown
        // empties the name again.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK");
    }
    void TearDown() override {
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("");
        EngineTest::TearDown();
    }

    // The journal reaction on an answered reading of that journal; the display request it makes.
    const ParamAfficherJDD* React(Status* answer) {
        // The list takes the card, and the card takes the answer. The pointer returned at the end
        // belongs to the pending display card, so it can be used only while that card stays in the
        // list.
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        card->request = new ParamLireJDD;
        card->answer.reset(answer);
        dispatcher.Cards().Add(card);
        EXPECT_EQ(Engine().React_To_LireJDD(&dispatcher.Cards()), 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_LIRE_JDD), nullptr) << "the answered reading is removed";
        const IdCard* display = dispatcher.Pending(IdCard::_AFFICHER_JDD);
        if (!display) return nullptr;
        EXPECT_EQ(display->caller, IdCard::ENGINE);
        EXPECT_EQ(display->addressee, IdCard::SCREEN);
        // A request of another class gives null, as a missing card does, so the callers' null
        // check covers both.
        return dynamic_cast<const ParamAfficherJDD*>(display->request);
    }
    // Wraps a journal in a successful reading. Both statuses are set, and the state is expected
    // back as journal_info in the display request.
    const ParamAfficherJDD* React(const JDD_Data& journal, int state = 0) {
        auto* answer = new StatusLireJDD;
        answer->status_1 = answer->status_2 = Status::_NO_ERROR;
        answer->m_journal = journal;
        answer->etat_jdd = state;
        return React(answer);
    }

    // "code km appearance|text" for each event shown.
    static std::vector<std::string> Shown(const JDD_Data& journal) {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < journal.m_nbdefauts; ++i) {
            const JDD_Defaut& d = journal.m_pDefauts[i];
            // Any nonzero appearance prints as a plus, so an event can read "P01 100 +|" followed
            // by its text.
            lines.push_back(std::string(d.m_codedef) + " " + std::to_string(d.m_kmapparition) + " " +
                            (d.m_apparition ? "+" : "-") + "|" + d.m_textes);
        }
        return lines;
    }
};

TEST_F(JournalCellsTest, PhaseOneShowsTheCurrentFamilysEventsPairedWithTheCellsText) {
    // Of eight events, two belong to family 02, one is a P02 appearance after its disappearance
    // and one has no text, which leaves four. The lower-case p01 still pairs with P01, and the P01
    // at 300 km is shown again after that pair is closed.
    const ParamAfficherJDD* request = React(Journal(1,
                                                    {
                                                        {"ABC", "02", 1, 90}, // another family
                                                        {"P01", "01", 1, 100},
                                                        {"ABD", "02", 1, 120}, // passed by the pairing
                                                        {"p01", "01", 0, 150},
                                                        {"P02", "01", 0, 200}, // a disappearance first
                                                        {"P01", "01", 1, 300},
                                                        {"P02", "01", 1, 310}, // left out after it
                                                        {"ZZZ", "01", 1, 400}, // no text in the cell
                                                    }),
                                            1);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->com_problem, 0);
    EXPECT_EQ(request->journal_info, 1);
    EXPECT_EQ(request->journal.m_iPhase, 1);
    EXPECT_EQ(request->journal.m_kmtotal, 56000u);
    const std::vector<std::string> shown = Shown(request->journal);
    ASSERT_EQ(shown.size(), 4u) << ::testing::PrintToString(shown);
    // The text is taken from the first line and reused for the other P01 lines. Only an unaccented
    // part of it is checked by value, so the check does not depend on how accents are encoded.
    const std::string p01 = shown[0].substr(shown[0].find('|') + 1);
    EXPECT_NE(p01.find("bitm"), std::string::npos) << p01; // "Débitmètre d'air"
    EXPECT_EQ(shown[0], "P01 100 +|" + p01);
    EXPECT_EQ(shown[1], "p01 150 -|" + p01);
    // This compares the line with its own text and so fixes only the part before the bar; the next
    // check makes sure that the text is not empty.
    EXPECT_EQ(shown[2], "P02 200 -|" + shown[2].substr(shown[2].find('|') + 1));
    EXPECT_NE(shown[2], "P02 200 -|");
    EXPECT_EQ(shown[3], "P01 300 +|" + p01);
    EXPECT_NE(inst.Debug().find("JDD P1 : defaut_com.m_fam != code_famille_courante"), std::string::npos);
}

TEST_F(JournalCellsTest, PhaseTwoLinesCarryMileageEventFamilyAndFaultText) {
    // Seven events give six lines, as the one without a family is dropped. The unknown family XYZ
    // is shown as INJ, the same name that SetUp gives the current ECU.
    const ParamAfficherJDD* request =
        React(Journal(0, {
                             {"0100", "INJ", 1, 1200, "05"},
                             {"0100", "", 1, 1300, "05"},           // no family code: left out
                             {"0100", "INJ", 0, 1500, "05"},        // the same fault: no second query
                             {"0115", "INJ", 1, 1600, "05", "", 1}, // several phrases, code kind 1
                             {"0115", "INJ", 1, 1700, "05", "", 0}, // cached with the first's markup
                             {"C100", "ABS", 1, 1800, "81"},        // no phrase
                             {"0200", "XYZ", 0, 1900, "05"},        // unknown family and fault
                         }));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->journal.m_iPhase, 0);
    const std::vector<std::string> shown = Shown(request->journal);
    const std::vector<std::string> expected = {
        "0100 1200 +|1200 km\tApparition - Injection diesel haute pression\n\tDébitmètre d'air : circuit ouvert",
        "0100 1500 -|1500 km\tDisparition - Injection diesel haute pression\n\tDébitmètre d'air : circuit ouvert",
        "0115 1600 +|1600 km\tApparition - Injection diesel haute pression\n\tPlusieurs défauts possibles pour ce "
        "code.",
        "0115 1700 +|1700 km\tApparition - Injection diesel haute pression\n\tPlusieurs défauts possibles pour ce "
        "code.",
        "C100 1800 +|1800 km\tApparition - Antiblocage des roues\n\tLibellé du défaut non disponible",
        "0200 1900 -|1900 km\tDisparition - INJ\n\tLibellé du défaut non disponible",
    };
    EXPECT_EQ(shown, expected);
    const std::string debug = inst.Debug();
    size_t queries = 0;
    // Searching again from one past each hit counts every query for fault 0100 of ECU 05. The
    // events at 1200 and 1500 km share that pair, yet one query is expected.
    for (size_t at = debug.find("getPhraseCodeDefautEx(0100, 05"); at != std::string::npos;
         at = debug.find("getPhraseCodeDefautEx(0100, 05", at + 1))
        ++queries;
    EXPECT_EQ(queries, 1u) << "a repeated fault asks the database once";
}

TEST_F(JournalCellsTest, PhaseTwoWithNothingShownGivesAPhaseOneDisplay) {
    // The only event has no family, so the list ends up empty and the phase changes from 0 to 1.
    const ParamAfficherJDD* request = React(Journal(0, {{"0100", "", 1, 1200, "05"}}));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->journal.m_nbdefauts, 0u);
    EXPECT_EQ(request->journal.m_iPhase, 1);
    EXPECT_NE(inst.Debug().find("0 défaut et phase 2"), std::string::npos);
}

TEST_F(JournalCellsTest, AFailedReadingSendsTheCommunicationFailureWithAnEmptyJournal) {
    auto* failed = new StatusLireJDD;
    failed->status_1 = Status::_MISFUNCTION;
    // The event is valid on purpose: a failed status must keep it from the display even though the
    // journal holds data.
    failed->m_journal = Journal(0, {{"0100", "INJ", 1, 1200, "05"}});
    // The second answer is a bare Status, which has no journal at all. The cast gives both list
    // elements one type, which the loop needs to deduce the list.
    for (Status* answer : {static_cast<Status*>(failed), new Status}) {
        const ParamAfficherJDD* request = React(answer);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->com_problem, 1);
        EXPECT_EQ(request->journal.m_nbdefauts, 0u);
        EXPECT_EQ(request->journal.m_iPhase, 1);
        // Without this the next round could find the display card of this one. The request pointer
        // must not be used afterwards.
        dispatcher.Cards().Flush();
    }
    EXPECT_NE(inst.Debug().find("Pb de COM"), std::string::npos);
}

TEST_F(JournalCellsTest, WithoutFaultReadingContentPhaseOneShowsNothing) {
    // The entry cell has no fault definitions, so even P01 of the current family finds no text,
    // although it is shown from 2,1.
    StandOn(At(1, 1));
    const ParamAfficherJDD* request = React(Journal(1, {{"P01", "01", 1, 100}}));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->journal.m_nbdefauts, 0u);
}

TEST_F(JournalCellsTest, TheDisplaysKeyRestartsOrShowsTheFaultResultAgain) {
    const struct {
        int key;
        bool restart;
    } cases[] = {{Key::_RESTART, true}, {Key::_PREV, false}, {Key::_UNDEFINED, false}};
    for (const auto& c : cases) {
        dispatcher.Cards().Flush();
        // The flag is static and the previous case may have left it at 1, so each case starts from
        // 0.
        Tree::RetourArriere = 0;
        // An entry is pushed so that the empty history checked below proves that the reaction
        // removed it.
        FacadeClientHistoric().Push(1, "journal", 0);
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        card->request = new ParamAfficherJDD;
        auto* answer = new StatusAfficherJDD;
        answer->SetHitKey(Key(c.key));
        card->answer.reset(answer);
        dispatcher.Cards().Add(card);
        TreeCell* before = Current();
        EXPECT_EQ(Engine().React_To_AfficherJDD(&dispatcher.Cards()), 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_AFFICHER_JDD), nullptr);
        EXPECT_TRUE(FacadeClientHistoric::Entries().empty()) << c.key;
        EXPECT_EQ(Current(), before);
        // Only RESTART asks for the trace to be stored and leaves the going-back flag at 0. The
        // other two keys set the flag, while the current cell stays the same in all three cases.
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, c.restart) << c.key;
        EXPECT_EQ(Tree::RetourArriere, c.restart ? 0 : 1) << c.key;
    }
}

} // namespace
