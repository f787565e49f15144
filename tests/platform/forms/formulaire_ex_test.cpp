// Extended forms: entry, heading and tick lines, the space bar, and the keys that end the form.
#include "forms/dialogs.h"
#include "forms/formulaire.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// A heading, an entry and two tick lines; Enter ends the form once the first tick line is
// ticked.
class Questionnaire : public TEvFormulaireEx {
public:
    explicit Questionnaire(TWindow* parent) : TEvFormulaireEx(parent, "Questionnaire", "Titre", "", 1) {
        SetEntete("Répondez");
    }
    void InitChamps() override {
        AddChamp("Question ?", "", "", "*", eParamTitre);
        AddChamp("Code", "Le code", "", "nnnn", eParamEdit);
        AddChamp("Oui", "", "", "*", eParamCoche);
        AddChamp("Non", "", "", "*", eParamCoche);
    }
    int ValidationChamp(int line) override {
        if (!m_pSaisie || m_pSaisie->GetText().empty()) return 0;
        m_valeurs_champs[line] = m_pSaisie->GetText();
        return 1;
    }
    int isPassageEcranSuivantAutorise(int key) override {
        ++asked;
        return key == T2K_KEY_ENTER && GetValeur(2) == "x";
    }
    int asked = 0;
};

class FormExTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    // Runs `act` on the form once it is on top.
    void On(std::function<void(Questionnaire&)> act) { WhenOnTop<Questionnaire>(std::move(act)); }
    TWindow main{nullptr, "main"};
};

TEST_F(FormExTest, EnterEndsOnlyWhenTheFormAgreesAndTheSpaceBarTicks) {
    Questionnaire form(&main);
    std::vector<int> lines;
    auto line = [&](Questionnaire& f) { lines.push_back(f.GetLigneCourante()); };
    On(line);                   // the heading is passed over: the entry line first
    Press(VK_RETURN);           // empty entry: refused, the line stays
    On(line);
    Press(VK_UP);               // nothing above but the heading
    On(line);
    Type("12");
    Press(VK_RETURN);           // taken: down to the first tick line
    On(line);
    Press(VK_RETURN);           // nothing ticked: the form goes on
    Press(VK_DOWN);
    Press(VK_SPACE);            // "Non" ticked, then unticked
    Press(VK_SPACE);
    Press(VK_SPACE);
    On([](Questionnaire& f) {
        EXPECT_EQ(f.GetValeur(3), "x");
        EXPECT_EQ(f.GetValeur(2), "");
        EXPECT_NE(f.asked, 0);
    });
    Press(VK_DOWN);             // the last line stays
    On(line);
    Press(VK_UP);
    Press(VK_SPACE);            // "Oui"
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 1, 2, 3}));
    EXPECT_EQ(form.GetValeur(1), "12");
    EXPECT_EQ(form.GetValeur(2), "x");
    EXPECT_EQ(form.GetValeur(3), "x");
    EXPECT_EQ(form.GetEntete(), "Répondez");
}

TEST_F(FormExTest, PreviousAndRestartAlwaysEndTheForm) {
    {
        Questionnaire form(&main);
        Press(VK_F1);
        EXPECT_EQ(form.Execute(), static_cast<int>(VK_F1));
        EXPECT_EQ(form.asked, 0);
    }
    {
        Questionnaire form(&main);
        Press(VK_F7);
        PressWhenOnTop<TT2KBoxWindow>(VK_F4); // not confirmed: the form stays
        On([](Questionnaire& f) { EXPECT_TRUE(f.IsWindowVisible()); });
        Press(VK_F7);
        PressWhenOnTop<TT2KBoxWindow>(VK_F3);
        EXPECT_EQ(form.Execute(), static_cast<int>(VK_F7));
    }
}

// The framework's own rule: Enter ends the form once every entry line holds a value and the last
// Enter left its line unchanged; the lines are then saved.
class Defaut : public TEvFormulaireEx {
public:
    explicit Defaut(TWindow* parent) : TEvFormulaireEx(parent, "", "", "", 1) {}
    void InitChamps() override {
        AddChamp(BuildLabel(1, '?'), "", "", "nn", eParamEdit);
        AddChamp("Coche", "", "", "*", eParamCoche);
    }
    int ValidationChamp(int line) override {
        m_valeurs_champs[line] = m_pSaisie ? m_pSaisie->GetText() : "";
        return 1;
    }
    void SauvegarderChamps() override { ++saved; }
    int saved = 0;
};

TEST_F(FormExTest, TheDefaultRuleWantsTheEntriesAndAnUnchangedLastEnter) {
    Defaut form(&main);
    Type("42");
    Press(VK_RETURN); // changed: no confirmation, down to the tick line
    WhenOnTop<Defaut>([](Defaut& f) {
        EXPECT_EQ(f.GetConfirmation(), 0);
        EXPECT_EQ(f.saved, 0);
    });
    Press(VK_RETURN); // unchanged tick line: confirmed, saved, ended
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(form.saved, 1);
    EXPECT_EQ(form.GetValeur(0), "42");
    EXPECT_EQ(form.GetLibelle(0), "?") << "phrase 1 is not in the dictionary";
}

} // namespace
