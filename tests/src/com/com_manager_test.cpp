/*
 * Exercises the communication manager: its choice from the setup, its passes over a list of cards,
 * the opening of the interface and the parsing of tagged text. The card tests run the real pass
 * logic on a subclass that counts run-method calls and attaches plain answers, so they judge by
 * its counters and by the captured debug trace. Only the Init test sets up the fake driver, whose
 * scenario fixes the replies and whose log is then counted. The tag tests call static functions
 * and need no manager. The factory's manager and the board session outlive a test body, so the
 * fixture frees both after each test.
 */
#include "com/COM_Manager.h"

#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "fake_driver.h"
#include "managers/COM_Manager_REEL.h"
#include "runtime/debug.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ComManagerTest : public InstallationTest {
protected:
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        CCOMBoardSession::freeInstance();
    }
};

// Occurrences of a text in another.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping hits count too: "aa"
    // occurs twice in "aaa".
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

TEST_F(ComManagerTest, TheSetupChoosesTheVariantOnce) {
    struct Case {
        // Only the value 1 selects the simulation, with or without spaces around it; a missing key
        // and the value 2 both give the real mode.
        const char* setup;
        int simu;
    } cases[] = {{"", 0}, {"ModeSIMU=0\n", 0}, {"ModeSIMU=2\n", 0}, {"ModeSIMU=1\n", 1}, {"ModeSIMU= 1 \n", 1}};
    for (const Case& c : cases) {
        inst.WriteSetup(c.setup);
        COM_Manager* m = COM_Manager_Factory::getInstance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->IsModeSimu(), c.simu) << c.setup;
        // No session yet: the default vehicle and ECU.
        EXPECT_EQ(m->vehicule_courant_.SerialNumber, 0);
        EXPECT_EQ(m->vehicule_courant_.NameOf, "");
        EXPECT_EQ(m->calculo_courant_.Familly, "ALL");
        EXPECT_EQ(m->calculo_courant_.AccurateType, "UNDEFINED");
        // Once made, the choice stays whatever the setup says now.
        inst.WriteSetup(c.simu ? "ModeSIMU=0\n" : "ModeSIMU=1\n");
        // Asking for a creation while a manager exists must hand back the same pointer, although
        // the setup now says the opposite.
        EXPECT_EQ(COM_Manager_Factory::createInstance(), m);
        EXPECT_EQ(COM_Manager_Factory::getInstance()->IsModeSimu(), c.simu);
        // Without this the next case would get the manager of this one and its own setup would
        // never be read.
        COM_Manager_Factory::freeInstance();
    }
    EXPECT_NE(inst.Debug().find("L'instance existe déjà."), std::string::npos);
    EXPECT_NE(inst.Debug().find("Type de Mode  : SIMU"), std::string::npos);
}

// The real manager whose run-methods count their calls; the ones that answer attach a plain answer
// to the first card of their code.
class CountingManager : public COM_Manager_REEL {
public:
    // Reading a code that was never served creates its entry with 0, so tests can compare it
    // directly.
    std::map<int, int> calls;
    // When false, calls are still counted but the cards stay open, as with a run-method that fails
    // to answer.
    bool answers = true;

    // Counts the call before anything else, then answers at most one card: the one Get_Card gives
    // for the code. A further card of the same code therefore stays unanswered, which the "hidden
    // card" case of Run relies on.
    void Serve(List_IdCard* liste, int code) {
        ++calls[code];
        if (!answers) return;
        if (IdCard* card = liste->Get_Card(code); card && !card->answer) card->answer = std::make_unique<Status>();
    }
    void runLectureZI(List_IdCard* l) override { Serve(l, IdCard::_LECTUREZI); }
    void runLectureDef(List_IdCard* l) override { Serve(l, IdCard::_LECTUREDEF); }
    void runEffDef(List_IdCard* l) override { Serve(l, IdCard::_EFFDEF); }
    void runLectureParamGraphique(List_IdCard* l) override { Serve(l, IdCard::_LANCE_MPM_GRAPHIQUES); }
    void runPVNContact(List_IdCard* l) override { Serve(l, IdCard::_PVN_CONTACT); }
};

// Builds an open or already answered card from the engine. The tests pass the raw pointer to a
// list and never delete it themselves.
IdCard* Card(int code, int addressee = IdCard::COMMUNICATION, bool answered = false) {
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = addressee;
    if (code == IdCard::_LANCE_MPM_GRAPHIQUES) {
        // This code needs its own request type, because the graphics test casts the request back
        // to it to set the command.
        card->request = new ParamMPMGraphiques;
    } else {
        card->request = new GivenParam;
        card->request->code = code;
    }
    if (answered) card->answer = std::make_unique<Status>();
    return card;
}

// The first _LECTUREZI card is answered and the second is not: that one answer is enough for the
// whole code to be skipped, so its count stays 0.
TEST_F(ComManagerTest, ACodeIsServedOnlyWhileNoneOfItsCardsIsAnswered) {
    CountingManager m;
    List_IdCard liste;
    liste.Add(Card(IdCard::_LECTUREZI, IdCard::COMMUNICATION, true));
    liste.Add(Card(IdCard::_LECTUREZI));
    liste.Add(Card(IdCard::_EFFDEF, IdCard::SCREEN)); // the addressee is not looked at
    liste.Add(Card(IdCard::_LECTUREDEF));
    liste.Add(Card(5)); // no run-method
    m.CardManagement(&liste);
    EXPECT_EQ(m.calls[IdCard::_LECTUREZI], 0);
    // This count also backs the order check below: a missing _EFFDEF trace would give npos, the
    // largest value, and the comparison would still hold.
    EXPECT_EQ(m.calls[IdCard::_EFFDEF], 1);
    EXPECT_EQ(m.calls[IdCard::_LECTUREDEF], 1);
    std::string debug = inst.Debug();
    // The fixed order: 8 before 9, whatever the order of the list.
    EXPECT_LT(debug.find("IdCard::_LECTUREDEF ==> Begin"), debug.find("IdCard::_EFFDEF ==> Begin"));
    EXPECT_EQ(debug.find("IdCard::_LECTUREZI ==> Begin"), std::string::npos);
    EXPECT_EQ(Occurrences(debug, "COM_Manager::CardManagement ==> Begin"), 1);
    EXPECT_EQ(Occurrences(debug, "COM_Manager::CardManagement ==> End"), 1);
}

TEST_F(ComManagerTest, GraphicsCardsAreServedForTheAcquisitionOnly) {
    struct Case {
        const char* commande;
        int calls;
    } cases[] = {{"selection", 0}, {"acquisition", 1}, {"", 0}};
    for (const Case& c : cases) {
        CountingManager m;
        List_IdCard liste;
        IdCard* card = Card(IdCard::_LANCE_MPM_GRAPHIQUES);
        // The downcast is valid only because Card() made a ParamMPMGraphiques for this code.
        static_cast<ParamMPMGraphiques*>(card->request)->commande = c.commande;
        liste.Add(card);
        // The capture restarts for each case; otherwise the second case would also find the traces
        // of the first and count 2 instead of 1.
        rt::StopDebugCapture();
        rt::StartDebugCapture();
        m.CardManagement(&liste);
        EXPECT_EQ(m.calls[IdCard::_LANCE_MPM_GRAPHIQUES], c.calls) << c.commande;
        std::string debug = rt::DebugCaptured();
        // Both traces are expected even when the command keeps the run-method from being called,
        // so they don't prove a call; only the counter does.
        EXPECT_EQ(Occurrences(debug, "IdCard::_LANCE_MPM_GRAPHIQUES ==> Begin"), 1) << c.commande;
        EXPECT_EQ(Occurrences(debug, "IdCard::_LANCE_MPM_GRAPHIQUES ==> End"), 1) << c.commande;
    }
}

// A pass is made only if a card is open, and another only if the last one brought an answer and
// left a card open. With two open _LECTUREZI cards, pass 1 answers the first, pass 2 skips the
// code because of that answer and gains nothing, and Run stops at 2.
TEST_F(ComManagerTest, RunMakesPassesWhileItsCardsGetAnswers) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> cards; // code, answered; all addressed to the manager
        bool answers;
        int passes;
    } cases[] = {
        {"empty", {}, true, 0},
        {"answered only", {{IdCard::_LECTUREZI, true}, {IdCard::_LECTUREDEF, true}}, true, 0},
        {"nobody serves", {{5, false}}, true, 1},
        {"not answered by its run-method", {{IdCard::_LECTUREZI, false}}, false, 1},
        {"one pass serves all", {{IdCard::_LECTUREZI, false}, {IdCard::_PVN_CONTACT, false}}, true, 1},
        // The second card of a code waits behind the first: a second pass serves nothing.
        {"hidden card", {{IdCard::_LECTUREZI, false}, {IdCard::_LECTUREZI, false}}, true, 2},
    };
    for (const Case& c : cases) {
        CountingManager m;
        m.answers = c.answers;
        List_IdCard liste;
        for (auto [code, answered] : c.cards)
            liste.Add(Card(code, IdCard::COMMUNICATION, answered));
        rt::StopDebugCapture();
        rt::StartDebugCapture();
        m.Run(&liste);
        std::string debug = rt::DebugCaptured();
        // Each pass writes this trace once, so its count is the number of passes.
        EXPECT_EQ(Occurrences(debug, "COM_Manager::CardManagement ==> Begin"), c.passes) << c.name;
        EXPECT_EQ(Occurrences(debug, "void COM_Manager_REEL::Run() ==> Begin"), 1) << c.name;
        EXPECT_EQ(Occurrences(debug, "void COM_Manager_REEL::Run() ==> End"), 1) << c.name;
    }
}

// Init gives -667 when no session could be opened, -666 when the session opened but the board
// information was refused, and 1 on success. In all cases the session is closed again when it
// returns.
TEST_F(ComManagerTest, InitOpensTestsAndReleasesTheInterface) {
    struct Case {
        const char* scenario;
        int result;
        int openings;
    } cases[] = {
        {"OpenSession : answer=0\n", -667, 1},
        // A driver that refused its opening is asked nothing, not even for the session.
        {"rzvc_open : answer=-2\n", -667, 0},
        {"BoardGetInfo(1) : answer=0\n", -666, 1},
        {"BoardGetInfo(1) : text=a/b/INFO/V1\n", 1, 1},
    };
    for (const Case& c : cases) {
        // Must exist before Init, as it names the driver to load, and it starts with an empty log,
        // so the counts below belong to this case alone.
        FakeDriver driver(inst, c.scenario);
        {
            // The inner scope ends the manager while the fake driver object is still alive. That
            // object resets the library too, so checking after its end would not show what the
            // manager's destructor did.
            COM_Manager_REEL m;
            EXPECT_EQ(m.Init(), c.result) << c.scenario;
            EXPECT_EQ(CCOMBoardSession::getInstance()->isSessionOuverte(), 0) << c.scenario;
            EXPECT_EQ(driver.Count("OpenSession("), c.openings) << c.scenario;
            // A close is expected only where a session was really opened: none for -667, exactly
            // one otherwise.
            EXPECT_EQ(driver.Count("CloseSession("), c.result == -667 ? 0 : 1) << c.scenario;
        }
        // The destructor freed the session object and reset the library.
        EXPECT_FALSE(DllComDynamique::IsLoaded());
    }
}

// The value runs from behind the descriptor to the next "$" or the end of the text, and is trimmed
// outside only: "  96 123 45  " keeps its inner spaces. The descriptor must match in case. A tag
// that is present but empty still counts as found.
TEST_F(ComManagerTest, TagsBehindTheirDescriptors) {
    struct Case {
        const char* descr;
        const char* text;
        int found;
        const char* value;
    } cases[] = {
        {"$pv$", "$m$ABC$pv$  96 123 45  $k$12", 1, "96 123 45"},
        {"$pv$", "$m$ABC $pv$ 9612345 ", 1, "9612345"},
        {"$pv$", "$m$ABC$k$12", 0, ""},
        {"$pv$", "$PV$X$", 0, ""},
        {"$pv$", "$pv$$k$1", 1, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that a missing tag empties the value rather than leaving it alone.
        std::string value = "old";
        EXPECT_EQ(COM_Manager::ExtractTag(c.descr, c.text, value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::string value;
    // This variant also accepts the descriptor wholly in upper case and returns the value in upper
    // case, accented letters included. A mixed spelling such as "$Pv$" is not found.
    EXPECT_EQ(COM_Manager::ExtractTagNoCase("$pv$", "$PV$ x9z $", value), 1);
    EXPECT_EQ(value, "X9Z");
    EXPECT_EQ(COM_Manager::ExtractTagNoCase("$pv$", "$pv$ abé", value), 1);
    EXPECT_EQ(value, "ABÉ");
    EXPECT_EQ(COM_Manager::ExtractTagNoCase("$pv$", "$Pv$ x", value), 0);
}

TEST_F(ComManagerTest, TagListsAreUpperCaseWithoutEmptyEntries) {
    ListString liste;
    EXPECT_EQ(COM_Manager::ExtractTagList("$s$", "$o$x$s$ inj | abs||  bsi |  $o$y", liste), 1);
    ASSERT_EQ(liste.GetItemsInContainer(), 3);
    EXPECT_EQ(*liste[0], "INJ");
    EXPECT_EQ(*liste[1], "ABS");
    EXPECT_EQ(*liste[2], "BSI");
    // Unlike the single value of ExtractTag, the list keeps its three entries when the tag is
    // missing.
    EXPECT_EQ(COM_Manager::ExtractTagList("$s$", "$o$x", liste), 0);
    EXPECT_EQ(liste.GetItemsInContainer(), 3);
    ListString upper;
    EXPECT_EQ(COM_Manager::ExtractTagListNoCase("$s$", "$S$ a|b", upper), 1);
    EXPECT_EQ(upper.GetItemsInContainer(), 2);
}

// Words are split at spaces and "|", compared with the known families without regard to case, and
// kept as the text spells them; unknown ones such as "xyz" are dropped. The flag is stricter:
// "bmf" is listed as a family but leaves it at 0, only "BMF" sets it to 1.
TEST_F(ComManagerTest, FamiliesOfTheCompatibilityManagement) {
    std::vector<std::string> known{"BMF", "INJ", "ABS"};
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> found;
        int bmf;
    } cases[] = {
        {"  bmf|INJ  xyz ", 3, {"bmf", "INJ"}, 0},
        {"BMF inj|abs", 3, {"BMF", "inj", "abs"}, 1},
        {"BMF|ABS", 2, {"BMF"}, 1}, // only the first two known families count
        {"||  |", 3, {}, 0},
    };
    for (const Case& c : cases) {
        ListString liste;
        int bmf = 0;
        COM_Manager::ExtractGCFamily(c.text, known, c.count, liste, bmf);
        std::vector<std::string> got;
        for (int i = 0; i < liste.GetItemsInContainer(); ++i)
            got.push_back(*liste[i]);
        EXPECT_EQ(got, c.found) << c.text;
        EXPECT_EQ(bmf, c.bmf) << c.text;
    }
    ListString liste;
    int bmf = 7; // untouched without "BMF"
    COM_Manager::ExtractGCFamily("INJ", known, 3, liste, bmf);
    EXPECT_EQ(bmf, 7);
}

} // namespace
