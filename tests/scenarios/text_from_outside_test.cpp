// Bytes from outside the program that read like the form in which the program carries a letter
// Windows-1252 lacks ("\x81", a code point, ';'): a simulation file's answer holding one shows as
// the bytes it is, an undefined byte and its text; no direction override, no other character
// comes of it on the screen or in the session trace.
#include "demo_program.h"

#include "measure/TFenetreParam.h"
#include "runtime/text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TextFromOutsideTest : public demo_program::DemoProgramTest {};

TEST_F(TextFromOutsideTest, ASimulatedAnswerThatReadsLikeAKeptLetterShowsNoOverride) {
    std::string simu = inst.ReadFile("SIMU/MPMSIMU.INI");
    const std::string supplier = "VALEURS=Calorix";
    const size_t at = simu.find(supplier);
    ASSERT_NE(at, std::string::npos) << simu;
    simu.replace(at, supplier.size(), "VALEURS=Calorix \x81" "202E;9661 \x81" "FFFF;");
    inst.WriteFile("SIMU/MPMSIMU.INI", simu);
    WalkToTheInjectionEcu();
    std::string value, screen;
    Display().WaitFor("the identification on top", [] {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        return w && !w->getEcranParam().getParams().empty() &&
               w->getEcranParam().getParams()[0].m_strIdentifiant == "FOURNISSEUR";
    });
    Display().Do("read the supplier and the screen", [&] {
        value = screen::TopWindowAs<TFenetreParam>()->getEcranParam().getParams()[0].m_strValeur;
        screen = ScreenText();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // The display draws the program's texts through this conversion.
    EXPECT_EQ(rt::Cp1252ToUtf8(value), "Calorix ?202E;9661 ?FFFF;");
    EXPECT_NE(screen.find("Calorix \x81" "202E;9661"), std::string::npos) << screen;
    const std::string shown = rt::Cp1252ToUtf8(screen);
    EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xEF\xBF\xBF"), std::string::npos) << shown;
    ASSERT_TRUE(inst.Exists("TRACES/TraceCourante.xml"));
    const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
    EXPECT_EQ(trace.find("\xE2\x80\xAE"), std::string::npos) << trace;
}

} // namespace
