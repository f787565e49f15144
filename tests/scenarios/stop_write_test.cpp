// A stop signal around a write on the demo installation: the simulated manager takes the real
// manager's guard (a stop that came before the write refuses it; one that comes while it runs
// finds a write under way, which the end waits for), the automatic coding of the body computer
// does nothing after a stop, and the remote update's file and answer agree.
#include "real_mode.h"
#include "walk.h"

#include "cards/ScreenRequests.h"
#include "com/ComDllHandler.h"
#include "forms/dialogs.h"
#include "remote/stcsimu.h"
#include "runtime/clock.h"
#include "runtime/text.h"
#include "support/stop_signal.h"
#include "tracelib/tracelib.h"
#include "win/stop_signals.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

class StopWriteTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        StcSimu::Effacer();
    }
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }
    // Sends the stop signal when the program next waits, keeping what the debug stream and the
    // remote services held then. With `tick`, the signal comes as the engine's clock ticks: the
    // cycle runs with the signal arrived, that no message loop took yet.
    void Signal(const std::string& where, bool tick = false) {
        Display().Do("the signal " + where, [this, tick] {
            m_uDebugMark = inst.Debug().size();
            m_uServiceMark = StcSimu::Journal().size();
            m_bWriteUnderWay = rt::win::VehicleWriteUnderWay();
            m_llWriteLeftMs = rt::win::VehicleWriteLeftMs();
            m_sTraceAtTheSignal =
                inst.Exists("TRACES/TraceCourante.xml") ? inst.ReadFile("TRACES/TraceCourante.xml") : "";
            StopSignalHandlers::Send();
            if (tick) ::SendMessageA(Main()->GetHandle(), WM_TIMER, Main()->GetTimerId(), 0);
        });
    }
    // The calls of the remote services since the signal that start a transaction.
    std::vector<std::string> TransactionsAfterTheSignal() const {
        std::vector<std::string> out;
        const auto& journal = StcSimu::Journal();
        for (size_t i = m_uServiceMark; i < journal.size(); ++i)
            if (journal[i].find("::execute") != std::string::npos ||
                journal[i].find("performTransaction") != std::string::npos ||
                journal[i].find("MajDist") != std::string::npos)
                out.push_back(journal[i]);
        return out;
    }
    void ExpectAnOrderlyEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_EQ(g_pMirvanApp, nullptr);
        EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
    }
    // The debug stream since the signal.
    std::string AfterTheSignal() const {
        const std::string debug = inst.Debug();
        return debug.substr(std::min(m_uDebugMark, debug.size()));
    }
    // From the vehicle tree, F5 and the more-menu's item up to the pump test, whose Enter starts it.
    void ToThePumpTest() {
        SeeAndPress("Bienvenue dans la démonstration", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        ChooseInMenu(4);
        SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    }

    StopSignalHandlers m_Signals;
    size_t m_uDebugMark = 0;
    size_t m_uServiceMark = 0;
    bool m_bWriteUnderWay = false;
    long long m_llWriteLeftMs = 0;   // what the end said it would wait for the write
    std::string m_sTraceAtTheSignal; // the session trace when the signal came
};

// The pump test stopped half a second after the key that starts it, while the simulated
// communication waits as a vehicle's would: the test is refused as on a vehicle (traced), never
// handed to the simulated manager, and the program ends in order.
TEST_F(StopWriteTest, ThePumpTestStoppedBeforeItStartsIsRefused) {
    ToThePumpTest();
    Display().Idle(500);
    Signal("during the communication's wait");
    ExpectAnOrderlyEnd();
    EXPECT_FALSE(m_bWriteUnderWay);
    const std::string after = AfterTheSignal();
    EXPECT_NE(after.find("Ecriture ACT_POMPE refusee : fin du programme"), std::string::npos) << after;
    EXPECT_EQ(after.find("IdCard::_TESTACT ==> Begin"), std::string::npos) << after;
    EXPECT_EQ(after.find("COM_Manager_SIMU: écriture"), std::string::npos) << after;
}

// The pump test stopped while it runs: a write is under way, which the end waits for to its end,
// as on a vehicle, saying so with the write's own bound (half a second); the test ends, and so
// does the program, in order.
TEST_F(StopWriteTest, ThePumpTestStoppedWhileItRunsIsAWriteUnderWay) {
    ToThePumpTest();
    Display().WaitFor("the pump test running", [] { return rt::win::VehicleWriteUnderWay(); });
    uint64_t signalled = 0;
    Display().Do("the time of the signal", [&signalled] { signalled = rt::NowMs(); });
    Signal("during the pump test");
    ExpectAnOrderlyEnd();
    EXPECT_TRUE(m_bWriteUnderWay);
    EXPECT_GT(m_llWriteLeftMs, 0);
    EXPECT_LE(m_llWriteLeftMs, 500) << "the end waits for the write's own half second";
    EXPECT_NE(inst.Debug().find("COM_Manager_SIMU: écriture ACT_POMPE"), std::string::npos);
    const std::string after = AfterTheSignal();
    EXPECT_EQ(after.find("refusee"), std::string::npos);
    EXPECT_NE(after.find("COM_Manager_SIMU: fin du programme, l'écriture ACT_POMPE est attendue"), std::string::npos)
        << after;
    EXPECT_GE(rt::NowMs() - signalled, 400u) << "the rest of the write is waited for";
}

constexpr const char* kVin = "VF7ZKBERL00000001";

class BodyComputerCodingTest : public StopWriteTest {
protected:
    void ToTheVinEntries() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        ChooseInMenu(8);
        SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
        EnterTheVinTwice(kVin);
    }
    // After the signal: no transaction with the coding service, no coding card handed to the
    // simulated manager, no answer of the service recorded in the session trace, which is ended.
    void ExpectNothingDoneAfterTheSignal() {
        EXPECT_EQ(TransactionsAfterTheSignal(), std::vector<std::string>{});
        const std::string after = AfterTheSignal();
        EXPECT_EQ(after.find("IdCard::_TELECODAGEPR ==> Begin"), std::string::npos) << after;
        const std::string trace =
            inst.Exists("TRACES/TraceCourante.xml") ? inst.ReadFile("TRACES/TraceCourante.xml") : "";
        auto count = [](const std::string& text) {
            size_t n = 0;
            for (size_t at = text.find("MSD851"); at != std::string::npos; at = text.find("MSD851", at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count(trace), count(m_sTraceAtTheSignal)) << trace;
        EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << trace;
    }
};

// A stop 0.35 s after the second VIN, while the body computer's identification reading is still
// on the screen: nothing of the coding is done after it.
TEST_F(BodyComputerCodingTest, AStopAfterTheSecondVinCodesNothing) {
    ToTheVinEntries();
    Display().Idle(350);
    Signal("0.35 s after the second VIN");
    ExpectAnOrderlyEnd();
    ExpectNothingDoneAfterTheSignal();
    // The signal cut the wait of the simulated communication: the coding is refused, as on a vehicle.
    EXPECT_NE(AfterTheSignal().find("Ecriture TELECODAGE_DLPR refusee"), std::string::npos) << AfterTheSignal();
}

// The stop comes as the clock ticks on the connection screen's answer: the cycle that would ask
// the coding service runs with the signal arrived; it asks nothing.
TEST_F(BodyComputerCodingTest, AStopAsTheClockTicksAfterTheConnectionAsksTheServiceNothing) {
    ToTheVinEntries();
    Display().WaitFor("the connection screen answered", [this] {
        return inst.Debug().find("TEvMainWindow::DisplayEcranBranchement => End (ePC)") != std::string::npos;
    });
    Signal("as the clock ticks", true);
    ExpectAnOrderlyEnd();
    EXPECT_TRUE(std::none_of(StcSimu::Journal().begin(), StcSimu::Journal().begin() + m_uServiceMark,
                             [](const std::string& c) { return c.find("performTransaction") != std::string::npos; }))
        << "the signal came before the transaction";
    ExpectNothingDoneAfterTheSignal();
}

// The remote update of the tool, which the service would answer with a new version, while the
// program ends (the stop came as the clock ticked on the connection screen's answer): no update is
// asked nor taken over: IHMDOS.INI keeps its type, as the answer says.
TEST_F(StopWriteTest, TheRemoteUpdateUnderAStopLeavesTheToolAsItIs) {
    inst.WriteFile("C/TESK2000/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
    std::string tchgt = inst.ReadFile("SIMU/TCHGT.INI");
    const size_t at = tchgt.find("MAJ_DISTANCE=0");
    ASSERT_NE(at, std::string::npos);
    tchgt.replace(at, 14, "MAJ_DISTANCE=1");
    inst.WriteFile("SIMU/TCHGT.INI", tchgt);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Display().Do("choose the connected services", [this] {
        const auto& lines = m_Menus.back();
        const auto found = std::find(lines.begin(), lines.end(), "Services connectés du constructeur.");
        if (found != lines.end()) Main()->m_pListBox->SetSelIndex(static_cast<int>(found - lines.begin()));
    });
    Press(VK_RETURN);
    SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
    SeeAndPress("Mise à jour de l'outil depuis le serveur du constructeur.", VK_RETURN);
    Display().WaitFor("the connection screen answered", [this] {
        return inst.Debug().find("TEvMainWindow::DisplayEcranBranchement => End (ePC)") != std::string::npos;
    });
    Signal("as the clock ticks", true);
    ExpectAnOrderlyEnd();
    EXPECT_EQ(inst.ReadFile("C/TESK2000/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n");
    EXPECT_EQ(TransactionsAfterTheSignal(), std::vector<std::string>{});
}

// A function of the vehicle that never ends, run by the injection tree's parameter cell in real
// mode (the cell after the ECU's identification names it), stopped by SIGTERM while the program
// waits for it: a read is left at once and the program ends in order well under 3 s; a write holds
// the end until its deadline ("TimeoutCom=3"), then the program ends in order with the status that
// says a write was left unfinished.
struct NeverEnding {
    const char* classe;   // as the tree names it
    const char* function; // as the driver is asked it
    bool write;
};
void PrintTo(const NeverEnding& c, std::ostream* os) { *os << c.function; }

class NeverEndingFunctionTest : public walk::DemoWalkTest, public ::testing::WithParamInterface<NeverEnding> {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        real_mode::InstallTheFakeDriver(inst, "TimeoutCom=3\n");
        const std::string tree = "DATA/MENU/00/menu0003.S";
        std::string text = inst.ReadFile(tree);
        const std::string measures = "classe=MESUREPARAMETRES_MOTEUR";
        const size_t at = text.find(measures);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, measures.size(), std::string("classe=") + GetParam().classe);
        inst.WriteFile(tree, text);
        inst.WriteFile("driver.scn", "rzvc_open : answer=1\n"
                                     "CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n"
                                     "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
                                         real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580") + "\n" +
                                         "CalcExecFunc(*," + GetParam().function + ") : never\n");
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        DemoWalkTest::TearDown();
    }
    std::string DriverLog() const { return inst.Exists("driver.log") ? inst.ReadFile("driver.log") : ""; }

    StopSignalHandlers m_Signals;
};

TEST_P(NeverEndingFunctionTest, StoppedBySigtermAReadEndsAtOnceAndAWriteAtItsDeadline) {
    const NeverEnding& c = GetParam();
    WalkToTheInjectionEcu();
    Display().WaitFor("the ECU's identification", [] { return IdentificationRow(0, 1) != ""; });
    Press(VK_F1);
    const std::string started = std::string(",") + c.function + ",";
    Display().WaitFor("the function waited for", [this, &started] {
        return DriverLog().find(started) != std::string::npos &&
               rt::win::DescribeLoops().find("Attendre_Statut_Com") != std::string::npos;
    });
    uint64_t signalled = 0;
    std::chrono::steady_clock::time_point signalledReal;
    Display().Do("the signal", [&] {
        signalled = rt::NowMs();
        signalledReal = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    });
    // A write held by the end: the screen says so while the end waits, and that the write ends by
    // itself; the bound it is waited for (half an hour) is no time the write will take: no figure.
    std::string boxSaid;
    if (c.write)
        Display().WaitFor("the end saying it waits for the write", [&boxSaid] {
            auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue2());
            if (!box || !::IsWindowVisible(box->GetHandle()) || !rt::win::VehicleWriteUnderWay()) return false;
            boxSaid.clear();
            for (const std::string& line : box->Lines())
                boxSaid += line + " ";
            return boxSaid.find("Une écriture dans le véhicule est en cours : elle se termine d'elle-même et la fin du "
                                "programme l'attend.") != std::string::npos;
        });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), c.write ? kStatutEcritureInachevee : 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const uint64_t virtualMs = rt::NowMs() - signalled;
    const auto realMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalledReal).count();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLog();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(g_pMirvanApp, nullptr);
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
    EXPECT_LT(realMs, 3000);
    const std::string debug = inst.Debug();
    if (c.write) {
        EXPECT_EQ(boxSaid.find("au plus"), std::string::npos) << boxSaid;
        EXPECT_GE(virtualMs, 3000u) << "the write is waited for to its deadline";
        EXPECT_LT(virtualMs, 6000u);
        EXPECT_NE(debug.find("l'ecriture en cours est attendue"), std::string::npos);
        EXPECT_NE(debug.find("sans fin apres 3 s"), std::string::npos);
        // The write did not end: said in the debug trace, and on the standard error.
        EXPECT_NE(debug.find("ecriture inachevee a la fin du programme"), std::string::npos);
        EXPECT_NE(said.find(rt::Cp1252ToUtf8("L'écriture dans le véhicule n'a pas fini dans son délai")),
                  std::string::npos)
            << said;
        // ... and in the session trace, which the end then ended.
        rt::tracelib::TraceFile trace;
        ASSERT_TRUE(rt::tracelib::ParseTrace(inst.ReadFile("TRACES/TraceCourante.xml"), trace));
        EXPECT_TRUE(trace.ended);
        EXPECT_TRUE(std::any_of(trace.records.begin(), trace.records.end(), [](const rt::tracelib::TraceRecord& r) {
            return r.type == "ECRITURE_INACHEVEE" && r.text.find("n'a pas fini dans son délai") != std::string::npos;
        }));
    } else {
        EXPECT_LT(virtualMs, 3000u);
        EXPECT_NE(debug.find("abandonnee : fin du programme"), std::string::npos);
        EXPECT_EQ(debug.find("l'ecriture en cours est attendue"), std::string::npos);
    }
    EXPECT_NE(DriverLog().find("close\n"), std::string::npos) << "the driver is closed";
}

INSTANTIATE_TEST_SUITE_P(ReadAndWrite, NeverEndingFunctionTest,
                         ::testing::Values(NeverEnding{"REGIME", "REGIME", false},
                                           // the trees' voltage read ("u")
                                           NeverEnding{"u", "VOLTAGE", false},
                                           NeverEnding{"APPRENTISSAGE_RALENTI", "APPRENTISSAGE_RALENTI", true},
                                           NeverEnding{"TELECHARGEMENT_BOOT", "TELECHARGEMENT_BOOT", true},
                                           // a name of no class: it may write, and is held
                                           NeverEnding{"CONFIG_CLIM_ARRIERE", "CONFIG_CLIM_ARRIERE", true}),
                         [](const ::testing::TestParamInfo<NeverEnding>& info) {
                             return std::string(info.param.write ? "Write" : "Read") + std::to_string(info.index);
                         });

} // namespace
