// The new-vehicle report screens of request 65 on the main window: the identification and its
// limit of stored reports, the stored-reports list, the finished report, the DCU indicator
// question, the resumption and the campaign page.
#include "main_window_fixture.h"

#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "forms/dialogs.h"
#include "pvn/CFacadePVN.h"
#include "pvn/CGestionPVN.h"
#include "pvn/CTracePVN.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "report/report.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test puts reports on the disc or a report mode in place, queues a card with its word,
// scripts the keys and lets Dispatch run the screens, then checks the card's answer and what is
// left of the mode, the files or the windows. The mode is shared between CFacadePVN objects, which
// is why a temporary one can set it and another read it. Setup frees CGestionPVN, so the mode is
// set after it.
class PvnReportScreensTest : public MainWindowTest {
protected:
    void SetUp() override {
        Setup("");
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        CGestionPVN::freeInstance();
        // A test may leave the report writer loaded, even several times over; each pass closes and
        // releases one trace until the count of loads is back to zero, so the next test starts
        // without an open report.
        while (rt::report::ReportWriterLoads() > 0) {
            CTracePVN::getInstance()->close();
            CTracePVN::releaseInstance();
        }
    }
    void Setup(const std::string& lines) {
        // The paths are the same in each call and `lines` adds what a case varies. Freeing the
        // manager afterwards makes the next use take up the settings just written, so the limit
        // can change within one test.
        inst.WriteSetup("PathCRPVNFile=CR\\PVN\\\nPathCRDCUFile=CR\\DCU\\\nPathCRPVNTempFile=CR\\TEMP\\\n"
                        "PathCRChrgBatFile=CR\\BAT\\\nPathCRDCUExport=CR\\EXPORT\\\nPathFichTemp=TMP\\\n" +
                        lines);
        CGestionPVN::freeInstance();
    }
    // `count` stored reports in a folder, each a second newer than the one before.
    void StoreReports(const std::string& folder, int count) {
        // One second between reports gives the list a certain order: VIN000 is the oldest and the
        // highest number the newest.
        const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "20240101_0900_CAR_VIN%03d.xml", i);
            inst.WriteFile(folder + "/" + name, "<CR/>");
            fs::last_write_time(fs::path(inst.Root()) / folder / name, base + std::chrono::seconds(i));
        }
    }
    IdCard* Pvn(const std::string& word) {
        dispatcher.cards.Flush(List_IdCard::Delete);
        auto* request = new ParamPVN;
        request->commande = word;
        return AddCard(request);
    }
    // SendMessage returns once the window has handled the request, so the keys must be scripted
    // before this call and the answer is there after it.
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    static const StatusPVN* Answer(const IdCard* card) { return AnswerAs<StatusPVN>(card); }
};

TEST_F(PvnReportScreensTest, TheIdentificationRefusesFromTheLimitOfStoredReports) {
    // Pairs around each limit, the last count accepted and the first refused. A setting of 100 or
    // 102 is taken as it stands, while 103 gives the bound also found without a setting: 101
    // passes and 102 is refused. Mode 3 counts the reports of CR/DCU instead of CR/PVN.
    struct Case {
        const char* setting;
        int mode;
        const char* folder;
        int stored;
        bool refused;
    } cases[] = {
        {"CR_PVN_MAX=100\n", 1, "CR/PVN", 100, false}, {"CR_PVN_MAX=100\n", 1, "CR/PVN", 101, true},
        {"CR_PVN_MAX=102\n", 1, "CR/PVN", 102, false}, {"CR_PVN_MAX=102\n", 1, "CR/PVN", 103, true},
        {"CR_PVN_MAX=103\n", 1, "CR/PVN", 101, false}, {"CR_PVN_MAX=103\n", 1, "CR/PVN", 102, true},
        {"", 3, "CR/DCU", 101, false},                 {"", 3, "CR/DCU", 102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " mode " + std::to_string(c.mode) + " stored " +
                     std::to_string(c.stored));
        // Without this the 103 reports of one case would still be counted in the next, which
        // stores only 101.
        fs::remove_all(fs::path(inst.Root()) / "CR");
        Setup(c.setting);
        StoreReports(c.folder, c.stored);
        CFacadePVN().setModePVN(c.mode);
        IdCard* card = Pvn(c.mode == 3 ? "dcustart" : "start");
        // A refusal shows its message box; otherwise the form shows, and a confirmed F7 leaves it.
        if (c.refused) {
            PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
        } else {
            PressWhenOnTop<TEvSaisieIdPVN>(VK_F7);
            PressWhenOnTop<TT2KBoxWindow>(VK_F3);
        }
        Dispatch();
        const StatusPVN* answer = Answer(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->GetHitKey().code, c.refused ? Key::_PREV : Key::_RESTART);
        EXPECT_EQ(answer->m_sTypeActionPVN, c.mode == 3 ? "dcustart" : "start");
        // Refused or left by F7, the request ends the report mode: it was 1 or 3 before.
        EXPECT_EQ(CFacadePVN().getModePVN(), 0);
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(PvnReportScreensTest, TheListShowsAtMost102ReportsNewestFirstAndEndsTheReportMode) {
    // One more than the 102 the list shows: a warning comes first, and VIN000, the oldest, is left
    // out though its file stays.
    StoreReports("CR/PVN", 103);
    CFacadePVN().setModePVN(1);
    IdCard* card = Pvn("list");
    int items = 0;
    std::string first, last;
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN); // the warning
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN& list) {
        items = list.Get_nb_item();
        first = list.GetItem(0);
        last = list.GetItem(items - 1);
    });
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(items, 102);
    EXPECT_NE(first.find("VIN102"), std::string::npos) << first;
    EXPECT_NE(last.find("VIN001"), std::string::npos) << last;
    const StatusPVN* answer = Answer(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetHitKey().code, Key::_VALID);
    EXPECT_EQ(answer->touche_fin.code, Key::_PREV) << "closed by its F1";
    EXPECT_EQ(CFacadePVN().getModePVN(), 0);
    EXPECT_TRUE(inst.Exists("CR/PVN/20240101_0900_CAR_VIN000.xml")) << "nothing deleted";
}

TEST_F(PvnReportScreensTest, TheListDeletesTheSelectedReportOnly) {
    StoreReports("CR/PVN", 3);
    CFacadePVN().setModePVN(1);
    IdCard* card = Pvn("list");
    int items = 0;
    // The list opens on the newest report, VIN002, so F6 asks about that one and F3 confirms.
    PressWhenOnTop<TEvMemoCRPVN>(VK_F6);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN& list) { items = list.Get_nb_item(); });
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(items, 2);
    EXPECT_FALSE(inst.Exists("CR/PVN/20240101_0900_CAR_VIN002.xml"));
    EXPECT_TRUE(inst.Exists("CR/PVN/20240101_0900_CAR_VIN001.xml"));
    EXPECT_TRUE(inst.Exists("CR/PVN/20240101_0900_CAR_VIN000.xml"));
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_VALID);
}

TEST_F(PvnReportScreensTest, TheIndicatorQuestionChangesTheFlagOnlyForF1AndF3) {
    struct Case {
        UINT key;
        int answerKey;
        int indicator;
    } cases[] = {{VK_RETURN, Key::_UNDEFINED, 1}, {VK_F1, Key::_PREV, 0}, {VK_F3, Key::_NEXT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CFacadePVN pvn;
        pvn.setModePVN(3);
        // The flag starts at the opposite of what F1 and F3 must make of it, so their change
        // shows; for Enter it starts at 1 and must stay there.
        pvn.setRAZIndicateur(c.key == VK_F3 ? 0 : 1);
        IdCard* card = Pvn("dcu_razman");
        PressWhenOnTop<TStandardTextWindow>(c.key);
        Dispatch();
        const StatusPVN* answer = Answer(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->GetHitKey().code, c.answerKey);
        EXPECT_EQ(pvn.getRAZIndicateur(), c.indicator);
    }
}

TEST_F(PvnReportScreensTest, EnterOnAnIntermediateOrChargeReportOnlyCancelsTheReport) {
    for (int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        CFacadePVN().setModePVN(mode);
        IdCard* card = Pvn("stop");
        PressWhenOnTop<CHtmlWindow>(VK_RETURN);
        Dispatch();
        const StatusPVN* answer = Answer(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->GetHitKey().code, Key::_VALID);
        EXPECT_EQ(answer->m_sTypeActionPVN, "stop");
        // Enter closes the report without a trace of the wait message, and the window must be gone
        // by the time the request is answered.
        EXPECT_EQ(inst.Debug().find("DisplayWaitMessage"), std::string::npos);
        EXPECT_EQ(main->GetHtmlWindow(), nullptr);
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(PvnReportScreensTest, AResumptionWithoutIntermediateReportWaitsForF1) {
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("VF7NOREPORT000001");
    IdCard* card = Pvn("reprise");
    // Only waits for the text window, so that the three keys below reach it and no earlier screen.
    // The _PREV checked below is the answer to F1.
    WhenOnTop<TStandardTextWindow>([](TStandardTextWindow&) {});
    Press(VK_RETURN); // not taken
    Press(VK_F7);     // not taken
    Press(VK_F1);
    Dispatch();
    const StatusPVN* answer = Answer(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(main->GetTextWindow(), nullptr);
}

TEST_F(PvnReportScreensTest, TheBatteryTestAnswersByItsRequestAndItsReportMode) {
    // Request 65 outside the charge report: a new-vehicle answer with its word, no identification.
    CFacadePVN().setModePVN(0);
    IdCard* card = Pvn("test_batterie");
    PressWhenOnTop<TStandardTextWindow>(VK_F7); // left at the ignition prompt
    Dispatch();
    const StatusPVN* answer = Answer(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetHitKey().code, Key::_RESTART);
    EXPECT_EQ(answer->m_sTypeActionPVN, "test_batterie");
    EXPECT_NE(inst.Debug().find("TEvMainWindow::DisplayTestBatterie"), std::string::npos);

    // Request 69 in the charge report: F1 at the first prompt goes back, the charge report is
    // skipped, and the report's identification was opened.
    CFacadePVN().setModePVN(5);
    // Pvn() cannot serve here, since this card is a ParamTestBatterie and not a ParamPVN, so the
    // earlier card is cleared by hand.
    dispatcher.cards.Flush(List_IdCard::Delete);
    IdCard* battery = AddCard(new ParamTestBatterie);
    PressWhenOnTop<TStandardTextWindow>(VK_F1);
    Dispatch();
    const auto* charge = AnswerAs<StatusTestBatterie>(battery);
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(inst.Debug().find("TEvMainWindow::DisplayCRChargeBatterie"), std::string::npos);
    EXPECT_EQ(main->GetHtmlWindow(), nullptr);
    std::string date, time, version;
    // A date filled in is the sign that the report's identification was opened.
    CFacadePVN().getInfoDivers(date, time, version);
    EXPECT_FALSE(date.empty());
    // The report opened for mode 5 is cancelled here rather than left to TearDown.
    CFacadePVN().cancelTrace();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

} // namespace
