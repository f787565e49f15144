/*
 * Checks the mode flags, the VCI texts and the launcher information that are reached through a
 * facade. Facades are made and dropped freely, because what they store lives in one shared
 * CModeRZ2000 instance. The flags are worked out anew at each call from the independent setting
 * and the stored launcher list, so the tests change these sources and ask again.
 */
#include "base/CModeRZ2000.h"

#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "support/installation.h"
#include "support/launch.h"

#include <gtest/gtest.h>

namespace {
class ModeRZ2000Test : public InstallationTest {
protected:
    // The instance outlives a test, so it is freed here; otherwise texts stored by one test would
    // reach the next.
    void TearDown() override { CModeRZ2000::FreeInstance(); }

    static void SetIndependant(int on) { ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(on); }
};
} // namespace

TEST_F(ModeRZ2000Test, TheFlagsFollowTheirSourcesAtEveryCall) {
    struct Case {
        int independant;
        int viaBureau;
        int flags;
    };
    // Independent adds 1 and a call with an archive value adds 2, so both give 3. The last case
    // returns to 0 to show that the flags also clear.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{1, 1, 3}, Case{0, 0, 0}}) {
        SetIndependant(c.independant);
        StoreLauncherList(c.viaBureau ? "ppsVehArchi=A1" : "");
        EXPECT_EQ(CFacadeModeRZ2000().WhichMode(), c.flags) << c.independant << c.viaBureau;
    }
}

TEST_F(ModeRZ2000Test, TheFacadeTracesTheModes) {
    StoreLauncherList("ppsVehArchi=A1");
    SetIndependant(1);
    // The capture starts after the launcher list and setting are in place, because the trace below
    // is compared whole and not searched.
    rt::StartDebugCapture();
    CFacadeModeRZ2000 facade;
    EXPECT_EQ(facade.WhichMode(), 3);
    EXPECT_EQ(inst.Debug(), "CFacadeModeRZ2000::CFacadeModeRZ2000\n"
                            "CFacadeModeRZ2000::WhichMode\n"
                            "CModeRZ2000::GetInstance\n"
                            "CModeRZ2000::WhichMode\n"
                            "Mode Indépendant\n"
                            "Mode Portail\n"
                            " INDEPENDANT\n"
                            " MODE_PORTAIL\n");
}

TEST_F(ModeRZ2000Test, VciTextsAreEmptyUntilStored) {
    // The strings start filled, so the empty result proves that GetInfoVQI writes them.
    std::string t1 = "x", t2 = "y", t3 = "z";
    CFacadeModeRZ2000 facade;
    facade.GetInfoVQI(t1, t2, t3);
    EXPECT_EQ(t1 + t2 + t3, "");
    facade.SetInfoVQI("VCI 2", "1.04", "PC-Tool");
    // A new facade reads what another one stored, since both use the shared instance.
    CFacadeModeRZ2000().GetInfoVQI(t1, t2, t3);
    EXPECT_EQ(t1, "VCI 2");
    EXPECT_EQ(t2, "1.04");
    EXPECT_EQ(t3, "PC-Tool");
}

TEST_F(ModeRZ2000Test, AFreedModeComesBackEmpty) {
    CModeRZ2000* first = CModeRZ2000::GetInstance();
    EXPECT_EQ(CModeRZ2000::GetInstance(), first);
    StoreLauncherList("ppsVehArchi=A1");
    first->SetInfoVQI("a", "b", "c");
    CModeRZ2000::FreeInstance();
    // A second call finds no instance and must do nothing.
    CModeRZ2000::FreeInstance();

    CFacadeModeRZ2000 facade;
    EXPECT_EQ(facade.WhichMode(), 0);
    std::string t1, t2, t3;
    facade.GetInfoVQI(t1, t2, t3);
    EXPECT_EQ(t1 + t2 + t3, "");
}

TEST_F(ModeRZ2000Test, BeforeTheLauncherInformationIsStored) {
    CFacadeModeRZ2000 facade;
    EXPECT_EQ(facade.WhichMode(), 0);
    CInfoBurDiag info;
    // The old value must be overwritten: with nothing stored, the caller still gets all ten
    // entries, and the ones checked are empty.
    info.setValue("ppsVehArchi=", "stale");
    facade.GetInfoBurDiag(info);
    EXPECT_FALSE(info.isAppelViaBureau());
    EXPECT_EQ(info.GetCount(), 10u);
    for (const char* label : {"shtNoVehicule=", "ppsVehArchi=", "shtLangue=", "shtLangueRZO="})
        EXPECT_EQ(info.getValue(label), "") << label;
}

TEST_F(ModeRZ2000Test, TheStoredInformationComesBackWhole) {
    StoreLauncherList("ppsVehArchi=A1,shtNoVin=VF1 ");
    CInfoBurDiag copy;
    CFacadeModeRZ2000().GetInfoBurDiag(copy);
    // Reading a second time gives an equal copy, so reading does not use up the stored
    // information. The blank at the end of the VF1 value is kept.
    CInfoBurDiag again;
    CFacadeModeRZ2000().GetInfoBurDiag(again);
    EXPECT_TRUE(copy == again);
    EXPECT_TRUE(copy.isAppelViaBureau());
    EXPECT_EQ(copy.getValue("shtNoVin="), "VF1 ");
    EXPECT_NE(inst.Debug().find("Libelle: 'shtNoVin=' => 'VF1 '"), std::string::npos) << "stored and copied out with a dump";
}

TEST_F(ModeRZ2000Test, TheIndependentNetworkComesFromTheSetup) {
    inst.WriteSetup("ReseauIndependant=1\n");
    StoreLauncherList("ppsVehArchi=A1");
    EXPECT_EQ(CFacadeModeRZ2000().WhichMode(), 3);
    // The setup gave 1 and the launcher 2. Clearing the setting leaves 2, so the setup value is
    // not held on to.
    SetIndependant(0);
    EXPECT_EQ(CFacadeModeRZ2000().WhichMode(), 2) << "the library's answer may change during the run";
}
