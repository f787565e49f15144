// The second parameter window: the help box of F5 that ends like Enter, and a window without key
// variable that ends on nothing.
#include "measure/TFenetreBis.h"

#include "support/screen.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

TTabParamIHM Lignes() {
    TTabParamIHM t(2);
    t[0].m_strLibelle = "Régime";
    t[0].m_strValeur = "800";
    t[1].m_strLibelle = "Pression";
    t[1].m_strValeur = "1.2";
    return t;
}

class FenetreBisTest : public ScreenTest {
protected:
    // SendMessageA returns when the window has handled the key. If the key opens a box, the call
    // lasts until that box is closed, so whatever must happen in the box is queued before Touche.
    void Touche(TWindow& f, UINT vk) {
        f.SendMessageA(WM_KEYDOWN, vk, 1);
        f.SendMessageA(WM_KEYUP, vk, 1);
    }
};

TEST_F(FenetreBisTest, F5ShowsBothHelpTextsThenEndsLikeEnter) {
    TFenetreBis f(nullptr, Lignes(), "Contexte", "Défaut P0120");
    f.setTexteEntete("Apparition au km 12000");
    f.setRestitution(1);
    f.setAide("Première aide", "Seconde aide");
    int touche = 0;
    f.m_pToucheSortie = &touche;
    ASSERT_TRUE(f.Create());
    f.ShowWindow(SW_SHOW);
    std::string vu;
    // Queued in this order: the text is read while the box is up, then Enter closes it. Both run
    // during the F5 below.
    Display().Do("read the box", [&] { vu = ScreenText(); });
    Press(VK_RETURN);
    Touche(f, VK_F5);
    EXPECT_NE(vu.find("Première aide"), std::string::npos) << vu;
    EXPECT_NE(vu.find("Seconde aide"), std::string::npos);
    // 13 is VK_RETURN: F5 ends with the code of Enter, not its own.
    EXPECT_EQ(touche, 13);
    EXPECT_NE(ScreenText().find("Apparition au km 12000"), std::string::npos);
}

TEST_F(FenetreBisTest, WithoutKeyVariableTheEndingKeysDoNothingAndF5OnlyShowsTheBox) {
    // m_pToucheSortie is left unset here, which is the case under test.
    TFenetreBis f(nullptr, Lignes(), "Contexte", "");
    f.setRestitution(1);
    ASSERT_TRUE(f.Create());
    f.ShowWindow(SW_SHOW);
    Touche(f, VK_RETURN);
    Touche(f, VK_F1);
    Touche(f, VK_F7);
    bool boite = false;
    // Either condition proves that a box came up over the window.
    Display().Do("see the box",
                 [&] { boite = screen::TopWindowAs<TStandardTextWindow>() != nullptr || screen::TopWindow() != &f; });
    Press(VK_RETURN);
    Touche(f, VK_F5);
    EXPECT_TRUE(boite);
    EXPECT_TRUE(f.GetHandle() != nullptr);
}

} // namespace
