#include "cards/Answers.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"
#include "fake_driver.h"
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "vehicle/operation_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

class ComDllHandlerTest : public InstallationTest {};

TEST_F(ComDllHandlerTest, WaitingOnNoHandleAsksTheLibraryNothing) {
    FakeDriver driver(inst, "");
    ASSERT_GT(driver.Load(), 0);
    T_CMStats stats;
    int size = -5;
    EXPECT_EQ(Attendre_Statut_Com(0, stats, &size), 0);
    EXPECT_EQ(driver.Count("status "), 0);
    EXPECT_EQ(driver.Count("result "), 0);
    EXPECT_NE(inst.Debug().find("Erreur de la comm ; handle=0"), std::string::npos);
}

TEST_F(ComDllHandlerTest, WaitEndsWithTheOperationOrItsFailure) {
    FakeDriver driver(inst, "CalcExecFunc(*,SLOW) : polls=3 text=ok\n"
                            "CalcExecFunc(*,BROKEN) : general=7 com=3 text=x\n"
                            "CalcExecFunc(*,DEAD) : state=0\n");
    ASSERT_GT(driver.Load(), 0);
    struct Case {
        const char* function;
        int ended;
        int size;
    } cases[] = {{"SLOW", 2, 2}, {"BROKEN", 0, 1}, {"DEAD", 0, 0}};
    for (const Case& c : cases) {
        int32_t h = g_ComDllHandler.CalcExecFunc(5, c.function, nullptr, 0);
        T_CMStats stats;
        int size = 0;
        EXPECT_EQ(Attendre_Statut_Com(h, stats, &size), c.ended) << c.function;
        if (c.ended) {
            EXPECT_EQ(size, c.size) << c.function;
        }
    }
    EXPECT_EQ(driver.Count("status 1"), 4); // three "running" answers, then the end
    EXPECT_NE(inst.Debug().find("Erreur de la comm ; general=7 com=3"), std::string::npos);
}

// A direct query that the driver ends in failure (state 0), with a general error, or not at all
// is a failed call: its result is never read, its answer is never taken for a count, a text or a
// voltage, and its error codes reach the caller.
TEST_F(ComDllHandlerTest, AFailedDirectQueryIsAFailure) {
    FakeDriver driver(inst, "Donne_Nb_Defauts : state=0 general=3 com=7 text=0\n"
                            "Donne_Defaut(0) : general=4 text=21A\n"
                            "Donne_Defaut(1) : never text=22B\n"
                            "Test_Tension_Plus_APC : state=0\n"
                            "OpenSession : state=0 com=9\n");
    ASSERT_GT(driver.Load(), 0);
    int count = -1;
    EXPECT_FALSE(g_ComDllHandler.Donne_Nb_Defauts(&count));
    EXPECT_EQ(count, 0);
    char text[8] = "before";
    EXPECT_FALSE(g_ComDllHandler.Donne_Defaut(text, 0, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(g_ComDllHandler.Donne_Defaut(text, 1, sizeof text));
    T_CMStats stats;
    EXPECT_FALSE(g_ComDllHandler.Test_Tension_Plus_APC(&stats));
    EXPECT_FALSE(g_ComDllHandler.OpenSession(&stats));
    EXPECT_EQ(stats.general, 1u) << "a failure without a general error is given one";
    EXPECT_EQ(stats.com, 9u);
    EXPECT_EQ(driver.Count("result "), 0);
    EXPECT_NE(inst.Debug().find("Donne_Nb_Defauts: failed, state=0 general=3 com=7"), std::string::npos);
}

// The screens' view of the waits: the moments it was told of, by how long the wait had run.
std::vector<long long> g_toldSince;
void Told(long long sinceMs) { g_toldSince.push_back(sinceMs); }

// A slow direct query (the interface session's opening, a second) is told to the screens from its
// first moments, as an operation is, though it runs no other message for its first half second:
// the screen says the wait within a fifth of a second, not once that half second is over.
TEST_F(ComDllHandlerTest, ASlowDirectQueryIsToldToTheScreensFromItsStart) {
    FakeDriver driver(inst, "OpenSession : delay=1000\n");
    ASSERT_GT(driver.Load(), 0);
    g_toldSince.clear();
    SetVueAttenteVehicule(&Told);
    T_CMStats stats;
    EXPECT_TRUE(g_ComDllHandler.OpenSession(&stats));
    SetVueAttenteVehicule(nullptr);
    ASSERT_FALSE(g_toldSince.empty());
    long long firstPastATenth = -1;
    for (long long since : g_toldSince)
        if (since >= 100) {
            firstPastATenth = since;
            break;
        }
    EXPECT_GE(firstPastATenth, 100);
    EXPECT_LE(firstPastATenth, 200) << "the wait was first told past a tenth of a second at " << firstPastATenth;
    EXPECT_EQ(g_toldSince.back(), -1) << "its end is told";
}

TEST_F(ComDllHandlerTest, AnOperationThatNeverEndsFailsAtTheDeadline) {
    inst.WriteSetup("TimeoutCom=3\n");
    FakeDriver driver(inst, "CalcExecFunc(*,HANG) : never\n");
    ASSERT_GT(driver.Load(), 0);
    uint64_t start = rt::NowMs();
    std::unique_ptr<Status> answer(Execute_Fonction_Com(5, "INJ", "HANG", IdCard::_STATUS, nullptr, 0));
    EXPECT_EQ(answer, nullptr);
    uint64_t waited = rt::NowMs() - start;
    EXPECT_GE(waited, 3000u);
    EXPECT_LT(waited, 3200u);
    // The wait went by slices on the clock, not by spinning on the library: asked at 0, 10, 20, 40,
    // 80 and 160 ms, then every 100 ms, and at the deadline.
    EXPECT_LE(driver.Count("status "), 35);
    EXPECT_EQ(driver.Count("result "), 0);
}

TEST_F(ComDllHandlerTest, ANamedFunctionRunsOnTheEcuSessionAndIsConverted) {
    FakeDriver driver(inst, "CalcExecFunc(9,EFFDEF,PARAM) : hex=01\n"
                            "CalcExecFunc(9,LECTUREZI) : text=$M$A $C$B\n"
                            "CalcExecFunc(9,EMPTY) : answer=1\n"
                            "CalcExecFunc(9,NORESULT) : answer=0 text=abc\n");
    ASSERT_GT(driver.Load(), 0);
    std::unique_ptr<Status> effdef(Execute_Fonction_Com(9, "INJ", "EFFDEF", IdCard::_STATUS, "PARAM", 5));
    ASSERT_NE(effdef, nullptr);
    EXPECT_EQ(dynamic_cast<StatusStatus&>(*effdef).value, 1);
    std::unique_ptr<Status> zi(Execute_Fonction_Com(9, "INJ", "LECTUREZI", IdCard::_LISTE, nullptr, 0));
    ASSERT_NE(zi, nullptr);
    EXPECT_EQ(dynamic_cast<StatusListe&>(*zi).calculos[0]->AccurateType, "$M$A $C$B");
    // An empty result and a result the library does not give are failures.
    EXPECT_EQ(Execute_Fonction_Com(9, "INJ", "EMPTY", IdCard::_STATUS, nullptr, 0), nullptr);
    EXPECT_EQ(Execute_Fonction_Com(9, "INJ", "NORESULT", IdCard::_STATUS, nullptr, 0), nullptr);
    std::vector<std::string> expected{"CalcExecFunc(9,EFFDEF,PARAM)", "CalcExecFunc(9,LECTUREZI)",
                                      "CalcExecFunc(9,EMPTY)", "CalcExecFunc(9,NORESULT)"};
    EXPECT_EQ(driver.Requests(), expected);
}

TEST_F(ComDllHandlerTest, AssociatedVariablesOfAFault) {
    std::string va = std::string("12.5") + '\0' + "Tension" + '\0' + "V";
    std::string hex;
    for (unsigned char c : va) {
        static const char d[] = "0123456789ABCDEF";
        hex += d[c >> 4];
        hex += d[c & 15];
    }
    FakeDriver driver(inst, "Donne_Nb_VA(2) : text=2\n"
                            "Donne_VA(2,*) : hex=" +
                                hex +
                                "\n"
                                "Donne_Nb_VA(3) : text=2\n"
                                "once Donne_VA(3,0) : text=1\n"
                                "Donne_VA(3,1) : answer=0\n"
                                "Donne_Nb_VA(4) : answer=0\n");
    ASSERT_GT(driver.Load(), 0);
    std::unique_ptr<StatusVariableAssociee> ok(Lire_Variables_Associees(2));
    ASSERT_EQ(ok->variables.size(), 2u);
    EXPECT_EQ(ok->variables[1].GetLibelle(), "Tension");
    EXPECT_EQ(ok->variables[1].GetValeur(), "12.5");
    EXPECT_EQ(ok->variables[1].GetUnite(), "V");
    EXPECT_EQ(ok->status_1, 1);
    std::unique_ptr<StatusVariableAssociee> broken(Lire_Variables_Associees(3));
    EXPECT_TRUE(broken->variables.empty());
    EXPECT_EQ(broken->status_1, -1);
    EXPECT_EQ(broken->status_2, -1);
    std::unique_ptr<StatusVariableAssociee> none(Lire_Variables_Associees(4));
    EXPECT_TRUE(none->variables.empty());
    EXPECT_EQ(none->status_1, 1);
}

// The answer holds the first 11 variables a fault has; a count no ECU can announce fails the read
// without asking for any variable, and a count that is no number is a failed call.
TEST_F(ComDllHandlerTest, AssociatedVariablesAreBoundedByTheFaultAndTheCount) {
    struct Case {
        const char* count;
        size_t kept;
        int asked;
        int status;
    } cases[] = {
        {"2", 2, 2, 1},           {"11", 11, 11, 1}, {"12", 11, 11, 1},  {"255", 11, 11, 1}, {"256", 0, 0, -1},
        {"4294967298", 0, 0, -1}, {"-1", 0, 0, -1},  {"12abc", 0, 0, 1}, // no count: the library's call failed, nothing
                                                                         // was read
    };
    for (const Case& c : cases) {
        FakeDriver driver(inst, std::string("Donne_Nb_VA(5) : text=") + c.count + "\nDonne_VA(5,*) : text=1\n");
        ASSERT_GT(driver.Load(), 0);
        std::unique_ptr<StatusVariableAssociee> answer(Lire_Variables_Associees(5));
        EXPECT_EQ(answer->variables.size(), c.kept) << c.count;
        EXPECT_EQ(driver.Count("Donne_VA("), c.asked) << c.count;
        EXPECT_EQ(answer->status_1, c.status) << c.count;
        EXPECT_EQ(answer->status_2, c.status) << c.count;
    }
}

TEST_F(ComDllHandlerTest, DriversThatCannotServeAreNotLoaded) {
    {
        FakeDriver driver(inst, "rzvc_open : answer=-3\n");
        EXPECT_EQ(driver.Load(), -3);
    }
    struct Case {
        std::string name;
    } cases[] = {{"missing_driver.so"}, {"libm.so.6"}, {""}};
    for (const Case& c : cases) {
        ContexteCom::SetNomDllCom(c.name);
        ContexteCom::SetParametresDllCom("");
        EXPECT_EQ(DllComDynamique::Init(), 0) << c.name;
        EXPECT_FALSE(DllComDynamique::IsLoaded());
        // Without a driver every operation fails quietly.
        EXPECT_EQ(g_ComDllHandler.VehiculeOpen("X", "", "1", 4), 0);
        T_CMStats stats;
        EXPECT_FALSE(g_ComDllHandler.OpenSession(&stats));
        EXPECT_NE(stats.general, 0u);
    }
    ContexteCom::SetNomDllCom("");
}

TEST_F(ComDllHandlerTest, AResultSizeBeyondAnyAnswerFailsTheOperation) {
    FakeDriver driver(inst, "BoardGetInfo(1) : size=4294967295 text=a/b/I/V\n"
                            "BoardGetInfo(2) : size=7 text=V12\n"
                            "CalcGetInfo : size=2147483647 text=x\n");
    ASSERT_GT(driver.Load(), 0);
    char buffer[16] = "unchanged";
    EXPECT_EQ(DllComDynamique::BoardGetInfo(1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(DllComDynamique::BoardGetInfo(2, buffer, sizeof buffer), 1); // a size within reason is taken
    EXPECT_STREQ(buffer, "V12");
    const int32_t handle = DllComDynamique::CalcGetInfo(5, 1, "", -1);
    ASSERT_NE(handle, 0);
    T_COM_State state = 1;
    T_CMStats stats;
    int size = -1;
    DllComDynamique::GetStatus(handle, &state, &stats, &size);
    EXPECT_EQ(size, 0);
    EXPECT_NE(stats.general, 0u);
}

TEST_F(ComDllHandlerTest, ADriverOutsideTheInstallationIsNotLoaded) {
    namespace fs = std::filesystem;
    const fs::path root(inst.Root());
    const fs::path outside = root.parent_path() / (root.filename().string() + "_outside");
    fs::create_directories(outside);
    fs::copy_file(RZ_FAKE_VEHICLE_DRIVER, outside / "veh.so", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "APP");
    fs::create_symlink(outside / "veh.so", root / "APP" / "link.so");
    inst.WriteFile("scn.txt", "");
    for (const std::string& name : {"..\\" + root.filename().string() + "_outside\\veh.so", std::string("APP\\link.so"),
                                    "APP\\..\\..\\" + root.filename().string() + "_outside\\veh.so"}) {
        ContexteCom::SetNomDllCom(name);
        ContexteCom::SetParametresDllCom(inst.Root() + "/scn.txt|" + inst.Root() + "/out.log");
        EXPECT_EQ(DllComDynamique::Init(), 0) << name;
        EXPECT_FALSE(DllComDynamique::IsLoaded()) << name;
        EXPECT_FALSE(inst.Exists("out.log")) << name;
        DllComDynamique::Reset(false);
    }
    ContexteCom::SetNomDllCom("");
    ContexteCom::SetParametresDllCom("");
    fs::remove_all(outside);
}

TEST_F(ComDllHandlerTest, TheDriverIsNamedByVeholinkIniInTheProgramFolder) {
    inst.WriteSetup("PATH_NAME=APP\\\n");
    std::filesystem::create_directories(inst.Root() + "/APP");
    std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, inst.Root() + "/APP/veh.so");
    inst.WriteFile("APP/Veholink.ini", "[General]\r\nNomDllCom=APP\\veh.so\r\nParametres=" + inst.Root() + "/scn.txt|" +
                                           inst.Root() + "/ini.log\r\n");
    inst.WriteFile("scn.txt", "");
    ContexteCom::SetNomDllCom("");
    ContexteCom::SetParametresDllCom("");
    EXPECT_GT(DllComDynamique::Init(), 0);
    EXPECT_TRUE(inst.Exists("ini.log"));
    DllComDynamique::Reset(false);
    ContexteCom::SetNomDllCom("");
    ContexteCom::SetParametresDllCom("");
}

} // namespace

namespace {

// Once the program is ending, an operation is left at its first ask, while a session's close is
// still waited for to its end; the closes share the end's one bound (2 s from the first wait of
// the end): a close the driver never ends is left when it has passed, traced, and a close after it
// is asked once and left at once.
TEST_F(ComDllHandlerTest, AtTheEndOnlyTheClosesAreWaitedFor) {
    FakeDriver driver(inst, "CalcExecFunc(*,SLOW) : polls=3\n"
                            "CalcClose(1) : polls=3\n"
                            "CalcClose(2) : never\n"
                            "CalcClose(3) : never\n");
    ASSERT_GT(driver.Load(), 0);
    rt::win::ResetWindowSystem();
    // Started before the end: the operation is under way when the program ends.
    const int32_t slow = g_ComDllHandler.CalcExecFunc(5, "SLOW", nullptr, 0);
    PostQuitMessage(0);
    const struct {
        const char* what;
        bool close;
        std::function<int32_t()> start;
        int state;
        int asks;
        uint64_t atLeastMs, atMostMs;
    } cases[] = {
        {"an operation", false, [slow] { return slow; }, 0, 1, 0, 0},
        // Asked at 0, 10, 20 and 40 ms (the pace grows with the close's age up to 100 ms).
        {"a close", true, [] { return g_ComDllHandler.CalcClose(1); }, 2, 4, 40, 40},
        {"a close never ended", true, [] { return g_ComDllHandler.CalcClose(2); }, 0, 24, 1960, 1960},
        {"a close after the bound", true, [] { return g_ComDllHandler.CalcClose(3); }, 0, 2, 0, 0},
        {"a new operation", false, [] { return g_ComDllHandler.CalcExecFunc(5, "SLOW", nullptr, 0); }, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ClearLog();
        const int32_t h = c.start();
        T_CMStats stats;
        const uint64_t start = rt::NowMs();
        const int state = c.close ? Attendre_Fermeture_Com(h, stats) : Attendre_Statut_Com(h, stats, nullptr);
        const uint64_t waited = rt::NowMs() - start;
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(driver.Count("status "), c.asks);
        EXPECT_GE(waited, c.atLeastMs);
        EXPECT_LE(waited, c.atMostMs);
    }
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("abandonnee : fin du programme"), std::string::npos);
    EXPECT_NE(debug.find("laissee sans reponse : fin du programme"), std::string::npos);
    // Nothing new is asked once the program is ending, only the closes.
    EXPECT_NE(debug.find("CalcExecFunc non demande : fin du programme"), std::string::npos);
    EXPECT_EQ(driver.Count("CalcExecFunc("), 0);
    rt::win::ResetWindowSystem();
}

// The seconds the end's box says it waits for at most ("... au plus 5 s."), -1 when no box shows.
int BoxSeconds() {
    auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue2());
    if (!box || box->Lines().empty()) return -1;
    const std::string& text = box->Lines().front();
    const size_t at = text.find("au plus ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 8);
}

// The end's one bound counts from the stop, however late the end's first wait comes (a program
// busy elsewhere): 2 s, drawn out to its longest from the stop when the box first says it and the
// closes need longer at the driver's pace. Once the box said it, it is drawn out no more, whatever the
// closes asked later: the box's figure only counts down.
TEST_F(ComDllHandlerTest, TheEndsBoundCountsFromTheStopAndTheBoxNeverRaisesIt) {
    FakeDriver driver(inst, "CalcClose : delay=2000\n");
    ASSERT_GT(driver.Load(), 0);
    rt::win::ResetWindowSystem();
    // The driver's pace: 2 s an operation.
    T_CMStats stats;
    ASSERT_NE(Attendre_Statut_Com(g_ComDllHandler.CalcClose(1), stats, nullptr), 0);
    const uint64_t pace = rt::vehicle::DureeOperationMs();
    EXPECT_NEAR(static_cast<double>(pace), 2000.0, 100.0);
    const struct {
        const char* what;
        uint64_t paceMs; // the driver's pace the program measured
        int closes;
        uint64_t boundMs; // from the stop
    } cases[] = {
        // The closes start at the end's first wait, 1.5 s after the stop.
        {"a fast driver: what is left of the bound holds the closes", 10, 3, rt::vehicle::kAttenteFinProgrammeMs},
        {"a slow driver: the longest bound at once", pace, 1, rt::vehicle::kAttenteFermeturesFinMaxMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::win::ResetWindowSystem();
        rt::vehicle::NoterDureeOperation(c.paceMs);
        EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), rt::kNoDeadline);
        PostQuitMessage(0);
        const uint64_t stop = rt::NowMs();
        // The end's first wait comes well after the stop.
        rt::Pause(1500);
        EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + rt::vehicle::kAttenteFinProgrammeMs);
        EXPECT_TRUE(AnnoncerFermeturesFin(c.closes));
        EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + c.boundMs);
        const int said = BoxSeconds();
        EXPECT_EQ(said, static_cast<int>((stop + c.boundMs - rt::NowMs() + 999) / 1000));
        // A second later, more closes to make: the bound and the box stay, the figure counts down
        // (while the bound has not passed).
        rt::Pause(1000);
        ActualiserAnnonceFin();
        const int later = BoxSeconds();
        EXPECT_EQ(later, c.boundMs > 3000 ? said - 1 : said);
        AnnoncerFermeturesFin(c.closes + 3);
        EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + c.boundMs);
        EXPECT_EQ(BoxSeconds(), later);
        FinAnnonceFermetures();
    }
    rt::win::ResetWindowSystem();
}

// The handle a logged request was given ("CloseSession() -> 1000003"), "" when none was logged.
std::string HandleOf(const FakeDriver& driver, const std::string& request) {
    for (const std::string& line : driver.Lines())
        if (line.rfind(request, 0) == 0) return line.substr(line.rfind(" -> ") + 4);
    return "";
}

// A write under way at the stop is not cut: the closes after it have a bound of their own from
// the write's end, however long the write ran past the stop, and their box says what is really left
// of it (nothing is said of the time the write took).
TEST_F(ComDllHandlerTest, TheClosesAfterAWriteCountFromItsEnd) {
    FakeDriver driver(inst, "");
    ASSERT_GT(driver.Load(), 0);
    rt::win::ResetWindowSystem();
    EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), rt::kNoDeadline);
    {
        const EcritureVehicule write("CODAGE_INJ");
        ASSERT_TRUE(write.Permise());
        PostQuitMessage(0);
        // The write goes on 3 s past the stop, through the library's own steps.
        rt::Pause(3000);
        EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), rt::kNoDeadline) << "no bound while the write runs";
    }
    const uint64_t writeEnd = rt::NowMs();
    rt::Pause(300);
    EXPECT_TRUE(AnnoncerFermeturesFin(1));
    EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), writeEnd + rt::vehicle::kAttenteFinProgrammeMs);
    EXPECT_EQ(BoxSeconds(), 2);
    FinAnnonceFermetures();
    rt::win::ResetWindowSystem();
}

// The closes left at their bound (5 s each; two ECUs' here) are taken as done; the next opening of
// the interface session first waits for those the driver still runs, asking their status, one after
// another and all within one close's bound (5 s in all, not 5 s each); then the opening goes out as
// the interface has it, without an argument, and the closes still running are written to the debug
// trace. Closes that answer meanwhile are not waited for beyond their end.
TEST_F(ComDllHandlerTest, TheNextOpeningWaitsOneBoundInAllForTheClosesLeft) {
    const struct {
        const char* what;
        const char* closes;
        uint64_t atLeastMs, atMostMs; // the opening's wait for them
        bool stillRunning;            // traced as still running when the opening goes out
    } cases[] = {
        // Each counts its last 2 s out while it is waited for.
        {"two closes answering 2 s after their bound", "CalcClose : delay=7000\n", 3900, 4300, false},
        {"two closes that never answer", "CalcClose : never\n", 4900, 5100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDriver driver(inst, c.closes);
        ASSERT_GT(driver.Load(), 0);
        rt::win::ResetWindowSystem();
        T_CMStats stats;
        const unsigned left = FermeturesLaissees();
        EXPECT_EQ(Attendre_Fermeture_Com(g_ComDllHandler.CalcClose(3), stats), 0);
        EXPECT_EQ(Attendre_Fermeture_Com(g_ComDllHandler.CalcClose(4), stats), 0);
        EXPECT_EQ(FermeturesLaissees(), left + 2) << "left at their bound, taken as done";
        const std::string ecu = HandleOf(driver, "CalcClose(3)");
        const std::string session = HandleOf(driver, "CalcClose(4)");
        ASSERT_NE(ecu, "");
        ASSERT_NE(session, "");
        driver.ClearLog();
        const size_t debugBefore = inst.Debug().size();
        const uint64_t start = rt::NowMs();
        g_ComDllHandler.OpenSession(&stats);
        const uint64_t waited = rt::NowMs() - start;
        EXPECT_GE(waited, c.atLeastMs);
        EXPECT_LE(waited, c.atMostMs);
        const std::vector<std::string> log = driver.Lines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "status " + ecu) << "the closes are asked first";
        EXPECT_NE(std::find(log.begin(), log.end(), "status " + session), log.end()) << ::testing::PrintToString(log);
        // The opening takes no argument.
        EXPECT_NE(HandleOf(driver, "OpenSession() -> "), "") << ::testing::PrintToString(log);
        EXPECT_EQ(driver.Count("OpenSession("), 1);
        const std::string debug = inst.Debug().substr(debugBefore);
        EXPECT_EQ(debug.find("toujours en cours chez le pilote : " + ecu + ", " + session) != std::string::npos,
                  c.stillRunning)
            << debug;
        // Once waited for, they are not waited for again.
        driver.ClearLog();
        g_ComDllHandler.OpenSession(&stats);
        EXPECT_EQ(driver.Lines().front().rfind("OpenSession() -> ", 0), 0u) << ::testing::PrintToString(driver.Lines());
    }
    rt::win::ResetWindowSystem();
}

// The fake driver logs an overlap for two operations on one ECU only (or two that name none): an
// operation on another ECU, even beside one that never ends, a close that never answers among
// them, is no overlap.
TEST_F(ComDllHandlerTest, TheFakeDriverLogsAnOverlapForOneEcuOnly) {
    const struct {
        const char* what;
        std::function<void()> first, then;
        int overlaps;
    } cases[] = {
        {"a read on another ECU", [] { DllComDynamique::CalcExecFunc(1, "LENT", nullptr, 0); },
         [] { DllComDynamique::CalcExecFunc(2, "LECT", nullptr, 0); }, 0},
        {"a read on the same ECU", [] { DllComDynamique::CalcExecFunc(1, "LENT", nullptr, 0); },
         [] { DllComDynamique::CalcExecFunc(1, "LECT", nullptr, 0); }, 1},
        {"an ECU's close that never answers, then another ECU's reads", [] { DllComDynamique::CalcClose(1); },
         [] {
             DllComDynamique::CalcExecFunc(2, "LECT", nullptr, 0);
             DllComDynamique::CalcGetInfo(2, 5, nullptr, 0);
         },
         0},
        {"two queries that name no ECU", [] { DllComDynamique::BoardGetInfo(1, nullptr, 0); },
         [] { DllComDynamique::VehiculeOpen("X", "", "1", 4); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDriver driver(inst, "CalcExecFunc(*,LENT) : never\nCalcClose : never\nBoardGetInfo : never\n");
        ASSERT_GT(driver.Load(), 0);
        c.first();
        driver.ClearLog();
        c.then();
        EXPECT_EQ(driver.Count("overlap "), c.overlaps) << ::testing::PrintToString(driver.Lines());
    }
}

} // namespace
