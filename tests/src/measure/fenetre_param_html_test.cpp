// The HTML parameter screen and window on the headless display: the values pushed into the live
// page by script and stored as samples, the screen text, the recording keys, its period and bar,
// and the acquisition loop with a scripted measurement.
#include "base/CProgBar.h"
#include "com/COM_Manager.h"
#include "db/MPMEcran.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "measure/CGestionMPM.h"
#include "measure/PreparationMPM.h"
#include "measure/TEcranParam.h"
#include "measure/TFenetreParamHtml.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "support/screen.h"
#include "winlib/textwindow.h"
#include "xml/MpmXmlLogger48.h"

#include <gtest/gtest.h>

namespace {

// MpmPeriode=5 gives the recording tests their five seconds, and the HTML directory is where the
// first test looks for its page.
const char* kSetup = "PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MPM\\MEMO\nPathMpmHTMLGraph=MPM\\HTML\n"
                     "PathXML=XML\\\nPathXML2Txt=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\nMpmPeriode=5\n";

// The label source "@T" + id and the unit "u" come back in the trace text as "@TREGIME|780|u$".
TParamIHM Param(const std::string& id, const std::string& valeur, float nombre, int texte, int discret, int32_t temps) {
    TParamIHM p;
    p.m_strIdentifiant = id;
    p.m_strCodeLibelle = "@T" + id;
    p.m_strValeur = valeur;
    p.m_fValeur = nombre;
    p.m_bIsString = texte;
    p.m_bDiscval = discret;
    p.m_strUnite = "u";
    p.m_iTemps = temps;
    return p;
}

// A number, a missing value, a text and a discrete value.
TTabParamIHM Quatre(int32_t temps) {
    // The times are spread by 1000, so the mean of a set is temps + 1500: Quatre(1000) has 2500
    // and Quatre(3000) has 4500. The sample times expected below rest on this.
    return {Param("REGIME", "780", 780, 0, 0, temps), Param("TEMP", "???", 0, 0, 0, temps + 1000),
            Param("VERSION", "NRC16", 0, 1, 0, temps + 2000), Param("EMBRAYAGE", "Relâché", 1, 1, 1, temps + 3000)};
}

// A plain visible window that lends its handle and device context to the screen, so that the
// screen can be tested without the parameter window.
class Hote : public TWindow {
public:
    Hote() : TWindow(nullptr, "hote") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
};

// The main window that receives the screen texts.
class Principale : public TWindow {
public:
    Principale() : TWindow(nullptr, "principale") {}
    // lp is the address of a string held by the sender, so the text is copied while the message is
    // being handled. The message then goes on to the base class like the others.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kMsgEcranParam && wp == kEcranParamTexte)
            textes.push_back(*reinterpret_cast<const std::string*>(lp));
        return TWindow::WindowProc(msg, wp, lp);
    }
    std::vector<std::string> textes;
};

// The content of a JavaScript string literal read back.
std::string LireLitteral(const std::string& s) {
    // Undoes the escapes from left to right: \n and \r become control characters, \x takes two hex
    // digits, and another escaped character stands for itself. For example \x01 gives the byte 1
    // and skips both digits. A backslash that ends the text is copied as it is.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

class FenetreParamHtmlTest : public ScreenTest {
protected:
    // The setup is written before the manager is dropped, so the next getInstance starts under
    // these paths. The main window is created before it is registered, as the screens send their
    // texts to it.
    void SetUp() override {
        inst.CopyDemo();
        inst.WriteSetup(kSetup);
        CGestionMPM::freeInstance();
        ASSERT_TRUE(principale.Create());
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(&principale);
    }
    // The parameter window is closed while the main window is still registered. The registration
    // is then cleared because principale ends with the fixture, and both singletons are dropped so
    // that a test does not inherit a log or a COM manager.
    void TearDown() override {
        FermerNewFenetreParamHtml();
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        CGestionMPM::freeInstance();
        COM_Manager_Factory::freeInstance();
    }
    // The manager's log started on the records, recording.
    static CGestionMPM* Log(const TTabParamIHM& params, int enregistrement = 1) {
        // The date, the time and three of the attributes make the page name that the first test
        // expects, 20240131_0942_DEMO_VF7_NRC16, so they are set before the log is started.
        CGestionMPM* m = CGestionMPM::getInstance();
        m->InitAttibuts("ZK", "DEMO", "VF7", "INJ", "NRC16");
        m->setInfoDivers("20240131", "0942", "01.00");
        EXPECT_EQ(m->InitializeLog(params), 1);
        m->m_bEnregistrement = enregistrement;
        return m;
    }
    // Gives each sample as "time:value". Without a logger the result is empty, just as for a
    // channel with no sample; with one, voie must be an existing channel.
    static std::vector<std::string> Echantillons(int voie) {
        std::vector<std::string> v;
        CGestionMPM* m = CGestionMPM::getInstance();
        if (!m->m_pMpmLogger) return v;
        for (const auto& s : m->m_pMpmLogger->Channels()[static_cast<size_t>(voie)].samples)
            v.push_back(std::to_string(s.time) + ":" + s.value);
        return v;
    }
    std::vector<std::string> Scripts() {
        std::vector<std::string> scripts;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script") scripts.push_back(e.text);
        return scripts;
    }
    // Takes the events whose kind begins with "open", in the order they happened, as kind and
    // target.
    std::vector<std::string> Pages() {
        std::vector<std::string> pages;
        for (const auto& e : Display().HtmlEvents())
            if (e.what.rfind("open", 0) == 0) pages.push_back(e.what + " " + e.text);
        return pages;
    }
    // Positions count from 0, so position 1 is the F2 key.
    static std::string Libelle(int position, int label) {
        return "F" + std::to_string(position + 1) + " " + KeyLabelText(label);
    }

    Principale principale;
    Hote hote;
};

TEST_F(FenetreParamHtmlTest, EveryRefreshPushesEachValueAndStoresASample) {
    const TTabParamIHM params = Quatre(1000);
    Log(params);
    ASSERT_TRUE(hote.Create());
    {
        // The screen lives in this inner block because its destruction removes the page, which the
        // last line of the test checks. The scripts and samples are read after it has gone.
        TEcranParamHtml ecran("Outil", "NRC16");
        ecran.initParametres(params);
        ecran.setTitre("Titre", 0, "@TTitre");
        TClientDC dc(hote.GetHandle());
        ecran.InitGeometrie(dc, TRect(0, 56, 800, 564));
        EXPECT_EQ(ecran.ShowHtmlZone(dc, hote.GetHandle()), 1);
        const std::string page = CGestionMPM::getInstance()->getPathFileName(5, ".htm");
        // An empty page is opened first and the real one after it; the order is part of the check.
        EXPECT_EQ(Pages(), (std::vector<std::string>{"open about:blank", "open " + page}));
        EXPECT_TRUE(inst.Exists("MPM/HTML/20240131_0942_DEMO_VF7_NRC16.htm"));
        EXPECT_NE(inst.ReadFile("MPM/HTML/20240131_0942_DEMO_VF7_NRC16.htm").find("updateValueEx"), std::string::npos);

        // The first refresh counts as a change although no value changed since construction.
        EXPECT_EQ(ecran.MajValeurs(params), 1);
        // The trace is the title source, then label, value and unit for each record, each part
        // closed by $.
        EXPECT_EQ(ecran.getTexteTrace(),
                  "@TTitre$@TREGIME|780|u$@TTEMP|???|u$@TVERSION|NRC16|u$@TEMBRAYAGE|Relâché|u$");
        EXPECT_EQ(ecran.getParams()[1].m_bIsString, 1) << "a missing value makes a text";
        // Unchanged: the same text, but every value pushed and stored again, at the mean time.
        EXPECT_EQ(ecran.MajValeurs(Quatre(3000)), 0);
        TTabParamIHM autre = Quatre(5000);
        autre[0].m_strValeur = "812";
        autre[0].m_fValeur = 812;
        EXPECT_EQ(ecran.MajValeurs(autre), 1);
        // Refreshes send nothing: the screen reaches the trace once, when stored or left.
        EXPECT_TRUE(principale.textes.empty());
        // Sends the text of the latest refresh, so the one message carries 812 and not 780.
        ecran.TexteTrace().EnvoieSiAucun();
        EXPECT_EQ(
            principale.textes,
            (std::vector<std::string>{"@TTitre$@TREGIME|812|u$@TTEMP|???|u$@TVERSION|NRC16|u$@TEMBRAYAGE|Relâché|u$"}));
    }
    const std::vector<std::string> scripts = Scripts();
    ASSERT_EQ(scripts.size(), 12u);
    EXPECT_EQ(scripts[0], "javascript: updateValueEx('0', '780');");
    EXPECT_EQ(scripts[1], "javascript: updateValueEx('1', '');");
    EXPECT_EQ(scripts[2], "javascript: updateValueEx('2', 'NRC16');");
    EXPECT_EQ(scripts[3], "javascript: updateValueEx('3', 'Relâché');");
    EXPECT_EQ(scripts[8], "javascript: updateValueEx('0', '812');");
    // The mean times are 2500, 4500 and 6500, and samples count from the first one: 0, 2000 and
    // 4000. The four channels share these times although their records were read at different
    // moments.
    EXPECT_EQ(Echantillons(0), (std::vector<std::string>{"0:780.000000", "2000:780.000000", "4000:812.000000"}));
    EXPECT_EQ(Echantillons(1), (std::vector<std::string>{"0:", "2000:", "4000:"}));
    EXPECT_EQ(Echantillons(2), (std::vector<std::string>{"0:0", "2000:0", "4000:0"})) << "a text as its index";
    EXPECT_EQ(Echantillons(3), (std::vector<std::string>{"0:1.000000", "2000:1.000000", "4000:1.000000"}));
    EXPECT_FALSE(inst.Exists("MPM/HTML/20240131_0942_DEMO_VF7_NRC16.htm")) << "the screen removes its page";
}

TEST_F(FenetreParamHtmlTest, WithoutParametersOnlyTheTitleSourceIsSent) {
    // The log has one channel although the screen has no record, so the last check can show that
    // nothing was stored in it.
    Log({Param("REGIME", "780", 780, 0, 0, 0)});
    TEcranParamHtml ecran("Outil", "NRC16");
    ecran.initParametres({});
    ecran.setTitre("", 0, "@TTitre");
    // The first refresh returns 1 even with nothing to show, and the second returns 0.
    EXPECT_EQ(ecran.MajValeurs({}), 1);
    EXPECT_EQ(ecran.MajValeurs({}), 0);
    ecran.TexteTrace().EnvoieSiAucun();
    EXPECT_EQ(principale.textes, (std::vector<std::string>{"@TTitre$"}));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(Echantillons(0).empty());
}

TEST_F(FenetreParamHtmlTest, AValueReachesThePageFieldAsItWasReadAndAShortArrayIsTakenAsItIs) {
    // Holds what could end the literal, the script or the line: both quotes, a backslash, line
    // ends, a closing script tag and a control character, with bytes above 127 besides. Keep a
    // letter in front, since the loop below looks at the character before each quote.
    const std::string valeur = "a'b\"c\\d\n</script>\r\x01\x81 é";
    TTabParamIHM params = {Param("A", "0", 0, 1, 0, 0), Param("B", "0", 0, 1, 0, 0)};
    Log(params);
    ASSERT_TRUE(hote.Create());
    TEcranParamHtml ecran("Outil", "NRC16");
    ecran.initParametres(params);
    TClientDC dc(hote.GetHandle());
    ecran.InitGeometrie(dc, TRect(0, 56, 800, 564));
    ecran.ShowHtmlZone(dc, hote.GetHandle());
    // The screen was built for two records and now gets one: a single script must come out.
    params.pop_back();
    params[0].m_strValeur = valeur;
    EXPECT_EQ(ecran.MajValeurs(params), 1);
    const std::vector<std::string> scripts = Scripts();
    ASSERT_EQ(scripts.size(), 1u) << "the shorter array only";
    const std::string debut = "javascript: updateValueEx('0', '";
    ASSERT_EQ(scripts[0].rfind(debut, 0), 0u) << scripts[0];
    // Cuts away the known start and the three closing characters "');", which leaves the escaped
    // value alone.
    const std::string litteral = scripts[0].substr(debut.size(), scripts[0].size() - debut.size() - 3);
    EXPECT_EQ(scripts[0].substr(scripts[0].size() - 3), "');");
    EXPECT_EQ(litteral.find_first_of("\n\r\x01"), std::string::npos) << litteral;
    EXPECT_EQ(litteral.find("</"), std::string::npos) << litteral;
    for (size_t i = 0; i < litteral.size(); ++i)
        if (litteral[i] == '"' || litteral[i] == '\'') {
            EXPECT_EQ(litteral[i - 1], '\\') << litteral;
        }
    // The checks above show that the literal does not break the script; this one shows that the
    // page would read back the same value.
    EXPECT_EQ(LireLitteral(litteral), valeur);
}

class FenetreOuverte : public FenetreParamHtmlTest {
protected:
    void Ouvrir() {
        const TTabParamIHM params = {Param("REGIME", "780", 780, 0, 0, 0)};
        // The log is started with recording off, so that F2 is what turns it on.
        Log(params, 0);
        fenetre = new TFenetreParamHtml(&principale, params, "Outil", "NRC16");
        // The window writes its ending key here. The value stays 0 while the window is running,
        // and Attendre relies on that.
        fenetre->m_pToucheSortie = &touche;
        ASSERT_TRUE(fenetre->Create());
        fenetre->ShowWindow(SW_SHOW);
        ::SetFocus(fenetre->GetHandle());
    }
    // The window is deleted before the base fixture clears the main window, its parent, and the
    // manager. If Ouvrir was not reached the pointer is null and delete does nothing.
    void TearDown() override {
        delete fenetre;
        FenetreParamHtmlTest::TearDown();
    }
    bool Attendre(uint64_t ms) {
        return RunUntil([this] { return touche != 0; }, ms);
    }
    TFenetreParamHtml* fenetre = nullptr;
    int touche = 0;
};

TEST_F(FenetreOuverte, F2RecordsUntilF2AgainAndTheLogStays) {
    Ouvrir();
    // Its page shown: until then the help says that only the way out is offered.
    EXPECT_TRUE(RunUntil([this] { return fenetre->Page().Shown() == rt::HtmlShown::Shown; }, 3000));
    EXPECT_EQ(fenetre->GetKeyText(1), Libelle(1, 51));
    EXPECT_EQ(fenetre->getEcranParamHtml().getAide(), "Appuyez sur F2 pour démarrer l'enregistrement");
    EXPECT_FALSE(fenetre->getBarre()->IsWindowVisible());
    EXPECT_EQ(fenetre->IsValidVisible(), 0);
    // Enter, Up and Down come before F2 and must have no effect: touche is still 0 when the state
    // is read during the recording.
    Press(VK_RETURN);
    Press(VK_UP);
    Press(VK_DOWN);
    Press(VK_F2);
    std::vector<std::string> vu;
    // Queued between the two F2 presses, so it sees the window while it records. The values are
    // copied out because the second F2 changes them.
    Display().Do("recording", [&] {
        vu = {fenetre->GetKeyText(1), fenetre->getEcranParamHtml().getAide(),
              fenetre->getBarre()->IsWindowVisible() ? "bar" : "no bar",
              std::to_string(CGestionMPM::getInstance()->m_bEnregistrement), std::to_string(touche)};
    });
    Press(VK_F2);
    EXPECT_TRUE(Attendre(3000));
    EXPECT_EQ(vu, (std::vector<std::string>{Libelle(1, 52), "Enregistrement en cours", "bar", "1", "0"}));
    // Ending with F2 gives the code of Enter, 13, and turns the recording off, while the log
    // itself is kept.
    EXPECT_EQ(touche, 13);
    EXPECT_EQ(fenetre->GetKeyText(1), Libelle(1, 51));
    EXPECT_EQ(CGestionMPM::getInstance()->m_bEnregistrement, 0);
    EXPECT_NE(CGestionMPM::getInstance()->m_pMpmLogger, nullptr) << "kept for the graph";
    EXPECT_EQ(fenetre->getGardeFocus(), 0);
}

TEST_F(FenetreOuverte, ThePeriodEndsTheRecordingAndALateTickMovesTheBarFurther) {
    Ouvrir();
    uint64_t debut = 0;
    // The start time is taken when the queue reaches F2, not when the test queues it.
    Display().Do("F2", [&] { debut = rt::NowMs(); });
    Press(VK_F2);
    std::vector<int> positions;
    Display().WaitFor("one second", [&] { return fenetre->getSecondes() == 1; });
    // The clock jumps by 2500 ms shortly after the first second, to about 3.5 s. The next tick
    // must then set the bar to 3 and not 2: the position follows the clock, not the number of
    // ticks.
    Display().Do("late", [&] {
        positions.push_back(fenetre->getBarre()->GetPosition());
        rt::AdvanceClock(2500);
    });
    Display().WaitFor("the late tick", [&] { return fenetre->getSecondes() > 1; });
    Display().Do("bar", [&] { positions.push_back(fenetre->getBarre()->GetPosition()); });
    EXPECT_TRUE(Attendre(20000));
    EXPECT_EQ(touche, 13);
    EXPECT_EQ(positions, (std::vector<int>{1, 3}));
    EXPECT_EQ(fenetre->getSecondes(), 5);
    EXPECT_EQ(fenetre->getBarre()->GetRange(), 5);
    // The recording lasts at least the period of 5 s and less than one second more, in spite of
    // the jump.
    EXPECT_GE(rt::NowMs() - debut, 5000u);
    EXPECT_LT(rt::NowMs() - debut, 6000u);
    EXPECT_EQ(CGestionMPM::getInstance()->m_bEnregistrement, 1) << "ended by the period, still recording";
}

TEST_F(FenetreOuverte, F1WhileRecordingDropsTheLog) {
    Ouvrir();
    Press(VK_F2);
    // A sample is stored first, so that the count of 0 at the end proves that the log was dropped.
    Display().Do("a sample", [] { CGestionMPM::getInstance()->StoreMpmData(0, 0, "780.000000", 10); });
    Press(VK_F1);
    EXPECT_TRUE(Attendre(3000));
    // 112 is the code of F1.
    EXPECT_EQ(touche, 112);
    EXPECT_EQ(CGestionMPM::getInstance()->m_pMpmLogger, nullptr);
    EXPECT_EQ(CGestionMPM::getInstance()->m_lNbEchantillons, 0);
}

TEST_F(FenetreOuverte, F7RefusedKeepsTheFocusAndTheRecordingConfirmedDropsTheLog) {
    Ouvrir();
    Press(VK_F2);
    Press(VK_F7);
    // The answer waits until the question is on top; sent earlier, the key would go to the
    // parameter window. F4 refuses and F3 confirms.
    Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Press(VK_F4);
    std::vector<int> vu;
    Display().Do("after no", [&] {
        // After the refusal no ending key is set, the focus is still to be kept and the recording
        // goes on: 0, 1, 1.
        vu = {touche, fenetre->getGardeFocus(), CGestionMPM::getInstance()->m_bEnregistrement};
    });
    // The second F7 needs the focus back on the window, so the test waits for it before pressing.
    Display().WaitFor("focus back", [&] { return ::GetFocus() == fenetre->GetHandle(); });
    Press(VK_F7);
    Display().WaitFor("the question again", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Press(VK_F3);
    EXPECT_TRUE(Attendre(4000));
    EXPECT_EQ(vu, (std::vector<int>{0, 1, 1}));
    // 118 is the code of F7, given once the question is confirmed.
    EXPECT_EQ(touche, 118);
    EXPECT_EQ(CGestionMPM::getInstance()->m_pMpmLogger, nullptr);
}

// A measurement whose cycles follow a script: values of the cycle number, an action at a cycle.
class MesureScriptee : public MpEcu {
public:
    // Cycles count from 1, so -1 in echecAuCycle or toucheAuCycle means that the event does not
    // occur. The failing cycle returns before it moves the clock or touches a value. In the others
    // the value tells its origin: cycle 3 and parameter 1 give 31.
    int rafraichirValeurs(ListeParametres& liste) override {
        ++cycles;
        if (cycles == echecAuCycle) return 0;
        // Each cycle costs 200 ms of the test clock, which makes five cycles a second.
        rt::AdvanceClock(200);
        for (int i = 0; i < liste.Taille(); ++i) {
            liste[i].m_strValeur = std::to_string(cycles * 10 + i);
            liste[i].m_fValeur = static_cast<float>(cycles * 10 + i);
            liste[i].m_iTemps = static_cast<int32_t>(GetTickCount());
        }
        // The key is sent from within the cycle, as if pressed while measuring. The global pointer
        // is tested because it is null when no window is open. By default this is F2 at cycle 2,
        // which starts the recording.
        if (cycles == toucheAuCycle && pNewFenParamHtml) {
            pNewFenParamHtml->SendMessageA(WM_KEYDOWN, touche, 1);
            pNewFenParamHtml->SendMessageA(WM_KEYUP, touche, 1);
        }
        return 1;
    }
    int cycles = 0;
    int echecAuCycle = -1;
    int toucheAuCycle = 2;
    UINT touche = VK_F2;
};

// The least a COM manager needs for these tests; the flag chooses between simulated and real mode,
// which decides whether the end of the acquisition closes the session.
class Com : public COM_Manager {
public:
    explicit Com(int simu) : m_iSimu(simu) {}
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    void Run(List_IdCard*) override {}
    int IsModeSimu() override { return m_iSimu; }
    int m_iSimu;
};

// One parameter for each error code, named P0, P1 and so on. Code 0 is kept by the acquisition,
// while 2 and 51 are the codes that the filter test expects to see removed.
ListeParametres Liste(std::initializer_list<uint8_t> codes) {
    ListeParametres l;
    int i = 0;
    for (uint8_t code : codes) {
        TParam p;
        p.m_strIdentifiant = "P" + std::to_string(i);
        p.m_strLibelle = "@TParam " + std::to_string(i++);
        p.m_cCodeErreur = code;
        l.Ajouter(p);
    }
    return l;
}

TEST_F(FenetreParamHtmlTest, TheAcquisitionRecordsUntilThePeriodEnds) {
    COM_Manager_Factory::setInstance(new Com(1));
    CGestionMPM* m = CGestionMPM::getInstance();
    m->InitAttibuts("ZK", "DEMO", "VF7", "INJ", "NRC16");
    m->setInfoDivers("20240131", "0942", "01.00");
    MesureScriptee mesure;
    // Starts at -1, a value none of these tests expects, so the checks prove that the call wrote
    // the ending key.
    int touche = -1;
    EXPECT_EQ(OuvrirFenetreMpmHtml(&touche, 0, "NRC16", mesure, Liste({0, 0})), 1);
    EXPECT_EQ(touche, 13);
    EXPECT_EQ(pNewFenParamHtml, nullptr);
    EXPECT_EQ(bSourisAttente, 1);
    ASSERT_NE(m->m_pMpmLogger, nullptr);
    EXPECT_EQ(m->m_pMpmLogger->Channels().size(), 2u);
    // Five seconds at 200 ms a cycle make 25 cycles; the bound of 20 leaves room for the start and
    // the end of the recording.
    EXPECT_GE(m->m_lNbEchantillons, 20) << "about five cycles a second for five seconds";
    // The counter goes up once per cycle and not once per value, so it equals the samples of one
    // channel.
    EXPECT_EQ(Echantillons(1).size(), static_cast<size_t>(m->m_lNbEchantillons));
    EXPECT_NE(inst.Debug().find("HANDLE_NULL"), std::string::npos);
    EXPECT_EQ(inst.Debug().find("Closing COM session"), std::string::npos) << "simulated mode";
}

TEST_F(FenetreParamHtmlTest, EverythingFilteredShowsTheMessageWithoutLog) {
    COM_Manager_Factory::setInstance(new Com(1));
    MesureScriptee mesure;
    int touche = -1;
    // Arranged before the call, because the call does not return until the message has been
    // closed.
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN);
    // With nothing left to measure the call still returns 1 and gives the key of F1, 112, without
    // running a cycle.
    EXPECT_EQ(OuvrirFenetreMpmHtml(&touche, 0, "NRC16", mesure, Liste({2, 51})), 1);
    EXPECT_EQ(touche, 112);
    EXPECT_EQ(mesure.cycles, 0);
    EXPECT_EQ(CGestionMPM::getInstance()->m_pMpmLogger, nullptr);
}

TEST_F(FenetreParamHtmlTest, AFailedCycleClosesTheWindowAndTheSession) {
    COM_Manager_Factory::setInstance(new Com(0));
    MesureScriptee mesure;
    // Two cycles succeed and the third fails. No key is sent, so the recording never starts and
    // its period cannot be what ends the window.
    mesure.echecAuCycle = 3;
    mesure.toucheAuCycle = -1;
    int touche = -1;
    // A failure is told apart by the result 0 together with touche at 0, where a normal end gives
    // 1 and a key code.
    EXPECT_EQ(OuvrirFenetreMpmHtml(&touche, 5, "NRC16", mesure, Liste({0})), 0);
    EXPECT_EQ(touche, 0);
    EXPECT_EQ(pNewFenParamHtml, nullptr);
    EXPECT_NE(inst.Debug().find("Closing COM session"), std::string::npos) << "closed on failure too";
}

} // namespace
