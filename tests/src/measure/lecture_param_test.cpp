// Live parameter reading with a scripted measurement screen on the headless display: the paused
// opening, the message that there is nothing to show, the exit keys, a failed cycle, a pause that
// waits on the virtual clock; and the preparation of a measurement.
#include "com/COM_Manager.h"
#include "db/MPMEcran.h"
#include "forms/dialogs.h"
#include "measure/PreparationMPM.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "support/screen.h"
#include "vehicle/veholink_ecu.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the live parameter window from opening to closing, with a scripted screen in place of one
// from the database. A test first installs a Com to choose simulated or real mode, then Ouvrir
// calls OuvrirNewFenetreParam, which returns only when its loop has ended. That loop calls back
// into EcranScripte, so a key is either sent from inside a numbered cycle or scheduled on the
// display beforehand. The manager and the vehicle context are global, and TearDown clears both
// after each test.
class Com : public COM_Manager {
public:
    explicit Com(int simu) : m_iSimu(simu) {}
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    void Run(List_IdCard*) override {}
    int IsModeSimu() override { return m_iSimu; }
    int m_iSimu;
};

// A measurement screen whose cycles follow a script: each cycle sets the values, then runs the
// action of its number (a key to the window, a failure).
class EcranScripte : public MPMEcran {
public:
    // 42 is the screen identifier that a test later looks for in the debug trace.
    EcranScripte() : MPMEcran(42) {}
    bool preparerMesures(const std::string& nom) override {
        prepare = nom;
        return accepte;
    }
    // Returns false before touching titre or liste. Otherwise it adds one parameter for each entry
    // of codes, so the size of that vector sets the number of parameters and its values their
    // error codes.
    bool chargerEcran(std::string& titre, ListeParametres& liste) override {
        if (!charge) return false;
        titre = "@TMoteur";
        for (size_t i = 0; i < codes.size(); ++i) {
            TParam p;
            p.m_strIdentifiant = "P" + std::to_string(i);
            p.m_strLibelle = "@TParam " + std::to_string(i);
            p.m_cCodeErreur = codes[i];
            liste.Ajouter(p);
        }
        return true;
    }
    // The failure is decided before any value is written, so a failed cycle leaves the values of
    // the one before. Values tell both cycle and position: cycle 1 gives 10, 11, 12 and cycle 2
    // gives 20, 21, 22.
    int rafraichirValeurs(ListeParametres& liste) override {
        ++cycles;
        if (cycles == echecAuCycle) return 0;
        for (int i = 0; i < liste.Taille(); ++i)
            liste[i].m_strValeur = std::to_string(cycles * 10 + i);
        if (cycles == toucheAuCycle && pNewFenParam) {
            // SendMessageA returns only once the window has handled the message, so the key is
            // already known to the window when this cycle returns.
            pNewFenParam->SendMessageA(WM_KEYDOWN, touche, 1);
            pNewFenParam->SendMessageA(WM_KEYUP, touche, 1);
        }
        return 1;
    }
    void setRefresh(char c) { m_cRefresh = c; }

    std::vector<uint8_t> codes{0, 0, 0};
    bool charge = true;
    bool accepte = true;
    std::string prepare;
    int cycles = 0;
    // cycles is at least 1 when compared, so -1 means that no cycle fails.
    int echecAuCycle = -1;
    int toucheAuCycle = 3;
    UINT touche = VK_F1;
};

class LectureParamTest : public ScreenTest {
protected:
    void Mode(int simu) { COM_Manager_Factory::setInstance(new Com(simu)); }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        ContexteCom::resetVehicule();
    }
    int Ouvrir(EcranScripte& e, int handle = 0) {
        // Starts from -1, a value no test expects back, so that a 0 found afterwards proves the
        // call wrote it.
        touche = -1;
        return OuvrirNewFenetreParam("MESUREPARAMETRES_X", &touche, handle, "ZK", "NRC16", "INJ", e);
    }
    int touche = -1;
};

TEST_F(LectureParamTest, ExitKeysEndTheLoopAndTheWindowCloses) {
    Mode(1);
    const struct {
        UINT vk;
        // The answer is the virtual key code itself: VK_F1 is 0x70, or 112, and VK_F7 is 0x76, or
        // 118.
        int attendu;
    } cas[] = {{VK_F1, 112}, {VK_RETURN, 13}, {VK_F7, 118}};
    for (auto c : cas) {
        EcranScripte e;
        e.touche = c.vk;
        // Has to be scheduled before Ouvrir, which does not return while the question is open.
        if (c.vk == VK_F7) PressWhenOnTop<TT2KBoxWindow>(VK_F3); // yes to the question, once asked
        EXPECT_EQ(Ouvrir(e), 1);
        EXPECT_EQ(touche, c.attendu);
        EXPECT_EQ(e.cycles, 3);
        EXPECT_EQ(pNewFenParam, nullptr);
        EXPECT_EQ(bSourisAttente, 1);
    }
    EXPECT_EQ(inst.Debug().find("Closing COM session"), std::string::npos) << "simulated mode";
}

TEST_F(LectureParamTest, TheValuesOfEachCycleReachTheWindow) {
    Mode(1);
    EcranScripte e;
    // Code 52 keeps the middle parameter out of the window, so P0 and P2 become rows 0 and 1.
    e.codes = {0, 52, 0};
    e.toucheAuCycle = 2;
    std::string vu;
    struct Espion : EcranScripte {
        std::string* vu;
        int rafraichirValeurs(ListeParametres& l) override {
            // Looks before the base class counts the cycle: cycles is still 1 when cycle 2 begins,
            // and the window holds the values of cycle 1. Row 1 is then P2, with 1 * 10 + 2 = 12.
            if (pNewFenParam && cycles == 1) *vu = pNewFenParam->getEcranParam().getParams()[1].m_strValeur;
            return EcranScripte::rafraichirValeurs(l);
        }
    } espion;
    espion.codes = e.codes;
    espion.toucheAuCycle = 2;
    espion.vu = &vu;
    EXPECT_EQ(Ouvrir(espion), 1);
    EXPECT_EQ(vu, "12") << "the third parameter's value of cycle 1 in the second row";
    EXPECT_NE(inst.Debug().find("ID Ecran : 42"), std::string::npos);
}

TEST_F(LectureParamTest, ScreenWithoutRefreshOpensPausedAndWaitsForF2OnTheVirtualClock) {
    Mode(1);
    EcranScripte e;
    e.setRefresh('0');
    const uint64_t debut = rt::NowMs();
    // Static because the timer procedure is a plain function pointer: its lambda can capture
    // nothing.
    static HWND fenetre;
    Display().Do("note the window", [] { fenetre = pNewFenParam ? pNewFenParam->GetHandle() : nullptr; });
    // With no window given, SetTimer picks the identifier itself, and KillTimer needs that
    // returned value. The timer repeats until killed.
    UINT_PTR t = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
        EXPECT_NE(fenetre, nullptr);
        PostMessageA(fenetre, WM_KEYDOWN, VK_F2, 1);
        PostMessageA(fenetre, WM_KEYUP, VK_F2, 1);
    });
    EXPECT_EQ(Ouvrir(e), 1);
    KillTimer(nullptr, t);
    EXPECT_GE(rt::NowMs() - debut, 10000u);
    // Had the screen started unpaused, the key of cycle 3 would have ended the loop before the 10
    // seconds were over.
    EXPECT_EQ(e.cycles, 3) << "no cycle before F2";
    EXPECT_EQ(touche, 112);
}

TEST_F(LectureParamTest, EverythingFilteredShowsTheMessageAndAnswersOneWithoutKey) {
    Mode(1);
    EcranScripte e;
    // Both codes are filtered out, which leaves no row to show, so the message opens in place of
    // the window and Enter closes it.
    e.codes = {2, 51};
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN);
    EXPECT_EQ(Ouvrir(e), 1);
    EXPECT_EQ(touche, 0);
    EXPECT_EQ(e.cycles, 0);
}

TEST_F(LectureParamTest, AScreenThatCannotBeLoadedOrAFailedCycleAnswersZero) {
    Mode(0);
    EcranScripte e;
    e.charge = false;
    EXPECT_EQ(Ouvrir(e, 5), 0);
    EXPECT_EQ(touche, 0);
    EXPECT_NE(inst.Debug().find("Closing COM session"), std::string::npos);

    // Restarts the capture so that the closing message of the first opening cannot satisfy the
    // search made for the second.
    rt::StartDebugCapture();
    EcranScripte f;
    // Cycle 1 succeeds, so the failure comes with the window already open, and before the key of
    // cycle 3.
    f.echecAuCycle = 2;
    EXPECT_EQ(Ouvrir(f, 5), 0);
    EXPECT_EQ(touche, 0);
    EXPECT_EQ(pNewFenParam, nullptr);
    const std::string d = inst.Debug();
    EXPECT_NE(d.find("Type incohérent"), std::string::npos);
    EXPECT_NE(d.find("Closing COM session"), std::string::npos) << "the session is closed on failure too";
}

TEST_F(LectureParamTest, PreparationSetsTheContextAndAsksTheScreenOnlyWithAHandle) {
    Mode(0);
    EcranScripte e;
    EXPECT_EQ(PreparerMPM("MESUREPARAMETRES_X", 0, "ZK", "NRC16", "INJ", e), MPM_CR_AUCUN_ECRAN);
    EXPECT_EQ(e.prepare, "") << "handle 0 asks nothing of the screen";
    EXPECT_EQ(ContexteCom::getCodeVehicule(), "ZK");
    // An empty string in place of NRC16 turns degraded mode on and the ZI reading off.
    EXPECT_EQ(PreparerMPM("MESUREPARAMETRES_X", 5, "ZK", "", "INJ", e), MPM_CR_PREPARE);
    EXPECT_EQ(e.prepare, "MESUREPARAMETRES_X");
    EXPECT_TRUE(InfosCalculateur::Courant().getModeDegrade());
    EXPECT_FALSE(InfosCalculateur::Courant().getLectureZI());
    EXPECT_TRUE(InfosCalculateur::Courant().getDialogueCom());
    e.accepte = false;
    // The screen refuses, yet both flags have followed the new NRC16: they are worked out on each
    // call, whatever the screen answers.
    EXPECT_EQ(PreparerMPM("MESUREPARAMETRES_X", 5, "ZK", "NRC16", "INJ", e), MPM_CR_ID_SCREEN_NOT_FOUND);
    EXPECT_FALSE(InfosCalculateur::Courant().getModeDegrade());
    EXPECT_TRUE(InfosCalculateur::Courant().getLectureZI());
    // An empty screen name gives the same answer as handle 0, even with handle 5.
    EXPECT_EQ(PreparerMPM("", 5, "ZK", "NRC16", "INJ", e), MPM_CR_AUCUN_ECRAN);
    ResetMPM();
    EXPECT_EQ(ContexteCom::getCodeVehicule(), "");
}

TEST_F(LectureParamTest, SimulatedModeReplacesOnlyTheVehicleOfItsPair) {
    Mode(1);
    inst.WriteSetup("PathFichSimu=SIMU\\\n");
    inst.WriteFile("SIMU/MPMSIMU.INI", "[MPM]\r\nCODE_VEHICULE=ZK\r\nCODE_REMPLACEMENT=ZKB\r\n");
    EcranScripte e;
    // ZB9 is not the CODE_VEHICULE of the file, and the context then holds no vehicle at all, not
    // ZB9.
    EXPECT_EQ(PreparerMPM("MESUREPARAMETRES_X", 0, "ZB9", "NRC16", "INJ", e), MPM_CR_AUCUN_ECRAN);
    EXPECT_EQ(ContexteCom::getCodeVehicule(), "");
    EXPECT_EQ(PreparerMPM("MESUREPARAMETRES_X", 0, "ZK", "NRC16", "INJ", e), MPM_CR_AUCUN_ECRAN);
    EXPECT_EQ(ContexteCom::getCodeVehicule(), "ZKB");
}

} // namespace
