// The list of the measurement screens stored on the tool: the header line, the filled slots,
// viewing, printing and erasing one.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "forms/dialogs.h"
#include "forms/visubuffer.h"
#include "forms/winparam.h"
#include "main_window_fixture.h"
#include "runtime/profile.h"
#include "screens/CMenuMemoTEPForm.h"

#include <gtest/gtest.h>

namespace {

// These tests call DisplayMemoTEP directly instead of going through the dispatch. It runs the
// whole list screen before it returns, so keys and hooks are scripted first and their findings
// checked afterwards.
class MemoTEPTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The demo files are in place before the main window is created.
        inst.CopyDemo();
        MainWindowTest::SetUp();
        dispatcher.ready = false;
        Context().SetVehiculeType("DEMO BERLINE");
    }
    void TearDown() override {
        // The global data goes last, because the main window still uses it while it is being
        // destroyed.
        MainWindowTest::TearDown();
        ZORVANE_GlobalExternalData::gObj()->Reset();
    }
    static CContext& Context() { return *ZORVANE_GlobalExternalData::gObj()->getContext(); }
    IdCard* MemoCard() {
        auto* request = new ParamMemoTEP;
        for (int k : {int(Key::_PREV), int(Key::_VALID), int(Key::_RESTART), 11, int(Key::_PRINT)})
            request->keys.Add(k);
        return AddCard(request);
    }
    static StatusMemoTEP* MemoAnswer(IdCard* card) { return AnswerAs<StatusMemoTEP>(card); }
};

// Up, Return, F6 and F8 must all do nothing on an empty list: no move, no viewer, no confirmation,
// no print. Were one of them to open a window, the following keys would go to it instead of the
// list.
TEST_F(MemoTEPTest, WithoutStoredScreensTheListSaysItIsEmptyAndF1Leaves) {
    IdCard* card = MemoCard();
    std::vector<std::string> items;
    std::string shown;
    WhenOnTop<CMenuMemoTEPForm>([&](CMenuMemoTEPForm& form) {
        for (int i = 0; i < form.Get_nb_item(); ++i)
            items.push_back(form.GetItem(i));
        shown = ScreenText();
        EXPECT_TRUE(form.EntreeActiveVide()) << "the line that says so is no stored screen";
        EXPECT_EQ(form.GetSelIndex(), 1);
        EXPECT_EQ(form.IsKeyVisible(5), 0);
        EXPECT_EQ(form.IsValidVisible(), 0);
    });
    Press(VK_UP);
    Press(VK_RETURN);
    Press(VK_F6);
    Press(VK_F8);
    WhenOnTop<CMenuMemoTEPForm>([](CMenuMemoTEPForm& form) { EXPECT_EQ(form.GetSelIndex(), 1) << "Up stays"; });
    Press(VK_F1);
    main->DisplayMemoTEP(card);
    // The second item is an empty string although the screen shows a message there, so the text
    // has to be looked for in what was drawn.
    EXPECT_EQ(items, (std::vector<std::string>{"Écrans mémorisés", ""}));
    EXPECT_NE(shown.find("Aucun écran mémorisé"), std::string::npos) << shown;
    ASSERT_NE(MemoAnswer(card), nullptr);
    EXPECT_EQ(MemoAnswer(card)->hit_key.code, Key::_PREV);
    EXPECT_EQ(Display().PrintJobs().size(), 0u);
    EXPECT_NE(dynamic_cast<CMenuMemoTEPForm*>(main->GetWinOverMainWin()), nullptr) << "it stays until the next screen";
}

TEST_F(MemoTEPTest, AStoredScreenIsViewedPrintedAndErased) {
    Context().SetMotorType("QV10");
    Context().SetCalculatorFamilly("INJ");
    TEvVisuBufferTEP slots;
    std::string param, data;
    slots.ChargerNomsSauveEcran(param, data, 2);
    inst.WriteFile("BASES/mesupara.mt2", "Régime moteur\r\n");
    inst.WriteFile("BASES/mesupara.pt2", "850 tr/min\r\n");
    // The argument counts from 0 while the stored names count from 1: 1 here is Buffer2, and 3
    // below is Buffer4. EstLibre and the files ending in 2 use the number counted from 1.
    slots.SaveGeneralData(1);
    // Not a parameter screen: the screen library's viewer shows it.
    WritePrivateProfileStringA("Buffers", "Buffer2", "ECRAN", TEvVisuBufferTEP::FichierEtats().c_str());
    // Another stored screen, which the list keeps once the first one is erased.
    slots.SaveGeneralData(3);
    WritePrivateProfileStringA("Buffers", "Buffer4", "ECRAN", TEvVisuBufferTEP::FichierEtats().c_str());

    IdCard* card = MemoCard();
    std::string line;
    Press(VK_DOWN);
    WhenOnTop<CMenuMemoTEPForm>([&](CMenuMemoTEPForm& form) {
        line = form.GetItem(2);
        EXPECT_EQ(form.IsKeyVisible(5), 1);
    });
    Press(VK_RETURN);
    std::vector<std::string> viewed;
    // The viewer shows the names from the .mt2 file followed by the values from the .pt2 file. The
    // hook only reads and leaves the window open, so F8 prints from the viewer and F1 returns to
    // the list.
    WhenOnTop<TEvWinParam>([&](TEvWinParam& window) { viewed = window.GetLines(); });
    Press(VK_F8);
    Press(VK_F1);
    Press(VK_F6);
    // F3 must reach the confirmation box, so the script waits for it to be on top.
    Display().WaitFor("the confirmation", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Press(VK_F3);
    WhenOnTop<CMenuMemoTEPForm>([](CMenuMemoTEPForm& form) {
        EXPECT_EQ(form.GetSelIndex(), 2);
        EXPECT_TRUE(form.EntreeActiveVide());
        EXPECT_EQ(form.IsKeyVisible(5), 0);
        EXPECT_EQ(form.IsValidVisible(), 0);
        // Key positions count from 0, so 7 is F8 and 5 is F6: an empty slot offers neither
        // printing nor erasing.
        EXPECT_EQ(form.GetKeyText(7), "");
    });
    Press(VK_F1);
    main->DisplayMemoTEP(card);
    EXPECT_NE(line.find("\nDEMO BERLINE QV10"), std::string::npos) << line;
    EXPECT_EQ(viewed, (std::vector<std::string>{"Régime moteur", "850 tr/min"}));
    EXPECT_EQ(Display().PrintJobs().size(), 1u);
    // Erasing removes the saved file as well as the entry, so the slot can be used again.
    EXPECT_FALSE(inst.Exists("BASES/mesupara.mt2"));
    EXPECT_TRUE(slots.EstLibre(2));
    EXPECT_EQ(MemoAnswer(card)->hit_key.code, Key::_PREV);
}

} // namespace
