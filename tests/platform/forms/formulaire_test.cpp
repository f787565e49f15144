// Entry forms: lines, the entry box and its checker, moving between lines.
#include "forms/formulaire.h"
#include "support/screen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Validator, ChecksTheMaskLetterByLetter) {
    // Type 1 checks the text against the mask one position at a time: "31a2" fails because its
    // third character is a letter where the mask has n. A text may be shorter than its mask
    // ("3112" under eight n) but not longer. Type 0 accepts the text whatever the mask.
    struct Case {
        int type;
        std::string mask;
        std::string text;
        bool valid;
    } cases[] = {
        {1, "nnnnnnnn", "3112", true},       {1, "nnnnnnnn", "31a2", false},
        {1, "nnnnnnnn", "311219001", false}, {1, "aaxx", "Ab1z", true},
        {1, "aaxx", "1b", false},            {1, "a*", "é!", true},
        {0, "nn", "anything goes", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CValidator(c.type, c.mask, "THESAU").IsValid(c.text), c.valid) << c.mask << " " << c.text;
}

class Form : public TEvFormulaire {
public:
    // InitChamps is virtual, but called from this constructor it runs the version below, so the
    // three lines exist before the list window is built.
    explicit Form(TWindow* parent) : TEvFormulaire(parent, "Client", "Titre", "Sous-titre", 0) {
        InitChamps();
        m_pListe = new TEvFormulaireList(this, kListId, TRect());
        affichageValid(1);
        affichagePrev(1);
    }
    // These lines get the indexes 0, 1 and 2. The twenty asterisks of the first mask are what
    // gives its entry box a maximum length of 20.
    void InitChamps() override {
        AddChamp("Nom", "Le nom du client", "  Dupont", std::string(20, '*'));
        AddChamp("Date", "La date JJMMAAAA", "", "nnnnnnnn");
        AddChamp("Remarque", "", "", "");
    }
    // The value must be taken before the move, since GetLigneCourante names the next line
    // afterwards. The move follows whatever ValidationChamp returns.
    void ValidEvent() override {
        ValidationChamp(GetLigneCourante());
        FlecheBasseDownEvent(1);
    }
    // The index is not checked here, so it must be that of an existing line.
    const std::string& Value(int i) const { return m_valeurs_champs[i]; }
    TEvFormulaireEdit* Edit() const { return m_pSaisie; }
};

class FormTest : public ScreenTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a created
    // parent.
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    TWindow main{nullptr, "main"};
};

TEST_F(FormTest, TypingGoesToTheEntryBoxAndTheKeysToTheForm) {
    Form form(&main);
    form.Create();
    form.ShowWindow(SW_SHOW);
    form.CreerSaisie();
    form.CreerAide();
    ASSERT_NE(form.Edit(), nullptr);
    EXPECT_EQ(GetFocus(), form.Edit()->GetHandle());
    EXPECT_EQ(form.Edit()->GetText(), "Dupont") << "leading blanks removed";
    EXPECT_EQ(form.Edit()->GetMaxLength(), 20);

    // The typed text lands after the initial value: "Dupont" and "-Martin" make 13 characters,
    // within the limit of 20.
    Type("-Martin");
    Press(VK_RETURN); // valid: the text is taken, the form moves to the date
    Press(VK_UP);
    Press(VK_DOWN);
    // The letters d, e and c are dropped one by one while the digits around them stay, leaving
    // "3112".
    Type("31dec12"); // letters refused by the date mask
    Press(VK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return form.GetLigneCourante() == 2; }, 2000));
    EXPECT_EQ(form.Value(0), "Dupont-Martin");
    EXPECT_EQ(form.Value(1), "3112");
    EXPECT_EQ(form.getKey(), 13) << "Enter is the form's key";
    RunFor(10);
    EXPECT_NE(ScreenText().find("Remarque"), std::string::npos) << ScreenText();
}

TEST_F(FormTest, AFormHoldsAtMostFiftyLines) {
    Form form(&main);
    int last = 0;
    // The form starts with 3 lines, so of these 57 calls 47 succeed and the last 10 get -1. Index
    // 50 is then one past the last line, and its label reads as empty.
    for (int i = form.GetNbChamps(); i < 60; ++i) last = form.AddChamp("l", "", "", "");
    EXPECT_EQ(form.GetNbChamps(), TEvFormulaire::kMaxChamps);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(form.GetLibelle(50), "");
}

TEST_F(FormTest, ReadOnlyEntriesRefuseTypingAndPassTheSideArrows) {
    Form form(&main);
    form.Create();
    form.ShowWindow(SW_SHOW);
    form.CreerSaisie();
    // The message goes straight to the control, so IsReadOnly has to reflect the state of the
    // control itself.
    form.Edit()->SendMessageA(EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(form.Edit()->IsReadOnly());
    Type("xyz");
    Press(VK_RIGHT);
    RunFor(10);
    EXPECT_EQ(form.Edit()->GetText(), "Dupont");
}

// Fifty lines in a list some twenty lines high: the list scrolls with the current line, and the
// entry box stays on the line, inside the list, at either end.
TEST_F(FormTest, ALongListScrollsWithTheCurrentLineAndKeepsTheEntryBoxOnIt) {
    Form form(&main);
    // Numbering from the current count makes each label match its index, so the last line, 49,
    // reads "Ligne 49".
    for (int i = form.GetNbChamps(); i < TEvFormulaire::kMaxChamps; ++i)
        form.AddChamp("Ligne " + std::to_string(i), "", "", "");
    form.Create();
    form.ShowWindow(SW_SHOW);
    form.CreerSaisie();
    form.CreerAide();
    const TEvFormulaireList& list = *form.GetListe();
    // Both rectangles are read again at each call, because the box moves with the current line.
    // Shared edges count as inside.
    auto boxOnList = [&] {
        const TRect box = form.Edit()->GetWindowRect();
        const TRect area = list.GetWindowRect();
        return box.left >= area.left && box.right <= area.right && box.top >= area.top && box.bottom <= area.bottom;
    };
    for (int i = 1; i < TEvFormulaire::kMaxChamps; ++i)
        Press(VK_DOWN);
    ASSERT_TRUE(RunUntil([&] { return form.GetLigneCourante() == TEvFormulaire::kMaxChamps - 1; }, 2000));
    RunFor(10);
    EXPECT_TRUE(boxOnList());
    EXPECT_GT(list.GetFirstShown(), 0);
    std::vector<std::string> shown = Display().WindowTexts(list.GetHandle());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Ligne 49");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Nom"), 0) << "the first line scrolled out of sight";
    // Back up to the first line: the view follows it there.
    for (int i = 1; i < TEvFormulaire::kMaxChamps; ++i)
        Press(VK_UP);
    ASSERT_TRUE(RunUntil([&] { return form.GetLigneCourante() == 0; }, 2000));
    RunFor(10);
    EXPECT_TRUE(boxOnList());
    EXPECT_EQ(list.GetFirstShown(), 0);
    shown = Display().WindowTexts(list.GetHandle());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Nom");
    EXPECT_EQ(form.Edit()->GetText(), "Dupont") << "the box holds the first line's value";
}

} // namespace
