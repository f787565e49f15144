// Menus and usual cells in the main window, its keys, printing and the language choice.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "com/COM_Manager.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "main_window_fixture.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "screens/TEvDialHelpArb.h"
#include "screens/TEvText.h"
#include "winlib/languewindow.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A frame that counts the developer-menu requests it receives.
class CountingFrame : public TFrameWindow {
public:
    CountingFrame() : TFrameWindow(nullptr, "compteur") {}
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnMessage<0x784, &CountingFrame::Developer>()};
        return SearchTable(table, info) || TFrameWindow::Find(info);
    }
    LRESULT Developer(WPARAM, LPARAM) {
        ++requests;
        return 0;
    }
    int requests = 0;
};

EltDisplay* Line(MenuDisplay& menu, std::vector<std::string> comments, std::vector<int> keys, int selected = 0) {
    auto* e = new EltDisplay;
    for (auto& c : comments)
        e->comments.Add(c);
    for (int k : keys)
        e->keys.Add(k);
    e->selected = selected;
    menu.Add(e);
    return e;
}

class MenuKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        TEvMainWindow::ResetKeySequences();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        COM_Manager_Factory::freeInstance();
    }
    // Shows a menu through the dispatch; the card stays in the dispatcher's list.
    IdCard* ShowMenu(ParamDisplayMenu* request) {
        IdCard* card = AddCard(request);
        main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards));
        return card;
    }
    IdCard* ShowUsual(ParamDisplayUsualCells* request) {
        IdCard* card = AddCard(request);
        main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards));
        return card;
    }
    ParamDisplayUsualCells* Usual(std::vector<std::string> lines, std::vector<int> keys) {
        auto* r = new ParamDisplayUsualCells;
        for (auto& l : lines) {
            r->display.formatted_text.Lines.Add(l);
            r->display.formatted_text.AddFormat(1, 0, 0, 0, TColor::Black);
        }
        for (int k : keys)
            r->display.keys.Add(k);
        return r;
    }
    ParamDisplayMenu* ThreeLineMenu() {
        auto* r = new ParamDisplayMenu;
        Line(r->menu, {"Injection"}, {Key::_PREV, Key::_VALID});
        Line(r->menu, {"Freinage", "ABS", "ESP"}, {Key::_PREV, Key::_VALID, Key::_NEXT, Key::_F2}, 1);
        Line(r->menu, {"Sortie"}, {Key::_EXIT, Key::_VALID});
        return r;
    }
    // The hit key of a card's answer; -1 when it is not answered.
    static int Hit(const IdCard* card) {
        auto* s = card && card->answer ? dynamic_cast<const StatusWithHitKey*>(card->answer.get()) : nullptr;
        return s ? s->GetHitKey().code : -1;
    }
    // Clears the answer so that the card waits again, as the dispatcher would show it anew.
    void Rearm(IdCard* card, int kind) {
        card->answer.reset();
        main->m_bWaitingForKey = 1;
        main->m_iPendingKind = kind;
        main->m_pPendingCard = card;
    }
};

TEST_F(MenuKeysTest, FunctionKeysAnswerTheUsualCellThroughTheSlotTable) {
    IdCard* card = ShowUsual(
        Usual({"Texte"}, {Key::_PREV, Key::_NEXT, Key::_YES, Key::_NO, Key::_F5, Key::_EXIT, Key::_F2, Key::_VALID}));
    EXPECT_EQ(main->m_iPendingKind, 1);
    EXPECT_EQ(main->m_bWaitingForKey, 1);
    EXPECT_FALSE(main->GetKeyText(1).empty()); // NEXT shown on F2
    struct Case {
        UINT key;
        bool exitShown;
        int answer;
    } cases[] = {
        {VK_F1, false, Key::_PREV},      {VK_F1, true, Key::_EXIT}, {VK_F2, false, Key::_F2},
        {VK_F3, false, Key::_YES},       {VK_F4, false, Key::_NO},  {VK_F5, false, Key::_F5},
        {VK_RETURN, false, Key::_VALID}, {VK_F10, false, -1},       {VK_F12, false, -1},
    };
    for (const Case& c : cases) {
        Rearm(card, 1);
        main->m_bExitKeyShown = c.exitShown;
        main->EvKeyDown(c.key, 1, 0);
        EXPECT_EQ(Hit(card), c.answer) << c.key;
        EXPECT_EQ(main->m_bWaitingForKey, c.answer < 0 ? 1 : 0) << c.key;
    }
}

// A yes/no question offers F3 and F4 only; every key answers it all the same, with the code the
// engine acts on (F1 steps back, F2 and F5 open their trees, F7 confirmed goes back to the start,
// F11 is nothing on a cell): the engine decides, and shows the same cell again for a key that does
// nothing there.
TEST_F(MenuKeysTest, EveryKeyAnswersTheUsualCellWhetherItsBarShowsItOrNot) {
    IdCard* card = ShowUsual(Usual({"Question"}, {Key::_YES, Key::_NO}));
    EXPECT_TRUE(main->GetKeyText(0).empty()); // F1 not shown
    struct Case {
        UINT key;
        int answer;
    } cases[] = {
        {VK_RETURN, Key::_VALID}, {VK_F1, Key::_PREV},    {VK_F2, Key::_F2},  {VK_F5, Key::_F5},
        {VK_F7, Key::_RESTART},   {VK_F11, Key::_LANGUE}, {VK_F3, Key::_YES}, {VK_F4, Key::_NO},
    };
    for (const Case& c : cases) {
        Rearm(card, 1);
        if (c.key == VK_F7) PressWhenOnTop<TT2KBoxWindow>(VK_F3); // "Revenir au début ?" confirmed
        main->EvKeyDown(c.key, 1, 0);
        EXPECT_EQ(Hit(card), c.answer) << c.key;
        EXPECT_EQ(main->m_bWaitingForKey, 0) << c.key;
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

// F7 asks its question only where a screen takes it: with no menu nor usual cell waiting for its
// key, nothing is asked (a question would wait for an answer that the script does not give).
TEST_F(MenuKeysTest, F7AsksNothingWhereNoCellWaits) {
    IdCard* card = ShowUsual(Usual({"Texte"}, {Key::_PREV, Key::_RESTART}));
    main->EvKeyDown(VK_RETURN, 1, 0);
    ASSERT_EQ(Hit(card), Key::_VALID);
    ASSERT_EQ(main->m_iPendingKind, 0);
    main->EvKeyDown(VK_F7, 1, 0);
    EXPECT_EQ(screen::TopWindowAs<TT2KBoxWindow>(), nullptr);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Hit(card), Key::_VALID);
}

TEST_F(MenuKeysTest, KeysThatAnswerNothing) {
    IdCard* card = ShowUsual(Usual({"Texte"}, {Key::_PREV, Key::_HELP, Key::_RESTART}));
    // F6 with help flag 0: no dialog, no answer.
    main->m_bHelpAvailable = 0;
    main->EvKeyDown(VK_F6, 1, 0);
    EXPECT_EQ(Hit(card), -1);
    // F7 refused by the technician.
    PressWhenOnTop<TT2KBoxWindow>(VK_F4);
    main->EvKeyDown(VK_F7, 1, 0);
    EXPECT_EQ(Hit(card), -1);
    EXPECT_EQ(main->m_iPendingKind, 1);
    // In the help dialog, a key other than F3 leaves the card pending; F3 answers 5.
    main->m_bHelpAvailable = 1;
    PressWhenOnTop<TEvDialHelpArb>(VK_F4);
    main->EvKeyDown(VK_F6, 1, 0);
    EXPECT_EQ(Hit(card), -1);
    PressWhenOnTop<TEvDialHelpArb>(VK_F3);
    main->EvKeyDown(VK_F6, 1, 0);
    EXPECT_EQ(Hit(card), Key::_HELP);
}

TEST_F(MenuKeysTest, MenuLinesKeysAndMoves) {
    auto* request = ThreeLineMenu();
    request->menu.m_bImageAvailable = 1;
    IdCard* card = ShowMenu(request);
    TT2KListBox* list = main->m_pListBox;
    ASSERT_EQ(list->GetCount(), 3);
    std::string text;
    list->GetString(text, 1);
    EXPECT_EQ(text, "Freinage\nABS\nESP");
    EXPECT_EQ(list->GetSelIndex(), 1);
    EXPECT_EQ(main->m_iPendingKind, 2);
    EXPECT_FALSE(main->GetTextZone()->IsWindowVisible());
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_FALSE(main->GetKeyText(8).empty()); // the wiring diagram on F9
    EXPECT_FALSE(main->GetKeyText(1).empty()); // NEXT on F2

    struct Step {
        UINT key;
        int selected;
        bool exitShown;
    } steps[] = {
        {VK_DOWN, 2, true}, {VK_DOWN, 2, true},                    // down on the last line changes nothing
        {VK_UP, 1, false},  {VK_UP, 0, false},  {VK_UP, 0, false}, // nor up on the first
    };
    for (const Step& s : steps) {
        main->EvKeyDown(s.key, 1, 0);
        EXPECT_EQ(list->GetSelIndex(), s.selected) << s.key;
        EXPECT_EQ(main->m_bExitKeyShown, s.exitShown ? 1 : 0) << s.key;
        EXPECT_FALSE(main->GetKeyText(8).empty()) << "F9 on line " << s.selected;
        EXPECT_EQ(Hit(card), -1);
    }
    EXPECT_GE(request->menu[0]->keys.Find(Key::_ACCESSCHEMA), 0);

    // The same keys again: nothing is redrawn and the exit flag keeps its value.
    main->m_bExitKeyShown = 1;
    SetOfKey same = main->m_oCurrentKeys;
    main->afficheLesTouches(&same);
    EXPECT_EQ(main->m_bExitKeyShown, 1);

    // F2 answers 18 with the selected line, never NEXT.
    main->EvKeyDown(VK_DOWN, 1, 0);
    main->EvKeyDown(VK_F2, 1, 0);
    EXPECT_EQ(Hit(card), Key::_F2);
    EXPECT_EQ(dynamic_cast<StatusDisplayMenu*>(card->answer.get())->item, 1);
    EXPECT_EQ(main->m_bWaitingForKey, 0);
}

TEST_F(MenuKeysTest, AMenuWithoutLinesShowsNoKeyAndAnswersLineZero) {
    IdCard* card = ShowMenu(new ParamDisplayMenu);
    EXPECT_EQ(main->m_pListBox->GetCount(), 0);
    for (int p = 0; p < TT2KWindow::kKeyCount; ++p)
        EXPECT_TRUE(main->GetKeyText(p).empty()) << p;
    main->EvKeyDown(VK_RETURN, 1, 0);
    ASSERT_EQ(Hit(card), Key::_VALID);
    EXPECT_EQ(dynamic_cast<StatusDisplayMenu*>(card->answer.get())->item, 0);
}

TEST_F(MenuKeysTest, UsualCellTextPreparation) {
    struct Case {
        std::vector<std::string> in, out;
    } cases[] = {
        {{"Ligne  ", "", "Fin "}, {"Ligne\n", "\n", "Fin"}},
        {{"Texte", ""}, {"Texte\n", ""}},
        {{"  Seule  "}, {"  Seule"}},
    };
    for (const Case& c : cases) {
        TFormatSheet sheet;
        for (auto& l : c.in)
            sheet.Lines.Add(l);
        TEvMainWindow::PrepareUsualText(sheet);
        ASSERT_EQ(sheet.Lines.GetItemsInContainer(), static_cast<int>(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(*sheet.Lines[static_cast<int>(i)], c.out[i]);
    }
}

TEST_F(MenuKeysTest, UsualCellsWithoutKeysAndWithoutText) {
    IdCard* first = ShowUsual(Usual({"Premier texte"}, {}));
    EXPECT_EQ(Hit(first), Key::_UNDEFINED);
    EXPECT_EQ(main->m_iPendingKind, 0);
    EXPECT_TRUE(main->GetTextZone()->IsWindowVisible());
    EXPECT_EQ(*main->GetTextZone()->GetSheet().Lines[0], "Premier texte");
    ShowUsual(Usual({}, {Key::_PREV}));
    EXPECT_EQ(*main->GetTextZone()->GetSheet().Lines[0], "Premier texte");
    EXPECT_EQ(main->m_iPendingKind, 1);
    EXPECT_EQ(main->m_pMenuRequest, nullptr);
}

TEST_F(MenuKeysTest, HiddenKeySequences) {
    auto* counting = new CountingFrame;
    ASSERT_TRUE(counting->Create());
    main->setFrameWindow(counting);
    struct Case {
        std::string setup;
        std::string typed;
        int developerRequests;
    } cases[] = {
        {"", "BRUNT", 1},
        {"", "BRUNTBRUNT", 2}, // attached, then removed
        {"", "brunt", 1},      // lower case typed: upper-case key codes
        {"", "BRUXBRUNT", 1},  // "X" resets and starts nothing
        {"", "BR-UNT", 1},     // a key that is no letter nor digit disturbs nothing
        {"SequenceMenuDeveloppeur=\n", "BRUNT", 0},
        {"SequenceMenuDeveloppeur=ab12\n", "AB12", 1},
        {"SequenceMenuDeveloppeur=XYZ\n", "XYZ", 1},
        {"SequenceMenuDeveloppeur=XYZ\n", "BRUNT", 0},
        {"", "KWZ", 0}, // real mode: nothing
    };
    for (const Case& c : cases) {
        inst.WriteSetup(c.setup);
        TEvMainWindow::ResetKeySequences();
        counting->requests = 0;
        for (char ch : c.typed)
            main->EvKeyDown(static_cast<UINT>(rt::ToUpper(ch)), 1, 0);
        EXPECT_EQ(counting->requests, c.developerRequests) << c.typed;
        EXPECT_EQ(main->m_bQuit, 0) << c.typed;
    }
    main->setFrameWindow(frame);
    delete counting;
}

TEST_F(MenuKeysTest, SimulatedModeSequences) {
    inst.WriteSetup("ModeSIMU=1\n");
    COM_Manager_Factory::freeInstance();
    ASSERT_TRUE(COM_Manager_Factory::getInstance()->IsModeSimu());
    // "KW" then "T": the simulated sequence is abandoned and "T" starts the exit sequence, whose
    // confirmation the technician refuses.
    std::string shown;
    Display().WaitFor("the exit screen", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Display().Do("read", [&] { shown = ScreenText(); });
    Press(VK_F4);
    for (char ch : std::string("KWTAMRIXQ4"))
        main->EvKeyDown(static_cast<UINT>(ch), 1, 0);
    EXPECT_EQ(Count("ExitConfirmationProcess::execute"), 1);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(main->m_bQuit, 0);
    EXPECT_EQ(dispatcher.main, main);
    // "KWZ" ends the program's window.
    TEvMainWindow::ResetKeySequences();
    for (char ch : std::string("KWZ"))
        main->EvKeyDown(static_cast<UINT>(ch), 1, 0);
    EXPECT_EQ(dispatcher.main, nullptr);
    main = nullptr;
}

TEST_F(MenuKeysTest, APrinterErrorIsShownWithTheScreenTitles) {
    std::string shown;
    Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Do("read", [&] { shown = ScreenText(); });
    Press(VK_RETURN);
    EXPECT_EQ(main->SendMessageA(0x9E3, 0, 0), 0);
    EXPECT_NE(shown.find("L'impression a échoué."), std::string::npos) << shown;
    EXPECT_EQ(Count("TEvMainWindow::OnShowSpoolError"), 1);
}

TEST_F(MenuKeysTest, PrintingAUsualCellAndAMenu) {
    ShowUsual(Usual({"Première\rligne  ", "Seconde"}, {Key::_PREV}));
    main->EvKeyDown(VK_F8, 1, 0);
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    const rt::PrintJob& cell = Display().PrintJobs()[0];
    ASSERT_GE(cell.lines.size(), 3u);
    const auto normal = FontManager::GetPrinterNormal().CanvasFont();
    EXPECT_EQ(cell.lines[cell.lines.size() - 2].text, "Première ligne\n");
    EXPECT_EQ(cell.lines.back().text, "Seconde");
    for (size_t i = cell.lines.size() - 2; i < cell.lines.size(); ++i) {
        EXPECT_EQ(cell.lines[i].font.height, normal.height);
        EXPECT_EQ(cell.lines[i].font.bold, normal.bold);
    }
    EXPECT_EQ(cell.lines[cell.lines.size() - 3].text, " ");

    // Nothing pending: the menu as it stands.
    auto* request = ThreeLineMenu();
    request->menu[0]->format.bold = 1;
    request->menu[0]->format.large = 1;
    request->menu[2]->format.bold = 0;
    request->menu[2]->format.italic = 1;
    IdCard* card = ShowMenu(request);
    main->EvKeyDown(VK_RETURN, 1, 0);
    ASSERT_EQ(Hit(card), Key::_VALID);
    main->EvKeyDown(VK_F8, 1, 0);
    ASSERT_EQ(Display().PrintJobs().size(), 2u);
    const rt::PrintJob& menu = Display().PrintJobs()[1];
    ASSERT_GE(menu.lines.size(), 3u);
    size_t first = menu.lines.size() - 3;
    EXPECT_EQ(menu.lines[first].text, "Injection");
    EXPECT_EQ(menu.lines[first].font.height, FontManager::GetPrinterBoldBig().CanvasFont().height);
    EXPECT_TRUE(menu.lines[first].font.bold);
    EXPECT_EQ(menu.lines[first + 1].text, "Freinage\nABS\nESP");
    EXPECT_TRUE(menu.lines[first + 2].font.italic);
    EXPECT_FALSE(menu.lines[first + 2].font.bold);
}

class LanguageChoiceTest : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        inst.WriteSetup("PATH_DICO=DICO\\\nPATH_EXEC=EXE\\\n");
        inst.WriteFile("DICO/THESAUFR.DBZ", "61109\tChoix du menu\n");
        inst.WriteFile("DICO/THESAUGB.DBZ", "61109\tMenu choice\n");
        inst.WriteFile("EXE/commveh.ini", "[COMMECU]\r\nRTEPThesaurPath=C:\\RTEP\\THFR1\r\n");
    }
    void TearDown() override {
        rt::ResetPhrases();
        MenuKeysTest::TearDown();
    }
};

TEST_F(LanguageChoiceTest, ChoosingEnglishWritesTheChoiceAndAnswersPrev) {
    IdCard* card = ShowMenu(ThreeLineMenu());
    ASSERT_EQ(GetDicoPhrase(61109), "Choix du menu");
    WhenOnTop<TEvTraceLangue>([](TEvTraceLangue& w) { w.SetSelIndex(1); });
    Press(VK_RETURN);
    main->EvKeyDown(VK_F11, 1, 0);
    EXPECT_EQ(Hit(card), Key::_PREV);
    EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUGB.DBZ");
    EXPECT_NE(inst.ReadFile("EXE/commveh.ini").find("RTEPThesaurPath=C:\\RTEP\\THGB1"), std::string::npos)
        << inst.ReadFile("EXE/commveh.ini");
    EXPECT_EQ(GetDicoPhrase(61109), "Menu choice");
    EXPECT_EQ(screen::TopWindow(), static_cast<TWindow*>(frame));
}

TEST_F(LanguageChoiceTest, LeavingOrAMissingFileChangesNothing) {
    IdCard* card = ShowMenu(ThreeLineMenu());
    PressWhenOnTop<TEvTraceLangue>(VK_F1);
    main->EvKeyDown(VK_F11, 1, 0);
    EXPECT_EQ(Hit(card), -1);
    // The file goes away while the screen is shown.
    WhenOnTop<TEvTraceLangue>([this](TEvTraceLangue& w) {
        w.SetSelIndex(1);
        std::remove((inst.Root() + "/DICO/THESAUGB.DBZ").c_str());
    });
    Press(VK_RETURN);
    main->EvKeyDown(VK_F11, 1, 0);
    EXPECT_EQ(Hit(card), -1);
    EXPECT_FALSE(inst.Exists("EXE/dico.txt"));
    EXPECT_NE(inst.Debug().find("Echec dictionnaire non trouve"), std::string::npos);
    EXPECT_EQ(GetDicoPhrase(61109), "Choix du menu");
}

} // namespace
