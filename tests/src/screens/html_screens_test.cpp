// The HTML pages of the main window on the demo installation: the pages of the trees and of a
// mechanical preparation through the dispatch of request 25, the coding help of message 0x7E9,
// and the messages 0x7EA, 0x69A and 0xBD9 sent inside the program.
#include "main_window_fixture.h"

#include "base/HtmlFile.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "forms/dialogs.h"
#include "forms/donnees_rtx.h"
#include "phrases/phrases.h"
#include "support/databases.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Most tests here send a message to the main window and look at the card, the opened pages and the
// trace afterwards. The messages are handled before SendMessageA returns, so keys, checks and
// answers to boxes must be queued beforehand.
class HtmlScreensTest : public MainWindowTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        MainWindowTest::SetUp();
    }
    // The language and the switch for the VIN screen are global. Tests change them, so both are
    // put back here, even after a failed assertion.
    void TearDown() override {
        LEXA_GlobalExternalData::gObj()->setLangue("FR");
        DonneesRTX::SetAfficherEcranVin(1);
        MainWindowTest::TearDown();
    }

    // A card of request 25 for that page, alone in the dispatcher's list.
    IdCard* Page(const std::string& name, const std::string& text = "") {
        // The earlier cards are deleted, so a card pointer from a previous call must not be used
        // after this one.
        dispatcher.cards.Flush(List_IdCard::Delete);
        CHtmlFile page(name);
        page.setTitreEcran("Préparation mécanique");
        page.setSSTitre("Fiche");
        // The text is the question of a preparation page. Left empty, the page has no question and
        // offers Valid instead of yes and no.
        page.setTexteEncode(text);
        return AddCard(new ParamHTMLFile(IdCard::_HTML_FILE, page));
    }
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    // Gives -1 for a card without an answer, which differs from the key codes expected below and
    // makes a missing answer show up as a failed comparison.
    static int KeyOf(const IdCard* card) {
        const auto* answer = AnswerAs<StatusHTMLFile>(card);
        return answer ? answer->GetHitKey().code : -1;
    }
    static std::string ResultOf(const IdCard* card) {
        const auto* answer = AnswerAs<StatusHTMLFile>(card);
        return answer ? answer->resultat : "<none>";
    }
    // The pages that the HTML views opened (their paths), and how many pages were printed.
    std::vector<std::string> Opened() {
        std::vector<std::string> paths;
        // Failed openings are kept under their own name, so a list of expected "open" entries also
        // proves that no page failed to open. The list covers the whole test, not just the last
        // page.
        for (const auto& event : Display().HtmlEvents())
            if (event.what == "open" || event.what == "open failed") paths.push_back(event.what + " " + event.text);
        return paths;
    }
    int Printed() {
        int n = 0;
        for (const auto& event : Display().HtmlEvents())
            n += event.what == "print" ? 1 : 0;
        return n;
    }
    // Asked for anew each time, because the main window destroys the page window at the end of
    // some screens; null means that there is none.
    CHtmlWindow* Html() { return main->GetHtmlWindow(); }
    // Answers the question box with a key once it shows, keeping its lines.
    void AnswerBox(UINT key) {
        WhenOnTop<TT2KBoxWindow>([this](TT2KBoxWindow& box) {
            std::string text;
            // The lines are joined with a bar after each and the picture comes last: two lines and
            // a picture give "a|b|printer.bmp".
            for (const std::string& line : box.Lines())
                text += line + "|";
            boxes.push_back(text + box.Picture());
        });
        Press(key);
    }
    // Returns the message's result, which the tests below expect to be nonzero when the help was
    // shown and 0 when it could not be.
    LRESULT Help(const std::string& name) {
        return main->SendMessageA(WM_DISPLAY_HELP_TLCD, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }

    std::vector<std::string> boxes;
};

TEST_F(HtmlScreensTest, APageNamedWithPvnAnywhereIsAMechanicalPreparationPage) {
    const struct {
        const char* name;
        const char* screen;
    } cases[] = {
        {"vehicule.htm", "TEvMainWindow::DisplayHtmlFile\n"},
        {"PVN_DEMO_MECA_1_3.htm", "TEvMainWindow::DisplayHtmlPrepaMeca\n"},
        {"FICHE_PVN_X.htm", "TEvMainWindow::DisplayHtmlPrepaMeca\n"},
        {"fiche_pvn_x.htm", "TEvMainWindow::DisplayHtmlFile\n"}, // the test follows the case switch
    };
    for (const auto& c : cases) {
        IdCard* card = Page(c.name);
        Press(VK_RETURN);
        // The trace grows through the whole test. Searching only from this mark keeps the screen
        // name written by an earlier case from satisfying this one.
        const size_t mark = inst.Debug().size();
        Dispatch();
        const std::string debug = inst.Debug().substr(mark);
        EXPECT_NE(debug.find(c.screen), std::string::npos) << c.name;
        EXPECT_NE(debug.find("HTML_FILE\nAffichage d'un fichier HTML\n"), std::string::npos);
        EXPECT_EQ(KeyOf(card), Key::_VALID) << c.name;
    }
    EXPECT_EQ(Display().BeepCount(), 0);
}

TEST_F(HtmlScreensTest, APageOfATreeShowsItsFileOrTheEmptyPageAndAnswersItsKey) {
    // A missing page and a name that climbs out of the page folder are treated alike: the empty
    // page is opened, and the screen still answers its key.
    const struct {
        const char* name;
        UINT key;
        int answer;
        const char* opened;
    } cases[] = {
        {"vehicule.htm", VK_RETURN, Key::_VALID, "open DATA\\HTML\\vehicule.htm"},
        {"vehicule.htm", VK_F1, Key::_PREV, "open DATA\\HTML\\vehicule.htm"},
        {"absente.htm", VK_RETURN, Key::_VALID, "open DATA\\HTML\\fichiervide.htm"},
        {"..\\..\\setup.ini", VK_RETURN, Key::_VALID, "open DATA\\HTML\\fichiervide.htm"},
    };
    for (const auto& c : cases) {
        const size_t before = Opened().size();
        IdCard* card = Page(c.name);
        std::string title;
        // The titles have to be read while the page is up, since the window is destroyed with the
        // screen. The title set by Page() appears in capitals, the subtitle unchanged.
        Display().Check("the page's titles", [this, &title] {
            title = Html() ? Html()->GetTitle() + "|" + Html()->GetSubtitle() : "";
            return Html() && Html()->IsWindowVisible() && Html()->IsValidVisible();
        });
        Press(c.key);
        Dispatch();
        EXPECT_EQ(KeyOf(card), c.answer) << c.name;
        EXPECT_EQ(title, "PRÉPARATION MÉCANIQUE|Fiche");
        // Exactly one page is opened per case, so the empty page comes in place of the requested
        // one and not after a failed attempt.
        ASSERT_EQ(Opened().size(), before + 1) << c.name;
        EXPECT_EQ(Opened().back(), c.opened);
        EXPECT_EQ(Html(), nullptr) << "the window ends with the screen";
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(HtmlScreensTest, F7AndF8OnAPageAskFirst) {
    IdCard* card = Page("vehicule.htm");
    // Both keys are tried with a refusal and a consent: F7 refused, F8 refused, F8 accepted, F7
    // accepted. That makes four boxes, a single print, and an end only at the last answer.
    Press(VK_F7);
    AnswerBox(VK_F4); // stay
    Display().Check("still on the page, unanswered",
                    [this, card] { return card->answer == nullptr && Html() && Html()->IsWindowVisible(); });
    Press(VK_F8);
    AnswerBox(VK_F4); // do not print
    Press(VK_F8);
    AnswerBox(VK_F3); // print
    Press(VK_F7);
    AnswerBox(VK_F3); // back to the start
    Dispatch();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(KeyOf(card), Key::_RESTART);
    EXPECT_EQ(Printed(), 1);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], "Imprimer cette page ?|La page affichée va être imprimée.\nAppuyez sur F1 pour annuler.|"
                        "printer.bmp");
    // Refusing the first time does not change the question: boxes 1 and 2 are the two print
    // questions, 0 and 3 those of F7.
    EXPECT_EQ(boxes[1], boxes[2]);
    EXPECT_EQ(Html(), nullptr);
}

TEST_F(HtmlScreensTest, APageLeftBecauseTheProgramQuitsStaysUnanswered) {
    IdCard* card = Page("vehicule.htm");
    // The quit message ends the page's loop without a key. The card must then stay without an
    // answer, so that leaving the program is not taken for a choice of the user.
    Display().Do("quit", [] { PostQuitMessage(0); });
    Dispatch();
    EXPECT_EQ(card->answer, nullptr);
    EXPECT_EQ(Html(), nullptr);
    card = Page("PVN_DEMO_MECA_2_3.htm");
    Dispatch(); // the loops have ended already
    EXPECT_EQ(card->answer, nullptr);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(HtmlScreensTest, AMechanicalPreparationWalksItsPagesInOneWindow) {
    // First page, without a question: Valid only; the window stays for the next page.
    IdCard* card = Page("PVN_DEMO_MECA_1_3.htm");
    std::string title;
    bool keys = false;
    // Keys are numbered from zero, so 2 is F3 and 3 is F4. The state is copied here and checked
    // after the dispatch, because the bar changes with the next page.
    Display().Check("first page", [&] {
        if (!Html()) return false;
        keys = Html()->IsValidVisible() && !Html()->IsKeyVisible(2) && !Html()->IsKeyVisible(3);
        title = Html()->GetTitle();
        return true;
    });
    Press(VK_RETURN);
    Dispatch();
    EXPECT_EQ(KeyOf(card), Key::_VALID);
    EXPECT_TRUE(keys);
    // The page number comes from the end of the file name: "1_3" is shown as "1/3".
    EXPECT_EQ(title, "PRÉPARATION MÉCANIQUE - 1/3");
    ASSERT_NE(Html(), nullptr);
    EXPECT_TRUE(Html()->IsWindowVisible());
    // Kept only to compare addresses: the following pages must reuse this very window.
    CHtmlWindow* window = Html();

    // The middle page asks: F3 and F4 answer it, Valid is not offered.
    for (const auto& c : {std::make_pair(VK_F3, Key::_YES), std::make_pair(VK_F4, Key::_NO)}) {
        card = Page("PVN_DEMO_MECA_2_3.htm", "@TLes pressions sont-elles correctes ?");
        // The step itself reports success whatever it sees; the flag it sets is checked after the
        // dispatch, so a wrong bar still lets the queued key end the page.
        Display().Check("middle page", [&] {
            keys = Html() && !Html()->IsValidVisible() && Html()->IsKeyVisible(2) && Html()->IsKeyVisible(3);
            return true;
        });
        Press(c.first);
        Dispatch();
        EXPECT_TRUE(keys);
        EXPECT_EQ(KeyOf(card), c.second);
        // A question stores its outcome twice, as the key and as a text result for the card.
        EXPECT_EQ(ResultOf(card), c.first == VK_F3 ? "OK" : "NOK");
        ASSERT_EQ(Html(), window) << "the same window";
        EXPECT_TRUE(Html()->IsWindowVisible());
    }
    // The last page hides the window; going back from the first page destroys it.
    card = Page("PVN_DEMO_MECA_3_3.htm");
    Press(VK_RETURN);
    Dispatch();
    EXPECT_EQ(KeyOf(card), Key::_VALID);
    ASSERT_EQ(Html(), window);
    // Hidden but not destroyed, so the first page below can be shown in the same window. Only F1
    // on that page ends it.
    EXPECT_FALSE(Html()->IsWindowVisible());
    card = Page("PVN_DEMO_MECA_1_3.htm");
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(KeyOf(card), Key::_PREV);
    EXPECT_EQ(Html(), nullptr);
    // The middle page is listed twice because the loop above showed it once for each answer.
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_1_3.htm",
                            "open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_2_3.htm",
                            "open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_2_3.htm",
                            "open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_3_3.htm",
                            "open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_1_3.htm",
                        }));
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(HtmlScreensTest, AMissingPreparationPageFallsBackToFrenchThenToTheGeneralPage) {
    // There is no English version of this page, so the one in folder 01, which the French pages
    // use, is opened.
    LEXA_GlobalExternalData::gObj()->setLangue("GB");
    IdCard* card = Page("PVN_DEMO_MECA_1_3.htm");
    Press(VK_RETURN);
    Dispatch();
    EXPECT_EQ(KeyOf(card), Key::_VALID);

    LEXA_GlobalExternalData::gObj()->setLangue("FR");
    // This page is missing in French too, so the general page is shown. The question of the card
    // is dropped with it: only Valid is offered, although a question was given.
    card = Page("PVN_DEMO_ABSENTE_2_3.htm", "@TUne question ?");
    bool keys = false;
    Display().Check("the general page offers Valid only", [&] {
        keys = Html() && Html()->IsValidVisible() && !Html()->IsKeyVisible(2) && !Html()->IsKeyVisible(3);
        return true;
    });
    Press(VK_F3); // not on the bar: nothing
    Press(VK_RETURN);
    Dispatch();
    EXPECT_TRUE(keys);
    EXPECT_EQ(KeyOf(card), Key::_VALID);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"open DATA\\PREPAMECA\\DEMO\\01\\PVN_DEMO_MECA_1_3.htm",
                                                  "open DATA\\PREPAMECA\\MD\\01\\PVN_MD.htm"}));
}

TEST_F(HtmlScreensTest, TheCodingHelpOpensItsConvertedPageAndRemovesIt) {
    std::string page;
    // The converted page is removed when the help closes, so its content has to be read while it
    // is shown.
    Display().Check("the help shown", [&] {
        page = inst.Exists("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm")
                   ? inst.ReadFile("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm")
                   : "";
        return Html() && Html()->IsWindowVisible();
    });
    Press(VK_F1);
    EXPECT_NE(Help("DEMO__INJ__AIDE_INJECTION.xml"), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_NE(page.find("Climatisation"), std::string::npos) << page;
    // The literal is cut in two because the letter c is a hexadecimal digit: written in one piece,
    // the escape would swallow it and no longer be the second byte of "é" in UTF-8.
    EXPECT_NE(page.find("Aide au t\xC3\xA9l\xC3\xA9"
                        "codage"),
              std::string::npos)
        << "a UTF-8 page";
    EXPECT_EQ(Opened(), (std::vector<std::string>{"open DATA\\AIDETLCD\\DEMO\\INJ\\AIDE_TELECODAGE_tmp.htm"}));
    // The help name carries its folders: DEMO__INJ__ leads to DEMO and INJ under the help folder.
    // The temporary page was written there and must not stay.
    EXPECT_FALSE(inst.Exists("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm"));
    EXPECT_EQ(Html(), nullptr);
    const std::string debug = inst.Debug();
    for (const char* line :
         {"----------------TEvMainWindow::OnDisplayHelpTlcd\n", "Fichier transmis : DEMO__INJ__AIDE_INJECTION.xml\n",
          "Conversion OK\n", "----------------/TEvMainWindow::OnDisplayHelpTlcd\n"})
        EXPECT_NE(debug.find(line), std::string::npos) << line;
}

TEST_F(HtmlScreensTest, AMissingCodingHelpShowsTheErrorWindowWhereNothingPrints) {
    // The name cannot lead out of the help folder: a ".." part is refused like a missing file.
    inst.WriteFile("DATA/..__AIDE.xml", inst.ReadFile("DATA/AIDETLCD/DEMO/INJ/DEMO__INJ__AIDE_INJECTION.xml"));
    for (const char* name : {"DEMO__INJ__ABSENTE.xml", "..__AIDE.xml", ""}) {
        std::string message;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { message = w.GetMessage() + "|" + w.GetPrompt(); });
        // Printing is tried in the error window as well: the question comes and is accepted, yet
        // no print may result. The three names give three boxes.
        Press(VK_F8);
        AnswerBox(VK_F3);
        Press(VK_F1);
        EXPECT_EQ(Help(name), 0) << name;
        EXPECT_EQ(message, "Erreur lors du chargement du fichier.\nContacter l'Assistance Technique.|"
                           "Appuyez sur F1 pour revenir")
            << name;
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(Printed(), 0);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Html(), nullptr);
    EXPECT_EQ(screen::TopWindowAs<TStandardTextWindow>(), nullptr);
}

TEST_F(HtmlScreensTest, TheDesktopLanguageCodeFillsTheCallersBufferWithinItsSize) {
    InstallDemoDatabases(inst);
    // The buffer carries the database's language code in and the desktop's code out; the size goes
    // with the message. Size 3 leaves room for two characters and the closing zero.
    char buffer[8] = "AL";
    EXPECT_EQ(main->SendMessageA(WM_GET_JAVA_CODE, 3, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(std::string(buffer, 3), std::string("de\0", 3)) << "de_DE cut to two characters and a zero";
    EXPECT_EQ(buffer[3], '\0');

    // The filler after the first zero shows how far the buffer is written: afterwards all eight
    // bytes must be "EN" followed by zeros.
    std::memcpy(buffer, "GB\0xxxx", 8);
    EXPECT_EQ(main->SendMessageA(WM_GET_JAVA_CODE, 8, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, "EN");
    EXPECT_EQ(std::string(buffer, 8), std::string("EN\0\0\0\0\0\0", 8));

    std::memcpy(buffer, "AL\0xxxx", 8);
    EXPECT_EQ(main->SendMessageA(WM_GET_JAVA_CODE, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(std::string(buffer, 8), std::string("AL\0xxxx", 8)) << "a buffer of no size is left alone";
    EXPECT_EQ(main->SendMessageA(WM_GET_JAVA_CODE, 3, 0), 0);
    EXPECT_NE(inst.Debug().find("l_codeLang == NULL\n"), std::string::npos);
}

TEST_F(HtmlScreensTest, ALocalRtxJobRunsOnlyWithAWholeVin) {
    const std::string vin = "VF1AB000012345678";
    const struct {
        std::string vin;
        int vinScreen;
        bool run;
    } cases[] = {{"", 0, false}, {vin.substr(1), 1, false}, {vin, 1, true}};
    // No input is queued for any case. The full VIN has 17 characters and runs the job; dropping
    // the first leaves 16, which must not, whatever the switch for the VIN screen says.
    for (const auto& c : cases) {
        DonneesRTX::SetAfficherEcranVin(c.vinScreen);
        DonneesRTX record;
        record.m_sVIN = c.vin;
        record.m_sTableReference = "TREF";
        record.m_sEMF[0] = "EMF1";
        record.m_sEMF[1] = "EMF2";
        for (int i = 0; i < 5; ++i)
            record.m_sECU[i] = "ECU" + std::to_string(i + 1);
        // Twelve pairs are given but the job takes nine: the line must announce nine services and
        // end with S9, leaving out S10 to S12.
        for (int i = 1; i <= 12; ++i)
            record.m_Services.emplace_back("S" + std::to_string(i), "V" + std::to_string(i));
        // The three records share one trace, so each case looks only at what was written after
        // this mark.
        const size_t mark = inst.Debug().size();
        EXPECT_EQ(main->SendMessageA(WM_LOCAL_RTX, 0, reinterpret_cast<LPARAM>(&record)), 0);
        const std::string debug = inst.Debug().substr(mark);
        EXPECT_NE(debug.find("DonneesRTX: VIN '" + c.vin + "'"), std::string::npos);
        EXPECT_EQ(debug.find("LocalRtX::execute") != std::string::npos, c.run) << c.vin;
        if (c.run) {
            EXPECT_NE(debug.find("LocalRtX::execute: vehicle '" + vin +
                                 "', reference table 'TREF', EMF 'EMF1' 'EMF2', ECU 'ECU1' 'ECU2' 'ECU3' 'ECU4' "
                                 "'ECU5', 9 service(s) 'S1'='V1'"),
                      std::string::npos)
                << debug;
            EXPECT_NE(debug.find("'S9'='V9'\n"), std::string::npos) << "the first nine pairs, the ninth last";
        }
    }
    // A message without a record must return quietly, with no screen opened.
    EXPECT_EQ(main->SendMessageA(WM_LOCAL_RTX, 0, 0), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(HtmlScreensTest, ARecordWithoutVinAsksForItTwiceThenRunsTheJob) {
    const std::string vin = "VF1AB000012345678";
    DonneesRTX record;
    record.m_Services.emplace_back("S1", "V1");
    // The VIN is entered twice, each time closed with Enter, before the job runs. This depends on
    // the VIN screen being switched on, which TearDown restores after the test that turns it off.
    for (int i = 0; i < 2; ++i) {
        Type(vin);
        Press(VK_RETURN);
    }
    EXPECT_EQ(main->SendMessageA(WM_LOCAL_RTX, 0, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // The record is passed by address and is changed in place, so the caller sees the entered VIN
    // after the message returns.
    EXPECT_EQ(record.m_sVIN, vin) << "the VIN entered goes into the record";
    EXPECT_NE(inst.Debug().find("LocalRtX::execute: vehicle '" + vin + "'"), std::string::npos);
}

TEST_F(HtmlScreensTest, ThePcIdentifierIsWrittenEscapedIntoInfoTool) {
    // Without an identifier nothing may be written, not even an empty file.
    EXPECT_EQ(main->SendMessageA(WM_SET_ID_PC, 4, 0), 0);
    EXPECT_FALSE(inst.Exists("DATA/NAME/InfoTool.xml"));
    const std::string id = "PC<01>&\"é\"";
    main->SendMessageA(WM_SET_ID_PC, 4, reinterpret_cast<LPARAM>(id.c_str()));
    ASSERT_TRUE(inst.Exists("DATA/NAME/InfoTool.xml"));
    const std::string xml = inst.ReadFile("DATA/NAME/InfoTool.xml");
    // The angle brackets and the ampersand become entities, while the quotation marks may stay as
    // they are inside an element's text. The "é" must be stored as its two UTF-8 bytes. The trace
    // line keeps the identifier unescaped.
    EXPECT_NE(xml.find("<IdPC>PC&lt;01&gt;&amp;\"\xC3\xA9\"</IdPC>"), std::string::npos) << xml;
    EXPECT_NE(inst.Debug().find("Id PC enregistré dans InfoTool.xml = " + id + "\n"), std::string::npos);
}

} // namespace
