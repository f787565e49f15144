// The injection ECU's identification on the whole program in simulated mode: once its zone is
// read and matches the vehicle, the technician sees what the ECU says of itself (supplier,
// references, software), then goes on to its engine parameters. The identification shows what
// the ECU says as soon as it opens: the simulated measurement's first reading does not wait a
// period, during which the screen would show "???" in place of every value.
#include "demo_program.h"

#include "measure/TFenetreParam.h"
#include "runtime/clock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EcuIdentificationTest : public demo_program::DemoProgramTest {};

TEST_F(EcuIdentificationTest, TheZoneReadIsFollowedByTheEcusIdentification) {
    WalkToTheInjectionTree();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(m_Identification.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(m_Identification.begin(), m_Identification.begin() + 3),
              (std::vector<std::string>{"Fournisseur = Calorix", "Référence matérielle = 9661234580",
                                        "Référence logicielle = 9663456780"}));
    EXPECT_EQ(m_Identification[3].rfind("Version du logiciel = ", 0), 0u) << m_Identification[3];
    // The references shown are those the zone gave: its descriptors reach TRACE.TXT.
    const std::string trace = inst.ReadFile("TRACE.TXT");
    EXPECT_NE(trace.find("$FES$2$TL$9661234580\r\n$FES$2$TL$9663456780\r\n"), std::string::npos) << trace;
}

// The first moment the program waits with the identification on top (a person's first look), its
// rows already hold the values read: the window opened with them, no time passed.
TEST_F(EcuIdentificationTest, TheIdentificationOpensWithItsValues) {
    WalkToTheInjectionEcu();
    std::vector<std::string> rows;
    uint64_t opened = 0;
    uint64_t read = 0;
    Display().WaitFor("the identification on top", [&opened] {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        if (!w || w->getEcranParam().getParams().empty() ||
            w->getEcranParam().getParams()[0].m_strIdentifiant != "FOURNISSEUR")
            return false;
        opened = rt::NowMs();
        return true;
    });
    Display().Do("read the rows", [&rows, &read] {
        read = rt::NowMs();
        for (const auto& p : screen::TopWindowAs<TFenetreParam>()->getEcranParam().getParams())
            rows.push_back(p.m_strLibelle + " = " + p.m_strValeur);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(read, opened);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Fournisseur = Calorix", "Référence matérielle = 9661234580",
                                        "Référence logicielle = 9663456780", "Version du logiciel = NRC16C34 V2.1"}));
}

} // namespace
