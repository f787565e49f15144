// Context-addition, entry and measurement-launch cells: the serial-number entry with and without a
// load, the unload, the vehicle-type and type-approval choices, the independent measuring
// application and the list of stored measurements.
#include "base/Bounds.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/TestGlobal.h"
#include "engine_support.h"
#include "phrases/phrases.h"
#include "tree/Contexte.h"
#include "tree/MesureAutonome.h"

namespace {

const std::initializer_list<std::string> kCells = {
    "<debut poslig=1 poscol=1 destl=2 destc=1>", "<par>", "<phrase code=960001>", "</phrase>", "</par>", "</debut>",
    // an entry with a load
    "<act poslig=2 poscol=1 destl=3 destc=1>", "<ajoutcontexte>",
    "<saisie nbchiffres=7 imgimpl=plaque.bmp imgprec=carte.bmp>", "<par>", "<phrase code=960013>", "</phrase>",
    "</par>", "</saisie>", "</ajoutcontexte>", "<ajoutcontexte>", "<charge>", "<appl>", "<pour>", "<descr>CLIM",
    "</descr>", "<descr>TOIT", "</descr>", "</pour>", "</appl>", "</charge>", "</ajoutcontexte>", "</act>",
    "<act poslig=3 poscol=1 destl=4 destc=1>", "<par>", "<phrase code=960005>", "</phrase>", "</par>", "</act>",
    "<act poslig=4 poscol=1 destl=5 destc=1>", "<par>", "<phrase code=960008>", "</phrase>", "</par>", "</act>",
    // an unload
    "<act poslig=5 poscol=1 destl=6 destc=1>", "<par>", "<phrase code=960006>", "</phrase>", "</par>",
    "<ajoutcontexte>", "<decharge>", "</decharge>", "</ajoutcontexte>", "</act>",
    "<act poslig=6 poscol=1 destl=7 destc=1>", "<ajoutcontexte>", "<listetype>", "<typetourisme>", "<type>DEMO BERLINE",
    "</type>", "<type>DEMO BREAK", "</type>", "</typetourisme>", "<typeutilitaire>", "<type>DEMO FOURGON", "</type>",
    "</typeutilitaire>", "</listetype>", "</ajoutcontexte>", "</act>", "<act poslig=7 poscol=1 destl=8 destc=1>",
    "<ajoutcontexte>", "<listemin>", "<eltmin>", "<par>", "<phrase code=960005>", "</phrase>", "<phrase code=960008>",
    "</phrase>", "</par>", "<appl>", "<pour>", "<descr>MIN1", "</descr>", "</pour>", "</appl>", "</eltmin>", "<eltmin>",
    "<par>", "<phrase code=960006>", "</phrase>", "</par>", "<appl>", "<pour>", "<descr>MIN2", "</descr>",
    "<descr>MIN3", "</descr>", "</pour>", "</appl>", "</eltmin>", "</listemin>", "</ajoutcontexte>", "</act>",
    "<act poslig=8 poscol=1 destl=9 destc=1>", "<visumemotep>", "</visumemotep>", "</act>",
    "<act poslig=9 poscol=1 destl=10 destc=1>", "<partdiag>", "<appl>", "<pour>", "<descr>ORVEX", "</descr>", "</pour>",
    "</appl>", "<mesuautonome>", "</mesuautonome>", "</partdiag>", "</act>", "<result poslig=10 poscol=1>", "<par>",
    "<phrase code=960010>", "</phrase>", "</par>", "</result>"};

// Holds the scripted answers and the ways to look at the result. The Answer helpers only register
// a reply; it is used when a card of that kind is pending during a later tick, so they are called
// before the ticks that need them.
class ContextCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteTree("menu9921", kCells);
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        // Choosing a vehicle type sends this card as well, so its answer is registered once here
        // for all tests.
        dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
    }
    void TearDown() override {
        // The phrases are reset before the base class takes down its part, the reverse of the
        // order in SetUp.
        rt::ResetPhrases();
        EngineTest::TearDown();
    }
    // The context is fetched from the engine at each call, so no test keeps a reference across a
    // new Load.
    Contexte& Context() { return *Engine().Context; }
    // Walks forward from the first cell to the cell of that line, passing the cells between.
    void WalkTo(int line) {
        // The walk starts at 1,1 and follows the chain, so the cells passed become the history
        // that a later step back uses. WalkTo(7) makes six skips. The line asked for must lie on
        // the chain, as the loop ends only there or at a failed skip.
        StandOn(At(1, 1));
        while (Current()->Position.line != line) {
            ASSERT_EQ(Engine().SkipToNextCell(), 1);
            StandOn(Current());
        }
    }
    void AnswerEntry(int32_t value) {
        // The value is captured by copy because the function runs in a later tick, when this
        // helper has long returned.
        dispatcher.Answer(IdCard::_SAISIE, [value](const IdCard&) {
            auto* answer = new StatusSaisie;
            answer->numero = value;
            return answer;
        });
    }
    // The choice screen answers with the item of that index selected (none for -1).
    void AnswerChoice(int index, int socket16 = 0) {
        // The index counts through the whole list, not within a group: for the vehicle types, 0
        // and 1 are the passenger types and 2 is the utility type.
        dispatcher.Answer(IdCard::_CONTEXTEITEM, [index, socket16](const IdCard& card) {
            auto* answer = new StatusContexteItems;
            answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
            // With -1 the answer still arrives, but with no item marked. That is how a test plays
            // a screen left without a choice.
            if (index >= 0) answer->items[index]->selected = 1;
            answer->prise_16_voies = socket16;
            return answer;
        });
    }
    void AnswerStored(int key) {
        dispatcher.Answer(IdCard::_AFFMEMOTEP, [key](const IdCard&) {
            auto* answer = new StatusMemoTEP;
            answer->hit_key = Key(key);
            return answer;
        });
    }
    static std::string Last(const StringArray& lines) {
        const int n = lines.GetItemsInContainer();
        // An empty array or a null last element gives a marker and not an empty string, so a
        // missing line cannot be taken for a line without text.
        return n > 0 && lines[n - 1] ? *lines[n - 1] : std::string("<none>");
    }
    // At least one tick must have been made, as back() needs a recorded one.
    std::vector<std::string> CardsOfLastTick() const { return dispatcher.Ticks().back().cards; }
    bool HasCard(const std::string& start) const {
        for (const std::string& card : CardsOfLastTick())
            if (card.rfind(start, 0) == 0) return true;
        return false;
    }
};

// The entry is asked on cell 2 but answered on cell 3. Cell 2 sends its card, pushes its load and
// is passed at once; cell 3 then waits, takes the number into its own text and is passed without a
// key.
TEST_F(ContextCellsTest, AnEntryWithALoadAsksPushesAndMovesOnThenItsAnswerExtendsTheNextCell) {
    StandOn(At(1, 1));
    dispatcher.Press(Key::_VALID);
    dispatcher.Tick();
    dispatcher.Tick();
    // One step: the entry asked, the load pushed and the cell passed.
    EXPECT_EQ(Position(), "menu9921 3,1");
    EXPECT_EQ(CardsOfLastTick(),
              std::vector<std::string>{"1->2 #6 entry 7 [Saisissez le numéro de série du véhicule.]"});
    // The picture named by imgimpl becomes the left one and that of imgprec the right one.
    const auto* entry = dynamic_cast<const ParamSaisie*>(dispatcher.Pending(IdCard::_SAISIE)->request);
    EXPECT_EQ(entry->left_bitmap, "plaque.bmp");
    EXPECT_EQ(entry->right_bitmap, "carte.bmp");
    // Both descriptors are in the context while the entry is still pending, so the load does not
    // wait for the number.
    EXPECT_EQ(Context().HasDescr("CLIM"), 1);
    EXPECT_EQ(Context().HasDescr("TOIT"), 1);
    // The next cell waits for the answer and builds nothing of its own.
    dispatcher.Tick();
    // With the entry open, cell 3 must not send its own screen, or there would be two questions at
    // the same time.
    EXPECT_TRUE(CardsOfLastTick().empty());

    AnswerEntry(1234567);
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 4,1");
    // The last answer shown is that of the cell passed.
    EXPECT_EQ(CardsOfLastTick(), std::vector<std::string>{"1->2 #4 usual ACT keys 8,21,12,5,4,7,9,18 [Vérifiez le "
                                                          "fusible de l'injection.] after ACT NEXT"});
    EXPECT_EQ(Context().GetSerialNumber(), 1234567);
    EXPECT_EQ(Context().IsDAMPresent(), 1);
    const ListString& passed = At(3, 1)->Content->Texte.Lines;
    // The added line exists in two forms: the words shown, and a raw form that keeps the phrase
    // code 14020 in place of the words.
    EXPECT_EQ(Last(passed), "Numéro de série = 1234567");
    EXPECT_EQ(Last(passed.GetRawStrings()), "$PH$14020$PR$$TL$= 1234567");
    EXPECT_NE(TraceTxt().find("$PH$61107$FES$10$TL$1234567\r\n\r\n"), std::string::npos) << TraceTxt();
    EXPECT_EQ(dispatcher.Pending(IdCard::_SAISIE), nullptr);
}

// The number must come through unchanged in the displayed line, the raw line, the context and the
// trace. Only the displayed line depends on the language: for AR the number stands first, with the
// minus still before its digits.
TEST_F(ContextCellsTest, TheEnteredValueKeepsItsSignAndFollowsTheWritingDirection) {
    // The entry shows what is cut from a phrase: the blanks at both ends and the star go, while
    // the blanks on either side of the star stay. This gives the two blanks in the expected Numero
    // de serie.
    inst.WriteFile("DICO/THESAUAR.DBZ", "14020\t  Numero * de serie \n");
    const struct {
        const char* language;
        int32_t value;
        const char* display;
        const char* raw;
    } cases[] = {
        {"FR", 1234567, "Numéro de série = 1234567", "$PH$14020$PR$$TL$= 1234567"},
        {"FR", -42, "Numéro de série = -42", "$PH$14020$PR$$TL$= -42"},
        {"AR", 1234567, "1234567 = Numero  de serie", "$PH$14020$PR$$TL$= 1234567"},
        {"AR", -42, "-42 = Numero  de serie", "$PH$14020$PR$$TL$= -42"},
    };
    for (const auto& c : cases) {
        // The language is set before the Load, so the whole case runs in it.
        LEXA_GlobalExternalData::gObj()->setLangue(c.language);
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        dispatcher.Cards().Flush();
        WalkTo(3);
        AnswerEntry(c.value);
        // The walk only skips over cell 2, so the entry card it would send is added by hand. Cell
        // 3 then finds a question to wait for, and the registered number has a card to answer.
        dispatcher.Cards().Add(EngineCard(IdCard::_SAISIE, false));
        dispatcher.Tick();
        dispatcher.Tick();
        const ListString& lines = At(3, 1)->Content->Texte.Lines;
        EXPECT_EQ(Last(lines), c.display) << c.language << " " << c.value;
        EXPECT_EQ(Last(lines.GetRawStrings()), c.raw);
        EXPECT_EQ(Context().GetSerialNumber(), c.value);
        EXPECT_NE(TraceTxt().find("$PH$61107$FES$10$TL$" + std::to_string(c.value) + "\r\n\r\n"), std::string::npos);
    }
}

TEST_F(ContextCellsTest, AnUnloadOnlyCellPushesShowsItselfAndMovesOnInOneStep) {
    WalkTo(4);
    StringArray clim(2, 0, 256);
    clim.Add(new std::string("CLIM"));
    // CLIM is pushed by the test so that there is something to unload, and the check after it
    // makes sure that the later 0 is a real change.
    Context().PushCharge(clim);
    ASSERT_EQ(Context().HasDescr("CLIM"), 1);
    ASSERT_EQ(Engine().SkipToNextCell(), 1); // onto the unload cell
    // The depth is read after the skip, so the difference of one measured below belongs to the
    // tick alone.
    const int depth = Context().GetDepth();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 6,1");
    EXPECT_EQ(Context().GetDepth(), depth + 1);
    EXPECT_EQ(Context().HasDescr("CLIM"), 0);
    EXPECT_TRUE(HasCard("1->2 #4 usual ACT")) << dispatcher.Log();
    // The text is that of cell 5, although the position is already 6,1: the cell was shown before
    // it was passed.
    EXPECT_NE(dispatcher.Log().find("[Le voyant moteur est-il allumé.]"), std::string::npos);
}

// A choice has effects that depend on a type being selected and others that do not. The push and
// the history entry need a type; clearing the global test data, the text line, the trace and the
// title card happen in all three cases, with an empty type for -1.
TEST_F(ContextCellsTest, TheVehicleTypeChosenIsPushedRecordedAndAnnounced) {
    const struct {
        int index;
        int socket;
        const char* type;
        const char* display;
        const char* raw;
    } cases[] = {
        {1, 1, "DEMO BREAK", "Type = DEMO BREAK", "$PH$45043L$TL$=DEMO BREAK"},
        {2, 0, "DEMO FOURGON", "Type = DEMO FOURGON", "$PH$45043L$TL$=DEMO FOURGON"},
        {-1, 1, "", "Type = ", "$PH$45043L$TL$="}, // no type: no push, no history
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        dispatcher.Cards().Flush();
        FacadeClientHistoric::Clear();
        WalkTo(6);
        // A number is pushed first so that the title can show which one applies: a new type hides
        // it and gives 0, while no choice leaves it visible.
        Context().PushCommercialNum(SerialNumber(-42));
        // Results and a family are put in beforehand, since the checks at the end would otherwise
        // pass on data that was empty from the start.
        auto* results = new SetOfResultatsTestGlobal;
        Context().SetResultatsTestGlobal(results);
        Context().AddFamilleTestGlobal("INJ");
        // The depth is read after the number is pushed, so only the push of the type can change
        // it.
        const int depth = Context().GetDepth();
        AnswerChoice(c.index, c.socket);
        // The first tick sends the list, with both groups joined in the order of the tree. The
        // second one reacts to the answer.
        dispatcher.Tick();
        EXPECT_EQ(CardsOfLastTick(), std::vector<std::string>{"1->2 #11 items [DEMO BERLINE] [DEMO BREAK] "
                                                              "[DEMO FOURGON]"});
        dispatcher.Tick();
        EXPECT_EQ(Position(), "menu9921 7,1") << c.index;
        // A type pushed comes without serial number; without one, the number pushed before stays.
        const std::string serial = c.index >= 0 ? "0" : "4294967254";
        EXPECT_EQ(CardsOfLastTick(), (std::vector<std::string>{"1->3 #37", "1->2 #2 big title [" + std::string(c.type) +
                                                                               "] [" + serial + "]"}));
        // The start value -1 differs from both socket values of the table, so a socket that was
        // not filled in would be noticed.
        int32_t socket = -1;
        EXPECT_EQ(Context().GetTypeCommercial(socket), c.type);
        if (c.index >= 0) {
            EXPECT_EQ(socket, c.socket);
            EXPECT_EQ(Context().GetDepth(), depth + 1);
            ASSERT_EQ(FacadeClientHistoric::Entries().size(), 1u);
            EXPECT_EQ(FacadeClientHistoric::Entries()[0].type, 3);
            EXPECT_EQ(FacadeClientHistoric::Entries()[0].text, c.type);
        } else {
            EXPECT_EQ(Context().GetDepth(), depth);
            EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
        }
        EXPECT_EQ(Context().GetResultatsTestGlobal(), nullptr);
        EXPECT_EQ(Context().GetFamillesTestGlobal().GetItemsInContainer(), 0);
        const ListString& lines = At(6, 1)->Content->Texte.Lines;
        EXPECT_EQ(Last(lines), c.display);
        EXPECT_EQ(Last(lines.GetRawStrings()), c.raw);
        EXPECT_NE(TraceTxt().find("$PH$53956$FES$10$TL$" + std::string(c.type) + "\r\n\r\n"), std::string::npos);
        EXPECT_EQ(dispatcher.Pending(IdCard::_CHGT_VEHICULE)->addressee, IdCard::COMMUNICATION);
    }
}

// The chosen variant is pushed as one level however many descriptors it has: index 1 brings MIN2
// and MIN3 and a depth of one more. The cell is not passed afterwards but shown as a usual screen,
// also when nothing was selected, and the question is not asked again.
TEST_F(ContextCellsTest, ATypeApprovalChoicePushesItsDescriptorsAndShowsTheCellAgain) {
    const struct {
        int index;
        bool pushed;
    } cases[] = {{1, true}, {-1, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9921"), 1);
        dispatcher.Cards().Flush();
        WalkTo(7);
        // This is taken after the walk and before the answer, so the push of the variant is the
        // only one counted.
        const int depth = Context().GetDepth();
        AnswerChoice(c.index);
        dispatcher.Tick();
        const auto* request =
            dynamic_cast<const ParamContexteItems*>(dispatcher.Pending(IdCard::_CONTEXTEITEM)->request);
        ASSERT_NE(request, nullptr);
        // One blank after each line of the variant's text.
        ASSERT_EQ(request->items.GetItemsInContainer(), 2);
        // The first variant has two phrases and becomes a single item name; the second has one
        // phrase and still ends with a blank.
        EXPECT_EQ(request->items[0]->name, "Branchez l'outil sur la prise diagnostic du véhicule. Vérifiez le fusible "
                                           "de l'injection. ");
        EXPECT_EQ(request->items[1]->name, "Le voyant moteur est-il allumé. ");
        EXPECT_EQ(request->text_1, "Sélectionnez la variante de réception puis validez");
        EXPECT_EQ(request->text_2, "Variante de réception");

        dispatcher.Tick();
        EXPECT_EQ(Position(), "menu9921 7,1");
        EXPECT_TRUE(HasCard("1->2 #4 usual ACT")) << dispatcher.Log();
        EXPECT_EQ(dispatcher.Pending(IdCard::_CONTEXTEITEM), nullptr);
        EXPECT_EQ(Context().GetDepth(), depth + (c.pushed ? 1 : 0));
        EXPECT_EQ(Context().HasDescr("MIN2"), c.pushed ? 1 : 0);
        EXPECT_EQ(Context().HasDescr("MIN3"), c.pushed ? 1 : 0);
        EXPECT_EQ(Context().HasDescr("MIN1"), 0);
    }
    // Without a dictionary the window texts are single blanks.
    dispatcher.Cards().Flush();
    TDictionnaire* dico = Engine().Dico;
    // The dictionary is taken away for one direct call and put back before the checks, so that
    // nothing after that call works without it.
    Engine().Dico = nullptr;
    EXPECT_EQ(Engine().Exec_TreatAjoutContexte(&dispatcher.Cards()), 1);
    Engine().Dico = dico;
    const auto* request = dynamic_cast<const ParamContexteItems*>(dispatcher.Pending(IdCard::_CONTEXTEITEM)->request);
    EXPECT_EQ(request->text_1, " ");
    EXPECT_EQ(request->text_2, " ");
}

// Only the previous key leaves this cell. VALID brings the same list again, and the restart key
// opens the trace screen while the position stays 8,1.
TEST_F(ContextCellsTest, TheStoredMeasurementListStaysUntilPrevOrRestart) {
    WalkTo(8);
    AnswerStored(Key::_VALID);
    dispatcher.Tick();
    EXPECT_EQ(CardsOfLastTick(), std::vector<std::string>{"1->2 #19 stored keys 4,11,7,8,21"});
    // VALID: the list is asked again.
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 8,1");
    EXPECT_EQ(CardsOfLastTick(), std::vector<std::string>{"1->2 #19 stored keys 4,11,7,8,21"});

    AnswerStored(Key::_RESTART);
    // The list asked again after VALID is still among the cards. It is removed so that the next
    // tick asks anew and gets the reply registered last.
    dispatcher.Cards().Flush();
    dispatcher.Tick();
    dispatcher.Tick();
    EXPECT_TRUE(HasCard("1->2 #20 trace restart 1")) << dispatcher.Log();
    EXPECT_EQ(Position(), "menu9921 8,1");

    AnswerStored(Key::_PREV);
    dispatcher.Cards().Flush();
    dispatcher.Tick();
    // The size is taken between the list and the reaction, so the text from there on is what the
    // previous key wrote. The 13 characters compared are the nine of the code and two line ends of
    // two characters each.
    const size_t traced = TraceTxt().size();
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 7,1");
    EXPECT_EQ(TraceTxt().substr(traced, 13), "$PH$61112\r\n\r\n");
    EXPECT_TRUE(HasCard("1->2 #1 title")) << dispatcher.Log();
}

// The application is started once for a cell's content. The number of message boxes shows it: a
// start gives one box here, so a count that stays 1 proves that neither later visit started it
// again.
TEST_F(ContextCellsTest, TheIndependentMeasurementStartsOnceAndIsShownAfterwards) {
    // A tool on which the application is started.
    CGDIDataServer* server = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    server->setTarget(1);
    WalkTo(8);
    // Type and number are in the context before the cell is reached, because the measurement takes
    // both over when it starts.
    Context().PushCommercialType("DEMO BERLINE", 0);
    Context().PushCommercialNum(SerialNumber(4321));
    ASSERT_EQ(Engine().SkipToNextCell(), 1);
    TreeCell* cell = Current();
    dispatcher.Tick();
    // Started (the demo names no program: the failure is shown) and passed at once.
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(Position(), "menu9921 10,1");
    const MesureAutonome& measure = *cell->Content->ExecDatas.MesuAutonome;
    // The flag is set although the start failed, so a failure is not tried again on the next
    // visit.
    EXPECT_EQ(measure.m_bLance, 1);
    EXPECT_EQ(measure.GetTypeCommercial(), "DEMO BERLINE");
    EXPECT_EQ(measure.GetSerialNumber(), 4321);

    // Its content kept, the cell reached forward again is shown instead.
    dispatcher.Cards().Flush();
    // Only the current cell is changed, so the content with its flag of 1 is kept. The cell is
    // then shown and stays current instead of being passed.
    Engine().Current_Cell = cell;
    dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9921 9,1");
    EXPECT_TRUE(HasCard("1->2 #4 usual ACT")) << dispatcher.Log();
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 1u);

    // Reached back, it is shown and not started.
    dispatcher.Cards().Flush();
    // The flag is cleared so that the step back is the only thing left that can prevent a start.
    // It must still be 0 afterwards.
    cell->Content->ExecDatas.MesuAutonome->m_bLance = 0;
    Tree::RetourArriere = 1;
    dispatcher.Tick();
    EXPECT_TRUE(HasCard("1->2 #1 title"));
    EXPECT_TRUE(HasCard("1->2 #4 usual ACT"));
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(cell->Content->ExecDatas.MesuAutonome->m_bLance, 0);
    // The data server is a global object, so the target is set back for the tests that follow.
    server->setTarget(-1);
}

// A step whose cell lacks the part it works on, or that has no current cell at all, returns -1 and
// adds no card. A reaction that finds no answer is no failure: it returns 1 and leaves the
// position and the pending card alone.
TEST_F(ContextCellsTest, CellsWithoutTheirPartFailTheStep) {
    TreeCell* plain = At(3, 1);
    StandOn(plain);
    EXPECT_EQ(Engine().Exec_TreatAjoutContexte(&dispatcher.Cards()), -1);
    EXPECT_EQ(Engine().Exec_Treat_MesureAutonomeFirst(&dispatcher.Cards()), -1);
    EXPECT_EQ(Engine().Exec_Treat_MesureAutonomeSecond(&dispatcher.Cards()), -1);
    Engine().Current_Cell = nullptr;
    EXPECT_EQ(Engine().Exec_TreatVisuMemoTEP(&dispatcher.Cards()), -1);
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
    // A reaction without its answered card leaves everything as it is.
    Engine().Current_Cell = plain;
    dispatcher.Cards().Add(EngineCard(IdCard::_SAISIE, false));
    EXPECT_EQ(Engine().React_To_Saisie(&dispatcher.Cards()), 1);
    // No choice card exists here, while the entry card above exists without an answer; both cases
    // give the same result.
    EXPECT_EQ(Engine().React_To_ContexteItemsType(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "menu9921 3,1");
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 1);
}

} // namespace
