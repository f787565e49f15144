// Remote-services cells: the Internet link and the trees its answer names, the remote update, the
// connection screen by functionality and key, every Internet-access answer with its follow-up,
// the fetched files deleted only in the download folder, and the link released after failures.
#include "base/CGestionSTC.h"
#include "base/StringTripperParams.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "engine_support.h"
#include "support/sgml.h"
#include "tree/Contexte.h"
#include "win/winsys.h"

#include <memory>

namespace {

// Gives the four lines of one paragraph holding a single phrase. The phrase has no text of its
// own, only its code, which keeps the trees below short.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
// Builds an ACT cell at column 1 whose exit is also at column 1, so a cell is known by its line
// alone. Act(2, 3, ...) sits at 2,1 and leads to 3,1.
Strings Act(int line, int to, const Strings& body) {
    return Cat({{"<act poslig=" + std::to_string(line) + " poscol=1 destl=" + std::to_string(to) + " destc=1>"},
                body,
                {"</act>"}});
}

// 2 the link, 3 a plain cell, 4 a test (YES 5, NO 6), 7 the remote update, 8 a plain cell.
const Strings kTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    Act(2, 3, {"<inet link=\"URLVESK\">", "</inet>"}),
    Act(3, 4, Par(960005)),
    {"<test poslig=4 poscol=1 destouil=5 destouic=1 destnonl=6 destnonc=1>"},
    Par(960006),
    {"</test>", "<result poslig=5 poscol=1>"},
    Par(960009),
    {"</result>", "<result poslig=6 poscol=1>"},
    Par(960010),
    {"</result>"},
    Act(7, 8, {"<majdistance>", "</majdistance>"}),
    Act(8, 3, Par(960005)),
});

// A further tree that an Internet link may name.
const Strings kFurther =
    Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"}, Par(960001), {"</debut>"}, Act(2, 1, Par(960005))});

// Fixture for testing one reaction of the engine at a time. A test stands on a cell with On, fills
// that cell's payloads if it needs them, queues a card that already carries its answer, and calls
// the matching React_To method. It then reads the outcome from the current cell, the cards left in
// the queue and the remote-services link. No screen or communication side takes part, so the
// answers are exactly what the test wrote.
class RemoteCellsTest : public EngineTest {
protected:
    // The base fixture comes first because Write needs its instance folder, and the trees must be
    // on disk before Load reads them. The link singleton is freed last so that a test starts
    // without one left by an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        Write("menu9960", kTree);
        Write("menu9961", kFurther);
        // This tree leads to menu9960 through its second cell, which lets a test open menu9960
        // with another menu still open behind it.
        Write("menu0160", Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"},
                               Par(960001),
                               {"</debut>"},
                               {"<lien poslig=2 poscol=1 numfich=menu9960>", "</lien>"}}));
        ASSERT_EQ(dispatcher.Load("menu9960"), 1);
        // This VIN differs from the default ones of Connection (VF7ECRAN) and Access (VF7ACCES),
        // so an expected VIN tells whether it came from the context, the screen or the access.
        Engine().Context->SetVIN("VF7CONTEXTE");
        Engine().Current_Calculo.Familly = "INJ";
        Engine().Current_Calculo.AccurateType = "INJ2004";
        CGestionSTC::freeInstance();
    }
    // Frees the link before the base fixture is torn down, the reverse of the order in which
    // things were built.
    void TearDown() override {
        CGestionSTC::freeInstance();
        EngineTest::TearDown();
    }
    // Writes the lines as a tree file in the folder given by characters 5 and 6 of the name:
    // menu9960 goes to DATA/MENU/99/menu9960.S. A name shorter than four characters would make
    // substr throw.
    void Write(const std::string& name, const Strings& cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text + "</cel>\r\n");
    }
    List_IdCard& Cards() { return dispatcher.Cards(); }
    // Places the engine on the cell at that line, as if it had been reached from the entry cell. A
    // single step back therefore lands on 1,1, which the tests use as proof of one. The flush lets
    // them count cards from zero. The static Tree::RetourArriere and the cell's payloads are left
    // as they were.
    void On(int line) {
        TreeCell* entry = At(1, 1);
        StandOn(At(line, 1));
        Current()->Previous_Cell = entry;
        Cards().Flush();
    }
    // The cell's payloads of automatic coding and remote download, with texts of their own.
    void WithPayloads() {
        // The payloads go to the current cell, so On must be called first. Both objects are built
        // anew, which clears what an earlier round left in m_sVIN, m_sErreur or m_sFichier and
        // ends the life of any pointer to the old ones.
        Exec& exec = Current()->Content->ExecDatas;
        exec.TelecodageAuto = std::make_unique<TelecodageAuto>();
        exec.TelecodageAuto->m_sRefHard = "HARD3";
        exec.TelecodageAuto->m_sRefSoft = "SOFT4";
        exec.TelecodageAuto->m_sPartNumber = "PN5";
        // Both payloads have a part number, PN5 in the coding one and MMC1 here. The different
        // texts show which payload a request was filled from.
        exec.TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
        TelechargementCalcDistance& d = *exec.TchgtCalcDistance;
        d.m_sFour = "F1";
        d.m_sSyst = "S2";
        d.m_sApli = "A3";
        d.m_sVers = "V4";
        d.m_sEdit = "E5";
        d.m_sPartNumber = "MMC1";
        d.m_sCodeIso = "ISO2";
        d.m_sRefHardFiat = "RH3";
        d.m_sVersionHard = "VH4";
        d.m_sRefSoftFiat = "RS5";
        d.m_sVersionSoft = "VS6";
        d.m_sRefHomologation = "HOM7";
        // This text comes back as the balise of the download requests.
        d.fonction.text = "TELECH_INJ";
    }
    // A card of the engine with that request, answered with that answer.
    void Answered(GivenParam* request, Status* answer, int addressee = IdCard::SCREEN) {
        // The answer is in place before the card joins the queue, so a React_To method can be
        // called straight after. The card takes ownership of the answer through reset; the caller
        // must not delete it or reuse it for a second card.
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        card->request = request;
        card->answer.reset(answer);
        Cards().Add(card);
    }
    // Builds the answer of the connection screen: the key pressed and the VIN confirmed there.
    static StatusEcranBranchement* Connection(int key, const std::string& vin = "VF7ECRAN") {
        auto* answer = new StatusEcranBranchement;
        answer->SetHitKey(Key(key));
        answer->vin = vin;
        return answer;
    }
    // The connection screen of that functionality answered with the key, and the reaction.
    void Branch(int code, int key) {
        // An ASSERT in a helper leaves only the helper, so after a failure here the calling test
        // still runs on. The last check shows that the reaction took the answered card out of the
        // queue.
        auto* request = new ParamEcranBranchement;
        request->fonctionnalite = code;
        Answered(request, Connection(key));
        ASSERT_EQ(Engine().React_To_Branchement(&Cards()), 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_ECRAN_BRANCHEMENT), nullptr);
    }
    // By default the answer holds no key and no error code. Tests for a failure give the key,
    // because on failure the key decides where the engine goes.
    static StatusInternet* Result(int ok, int key = Key::_UNDEFINED, const std::string& error = "") {
        auto* answer = new StatusInternet;
        answer->ok = ok;
        answer->SetHitKey(Key(key));
        answer->code_erreur = error;
        return answer;
    }
    // The VIN given here belongs to the access itself, and several follow-ups must carry it on
    // instead of the context's VIN.
    static ParamInternet* Access(int code, const std::string& vin = "VF7ACCES") {
        auto* request = new ParamInternet;
        request->fonctionnalite = code;
        request->vin = vin;
        return request;
    }
    // The Internet access of that request answered, and the reaction.
    void Internet(ParamInternet* request, StatusInternet* answer) {
        // Works as Branch does, for an Internet access. The request and the answer must be new
        // objects, since both are handed to a card.
        Answered(request, answer);
        ASSERT_EQ(Engine().React_To_Internet(&Cards()), 1);
        // A reaction may queue a new access of the same kind, as a retry or a single download
        // does. So the check does not ask for an empty place, only that no access card still
        // holding an answer is left.
        EXPECT_EQ(dispatcher.Pending(IdCard::_ACCES_INTERNET) && dispatcher.Pending(IdCard::_ACCES_INTERNET)->answer,
                  false);
    }
    // Returns null both when no such card is pending and when its request is of another class, so
    // a non-null result checks the two at once. The pointer belongs to the card and must not be
    // used after the next On, which flushes the queue.
    template <class T> const T* Request(int code) {
        const IdCard* card = dispatcher.Pending(code);
        return card ? dynamic_cast<const T*>(card->request) : nullptr;
    }
    // Gives tree and position as one text, such as "menu9960 3,1", so that a single comparison
    // catches a wrong tree as well as a wrong cell.
    std::string Where() {
        return Current()->Owner_Tree->Name + " " + std::to_string(Current()->Position.line) + "," +
               std::to_string(Current()->Position.column);
    }
    // The vehicle of the context: commercial type, internal name and 16-way socket.
    void Vehicle() {
        // The commercial type and the internal name differ, so a request shows which of the two it
        // was given. The flag 1 lets tests tell a request that carries the context's socket flag
        // from one that sends a fixed 0.
        Engine().Context->PushCommercialType("DEMO BERLINE", 1);
        Engine().Context->RajoutNomInterne("ZK", 1);
    }
    // Marks the remote-services link: a link released since has lost the mark.
    static void MarkLink() { CGestionSTC::getInstance()->m_iTouche = 4242; }
    // Asks through getInstance, which supplies an instance even after a release. What is tested is
    // therefore the mark on it, not whether an instance exists.
    static bool LinkKept() { return CGestionSTC::getInstance()->m_iTouche == 4242; }
};

// ---------------------------------------------------------------- Internet link

TEST_F(RemoteCellsTest, TheLinkCellAsksForItsLinkAndAnEmptyAnswerMovesOn) {
    // The link key URLVESK comes from the inet tag of cell 2 and must reach the request unchanged.
    On(2);
    ASSERT_EQ(Engine().Exec_Treat_LanceInet(&Cards()), 1);
    const auto* request = Request<ParamInet>(IdCard::_LANCE_INET);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->url_key, "URLVESK");
    EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_INET)->addressee, IdCard::SCREEN);
    // An empty tree name, or an answer of another class, moves on.
    for (bool foreign : {false, true}) {
        // On is needed in both rounds, because the first answer has already moved the engine on to
        // cell 3 and the second must start from the link cell again.
        On(2);
        // The cast gives both branches the common type Status*. A plain Status makes the engine's
        // check of the answer's class fail, while a StatusInet with default fields passes it but
        // names no tree.
        Answered(new ParamInet, foreign ? new Status : static_cast<Status*>(new StatusInet));
        ASSERT_EQ(Engine().React_To_LanceInet(&Cards()), 1);
        EXPECT_EQ(Where(), "menu9960 3,1") << foreign;
        EXPECT_EQ(Cards().GetItemsInContainer(), 0);
    }
}

// Covers the three outcomes of an answer that names a tree: the tree is already open further back,
// it is new, or it cannot be loaded.
TEST_F(RemoteCellsTest, ALinkAnswerEntersTheTreeItNames) {
    // A menu tree open further back: an empty title card and that menu reloaded as the only tree.
    ASSERT_EQ(dispatcher.Load("menu0160"), 1);
    // Taken before the move, because Current then gives the lien cell and later the entry of the
    // second tree.
    TreeCell* first = Current();
    StandOn(At(2, 1));
    Current()->Previous_Cell = first;
    // Opens menu9960 on top of menu0160 without closing it, unlike dispatcher.Load. The link cell
    // is then reached with two trees open, which is what the first case needs.
    ASSERT_EQ(Engine().LoadTreeFile("menu9960", 2), 1);
    TreeCell* entry = Current();
    StandOn(At(2, 1));
    Current()->Previous_Cell = entry;
    auto* answer = new StatusInet;
    // Names the tree opened first, so the engine returns to that menu's entry instead of stacking
    // it a second time.
    answer->derouler_descriptif_synoptique = "menu0160";
    Answered(new ParamInet, answer);
    ASSERT_EQ(Engine().React_To_LanceInet(&Cards()), 1);
    EXPECT_EQ(Where(), "menu0160 1,1");
    const auto* title = Request<ParamTitleTree>(IdCard::_DISPLAYTREETITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->title_lines.IsEmpty());

    // Another name: loaded as a tree of kind 5 with the answer's title as its only line.
    ASSERT_EQ(dispatcher.Load("menu9960"), 1);
    // The first case left menu0160 as the current tree, so menu9960 had to be loaded again before
    // standing on its link cell.
    On(2);
    answer = new StatusInet;
    answer->derouler_descriptif_synoptique = "menu9961";
    answer->textes_fonction = "Schémas électriques";
    Answered(new ParamInet, answer);
    ASSERT_EQ(Engine().React_To_LanceInet(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9961 1,1");
    EXPECT_EQ(Current()->Owner_Tree->Kind, 5);
    // The new tree is entered going forward. A flag left at 1 would make the next step walk back
    // out of it.
    EXPECT_EQ(Tree::RetourArriere, 0);
    title = Request<ParamTitleTree>(IdCard::_DISPLAYTREETITLE);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->title_lines.GetItemsInContainer(), 1);
    EXPECT_EQ(*title->title_lines[0], "Schémas électriques");

    // A tree that cannot be loaded: the link cell is left by a step back at the next step.
    ASSERT_EQ(dispatcher.Load("menu9960"), 1);
    On(2);
    answer = new StatusInet;
    // The fixture writes no menu9969, so loading it fails. The reaction still returns 1 and stays
    // on the link cell; it only sets the flag for walking back.
    answer->derouler_descriptif_synoptique = "menu9969";
    Answered(new ParamInet, answer);
    ASSERT_EQ(Engine().React_To_LanceInet(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9960 2,1");
    EXPECT_EQ(Tree::RetourArriere, 1);
    // With the flag set, Do_Cell goes to the previous cell instead of running the link cell.
    // Without it the same link would be asked for again, and the last check shows that no such
    // card was sent.
    ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9960 1,1");
    EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_INET), nullptr);
}

TEST_F(RemoteCellsTest, WalkingBackPassesTheLinkCell) {
    On(2);
    // Sets by hand the flag that a failed load sets, to show that Do_Cell looks at it before it
    // treats the cell as a link.
    Tree::RetourArriere = 1;
    ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9960 1,1");
    EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_INET), nullptr);
    // A cell without link is no link cell.
    On(3);
    // The result -1 means that the cell is not of the kind this method treats, as opposed to 1 for
    // a cell it has handled.
    EXPECT_EQ(Engine().Exec_Treat_LanceInetSecond(&Cards()), -1);
}

// ---------------------------------------------------------------- remote update and connection

TEST_F(RemoteCellsTest, TheRemoteUpdateAsksTheConnectionAndItsValidationSendsAnEmptyAccess) {
    // Follows the remote update over two steps: the cell asks for the connection screen, then its
    // validation sends the access.
    On(7);
    ASSERT_EQ(Engine().Exec_Treat_Majdistance(&Cards()), 1);
    const auto* screen = Request<ParamEcranBranchement>(IdCard::_ECRAN_BRANCHEMENT);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fonctionnalite, GivenParam::MAJ_DISTANCE);
    EXPECT_TRUE(screen->message.empty());
    EXPECT_TRUE(screen->vin.empty());
    Cards().Flush();
    // The payloads are filled only to prove that they are not used. With the context's ECU and VIN
    // and the screen's VF7ECRAN also at hand, the empty texts below show that this access takes
    // nothing from them.
    WithPayloads();
    Branch(GivenParam::MAJ_DISTANCE, Key::_VALID);
    const auto* access = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->fonctionnalite, 2);
    for (const std::string* text :
         {&access->vin, &access->famille_calculo, &access->type_calculo, &access->designation_vehicule,
          &access->nom_interne, &access->m_sRefSoft, &access->m_sRefHard, &access->m_sFour, &access->m_sEdit,
          &access->m_sPartNumber, &access->ident_13, &access->ident_18})
        EXPECT_TRUE(text->empty()) << *text;
    // A cell without the flag is no remote-update cell.
    On(8);
    // The same -1 as for the link cell: cell 8 has no majdistance tag, so the method declines it.
    EXPECT_EQ(Engine().Exec_Treat_Majdistance(&Cards()), -1);
}

TEST_F(RemoteCellsTest, TheConnectionScreenKeyRestartsStepsBackOrAsksTheVinByHand) {
    for (int code : {1, 2, 3, 6, 8, 10}) {
        // RESTART, whatever the code: the trace lines and the trace screen with its restart flag.
        On(3);
        // The trace text grows from one code to the next, so its length is noted and only what
        // this reaction added is compared.
        const std::string before = TraceTxt();
        Branch(code, Key::_RESTART);
        EXPECT_EQ(TraceTxt().substr(before.size()), "$PH$61112\r\n\r\n") << code;
        const auto* trace = Request<ParamTraceEvoluee>(IdCard::_MEMOTRACE);
        ASSERT_NE(trace, nullptr) << code;
        EXPECT_EQ(trace->end_of_session, 1);
        EXPECT_EQ(Where(), "menu9960 3,1");

        // PREV: the VIN by hand for coding, downloads and compatibility management.
        On(3);
        // On has just flushed the trace card of the RESTART half, so what Request finds next can
        // only come from the PREV key.
        Branch(code, Key::_PREV);
        const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
        // Of the codes tried, 2 and 10 are the ones that do not offer entry by hand; for them PREV
        // steps back to the entry cell, while the others stay and wait for the VIN.
        const bool byHand = code == 1 || code == 3 || code == 6 || code == 8;
        ASSERT_EQ(entry != nullptr, byHand) << code;
        if (byHand) {
            // The entry starts from the VIN that the connection screen returned, and keeps the
            // functionality code so that the later answer can be tied to it.
            EXPECT_EQ(entry->vin, "VF7ECRAN");
            EXPECT_EQ(entry->fonctionnalite, code);
            EXPECT_EQ(entry->ask_connection, 0);
            EXPECT_EQ(entry->message, "@P125102-THESAU@\\*@T.@\\n@P78759-THESAU@T.");
        }
        EXPECT_EQ(Where(), byHand ? "menu9960 3,1" : "menu9960 1,1") << code;
    }
}

TEST_F(RemoteCellsTest, AValidatedConnectionSendsTheAccessOfItsFunctionality) {
    Vehicle();
    // Validating the screen with one of these codes sends no card and does not move, so the engine
    // stays on its cell.
    for (int code : {5, 7, 8, 9, 11, 13, 15, 17, 0, 18}) {
        On(3);
        Branch(code, Key::_VALID);
        EXPECT_EQ(Cards().GetItemsInContainer(), 0) << code;
        EXPECT_EQ(Where(), "menu9960 3,1");
    }
    // Expected names are read back from the context, not written as literals. They must differ, or
    // the table could not tell code 6, which sends the commercial type as vehicle, from the codes
    // that send the internal name.
    const std::string internalName = Engine().Context->GetNomInterne();
    int32_t socket = 0;
    const std::string commercial = Engine().Context->GetTypeCommercial(socket);
    ASSERT_NE(commercial, internalName);
    struct Case {
        int code;
        Strings texts; // vehicule, refs soft/hard, software five, part number, first and last FIAT text
    } cases[] = {
        {1, {internalName, "SOFT4", "HARD3", "F1", "E5", "", "", ""}},
        {3, {internalName, "SOFT4", "HARD3", "F1", "E5", "", "", ""}},
        {4, {internalName, "SOFT4", "HARD3", "F1", "E5", "", "", ""}},
        {6, {commercial, "SOFT4", "HARD3", "F1", "E5", "", "", ""}},
        {10, {"", "", "", "", "", "", "", ""}},
        {12, {internalName, "", "", "", "", "MMC1", "", ""}},
        {14, {internalName, "SOFT4", "HARD3", "", "", "PN5", "", ""}},
        {16, {internalName, "", "", "", "", "", "ISO2", "HOM7"}},
    };
    // Each row lists what must be sent and, by its empty texts, what must not. Code 12 sends the
    // part number MMC1 from the download payload, while code 14 sends PN5 from the coding payload
    // with both references. Code 10 carries the VIN but neither ECU nor vehicle.
    for (const Case& c : cases) {
        On(3);
        // New payloads in each round matter here: a VIN stored by one code would otherwise still
        // be there when the next one is checked.
        WithPayloads();
        Branch(c.code, Key::_VALID);
        const auto* access = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
        ASSERT_NE(access, nullptr) << c.code;
        EXPECT_EQ(access->fonctionnalite, c.code);
        EXPECT_EQ(access->vin, "VF7ECRAN");
        EXPECT_EQ(access->famille_calculo, c.code == 10 ? "" : "INJ") << c.code;
        EXPECT_EQ(access->type_calculo, c.code == 10 ? "" : "INJ2004") << c.code;
        EXPECT_EQ(access->nom_interne, c.code == 10 ? "" : internalName) << c.code;
        EXPECT_EQ((Strings{access->designation_vehicule, access->m_sRefSoft, access->m_sRefHard, access->m_sFour,
                           access->m_sEdit, access->m_sPartNumber, access->ident_13, access->ident_18}),
                  c.texts)
            << c.code;
        // Automatic coding keeps the confirmed VIN in its payload.
        const bool coding = c.code == 1 || c.code == 14;
        // The VIN is copied into the coding payload for codes 1 and 14 alone among these cases;
        // the download codes leave it empty.
        EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sVIN, coding ? "VF7ECRAN" : "") << c.code;
    }
}

// ---------------------------------------------------------------- Internet access

TEST_F(RemoteCellsTest, ASuccessfulRemoteUpdateStepsBackOnceAndEndsTheProgram) {
    // Success is run through Tick and not through the helper, because what counts is the whole
    // round: its result is 0, a quit is posted and no card goes out. The move from 3,1 to 1,1 is
    // the single step back.
    On(3);
    Cards().Add([] {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        card->request = Access(GivenParam::MAJ_DISTANCE);
        card->answer.reset(Result(1));
        return card;
    }());
    const auto& tick = dispatcher.Tick();
    EXPECT_EQ(tick.result, 0);
    EXPECT_TRUE(rt::win::QuitPosted());
    EXPECT_TRUE(tick.cards.empty()) << dispatcher.Log();
    EXPECT_EQ(Where(), "menu9960 1,1");

    // A failure steps back on VALID or PREV, restarts on RESTART and keeps the link.
    for (int key : {Key::_VALID, Key::_PREV, Key::_RESTART, Key::_YES}) {
        On(3);
        MarkLink();
        Internet(Access(GivenParam::MAJ_DISTANCE), Result(0, key));
        EXPECT_EQ(Where(), key == Key::_VALID || key == Key::_PREV ? "menu9960 1,1" : "menu9960 3,1") << key;
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, key == Key::_RESTART);
        // A failed update leaves the link alone, whichever key is pressed. This differs from a
        // failed second step or a failed coding, which release it.
        EXPECT_TRUE(LinkKept()) << key;
    }
}

// The count in the answer and the length of its list may disagree. The names sent are the smaller
// of the two: a count of 2 with three names sends INJ and ABS, a count of 5 with two names sends
// both, and 0 or -1 sends none.
TEST_F(RemoteCellsTest, CompatibilityManagementCarriesItsConnectedFlagAndTheFamiliesThatExist) {
    Vehicle();
    const struct {
        int code;
        int count;
        Strings families;
        Strings sent;
    } cases[] = {
        {6, 2, {"INJ", "ABS", "BSI"}, {"INJ", "ABS"}},
        {7, 0, {"INJ"}, {}},
        {6, 5, {"INJ", "ABS"}, {"INJ", "ABS"}},
        {7, -1, {"INJ"}, {}},
    };
    for (const auto& c : cases) {
        On(3);
        MarkLink();
        auto* answer = Result(1, Key::_UNDEFINED, "S:MSD851");
        answer->nb_familles = c.count;
        answer->familles = c.families;
        Internet(Access(c.code), answer);
        const auto* management = Request<ParamGestionComp>(IdCard::_LANCER_GEST_COMP);
        ASSERT_NE(management, nullptr) << c.code;
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCER_GEST_COMP)->addressee, IdCard::COMMUNICATION);
        EXPECT_EQ(management->avec_internet, c.code == 6 ? 1 : 0);
        // The count itself is passed on as received, even 5 or -1, so it must not be used as the
        // length of the families list.
        EXPECT_EQ(management->m_iNbFamilles, c.count);
        EXPECT_EQ(management->familles, c.sent) << c.count;
        EXPECT_EQ(management->vin, "VF7ACCES");
        EXPECT_EQ(management->m_bSTCErrorCode, "S:MSD851");
        // The socket flag is a fixed 0 here although Vehicle put 1 in the context.
        EXPECT_EQ(management->m_b16Voies, 0);
        EXPECT_EQ(management->m_Car.NameOf, "DEMO BERLINE");
        EXPECT_EQ(management->TypeReturned, IdCard::_FLOAT);
        EXPECT_TRUE(LinkKept());
    }
}

TEST_F(RemoteCellsTest, TheSecondStepDownloadsSeveralEcusOrTheFirstToDownload) {
    Vehicle();
    // Builds a request whose lists run in parallel, one entry per ECU. The hardware list stops at
    // three and the edition list at two, to test an index past the end.
    const auto second = [](int code, int multiple) {
        ParamInternet* request = Access(code);
        request->gdc_flag = multiple;
        request->CalcStatusListe = {3, 2, 1, 0};
        request->CalcNameListe = {"C0", "C1", "C2", "C3"};
        request->RHListe = {"H0", "H1", "H2"};
        request->FourListe = {"F0", "F1", "F2", "F3"};
        request->SystListe = {"S0", "S1", "S2", "S3"};
        request->ApliListe = {"A0", "A1", "A2", "A3"};
        request->VersListe = {"V0", "V1", "V2", "V3"};
        request->EditListe = {"E0", "E1"};
        return request;
    };
    // The answer names three families but counts two. Unlike compatibility management, the
    // multiple download passes all three on.
    const auto answer = [] {
        StatusInternet* a = Result(1);
        a->nb_familles = 2;
        a->familles = {"BSI", "INJ", "ABS"};
        a->chemins = {"C:\\CDTELE\\CALCULO\\A.ULP", "C:\\CDTELE\\CALCULO\\B.ULP"};
        a->libelles = {"Habitacle", "Injection"};
        a->telechargeables = {1, 0};
        return a;
    };
    // Code 8 downloads several ECUs only when its flag is 1; with 0 or 2 it asks for a single one.
    // Code 9 sends the multiple download for 0 and 1, and nothing for 2.
    const struct {
        int code, multiple;
        int sent; // 57, 51 or 0
    } cases[] = {{8, 1, 57}, {8, 0, 51}, {9, 0, 57}, {9, 1, 57}, {9, 2, 0}, {8, 2, 51}};
    for (const auto& c : cases) {
        On(3);
        WithPayloads();
        Internet(second(c.code, c.multiple), answer());
        const auto* multiple = Request<ParamTelechargementCalcMultiple>(IdCard::_LANCER_TCHGTCALC_MULTIPLE);
        const auto* single = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
        ASSERT_EQ(multiple != nullptr, c.sent == 57) << c.code << " " << c.multiple;
        ASSERT_EQ(single != nullptr, c.sent == 51) << c.code << " " << c.multiple;
        if (multiple) {
            EXPECT_EQ(multiple->balise, "TELECH_INJ");
            EXPECT_EQ(multiple->nb_familles, 2);
            EXPECT_EQ(multiple->chemins.size(), 2u);
            EXPECT_EQ(multiple->familles, (Strings{"BSI", "INJ", "ABS"}));
            EXPECT_EQ(multiple->etats, (std::vector<int16_t>{3, 2, 1, 0}));
            EXPECT_EQ(multiple->noms, (Strings{"C0", "C1", "C2", "C3"}));
            EXPECT_EQ(multiple->refs_hard, (Strings{"H0", "H1", "H2"}));
            EXPECT_EQ(multiple->telechargeables, (std::vector<int16_t>{1, 0}));
            EXPECT_EQ(multiple->libelles, (Strings{"Habitacle", "Injection"}));
            EXPECT_EQ(multiple->m_Car.NameOf, "DEMO BERLINE");
            EXPECT_EQ(multiple->m_b16Voies, 1) << "the context's socket flag";
            // The multiple download uses the context's VIN, whereas the single one below keeps the
            // VIN of the access.
            EXPECT_EQ(multiple->vin, "VF7CONTEXTE");
            EXPECT_EQ(dispatcher.Pending(IdCard::_LANCER_TCHGTCALC_MULTIPLE)->addressee, IdCard::COMMUNICATION);
        }
        if (single) {
            // The first ECU whose state is 0 or 1: the third; a list too short gives empty texts.
            EXPECT_EQ(single->fonctionnalite, GivenParam::TCHGT_CALC_DISTANCE);
            EXPECT_EQ(single->vin, "VF7ACCES");
            // With the states 3, 2, 1, 0 the first match is index 2. It gives ABS from the
            // answer's families, although that lies past the count of 2, and C2, H2 and so on from
            // the request. The edition list has no index 2, so its text is empty.
            EXPECT_EQ((Strings{single->famille_calculo, single->type_calculo, single->m_sRefHard, single->m_sFour,
                               single->m_sSyst, single->m_sApli, single->m_sVers, single->m_sEdit}),
                      (Strings{"ABS", "C2", "H2", "F2", "S2", "A2", "V2", ""}));
        }
    }
}

TEST_F(RemoteCellsTest, AFailedSecondStepRetriesFollowsTheTestOrStepsBack) {
    Vehicle();
    const struct {
        int line;
        int key;
        const char* reached;
        int sent;
    } cases[] = {
        {4, Key::_YES, "menu9960 4,1", IdCard::_ACCES_INTERNET},
        {4, Key::_NO, "menu9960 6,1", 0},
        {4, Key::_VALID, "menu9960 6,1", 0},
        {3, Key::_NO, "menu9960 1,1", 0},
        {3, Key::_PREV, "menu9960 1,1", 0},
        {3, Key::_RESTART, "menu9960 3,1", IdCard::_MEMOTRACE},
    };
    // On the test cell YES tries again without moving, and NO or VALID takes the NO exit to cell
    // 6. On a plain cell NO and PREV step back instead, since there is no exit to choose.
    for (const auto& c : cases) {
        On(c.line);
        WithPayloads();
        MarkLink();
        Internet(Access(GivenParam::GESTION_COMP_PART2, "VF7RETRY"), Result(0, c.key));
        EXPECT_EQ(Where(), c.reached) << c.key;
        EXPECT_EQ(Cards().GetItemsInContainer(), c.sent ? 1 : 0) << c.key;
        if (c.sent == IdCard::_ACCES_INTERNET) {
            const auto* retry = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
            ASSERT_NE(retry, nullptr);
            // The retry goes back to the first step, not to the second step that failed. It is
            // filled again from the vehicle and the payloads but keeps the VIN of the failed
            // access.
            EXPECT_EQ(retry->fonctionnalite, GivenParam::GESTION_COMP);
            EXPECT_EQ(retry->vin, "VF7RETRY");
            EXPECT_EQ(retry->designation_vehicule, "DEMO BERLINE");
            EXPECT_EQ(retry->m_sRefHard, "HARD3");
            EXPECT_EQ(retry->m_sFour, "F1");
        }
        // The release does not depend on the key, so a retry, a restart and a step back all
        // continue with a new link.
        EXPECT_FALSE(LinkKept()) << "released after a failure " << c.key;
    }
}

TEST_F(RemoteCellsTest, ADownloadAccessLaunchesTheDownloadOrFollowsTheTestOnFailure) {
    Vehicle();
    // The three codes share one launch and differ only in the code it carries back.
    for (int code : {3, 4, 5}) {
        On(3);
        WithPayloads();
        MarkLink();
        StatusInternet* answer = Result(1);
        answer->fichier_ulp = "C:\\CDTELE\\CALCULO\\X.ULP";
        answer->type_tchgt = 3;
        Internet(Access(code), answer);
        const auto* launch = Request<ParamTelechargementCalc>(IdCard::_LANCER_TCHGTCALC);
        ASSERT_NE(launch, nullptr) << code;
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCER_TCHGTCALC)->addressee, IdCard::COMMUNICATION);
        EXPECT_EQ(launch->m_b16Voies, 0) << "downloads carry socket flag 0";
        EXPECT_EQ(launch->m_Car.NameOf, "DEMO BERLINE");
        // The launch takes the context's VIN and not the VF7ACCES of the access.
        EXPECT_EQ(launch->vin, "VF7CONTEXTE");
        EXPECT_EQ(launch->FamillyCalculo, "INJ");
        EXPECT_EQ(launch->balise, "TELECH_INJ");
        EXPECT_EQ(launch->m_sRefHard, "HARD3");
        EXPECT_EQ(launch->type_tchgt, 3);
        EXPECT_EQ(launch->fonctionnalite, code);
        // The path is also kept in the cell's payload, where it outlives the answer and its card.
        EXPECT_EQ(Current()->Content->ExecDatas.TchgtCalcDistance->m_sFichier, "C:\\CDTELE\\CALCULO\\X.ULP");
        EXPECT_TRUE(LinkKept());
    }
    // VALID after a failure: a step back outside a TEST cell, the NO branch on one.
    for (int line : {3, 4}) {
        // Both rounds use the same answer, so the kind of cell alone decides between the step back
        // to 1,1 and the NO exit at 6,1.
        On(line);
        WithPayloads();
        Internet(Access(GivenParam::TCHGT_CALC_DISTANCE), Result(0, Key::_VALID));
        EXPECT_EQ(Where(), line == 3 ? "menu9960 1,1" : "menu9960 6,1");
    }
}

TEST_F(RemoteCellsTest, FetchedFilesAreDeletedOnlyInsideTheDownloadFolder) {
    inst.WriteFile("C/CDTELE/CALCULO/FOUR/INJ.ULP", "S0");
    inst.WriteFile("C/CDTELE/CALCULO/B.ULP", "S0");
    inst.WriteFile("C/AUTRE/C.ULP", "S0");
    // Pairs the path as the answer gives it with the place of that file under the test instance,
    // where drive C: is the folder C. The second path starts inside the download folder, but its
    // three steps up pass CDTELE and C: and reach setup.ini at the instance root, so the test must
    // be made on the resolved path. The last path shows that case does not matter.
    const struct {
        const char* path;
        const char* real;
        bool deleted;
    } cases[] = {
        {"C:\\CDTELE\\CALCULO\\FOUR\\INJ.ULP", "C/CDTELE/CALCULO/FOUR/INJ.ULP", true},
        {"C:\\CDTELE\\CALCULO\\..\\..\\..\\setup.ini", "setup.ini", false},
        {"C:\\AUTRE\\C.ULP", "C/AUTRE/C.ULP", false},
        {"c:\\cdtele\\calculo\\b.ulp", "C/CDTELE/CALCULO/B.ULP", true},
    };
    for (const auto& c : cases) {
        On(4);
        WithPayloads();
        // The raw pointer stays valid because an answer without key does not move the engine, and
        // the payload is not rebuilt before the checks.
        const TelechargementCalcDistance* payload = Current()->Content->ExecDatas.TchgtCalcDistance.get();
        // No key: the cell stays, with its payload.
        StatusInternet* answer = Result(0);
        answer->fichier_ulp = c.path;
        Internet(Access(GivenParam::TCHGT_CALC_DISTANCE), answer);
        EXPECT_EQ(inst.Exists(c.real), !c.deleted) << c.path;
        // The stored path is cleared even when the file was refused and is still on disk.
        EXPECT_TRUE(payload->m_sFichier.empty());
    }
    // Every path of a failed second step, under the same rule; the absolute path outside stays.
    inst.WriteFile("C/CDTELE/CALCULO/D.ULP", "S0");
    On(3);
    StatusInternet* answer = Result(0, Key::_PREV);
    // One path lies inside the folder; the others leave it as a relative path, by climbing out of
    // it, and as an absolute path. A refused path must not stop the handling of the rest.
    answer->chemins = {"C:\\CDTELE\\CALCULO\\D.ULP", "..\\..\\setup.ini", "C:\\CDTELE\\CALCULO\\..\\..\\..\\setup.ini",
                       inst.Root() + "/C/AUTRE/C.ULP"};
    Internet(Access(GivenParam::GESTION_COMP_PART2), answer);
    EXPECT_FALSE(inst.Exists("C/CDTELE/CALCULO/D.ULP"));
    EXPECT_TRUE(inst.Exists("setup.ini"));
    EXPECT_TRUE(inst.Exists("C/AUTRE/C.ULP"));
    // A refusal leaves a message in the debug text, which is the visible sign that a file was
    // kept.
    EXPECT_NE(inst.Debug().find("non supprimé"), std::string::npos);
}

TEST_F(RemoteCellsTest, AutomaticCodingSendsTheCodingOrWaitsOnAnUnknownVin) {
    Vehicle();
    // Code 1 goes to the general coder with the frame of the answer, codes 14 and 15 to the MMC
    // coder with a file name, which is taken from the first of the answer's infos.
    for (int code : {1, 14, 15}) {
        On(3);
        WithPayloads();
        MarkLink();
        StatusInternet* answer = Result(1, Key::_UNDEFINED, "S:MSD851");
        answer->trame = "TRAME";
        answer->infos[0] = "CODAGE.KON";
        Internet(Access(code, "VF7CODAGE"), answer);
        const TelecodageAuto& coding = *Current()->Content->ExecDatas.TelecodageAuto;
        // The error code is stored on success too, so a filled m_sErreur does not by itself mean a
        // failure.
        EXPECT_EQ(coding.m_sErreur, "S:MSD851");
        EXPECT_TRUE(LinkKept());
        if (code == 1) {
            // For code 1 the access leaves the payload's VIN empty, since it is the validated
            // connection screen that stores it. Codes 14 and 15 store the VIN of the access here.
            EXPECT_TRUE(coding.m_sVIN.empty());
            const auto* coder = Request<ParamTelecodagePR>(IdCard::_TELECODAGEPR);
            ASSERT_NE(coder, nullptr);
            EXPECT_EQ(coder->trame, "TRAME");
            EXPECT_EQ(coder->m_b16Voies, 1) << "coding carries the context's socket flag";
            const auto* notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
            ASSERT_NE(notification, nullptr);
            // The message is shown without waiting for a key, so it does not hold up the coding
            // card queued with it.
            EXPECT_EQ(notification->wait_for_key, 0);
            EXPECT_EQ(notification->message,
                      "@P109737-THESAU@\\*QLM@T.@\\n@\\n@P105572-THESAU@T.@\\n@P82504-THESAU@T.");
        } else {
            EXPECT_EQ(coding.m_sVIN, "VF7CODAGE");
            const auto* coder = Request<ParamTelecodagePR_MMC>(IdCard::_TELECODAGEPR_MMC);
            ASSERT_NE(coder, nullptr);
            EXPECT_EQ(coder->fichier_kon, "CODAGE.KON");
            EXPECT_EQ(coder->vin, "VF7CODAGE");
            EXPECT_EQ(coder->m_b16Voies, 1);
        }
    }
    // "S:MCS801": no card, no move; the link is released all the same.
    for (int key : {Key::_VALID, Key::_PREV}) {
        On(3);
        WithPayloads();
        MarkLink();
        Internet(Access(GivenParam::TELECODAGE_AUTO), Result(0, key, "S:MCS801"));
        EXPECT_EQ(Cards().GetItemsInContainer(), 0);
        EXPECT_EQ(Where(), "menu9960 3,1");
        EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sErreur, "S:MCS801");
        EXPECT_FALSE(LinkKept());
    }
    // Another error: VALID goes on, PREV steps back.
    On(3);
    Internet(Access(GivenParam::TELECODAGE_AUTO_MMC), Result(0, Key::_VALID, "S:MCS900"));
    // Going on means taking the cell's own exit, here from 3 to 4.
    EXPECT_EQ(Where(), "menu9960 4,1");
}

TEST_F(RemoteCellsTest, OverEquipmentStepsBackWhateverTheAnswerAndVehicleVariantsLaunchTheirDownload) {
    // Success and failure are given the same key, so the step back cannot be put down to the
    // result. The link survives the failure as well, as it does for the remote update.
    for (int ok : {1, 0}) {
        On(3);
        MarkLink();
        Internet(Access(GivenParam::SUREQUIPEMENT), Result(ok, Key::_VALID));
        EXPECT_EQ(Where(), "menu9960 1,1") << ok;
        EXPECT_TRUE(LinkKept());
    }
    Vehicle();
    for (int code : {12, 13, 16, 17}) {
        On(3);
        WithPayloads();
        StatusInternet* answer = Result(1);
        answer->type_tchgt = 2;
        Internet(Access(code), answer);
        // Of the codes tried, 12 and 13 give the MMC card, 16 and 17 the FIAT one. Both cards hold
        // the same request class, so only the card code tells them apart.
        const int expected = code < 16 ? IdCard::_LANCER_TCHGTCALC_MMC : IdCard::_LANCER_TCHGTCALC_FIAT;
        const auto* launch = Request<ParamTelechargementCalc>(expected);
        ASSERT_NE(launch, nullptr) << code;
        EXPECT_EQ(launch->m_b16Voies, 0);
        // These launches identify the car by its internal name, and like the other single
        // downloads they send 0 as socket flag.
        EXPECT_EQ(launch->m_Car.m_sInternalName, Engine().Context->GetNomInterne());
        EXPECT_EQ(launch->type_tchgt, 2);
        EXPECT_EQ(launch->fonctionnalite, code);
        EXPECT_EQ(launch->balise, "TELECH_INJ");
    }
    // Codes without operation do nothing.
    for (int code : {0, 11, 18}) {
        On(3);
        // PREV after a failure is the strongest case, because it makes other codes step back. Here
        // it must have no effect, and the answered card must still leave the queue.
        Internet(Access(code), Result(0, Key::_PREV));
        EXPECT_EQ(Where(), "menu9960 3,1");
        EXPECT_EQ(Cards().GetItemsInContainer(), 0);
    }
}

} // namespace
