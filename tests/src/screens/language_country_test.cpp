// The trace-language and country screens of the main window.
#include "main_window_fixture.h"

#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "pvn/CFacadePVN.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>

namespace {

// A report manager that says a new-vehicle report is being written.
class ReportInProgress : public CGestionPVN {
public:
    // The only override: a mode of 1 is what the country screen meets in the test that installs
    // this class, and there the chosen language is stored as well as the country.
    int getModePVN() override { return 1; }
};

// SendMessageA returns only after the screens opened for the card have ended, so each test scripts
// its keys and window hooks before it calls Dispatch. A key scripted later would come too late for
// the screen waiting for it.
class LanguageCountryTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        inst.WriteSetup("PATH_DICO=DICO\\\nPATH_NAME=NAME\\\nPathPreservedFiles=KEEP\\\n");
        // The three names give the list its order, AR, FR, GB. The tests count their Up and Down
        // steps on that order, so another dictionary here would shift the expected choices.
        for (const char* f : {"DICO/THESAUAR.DBZ", "DICO/THESAUFR.DBZ", "DICO/THESAUGB.DBZ"})
            inst.WriteFile(f, "1\tx\n");
        // THESAUGB is left out on purpose: it stands for a dictionary without a direction entry,
        // which must come out as left to right.
        inst.WriteFile("NAME/LANGUE.INI", "[GestLangRTL]\r\nTHESAUAR=1\r\nTHESAUFR=0\r\n");
    }
    void TearDown() override {
        // Drops the report manager that one test installs, so the next test starts outside a
        // report again.
        CGestionPVN::freeInstance();
        MainWindowTest::TearDown();
    }
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    IdCard* LanguageCard() { return AddCard(new ParamTraceEvoluee(IdCard::_TRACE_LANGUE, "TRACE.TXT")); }
    IdCard* CountryCard() {
        // The order matters: Return alone answers PAYSFR, the first entry, and one Down before it
        // answers PAYSBE.
        StringArray countries(33, 0, 32);
        countries.Add(new std::string("PAYSFR"));
        countries.Add(new std::string("PAYSBE"));
        return AddCard(new ParamChoixPays(IdCard::_CHOIX_PAYS, countries));
    }
    std::string StoredLanguage() { return rt::ProfileString("IDPVN", "PAYS", "<none>", "KEEP\\infopvn.ini"); }
};

// The cases share one main window, so each starts from the language the case before it left. Up
// goes from THESAUFR to THESAUAR, Down returns to THESAUFR, and Down again reaches THESAUGB. The
// last case moves up but leaves with F1, so THESAUGB stays. Reordering the rows breaks the
// expected names.
TEST_F(LanguageCountryTest, TheTraceLanguageFollowsTheChosenDictionaryAndItsDirection) {
    struct Case {
        std::vector<UINT> keys;
        std::string dico;
        int rtl;
    } cases[] = {
        {{VK_UP, VK_RETURN}, "THESAUAR", 1},   // from the current language, right to left
        {{VK_DOWN, VK_RETURN}, "THESAUFR", 0}, // from the trace language, listed as 0
        {{VK_DOWN, VK_RETURN}, "THESAUGB", 0}, // not listed: left to right
        {{VK_UP, VK_F1}, "THESAUGB", 0},       // F1 changes nothing
    };
    for (const Case& c : cases) {
        IdCard* card = LanguageCard();
        for (UINT k : c.keys)
            Press(k);
        Dispatch();
        auto* answer = AnswerAs<StatusTraceEvoluee>(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->code, IdCard::_TRACE_LANGUE);
        EXPECT_EQ(main->m_sDicoName, c.dico);
        EXPECT_EQ(main->m_bRightToLeft, c.rtl) << c.dico;
        // Deletes the answered card, so the next Dispatch hands over only the new one. The card
        // and answer pointers of this pass are dangling from here on.
        dispatcher.cards.Flush(List_IdCard::Delete);
    }
}

TEST_F(LanguageCountryTest, AChosenLanguageWhoseDictionaryIsGoneChangesNothing) {
    main->m_sDicoName = "THESAUFR";
    IdCard* card = LanguageCard();
    // The file is removed while the list is already on screen, so THESAUAR can still be chosen and
    // the missing dictionary is met only after Return. Removed earlier, it would not test that
    // path.
    WhenOnTop<TEvTraceLangue>([](TEvTraceLangue&) { rt::RemoveFile("DICO\\THESAUAR.DBZ"); });
    Press(VK_UP);
    Press(VK_RETURN);
    Dispatch();
    // The card is answered even though the choice failed; only the language stays as it was.
    EXPECT_NE(AnswerAs<StatusTraceEvoluee>(card), nullptr);
    EXPECT_EQ(main->m_sDicoName, "THESAUFR");
    EXPECT_EQ(Count("Echec dictionnaire non trouve"), 1);
}

TEST_F(LanguageCountryTest, OutsideAReportTheCountryIsAnsweredAndThePreparersFileUntouched) {
    IdCard* card = CountryCard();
    Press(VK_DOWN);
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusChoixPays>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->pays, "PAYSBE");
    EXPECT_EQ(answer->GetHitKey().code, Key::_VALID);
    EXPECT_FALSE(inst.Exists("KEEP/infopvn.ini"));
    EXPECT_EQ(Count("Ecriture du fichier infopvn.ini"), 0);
}

TEST_F(LanguageCountryTest, InsideAReportTheLanguageIsReadAndStoredWithoutItsEnding) {
    // Must come before Dispatch, since the screen consults the manager while it handles the card.
    CGestionPVN::setInstance(new ReportInProgress);
    inst.WriteFile("KEEP/infopvn.ini", "[IDPVN]\r\nPAYS=THESAUFR\r\n");
    IdCard* card = CountryCard();
    // The file stores THESAUFR without an ending, while the window works with the file name
    // THESAUFR.DBZ. The ending is added on reading and taken off on storing, as the last check of
    // this test shows.
    WhenOnTop<TEvTraceLangue>([](TEvTraceLangue& w) { EXPECT_EQ(w.GetLangueSelectionnee(), "THESAUFR.DBZ"); });
    Press(VK_RIGHT); // the next language
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusChoixPays>(card);
    ASSERT_NE(answer, nullptr);
    // Right moved the language only, so the country is still the first of the list.
    EXPECT_EQ(answer->pays, "PAYSFR");
    EXPECT_EQ(StoredLanguage(), "THESAUGB");
}

TEST_F(LanguageCountryTest, F1GoesBackAndARefusedF7KeepsTheWindowForALaterKey) {
    IdCard* back = CountryCard();
    Press(VK_F1);
    Dispatch();
    ASSERT_NE(AnswerAs<StatusChoixPays>(back), nullptr);
    EXPECT_EQ(AnswerAs<StatusChoixPays>(back)->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(AnswerAs<StatusChoixPays>(back)->pays, "");
    dispatcher.cards.Flush(List_IdCard::Delete);

    IdCard* card = CountryCard();
    Press(VK_F7);
    Press(VK_F4); // the confirmation refused
    // Waits until the country window is on top again after the refusal. A plain key press could
    // reach the confirmation box while it is still closing.
    PressWhenOnTop<TEvTraceLangue>(VK_F7);
    Press(VK_F3); // now confirmed
    Dispatch();
    auto* answer = AnswerAs<StatusChoixPays>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetHitKey().code, Key::_RESTART);
}

TEST_F(LanguageCountryTest, TheCountryCardStaysPendingWhenTheLoopsEnd) {
    IdCard* card = CountryCard();
    // The quit arrives while the country screen waits for a key. Its loop must then end without an
    // answer, so that an aborted program is not taken for a technician's choice.
    Display().Do("quit", [] { PostQuitMessage(0); });
    Dispatch();
    EXPECT_EQ(card->answer, nullptr);
}

} // namespace
