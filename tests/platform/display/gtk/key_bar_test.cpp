// The key bar of the screens on the GTK display, at the size of the program's frame: every key
// that acts shows its whole label (measured with the display's own fonts), and the labels follow
// the language in use.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "forms/t2kwindow.h"
#include "framework/dc.h"
#include "gtk_test.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "support/installation.h"
#include "support/screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using gtk_test::kWaitMs;

// The keys of three bars, as their screens set them: position (0 is F1) and label of the library;
// a negative label is the library's own key of that position.
struct BarKeys {
    const char* name;
    std::vector<std::pair<int, int>> keys;
    bool enter;
};
const BarKeys kBars[] = {
    // The main window on a menu of the vehicle tree: F1, F2 next, F3 yes, F5 more, F6 help, F7,
    // F8, F9 wiring diagram, F11 language, Enter.
    {"main", {{0, -1}, {1, 18}, {2, 30}, {3, 19}, {4, 16}, {5, 7}, {6, -1}, {7, -1}, {8, 8}, {10, 36}}, true},
    // The graph screen: F1, F2 store, F3 cursor, F4 initial zoom, F5 zoom, F7, F8.
    {"graph", {{0, -1}, {1, 15}, {2, 54}, {3, 57}, {4, 58}, {6, -1}, {7, -1}}, false},
    // The phase-2 fault journal: F1, F3 first, F4 last, F5 help, F6 associated values, F7, F8.
    {"journal", {{0, -1}, {2, 10}, {3, 11}, {4, 12}, {5, 29}, {6, -1}, {7, -1}}, true},
    // The stored new-vehicle reports: F2 export, F5 delete all, F6 delete, F8 print, F9 print all.
    {"reports", {{0, -1}, {1, 48}, {4, 26}, {5, 25}, {6, -1}, {7, -1}, {8, 46}}, true},
};

void SetBar(TT2KWindow& w, const BarKeys& bar) {
    w.resetKeys();
    for (auto [position, label] : bar.keys) {
        if (label >= 0)
            w.setFKey(position, label, 1);
        else if (position == 0)
            w.affichagePrev(1);
        else if (position == 6)
            w.affichageRestart(__FILE__, __LINE__, 1, 0);
        else
            w.affichagePrint(1);
    }
    w.affichageValid(bar.enter ? 1 : 0);
    w.refreshKeys();
}

std::string DemoFile(const std::string& name) {
    std::ifstream in(std::string(RZ_DEMO_DIR) + "/DICO/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GtkKeyBarTest : public gtk_test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        inst.WriteFile("DICO/THESAUFR.DBZ", DemoFile("THESAUFR.DBZ"));
        inst.WriteFile("DICO/THESAUGB.DBZ", DemoFile("THESAUGB.DBZ"));
        SetDBZFileFullName("DICO\\THESAUFR.DBZ");
    }

    // Checks that each shown key has a box holding its whole text, and returns the texts.
    std::vector<std::string> CheckFitted(TT2KWindow& w, const BarKeys& bar) {
        std::vector<std::string> texts;
        TClientDC dc(w.GetHandle());
        std::vector<TT2KWindow::KeyCell> cells = w.KeyBarLayout(dc);
        size_t expected = bar.keys.size() + (bar.enter ? 1 : 0);
        EXPECT_EQ(cells.size(), expected) << bar.name;
        int right = 0;
        for (const TT2KWindow::KeyCell& cell : cells) {
            SCOPED_TRACE(testing::Message() << bar.name << " F" << cell.position + 1);
            EXPECT_GE(cell.rect.left, right) << "boxes do not overlap";
            EXPECT_LE(cell.rect.right, 800);
            right = cell.rect.right;
            std::string joined;
            dc.SelectObject(TFont("Sans", cell.fontHeight));
            int height = 0;
            for (const std::string& line : cell.lines) {
                TSize extent = dc.GetTextExtent(line);
                EXPECT_LE(extent.cx, cell.rect.Width()) << "\"" << line << "\" is cut";
                height += extent.cy;
                joined += (joined.empty() ? "" : " ") + line;
            }
            EXPECT_LE(height, cell.rect.Height()) << "the lines are cut";
            EXPECT_GE(cell.fontHeight, 10);
            EXPECT_EQ(joined, w.GetKeyText(cell.position)) << "the whole text is drawn";
            // A key that acts names what it does.
            std::string text = w.GetKeyText(cell.position);
            EXPECT_NE(text.find(' '), std::string::npos) << "\"" << text << "\" has no label";
            texts.push_back(text);
        }
        return texts;
    }
};

bool Light(uint32_t p) { return ((p >> 16) & 0xFF) > 170 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) > 170; }

TEST_F(GtkKeyBarTest, EveryKeyOfTheBarsShowsItsWholeLabelInBothLanguages) {
    TT2KWindow w(nullptr, "Barre des touches", "");
    w.Attr.X = w.Attr.Y = 0;
    w.Attr.W = 800;
    w.Attr.H = 600;
    ASSERT_TRUE(w.Create());
    w.ShowWindow(SW_SHOW);
    for (const char* dictionary : {"DICO\\THESAUFR.DBZ", "DICO\\THESAUGB.DBZ"}) {
        SetDBZFileFullName(dictionary);
        for (const BarKeys& bar : kBars) {
            SCOPED_TRACE(dictionary);
            SetBar(w, bar);
            w.UpdateWindow();
            CheckFitted(w, bar);
            ASSERT_TRUE(display->Present(kWaitMs));
            rt::Picture shot;
            std::string name =
                std::string(bar.name) + (std::string(dictionary).find("GB") != std::string::npos ? "-gb" : "-fr");
            ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-keybar-" + name + ".png")));
            // Each box shows light text on the dark bar.
            TClientDC dc(w.GetHandle());
            for (const TT2KWindow::KeyCell& cell : w.KeyBarLayout(dc)) {
                int light = 0;
                for (int y = cell.rect.top + 1; y < cell.rect.bottom - 1; ++y)
                    for (int x = cell.rect.left + 1; x < cell.rect.right - 1; ++x)
                        if (Light(shot.pixels[static_cast<size_t>(y) * shot.width + x])) ++light;
                EXPECT_GT(light, 20) << name << " F" << cell.position + 1;
            }
        }
    }
    SetDBZFileFullName("DICO\\THESAUFR.DBZ");
}

TEST_F(GtkKeyBarTest, TheBarFollowsAChangeOfLanguage) {
    TT2KWindow w(nullptr, "Barre des touches", "");
    w.Attr.W = 800;
    w.Attr.H = 600;
    ASSERT_TRUE(w.Create());
    w.ShowWindow(SW_SHOW);
    SetBar(w, kBars[3]);
    w.UpdateWindow();
    EXPECT_EQ(CheckFitted(w, kBars[3]),
              (std::vector<std::string>{"F1 Précédent", "F2 Exporter", "F5 Tout effacer", "F6 Effacer", "F7 Début",
                                        "F8 Imprimer", "F9 Tout imprimer", "Entrée Valider"}));
    // The language changes under the shown screen: its bar is drawn again in the new language.
    SetDBZFileFullName("DICO\\THESAUGB.DBZ");
    TT2KWindow::RefreshAllKeyBars();
    EXPECT_FALSE(GetUpdateRect(w.GetHandle(), nullptr, FALSE) == FALSE) << "the bar is to be drawn again";
    w.UpdateWindow();
    EXPECT_EQ(CheckFitted(w, kBars[3]),
              (std::vector<std::string>{"F1 Previous", "F2 Export", "F5 Delete all", "F6 Delete", "F7 Start",
                                        "F8 Print", "F9 Print all", "Enter Confirm"}));
    SetDBZFileFullName("DICO\\THESAUFR.DBZ");
}

} // namespace
