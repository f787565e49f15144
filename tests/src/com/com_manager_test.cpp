#include "com/COM_Manager.h"

#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class ComManagerTest : public InstallationTest {
protected:
    void TearDown() override { COM_Manager_Factory::freeInstance(); }
};

TEST_F(ComManagerTest, TheSetupChoosesTheVariantOnce) {
    struct Case {
        const char* setup;
        int simu;
    } cases[] = {{"", 0}, {"ModeSIMU=0\n", 0}, {"ModeSIMU=2\n", 0}, {"ModeSIMU=1\n", 1}, {"ModeSIMU= 1 \n", 1}};
    for (const Case& c : cases) {
        inst.WriteSetup(c.setup);
        COM_Manager* m = COM_Manager_Factory::getInstance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->IsModeSimu(), c.simu) << c.setup;
        // No session yet: the default vehicle and ECU.
        EXPECT_EQ(m->vehicule_courant_.SerialNumber, 0);
        EXPECT_EQ(m->vehicule_courant_.NameOf, "");
        EXPECT_EQ(m->calculo_courant_.Familly, "ALL");
        EXPECT_EQ(m->calculo_courant_.AccurateType, "UNDEFINED");
        // Once made, the choice stays whatever the setup says now.
        inst.WriteSetup(c.simu ? "ModeSIMU=0\n" : "ModeSIMU=1\n");
        EXPECT_EQ(COM_Manager_Factory::createInstance(), m);
        EXPECT_EQ(COM_Manager_Factory::getInstance()->IsModeSimu(), c.simu);
        COM_Manager_Factory::freeInstance();
    }
    EXPECT_NE(inst.Debug().find("L'instance existe déjà."), std::string::npos);
    EXPECT_NE(inst.Debug().find("Type de Mode  : SIMU"), std::string::npos);
}

} // namespace
