// Trace and information-request cells: the TRACE.TXT header, the session-trace cards, the
// point-of-sale, customer, assistance and quality-sheet requests and their answers, and the
// restart from the root tree.
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "engine_support.h"
#include "runtime/clock.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

#include <filesystem>
#include <sstream>

namespace {

// 5 March 2026, 10:00 UTC.
constexpr std::time_t kFifthOfMarch2026 = 1772704800;

// Builds the lines of one act cell, with the body between its tags in the order given. The
// destination column is fixed at 1, so the cells made here can only lead to column 1.
std::vector<std::string> Cell(int line, int column, int destLine, std::initializer_list<std::string> body) {
    std::vector<std::string> lines = {"<act poslig=" + std::to_string(line) + " poscol=" + std::to_string(column) +
                                      " destl=" + std::to_string(destLine) + " destc=1>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</act>");
    return lines;
}

// Each test puts the cell under test at 2,1 of a small generated tree. A position of "menu9921
// 2,1" then means that the cell still waits or stays, and "menu9921 3,1" that the engine has moved
// past it.
class TraceCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The wall time is pinned after the base set-up because the header test compares the date
        // line literally, as "5/3/2026" without leading zeros.
        rt::SetVirtualWallTime(kFifthOfMarch2026);
    }

    // A tree "menu9921": a first cell, then the cell of that body at 2,1, then a plain cell 3,1
    // and its follower 4,1.
    void WriteWith(std::initializer_list<std::string> body) {
        // The first cell is a debut tag, not an act, so it is spelled out here instead of coming
        // from Cell(). Its destl=2 and destc=1 make VALID lead to the cell under test.
        std::vector<std::string> lines = {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                                          "<par>",
                                          "<phrase code=960001>",
                                          "</phrase>",
                                          "</par>",
                                          "</debut>"};
        for (const std::string& l : Cell(2, 1, 3, body))
            lines.push_back(l);
        for (const std::string& l : Cell(3, 1, 4, {"<par>", "<phrase code=960005>", "</phrase>", "</par>"}))
            lines.push_back(l);
        // The last cell names itself as destination, so the tree is closed without a fifth cell.
        for (const std::string& l : Cell(4, 1, 4, {"<par>", "<phrase code=960008>", "</phrase>", "</par>"}))
            lines.push_back(l);
        // The number in numfich, the file name and the name given to Load() go together; change
        // one and the others must follow. Lines end in CRLF, the last one included.
        std::string text = "<arbdiag numfich=menu9921>\r\n<cel>\r\n";
        for (const std::string& l : lines)
            text += l + "\r\n";
        inst.WriteFile("DATA/MENU/99/menu9921.S", text + "</cel>\r\n");
    }
    // Loads "menu9921" and validates its first cell: the next step reaches the cell at 2,1 and
    // builds its requests.
    void ReachCell(std::initializer_list<std::string> body) {
        WriteWith(body);
        // A failing ASSERT leaves this helper and not the test that called it, so later failures
        // of that test can be mere consequences of this one.
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        dispatcher.Press(Key::_VALID);
        dispatcher.Tick();
    }
    // Sets keys of the demo's setup in place of its values.
    void AddSetup(const std::string& lines) {
        // Starts from the demo's setup.ini, keeps the lines whose key is not replaced, then
        // appends the new ones. With "ModeSIMU=0\n" given, a demo line "ModeSIMU=1" is cut to
        // "ModeSIMU=", found in the new text and left out. A line without '=' gives npos + 1,
        // which is 0, hence an empty key that is found at once, so it is left out too.
        inst.CopyDemo();
        std::istringstream demo(inst.ReadFile("setup.ini"));
        std::string kept;
        for (std::string line; std::getline(demo, line);)
            if (lines.find(line.substr(0, line.find('=') + 1)) == std::string::npos) kept += line + "\n";
        inst.WriteSetup(kept + lines);
        // Both shared objects outlive a single case, so they are dropped or reset after the file
        // is written; doing it before would let them be filled from the old setup.
        COM_Manager_Factory::freeInstance();
        ZORVANE_GlobalExternalData::gObj()->Reset();
    }
    // The only card of the list after a step, which must be of that class.
    template <class T> T* OnlyCard() {
        // An ASSERT cannot be used in a function that returns a value, so the count is expected
        // and then tested again before indexing. The result is null for a wrong count or a request
        // of another class, and callers must check it before reading fields.
        EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 1);
        if (dispatcher.Cards().GetItemsInContainer() != 1) return nullptr;
        IdCard* card = dispatcher.Cards()[0];
        EXPECT_EQ(card->caller, IdCard::ENGINE);
        EXPECT_EQ(card->addressee, IdCard::SCREEN);
        return dynamic_cast<T*>(card->request);
    }
};

// A header needs no answer from the screen: the step that runs the cell sends no card and already
// ends on 3,1. The step before it, inside ReachCell(), is the one that arrives on 2,1.
TEST_F(TraceCellsTest, ADebutCellWritesTheHeaderAndMovesOnInTheSameStep) {
    ReachCell({"<trace type=DEBUT>", "</trace>"});
    const auto& tick = dispatcher.Tick();
    EXPECT_EQ(tick.result, 1);
    EXPECT_TRUE(tick.cards.empty()) << tick.Text();
    EXPECT_EQ(Position(), "menu9921 3,1");
    // The whole file is compared, so text written before or after the header fails the test as
    // well. The tool name here is the one of simulation mode; the next test covers the others.
    EXPECT_EQ(TraceTxt(), "$FLP$*\r\n$FLP$*\r\n\r\n$FES$10$TL$0.1\r\n$FES$20$TL$SN=TESK2000 COM simulé\r\n"
                          "$FES$10$TL$5/3/2026\r\n\r\n$FLP$*\r\n$FLP$*\r\n\r\n");
    // The next step shows the cell reached.
    EXPECT_NE(dispatcher.Tick().Text().find("#4 usual ACT"), std::string::npos);
}

// With CibleOutil=0 the digits of the label are read as one number and set right in six places:
// "rz.ab001234" gives 1234 after two spaces, "4.2" gives 42 after four. A label without digits, or
// no label, gives 0. With CibleOutil=1 the label itself is the name, in capitals and without its
// dot.
TEST_F(TraceCellsTest, TheToolNameOfARealToolComesFromTheVolumeLabel) {
    const struct {
        const char* setup;
        const char* name;
    } cases[] = {
        {"ModeSIMU=0\nCibleOutil=0\nLabelVolumeC=rz.ab001234\n", "TESK2000  1234"},
        {"ModeSIMU=0\nCibleOutil=0\nLabelVolumeC=4.2\n", "TESK2000    42"},
        {"ModeSIMU=0\nCibleOutil=0\nLabelVolumeC=OUTIL\n", "TESK2000     0"},
        {"ModeSIMU=0\nCibleOutil=0\n", "TESK2000     0"},
        {"ModeSIMU=0\nCibleOutil=1\nLabelVolumeC=rz.ab001234\n", "RZAB001234"},
    };
    for (const auto& c : cases) {
        AddSetup(c.setup);
        WriteWith({"<trace type=DEBUT>", "</trace>"});
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        // Places the engine on the cell directly, so that the trace method is called by hand and
        // not through a dispatcher step.
        StandOn(At(2, 1));
        EXPECT_EQ(Engine().Exec_TreatTrace(&dispatcher.Cards()), 1);
        // The search includes the line end, so a name with anything after it does not match.
        EXPECT_NE(TraceTxt().find("$FES$20$TL$SN=" + std::string(c.name) + "\r\n"), std::string::npos)
            << c.setup << TraceTxt();
    }
}

TEST_F(TraceCellsTest, FinAndRecordingCellsSendTheTraceDialogWithTheirFlags) {
    const struct {
        std::initializer_list<std::string> body;
        // False when the cell must write the header and send nothing; the expected end flag is
        // then not looked at.
        bool card;
        int end;
    } cases[] = {
        {{"<trace type=FIN>", "</trace>"}, true, 1},
        {{"<memoris>", "</memoris>"}, true, 0},
        {{"<trace type=DEBUT>", "</trace>", "<memoris>", "</memoris>"}, false, 0},
    };
    // The third case holds both a DEBUT trace and a recording tag, and the header wins: no dialog
    // is sent.
    for (const auto& c : cases) {
        WriteWith(c.body);
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        // Set before the call because the request must carry the vehicle and mileage held by the
        // context at that moment.
        Engine().Context->SetVIN("VF1AB000012345678");
        Engine().Context->SetKM("12345");
        StandOn(At(2, 1));
        // Cards left from the load or an earlier case would upset the count made by OnlyCard().
        dispatcher.Cards().Flush();
        // The result is 1 with or without a dialog, so the card list has to tell the two outcomes
        // apart.
        EXPECT_EQ(Engine().Exec_TreatTrace(&dispatcher.Cards()), 1);
        if (!c.card) {
            EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
            // rfind with position 0 can match only at the start, so this checks that the file
            // begins with the header.
            EXPECT_EQ(TraceTxt().rfind("$FLP$*\r\n", 0), 0u) << "only the header";
            continue;
        }
        const auto* request = OnlyCard<ParamTraceEvoluee>();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->code, IdCard::_MEMOTRACE);
        EXPECT_EQ(request->end_of_trace, c.end);
        // The end of a trace is not the end of a session: the latter flag is set to 1 by a
        // restart, as the assistance test below checks.
        EXPECT_EQ(request->end_of_session, 0);
        EXPECT_EQ(request->trace_file, "TRACE.TXT");
        EXPECT_EQ(request->vin, "VF1AB000012345678");
        EXPECT_EQ(request->km, "12345");
        EXPECT_EQ(Position(), "menu9921 2,1") << "the cell waits for the dialog";
    }
}

// Runs each cell through the whole exchange: request sent, reaction refused while unanswered,
// answer given, next cell reached and card gone from the list.
TEST_F(TraceCellsTest, InformationCellsSendTheirRequestAndTheAnswerMovesOn) {
    const struct {
        std::initializer_list<std::string> body;
        int code;
    } cases[] = {
        {{"<imprim>", "</imprim>"}, IdCard::_EVOLPRINTTRACE},
        {{"<langue>", "</langue>"}, IdCard::_TRACE_LANGUE},
        {{"<SaisieIdPDV>", "</SaisieIdPDV>"}, IdCard::_SAISIEINFO_ID_PDV},
        {{"<SaisieIdClient>", "</SaisieIdClient>"}, IdCard::_SAISIEINFO_ID_CLIENT},
    };
    for (const auto& c : cases) {
        ReachCell(c.body);
        dispatcher.Tick();
        const IdCard* card = dispatcher.Pending(c.code);
        ASSERT_NE(card, nullptr) << c.code;
        EXPECT_EQ(card->addressee, IdCard::SCREEN);
        // Not every request here is of the trace class; for another class the cast gives null and
        // these checks are skipped. The VIN is empty because this test never sets one.
        if (const auto* trace = dynamic_cast<const ParamTraceEvoluee*>(card->request)) {
            EXPECT_EQ(trace->trace_file, "TRACE.TXT");
            EXPECT_EQ(trace->vin, "");
            EXPECT_EQ(trace->end_of_session + trace->end_of_trace, 0);
        }
        // Without an answer the reaction fails and nothing moves.
        const int reacted = c.code == IdCard::_EVOLPRINTTRACE ? Engine().React_To_EvolPrintTrace(&dispatcher.Cards())
                            : c.code == IdCard::_TRACE_LANGUE ? Engine().React_To_TraceLangue(&dispatcher.Cards())
                            : c.code == IdCard::_SAISIEINFO_ID_PDV
                                ? Engine().React_To_SaisieInfoIdPdv(&dispatcher.Cards())
                                : Engine().React_To_SaisieInfoIdClient(&dispatcher.Cards());
        EXPECT_EQ(reacted, -1) << c.code;
        // The answer is registered first, then two steps follow: one for the answer to arrive and
        // one for the engine to react to it.
        dispatcher.AnswerStatus(c.code);
        dispatcher.Tick();
        dispatcher.Tick();
        EXPECT_EQ(Position(), "menu9921 3,1") << c.code;
        EXPECT_EQ(dispatcher.Pending(c.code), nullptr) << c.code;
        dispatcher.Cards().Flush();
    }
}

// CRI gives 5 and CDA gives 3. DA gives 1, and so do a missing type and an unknown one such as
// AUTRE, so 1 is the fallback.
TEST_F(TraceCellsTest, TheAssistanceKindComesFromTheCellsType) {
    const struct {
        const char* tag;
        int kind;
    } cases[] = {
        {"<demandeassistance type=\"CRI\">", 5},   {"<demandeassistance type=\"CDA\">", 3},
        {"<demandeassistance type=\"DA\">", 1},    {"<demandeassistance>", 1},
        {"<demandeassistance type=\"AUTRE\">", 1},
    };
    for (const auto& c : cases) {
        WriteWith({c.tag, "</demandeassistance>"});
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        StandOn(At(2, 1));
        dispatcher.Cards().Flush();
        EXPECT_EQ(Engine().Exec_TreatDemandeAssistance(&dispatcher.Cards(), Current()->Content->TypeDemandeAssistance),
                  1);
        const auto* request = OnlyCard<ParamDemandeAssistance>();
        ASSERT_NE(request, nullptr) << c.tag;
        EXPECT_EQ(request->type_demande, c.kind) << c.tag;
        EXPECT_EQ(request->vehicule_connu, 0) << "no vehicle chosen";
    }
}

// A tag without a type asks for "saisie", and the type "consult" asks for "acces".
TEST_F(TraceCellsTest, TheQualitySheetIsAskedInItsMode) {
    const struct {
        const char* tag;
        const char* mode;
    } cases[] = {{"<fichequalite>", "saisie"}, {"<fichequalite type=\"consult\">", "acces"}};
    for (const auto& c : cases) {
        WriteWith({c.tag, "</fichequalite>"});
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        // The VIN has to be in the context before the step that builds the request. ReachCell()
        // loads and steps in one go and leaves no room for this, so its steps are written out
        // here.
        Engine().Context->SetVIN("VF1AB000012345678");
        dispatcher.Cards().Flush();
        dispatcher.Press(Key::_VALID);
        dispatcher.Tick();
        dispatcher.Tick();
        const IdCard* card = dispatcher.Pending(IdCard::_FICHE_QUALITE);
        ASSERT_NE(card, nullptr) << c.tag;
        const auto* request = dynamic_cast<const ParamFicheQualite*>(card->request);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->mode, c.mode);
        EXPECT_EQ(request->vin, "VF1AB000012345678");
    }
}

// The VIN and mileage are taken over for all four keys; the key decides only what follows. VALID
// and PREV both move on to 3,1, NO stays on the cell, and RESTART stays there while the
// end-of-session dialog is sent.
TEST_F(TraceCellsTest, AnAssistanceAnswerGivesItsVinAndMileageWhateverTheKey) {
    const struct {
        int key;
        const char* position;
        bool restart;
    } cases[] = {
        {Key::_VALID, "menu9921 3,1", false},
        {Key::_PREV, "menu9921 3,1", false},
        {Key::_RESTART, "menu9921 2,1", true},
        {Key::_NO, "menu9921 2,1", false},
    };
    for (const auto& c : cases) {
        ReachCell({"<demandeassistance type=\"CRI\">", "</demandeassistance>"});
        dispatcher.Answer(IdCard::_DEMANDE_ASSISTANCE, [&c](const IdCard&) {
            auto* answer = new StatusDemandeAssistance;
            answer->SetHitKey(Key(c.key));
            answer->vin = "VF7XY000098765432";
            answer->km = "4242";
            return answer;
        });
        dispatcher.Tick();
        // Measured between the arrival of the answer and the reaction, so that the search below
        // sees only what the reaction writes.
        const size_t traced = TraceTxt().size();
        dispatcher.Tick();
        EXPECT_EQ(Engine().Context->GetVIN(), "VF7XY000098765432") << c.key;
        EXPECT_EQ(Engine().Context->GetKM(), "4242") << c.key;
        EXPECT_EQ(Position(), c.position) << c.key;
        // Checks both ways: the line must be there for RESTART and must be absent for the other
        // keys.
        EXPECT_EQ(TraceTxt().find("$PH$61112\r\n\r\n", traced) != std::string::npos, c.restart) << c.key;
        const IdCard* restart = dispatcher.Pending(IdCard::_MEMOTRACE);
        EXPECT_EQ(restart != nullptr, c.restart) << c.key;
        if (restart) {
            EXPECT_EQ(static_cast<const ParamTraceEvoluee*>(restart->request)->end_of_session, 1);
        }
        dispatcher.Cards().Flush();
        // Emptied so that the next case can find these values only if its own answer brought them.
        Engine().Context->SetVIN("");
        Engine().Context->SetKM("");
    }
    // Without an answered card, VALID and PREV have nothing to react to.
    EXPECT_EQ(Engine().React_To_DemandeAssistance(&dispatcher.Cards()), -1);
    EXPECT_EQ(Engine().React_To_FicheQualite(&dispatcher.Cards()), -1);
}

// The answer sets no key, so it counts as a plain end of the dialog. Unlike the assistance and
// quality-sheet reactions, which give -1 without an answered card, React_To_MemoTrace gives 1 in
// that case.
TEST_F(TraceCellsTest, TheAnswerOfATraceDialogWithoutRestartGivesTheVinAndMovesOn) {
    ReachCell({"<trace type=FIN>", "</trace>"});
    dispatcher.Answer(IdCard::_MEMOTRACE, [](const IdCard&) {
        auto* answer = new StatusTraceEvoluee(IdCard::_MEMOTRACE);
        answer->vin = "VF1AB000012345678";
        answer->km = "777";
        return answer;
    });
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 3,1");
    EXPECT_EQ(Engine().Context->GetVIN(), "VF1AB000012345678");
    EXPECT_EQ(Engine().Context->GetKM(), "777");
    EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
    // Nothing answered: nothing to do.
    EXPECT_EQ(Engine().React_To_MemoTrace(&dispatcher.Cards()), 1);
}

// Restart is tested from inside a called sub-tree, so that there is a tree stack and a filled
// context to leave behind or, when the root tree cannot be used, to keep.
class RestartTest : public EngineTest {
protected:
    // From the root menu into the vehicle tree and its called sub-tree: two trees deep.
    void WalkTwoTreesDeep() {
        ASSERT_EQ(dispatcher.Load("menu0000"), 1);
        // The restart tests register no answer of their own for the trace dialog, so they depend
        // on this one to have it answered.
        dispatcher.AnswerStatus(IdCard::_MEMOTRACE);
        // The vehicle tree's serial number, country and page on the way.
        AnswerDemoEntryScreens();
        // These keys follow the demo's menus screen by screen. If those menus change, the walk
        // stops elsewhere and the check on menu0002 below fails with the log.
        for (const EngineDispatcherDouble::ScreenKey& key : {EngineDispatcherDouble::ScreenKey{Key::_VALID, 0, {}, {}},
                                                             {Key::_VALID, 1, {}, {}},
                                                             {Key::_VALID, 0, {}, {}},
                                                             {Key::_VALID, 0, {}, {}},
                                                             {Key::_YES, 0, {}, {}}})
            dispatcher.Push(key);
        dispatcher.RunScript(40);
        ASSERT_EQ(Position(), "menu0002 1,1") << dispatcher.Log();
    }
};

TEST_F(RestartTest, RestartFromAUsualScreenEndsOnTheRootTreesFirstCellWithAnEmptyContext) {
    WalkTwoTreesDeep();
    // Gives the context one more element, so that the depth of 1 found after the restart shows
    // that it was really emptied.
    Engine().Context->PushPays("FR");
    ASSERT_GT(Engine().Context->GetDepth(), 1);
    const size_t traced = TraceTxt().size();
    dispatcher.Press(Key::_RESTART);
    dispatcher.Tick();
    dispatcher.Tick();
    // 13 is the length of the expected text: nine characters and two CRLF pairs. Starting at the
    // old size, it must be the first thing written after the key.
    EXPECT_EQ(TraceTxt().substr(traced, 13), "$PH$61112\r\n\r\n");
    // The answered trace dialog: the new root tree stands on its first cell.
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu0000 1,1") << dispatcher.Log();
    // The root pointer must follow the newly opened tree, and the cell has no previous one, so
    // there is no way back into the trees that were left.
    EXPECT_EQ(Engine().Root_Tree, Current()->Owner_Tree);
    EXPECT_EQ(Current()->Previous_Cell, nullptr);
    EXPECT_EQ(Engine().Context->GetDepth(), 1);
    EXPECT_EQ(Engine().Context->GetTop()->GetEltType(), 9);
    EXPECT_NE(TraceTxt().find("$TECH$$FCT$$FET$$TL$menu0000\r\n\r\n", traced), std::string::npos);
    EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
    // The root tree's first cell is shown next, forward.
    const auto& shown = dispatcher.Tick();
    EXPECT_NE(shown.Text().find("#4 usual FIRST"), std::string::npos) << shown.Text();
}

TEST_F(RestartTest, WithoutTheRootTreeTheEngineStaysWhereItIs) {
    WalkTwoTreesDeep();
    // Removed only after the walk, which needs the file for its first load; the failure then falls
    // on the reopening done by the restart.
    std::filesystem::remove(inst.Root() + "/DATA/MENU/00/menu0000.S");
    // The pointers and the depth are kept from before the key, to show that a failed restart
    // replaces nothing.
    Tree* root = Engine().Root_Tree;
    TreeCell* cell = Current();
    const int depth = Engine().Context->GetDepth();
    dispatcher.Press(Key::_RESTART);
    dispatcher.Tick();
    dispatcher.Tick();
    // Taken just before the step that reacts, so the message searched for below must come from
    // that step.
    const size_t mark = DebugMark();
    dispatcher.Tick();
    // Compares the cell object itself, which is stricter than its position: a reloaded copy of the
    // same tree would not pass.
    EXPECT_EQ(Current(), cell);
    EXPECT_EQ(Engine().Root_Tree, root);
    EXPECT_EQ(Engine().Context->GetDepth(), depth);
    EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr) << "the answered dialog is gone";
    EXPECT_NE(inst.Debug().find("React_To_MemoTrace: cannot open the root tree", mark), std::string::npos);
    // The next steps show the cell again and try nothing more.
    const size_t later = DebugMark();
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(Current(), cell);
    // The answered card was removed although the restart failed; if it stayed in the list, the
    // reaction would run again in the following steps.
    EXPECT_EQ(inst.Debug().find("Action_React::React_To_MemoTrace", later), std::string::npos);
    EXPECT_NE(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS), nullptr);
}

TEST_F(RestartTest, ARootTreeWithoutApplicableFirstCellChangesNothing) {
    WalkTwoTreesDeep();
    // Here the root file can be opened, but its single first cell sits under a condition on ABS
    // that does not hold in this context. The restart thus fails later than in the previous test,
    // at the choice of the first cell, and must still leave the current cell in place.
    inst.WriteFile("DATA/MENU/00/menu0000.S",
                   "<arbdiag numfich=menu0000>\r\n<cel>\r\n<partdiag>\r\n<appl>\r\n<pour>\r\n<descr>ABS\r\n</descr>\r\n"
                   "</pour>\r\n</appl>\r\n<debut poslig=1 poscol=1>\r\n</debut>\r\n</partdiag>\r\n</cel>\r\n");
    TreeCell* cell = Current();
    dispatcher.Press(Key::_RESTART);
    dispatcher.Tick();
    dispatcher.Tick();
    const size_t mark = DebugMark();
    dispatcher.Tick();
    EXPECT_EQ(Current(), cell);
    // The message differs from the one for a file that cannot be opened, which proves that the
    // restart got as far as looking for a first cell.
    EXPECT_NE(inst.Debug().find("React_To_MemoTrace: no first cell of the root tree applies", mark), std::string::npos);
}

} // namespace
