// Country choice and HTML page cells: the requests of both passes, the country pushed on the
// context and named in the client history from the engine database, and the keys of both screens.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "engine_support.h"
#include "support/databases.h"
#include "tree/Contexte.h"

namespace {

// Drives the engine through one small tree whose second cell offers a choice of countries and
// whose third shows an HTML page. A test walks to a cell, then either lets the dispatcher tick to
// see which request cards the engine builds, or adds an answered card by hand and calls the
// reaction alone. Outcomes are read from the card list, the position, the context, the client
// history and the trace. The client history and the back flag are static and outlive a reload, so
// the tests clear or set them themselves.
const std::initializer_list<std::string> kCells = {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                                                   "<par>",
                                                   "<phrase code=960001>",
                                                   "</phrase>",
                                                   "</par>",
                                                   "</debut>",
                                                   "<act poslig=2 poscol=1 destl=3 destc=1>",
                                                   "<choixpays>",
                                                   "<pays>PAYSFR",
                                                   "</pays>",
                                                   "<pays>PAYSBE",
                                                   "</pays>",
                                                   "</choixpays>",
                                                   "</act>",
                                                   "<act poslig=3 poscol=1 destl=4 destc=1>",
                                                   "<htm fichier=vehicule.htm libelle=\"fiche\" titreecran=\"essai\">",
                                                   "</htm>",
                                                   "</act>",
                                                   "<result poslig=4 poscol=1>",
                                                   "<par>",
                                                   "<phrase code=960010>",
                                                   "</phrase>",
                                                   "</par>",
                                                   "</result>"};

class CountryHtmlCellsTest : public EngineTest {
protected:
    // The tree file has to exist before Load is called, and Load must return 1, or the walks below
    // would start from no tree.
    void SetUp() override {
        EngineTest::SetUp();
        InstallDemoDatabases(inst);
        WriteTree("menu9931", kCells);
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
    }
    // Walks forward from the first cell to the cell of that line.
    void WalkTo(int line) {
        // Starting again from cell 1,1 makes the result independent of where the engine stood. The
        // line must lie ahead on the forward road: WalkTo(3) takes two skips, 1 to 2 and 2 to 3.
        StandOn(At(1, 1));
        while (Current()->Position.line != line) {
            ASSERT_EQ(Engine().SkipToNextCell(), 1);
            StandOn(Current());
        }
    }
    // An answered card of the screen for the current cell.
    void Answered(int code, int key, const std::string& pays = "") {
        // Stands in for a screen that has replied. The request is built from the current cell's
        // own content, so WalkTo must come first. Codes other than _CHOIX_PAYS are treated as the
        // HTML page, and pays is then ignored.
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        if (code == IdCard::_CHOIX_PAYS) {
            card->request = new ParamChoixPays(code, Current()->Content->ListePays);
            auto* answer = new StatusChoixPays;
            answer->SetHitKey(Key(key));
            answer->pays = pays;
            card->answer.reset(answer);
        } else {
            card->request = new ParamHTMLFile(code, *Current()->Content->FichierHTML);
            auto* answer = new StatusHTMLFile;
            answer->SetHitKey(Key(key));
            card->answer.reset(answer);
        }
        dispatcher.Cards().Add(card);
    }
    // Runs the reaction without a dispatcher tick, so the cards it leaves can be seen before a
    // further pass adds its own.
    int React() { return Engine().React_To_Status(&dispatcher.Cards()); }
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            codes.push_back(dispatcher.Cards()[i]->request->code);
        return codes;
    }
    Contexte& Context() { return *Engine().Context; }
};

TEST_F(CountryHtmlCellsTest, BothPassesAskForTheCellsCountriesAndPage) {
    WalkTo(2);
    dispatcher.Tick();
    EXPECT_EQ(dispatcher.Ticks().back().cards, std::vector<std::string>{"1->2 #22 countries [PAYSFR] [PAYSBE]"});
    ASSERT_EQ(dispatcher.Load("menu9931"), 1);
    // Drops whatever the country tick left on the list, so that the next tick shows the page's
    // card alone.
    dispatcher.Cards().Flush();
    WalkTo(3);
    dispatcher.Tick();
    EXPECT_EQ(dispatcher.Ticks().back().cards, std::vector<std::string>{"1->2 #25 page vehicule.htm"});
    const auto* request = dynamic_cast<const ParamHTMLFile*>(dispatcher.Pending(IdCard::_HTML_FILE)->request);
    // The request holds a copy of its own; the cell keeps its page for the second pass.
    EXPECT_NE(request->page.get(), Current()->Content->FichierHTML.get());
    // The title is upper-cased on reading, \"essai\" becoming \"ESSAI\", while the file name keeps
    // its case.
    EXPECT_EQ(request->page->getTitreEcran(), "ESSAI");
    EXPECT_NE(inst.Debug().find("Action_Do::Exec_TreatHTMLFileFirst\n"), std::string::npos);

    dispatcher.Cards().Flush();
    // Setting the static flag by hand puts the engine in the back pass, which sends a title card
    // ahead of the same page request.
    Tree::RetourArriere = 1;
    dispatcher.Tick();
    EXPECT_EQ(dispatcher.Ticks().back().cards,
              (std::vector<std::string>{"1->2 #1 title []", "1->2 #25 page vehicule.htm"}));
    EXPECT_EQ(Current()->Content->FichierHTML->getNomFichier(), "vehicule.htm");

    // Without the cell's part the builders fail.
    Engine().Current_Cell = At(1, 1);
    dispatcher.Cards().Flush();
    // Cell 1,1 holds only a phrase, so the country builders get an empty list and the page
    // builders a null pointer. All four must return -1 and add no card.
    StringArray none(2, 0, 32);
    EXPECT_EQ(Engine().Exec_TreatChoixPaysFirst(&dispatcher.Cards(), none), -1);
    EXPECT_EQ(Engine().Exec_TreatChoixPaysSecond(&dispatcher.Cards(), none), -1);
    EXPECT_EQ(Engine().Exec_TreatHTMLFileFirst(&dispatcher.Cards(), nullptr), -1);
    EXPECT_EQ(Engine().Exec_TreatHTMLFileSecond(&dispatcher.Cards(), nullptr), -1);
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
}

// The context keeps the answer exactly as given, while the history label is looked up from what
// follows the first four characters. \"paysbe\" stays \"paysbe\" on the context, but its code
// \"be\" is raised to \"BE\" and gives \"Belgique\".
TEST_F(CountryHtmlCellsTest, TheCountryChosenIsPushedWholeAndNamedByItsCode) {
    const struct {
        const char* pays;
        const char* label;
    } cases[] = {
        {"PAYSFR", "France"},
        {"paysbe", "Belgique"}, // the code is upper-cased
        {"PAYSXX", ""},         // unknown to the database
        {"PAYS", ""},           // exactly four characters: an empty code
        {"FR", ""},             // shorter still
        {"", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        // The history is static: without this the previous country's entry would still be there
        // and the count of one below would fail.
        FacadeClientHistoric::Clear();
        WalkTo(2);
        const int depth = Context().GetDepth();
        Answered(IdCard::_CHOIX_PAYS, Key::_VALID, c.pays);
        EXPECT_EQ(React(), 1);
        EXPECT_EQ(Context().GetDepth(), depth + 1) << c.pays;
        EXPECT_EQ(Context().GetPays(), c.pays);
        // An entry is pushed even when no label is found, so a later step back has one to pop.
        ASSERT_EQ(FacadeClientHistoric::Entries().size(), 1u) << c.pays;
        EXPECT_EQ(FacadeClientHistoric::Entries()[0].type, 1);
        EXPECT_EQ(FacadeClientHistoric::Entries()[0].text, c.label) << c.pays;
        EXPECT_EQ(Position(), "menu9931 3,1");
        EXPECT_TRUE(Codes().empty());
    }
}

// The first run leaves the country on top of the context; the second buries it under a serial
// number, and the country must then stay in place.
TEST_F(CountryHtmlCellsTest, SteppingBackOntoTheCountryPopsItOnlyWhenOnTopButAlwaysPopsTheHistory) {
    for (bool onTop : {true, false}) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        FacadeClientHistoric::Clear();
        WalkTo(2);
        Answered(IdCard::_CHOIX_PAYS, Key::_VALID, "PAYSFR");
        ASSERT_EQ(React(), 1);
        ASSERT_EQ(Position(), "menu9931 3,1");
        if (!onTop) Context().PushCommercialNum(SerialNumber(12));
        // Measured after the optional push, so the expected change is one less when the country is
        // on top and none when it is buried.
        const int depth = Context().GetDepth();
        FacadeClientHistoric().Push(6, "usual", 0);

        Answered(IdCard::_HTML_FILE, Key::_PREV);
        // A whole tick is needed here: the answer to the page moves the engine back, and the
        // country cell's back pass then builds its cards again.
        dispatcher.Tick();
        EXPECT_EQ(Position(), "menu9931 2,1");
        EXPECT_EQ(dispatcher.Ticks().back().cards,
                  (std::vector<std::string>{"1->2 #1 title []", "1->2 #22 countries [PAYSFR] [PAYSBE]"}));
        EXPECT_EQ(Context().GetDepth(), onTop ? depth - 1 : depth);
        if (onTop) {
            EXPECT_EQ(Context().GetPays(), "");
        }
        ASSERT_EQ(FacadeClientHistoric::Entries().size(), 1u);
        // Type 6 is the entry pushed last, so the one removed is the country's entry of type 1
        // beneath it.
        EXPECT_EQ(FacadeClientHistoric::Entries()[0].type, 6);
    }
}

// VALID, YES and NO all go forward from the page, and PREV goes back one line. RESTART stays on
// the cell but leaves a trace card, and F5 stays with no card, so the next pass can ask again.
TEST_F(CountryHtmlCellsTest, TheKeysOfBothScreens) {
    const struct {
        int code;
        int key;
        const char* reached;
        std::vector<int> left; // the codes of the cards left after the reaction
    } cases[] = {
        {IdCard::_HTML_FILE, Key::_VALID, "menu9931 4,1", {}},
        {IdCard::_HTML_FILE, Key::_YES, "menu9931 4,1", {}},
        {IdCard::_HTML_FILE, Key::_NO, "menu9931 4,1", {}},
        {IdCard::_HTML_FILE, Key::_PREV, "menu9931 2,1", {}},
        {IdCard::_HTML_FILE, Key::_RESTART, "menu9931 3,1", {IdCard::_MEMOTRACE}},
        {IdCard::_HTML_FILE, Key::_F5, "menu9931 3,1", {}}, // asked again
        {IdCard::_CHOIX_PAYS, Key::_PREV, "menu9931 1,1", {}},
        {IdCard::_CHOIX_PAYS, Key::_RESTART, "menu9931 2,1", {IdCard::_MEMOTRACE}},
        {IdCard::_CHOIX_PAYS, Key::_F5, "menu9931 2,1", {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        // The starting line follows the screen under test, because the card is built from the
        // current cell's page or countries.
        WalkTo(c.code == IdCard::_HTML_FILE ? 3 : 2);
        Answered(c.code, c.key, "PAYSFR");
        EXPECT_EQ(React(), 1);
        EXPECT_EQ(Position(), c.reached) << c.code << " key " << c.key;
        EXPECT_EQ(Codes(), c.left) << c.code << " key " << c.key;
        if (c.key == Key::_RESTART) {
            // Besides opening the trace screen, RESTART from these two cells writes its own
            // closing record to TRACE.TXT.
            EXPECT_NE(TraceTxt().find("$PH$61112\r\n\r\n"), std::string::npos);
        }
    }
}

} // namespace
