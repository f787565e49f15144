// A stop signal that meets a write to the vehicle, in real mode on the fake driver: the write is
// kept in the session trace with its result, whether it ended before the stop or after it, and
// the trace is ended after it; a download that the stop cut after its write (the ignition cycle,
// the ECU read again, the report) is said cut on the end's box, on the standard error and in the
// session trace, never taken for a clean end.
#include "real_mode.h"

#include "assist/CTracePrinter.h"
#include "cards/IdCard.h"
#include "com/ComDllHandler.h"
#include "forms/dialogs.h"
#include "forms/print.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/stop_signal.h"
#include "tracelib/tracelib.h"
#include "win/stop_signals.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using rt::tracelib::TraceFile;
using rt::tracelib::TraceRecord;

// Every close of a session still runs at its first three asks: the end's box stands while the
// end waits for them.
constexpr const char* kSlowCloses = "CalcClose : polls=3\nVehiculeClose : polls=3\nCloseSession : polls=3\n";

class StopAfterWriteTest : public real_mode::RealModeTest {
protected:
    TraceFile SessionTrace() const {
        TraceFile trace;
        if (inst.Exists("TRACES/TraceCourante.xml")) {
            EXPECT_TRUE(rt::tracelib::ParseTrace(inst.ReadFile("TRACES/TraceCourante.xml"), trace));
        }
        return trace;
    }
    // The first record (level, code) from `from` whose text holds `text`; npos when none.
    static size_t Find(const TraceFile& trace, int level, int code, const std::string& text, size_t from = 0) {
        for (size_t i = from; i < trace.records.size(); ++i) {
            const TraceRecord& r = trace.records[i];
            if (r.level == level && r.code == code && r.type.empty() && r.text.find(text) != std::string::npos)
                return i;
        }
        return std::string::npos;
    }
    // The last key a usual cell was answered by (its record (3, 5), not 0); npos when none.
    static size_t LastKeyAnswered(const TraceFile& trace) {
        size_t found = std::string::npos;
        for (size_t i = 0; i < trace.records.size(); ++i) {
            const TraceRecord& r = trace.records[i];
            if (r.level == 3 && r.code == 5 && r.type.empty() && !r.text.empty() && r.text != "0") found = i;
        }
        return found;
    }
    static std::string Dump(const TraceFile& trace) {
        std::string text;
        for (const TraceRecord& r : trace.records)
            text += std::to_string(r.level) + "," + std::to_string(r.code) + (r.type.empty() ? "" : " " + r.type) +
                    ": " + rt::Cp1252ToUtf8(r.text) + "\n";
        return text + (trace.ended ? "end\n" : "not ended\n");
    }
    // The signal, the session trace as it stood then kept.
    void Signal(const std::string& where) {
        Display().Do("the signal " + where, [this] {
            m_TraceAtTheSignal = SessionTrace();
            StopSignalHandlers::Send();
        });
    }
    // Waits for the end's box to say `what`, and keeps its texts joined.
    void SeeTheEndsBoxSay(const std::string& what) {
        Display().WaitFor("the end's box saying " + what, [this, what] {
            TWindow* w = GetDialogue2();
            if (!w || !::IsWindowVisible(w->GetHandle())) return false;
            std::string text;
            for (const std::string& line : Display().WindowTexts(w->GetHandle()))
                text += line + " ";
            if (text.find(what) == std::string::npos) return false;
            m_sBox = text;
            return true;
        });
    }

    StopSignalHandlers m_Signals;
    TraceFile m_TraceAtTheSignal;
    std::string m_sBox;
};

// The coding of the injection ECU (the vehicle tests, F3 on the pump's question), which the
// driver runs 2 s: stopped 0.7 s into it, or just after its end before the dispatcher's next pass.
// The end waits for it; its block is in the session trace with its result (done), after the pump's
// question, and the trace is ended after it.
struct CodingStop {
    const char* name;
    bool duringTheWrite; // else once it ended, before the dispatcher's next pass
};
void PrintTo(const CodingStop& c, std::ostream* os) { *os << c.name; }

class CodingStopTest : public StopAfterWriteTest, public ::testing::WithParamInterface<CodingStop> {};

TEST_P(CodingStopTest, TheCodingIsInTheTraceWithItsResultAndTheTraceEndedAfterIt) {
    Scenario(std::string("CalcExecFunc(*,LECTUREZI) : text=$C$INJ2004 $RH$9661234580\n"
                         "CalcExecFunc(*,ACT_POMPE,*) : hex=01\n"
                         "CalcExecFunc(*,CODAGE_INJ) : delay=2000 hex=01\n") +
             kSlowCloses);
    ToComplementaryItem(4);
    SeeAndPress("Identification et tests du véhicule", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
    if (GetParam().duringTheWrite) {
        Display().WaitFor("the coding under way", [this] {
            return rt::win::VehicleWriteUnderWay() && DriverAsked("CalcExecFunc", "CODAGE_INJ");
        });
        Display().Idle(700);
    } else {
        Display().WaitFor("the coding ended", [this] {
            return !rt::win::VehicleWriteUnderWay() && DriverAsked("CalcExecFunc", "CODAGE_INJ");
        });
    }
    Signal(GetParam().name);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());

    // At the signal the trace held the pump's question answered by its key, not the coding.
    const size_t question = LastKeyAnswered(m_TraceAtTheSignal);
    EXPECT_NE(question, std::string::npos) << Dump(m_TraceAtTheSignal);
    EXPECT_EQ(Find(m_TraceAtTheSignal, 1, 45, "DEBUT"), std::string::npos) << Dump(m_TraceAtTheSignal);
    const TraceFile trace = SessionTrace();
    const size_t coding = Find(trace, 1, 45, "DEBUT");
    ASSERT_NE(coding, std::string::npos) << Dump(trace);
    ASSERT_LT(question, trace.records.size());
    EXPECT_EQ(trace.records[question], m_TraceAtTheSignal.records[question]);
    EXPECT_LT(question, coding) << Dump(trace);
    const size_t end = Find(trace, 1, 45, "FIN", coding);
    ASSERT_NE(end, std::string::npos) << Dump(trace);
    // Its element, its answer's status (done) and its result, "the coding is over".
    EXPECT_EQ(Find(trace, 2, 20, "DEBUT", coding), coding + 1) << Dump(trace);
    const size_t status = Find(trace, 2, 3, "", coding);
    ASSERT_LT(status, end) << Dump(trace);
    EXPECT_EQ(trace.records[status].text, std::to_string(Status::_NO_ERROR)) << Dump(trace);
    EXPECT_LT(Find(trace, 3, 125, "106878", coding), end) << Dump(trace);
    EXPECT_TRUE(trace.ended) << Dump(trace);
    EXPECT_EQ(trace.endCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, CodingStopTest,
                         ::testing::Values(CodingStop{"0.7 s into the coding", true},
                                           CodingStop{"just after the coding's end", false}),
                         [](const ::testing::TestParamInfo<CodingStop>& info) {
                             return info.param.duringTheWrite ? std::string("DuringTheWrite")
                                                              : std::string("AfterTheWrite");
                         });

// The injection ECU's download with the check of its version (complementary menu), the ECU asking
// for the ignition to be cut: stopped during its write (the driver runs it 2 s), or 3 s into the
// countdown of the ignition cycle that follows it. The write is waited for; the ignition cycle,
// the ECU read again and the report do not come: the end's box says the download was cut, with
// what is left to do, as do the standard error and the session trace, which keeps the download's
// block; the end is orderly (status 0).
struct DownloadStop {
    const char* name;
    bool duringTheWrite; // else at the countdown
};
void PrintTo(const DownloadStop& c, std::ostream* os) { *os << c.name; }

class DownloadStopTest : public StopAfterWriteTest, public ::testing::WithParamInterface<DownloadStop> {};

TEST_P(DownloadStopTest, TheDownloadCutAfterItsWriteIsSaidCut) {
    real_mode::EcuToDownload ecu;
    if (GetParam().duringTheWrite) ecu.download = "delay=2000 text=";
    Scenario(std::string(real_mode::kInjectionZone) + ecu.Rules() + kSlowCloses);
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4);
    PressWhenOnTop<TFenetreParam>(VK_RETURN);
    SeeScreen("Corrections apportées", 0);
    Display().Idle(rt::win::kKeyGuardMs);
    Press(VK_F3);
    SeeScreen("Coupez le contact", 0);
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    if (GetParam().duringTheWrite) {
        Display().WaitFor("the download's write under way", [this] {
            return rt::win::VehicleWriteUnderWay() && DriverAsked("CalcExecFunc", "TELECH_ECU_VIERGE");
        });
        Display().Idle(700);
    } else {
        SeeScreen("Mettez le contact", 0);
        Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
        SeeScreen("Coupez le contact", VK_RETURN);
        SeeScreen("02:2", 0); // the countdown
        Display().Idle(3000);
    }
    Signal(GetParam().name);
    SeeTheEndsBoxSay("Téléchargement interrompu");
    ::testing::internal::CaptureStderr();
    const int status = Run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    std::filesystem::remove(inst.Root() + "/apc_off");

    // The box: the write done, the steps left undone and what to do in their place.
    for (const char* text : {"Téléchargement interrompu : le calculateur a été écrit",
                             "coupure et remise du contact, relecture du calculateur, compte rendu",
                             "Coupez puis remettez le contact et contrôlez l'identification du calculateur."})
        EXPECT_NE(m_sBox.find(text), std::string::npos) << text << "\n" << m_sBox;
    // The standard error says it too.
    EXPECT_NE(said.find(rt::Cp1252ToUtf8("rz2000: Téléchargement interrompu : le calculateur a été écrit")),
              std::string::npos)
        << said;
    // The ECU was not read again after the write.
    const std::string log = DriverLogText();
    const size_t write = log.find(",TELECH_ECU_VIERGE");
    ASSERT_NE(write, std::string::npos) << log;
    EXPECT_EQ(log.find(",LECTUREZIFLASH", write), std::string::npos) << log;
    // The session trace: the download's block, the note that it was cut, then its end.
    const TraceFile trace = SessionTrace();
    EXPECT_NE(Find(trace, 1, 36, "DEBUT"), std::string::npos) << Dump(trace);
    EXPECT_TRUE(std::any_of(trace.records.begin(), trace.records.end(), [](const TraceRecord& r) {
        return r.type == "PROCEDURE_INTERROMPUE" &&
               r.text.find("Téléchargement interrompu : le calculateur a été écrit") != std::string::npos;
    })) << Dump(trace);
    EXPECT_TRUE(trace.ended) << Dump(trace);
}

INSTANTIATE_TEST_SUITE_P(Stops, DownloadStopTest,
                         ::testing::Values(DownloadStop{"during the download's write", true},
                                           DownloadStop{"3 s into the countdown", false}),
                         [](const ::testing::TestParamInfo<DownloadStop>& info) {
                             return info.param.duringTheWrite ? std::string("DuringTheWrite")
                                                              : std::string("AtTheCountdown");
                         });

// The same download in a trace given English on the complementary menu, stopped at its countdown:
// the end's box says the cut in the interface's French; the trace records it in its own English,
// and both its prints, short and detailed, give it once, after the download's lines.
TEST_F(StopAfterWriteTest, ADownloadCutInAnEnglishTraceIsRecordedAndPrintedInEnglish) {
    real_mode::EcuToDownload ecu;
    Scenario(std::string(real_mode::kInjectionZone) + ecu.Rules() + kSlowCloses);
    TraceInEnglish();
    for (int i = 0; i < 8; ++i)
        Press(VK_UP);
    ChooseInMenu(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4);
    PressWhenOnTop<TFenetreParam>(VK_RETURN);
    SeeScreen("Corrections apportées", 0);
    Display().Idle(rt::win::kKeyGuardMs);
    Press(VK_F3);
    SeeScreen("Coupez le contact", 0);
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    SeeScreen("Mettez le contact", 0);
    Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
    SeeScreen("Coupez le contact", VK_RETURN);
    SeeScreen("02:2", 0); // the countdown
    Display().Idle(3000);
    Signal("3 s into the countdown");
    SeeTheEndsBoxSay("Téléchargement interrompu : le calculateur a été écrit");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    std::filesystem::remove(inst.Root() + "/apc_off");

    const char* const kCut = "Download interrupted: the ECU was written, but the end of the program cut the rest of "
                             "the procedure (ignition switched off and on, ECU read again, report). Switch the "
                             "ignition off and on again and check the ECU's identification.";
    // In the trace, once, after the download's block.
    const TraceFile trace = SessionTrace();
    EXPECT_EQ(
        std::count_if(trace.records.begin(), trace.records.end(),
                      [kCut](const TraceRecord& r) { return r.type == "PROCEDURE_INTERROMPUE" && r.text == kCut; }),
        1)
        << Dump(trace);
    const auto recorded = std::find_if(trace.records.begin(), trace.records.end(),
                                       [](const TraceRecord& r) { return r.type == "PROCEDURE_INTERROMPUE"; });
    const size_t block = Find(trace, 1, 36, "FIN");
    ASSERT_NE(block, std::string::npos) << Dump(trace);
    EXPECT_GT(recorded - trace.records.begin(), static_cast<std::ptrdiff_t>(block)) << Dump(trace);
    // The ended trace, kept in a slot, printed in its language as the memorised list prints it.
    std::string kept;
    ASSERT_TRUE(rt::ReadWholeFile(rt::tracelib::RunningTracePath(), kept));
    ASSERT_TRUE(rt::WriteFileAtomic(rt::tracelib::MemorisedTracePath(1), kept));
    for (int detail : {0, 1}) {
        ASSERT_EQ(Print(1, 0), 1);
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "Titre", "Sous-titre");
        printer.PrintTraceFile(&set, detail, "THESAUGB", 0, "", 1, "");
        EndPrint();
        std::vector<std::string> lines;
        for (int i = 0; i < set.NbPrintElements(); ++i)
            lines.push_back(set[i].GetTexte());
        const std::string all = ::testing::PrintToString(lines);
        const auto cut = std::find(lines.begin(), lines.end(), kCut);
        ASSERT_NE(cut, lines.end()) << "detail " << detail << all;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kCut), 1) << all;
        // After the download's block, which says it started and wrote.
        const auto download = std::find(lines.begin(), lines.end(), "Download start.");
        ASSERT_NE(download, lines.end()) << "detail " << detail << all;
        EXPECT_LT(download, cut) << "detail " << detail << all;
    }
}

} // namespace
