// The VIN typed into the whole program's VIN entries as a technician or a barcode reader types it
// (a letter each 30 or 5 ms, handed over as the display keeps them), on the field that shows the
// VIN's start "VF" already: typed whole, or its rest after the start, it goes in as typed and the
// services are asked for it; typed with two letters too many, the entry says so, keeps it all,
// and takes it once corrected. Nothing is ever run with a VIN doubled or cut.
#include "walk.h"

#include "remote/stcsimu.h"
#include "win/winsys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7DEMO0000000003";

class VinTypedWholeTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        StcSimu::Effacer();
    }
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }

    bool Showing(const std::string& text) { return ScreenText().find(text) != std::string::npos; }
    static bool Asked(const std::string& call) {
        const auto& calls = StcSimu::Journal();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // A download or a coding asked for another VIN.
    static bool AskedWithAVinOtherThan(const std::string& vin) {
        for (const std::string& call : StcSimu::Journal())
            if ((call.rfind("CTeledistribution::execute(", 0) == 0 ||
                 call.rfind("TelecodageAutoMnemoFinder::setTransactionData(", 0) == 0) &&
                call.find(vin) == std::string::npos)
                return true;
        return false;
    }

    // The letters typed `everyMs` apart from 20 ms after the entry was drawn, handed over together
    // once typed; then Enter.
    void TypeOnTheEntry(const std::string& typed, uint64_t everyMs) {
        const auto drawn = Display().NoteTime();
        Display().Idle(100 + everyMs * typed.size());
        std::vector<HeadlessDisplay::TypedKey> keys;
        for (size_t i = 0; i < typed.size(); ++i)
            keys.push_back({rt::win::KeyOfChar(static_cast<unsigned char>(typed[i])), 20 + everyMs * i});
        Display().LateKeys(keys, drawn);
        Press(VK_RETURN);
    }
    // The VIN entry showing `shown` in its field, then the second entry: `typed` on each.
    void TypeTheVinTwice(const std::string& shown, const std::string& typed, uint64_t everyMs) {
        const std::string field = "VIN [" + shown + std::string(17 - shown.size(), '_') + "]";
        Display().WaitFor("the VIN entry", [this, field] { return Showing(field); });
        TypeOnTheEntry(typed, everyMs);
        Display().WaitFor("the second VIN entry", [this, field] {
            return Showing("Saisissez le VIN une seconde fois.") && Showing(field);
        });
        TypeOnTheEntry(typed, everyMs);
    }
    // The complementary menu's download of the injection ECU with a check of its version, up to its
    // VIN entry (the tool's Internet link there).
    void ToTheDownloadsVinEntry() {
        ToComplementaryItem(14);
        SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
        AnswerBox(VK_F3);
    }
    void ResultThenQuit(const std::string& result) {
        Display().WaitFor("the result " + result, [result] { return UsualShown(result); });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
};

struct Typing {
    const char* name;
    const char* typed;
    uint64_t everyMs;
};

void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }

class VinTypedOnTheDownloadTest : public VinTypedWholeTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(VinTypedOnTheDownloadTest, TheDownloadRunsWithTheVinAsTyped) {
    ToTheDownloadsVinEntry();
    TypeTheVinTwice("VF", GetParam().typed, GetParam().everyMs);
    ResultThenQuit("Le calculateur d'injection est téléchargé.");
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_FALSE(AskedWithAVinOtherThan(kVin)) << ::testing::PrintToString(StcSimu::Journal());
}

INSTANTIATE_TEST_SUITE_P(Typings, VinTypedOnTheDownloadTest,
                         ::testing::Values(Typing{"WholeAt5Ms", kVin, 5}, Typing{"WholeAt30Ms", kVin, 30},
                                           Typing{"WholeInLowerCaseAt5Ms", "vf7demo0000000003", 5},
                                           Typing{"AfterItsStartAt30Ms", kVin + 2, 30}),
                         [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// The remote services' road: the download's entry typed whole at a reader's pace; the coding's
// entry, which shows the whole VIN entered, takes it typed whole again: both services are asked
// for the VIN as typed.
TEST_F(VinTypedWholeTest, TheRemoteServicesRunWithTheVinTypedWhole) {
    ChooseInRootMenu("Services à distance.");
    SeeAndPress("Services à distance du constructeur.", VK_RETURN);
    SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
    SeeAndPress("Fin des services à distance.", VK_RETURN);
    TypeTheVinTwice("VF", kVin, 5);
    AnswerBox(VK_F3); // the download named
    SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);
    TypeTheVinTwice(kVin, kVin, 5);
    const std::string coding = std::string("TelecodageAutoMnemoFinder::setTransactionData(||") + kVin;
    Display().WaitFor("the coding asked", [coding] {
        const auto& calls = StcSimu::Journal();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(coding, 0) == 0; });
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_NE(m_Boxes.back().find(std::string("Télécharger le calculateur du véhicule ") + kVin + " ?"),
              std::string::npos)
        << m_Boxes.back();
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_TRUE(Asked(std::string("TelecodageAutoMnemoFinder::setTransactionData(||") + kVin + "|ALL|UNDEFINED|||||)"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_FALSE(AskedWithAVinOtherThan(kVin)) << ::testing::PrintToString(StcSimu::Journal());
}

// A reader's suffix: two letters too many. Enter does not take it; the entry says why and keeps all
// that was typed; the two taken back, the VIN goes in, and the download runs with it.
TEST_F(VinTypedWholeTest, AVinTooLongIsRefusedWithItsLineNotCut) {
    const std::string longer = std::string(kVin) + "45";
    ToTheDownloadsVinEntry();
    Display().WaitFor("the VIN entry", [this] { return Showing("VIN [VF_"); });
    TypeOnTheEntry(longer, 5);
    Display().WaitFor("the entry saying the VIN is too long", [this, longer] {
        return Showing("Le VIN compte 17 caractères : celui-ci en compte 19") && Showing("VIN [" + longer + "]") &&
               !Showing("Saisissez le VIN une seconde fois.");
    });
    Press(VK_BACK);
    Press(VK_BACK);
    Press(VK_RETURN);
    Display().WaitFor("the second VIN entry", [this] { return Showing("Saisissez le VIN une seconde fois."); });
    TypeOnTheEntry(kVin, 5);
    ResultThenQuit("Le calculateur d'injection est téléchargé.");
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_FALSE(AskedWithAVinOtherThan(kVin)) << ::testing::PrintToString(StcSimu::Journal());
}

} // namespace
