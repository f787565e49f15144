// The list of stored reports: the line made from each file name, the keys that follow the
// selection, and the selection kept after a deletion.
#include "pvn/TEvMemoCRPVN.h"

#include "pvn_screens.h"

#include <gtest/gtest.h>

namespace {

// Fills the list from file names held in memory, so no stored report has to exist on disk.
class MemoCRPVNTest : public PVNScreenTest {
protected:
    // The keys the list offers: F-key numbers, and 13 for the valid key.
    static std::vector<int> Keys(const TEvMemoCRPVN& list) {
        // Visibility is indexed from 0 while the keys are numbered from 1: index 4 is F5.
        // Elsewhere in these tests IsKeyVisible takes the index, not the key number.
        std::vector<int> keys;
        for (int i = 0; i < TT2KWindow::kKeyCount; ++i)
            if (list.IsKeyVisible(i)) keys.push_back(i + 1);
        if (list.IsValidVisible()) keys.push_back(13);
        return keys;
    }
};

TEST_F(MemoCRPVNTest, EachFileNameGivesOneLine) {
    // The folder and the extension are optional. Mode 1 wants four parts and mode 3 a fifth, the
    // mileage, so an underscore inside the vehicle name makes one part too many. A date without
    // eight digits or a time without four is unreadable as well.
    struct Case {
        int mode;
        const char* file;
        std::string line;
    } cases[] = {
        {1, "CR\\PVN\\20240131_0945_VEH_VF123.xml", "31 01 2024 - 09:45 - VEH - VF123"},
        {1, "20240131_0945_VEH_VF123", "31 01 2024 - 09:45 - VEH - VF123"},
        {3, "CR\\DCU\\20240131_0945_VEH_VF123_12345.xml", "31 01 2024 - 09:45 - VEH - VF123 - km : 12345 - miles : 7672"},
        {3, "CR\\DCU\\20240131_0945_VEH_VF123.xml", Phrase(115185)},
        {1, "CR\\PVN\\20240131_0945_VE_H_VF123.xml", Phrase(115185)},
        {1, "CR\\PVN\\20240131_945_VEH_VF123.xml", Phrase(115185)},
        {1, "CR\\PVN\\2024013_0945_VEH_VF123.xml", Phrase(115185)},
        {1, "CR\\PVN\\.xml", Phrase(115185)},
    };
    CFacadePVN pvn;
    for (const Case& c : cases) {
        // The mode decides how a name is split, so it is set before the list is filled.
        pvn.setModePVN(c.mode);
        TEvMemoCRPVN list(&main, "", "");
        list.initCRData({c.file});
        ASSERT_EQ(list.Get_nb_item(), 1);
        EXPECT_EQ(list.GetItem(0), c.line) << c.file;
        EXPECT_FALSE(list.IsAucuneMemorisation());
    }
}

TEST_F(MemoCRPVNTest, TheKeysFollowTheSelectionAndTheMode) {
    CFacadePVN pvn;
    pvn.setModePVN(3);
    TEvMemoCRPVN list(&main, "", "");
    EXPECT_EQ(Keys(list), std::vector<int>{1}) << "leave";
    list.initCRData({"A\\20240131_0945_V_VF1_1.xml", "A\\20240201_1000_V_VF2_2.xml"});
    list.setTouches();
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 5, 6, 8, 9, 13}));
    pvn.setModePVN(1);
    list.setTouches();
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 5, 6, 8, 9, 13})) << "F2 is left as it was outside DCU";
    // A new list is needed to see the keys of mode 1 alone, because the first one still shows F2
    // from its time in mode 3.
    TEvMemoCRPVN pvnList(&main, "", "");
    pvnList.initCRData({"A\\20240131_0945_V_VF1.xml"});
    pvnList.setTouches();
    EXPECT_EQ(Keys(pvnList), (std::vector<int>{1, 5, 6, 8, 9, 13}));
}

TEST_F(MemoCRPVNTest, NoReportTurnsEveryKeyOff) {
    CFacadePVN pvn;
    pvn.setModePVN(3);
    TEvMemoCRPVN list(&main, "", "");
    list.initCRData({});
    // An empty list still has one item, the line saying that there is no report. The item count
    // therefore cannot tell whether there are reports; the flag does.
    ASSERT_EQ(list.Get_nb_item(), 1);
    EXPECT_EQ(list.GetItem(0), Phrase(132827));
    EXPECT_TRUE(list.IsAucuneMemorisation());
    list.setTouches();
    EXPECT_EQ(Keys(list), std::vector<int>{1}) << "only the leave key, which the list does not set";
    EXPECT_FALSE(list.IsKeyVisible(1));
}

TEST_F(MemoCRPVNTest, MovesAndEscapeSetTheKeysAndTheSelectionStaysInTheList) {
    CFacadePVN pvn;
    pvn.setModePVN(1);
    TEvMemoCRPVN list(&main, "", "");
    list.initCRData({"20240131_0945_V_1.xml", "20240131_0946_V_2.xml", "20240131_0947_V_3.xml"});
    // The window must exist and be shown before it can receive the keys below.
    list.Create();
    list.ShowWindow(SW_SHOW);
    list.SetSelIndex(0);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    // Nothing calls Execute here, so the queued keys are handled only while this runs.
    RunFor(50);
    EXPECT_EQ(list.GetSelIndex(), 2);
    EXPECT_TRUE(list.IsValidVisible());
    list.SetSelNextIndex(5);
    EXPECT_EQ(list.GetSelIndex(), 2) << "past the end: the last line";
    list.initCRData({"20240131_0945_V_1.xml", "20240131_0946_V_2.xml"});
    // With two lines left, index 2 is past the end and becomes 1, as after deleting the last line.
    list.SetSelNextIndex(2);
    EXPECT_EQ(list.GetSelIndex(), 1);
    list.SetSelNextIndex(0);
    EXPECT_EQ(list.GetSelIndex(), 0);
    // The caller empties the list: Escape sets the keys from it.
    list.Set_nb_item(1);
    list.SetItemNoItem();
    list.SetAucuneMemorisation();
    Press(VK_ESCAPE);
    RunFor(50);
    EXPECT_FALSE(list.IsValidVisible());
    // Index 4 is F5, one of the keys offered while the list holds reports.
    EXPECT_FALSE(list.IsKeyVisible(4));
}

} // namespace
