// The damage form: its rows, the codes typed and refused, F6 and F3, and the 49 codes it holds.
#include "pvn/TEvDmg.h"

#include "forms/dialogs.h"
#include "pvn_screens.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

using Form = TEvSaisieDamage;
using Codes = std::vector<std::string>;

class DamageTest : public PVNScreenTest {
protected:
    void On(std::function<void(Form&)> act) { WhenOnTop<Form>(std::move(act)); }
    // The codes the form holds, entry row left out.
    static Codes Rows(const Form& f) {
        Codes rows;
        for (int i = 0; i + 1 < f.GetNbChamps(); ++i)
            rows.push_back(f.GetLibelle(i));
        return rows;
    }
    // The box that says what was not taken: its text kept, answered with Enter.
    void AnswerRefusal() {
        WhenOnTop<TT2KBoxWindow>([this](TT2KBoxWindow& box) {
            std::string text;
            for (const std::string& line : box.Lines())
                text += line;
            m_Refusals.push_back(text);
        });
        Press(VK_RETURN);
    }
    Codes m_Refusals;
};

TEST_F(DamageTest, NoCodeGivesTheEntryRowAloneAndF3AnEmptyList) {
    Form form(&main, "", "", {});
    EXPECT_EQ(form.GetNbChamps(), 1);
    EXPECT_EQ(form.GetLibelle(0), Phrase(128148));
    EXPECT_FALSE(form.IsToucheSupprimerVisible());
    EXPECT_NE(form.GetAide(0).find(Phrase(127879)), std::string::npos);
    EXPECT_EQ(form.GetMasque(0), std::string(40, 'C'));
    Press(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F3));
    EXPECT_EQ(form.getListeDommages(), Codes{});
}

TEST_F(DamageTest, GivenCodesComeBackInOrder) {
    Form form(&main, "", "", {"D1", "D2"});
    EXPECT_TRUE(form.IsToucheSupprimerVisible());
    Press(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F3));
    EXPECT_EQ(form.getListeDommages(), (Codes{"D1", "D2"}));
}

TEST_F(DamageTest, TypedCodesAreAddedAndRefusedAsTheRulesSay) {
    Form form(&main, "", "", {"D1"});
    Press(VK_DOWN); // to the entry row
    for (const char* refused : {"A B", "A.B", "A,B", "A;B", "A?B", "A!B"}) {
        Type(refused);
        Press(VK_RETURN);
        AnswerRefusal(); // told, and the box starts again empty
    }
    Press(VK_RETURN); // empty: nothing either
    On([](Form& f) {
        EXPECT_EQ(Rows(f), Codes{"D1"});
        EXPECT_EQ(f.GetLigneCourante(), 1);
        EXPECT_FALSE(f.IsToucheSupprimerVisible()) << "the entry row offers no delete";
    });
    Type("XY-12");
    Press(VK_RETURN); // added; the cursor goes to the new entry row
    On([](Form& f) {
        EXPECT_EQ(Rows(f), (Codes{"D1", "XY-12"}));
        EXPECT_EQ(f.GetLigneCourante(), 2);
        EXPECT_EQ(f.GetLibelle(2), Phrase(128148));
    });
    Press(VK_UP);
    Press(VK_UP); // on D1: its text is in the box, typing on it changes nothing
    On([](Form& f) {
        EXPECT_EQ(f.GetSaisie()->GetText(), "D1");
        EXPECT_TRUE(f.IsToucheSupprimerVisible());
    });
    Type("ZZ");
    Press(VK_RETURN);
    AnswerRefusal();
    Press(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F3));
    EXPECT_EQ(form.getListeDommages(), (Codes{"D1", "XY-12"}));
    Codes told;
    for (const char* refused : {"A B", "A.B", "A,B", "A;B", "A?B", "A!B"})
        told.push_back(std::string("Le code ") + refused + " n'est pas pris : un code ne contient ni espace ni , ; . ? !.");
    told.push_back("Un code saisi ne se modifie pas : supprimez-le avec F6 puis saisissez-le de nouveau.");
    EXPECT_EQ(m_Refusals, told);
}

TEST_F(DamageTest, F6RemovesTheCurrentCodeAndNothingOnTheEntryRow) {
    Form form(&main, "", "", {"D1", "D2", "D3"});
    Press(VK_DOWN);
    Press(VK_F6); // D2 goes; the cursor stays on the row that followed
    On([](Form& f) {
        EXPECT_EQ(Rows(f), (Codes{"D1", "D3"}));
        EXPECT_EQ(f.GetLigneCourante(), 1);
        EXPECT_EQ(f.GetLibelle(f.GetLigneCourante()), "D3");
        EXPECT_EQ(f.GetSaisie()->GetText(), "D3");
        EXPECT_TRUE(f.IsToucheSupprimerVisible());
    });
    Press(VK_F6); // D3 goes: the cursor is on the entry row, F6 hides
    On([](Form& f) {
        EXPECT_EQ(Rows(f), Codes{"D1"});
        EXPECT_EQ(f.GetLigneCourante(), 1);
        EXPECT_FALSE(f.IsToucheSupprimerVisible());
    });
    Press(VK_F6); // on the entry row: nothing
    On([](Form& f) {
        EXPECT_EQ(Rows(f), Codes{"D1"});
        EXPECT_FALSE(f.IsToucheSupprimerVisible());
    });
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F7));
    EXPECT_EQ(form.getListeDommages(), Codes{}) << "F7 hands nothing back";
}

// F1 is on the key bar and leaves the form, the codes handed back untouched.
TEST_F(DamageTest, F1LeavesTheFormWithNothingHandedBack) {
    Form form(&main, "", "", {"D1"});
    On([](Form& f) { EXPECT_EQ(f.IsKeyVisible(0), 1) << "F1"; });
    Press(VK_F1);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F1));
    EXPECT_EQ(form.getListeDommages(), Codes{});
}

TEST_F(DamageTest, TheFormHoldsFortyNineCodes) {
    Codes many;
    for (int i = 1; i <= 48; ++i)
        many.push_back("C" + std::to_string(i));
    Form form(&main, "", "", many);
    for (int i = 0; i < 48; ++i)
        Press(VK_DOWN);
    Type("C49");
    Press(VK_RETURN); // the 49th code: taken
    Type("C50");
    Press(VK_RETURN); // the 50th: refused, and told
    AnswerRefusal();
    On([](Form& f) {
        EXPECT_EQ(f.GetNbChamps(), TEvFormulaire::kMaxChamps);
        EXPECT_EQ(f.GetLibelle(48), "C49");
        EXPECT_EQ(f.GetLibelle(49), Phrase(128148));
    });
    Press(VK_F3);
    EXPECT_EQ(form.Execute(), static_cast<int>(VK_F3));
    ASSERT_EQ(form.getListeDommages().size(), 49u);
    EXPECT_EQ(form.getListeDommages().back(), "C49");
    EXPECT_EQ(m_Refusals, Codes{"La liste des dommages est complète : 49 codes au plus."});

    // More codes given than the form holds: the first 49 are kept, with the entry row after them.
    many.push_back("C49");
    many.push_back("C50");
    Form full(&main, "", "", many);
    EXPECT_EQ(full.GetNbChamps(), TEvFormulaire::kMaxChamps);
    EXPECT_EQ(full.GetLibelle(48), "C49");
}

} // namespace
