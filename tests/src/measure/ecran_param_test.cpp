// The parameter screen layout and the parameter window on the headless display: moves, frame,
// help scrolling, right-to-left layout, value refreshes and their screen text, keys, clicks.
#include "measure/TFenetreParam.h"

#include "forms/globaldata.h"
#include "framework/window.h"
#include "phrases/phrases.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

using Item = HeadlessDisplay::DrawnItem;

// Row i is predictable: row 2 has the label code "@P1002-THESAU" and the value "20". The value and
// unit codes stay empty, so the screen text falls back on the plain value and unit. Every row gets
// the same help.
TTabParamIHM Lignes(int n, const std::string& aide = "") {
    TTabParamIHM t;
    for (int i = 0; i < n; ++i) {
        TParamIHM p;
        p.m_strLibelle = "Param " + std::to_string(i);
        p.m_strCodeLibelle = "@P" + std::to_string(1000 + i) + "-THESAU";
        p.m_strValeur = std::to_string(i * 10);
        p.m_strUnite = "tr/min";
        p.m_strAideParam = aide;
        t.push_back(p);
    }
    return t;
}

// A bare 800 x 600 window to draw on. The default zone of Prepare, from 56 to 564, leaves a band
// free above and below it, as the real screen has a title and keys.
class Canvas : public TWindow {
public:
    Canvas() : TWindow(nullptr, "canvas") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
};

// The main window that receives the screen texts.
class Principale : public TWindow {
public:
    Principale() : TWindow(nullptr, "principale") {}
    // lp points to the sender's string, which need only live as long as the message, so the text
    // is copied at once. The message then goes on to the base class like any other.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kMsgEcranParam && wp == kEcranParamTexte)
            textes.push_back(*reinterpret_cast<const std::string*>(lp));
        return TWindow::WindowProc(msg, wp, lp);
    }
    std::vector<std::string> textes;
};

class EcranParamTest : public ScreenTest {
protected:
    void SetUp() override { ASSERT_TRUE(w.Create()); }
    // The order matters: the geometry is worked out for the rows already given, and drawing then
    // uses it. Drawing also sets which rows are marked visible, which the scrolling test relies
    // on.
    void Prepare(TEcranParam& e, const TTabParamIHM& lignes, TRect zone = TRect(0, 56, 800, 564)) {
        e.initParametres(lignes);
        TClientDC dc(w.GetHandle());
        e.InitGeometrie(dc, zone);
        e.DessineEcran(dc);
    }
    int TextesDessines() {
        int n = 0;
        for (auto& i : Display().WindowItems(w.GetHandle()))
            n += i.kind == Item::Text;
        return n;
    }
    Canvas w;
};

TEST_F(EcranParamTest, WithoutRowsNothingMovesAndNoScrollBarIsNeeded) {
    TEcranParam e("Mesures", "Moteur");
    Prepare(e, {});
    EXPECT_EQ(e.ParamPrecedent(), 0);
    EXPECT_EQ(e.ParamSuivant(), 0);
    EXPECT_EQ(e.getBesoinAscenseur(), 0);
    TRect r(1, 2, 3, 4);
    // There is no row 0, so the rectangle is left as it was. A caller that needs to know must
    // start from a value it can recognise.
    e.getRectParam(0, r);
    EXPECT_EQ(r, TRect(1, 2, 3, 4));
    EXPECT_EQ(TextesDessines(), 0);
}

TEST_F(EcranParamTest, MovesStopAtBothEndsAndFrameOnlyMovesRedrawTwoRows) {
    TEcranParam e("Mesures", "Moteur");
    Prepare(e, Lignes(3));
    EXPECT_EQ(e.getBesoinAscenseur(), 0);
    EXPECT_EQ(e.ParamPrecedent(), 0) << "no wrap at the top";
    ASSERT_EQ(e.ParamSuivant(), 1);
    // Type 2 means that only the frame moves, so the two rows concerned are enough. Type 1, met
    // when the list scrolls or a shown value changes, asks for all rows to be redrawn.
    EXPECT_EQ(e.getTypeDessin(), 2);
    {
        TClientDC dc(w.GetHandle());
        // The fill covers what Prepare drew, so the texts read next come from MoveCadre alone: row
        // 0, which loses the frame, and row 1, which gains it. "Param 2" must not appear.
        dc.FillRect(w.GetClientRect(), TBrush(TColor::White));
        e.MoveCadre(dc, 1);
    }
    std::vector<std::string> textes = Display().WindowTexts(w.GetHandle());
    EXPECT_EQ(textes, (std::vector<std::string>{"Param 0", "0", "tr/min", "Param 1", "10", "tr/min"}));
    int marques = 0;
    for (auto& i : Display().WindowItems(w.GetHandle()))
        marques += i.kind == Item::Picture;
    EXPECT_EQ(marques, 2) << "the two marks of the new active row";
    ASSERT_EQ(e.ParamSuivant(), 1);
    EXPECT_EQ(e.getParamActif(), 2);
    EXPECT_EQ(e.ParamSuivant(), 0) << "no wrap at the bottom";
    EXPECT_EQ(e.getParamActif(), 2);
}

TEST_F(EcranParamTest, MovingPastTheShownRowsScrollsByOneRow) {
    TEcranParam e("Mesures", "Moteur");
    Prepare(e, Lignes(40));
    ASSERT_EQ(e.getBesoinAscenseur(), 1);
    // Finds the last row shown by walking down from row 0. The loop has no bound of its own: it
    // ends inside the vector because the scroll bar asserted above means that some row is hidden.
    int dernier = 0;
    while (e.getParams()[static_cast<size_t>(dernier + 1)].m_bVisible)
        ++dernier;
    for (int i = 0; i < dernier; ++i) {
        ASSERT_EQ(e.ParamSuivant(), 1);
        EXPECT_EQ(e.getTypeDessin(), 2);
    }
    // One step past the last row shown: the top row goes from 0 to 1 and the active row to dernier
    // + 1, so the list moves by a single row and not by a page.
    ASSERT_EQ(e.ParamSuivant(), 1);
    EXPECT_EQ(e.getTypeDessin(), 1) << "onto a hidden row";
    EXPECT_EQ(e.getPremierVisible(), 1);
    EXPECT_EQ(e.getParamActif(), dernier + 1);
    TClientDC dc(w.GetHandle());
    e.setTypeDessin(0);
    // The visible flags follow the drawing, not the move, so they are read only after this call.
    e.DessineEcran(dc);
    EXPECT_EQ(e.getParams()[0].m_bVisible, 0);
    EXPECT_EQ(e.getParams()[static_cast<size_t>(dernier + 1)].m_bVisible, 1);
    EXPECT_EQ(e.isPremierParamCache(), 1);
    // Back up to the top row shown, then once more: one row up, made active.
    while (e.getParamActif() != e.getPremierVisible())
        ASSERT_EQ(e.ParamPrecedent(), 1);
    ASSERT_EQ(e.ParamPrecedent(), 1);
    EXPECT_EQ(e.getTypeDessin(), 1);
    EXPECT_EQ(e.getPremierVisible(), 0);
    EXPECT_EQ(e.getParamActif(), 0);
}

TEST_F(EcranParamTest, AHelpTallerThanItsZoneScrollsByThreeLinesAndStartsOver) {
    std::string aide;
    // 400 words make a text far taller than the help zone, whatever the exact line breaks.
    for (int i = 0; i < 400; ++i)
        aide += "mot" + std::to_string(i) + " ";
    TEcranParam e("Mesures", "Moteur");
    Prepare(e, Lignes(2, aide));
    TClientDC dc(w.GetHandle());
    int ligne = 7;
    // With 1 as the third argument the help starts at the top, whatever the line was: 7 becomes 0.
    // With 0, as in the loop below, each call moves on by three lines. The answer is 1 as long as
    // the text does not fit.
    ASSERT_EQ(e.DessineAide(dc, ligne, 1, 1, 1), 1) << "too tall";
    EXPECT_EQ(ligne, 0);
    std::vector<int> positions;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(e.DessineAide(dc, ligne, 0, 1, 1), 1);
        positions.push_back(ligne);
    }
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions[0], 3);
    EXPECT_EQ(positions[1], 6);
    // Zero cannot be the first position, which was just checked to be 3, so reading the one before
    // it is valid. The step after it must be 3 again, which shows a full restart.
    auto zero = std::find(positions.begin(), positions.end(), 0);
    ASSERT_NE(zero, positions.end()) << "it starts over at the top";
    ASSERT_NE(zero + 1, positions.end());
    EXPECT_EQ(*(zero - 1) % 3, 0);
    EXPECT_EQ(*(zero + 1), 3);

    TEcranParam courte("Mesures", "Moteur");
    Prepare(courte, Lignes(1, "Aide courte"));
    ligne = 4;
    // A help that fits answers 0 and puts the line back to 0 even without being asked to start
    // over, so a position left by a longer help is not carried along.
    EXPECT_EQ(courte.DessineAide(dc, ligne, 0, 1, 1), 0);
    EXPECT_EQ(ligne, 0);
}

TEST_F(EcranParamTest, RightToLeftPutsTheValueColumnOnTheLeftAndTheColonFirst) {
    // The language is global, so it is set before the screen is made and put back to "FR" for the
    // second half, which checks the mirrored case with the same row.
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    TEcranParam e("Mesures", "Moteur");
    Prepare(e, Lignes(1));
    CSetPrintElement ensemble;
    e.AjouterImpression(ensemble);
    ASSERT_EQ(ensemble.NbPrintElements(), 2);
    EXPECT_EQ(ensemble[0].GetTexte(), "0 tr/min");
    EXPECT_EQ(ensemble[1].GetTexte(), ": Param 0");
    const TRect& zone = e.getRectZone();
    bool vu = false;
    for (auto& i : Display().WindowItems(w.GetHandle())) {
        // On the screen the value and its unit are separate texts, so "0" is found alone; in print
        // they are joined as "0 tr/min".
        if (i.kind != Item::Text || i.text != "0") continue;
        vu = true;
        EXPECT_LT(i.rect.right, zone.left + zone.Width() / 2) << "the value on the left";
    }
    EXPECT_TRUE(vu);
    LEXA_GlobalExternalData::gObj()->setLangue("FR");
    TEcranParam g("Mesures", "Moteur");
    Prepare(g, Lignes(1));
    CSetPrintElement gauche;
    g.AjouterImpression(gauche);
    EXPECT_EQ(gauche[0].GetTexte(), "Param 0 :");
    EXPECT_EQ(gauche[1].GetTexte(), "0 tr/min");
    EXPECT_TRUE(gauche[0].IsTexteFormatFlag(1024));
    EXPECT_TRUE(gauche[1].IsTexteFormatFlag(2048));
}

// A refresh notes the screen text when a shown row changed; the text reaches the main window
// (the session trace) once: when the values are stored, or as the screen is left without any.
TEST_F(EcranParamTest, RefreshesNoteTheScreenTextWhichIsSentOnceStoredOrLeft) {
    Principale principale;
    ASSERT_TRUE(principale.Create());
    ZORVANE_GlobalExternalData::gObj()->setMainWindow(&principale);
    TEcranParam e("Mesures", "Moteur");
    TTabParamIHM lignes = Lignes(40);
    // Row 1 has a code for its value and row 2 one for its unit. The screen text must prefer a
    // code where there is one: "@P55-THESAU" replaces "10", and "@P66-THESAU" replaces "tr/min".
    lignes[1].m_strCodeValeur = "@P55-THESAU";
    lignes[2].m_strCodeUnite = "@P66-THESAU";
    Prepare(e, lignes);
    e.setTitre("Moteur", 12, "@P900-THESAU");
    TClientDC dc(w.GetHandle());
    EXPECT_EQ(e.MajValeurs(lignes, dc), 1) << "the first refresh always repaints";
    EXPECT_TRUE(principale.textes.empty()) << "a refresh sends nothing";
    // rfind with position 0 tests for a prefix. The text is the title code, then for each row
    // label|value|unit, with "$" after each part.
    EXPECT_EQ(e.getTexteTrace().rfind("@P900-THESAU$@P1000-THESAU|0|tr/min$@P1001-THESAU|@P55-THESAU|tr/min$", 0), 0u);
    EXPECT_NE(e.getTexteTrace().find("$@P1002-THESAU|20|@P66-THESAU$"), std::string::npos);

    TTabParamIHM nouveaux = lignes;
    // Row 39 is far below the rows shown, so its change is stored but asks for no repaint and no
    // new screen text.
    nouveaux[39].m_strValeur = "caché";
    const std::string avant = e.getTexteTrace();
    EXPECT_EQ(e.MajValeurs(nouveaux, dc), 0);
    EXPECT_EQ(e.getTexteTrace(), avant) << "no text for a hidden row";
    EXPECT_EQ(e.getParams()[39].m_strValeur, "caché") << "but the row holds its new value";

    nouveaux[0].m_strValeur = "850";
    EXPECT_EQ(e.MajValeurs(nouveaux, dc), 1);
    EXPECT_EQ(e.getTypeDessin(), 1);
    // Stored: the text as it stands; left afterwards: nothing more.
    e.TexteTrace().Envoie();
    e.TexteTrace().EnvoieSiAucun();
    ASSERT_EQ(principale.textes.size(), 1u);
    EXPECT_NE(principale.textes[0].find("@P1000-THESAU|850|tr/min$"), std::string::npos);

    // A screen left without any stored sends its last text once.
    TEcranParam f("Mesures", "Moteur");
    Prepare(f, lignes);
    f.setTitre("Moteur", 12, "@P900-THESAU");
    f.MajValeurs(lignes, dc);
    // This second refresh replaces the text noted by the first. Nothing is sent until the screen
    // is left, so one message goes out, holding the later values.
    f.MajValeurs(nouveaux, dc);
    f.TexteTrace().EnvoieSiAucun();
    ASSERT_EQ(principale.textes.size(), 2u);
    EXPECT_EQ(principale.textes[1], f.getTexteTrace());
    // The global pointer must be cleared before the local window goes out of scope, or it would be
    // left pointing at a dead object.
    ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
    f.TexteTrace().Envoie();
    EXPECT_EQ(principale.textes.size(), 2u) << "without a main window nothing is sent";
}

// --- The window ---

class Fenetre : public TFenetreParam {
public:
    using TFenetreParam::TFenetreParam;
    // Stands in for the question to the user: it counts the calls and gives the answer chosen by
    // the test, where 0 means no.
    int confirmGetBack() override {
        ++questions;
        return confirme;
    }
    int confirme = 0;
    int questions = 0;
};

class FenetreParamTest : public ScreenTest {
protected:
    // The release matters as much as the press: an arrow key pauses the window while held, and
    // only the release lets it play again.
    void Touche(TWindow& f, UINT vk) {
        f.SendMessageA(WM_KEYDOWN, vk, 1);
        f.SendMessageA(WM_KEYUP, vk, 1);
    }
    // The window writes the key that closes it into touche, a member of the fixture, so the
    // variable outlives the window under test.
    void Ouvre(Fenetre& f) {
        f.setTitre("Moteur", 12, "@P900-THESAU");
        f.m_pToucheSortie = &touche;
        ASSERT_TRUE(f.Create());
        f.ShowWindow(SW_SHOW);
    }
    int touche = 0;
};

TEST_F(FenetreParamTest, OpenPauseShowsPlayAndPrintAtOnce) {
    Fenetre f(nullptr, Lignes(3), "Mesures", "Moteur");
    f.setOpenPause(true);
    Ouvre(f);
    EXPECT_EQ(f.isPlaying(), 0);
    // Keys are numbered from 0: 1 is F2, 4 is F5 for saving and 7 is F8 for printing.
    EXPECT_EQ(f.GetKeyText(1), "F2 Lecture");
    EXPECT_EQ(f.IsKeyVisible(7), 1);
    EXPECT_EQ(f.IsKeyVisible(4), 1) << "save offered";
    Touche(f, VK_F2);
    EXPECT_EQ(f.isPlaying(), 1);
    EXPECT_EQ(f.GetKeyText(1), "F2 Pause");
    EXPECT_EQ(f.IsKeyVisible(7), 0);
}

TEST_F(FenetreParamTest, ReplayIgnoresPauseSaveAndRefreshesAndPrintsAtOnce) {
    Fenetre f(nullptr, Lignes(3), "Mesures", "Moteur");
    f.setRestitution(1);
    Ouvre(f);
    Touche(f, VK_F2);
    EXPECT_EQ(f.isPlaying(), 0);
    Touche(f, VK_F5);
    EXPECT_FALSE(f.getEcranParam().getVisuBuffer().EstUtilise(1));
    TTabParamIHM nouveaux = Lignes(3);
    nouveaux[0].m_strValeur = "999";
    // A replay shows fixed values, so the new ones are dropped and row 0 keeps "0" instead of
    // "999".
    f.RecalculValeur(nouveaux);
    EXPECT_EQ(f.getEcranParam().getParams()[0].m_strValeur, "0");
    Touche(f, VK_F8);
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    const rt::PrintJob& job = Display().PrintJobs()[0];
    // Three rows of two elements each plus the title make 7 lines.
    ASSERT_EQ(job.lines.size(), 1u + 6u) << "title, two elements a row (no vehicle is known)";
    EXPECT_EQ(job.lines[0].text, "Moteur");
    EXPECT_EQ(job.lines[0].flags, 512u);
    EXPECT_EQ(job.lines[1].text, "Param 0 :");
    Touche(f, VK_RETURN);
    EXPECT_EQ(touche, 13);
}

TEST_F(FenetreParamTest, RefusedGoingBackLeavesTheKeyVariable) {
    Fenetre f(nullptr, Lignes(3), "Mesures", "Moteur");
    Ouvre(f);
    // A value that no tested key gives, so that any write by the refused F7 would show. Once
    // accepted, F7 stores its key code 118, and F1 stores 112.
    touche = 5;
    Touche(f, VK_F7);
    EXPECT_EQ(f.questions, 1);
    EXPECT_EQ(touche, 5);
    f.confirme = 1;
    Touche(f, VK_F7);
    EXPECT_EQ(touche, 118);
    Touche(f, VK_F1);
    EXPECT_EQ(touche, 112);
}

TEST_F(FenetreParamTest, AClickThreeRowsBelowMovesThreeRowsDown) {
    Fenetre f(nullptr, Lignes(6), "Mesures", "Moteur");
    Ouvre(f);
    TRect r;
    f.getEcranParam().getRectParam(3, r);
    // getRectParam leaves the rectangle alone when there is no such row, so an empty one here
    // would mean that row 3 has no place on the screen.
    ASSERT_FALSE(r.IsEmpty());
    TPoint centre(r.left + r.Width() / 2, r.top + r.Height() / 2);
    // The click position is packed as Windows does it, y in the high 16 bits and x in the low 16.
    // From row 0 the click on row 3 acts as three presses of the down key.
    f.SendMessageA(WM_LBUTTONUP, 0, static_cast<LPARAM>((centre.y << 16) | centre.x));
    EXPECT_EQ(f.getEcranParam().getParamActif(), 3);
    EXPECT_EQ(f.isPlaying(), 1) << "each press was released";
    f.getEcranParam().getRectParam(3, r);
    f.SendMessageA(WM_LBUTTONUP, 0, static_cast<LPARAM>((centre.y << 16) | centre.x));
    EXPECT_EQ(f.getEcranParam().getParamActif(), 3) << "a click on the active row sends nothing";
}

TEST_F(FenetreParamTest, ArrowsPauseWhileHeldAndOnlyAPressThatPausedResumes) {
    Fenetre f(nullptr, Lignes(4), "Mesures", "Moteur");
    Ouvre(f);
    f.SendMessageA(WM_KEYDOWN, VK_UP, 1); // first row: nothing moves
    f.SendMessageA(WM_KEYUP, VK_UP, 1);
    EXPECT_EQ(f.isPlaying(), 1) << "a release without a move leaves the window playing";
    f.SendMessageA(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(f.isPlaying(), 0) << "paused while held";
    f.SendMessageA(WM_KEYUP, VK_DOWN, 1);
    EXPECT_EQ(f.isPlaying(), 1);
    Touche(f, VK_F2);
    ASSERT_EQ(f.isPlaying(), 0);
    // The window was already paused by F2, so the release must not start it again. The row still
    // moves: the first press of this key led to row 1 and this one leads to row 2, while the up
    // key did nothing.
    Touche(f, VK_DOWN);
    EXPECT_EQ(f.isPlaying(), 0) << "a pause set before the press stays";
    EXPECT_EQ(f.getEcranParam().getParamActif(), 2);
}

TEST_F(FenetreParamTest, SaveKeyStoresTheScreenInTheFirstFreeSlot) {
    // Puts a file in BASES so that the folder exists when the screen is stored there.
    inst.WriteFile("BASES/lisezmoi.txt", "");
    Fenetre f(nullptr, Lignes(2), "Mesures", "Moteur");
    Ouvre(f);
    Touche(f, VK_F5);
    // Made after the first save, it also sees the second one, so it looks the slots up when asked
    // and keeps no copy of their state.
    TEvVisuBufferTEP slots;
    EXPECT_TRUE(slots.EstMPM(1));
    EXPECT_FALSE(slots.EstUtilise(2));
    EXPECT_TRUE(inst.Exists("BASES/mesupara.mt1"));
    EXPECT_TRUE(inst.Exists("BASES/mesupara.pt1"));
    // Slot 1 is in use by now, so the same screen goes to slot 2 and does not replace the first.
    Touche(f, VK_F5);
    EXPECT_TRUE(slots.EstMPM(2));
}

} // namespace
