// The fault-journal windows of both layouts, their list and their export, and the contexts page.
#include "cards/JDD_Data.h"
#include "faults/CJddListPhase2.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/canvas.h"
#include "runtime/paths.h"
#include "screens/AutomateJDDPhase2.h"
#include "support/screen.h"
#include "win/key_rule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Item = HeadlessDisplay::DrawnItem;

// The text must lie wholly in the cell, edges included; one that sticks out on any side counts as
// not drawn there.
bool Inside(const rt::CanvasRect& r, const TRect& cell) {
    return r.left >= cell.left && r.right <= cell.right && r.top >= cell.top && r.bottom <= cell.bottom;
}

// Common ground of the window tests: an export folder, a vehicle in the global context, and
// helpers to read cells and send keys.
class JddWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        // The folder is relative to the installation and ends in a backslash, so export names
        // begin with "EXPORT\\".
        inst.WriteSetup("PathXmlJdd=EXPORT\\\n");
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        // The slash here and the colon in the VIN can't stand in a Windows file name; they are
        // there to check that the export name replaces them.
        context->SetVehiculeType("DEMO/BERLINE");
        context->SetVIN("VF1:TEST");
    }
    // The context and the language are global and would carry over into the next test. The
    // language is put back because the contexts page test switches it to Arabic.
    void TearDown() override {
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetVehiculeType("");
        context->SetVIN("");
        LEXA_GlobalExternalData::gObj()->setLangue("FR");
    }
    // The texts drawn in a cell of a window.
    std::vector<std::string> TextsIn(HWND hwnd, const TRect& cell) {
        std::vector<std::string> out;
        // Texts come out in the order in which the display lists them, which is why tests that
        // paint twice look at the last one.
        for (const Item& item : Display().WindowItems(hwnd))
            if (item.kind == Item::Text && Inside(item.rect, cell)) out.push_back(item.text);
        return out;
    }
    // SendMessageA returns only after the window has handled the message, so the effect of a key
    // can be checked on the next line.
    void Key(TWindow& w, UINT vk) {
        w.SendMessageA(WM_KEYDOWN, vk, 1);
        w.SendMessageA(WM_KEYUP, vk, 1);
    }

    std::string labels[5] = {"Défaut", "Kilométrage", "Apparition", "Disparition", "Etat"};
};

// Each array holds one entry per line, and r2, r3 and r4 feed the value rows 2, 3 and 4. With a
// count of 0 they may be null.
std::unique_ptr<TJDDWindow> Phase1(const std::string* labels, int count, const std::string* texts,
                                   const std::string* r2, const std::string* r3, const std::string* r4) {
    auto w = std::make_unique<TJDDWindow>(nullptr, "Journal", "Injection", labels, "12345 km", "Non", count, texts, r2,
                                          r3, r4);
    w->Create();
    w->ShowWindow(SW_SHOW);
    return w;
}

TEST_F(JddWindowTest, OneLineKeepsTheArrowsOnItAndExports) {
    const std::string texts[] = {"P0100 Débitmètre <air> & co"};
    const std::string r2[] = {"1000"}, r3[] = {"1500"}, r4[] = {"Disparu"};
    auto w = Phase1(labels, 1, texts, r2, r3, r4);
    // Key places count from 0, so place 5 is F6 and place 7 is F8.
    EXPECT_EQ(w->IsKeyVisible(5), 1) << "F6";
    EXPECT_EQ(w->IsKeyVisible(7), 1) << "F8";
    EXPECT_EQ(w->IsKeyVisible(0), 1);
    EXPECT_EQ(w->IsKeyVisible(6), 1);
    EXPECT_EQ(w->GetItemChoisi(), 0);
    // The only line is both first and last, so neither arrow may move the choice off it or wrap
    // round.
    Key(*w, VK_UP);
    EXPECT_EQ(w->GetItemChoisi(), 0);
    Key(*w, VK_DOWN);
    EXPECT_EQ(w->GetItemChoisi(), 0);
    EXPECT_EQ(w->GetList()->GetSelIndex(), 0);
    w->UpdateWindow();
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetValueCell(2)), std::vector<std::string>{"1000"});
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetValueCell(4)), std::vector<std::string>{"Disparu"});

    // The name carries the vehicle type and the VIN, made safe for a file name.
    const std::string file = w->GetFichierExport();
    EXPECT_EQ(file.rfind("EXPORT\\", 0), 0u) << file;
    EXPECT_NE(file.find("_DEMO-BERLINE_VF1-TEST_JDD.xml"), std::string::npos) << file;
    EXPECT_FALSE(rt::FileExists(file));
    // The Enter has to be waiting before F8 is sent: the box opens while F8 is being handled, and
    // Key would not return until it is closed.
    Press(VK_RETURN); // the box that names the file
    Key(*w, VK_F8);
    ASSERT_TRUE(rt::FileExists(file));
    // The first seven characters, "EXPORT\\", are exchanged for the same folder with a forward
    // slash before the file is read.
    const std::string xml = inst.ReadFile(file.substr(7).insert(0, "EXPORT/"));
    EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos);
    // The accented letters must come out as two UTF-8 bytes each, and the markup characters as
    // entities. The literal is split because the b after \xA9 would otherwise be read as another
    // hex digit.
    EXPECT_NE(xml.find("P0100 D\xC3\xA9"
                       "bitm\xC3\xA8tre &lt;air&gt; &amp; co"),
              std::string::npos)
        << xml;
    // The line's appearance and disappearance, each with its mileage, in the codes of both layouts.
    EXPECT_NE(xml.find("statut=\"0\" km=\"1000\""), std::string::npos) << xml;
    // One line gives two entries: the second column becomes status 0 with 1000 and the third
    // status 1 with 1500. The text of the state column is not exported.
    EXPECT_NE(xml.find("statut=\"1\" km=\"1500\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Disparu"), std::string::npos) << xml;
    {
        // A second export of the same minute takes a counter rather than the first one's file.
        auto second = Phase1(labels, 1, texts, r2, r3, r4);
        // The counter goes before the extension: the last four characters, ".xml", are cut off and
        // "_2.xml" is put in their place.
        EXPECT_EQ(second->GetFichierExport(), file.substr(0, file.size() - 4) + "_2.xml");
        Press(VK_RETURN);
        Key(*second, VK_F8);
        // Reading the first file again shows that the second export left it untouched.
        EXPECT_EQ(inst.ReadFile(file.substr(7).insert(0, "EXPORT/")), xml);
    }
    w.reset();
    EXPECT_TRUE(rt::FileExists(file)) << "the export is the technician's: closing keeps it";
}

TEST_F(JddWindowTest, NoLineShowsDashesAndExportsNothing) {
    auto w = Phase1(labels, 0, nullptr, nullptr, nullptr, nullptr);
    // -1 stands for no line chosen, and the keys that need a line, F6 and F8, are hidden with it.
    EXPECT_EQ(w->GetItemChoisi(), -1);
    EXPECT_EQ(w->IsKeyVisible(5), 0);
    EXPECT_EQ(w->IsKeyVisible(7), 0);
    w->UpdateWindow();
    // Only rows 2 to 4 depend on the chosen line and turn to dashes; row 0 keeps the window's own
    // mileage.
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(TextsIn(w->GetHandle(), w->GetValueCell(row)), std::vector<std::string>{"---"}) << row;
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetValueCell(0)), std::vector<std::string>{"12345 km"});
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetLabelCell(3)), std::vector<std::string>{"Disparition"});
    Key(*w, VK_UP);
    // F8 is hidden here, so its handler is called directly to show that the export itself does
    // nothing without a line.
    w->ToucheFonctionEvent(VK_F8);
    EXPECT_FALSE(rt::FileExists(w->GetFichierExport()));
    // Not even the folder is made when there is nothing to export.
    EXPECT_FALSE(inst.Exists("EXPORT"));
}

TEST_F(JddWindowTest, RestartAsksForConfirmation) {
    const std::string texts[] = {"a", "b"};
    const std::string r[] = {"1", "2"};
    auto w = Phase1(labels, 2, texts, r, r, r);
    // Refused: the key is dropped; accepted: the owner reads F7.
    Press(VK_F7);
    // F4 refuses and F3 accepts. Each waits until the box is on top, otherwise it could reach the
    // journal window instead.
    PressWhenOnTop<TT2KBoxWindow>(VK_F4);
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    std::vector<int> keys;
    // getKey gives a key once and then forgets it, so the keys are gathered while the steps play;
    // a single look at the end could miss an earlier one.
    RunUntil(
        [&] {
            const int k = w->getKey();
            if (k != T2K_NO_KEY) keys.push_back(k);
            return Display().StepsLeft() == 0;
        },
        5000);
    // The last answer may still be in progress when the final step has been taken, so the loop
    // runs a little longer and the key is read once more.
    RunFor(200);
    if (const int k = w->getKey(); k != T2K_NO_KEY) keys.push_back(k);
    // Two presses of F7 give one key: the refused one must not reach the owner at all.
    EXPECT_EQ(keys, std::vector<int>{VK_F7});
}

// A phase-2 journal: P0100 appears at 1000 and disappears at 1500, P0200 appears at 2000 and
// has a text without tab.
class JddPhase2WindowTest : public JddWindowTest {
protected:
    // The base comes first, for the export folder and the vehicle. The events must be complete
    // before the pairing, which fills the tables that the windows are later given.
    void SetUp() override {
        JddWindowTest::SetUp();
        Add("P0100", 1, 1000, "1000\tDébit d'air");
        Add("P0100", 0, 1500, "1500\tDébit d'air");
        Add("P0200", 1, 2000, "sans tabulation");
        automate.JDD2_Appariement(&journal, AutomateJDDPhase2::MODE_EXPERT);
        automate.JDD2_VisibiliteSimplifie1(&journal, AutomateJDDPhase2::MODE_EXPERT);
    }
    void Add(const char* code, int apparition, uint32_t km, const std::string& text) {
        JDD_Defaut d;
        std::memset(d.m_codedef, 0, sizeof d.m_codedef);
        // The code is copied without a limit, so it must fit the array; the five-character codes
        // used here do.
        std::memcpy(d.m_codedef, code, std::strlen(code));
        d.m_apparition = apparition;
        d.m_kmapparition = km;
        d.m_textes = text;
        journal.m_pDefauts.push_back(d);
        // The count follows the array after each addition, so the journal is consistent at any
        // point.
        journal.m_nbdefauts = static_cast<uint32_t>(journal.m_pDefauts.size());
    }
    // The number of rows and the flags must agree: with flags 1, 0, 1 the call passes 2. The
    // window is given pointers into the automate's tables, so a test that wants other texts
    // changes them before this call.
    std::unique_ptr<TJDDWindowPhase2> Window(int lines, const int32_t* visible) {
        AutomateJDDPhase2& a = automate;
        auto w = std::make_unique<TJDDWindowPhase2>(
            nullptr, "Journal", "Phase 2", "L0", "L1", "", "", "L4", "12345", "Non", lines, a.m_tabTextes.data(),
            a.m_tabKm.data(), a.m_tabEtats.data(), "Tri", "L6", a.m_nbEvenements, a.m_tabNbApparitions.data(),
            a.m_tabNbDisparitions.data(), a.m_tabKmMin.data(), a.m_tabKmMax.data(), a.m_tabAppAssoc.data(),
            a.m_tabDispAssoc.data(), "L7", "L8", "L9", "L10", "Apparition", "Disparition", a.m_tabApparition.data(),
            visible);
        w->Create();
        w->ShowWindow(SW_SHOW);
        return w;
    }

    JDD_Data journal;
    // As members of the fixture, the journal and the automate outlive the windows, which are local
    // to each test.
    AutomateJDDPhase2 automate{nullptr, nullptr, ""};
};

TEST_F(JddPhase2WindowTest, ValuesFollowTheChosenEventAndTheExportTakesTheTexts) {
    auto w = Window(3, automate.m_tabVisibleSimplifie1.data());
    EXPECT_EQ(w->IsValidVisible(), 1);
    // Places 2, 3, 4, 5 and 7 are F3 to F6 and F8.
    for (int p : {2, 3, 4, 5, 7})
        EXPECT_EQ(w->IsKeyVisible(p), 1) << "F" << p + 1;
    w->UpdateWindow();
    // Line 0, the appearance at 1000, paired with the disappearance at 1500.
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetAppCell(3)), std::vector<std::string>{"1000"});
    // The disappearance column shows the partner found by the pairing, although the chosen line is
    // the appearance.
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetDispCell(3)), std::vector<std::string>{"1500"});
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetDispCell(4)), std::vector<std::string>{"1"});
    // Line 2 has no disappearance.
    Key(*w, VK_DOWN);
    Key(*w, VK_DOWN);
    Key(*w, VK_DOWN);
    EXPECT_EQ(w->GetItemChoisi(), 2);
    EXPECT_EQ(w->GetList()->GetSelIndex(), 2);
    w->UpdateWindow();
    // The window has been painted more than once by now, so the last text listed for the cell is
    // the one that counts.
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetAppCell(3)).back(), "2000");
    // P0200 never disappears, so its mileage, number, lowest and highest are all dashed on that
    // side.
    for (int row = 3; row <= 6; ++row)
        EXPECT_EQ(TextsIn(w->GetHandle(), w->GetDispCell(row)).back(), "---") << row;

    Press(VK_RETURN);
    Key(*w, VK_F8);
    const std::string file = w->GetFichierExport();
    ASSERT_TRUE(rt::FileExists(file));
    const std::string xml = inst.ReadFile(file.substr(7).insert(0, "EXPORT/"));
    const auto at = [&](const std::string& s) { return xml.find(s); };
    // For a phase-2 line the export splits the text at its tab: "1000\tDébit d'air" gives the
    // mileage 1000 and the text after it.
    const size_t a = at("statut=\"0\" km=\"1000\">D\xC3\xA9"
                        "bit d'air<");
    const size_t d = at("statut=\"1\" km=\"1500\">D\xC3\xA9"
                        "bit d'air<");
    // A text without tab can't be split, so the whole of it serves both as mileage and as text.
    const size_t t = at("statut=\"0\" km=\"sans tabulation\">sans tabulation<");
    EXPECT_NE(a, std::string::npos) << xml;
    EXPECT_NE(d, std::string::npos) << xml;
    EXPECT_NE(t, std::string::npos) << xml;
    // The entries keep the journal's order: appearance, disappearance, then the text without tab.
    EXPECT_LT(a, d);
    EXPECT_LT(d, t);
    w.reset();
    EXPECT_TRUE(rt::FileExists(file));
}

// The panel's headings and labels are the demo's phrases, none cut by its cell: the appearance
// and disappearance columns' headings whole, on two lines where one does not hold them.
TEST_F(JddPhase2WindowTest, NoHeadingIsCutByItsCell) {
    AutomateJDDPhase2& a = automate;
    auto w = std::make_unique<TJDDWindowPhase2>(
        nullptr, "Journal", "Phase 2", "Kilométrage total", "Journal plein", "", "", "Valeurs du défaut", "12345",
        "Non", 3, a.m_tabTextes.data(), a.m_tabKm.data(), a.m_tabEtats.data(), "Tri par famille", "Nombre d'événements",
        a.m_nbEvenements, a.m_tabNbApparitions.data(), a.m_tabNbDisparitions.data(), a.m_tabKmMin.data(),
        a.m_tabKmMax.data(), a.m_tabAppAssoc.data(), a.m_tabDispAssoc.data(), "Kilométrage", "Nombre",
        "Kilométrage minimum", "Kilométrage maximum", "À l'apparition", "À la disparition", a.m_tabApparition.data(),
        a.m_tabVisibleSimplifie1.data());
    w->Create();
    w->ShowWindow(SW_SHOW);
    w->UpdateWindow();
    std::string drawn;
    for (const Item& item : Display().WindowItems(w->GetHandle())) {
        if (item.kind != Item::Text) continue;
        // The font is rebuilt from the height and weight the text was drawn with, so that the
        // measure applies to the same letters.
        rt::CanvasFont font;
        font.height = item.fontHeight;
        font.bold = item.bold;
        int width = 0, height = 0;
        rt::FixedTextMetrics(item.text, font, width, height);
        // The drawn rectangle must be as wide as the full text measures; a narrower one means that
        // the cell cut it.
        EXPECT_EQ(item.rect.right - item.rect.left, width) << "cut: " << item.text;
        // The bar marks where each text ends, so a heading drawn whole can be told from one split
        // over several texts.
        drawn += item.text + "|";
    }
    for (const char* heading : {"|À l'apparition|", "|À la disparition|"}) {
        const bool whole = drawn.find(heading) != std::string::npos;
        // Takes the first word of the heading, "À" in both cases: if the heading is not drawn
        // whole, that word must stand alone as the first of two lines.
        const std::string two = std::string(heading).substr(1, std::string(heading).find(' ') - 1);
        EXPECT_TRUE(whole || drawn.find("|" + two + "|") != std::string::npos) << heading << "\n" << drawn;
    }
}

TEST_F(JddPhase2WindowTest, WithoutRowsEveryValueIsDashed) {
    // The three events still exist, but no flag is set, so the list has no rows and nothing can be
    // chosen.
    const std::vector<int32_t> none(3, 0);
    auto w = Window(0, none.data());
    EXPECT_EQ(w->GetItemChoisi(), -1);
    EXPECT_EQ(w->IsValidVisible(), 0);
    EXPECT_EQ(w->IsKeyVisible(5), 0);
    EXPECT_EQ(w->IsKeyVisible(7), 1) << "F8 is always shown";
    EXPECT_EQ(w->GetList()->GetCount(), 0);
    EXPECT_EQ(w->GetList()->GetNbCorrespondances(), 0);
    w->UpdateWindow();
    EXPECT_EQ(TextsIn(w->GetHandle(), w->GetAppCell(0)), std::vector<std::string>{"---"});
    for (int row = 3; row <= 6; ++row) {
        EXPECT_EQ(TextsIn(w->GetHandle(), w->GetAppCell(row)), std::vector<std::string>{"---"});
        EXPECT_EQ(TextsIn(w->GetHandle(), w->GetDispCell(row)), std::vector<std::string>{"---"});
    }
    // F8 stays visible in this layout even without rows, so it has to cope with an empty list: it
    // writes no file.
    Key(*w, VK_F8);
    EXPECT_FALSE(rt::FileExists(w->GetFichierExport()));
}

TEST_F(JddPhase2WindowTest, TheListShowsVisibleEventsAndTurnsTheMouseIntoKeys) {
    // Rows for events 0 and 2 only; a text without newline shows twice.
    const std::vector<int32_t> visible{1, 0, 1};
    // The texts are changed before the window is made. A newline separates the two lines of a row.
    automate.m_tabTextes[2] = "seule ligne";
    automate.m_tabTextes[0] = "premiere\nseconde";
    auto w = Window(2, visible.data());
    CJddListPhase2* list = w->GetList();
    ASSERT_EQ(list->GetCount(), 2);
    // Turns a row into its event: row 1 is event 2 because event 1 is hidden, and a row past the
    // last gives -1.
    EXPECT_EQ(list->TranslateIndex(0), 0);
    EXPECT_EQ(list->TranslateIndex(1), 2);
    EXPECT_EQ(list->TranslateIndex(2), -1);
    list->UpdateWindow();
    int seule = 0, premiere = 0, seconde = 0;
    for (const Item& item : Display().WindowItems(list->GetHandle())) {
        if (item.kind != Item::Text) continue;
        // Each comparison adds 1 when it is true, so these count how often each text was drawn.
        seule += item.text == "seule ligne";
        premiere += item.text == "premiere";
        seconde += item.text == "seconde";
    }
    EXPECT_EQ(seule, 2);
    EXPECT_EQ(premiere, 1);
    EXPECT_EQ(seconde, 1);

    const auto at = [&](int row) {
        TRect r;
        list->GetItemRect(row, r);
        // Mouse messages carry y in the high 16 bits and x in the low 16; the mask keeps x from
        // spilling into y. The point lies just inside the row's top left corner.
        return static_cast<LPARAM>(((r.top + 3) << 16) | ((r.left + 5) & 0xFFFF));
    };
    // Empties the key slot, so that the checks below see only what the mouse causes.
    w->getKey();
    list->SendMessageA(WM_LBUTTONUP, 0, at(0));
    EXPECT_EQ(w->GetItemChoisi(), 0) << "a click on the selected row sends nothing";
    list->SendMessageA(WM_LBUTTONUP, 0, at(1));
    EXPECT_EQ(w->GetItemChoisi(), 1);
    EXPECT_EQ(list->GetTranslateSelIndex(), 2);
    // A single click moves the choice but is not a key for the owner; only the double-click below
    // becomes Enter.
    EXPECT_EQ(w->getKey(), T2K_NO_KEY);
    list->SendMessageA(WM_LBUTTONDBLCLK, 0, at(1));
    EXPECT_EQ(w->getKey(), T2K_KEY_ENTER);
    list->SetFocus();
    EXPECT_EQ(::GetFocus(), w->GetHandle()) << "the list gives the keyboard to its window";
}

// Clicks given as the mouse gives them (press, release; a double-click's second press as the
// double-click): each that does nothing on the list, below its rows or on the row chosen, is said
// once, at its release; one on another row, and a double-click, which is Enter, say nothing.
TEST_F(JddPhase2WindowTest, EachClickThatDoesNothingOnTheListIsSaidOnce) {
    const std::vector<int32_t> visible{1, 0, 1};
    auto w = Window(2, visible.data());
    CJddListPhase2* list = w->GetList();
    ASSERT_EQ(list->GetCount(), 2);
    w->UpdateWindow();
    list->UpdateWindow();
    RunFor(50);
    // A window not yet fully drawn might not take the click, and the cases below would then fail
    // for the wrong reason.
    ASSERT_TRUE(rt::win::WhollyDrawn(list->GetHandle())) << "a click would reach it";
    TRect last;
    list->GetItemRect(1, last);
    // The first case clicks 4 below the last row, which must still be inside the list.
    ASSERT_LT(last.bottom + 4, list->GetClientRect().bottom) << "room below the rows";
    const auto row = [&](int index) {
        TRect r;
        list->GetItemRect(index, r);
        return POINT{r.left + 5, r.top + 3};
    };
    w->getKey();
    struct Case {
        const char* name;
        POINT at;
        bool twice;
        // The reason each line gives, one a click that does nothing.
        std::vector<std::string> why;
        int chosenAfter;
        int key;
    };
    const Case cases[] = {
        {"below the rows", POINT{20, last.bottom + 4}, false, {"clicked outside its lines"}, 0, T2K_NO_KEY},
        {"on the row chosen", row(0), false, {"its line clicked is already the chosen one"}, 0, T2K_NO_KEY},
        {"on the other row", row(1), false, {}, 1, T2K_NO_KEY},
        // Its first click does nothing; the double-click is Enter, its release nothing more.
        {"a double-click on the row chosen",
         row(1),
         true,
         {"its line clicked is already the chosen one"},
         1,
         T2K_KEY_ENTER},
    };
    // The cases share one window and depend on their order: the third chooses row 1, and that is
    // why the first click of the double-click in the fourth falls on a row already chosen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> said = ClickSaid(list->GetHandle(), c.at, c.twice);
        // Stops the case when the numbers differ, because the loop below uses the same index in
        // both lists.
        ASSERT_EQ(said.size(), c.why.size()) << ::testing::PrintToString(said);
        for (size_t i = 0; i < said.size(); ++i) {
            EXPECT_NE(said[i].find("click at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " "),
                      std::string::npos)
                << said[i];
            EXPECT_NE(said[i].find(" by CJddListPhase2 \""), std::string::npos) << said[i];
            EXPECT_NE(said[i].find(", does nothing: " + c.why[i]), std::string::npos) << said[i];
        }
        EXPECT_EQ(w->GetItemChoisi(), c.chosenAfter);
        // Reading the key also clears it, so the next case starts without one.
        EXPECT_EQ(w->getKey(), c.key);
    }
}

TEST_F(JddPhase2WindowTest, RowsAreNeverLowerThanTheIconOrTheCursor) {
    // Two words of 400 letters make the second row's text much longer than the others, so its row
    // has to grow.
    automate.m_tabTextes[1] = std::string(400, 'x') + " " + std::string(400, 'y');
    auto w = Window(3, automate.m_tabVisibleSimplifie1.data());
    CJddListPhase2* list = w->GetList();
    const int margin = 22, icon = 16;
    // The floor is 2 * 22 + 16 + 4 = 64: a margin above and below, the icon, and 4 more.
    EXPECT_GE(list->GetItemHeight(0), 2 * margin + icon + 4);
    EXPECT_GT(list->GetItemHeight(1), list->GetItemHeight(0));
    // Without icon files the frame holds a light grey square.
    list->UpdateWindow();
    bool grey = false;
    // Looks for a filled rectangle in the grey expected and exactly as wide as the icon, so a
    // wider background of the same colour doesn't count.
    for (const Item& item : Display().WindowItems(list->GetHandle()))
        grey = grey || (item.kind == Item::Fill && item.color == 0xC0C0C0 && item.rect.right - item.rect.left == icon);
    EXPECT_TRUE(grey);
}

TEST_F(JddPhase2WindowTest, EachRowShowsTheIconOfItsKind) {
    for (const char* icon : {"jdd_app.bmp", "jdd_disp.bmp"}) {
        // The icons are read in binary, since a text read could alter their bytes, and are put
        // into the installation before the window is made.
        std::ifstream in(std::string(RZ_DEMO_DIR) + "/DATA/IMG/" + icon, std::ios::binary);
        inst.WriteFile(std::string("DATA/IMG/") + icon, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    auto w = Window(3, automate.m_tabVisibleSimplifie1.data());
    CJddListPhase2* list = w->GetList();
    list->UpdateWindow();
    std::vector<std::string> pictures;
    for (const Item& item : Display().WindowItems(list->GetHandle()))
        if (item.kind == Item::Picture && item.text.find("jdd_") != std::string::npos)
            pictures.push_back(item.text.substr(item.text.find("jdd_")));
    // One picture per row in row order: events 0 and 2 are appearances and event 1 a
    // disappearance.
    EXPECT_EQ(pictures, (std::vector<std::string>{"jdd_app.bmp", "jdd_disp.bmp", "jdd_app.bmp"}));
}

TEST_F(JddWindowTest, ContextsPageRightToLeftAndItsKeys) {
    // The language is set before the page is built, since it decides on which side the columns
    // stand.
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    const std::string contextLabels[] = {"Régime", "Température", "Vitesse", "Tension"};
    // The page takes 21 values by fixed place. Those used here are 0 to 3 for the first column, 8
    // to 11 for the second, 16 and 17 for the two mileages, and 20 for the number.
    std::vector<std::string> values(21, "");
    for (int i = 0; i < 4; ++i) {
        values[static_cast<size_t>(i)] = "app" + std::to_string(i);
        values[static_cast<size_t>(8 + i)] = "---";
    }
    values[16] = "1000";
    values[17] = "1500";
    values[20] = "3";
    TJDDContextesWindow page(nullptr, "Journal", "Contextes", "Apparition", "Disparition", "Premier", "Dernier",
                             "Nombre", contextLabels, "P0100", values.data());
    page.Create();
    page.ShowWindow(SW_SHOW);
    page.UpdateWindow();
    // Labels on the right, the heading-1 column the right one of the two value columns.
    EXPECT_GT(page.LabelCell(1).left, page.FirstValueCell(1).right - 1);
    // Right to left, the first value column lies to the right of the second, and the labels lie to
    // the right of both.
    EXPECT_GT(page.FirstValueCell(0).left, page.SecondValueCell(0).left);
    const HWND h = page.GetHandle();
    EXPECT_EQ(TextsIn(h, page.FirstValueCell(0)), std::vector<std::string>{"Apparition"});
    EXPECT_EQ(TextsIn(h, page.SecondValueCell(0)), std::vector<std::string>{"Disparition"});
    EXPECT_EQ(TextsIn(h, page.LabelCell(2)), std::vector<std::string>{"Température"});
    // Row 0 holds the headings, so row 2 shows the context at place 1: "Température" with "app1".
    // In the same way row 4 of the second column shows place 11.
    EXPECT_EQ(TextsIn(h, page.FirstValueCell(2)), std::vector<std::string>{"app1"});
    EXPECT_EQ(TextsIn(h, page.SecondValueCell(4)), std::vector<std::string>{"---"});
    // The mileages come in row 5, after the four contexts; the second column takes place 17.
    EXPECT_EQ(TextsIn(h, page.SecondValueCell(5)), std::vector<std::string>{"1500"});
    // Row 7's value spans both value columns.
    const TRect both(page.SecondValueCell(7).left, page.SecondValueCell(7).top, page.FirstValueCell(7).right,
                     page.FirstValueCell(7).bottom);
    // The cells are joined from the left edge of the second column to the right edge of the first,
    // because the columns are mirrored; the text lies in the pair rather than in one of them.
    EXPECT_EQ(TextsIn(h, both), std::vector<std::string>{"3"});
    EXPECT_EQ(page.GetFaultLabel(), "P0100");

    // F7 asks first (refused, then accepted); F1 ends at once.
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F4);
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    std::vector<int> keys;
    // As in the journal window, the refused F7 must leave no key and the accepted one exactly one.
    RunUntil(
        [&] {
            if (const int k = page.getKey(); k != T2K_NO_KEY) keys.push_back(k);
            return Display().StepsLeft() == 0;
        },
        5000);
    RunFor(200);
    if (const int k = page.getKey(); k != T2K_NO_KEY) keys.push_back(k);
    EXPECT_EQ(keys, std::vector<int>{VK_F7});
    // No box is prepared for F1: the key must be there as soon as the message has been handled.
    Key(page, VK_F1);
    EXPECT_EQ(page.getKey(), VK_F1);
}

} // namespace
