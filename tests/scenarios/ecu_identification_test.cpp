// The injection ECU's identification on the whole program in simulated mode: once its zone is
// read and matches the vehicle, the technician sees what the ECU says of itself (supplier,
// references, software), then goes on to its engine parameters.
#include "demo_program.h"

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

} // namespace
