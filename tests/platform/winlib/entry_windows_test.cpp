// The code entry, the vehicle choice and the trace library's VIN and mileage entry.
#include "forms/globaldata.h"
#include "support/screen.h"
#include "tracelib/vinkm.h"
#include "winlib/choixvehicule.h"
#include "winlib/saisiecodes.h"

#include <gtest/gtest.h>

namespace {

class EntryWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(&main);
        rt::tracelib::ResetIdentity();
    }
    void TearDown() override { ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr); }

    // Shows a code entry, plays the script and answers its field and code once the loop stops.
    std::pair<std::string, std::string> Enter(const std::function<void()>& script) {
        TT2KSaisieCodesWindow w(&main, "Titre", "", 6, "", "Numéro de châssis", "", "0123456789", 1, 0, 0);
        w.affichageValid(1);
        w.Create();
        w.ShowWindow(SW_SHOW);
        script();
        RunUntil([&] { return !w.getCode().empty(); }, 1000);
        return {w.getField(), w.getCode()};
    }

    TWindow main{nullptr, "main"};
};

TEST_F(EntryWindowsTest, CodeEntryTakesAdmittedCharactersUpToItsLengthAndGivesTheCodeOnEnter) {
    struct Case {
        const char* typed;
        bool enter;
        const char* field;
        const char* code;
    } cases[] = {
        {"12a3-4", false, "1234", ""},    // nothing until Enter
        {"12a3-4", true, "1234", "1234"}, // letters and signs are refused
        {"123456789", true, "123456", "123456"},
        {"12\b3", true, "13", "13"}, // backspace takes the last one back
        {"", true, "", ""},          // Enter on an empty field gives no code
    };
    for (const Case& c : cases) {
        auto [field, code] = Enter([&] {
            Type(c.typed);
            if (c.enter) Press(VK_RETURN);
        });
        EXPECT_EQ(field, c.field) << c.typed;
        EXPECT_EQ(code, c.code) << c.typed;
        Display().ClearScript();
    }
}

TEST_F(EntryWindowsTest, CodeEntryKeepsToItsMinimumAndMaximumLengths) {
    // Four characters exactly, letters without I and O: shorter gives no code, longer is cut.
    struct Case {
        const char* typed;
        const char* field;
        const char* code;
    } cases[] = {
        {"ab1", "ab1", ""},
        {"ab12", "ab12", "ab12"},
        {"aI9Ob12x", "a9b1", "a9b1"},
    };
    for (const Case& c : cases) {
        TT2KSaisieCodesWindow w(&main, "Titre", "", 12, "", "Code", "", "abcdefghjklmnpqrstuvwxyz0123456789", 4, 4, 0);
        w.affichageValid(1);
        w.Create();
        w.ShowWindow(SW_SHOW);
        Type(c.typed);
        Press(VK_RETURN);
        RunUntil([&] { return !w.getCode().empty(); }, 1000);
        EXPECT_EQ(w.getField(), c.field) << c.typed;
        EXPECT_EQ(w.getCode(), c.code) << c.typed;
        Display().ClearScript();
    }
}

TEST_F(EntryWindowsTest, VehicleChoiceGivesTheLineChosenOrMinusOne) {
    struct Case {
        std::vector<std::string> labels;
        std::vector<UINT> keys;
        int key;
        int index;
    } cases[] = {
        {{"AAA", "BBB", "CCC"}, {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN}, 13, 1},
        {{"AAA", "BBB"}, {VK_RETURN}, 13, 0},
        {{"AAA", "BBB"}, {VK_DOWN, VK_F1}, 112, -1},
        {{}, {VK_RETURN, VK_F1}, 112, -1},
    };
    for (const Case& c : cases) {
        TChoixVehiculeWindow w(&main, "Choix", "");
        w.setVehList(c.labels);
        w.setBmpList(c.labels);
        w.setHelpMsg("Choisissez le véhicule");
        for (UINT k : c.keys)
            Press(k);
        EXPECT_EQ(w.Execute(), c.key);
        EXPECT_EQ(w.getSelIndex(), c.index);
    }
}

TEST_F(EntryWindowsTest, TheDamFieldAndF7ComeWhenAsked) {
    std::string vin = "VF1", km = "1", dam = "0000000";
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_BACK);
    Type("9");
    Press(VK_RETURN);
    EXPECT_EQ(SaisieVINKM(vin, km, dam, 1, 1), 1);
    EXPECT_EQ(dam, "0000009");
    EXPECT_EQ(vin, "VF1");

    Type("2");
    Press(VK_F7);
    EXPECT_EQ(SaisieVINKM(vin, km, dam, 1, 1), -1);
    EXPECT_EQ(vin, "VF1");
    Press(VK_F7);
    Press(VK_F1);
    EXPECT_EQ(SaisieVINKM(vin, km, dam, 0, 0), 0) << "F7 is not offered";
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(SaisieVINKM(vin, km, dam, 1, 1), -2);
}

TEST_F(EntryWindowsTest, VinAndMileageEntryAnswersWhatWasConfirmed) {
    std::string vin = "VF000000000000000", km = "000000", other = "0000000";
    for (int i = 0; i < 17; ++i)
        Press(VK_BACK);
    Type("vf1abc\t");
    for (int i = 0; i < 6; ++i)
        Press(VK_BACK);
    Type("12x345678");
    Press(VK_RETURN);
    EXPECT_EQ(SaisieVINKM(vin, km, other, 0, 0), 1);
    EXPECT_EQ(vin, "VF1ABC");
    EXPECT_EQ(km, "1234567");

    Type("ZZZ");
    Press(VK_F1);
    EXPECT_EQ(SaisieVINKM(vin, km, other, 0, 0), 0);
    EXPECT_EQ(vin, "VF1ABC");

    SetVIN(vin);
    SetKM(km);
    // No running trace to copy: nothing is written, the identity is kept.
    EXPECT_EQ(CopyTrToMemo(0, vin, km, other, 0), 0);
    EXPECT_EQ(rt::tracelib::Identity().vin, "VF1ABC");
    EXPECT_EQ(rt::tracelib::Identity().memoKm, "1234567");
    EXPECT_EQ(rt::tracelib::Identity().memorised, 1);
}

} // namespace
