// The tests' fake vehicle driver, as a driver's maker and the real-mode scenarios rely on it: a
// rule may serve one ECU family only, and the driver forgets the operations long ended, so that
// a program asking it at once for ever (the live parameters) does not fill its memory.
#include "com/ComDllHandler.h"
#include "fake_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FakeDriverTest : public InstallationTest {
protected:
    // Opens an ECU session of that family and waits for it; its handle.
    static int32_t OpenEcu(const char* family) {
        const int32_t h = DllComDynamique::CalcOpen(1, family, nullptr);
        T_CMStats stats;
        EXPECT_NE(Attendre_Statut_Com(h, stats, nullptr), 0);
        return h;
    }
    // The text the function answers on that ECU.
    static std::string Run(int32_t ecu, const char* function) {
        const int32_t h = DllComDynamique::CalcExecFunc(ecu, function, nullptr, 0);
        T_CMStats stats;
        int size = 0;
        if (Attendre_Statut_Com(h, stats, &size) == 0 || size <= 0) return "";
        std::string text(static_cast<size_t>(size), '\0');
        DllComDynamique::GetResult(h, text.data(), size);
        return text;
    }
};

TEST_F(FakeDriverTest, ARuleMayServeOneEcuFamily) {
    FakeDriver driver(inst, "CalcExecFunc(*,LECTUREZI) : ecu=BVM text=$C$UNDEFINED\n"
                            "CalcExecFunc(*,LECTUREZI) : text=$C$NRC16\n"
                            "Donne_Nb_Defauts : ecu=BVM text=4\n"
                            "Donne_Nb_Defauts : text=2\n");
    ASSERT_GT(driver.Load(), 0);
    const int32_t injection = OpenEcu("INJ");
    const int32_t gearbox = OpenEcu("BVM");
    const struct {
        int32_t ecu;
        const char* zone;
        int faults; // the count asked after the zone: of the ECU the last request named
    } cases[] = {{gearbox, "$C$UNDEFINED", 4}, {injection, "$C$NRC16", 2}, {gearbox, "$C$UNDEFINED", 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.ecu, "LECTUREZI"), c.zone) << c.ecu;
        int count = 0;
        EXPECT_TRUE(g_ComDllHandler.Donne_Nb_Defauts(&count));
        EXPECT_EQ(count, c.faults) << c.ecu;
    }
}

TEST_F(FakeDriverTest, OperationsLongEndedAreForgotten) {
    FakeDriver driver(inst, "CalcExecFunc(*,MPM_LECTURE) : text=REGIME=850\n");
    ASSERT_GT(driver.Load(), 0);
    const int32_t first = DllComDynamique::CalcExecFunc(5, "MPM_LECTURE", nullptr, 0);
    T_CMStats stats;
    ASSERT_NE(Attendre_Statut_Com(first, stats, nullptr), 0);
    int32_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        last = DllComDynamique::CalcExecFunc(5, "MPM_LECTURE", nullptr, 0);
        ASSERT_NE(Attendre_Statut_Com(last, stats, nullptr), 0);
    }
    // The last one is still there to be read; the first one is no more.
    EXPECT_EQ(Run(5, "MPM_LECTURE"), "REGIME=850");
    char buffer[16] = {};
    EXPECT_NE(DllComDynamique::GetResult(last, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "REGIME=850");
    T_COM_State state = 1;
    DllComDynamique::GetStatus(first, &state, &stats, nullptr);
    EXPECT_EQ(state, 0);
    EXPECT_NE(stats.general, 0u) << "an operation the driver no longer knows";
}

} // namespace
