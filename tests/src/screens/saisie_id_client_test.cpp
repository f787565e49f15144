// The customer identification form and its screen: rows, choices, the warranty date, what the
// keys write into the client information, and the request that comes back to the trace.
#include "main_window_fixture.h"

#include "assist/TEvSaisieIdClient.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"

#include <gtest/gtest.h>

namespace {

using Form = TEvSaisieIdClient;

class SaisieIdClientTest : public ScreenTest {
protected:
    // Runs `act` on the form once it is on top.
    void On(std::function<void(Form&)> act) { WhenOnTop<Form>(std::move(act)); }
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT k : keys)
            Press(k);
    }
};

// Enter is on the bar from the start. On a form not yet whole it is refused with a box that names
// the first row wanted, and the form stays as it was; the row being typed counts as typed.
TEST_F(SaisieIdClientTest, EnterOnAFormNotWholeNamesTheRowWantedAndTheFormStays) {
    Form form(nullptr, "Titre", "Sous-titre");
    std::vector<std::string> told;
    auto box = [&] {
        WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& b) { told.push_back(b.Lines().empty() ? "" : b.Lines()[0]); });
        Press(VK_RETURN);
    };
    bool enterOffered = false;
    On([&](Form& f) { enterOffered = f.IsValidVisible(); });
    Press(VK_RETURN);
    box();
    Keys({VK_DOWN, VK_DOWN});
    Type("Bruit moteur");
    Keys({VK_DOWN});
    Type("Capteur");
    Keys({VK_DOWN});
    Type("Remplacement");
    Keys({VK_DOWN, VK_RETURN});
    box();
    Keys({VK_DOWN});
    Type("RAS");
    On([](Form& f) { EXPECT_EQ(f.GetLigneCourante(), Form::REMARQUE); });
    Keys({VK_RETURN}); // the remark typed, not yet left: the form is whole
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_TRUE(enterOffered);
    auto wanted = [](int row) {
        return "Le formulaire n'est pas validé : la ligne « " + Form::LibelleLigne(row, "") + " » est à remplir.";
    };
    EXPECT_EQ(told, (std::vector<std::string>{wanted(Form::CONSTATATION), wanted(Form::REMARQUE)}));
    const InfoClient& info = *form.GetInfoClient();
    EXPECT_EQ(info.GetConstatation(), "Bruit moteur");
    EXPECT_EQ(info.GetDiagnosticCause(), "Capteur");
    EXPECT_EQ(info.GetRemedeIntervention(), "Remplacement");
    EXPECT_EQ(info.GetRemarque(), "RAS");
    EXPECT_EQ(info.GetDateDebGarantie(), ""); // never reached
    EXPECT_EQ(info.GetResultat(), 3);         // not given, never changed
}

TEST_F(SaisieIdClientTest, TheWarrantyDateTurnsWithTheRowsLeftAndEntered) {
    struct Case {
        const char* preset;
        const char* shownAbove;
        const char* backOnTheRow;
    } cases[] = {
        {"25122024", "25/12/2024", "25122024"}, {"1234", "31/12/1900", "31121900"}, {"", "31/12/1900", "31121900"}};
    for (const Case& c : cases) {
        Form form(nullptr, "", "");
        form.GetInfoClient()->SetDateDebGarantie(c.preset);
        for (int i = 0; i < 7; ++i)
            Press(VK_DOWN);
        On([&](Form& f) {
            ASSERT_EQ(f.GetLigneCourante(), Form::DATE_GARANTIE);
            EXPECT_EQ(f.GetSaisie()->GetText(), *c.preset ? c.preset : "31121900");
        });
        Press(VK_UP);
        On([&](Form& f) { EXPECT_EQ(f.GetValeurLigne(Form::DATE_GARANTIE), c.shownAbove) << c.preset; });
        Press(VK_DOWN);
        On([&](Form& f) {
            EXPECT_EQ(f.GetValeurLigne(Form::DATE_GARANTIE), c.backOnTheRow) << c.preset;
            EXPECT_EQ(f.GetSaisie()->GetText(), c.backOnTheRow);
        });
        Press(VK_F1);
        EXPECT_EQ(form.Execute(), VK_F1);
    }
}

TEST_F(SaisieIdClientTest, ArrowsTurnTheChoicesOfTheirRowsOnly) {
    Form form(nullptr, "", "");
    form.GetInfoClient()->SetResultat(0);
    std::vector<std::string> shown;
    auto note = [&](Form& f) { shown.push_back(f.GetSaisie()->GetText()); };
    Press(VK_RIGHT); // security: 0 -> 1
    On(note);
    Keys({VK_DOWN, VK_DOWN, VK_RIGHT}); // a text row: the caret moves, nothing else
    On(note);
    Keys({VK_DOWN, VK_DOWN, VK_DOWN}); // result row: 0 shown as "3"
    On(note);
    for (int i = 0; i < 4; ++i) {
        Press(VK_RIGHT);
        On(note);
    }
    for (int i = 0; i < 3; ++i) {
        Press(VK_LEFT);
        On(note);
    }
    Press(VK_F7);
    EXPECT_EQ(form.Execute(), VK_F7);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "", "3", "1", "2", "3", "1", "3", "2", "1"}));
    // F7 wrote the rows left once one of them changed (security 1), and the result row as it
    // showed when F7 was pressed.
    EXPECT_EQ(form.GetInfoClient()->GetSecurite(), 1);
    EXPECT_EQ(form.GetInfoClient()->GetResultat(), 1);
}

TEST_F(SaisieIdClientTest, AResultOfZeroStaysZeroWhenOnlyPassedThrough) {
    Form form(nullptr, "", "");
    form.GetInfoClient()->SetResultat(0);
    form.GetInfoClient()->SetConstatation("x");
    Keys({VK_DOWN, VK_DOWN});
    Type("y"); // the finding changes, so the rows passed through are written
    for (int i = 0; i < 5; ++i)
        Press(VK_DOWN);
    Press(VK_F1);
    EXPECT_EQ(form.Execute(), VK_F1);
    EXPECT_EQ(form.GetInfoClient()->GetConstatation(), "xy");
    EXPECT_EQ(form.GetInfoClient()->GetResultat(), 0);
}

TEST_F(SaisieIdClientTest, F1AndF7KeepTheRowsTakenAndTheTextBeingTyped) {
    for (UINT key : {VK_F1, VK_F7}) {
        Form form(nullptr, "", "");
        form.GetInfoClient()->SetRemarque("ancienne");
        form.GetInfoClient()->SetFirstName("Jean");
        Keys({VK_DOWN, VK_DOWN});
        Type("pris");
        Keys({VK_DOWN});
        Type("en cours");
        Press(key);
        EXPECT_EQ(form.Execute(), static_cast<int>(key));
        const InfoClient& info = *form.GetInfoClient();
        EXPECT_EQ(info.GetConstatation(), "pris");
        EXPECT_EQ(info.GetDiagnosticCause(), "en cours"); // the row being typed is kept with the others
        EXPECT_EQ(info.GetRemarque(), "ancienne"); // preset values come back unchanged
        EXPECT_EQ(info.GetFirstName(), "Jean");
    }
}

TEST_F(SaisieIdClientTest, AnEndWithoutKeyAnswers27AndKeepsOnlyWhatEnterWrote) {
    Form form(nullptr, "", "");
    Keys({VK_DOWN, VK_DOWN});
    Type("jamais");
    Keys({VK_DOWN});
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(form.Execute(), T2K_NO_KEY);
    EXPECT_EQ(form.GetInfoClient()->GetConstatation(), "");
}

// --- Through the main window ---

class ClientScreenTest : public MainWindowTest {
protected:
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT k : keys)
            Press(k);
    }
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    static std::string Label(long phrase) {
        std::string text = GetDicoPhrase(phrase);
        strip_etoiles_and_capitalize(text);
        return text;
    }
};

TEST_F(ClientScreenTest, ANewRequestGetsAClientAndTheLabelsOfTheLanguage) {
    auto* request = new ParamInfoIdClient;
    IdCard* card = AddCard(request);
    Press(VK_F1);
    Dispatch();
    ASSERT_NE(AnswerAs<StatusInfoIdClient>(card), nullptr);
    ASSERT_NE(request->info_client, nullptr);
    const long labels[] = {21939, 16600, 125070, 125071, 111412, 111416, 24364, 54121};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(request->complements[static_cast<size_t>(i)], Label(labels[i])) << i;
    EXPECT_EQ(request->info_client->GetResultat(), 3);
}

TEST_F(ClientScreenTest, APresetClientAndLabelsComeBackWithWhatWasTyped) {
    auto* request = new ParamInfoIdClient;
    request->info_client = std::make_unique<InfoClient>();
    request->info_client->SetLastName("Martin");
    request->info_client->SetRemarque("client fidèle");
    request->info_client->SetResultat(2);
    for (size_t i = 0; i < 8; ++i)
        request->complements[i] = "L" + std::to_string(i);
    IdCard* card = AddCard(request);
    Keys({VK_DOWN, VK_DOWN});
    Type("voyant");
    Press(VK_DOWN);
    Press(VK_F7);
    Dispatch();
    ASSERT_NE(AnswerAs<StatusInfoIdClient>(card), nullptr);
    EXPECT_EQ(request->info_client->GetLastName(), "Martin");
    EXPECT_EQ(request->info_client->GetRemarque(), "client fidèle");
    EXPECT_EQ(request->info_client->GetResultat(), 2);
    EXPECT_EQ(request->info_client->GetConstatation(), "voyant");
    EXPECT_EQ(request->complements[7], "L7");
}

TEST_F(ClientScreenTest, ThePointOfSaleFormIsAnsweredWhateverItsKey) {
    inst.WriteSetup("PATH_NAME=NAME\\\n");
    IdCard* card = AddCard(new ParamInfoIdPdv);
    Press(VK_F1);
    Dispatch();
    EXPECT_NE(AnswerAs<StatusInfoIdPdv>(card), nullptr);
    EXPECT_EQ(Count("TEvMainWindow::DisplaySaisieInfoPdv"), 1);
}

} // namespace
