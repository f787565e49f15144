// The measurement-graph screens of request 106 on the main window: the limit of stored
// recordings, the parameter choice, and the list of stored recordings.
#include "main_window_fixture.h"

#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/TEvMemoMPM.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// Stored recordings are laid on the instance's disc, a request card is queued and the keys for the
// coming screens are scripted; Dispatch then runs the whole exchange and the test reads the card's
// answer. Scripted steps run while the main window handles the request, so the values they fill
// are good only after Dispatch. CGestionMPM is one shared instance that keeps the chosen
// parameters, so it is freed around each test.
class MpmGraphScreensTest : public MainWindowTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathMpmXmlGraph=MPM\\XML\nMpmXmlMemoMax=100\n");
        CGestionMPM::freeInstance();
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        CGestionMPM::freeInstance();
    }
    static std::string Name(int i) {
        char name[96];
        // Ten padded digits after VF7DEMO make the 17 characters of a VIN and keep the names in
        // index order: Name(7) holds VF7DEMO0000000007.
        std::snprintf(name, sizeof name, "20240305_1417_DEMO BERLINE_VF7DEMO%010d_NRC16", i);
        return name;
    }
    // `count` stored recordings, each a second newer than the one before.
    void StoreRecordings(int count) {
        // Times are set by hand because files written in a quick loop could share one. Starting an
        // hour back keeps them in the past: 150 recordings reach only 149 seconds after the base.
        const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (int i = 0; i < count; ++i) {
            inst.WriteFile("MPM/XML/" + Name(i) + ".xml", "<mpm/>");
            fs::last_write_time(fs::path(inst.Root()) / "MPM" / "XML" / (Name(i) + ".xml"),
                                base + std::chrono::seconds(i));
        }
    }
    IdCard* Graph(const std::string& word) {
        // Earlier cards go first, so the dispatch meets this one alone; read the answer of a
        // previous card before calling this again.
        dispatcher.cards.Flush(List_IdCard::Delete);
        auto* request = new ParamMPMGraphiques;
        request->commande = word;
        request->m_Calculo.Familly = "INJ";
        request->m_Calculo.AccurateType = "NRC16";
        return AddCard(request);
    }
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    static const StatusMPMGraphiques* Answer(const IdCard* card) { return AnswerAs<StatusMPMGraphiques>(card); }
};

TEST_F(MpmGraphScreensTest, ANewRecordingIsRefusedAboveTheLimitAndTheChoiceIsKeptWhateverTheKey) {
    StoreRecordings(101);
    IdCard* refused = Graph("selection");
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
    Dispatch();
    ASSERT_NE(Answer(refused), nullptr);
    EXPECT_EQ(Answer(refused)->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(Answer(refused)->commande, "selection");

    // With the limit at 100, 101 recordings were refused; taking the newest away leaves exactly
    // 100, which is accepted.
    fs::remove(fs::path(inst.Root()) / "MPM" / "XML" / (Name(100) + ".xml"));
    // A list chosen beforehand makes the later empty list mean something: F1 answers _PREV, yet
    // the form's ticks still replace it.
    CGestionMPM::getInstance()->setListeParamsSelectionnes({"REGIME"});
    IdCard* allowed = Graph("selection");
    PressWhenOnTop<CEvSelectionParametres>(VK_F1);
    Dispatch();
    ASSERT_NE(Answer(allowed), nullptr);
    EXPECT_EQ(Answer(allowed)->GetHitKey().code, Key::_PREV);
    // The ticks of the form (none here: the ECU has no screens) became the chosen list.
    EXPECT_TRUE(CGestionMPM::getInstance()->getListeParamsSelectionnes().empty());
    EXPECT_NE(inst.Debug().find("Execution de l'écran OK"), std::string::npos);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(MpmGraphScreensTest, TheListHasNoLimitDeletesARecordingWithItsCsvAndAnswersValid) {
    StoreRecordings(150);
    inst.WriteFile("MPM/XML/" + Name(148) + ".csv", "a;b\r\n");
    IdCard* card = Graph("list_graph");
    int items = 0, after = 0;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) { items = list.Get_nb_item(); });
    Press(VK_F6); // the newest, without CSV
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    PressWhenOnTop<TEvMemoMPM>(VK_F6); // then the one with its CSV
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) { after = list.Get_nb_item(); });
    Press(VK_F1);
    Dispatch();
    EXPECT_EQ(items, 150);
    // 150 less the two deletions; Name(147) staying shows that each F6 took one recording only.
    EXPECT_EQ(after, 148);
    EXPECT_FALSE(inst.Exists("MPM/XML/" + Name(149) + ".xml"));
    EXPECT_FALSE(inst.Exists("MPM/XML/" + Name(148) + ".xml"));
    EXPECT_FALSE(inst.Exists("MPM/XML/" + Name(148) + ".csv"));
    EXPECT_TRUE(inst.Exists("MPM/XML/" + Name(147) + ".xml"));
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_VALID);
    EXPECT_EQ(Answer(card)->commande, "list_graph");
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(MpmGraphScreensTest, AnotherWordLeavesTheCardUnanswered) {
    IdCard* card = Graph("autre");
    // No key is scripted, since no screen is expected for this word.
    Dispatch();
    EXPECT_EQ(card->answer, nullptr);
    EXPECT_EQ(Display().BeepCount(), 0);
}

} // namespace
