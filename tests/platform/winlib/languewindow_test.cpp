// The language screen of the window library.
#include "support/screen.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with a visible 800x600 parent window and a dictionary folder holding six
// files, and takes the list of files through a container owned by the fixture.
class LangueWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PATH_DICO=DICO\\");
        // Two of these six files are expected in the list, THESAUFR.DBZ and thesaugb.dbz. The
        // others each miss one condition: no language letters after THESAU, a TXT extension, an
        // unrelated name, a letter before THESAU. The lower-case name shows that case does not
        // matter for the match.
        for (const char* f : {"DICO/THESAUFR.DBZ", "DICO/thesaugb.dbz", "DICO/THESAU.DBZ", "DICO/THESAUDE.TXT",
                              "DICO/notes.txt", "DICO/XTHESAUIT.DBZ"})
            inst.WriteFile(f, "1\tx\n");
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    TWindow main{nullptr, "main"};
    TIArrayAsVector<std::string> list{4, 0, 4};
};

TEST_F(LangueWindowTest, ListsTheDictionariesWithTheirLanguageAndAnswersTheSelectedFile) {
    struct Case {
        std::string preselected;
        std::vector<UINT> keys;
        std::string answer;
    } cases[] = {
        {"", {}, "THESAUFR.DBZ"},         // the current language's dictionary
        {"THESAUGB", {}, "thesaugb.dbz"}, // the trace language, without extension
        {"THESAUGB.DBZ", {VK_UP}, "THESAUFR.DBZ"},
        {"THESAUFR", {VK_DOWN, VK_DOWN}, "thesaugb.dbz"}, // stays on the last line
        {"THESAUZZ", {}, "THESAUFR.DBZ"},                 // unknown: the first line
    };
    for (const Case& c : cases) {
        // The list outlives each window, so it is emptied first; the count of 2 below then speaks
        // of the current window alone.
        list.Flush();
        TEvTraceLangue w(&main, c.preselected, list, "Langue", "");
        w.Create();
        w.ShowWindow(SW_SHOW);
        ASSERT_EQ(list.GetItemsInContainer(), 2);
        EXPECT_EQ(*list[0], "THESAUFR.DBZ");
        EXPECT_EQ(*list[1], "thesaugb.dbz");
        for (UINT k : c.keys)
            w.EvKeyDown(k, 1, 0);
        // The answer is the name as the folder spells it: a preselected THESAUGB comes back as
        // thesaugb.dbz.
        EXPECT_EQ(w.GetLangueSelectionnee(), c.answer) << c.preselected;
        w.UpdateWindow();
        std::string shown = ScreenText();
        EXPECT_NE(shown.find("Français"), std::string::npos) << shown;
        EXPECT_NE(shown.find("English"), std::string::npos) << shown;
        EXPECT_EQ(shown.find(".DBZ"), std::string::npos) << "the list names languages, not files: " << shown;
        EXPECT_EQ(shown.find(".dbz"), std::string::npos) << shown;
    }
}

TEST_F(LangueWindowTest, AnEmptyFolderSelectsNothing) {
    // This replaces the folder set by SetUp, and no file is written under the new one. The window
    // is constructed but not created, so the empty answer has to hold without a screen.
    inst.WriteSetup("PATH_DICO=VIDE\\");
    TEvTraceLangue w(&main, "", list, "Langue", "");
    EXPECT_EQ(list.GetItemsInContainer(), 0);
    EXPECT_EQ(w.GetLangueSelectionnee(), "");
}

} // namespace
