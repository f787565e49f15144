/*
 * Runs the TEvSaisieIdPdv form on scripted keys and checks both the key that Execute returns and
 * what reaches NAME\INFOPDV.INI. Keys are queued before Execute, which then consumes them until
 * one closes the form.
 */
#include "tracelib/saisie_pdv.h"

#include "runtime/profile.h"
#include "support/screen.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SaisiePdvTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PATH_NAME=NAME\\\n");
        inst.WriteFile("NAME/README", "the program folder");
    }
    // The "<missing>" default tells an absent key from an empty one: Contact must read "", so
    // Enter wrote it even though nothing was typed there.
    std::string Value(const char* key) const { return rt::ProfileString("INFOPDV", key, "<missing>", "NAME\\INFOPDV.INI"); }
};

} // namespace

TEST_F(SaisiePdvTest, EnterWritesTheFileF1LeavesItAlone) {
    Type("PDV042");
    Press(VK_F1);
    EXPECT_EQ(TEvSaisieIdPdv(nullptr, "", "", 0, 0, 1).Execute(), VK_F1);
    EXPECT_FALSE(inst.Exists("NAME/INFOPDV.INI"));

    Type("PDV042");
    Press(VK_RETURN);
    EXPECT_EQ(TEvSaisieIdPdv(nullptr, "", "", 0, 0, 1).Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Value("CodeClient"), "PDV042");
    EXPECT_EQ(Value("Contact"), "");

    // The next form starts from what was written.
    Press(VK_DOWN);
    Type("Garage Martin");
    Press(VK_RETURN);
    EXPECT_EQ(TEvSaisieIdPdv(nullptr, "", "", 0, 0, 1).Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Value("CodeClient"), "PDV042");
    EXPECT_EQ(Value("RaisonSociale"), "Garage Martin");
}

// With 0, 0, 1 as last arguments, F7 is passed over and the F1 behind it closes the form; with 1,
// 0, 0, F7 itself closes it.
TEST_F(SaisiePdvTest, F7IsOfferedOnlyWhenAskedAndWritesNothing) {
    Type("PDV9");
    Press(VK_F7);
    Press(VK_F1);
    EXPECT_EQ(TEvSaisieIdPdv(nullptr, "", "", 0, 0, 1).Execute(), VK_F1) << "F7 is not a key of this form";
    Type("PDV9");
    Press(VK_F7);
    EXPECT_EQ(TEvSaisieIdPdv(nullptr, "", "", 1, 0, 0).Execute(), VK_F7);
    EXPECT_FALSE(inst.Exists("NAME/INFOPDV.INI"));
}
