// Every VIN entry of the program, typed as a technician or a barcode reader types it: a VIN typed
// whole over the start the field shows ("VF") goes in as typed, as does the rest typed after that
// start; a VIN longer than a VIN is refused with its line, never cut, and goes in once corrected.
#include "forms/globaldata.h"
#include "support/screen.h"
#include "tracelib/vinkm.h"
#include "winlib/identification.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7DEMO0000000003";

class VinEntriesTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(&main);
    }
    void TearDown() override { ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr); }

    TWindow main{nullptr, "main"};
};

// A VIN entry of the program: the text its field starts with, how many times the VIN is typed,
// the keys that end what follows it, and the run that shows it and answers the VIN it took.
struct Entry {
    const char* name;
    std::string offered;
    int times;
    std::vector<UINT> after;
    std::function<std::string(const std::string& offered)> run;
};

std::string DoubleEntry(const std::string& offered) {
    std::string vin = offered;
    const int key = Dble_Saisie_VIN::Display_Dble_Saisie_VIN(nullptr, "Titre", "", vin, "Saisissez le VIN.", 0, 0);
    return key == 13 ? vin : "(key " + std::to_string(key) + ")";
}

std::string Identification(const std::string&) {
    IdentificationQ35 identification;
    identification.display_identificationQ35(1);
    return identification.getVIN();
}

std::string VinAndMileage(const std::string& offered) {
    std::string vin = offered, km = "000000", dam = "0000000";
    const int result = SaisieVINKM(vin, km, dam, 0, 0);
    return result == 1 ? vin : "(result " + std::to_string(result) + ")";
}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        // The download's, the remote services' and the PR codes' entry, on what the program knows.
        {"double entry on VF", "VF", 2, {}, DoubleEntry},
        {"double entry on nothing", "", 2, {}, DoubleEntry},
        {"double entry on another VIN", "VF1OTHER000000009", 2, {}, DoubleEntry},
        // The identification's entry, then its two choices left.
        {"identification", "", 1, {VK_F1, VK_F1}, Identification},
        // The trace's VIN and mileage, on the default VIN and on a start.
        {"VIN and mileage on the default", "VF000000000000000", 1, {}, VinAndMileage},
        {"VIN and mileage on VF", "VF", 1, {}, VinAndMileage},
    };
    return entries;
}

TEST_F(VinEntriesTest, AVinTypedWholeOrAfterItsShownStartGoesInAsTyped) {
    for (const Entry& entry : Entries()) {
        std::vector<std::string> typings = {kVin};
        // The rest after a start the field shows.
        if (!entry.offered.empty() && entry.offered.size() < 17 && std::string(kVin).rfind(entry.offered, 0) == 0)
            typings.push_back(std::string(kVin).substr(entry.offered.size()));
        for (const std::string& typed : typings) {
            SCOPED_TRACE(std::string(entry.name) + ", typed " + typed);
            for (int i = 0; i < entry.times; ++i) {
                Type(typed);
                Press(VK_RETURN);
            }
            for (UINT key : entry.after)
                Press(key);
            EXPECT_EQ(entry.run(entry.offered), kVin);
            EXPECT_EQ(Display().StepsLeft(), 0u);
            EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
            Display().ClearScript();
        }
    }
}

// Two letters too many (a reader's suffix): Enter is refused, the entry says why and keeps all that
// was typed; the two taken back, Enter takes the VIN.
TEST_F(VinEntriesTest, AVinLongerThanAVinIsRefusedWithItsLineAndNeverCut) {
    const std::string longer = std::string(kVin) + "45";
    const std::string line = "Le VIN compte 17 caractères : celui-ci en compte 19";
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(entry.name);
        Type(longer);
        Press(VK_RETURN);
        Display().WaitFor("the entry saying the VIN is too long, all of it kept", [this, line, longer] {
            const std::string text = ScreenText();
            return text.find(line) != std::string::npos && text.find(longer) != std::string::npos;
        });
        Press(VK_BACK);
        Press(VK_BACK);
        Press(VK_RETURN);
        for (int i = 1; i < entry.times; ++i) {
            Type(kVin);
            Press(VK_RETURN);
        }
        for (UINT key : entry.after)
            Press(key);
        EXPECT_EQ(entry.run(entry.offered), kVin);
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        Display().ClearScript();
    }
}

// The double entry compares what was typed: the whole VIN typed once and its rest after the start
// the other time agree; a VIN typed with its start doubled does not.
TEST_F(VinEntriesTest, TheDoubleEntryComparesWhatWasTyped) {
    Type(kVin);
    Press(VK_RETURN);
    Type(std::string(kVin).substr(2));
    Press(VK_RETURN);
    EXPECT_EQ(DoubleEntry("VF"), kVin);

    Type("VFVF7DEMO00000000");
    Press(VK_RETURN);
    Type(kVin);
    Press(VK_RETURN);
    Display().WaitFor("the entries told apart", [this] {
        return ScreenText().find("Les deux saisies diffèrent") != std::string::npos;
    });
    Press(VK_F1);
    EXPECT_EQ(DoubleEntry("VF"), "(key 112)");
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

// What the field holds as it is typed: typing goes on after an offered start, a VIN typed over the
// offered text takes its place, a letter that only begins the start stays over it, a whole VIN
// offered is replaced by another typed, and Backspace takes back what the field shows.
TEST(ChampVINTest, HoldsWhatWasTypedOverOrAfterTheOfferedText) {
    struct Case {
        const char* offered;
        const char* typed; // '<' is Backspace
        const char* value;
    } cases[] = {
        {"VF", "", "VF"},
        {"VF", "7DEMO", "VF7DEMO"},
        {"VF", "V", "VF"},
        {"VF", "VF", "VF"},
        {"VF", "VF7", "VF7"},
        {"VF", "V1", "VFV1"},
        {"VF", "vf7demo0000000003", "VF7DEMO0000000003"},
        {"VF", "7DEMO000000000345", "VF7DEMO000000000345"},
        {"VF", "VFVF7DEMO0000000003", "VFVF7DEMO0000000003"},
        {"VF7DEMO", "0000000003", "VF7DEMO0000000003"},
        {"VF7DEMO", "VF7DEMO0000000003", "VF7DEMO0000000003"},
        {"VF7DEMO0000000003", "VF7DEMO0000000003", "VF7DEMO0000000003"},
        {"VF7DEMO0000000003", "VF1OTHER", "VF1OTHER"},
        {"VF000000000000000", "VF7DEMO0000000003", "VF7DEMO0000000003"},
        {"VF", "<", "V"},
        {"VF", "<<<7", "7"},
        {"VF", "V<", "V"},
        {"VF", "7-D.E", "VF7DE"},
        {"", "VF7", "VF7"},
    };
    for (const Case& c : cases) {
        ChampVIN field(c.offered);
        for (const char* p = c.typed; *p; ++p)
            if (*p == '<')
                field.Effacer();
            else
                field.Taper(*p);
        EXPECT_EQ(field.Valeur(), c.value) << c.offered << " + " << c.typed;
        EXPECT_EQ(field.TropLong(), field.Valeur().size() > 17) << c.offered << " + " << c.typed;
        EXPECT_EQ(field.LigneTropLong().empty(), !field.TropLong()) << c.offered << " + " << c.typed;
    }
}

} // namespace
