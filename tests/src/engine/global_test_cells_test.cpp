// Global-test cells: the request of the first and second passes, the evaluation of an answer
// (families' states, options, ZAVUZEV availability, hidden families, synthesis lines), the moves
// of the reaction, and the PVN global test's names.
#include "base/SetOfKeyWithTools.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/LectureZi.h"
#include "cards/ScreenAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/TestGlobal.h"
#include "engine_support.h"
#include "support/databases.h"
#include "support/sgml.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

#include <deque>
#include <string>
#include <vector>

namespace {

// Each tag is its own list entry because WriteTree turns one entry into one line of the tree file.
// Par(991011) gives "<par>", "<phrase code=991011>", "</phrase>" and "</par>".
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }

Strings TestCell(const Strings& block) {
    return Cat({{"<act poslig=2 poscol=1 destl=3 destc=1>", "<exec>"}, block, {"</exec>", "</act>"}});
}

// The start cell 1,1 leads to 2,1, which is absent here and has to come from TestCell. The result
// cell 3,1 has no destination of its own, which the last PVN test relies on.
const Strings kFirstAndLast = Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"},
                                   Par(991011),
                                   {"</debut>", "<result poslig=3 poscol=1>"},
                                   Par(991014),
                                   {"</result>"}});

// Families INJ (with ABS as context family), ABS, and BSI hidden; a function part with ZAVUZEV.
const Strings kGlobalTest = Cat({kFirstAndLast, TestCell(Cat({{"<testglobal>", "<fonction>"},
                                                              Par(991010),
                                                              {"<descr>FCT_TG", "</descr>",
                                                               "<touchezavuzev nomfic=menu9963>", "</touchezavuzev>",
                                                               "</fonction>"},
                                                              Par(991011),
                                                              {"<tgfamille nomfamille=inj nomfic=menu9961>",
                                                               "<famcontexte nomfamille=abs>", "</famcontexte>",
                                                               "</tgfamille>", "<tgfamille nomfamille=ABS nomfic=menu9962>",
                                                               "</tgfamille>", "<tgfamille nomfamille=BSI cachee=oui>",
                                                               "</tgfamille>", "</testglobal>"}}))});

// Has neither a function part nor tgfamille entries, so the families shown come from the vehicle's
// own list.
const Strings kPlainGlobalTest =
    Cat({kFirstAndLast, TestCell(Cat({{"<testglobal>"}, Par(991011), {"</testglobal>"}}))});

// Same layout under the PVN tag; its data is reached through ExecDatas.TestGlobalPVN, not through
// ExecDatas.TestGlobal.
const Strings kPvnGlobalTest =
    Cat({kFirstAndLast, TestCell(Cat({{"<testglobalPVN>"}, Par(991016), {"</testglobalPVN>"}}))});

// Target tree of a chosen family. SetUp writes it as both menu9961 and menu9962, the names given
// by nomfic in kGlobalTest, so entering a family lands on its cell 1,1.
const Strings kFamilyTree = Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"},
                                 Par(991012),
                                 {"</debut>", "<result poslig=2 poscol=1>"},
                                 Par(991014),
                                 {"</result>"}});

// Copies into a standard vector so that one EXPECT_EQ compares content, order and length and
// prints both lists on failure. A null entry becomes "(null)" and is not dereferenced.
std::vector<std::string> Lines(const StringArray& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        lines.push_back(list[i] ? *list[i] : "(null)");
    return lines;
}

// Joins the key codes in the order of the set, for example "4,8,21,32", so a change of order fails
// a test as much as a missing key. An empty set gives an empty string.
std::string KeysOf(const SetOfKey& keys) {
    std::string text;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        text += (i ? "," : "") + std::to_string(keys[i]->code);
    return text;
}

ListString List(std::initializer_list<const char*> lines) {
    ListString list;
    for (const char* line : lines)
        list.Add(line);
    return list;
}

// The value of shown goes into affiche: {"INJ"} is a shown family, {"BSI", 0} a hidden one.
struct Family {
    const char* name;
    int shown = 1;
};

// The fixed texts come back in the synthesis lines: family INJ yields "lib INJ : zi loc dist", so
// changing one here changes the expected strings of that test.
void AddResults(SetOfResultatsTestGlobal& results, std::initializer_list<Family> families) {
    for (const Family& f : families) {
        auto* r = new ResultatTestGlobal;
        r->famille = f.name;
        r->libelle = std::string("lib ") + f.name;
        r->zi = "zi";
        r->defaut_local = "loc";
        r->defaut_distant = "dist";
        r->affiche = f.shown;
        results.Add(r);
    }
}

// Tests queue screen answers with Answer, and the dispatcher hands one out each time it asks for a
// global-test answer. Reach brings the engine to the cell; Shown, Zi and Test then read the
// pending request, the top context and the cell's own data.
class GlobalTestCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallDemoDatabases(inst);
        // A vehicle of the tests: its families, and its declared families for the states.
        inst.WriteFile("SIMU/simtg.ini", inst.ReadFile("SIMU/simtg.ini") +
                                             "\r\nZKBERL01=INJ|ABS|BSI|AIRBAG|CLIM|TOIT\r\n"
                                             "code_diag:ZKBERL01=INJ ABS|BSI AIRBAG|CLIM  TOIT\r\n");
        // Set through a global object, so it outlives the fixture unless TearDown empties it
        // again.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK");
        WriteTree("menu9961", kFamilyTree);
        WriteTree("menu9962", kFamilyTree);
        dispatcher.AnswerStatus(IdCard::_RESET_MDIAG);
        // Serves the queue first in, first out, one answer per call. With an empty queue it
        // returns null and the card stays pending, which is the state Shown reads; a standing
        // answer here would leave nothing to inspect.
        dispatcher.Answer(IdCard::_TESTGLOBAL, [this](const IdCard&) -> Status* {
            if (answers.empty()) return nullptr;
            Status* answer = answers.front();
            // Once popped, the answer no longer belongs to the fixture, so TearDown does not
            // delete it a second time.
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override {
        // Answers that were queued but not handed out still belong to the fixture.
        for (Status* s : answers)
            delete s;
        // Undoes the name set in SetUp so that it does not reach the next test through the global
        // object.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("");
        EngineTest::TearDown();
    }
    // The directory is taken from characters 4 and 5 of the name: "menu9961" goes to
    // DATA/MENU/99/menu9961.S. A name shorter than four characters would make substr throw.
    void WriteTree(const std::string& name, const Strings& cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text + "</cel>\r\n");
    }
    // Loads the tree for the vehicle and walks onto its global-test cell.
    void Reach(const std::string& tree, const Strings& cells, const std::string& type = "ZKBERL01") {
        // The file has to exist before Load. A failing ASSERT in this helper ends Reach alone and
        // leaves testCell null, so Test() needs a Reach that got through.
        WriteTree(tree, cells);
        ASSERT_EQ(dispatcher.Load(tree), 1);
        // The vehicle has to be in the context before the start cell is left, because the
        // global-test request built on the way is for this type and its families.
        Engine().Context->PushCommercialType(type, 0);
        dispatcher.Press(Key::_VALID);
        dispatcher.RunScript(6);
        ASSERT_EQ(Position(), tree + " 2,1") << dispatcher.Log();
        // Kept because a reaction can move the engine into another tree while the test still needs
        // this cell's data.
        testCell = Current();
    }
    // The screen's next answer: a key, the family chosen and the zone lines read.
    void Answer(int key, int item = -1, std::initializer_list<const char*> zones = {}) {
        // Nothing is sent here: the answer waits in the queue until a later Tick or RunScript
        // makes the dispatcher ask for it. The default item of -1 stands for no family chosen.
        auto* answer = new StatusTestGlobal;
        answer->SetHitKey(Key(key));
        answer->item_choisi = item;
        answer->DescripteursZI = List(zones);
        answers.push_back(answer);
    }
    // Null both when no card is pending and when the request has another type, so a single
    // ASSERT_NE covers the two.
    const ParamTestGlobal* Shown() {
        const IdCard* card = dispatcher.Pending(IdCard::_TESTGLOBAL);
        return card ? dynamic_cast<const ParamTestGlobal*>(card->request) : nullptr;
    }
    // The global test of the cell reached (the engine may stand elsewhere since).
    TestGlobal& Test() { return *testCell->Content->ExecDatas.TestGlobal; }
    std::vector<std::string> Zi() {
        ContexteEtat* top = Engine().Context->GetTop();
        // An absent zone element gets its own text, so that it cannot be mistaken for an element
        // holding an empty list.
        if (!Engine().Context->HasZi()) return {"(no zone element)"};
        return Lines(top->GetZi());
    }

    std::deque<Status*> answers;
    // Set by Reach, or by SetUp in the evaluation fixture; Test() dereferences it without a check.
    TreeCell* testCell = nullptr;
};

TEST_F(GlobalTestCellsTest, TheFirstPassAsksForTheVehiclesFamiliesWithTheCellsKeysAndTitle) {
    Reach("menu9960", kGlobalTest);
    // The MDiag reset first, the global test last.
    const std::string log = dispatcher.Log();
    ASSERT_NE(log.find("1->2 #16"), std::string::npos) << log;
    // find returns npos, the largest value, for a missing entry, so this comparison also fails
    // when "1->6 #35" is not in the log at all.
    EXPECT_LT(log.find("1->6 #35"), log.find("1->2 #16")) << log;
    const ParamTestGlobal* request = Shown();
    ASSERT_NE(request, nullptr) << dispatcher.Log();
    EXPECT_EQ(request->m_load_elements, 1);
    EXPECT_EQ(request->valeur_test, 0);
    EXPECT_EQ(request->descripteurs, "Test global du véhicule et diagnostic système.");
    // The last two codes depend on the cell: without a function part the set is "4,8,21,32", and
    // the setup that leaves ZAVUZEV out loses 12 but keeps 7.
    EXPECT_EQ(KeysOf(request->keys), "4,8,21,32,7,12");
    // Compares addresses: the request refers to the cell's own list and holds no copy, so the
    // cell's data must live as long as the request.
    EXPECT_EQ(request->familles_test, &Test().familles_test);
    EXPECT_EQ(request->m_Car.NameOf, "ZKBERL01");
    EXPECT_EQ(request->lignes.GetItemsInContainer(), 1);
    std::vector<std::string> families;
    for (int i = 0; i < request->resultats.GetItemsInContainer(); ++i)
        families.push_back(request->resultats[i]->famille + (request->resultats[i]->affiche ? "" : " hidden"));
    // The vehicle has six families, but the cell's three tgfamille entries decide the list and its
    // order. "inj" in the tree comes back as "INJ", and cachee=oui makes BSI hidden without
    // removing it.
    EXPECT_EQ(families, (std::vector<std::string>{"INJ", "ABS", "BSI hidden"}));
    EXPECT_EQ(Lines(Engine().Context->GetTop()->GetFonction()), std::vector<std::string>{"FCT_TG"});
}

TEST_F(GlobalTestCellsTest, ACellWithoutFunctionOrDynamicFamiliesKeepsEveryFamilyWithTheDefaultTitle) {
    Reach("menu9965", kPlainGlobalTest);
    const ParamTestGlobal* request = Shown();
    ASSERT_NE(request, nullptr) << dispatcher.Log();
    EXPECT_EQ(request->descripteurs, "Test global");
    EXPECT_EQ(KeysOf(request->keys), "4,8,21,32");
    EXPECT_EQ(Engine().Context->HasFonction(), 0);
    std::vector<std::string> families;
    for (int i = 0; i < request->resultats.GetItemsInContainer(); ++i)
        families.push_back(request->resultats[i]->famille + (request->resultats[i]->affiche ? "" : " hidden"));
    // All six families in the order of the vehicle's line in simtg.ini, and none hidden, since
    // nothing in the cell names or hides one.
    EXPECT_EQ(families, (std::vector<std::string>{"INJ", "ABS", "BSI", "AIRBAG", "CLIM", "TOIT"}));
}

TEST_F(GlobalTestCellsTest, TheZavuzevKeyIsLeftOutForTheTypeOfTheSetup) {
    // Appended to the existing setup and written before Reach, because the keys are already fixed
    // in the request that Reach brings up.
    inst.WriteSetup(inst.ReadFile("setup.ini") + "\r\nTypeSansZAVUZEV=ZKBERL01\r\n");
    Reach("menu9960", kGlobalTest);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(KeysOf(Shown()->keys), "4,8,21,32,7");
}

TEST_F(GlobalTestCellsTest, ValidEntersTheFamilyWithItsContextAndHiddenZonesAndComesBackToTheResults) {
    Reach("menu9960", kGlobalTest);
    const int depth = Engine().Context->GetDepth();
    // Item 0 is the index in the request's results, here INJ, whose nomfic leads to menu9961.
    Answer(Key::_VALID, 0, {"INJ : $C$INJ_V3 $PV$ZKBERL01"});
    dispatcher.RunScript(4);
    ASSERT_EQ(Position(), "menu9961 1,1") << dispatcher.Log();
    // The chosen family's zones, its context family's, then the hidden family's.
    EXPECT_EQ(Zi(), (std::vector<std::string>{"INJ_ERREUR", "ABS_ERREUR", "BSI_ERREUR"}));
    // The three zone names share one context element, so the way back has a single level to
    // remove.
    EXPECT_EQ(Engine().Context->GetDepth(), depth + 1);
    // Marks that the cell has put a zone element on the stack. It is back at 0 after the return,
    // together with HasZi, so the two must stay in step.
    EXPECT_EQ(Test().zi_pushed, 1);
    EXPECT_EQ(Test().valeur_test, 0);
    EXPECT_EQ(Engine().Current_Calculo.Familly, "INJ");
    EXPECT_NE(TraceTxt().find("$PH$61109$FES$2$TL$INJ\r\n"), std::string::npos);
    ASSERT_FALSE(FacadeClientHistoric::Entries().empty());
    EXPECT_EQ(FacadeClientHistoric::Entries().back().type, 2);
    // The synthesis marks the family chosen.
    ASSERT_GE(Test().texte.GetItemsInContainer(), 1);
    EXPECT_EQ(Test().texte[0]->substr(0, 2), "> ");

    // Back on the cell: the stored results, the family preselected, no reading.
    Test().valeur_test = 1;
    dispatcher.Press(Key::_PREV);
    dispatcher.RunScript(6);
    ASSERT_EQ(Position(), "menu9960 2,1") << dispatcher.Log();
    const ParamTestGlobal* again = Shown();
    ASSERT_NE(again, nullptr) << dispatcher.Log();
    EXPECT_EQ(again->m_load_elements, 0);
    // The value set by hand just before the return shows that the second pass takes it from the
    // cell's stored data and does not start again from 0.
    EXPECT_EQ(again->valeur_test, 1);
    EXPECT_EQ(again->lignes.GetItemsInContainer(), 0);
    EXPECT_EQ(again->resultats.GetItemsInContainer(), 3);
    EXPECT_EQ(Test().zi_pushed, 0);
    EXPECT_EQ(Engine().Context->HasZi(), 0);
    const std::string log = dispatcher.Log();
    // The inner find gives the first reading; the outer one starts one character after it, so npos
    // means that the reading was not repeated.
    EXPECT_EQ(log.find("1->6 #35", log.find("1->6 #35") + 1), std::string::npos) << "no second reading";
}

TEST_F(GlobalTestCellsTest, NextPushesTheHiddenZonesAndMovesOn) {
    Reach("menu9960", kGlobalTest);
    Answer(Key::_NEXT);
    dispatcher.RunScript(3);
    EXPECT_EQ(Position(), "menu9960 3,1") << dispatcher.Log();
    // No family was chosen, so there are no zones of a chosen or context family, just those of the
    // hidden BSI.
    EXPECT_EQ(Zi(), std::vector<std::string>{"BSI_ERREUR"});
    // Three families are in the results, but hidden BSI gets no synthesis line, which leaves INJ
    // and ABS.
    EXPECT_EQ(Test().texte.GetItemsInContainer(), 2) << "the two shown families";
}

TEST_F(GlobalTestCellsTest, RestartKeepsTheCellAndTheStackAndAsksForTheTrace) {
    Reach("menu9960", kGlobalTest);
    const int depth = Engine().Context->GetDepth();
    Answer(Key::_RESTART);
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9960 2,1");
    // Unlike a chosen family or the next key, a restart pushes no zone element, so the depth is
    // the one measured before the answer.
    EXPECT_EQ(Engine().Context->GetDepth(), depth);
    EXPECT_NE(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr) << dispatcher.Log();
    EXPECT_NE(TraceTxt().find("$PH$61112\r\n"), std::string::npos);
}

TEST_F(GlobalTestCellsTest, AnotherKeyTriesTheUnnamedTreeAndShowsTheCellAgain) {
    Reach("menu9960", kGlobalTest);
    for (int key : {Key::_UNDEFINED, Key::_PRINT}) {
        Answer(key);
        dispatcher.Tick();
        dispatcher.Tick();
        EXPECT_EQ(Position(), "menu9960 2,1") << key;
        // Has to run until the card is pending again: the next turn of the loop queues its answer
        // for that new card.
        dispatcher.RunScript(4);
        const ParamTestGlobal* again = Shown();
        ASSERT_NE(again, nullptr) << dispatcher.Log();
        EXPECT_EQ(again->m_load_elements, 0) << "shown again by the second pass";
    }
}

TEST_F(GlobalTestCellsTest, ValidWithoutAValidChoiceKeepsTheCard) {
    Reach("menu9960", kGlobalTest);
    // The results hold three families, so valid indexes are 0 to 2: -1 is no choice, 3 the first
    // value past the end and 99 far outside.
    for (int item : {-1, 3, 99}) {
        IdCard* card = dispatcher.Pending(IdCard::_TESTGLOBAL);
        ASSERT_NE(card, nullptr);
        auto* answer = new StatusTestGlobal;
        answer->SetHitKey(Key(Key::_VALID));
        answer->item_choisi = item;
        // Puts the answer straight on the card and skips the queue, so that the reaction can be
        // called directly and its return value checked. Each turn replaces the answer of the turn
        // before.
        card->answer.reset(answer);
        EXPECT_EQ(Engine().React_To_TestGlobal(&dispatcher.Cards()), 0) << item;
        // The same pointer is expected, so the refused choice neither removes the card nor
        // replaces it with a new one.
        EXPECT_EQ(dispatcher.Pending(IdCard::_TESTGLOBAL), card) << item;
        EXPECT_EQ(Position(), "menu9960 2,1");
    }
}

TEST_F(GlobalTestCellsTest, PrevStepsBackAndClearsTheContextsResults) {
    Reach("menu9960", kGlobalTest);
    Answer(Key::_PREV);
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9960 1,1");
    // The step back drops the stored results, whereas entering a family keeps them for the second
    // pass.
    EXPECT_EQ(Engine().Context->GetResultatsTestGlobal(), nullptr);
    EXPECT_EQ(Engine().Context->HasFonction(), 0) << "the function element goes with the step back";
}

TEST_F(GlobalTestCellsTest, TheDemoGlobalTestEntersTheChosenFamilyThenPreparesTheNewVehicle) {
    ASSERT_EQ(dispatcher.Load("menu0000"), 1);
    dispatcher.AnswerStatus(IdCard::_MEMOTRACE);
    dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
    dispatcher.Answer(IdCard::_CONTEXTEITEM, [](const IdCard& card) {
        auto* answer = new StatusContexteItems;
        // Hands the request's own items back with the first one marked. The cast is to a
        // reference, so a card with another request type throws instead of giving null.
        answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
        answer->items[0]->selected = 1; // DEMO BERLINE
        return answer;
    });
    // The vehicle chosen is identified before its families are read.
    dispatcher.Answer(IdCard::_IDENTIFICATION, [](const IdCard& card) {
        auto* answer = new StatusIdentificationVehicule;
        const auto& request = dynamic_cast<const ParamIdentificationVehicule&>(*card.request);
        // Just the chosen vehicle gets a system and an internal name; a request for another one is
        // answered with an empty identification.
        if (request.m_Car.NameOf == "DEMO BERLINE") {
            answer->systemes.Add("INJ");
            answer->NomInterne = "ZK";
        }
        return answer;
    });
    dispatcher.Press(Key::_VALID); // the welcome cell
    dispatcher.Choose(3);          // the global test of the root menu
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "menu0040 3,1") << dispatcher.Log();
    EXPECT_EQ(Engine().Context->GetNomInterne(), "ZK");
    const ParamTestGlobal* request = Shown();
    ASSERT_NE(request, nullptr) << dispatcher.Log();
    std::vector<std::string> families;
    for (int i = 0; i < request->resultats.GetItemsInContainer(); ++i)
        families.push_back(request->resultats[i]->famille + (request->resultats[i]->affiche ? "" : " hidden"));
    EXPECT_EQ(families, (std::vector<std::string>{"INJ", "ABS", "BSI", "CLIM", "AIRBAG"}))
        << "every family read is listed";
    EXPECT_EQ(KeysOf(request->keys), "4,8,21,32,7,12");

    Answer(Key::_VALID, 0, {"INJ : $C$INJ_V3 $PV$DEMO"});
    dispatcher.RunScript(6);
    ASSERT_EQ(Position(), "menu0041 1,1") << dispatcher.Log();
    EXPECT_EQ(Zi(), (std::vector<std::string>{"INJ_ERREUR", "BSI_ERREUR"}));
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(6);
    EXPECT_EQ(Position().substr(0, 8), "menu0003") << dispatcher.Log();

    // Back to the results, on to the new vehicle's global test.
    ASSERT_EQ(dispatcher.Load("menu0040"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(20);
    ASSERT_EQ(Position(), "menu0040 3,1") << dispatcher.Log();
    Answer(Key::_NEXT);
    dispatcher.RunScript(6);
    ASSERT_EQ(Position(), "menu0040 4,1") << dispatcher.Log();
    // Checked before the handler below is registered: with an answer ready, the card could be
    // consumed before the test sees it pending.
    ASSERT_NE(dispatcher.Pending(IdCard::_TESTGLOBALPVN), nullptr) << dispatcher.Log();
    dispatcher.Answer(IdCard::_TESTGLOBALPVN, [](const IdCard&) {
        auto* answer = new StatusTestGlobalPVN;
        answer->DescripteursZI.Add("INJ : $C$INJ_V3 $PD$D1");
        return answer;
    });
    dispatcher.RunScript(6);
    EXPECT_EQ(Position(), "menu0040 5,1") << dispatcher.Log();
    // INJ has a zone line, so its name uses the version in it, PVN_INJ_V3. The other families have
    // no line and fall back to their own names, as in PVN_ABS.
    EXPECT_EQ(Lines(Engine().Context->GetTop()->GetPvn()),
              (std::vector<std::string>{"PVN_INJ_V3", "PVN_ABS", "PVN_BSI", "PVN_CLIM", "PVN_AIRBAG"}));
}

// ---------------------------------------------------------------- evaluation

class GlobalTestEvaluationTest : public GlobalTestCellsTest {
protected:
    // Places the engine on 2,1 directly instead of walking there, so no request is pending and
    // Evaluate can supply its own. testCell must be set here because Reach is not called.
    void SetUp() override {
        GlobalTestCellsTest::SetUp();
        WriteTree("menu9960", kGlobalTest);
        ASSERT_EQ(dispatcher.Load("menu9960"), 1);
        Engine().Context->PushCommercialType("ZKBERL01", 0);
        StandOn(At(2, 1));
        testCell = Current();
    }
    // Evaluates the answer on the results of those families; the communication status.
    int Evaluate(std::initializer_list<Family> families, const StatusTestGlobal& answer) {
        // The request is new on each call, but Test() is the cell's data and keeps what earlier
        // calls changed, such as the ZAVUZEV state.
        ParamTestGlobal request(&Test().familles_test);
        AddResults(request.resultats, families);
        // Emptied first so that the list holds the hidden families of this call alone.
        hidden = ListString();
        return Engine().EvaluateTestGlobal(answer, Test(), request, hidden);
    }
    // The names and states are parallel lists, matched by index. A declared family without a state
    // gives an empty string, which differs from "(not declared)".
    std::string State(const std::string& family) {
        SetOfDescrs& names = Engine().Context->GetFamillesTestGlobal();
        SetOfDescrs& states = Engine().Context->GetEtatsFamillesTestGlobal();
        for (int i = 0; i < names.GetItemsInContainer(); ++i)
            if (*names[i] == family) return *states[i];
        return "(not declared)";
    }
    ListString hidden;
};

TEST_F(GlobalTestEvaluationTest, EachFamilysDescriptionDecidesItsStateAndTheOutcome) {
    const struct {
        const char* family;
        std::vector<const char*> zones;
        bool zoneError;
        bool faultError;
        const char* state;
        int good;
    } cases[] = {
        {"INJ", {"INJ : $C$INJ_V3 $M$QV10 $PD$D1|D2 $PV$ZKBERL01"}, false, false, "INJ_V3  QV10 D1 D2", 1},
        {"INJ", {"INJ : $C$INJ_V3 $PD$D1"}, true, false, "", 0},      // zone reading failed
        {"INJ", {"INJ : $C$INJ_V3 $PD$D1"}, false, true, "INJ_V3  D1", 0}, // fault reading failed
        {"INJ", {}, false, false, "", 0},                               // no description line
        {"INJ", {"INJ : $C$INJ_V3 $M$QV10"}, false, false, "", 0},      // neither versions nor descriptors
        {"INJ", {"INJ : $C$NEW_VERSION $PD$D1"}, false, false, "NEW_VERSION", 0},
        {"INJ", {"INJ : $C$INJ_V3 $PV$Y9OTHER1|Z8OTHER2"}, false, false, "", 0}, // other vehicles
        {"INJ", {"INJ: $C$INJ_V3 $PD$D1"}, false, false, "", 0},        // no blank before ":"
        {"INJ", {"XINJ : $C$X $PD$X", "INJ : $C$A|B $PD$D1", "INJ : $C$C $PD$D2"}, false, false, "A B  D1", 1},
        {"TOIT", {"TOIT : $C$T1 $PV$ZKBERL01XX"}, false, false, "T1 ", 1}, // eight characters compared
    };
    // In the row with three lines, "XINJ" is skipped because the whole name must match, the first
    // "INJ" line gives "A B  D1", and the second is ignored. In the last row ZKBERL01XX still
    // matches ZKBERL01, since the first eight characters agree. NEW_VERSION fills the state yet
    // gives outcome 0, so state and outcome must be checked separately.
    for (const auto& c : cases) {
        StatusTestGlobal answer;
        for (const char* z : c.zones)
            answer.DescripteursZI.Add(z);
        if (c.zoneError) answer.FamillesErreurZI.Add(c.family);
        if (c.faultError) answer.FamillesErreurDef.Add(c.family);
        EXPECT_EQ(Evaluate({{c.family}}, answer), c.good) << c.family << " " << (c.zones.empty() ? "" : c.zones[0]);
        EXPECT_EQ(State(c.family), c.state) << (c.zones.empty() ? "" : c.zones[0]);
        EXPECT_EQ(Engine().Context->HasResultatsTestGlobal(), 1);
        ASSERT_NE(Engine().Context->GetResultatsTestGlobal(), nullptr);
        // Still one result after several evaluations: each call replaces the context's results and
        // does not add to them.
        EXPECT_EQ(Engine().Context->GetResultatsTestGlobal()->GetItemsInContainer(), 1);
    }
    // The declared families of the vehicle, each once.
    EXPECT_EQ(Lines(Engine().Context->GetFamillesTestGlobal()),
              (std::vector<std::string>{"INJ", "ABS", "BSI", "AIRBAG", "CLIM", "TOIT"}));
}

TEST_F(GlobalTestEvaluationTest, AnErrorOfTheBodyControllerMakesTheTestNotGood) {
    SetOfDescrs systems;
    systems.Add("BSI_ERREUR");
    SetOfDescrs none;
    // The same answer without this system gives a good outcome. The state of INJ is filled in all
    // the same, so the error affects the outcome and not the family's description.
    Engine().Context->PushIdentification(systems, none, "", "ZK", "", "");
    StatusTestGlobal answer;
    answer.DescripteursZI.Add("INJ : $C$INJ_V3 $PD$D1");
    EXPECT_EQ(Evaluate({{"INJ"}}, answer), 0);
    EXPECT_EQ(State("INJ"), "INJ_V3  D1");
}

TEST_F(GlobalTestEvaluationTest, TheZavuzevStateFollowsTheOutcomeOnce) {
    // Stays without zone lines, so INJ has no description and the outcome is 0.
    StatusTestGlobal bad;
    StatusTestGlobal good;
    good.DescripteursZI.Add("INJ : $C$INJ_V3 $PD$D1");
    // A reference into the cell's data, so the state lasts from one evaluation to the next and
    // each case has to set it first.
    TestGlobalFonction& function = *Test().fonction;
    const struct {
        int before;
        const StatusTestGlobal* answer;
        int after;
    } cases[] = {
        {TestGlobalFonction::ZAVUZEV_DISPONIBLE, &good, TestGlobalFonction::ZAVUZEV_DISPONIBLE},
        {TestGlobalFonction::ZAVUZEV_DISPONIBLE, &bad, TestGlobalFonction::ZAVUZEV_ERREUR_COM},
        {TestGlobalFonction::ZAVUZEV_ERREUR_COM, &good, TestGlobalFonction::ZAVUZEV_ERREUR_COM},
        {TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE, &bad, TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE},
        {TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE, &good, TestGlobalFonction::ZAVUZEV_NON_DISPONIBLE},
    };
    // One change is possible, from DISPONIBLE to ERREUR_COM on a bad outcome. A later good outcome
    // does not restore it, and NON_DISPONIBLE stays whatever the outcome.
    for (const auto& c : cases) {
        function.etat_zavuzev = c.before;
        Evaluate({{"INJ"}}, *c.answer);
        EXPECT_EQ(function.etat_zavuzev, c.after) << c.before;
    }
}

TEST_F(GlobalTestEvaluationTest, OptionsHiddenZonesAndSynthesisLines) {
    StatusTestGlobal answer;
    // Empty items are dropped: "CLIM||RADIO|" gives CLIM and RADIO, and the lone "|" of BSI gives
    // nothing. The $PO$ field may stand before or after $PD$.
    answer.DescripteursZI.Add("INJ : $C$INJ_V3 $PO$CLIM||RADIO| $PD$D1");
    answer.DescripteursZI.Add("ABS : $C$ABS1 $PD$D2 $PO$ATTELAGE");
    answer.DescripteursZI.Add("BSI : $PO$|");
    answer.SetHitKey(Key(Key::_VALID));
    Evaluate({{"INJ"}, {"BSI", 0}, {"ABS"}, {"AIRBAG", 0}}, answer);
    EXPECT_EQ(Lines(Engine().Context->GetDescrsTestGlobal()), (std::vector<std::string>{"CLIM", "RADIO", "ATTELAGE"}));
    EXPECT_EQ(Lines(hidden), (std::vector<std::string>{"BSI_ERREUR", "AIRBAG_ERREUR"}));
    EXPECT_EQ(Engine().Current_Calculo.Familly, "AIRBAG") << "left at the last hidden family";
    // The index counts hidden families too: in INJ, BSI, ABS, AIRBAG, item 2 is ABS, although it
    // is the second line shown. With the next key the same index marks nothing.
    EXPECT_EQ(Lines(Action_React::TestGlobalSynthesis(Test(), Key::_VALID, 2)),
              (std::vector<std::string>{"lib INJ : zi loc dist", "> lib ABS : zi loc dist"}));
    EXPECT_EQ(Lines(Action_React::TestGlobalSynthesis(Test(), Key::_NEXT, 2)),
              (std::vector<std::string>{"lib INJ : zi loc dist", "lib ABS : zi loc dist"}));
}

// Needs no fixture, since both functions are called on Action_React itself with lists built here.
TEST(GlobalTestDescriptionTest, LinesAreReadWithinThemselves) {
    const struct {
        const char* line;
        const char* family;
        std::vector<std::string> items;
    } cases[] = {
        {"INJ : $C$A $PD$B", "INJ", {"$C$A", "$PD$B"}},
        {"INJ : $C$A  $PD$B", "INJ", {"$C$A", "", "$PD$B"}},
        {"INJ :", "INJ", {""}},
        {"INJ : ", "INJ", {""}},
        {": $C$A", "", {"$C$A"}},
        {":", "", {""}},
        {"INJ", "INJ", {}},
        {"inj : $C$A", "INJ", {}},
    };
    // Items are split at single blanks after the colon, so two blanks leave an empty item between
    // them. A colon with nothing behind it gives one empty item, a line without a colon gives
    // none, and "inj" matches INJ.
    for (const auto& c : cases) {
        ListString lines;
        lines.Add(c.line);
        EXPECT_EQ(Lines(Action_React::FamilyZiDescription(c.family, lines, 0)), c.items) << c.line;
    }
    ListString options;
    options.Add("$PO$");
    options.Add("X $PO$ A|B");
    options.Add("$PO$|\tX\t||Y Z");
    // The first two lines give nothing: one is empty after the tag, the other has a blank there,
    // which ends the field before "A|B". In the third, tabs around X are stripped, empty items
    // dropped, and Z lies beyond the blank after Y.
    EXPECT_EQ(Lines(Action_React::TestGlobalOptions(options)), (std::vector<std::string>{"X", "Y"}));
}

// ---------------------------------------------------------------- PVN global test

class PvnGlobalTestCellsTest : public GlobalTestCellsTest {
protected:
    void SetUp() override {
        GlobalTestCellsTest::SetUp();
        // Holds a single answer where the base fixture has a queue. While pvnAnswer is null the
        // card stays pending, so a test can read its request.
        dispatcher.Answer(IdCard::_TESTGLOBALPVN, [this](const IdCard&) -> Status* {
            if (!pvnAnswer) return nullptr;
            Status* answer = pvnAnswer;
            // Cleared as the answer is handed over, so that TearDown does not delete it as well.
            pvnAnswer = nullptr;
            return answer;
        });
    }
    void TearDown() override {
        delete pvnAnswer;
        GlobalTestCellsTest::TearDown();
    }
    // Reacts to an answered PVN test of those families and zone lines.
    void React(std::initializer_list<const char*> families, std::initializer_list<const char*> zones, int key) {
        // Builds an already answered card by hand, addressed from engine to screen, so the
        // reaction runs without the request passes.
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        auto* request = new ParamTestGlobalPVN;
        for (const char* f : families) {
            auto* r = new ResultatTestGlobal;
            r->famille = f;
            request->resultats.Add(r);
        }
        card->request = request;
        auto* answer = new StatusTestGlobalPVN;
        answer->SetHitKey(Key(key));
        answer->DescripteursZI = List(zones);
        card->answer.reset(answer);
        dispatcher.Cards().Add(card);
        // The reaction is expected to return 1 and to consume the card whatever the key, even when
        // there is no next cell to move to.
        EXPECT_EQ(Engine().React_To_TestGlobalPvn(&dispatcher.Cards()), 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_TESTGLOBALPVN), nullptr);
    }
    StatusTestGlobalPVN* pvnAnswer = nullptr;
};

TEST_F(PvnGlobalTestCellsTest, TheFirstPassAsksForTheFamiliesWithoutKeys) {
    Reach("menu9966", kPvnGlobalTest);
    const IdCard* card = dispatcher.Pending(IdCard::_TESTGLOBALPVN);
    ASSERT_NE(card, nullptr) << dispatcher.Log();
    const auto* request = dynamic_cast<const ParamTestGlobalPVN*>(card->request);
    ASSERT_NE(request, nullptr);
    // No keys are offered, which fits the reaction moving on alike for the keys tried in the next
    // test.
    EXPECT_EQ(request->keys.GetItemsInContainer(), 0);
    EXPECT_EQ(request->resultats.GetItemsInContainer(), 6);
    EXPECT_EQ(request->m_Car.NameOf, "ZKBERL01");
    EXPECT_NE(inst.Debug().find("Action_Do::Exec_Treat_TestGlobalPVNFirst => Add "), std::string::npos);
    EXPECT_NE(dispatcher.Log().find("1->6 #35"), std::string::npos);
}

TEST_F(PvnGlobalTestCellsTest, AnyKeyPushesOneNamePerFamilyAndMovesOn) {
    WriteTree("menu9966", kPvnGlobalTest);
    ASSERT_EQ(dispatcher.Load("menu9966"), 1);
    for (int key : {Key::_PREV, Key::_RESTART, Key::_UNDEFINED}) {
        // The reaction of the previous turn left the engine on 3,1, so it is put back on the PVN
        // cell each time.
        StandOn(At(2, 1));
        React({"ABS  ", "INJ", "BSI", "CLIM", "TOIT"},
              {"INJ : $C$INJ_A|INJ_B $PD$D1", "BSI : $PD$D2", "CLIM : $C$NEW_VERSION $PD$D3", "TOIT : $C$T1"}, key);
        EXPECT_EQ(Position(), "menu9966 3,1") << key;
        // "ABS  " loses its trailing blanks and, having no line, keeps its own name. INJ takes
        // both versions, "INJ_A INJ_B". BSI has a line without $C$, which leaves a bare "PVN_".
        // CLIM with NEW_VERSION and TOIT with $C$ alone fall back to the family name.
        EXPECT_EQ(Lines(Engine().Context->GetTop()->GetPvn()),
                  (std::vector<std::string>{"PVN_ABS", "PVN_INJ_A INJ_B", "PVN_", "PVN_CLIM", "PVN_TOIT"}))
            << key;
        // Still five after several reactions, so the cell's results are replaced each time and do
        // not pile up.
        EXPECT_EQ(At(2, 1)->Content->ExecDatas.TestGlobalPVN->resultats.GetItemsInContainer(), 5);
    }
    EXPECT_NE(inst.Debug().find("   Correspondance trouvée : INJ"), std::string::npos);
}

TEST_F(PvnGlobalTestCellsTest, NoFamilyGivesAnEmptyElementAndNoNextCellKeepsTheCell) {
    WriteTree("menu9966", kPvnGlobalTest);
    ASSERT_EQ(dispatcher.Load("menu9966"), 1);
    StandOn(At(2, 1));
    React({}, {}, Key::_VALID);
    // The element is pushed even without families; it just holds no lines.
    EXPECT_EQ(Lines(Engine().Context->GetTop()->GetPvn()), std::vector<std::string>{});
    StandOn(At(3, 1));
    // The result cell has no PVN test of its own, so one is created for the reaction to store its
    // results in.
    At(3, 1)->Content->ExecDatas.TestGlobalPVN = std::make_unique<TestGlobal>();
    React({"INJ"}, {}, Key::_VALID);
    // 3,1 has no destination, so the engine stays where it is, though React still expects the
    // answer to be accepted and its card removed.
    EXPECT_EQ(Position(), "menu9966 3,1");
}

} // namespace
