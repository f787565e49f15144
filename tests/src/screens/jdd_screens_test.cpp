// The fault-journal screens of request 49: the choice of layout, the message of an empty journal,
// the rows of a first-layout journal, its list and the context page of a row.
#include "cards/ServiceAnswers.h"
#include "cards/VehicleRequests.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/t2kwindow.h"
#include "main_window_fixture.h"
#include "measure/TFenetreBis.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "screens/JddScreens.h"
#include "support/databases.h"
#include "winlib/menudialog.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

std::string Dictionnaire() {
    // The literal is split after \xE9 because the letters "fa" that follow are hex digits and
    // would be read as part of the escape. The star in the two message phrases is absent from the
    // messages expected below.
    std::string d = "24901\t* km\n82571\t*Erreur de communication\n11833\tAucun d\xE9"
                    "faut*\n";
    for (long n : {473L,    2143L,   4525L,   4545L,   8921L,   10069L,  14053L,  29483L,  36366L,  43299L,
                   45057L,  83600L,  83601L,  100139L, 103111L, 109741L, 109742L, 109743L, 109744L, 109745L,
                   109746L, 109747L, 109748L, 109749L, 109750L, 145734L, 145735L, 145737L, 145920L, 147907L})
        d += std::to_string(n) + "\tp" + std::to_string(n) + "\n";
    return d;
}

// Builds one event whose four values are shown by position: 12 as "12 V", cle as the key state,
// 255 as "---", and 0x5A, which is 90, as a temperature in degrees C. The memset comes first
// because the memcpy brings no terminator, so the code must be shorter than m_codedef.
JDD_Defaut Entree(const char* code, int apparition, uint32_t km, uint8_t cle = 0) {
    JDD_Defaut d;
    std::memset(d.m_codedef, 0, sizeof d.m_codedef);
    std::memcpy(d.m_codedef, code, std::strlen(code));
    d.m_apparition = apparition;
    d.m_kmapparition = km;
    d.m_textes = std::string("défaut ") + code + (apparition ? " +" : " -");
    d.m_nbva = 4;
    d.m_tVarAss[0] = {1, {12, 0, 0, 0}};
    d.m_tVarAss[1] = {1, {cle, 0, 0, 0}};
    d.m_tVarAss[2] = {1, {255, 0, 0, 0}};
    d.m_tVarAss[3] = {2, {0x5A, 0, 0, 0}};
    return d;
}

// Keeps m_nbdefauts equal to the number of stored events, so a test that wants the two to disagree
// passes its own count.
JDD_Data Journal(std::initializer_list<JDD_Defaut> entrees) {
    JDD_Data j;
    j.m_kmtotal = 56762;
    for (const JDD_Defaut& e : entrees)
        j.m_pDefauts.push_back(e);
    j.m_nbdefauts = static_cast<uint32_t>(j.m_pDefauts.size());
    return j;
}

class JddScreensTest : public MainWindowTest {
protected:
    // The dictionary is written before the main window is set up, so the phrases are there when it
    // starts. The client history is shared static state and is emptied on both sides of a test.
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", Dictionnaire());
        FacadeClientHistoric::Clear();
        MainWindowTest::SetUp();
        dispatcher.ready = false;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        FacadeClientHistoric::Clear();
    }
    IdCard* Card(const JDD_Data& journal, int com = 0, int nack = 0) {
        auto* request = new ParamAfficherJDD;
        request->journal = journal;
        request->com_problem = com;
        request->journal_info = nack;
        return AddCard(request, IdCard::ENGINE);
    }
    // Takes the route by notification, with the card list passed as a pointer in the LPARAM; some
    // tests call main->DisplayJDD directly instead, to show one given card, even twice.
    void Dispatch() { main->NotifyRequest(0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    static StatusAfficherJDD* Answer(IdCard* card) { return AnswerAs<StatusAfficherJDD>(card); }
    // Both checks are needed: a step left over means that the screens closed before the script was
    // played out, even if no step failed.
    void Done() {
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
};

TEST_F(JddScreensTest, AnAppearanceAndTheDisappearanceOfItsCodeMakeOneRow) {
    // Indices point into the journal's events, and -1 marks a side with no event.
    struct Cas {
        JDD_Data journal;
        std::vector<int> apparitions, disparitions;
        std::vector<std::string> kmApparition, kmDisparition, etats;
    };
    // In the first case event 0 opens a row, event 1 closes it as it has the same code, and event
    // 2 opens a second row, giving apparitions {0, 2} and disparitions {1, -1}. The state is
    // p10069 when the row has a disappearance, p8921 otherwise.
    const Cas cas[] = {
        {Journal({Entree("1234", 1, 1000), Entree("1234", 0, 1500), Entree("5678", 1, 2000)}),
         {0, 2},
         {1, -1},
         {"1000 km", "2000 km"},
         {"1500 km", "---"},
         {"p10069", "p8921"}},
        // A disappearance followed by an appearance of its code: two rows.
        {Journal({Entree("1234", 0, 1500), Entree("1234", 1, 2000)}),
         {-1, 1},
         {0, -1},
         {"---", "2000 km"},
         {"1500 km", "---"},
         {"p10069", "p8921"}},
        // Letter case plays no part in pairing; an unknown mileage shows "---"; the fault has
        // disappeared all the same.
        {Journal({Entree("12ab", 1, JDD_Data::kKmInconnu), Entree("12AB", 0, JDD_Data::kKmInconnu)}),
         {0},
         {1},
         {"---"},
         {"---"},
         {"p10069"}},
        // Two appearances of one code, then a disappearance of another.
        {Journal({Entree("1234", 1, 10), Entree("1234", 1, 20), Entree("9999", 0, 30)}),
         {0, 1, -1},
         {-1, -1, 2},
         {"10 km", "20 km", "---"},
         {"---", "---", "30 km"},
         {"p8921", "p8921", "p10069"}},
    };
    for (const Cas& c : cas) {
        const LignesJDD l = LignesJournalJDD(c.journal, c.journal.m_nbdefauts, "* km");
        EXPECT_EQ(l.apparitions, c.apparitions);
        EXPECT_EQ(l.disparitions, c.disparitions);
        EXPECT_EQ(l.kmApparition, c.kmApparition);
        EXPECT_EQ(l.kmDisparition, c.kmDisparition);
        EXPECT_EQ(l.etats, c.etats);
        EXPECT_EQ(static_cast<int>(l.codes.size()), l.Nombre());
        EXPECT_EQ(l.libelles[0], c.journal.m_pDefauts[0].m_textes);
    }
    // A count above the array reads no further than the array.
    JDD_Data court = Journal({Entree("1234", 1, 10)});
    EXPECT_EQ(LignesJournalJDD(court, 40, "km").Nombre(), 1);
}

TEST_F(JddScreensTest, AnEmptyJournalShowsWhyAndAnswersItsKey) {
    struct Cas {
        int com, nack;
        UINT touche;
        const char* message;
        int cle;
    };
    // A journal_info of 1 takes precedence over the plain communication error, although
    // com_problem is 1 in both cases. With both at 0 the journal is simply empty. F7 needs no
    // confirmation box here, unlike on the list.
    const Cas cas[] = {
        {1, 1, VK_F1, "p145734\np145735\np2143\np145920\np145737\np147907", Key::_PREV},
        {1, 0, VK_F7, "Erreur de communication", Key::_RESTART},
        {0, 0, VK_F1,
         "Aucun d\xE9"
         "faut",
         Key::_PREV},
    };
    for (const Cas& c : cas) {
        IdCard* card = Card(JDD_Data(), c.com, c.nack);
        std::string message;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { message = w.GetMessage(); });
        Press(c.touche);
        Dispatch();
        Done();
        EXPECT_EQ(message, c.message);
        ASSERT_NE(Answer(card), nullptr);
        EXPECT_EQ(Answer(card)->GetHitKey().code, c.cle);
        EXPECT_EQ(Answer(card)->item, 0);
        EXPECT_EQ(Answer(card)->retour, -1);
        dispatcher.cards.Flush();
    }
    EXPECT_EQ(Count("DisplayJDD(carte_cour)\n"), 3);
    EXPECT_EQ(Count(" Nack78 \n"), 1);
    EXPECT_EQ(Count("Erreur de communication \n"), 1);
    EXPECT_EQ(Count("Absence de defaut \n"), 1);

    // The message loops end: that is no key of the technician, and the answer carries none.
    IdCard* card = Card(JDD_Data());
    Display().WaitFor("the message", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    main->DisplayJDD(card);
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_UNDEFINED);
}

TEST_F(JddScreensTest, TheLayoutFlagChoosesTheScreens) {
    JDD_Data phase2 = Journal({Entree("1234", 1, 1000)});
    // Flag 0 leads to the second layout, which opens on a menu; the values 1 and 7 below both lead
    // to the first layout's list.
    phase2.m_iPhase = 0;
    IdCard* card = Card(phase2);
    PressWhenOnTop<TDlgMenuWindow>(VK_F1);
    Dispatch();
    Done();
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(Count("DisplayJDDPhase2(carte_cour)\n"), 1);
    EXPECT_EQ(Count("**** JDD : DisplayJDDPhase2 OUT ****\n\n"), 1);
    dispatcher.cards.Flush();

    for (int phase : {1, 7}) {
        JDD_Data j = Journal({Entree("1234", 1, 1000)});
        j.m_iPhase = phase;
        IdCard* c = Card(j);
        PressWhenOnTop<TJDDWindow>(VK_F1);
        Dispatch();
        Done();
        ASSERT_NE(Answer(c), nullptr);
        EXPECT_EQ(Answer(c)->GetHitKey().code, Key::_PREV);
        dispatcher.cards.Flush();
    }
    EXPECT_EQ(Count("DisplayJDD(carte_cour)\n"), 2);
    EXPECT_EQ(Count("AFFICHER_JDD\n"), 3);
}

TEST_F(JddScreensTest, TheListShowsTheTotalsAndTheRows) {
    JDD_Data j = Journal({Entree("1234", 1, 1000), Entree("1234", 0, 1500), Entree("5678", 1, 2000)});
    j.m_kmtotal = JDD_Data::kKmInconnu;
    j.m_jddplein = 255;
    IdCard* card = Card(j);
    std::string texte;
    int lignes = 0;
    // Read while the window is open, as the checks run after DisplayJDD has returned. A count of
    // -1 tells a missing list from an empty one.
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) {
        texte = ScreenText();
        lignes = w.GetList() ? w.GetList()->GetCount() : -1;
    });
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    main->DisplayJDD(card);
    Done();
    EXPECT_EQ(lignes, 2);
    for (const char* attendu : {"P103111", "P109741", "P29483", "---", "p473", "1000 km", "1500 km", "p10069"})
        EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << " in\n" << texte;
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_RESTART);
}

TEST_F(JddScreensTest, TheContextPageOfARowAndItsWayBack) {
    // These four events make three rows: row 0 pairs events 0 and 1, row 1 is event 2 alone, and
    // row 2 is event 3, a new appearance of 1234 after its first row was closed. The last argument
    // is the key state, which lets the two sides of a row be told apart.
    IdCard* card = Card(Journal({Entree("1234", 1, 1000, 1), Entree("1234", 0, 1500, 255), Entree("5678", 1, 2000, 2),
                                 Entree("1234", 1, 2500, 3)}));
    // The second row (5678): appearance only.
    std::vector<std::string> valeurs;
    std::string libelle;
    size_t historique = 0;
    PressWhenOnTop<TJDDWindow>(VK_DOWN);
    Press(VK_F6);
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        // Layout of the 21 values: 0 to 7 for the appearance, 8 to 15 for the disappearance, 16 to
        // 20 for the summary of the code.
        for (int i = 0; i < TJDDContextesWindow::kNbValeurs; ++i)
            valeurs.push_back(w.GetValue(i));
        libelle = w.GetFaultLabel();
        historique = FacadeClientHistoric::Entries().size();
    });
    Press(VK_F1);
    // Back on the list, on the same row; then the first row's page, left with F7.
    int ligne = -1;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) { ligne = w.GetItemChoisi(); });
    Press(VK_UP);
    Press(VK_F6);
    std::vector<std::string> premiere;
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        for (int i = 0; i < TJDDContextesWindow::kNbValeurs; ++i)
            premiere.push_back(w.GetValue(i));
        libelle += "|" + w.GetFaultLabel();
    });
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    main->DisplayJDD(card);
    Done();

    EXPECT_EQ(ligne, 1);
    // The page holds one history entry while it is open, and none may remain once the display has
    // ended.
    EXPECT_EQ(historique, 1u);
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
    // For the paired row the page takes the label of the disappearance, hence the minus sign after
    // 1234; the unpaired row shows that of its appearance.
    EXPECT_EQ(libelle, "défaut 5678 +|défaut 1234 -");
    ASSERT_EQ(valeurs.size(), 21u);
    EXPECT_EQ(valeurs[0], "12 V");
    EXPECT_EQ(valeurs[1], "p43299");
    EXPECT_EQ(valeurs[2], "---");
    EXPECT_EQ(valeurs[3], "90 \xB0"
                          "C");
    // The event carries four values, so the other four places of the appearance stay blank; with
    // no disappearance event, that side shows dashes instead.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(valeurs[i], "") << i;
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(valeurs[i], "---") << i;
    // The summary gives the mileages of the code's first row, those of its last row, then its
    // number of rows. 5678 has a single row, so the two pairs are the same.
    EXPECT_EQ((std::vector<std::string>(valeurs.begin() + 16, valeurs.end())),
              (std::vector<std::string>{"2000 km", "---", "2000 km", "---", "1"}));
    // The first row: key state 1 at appearance, unknown (255) at disappearance; its code has
    // two rows, the first paired, the last not.
    EXPECT_EQ(premiere[1], "p83600");
    EXPECT_EQ(premiere[9], "---");
    EXPECT_EQ(premiere[8], "12 V");
    // Code 1234 has a first row from 1000 to 1500 km and a last row at 2500 km, still open. The
    // count is 2, for rows, though the code has three events.
    EXPECT_EQ((std::vector<std::string>(premiere.begin() + 16, premiere.end())),
              (std::vector<std::string>{"1000 km", "1500 km", "2500 km", "---", "2"}));

    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_RESTART);
    // retour is 1 because the restart was asked for on the context page; item is the row selected
    // at that time.
    EXPECT_EQ(Answer(card)->retour, 1);
    EXPECT_EQ(Answer(card)->item, 0);
}

TEST_F(JddScreensTest, TheSameRequestShownAgainReopensOnTheRowLeft) {
    // The same card is shown twice, and the row left the first time must be selected the second
    // time. Two Down keys from row 0 give item 2.
    IdCard* card = Card(Journal({Entree("1111", 1, 10), Entree("2222", 1, 20), Entree("3333", 1, 30)}));
    PressWhenOnTop<TJDDWindow>(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_F1);
    main->DisplayJDD(card);
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->item, 2);
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_PREV);

    int ligne = -1;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) { ligne = w.GetItemChoisi(); });
    Press(VK_F6);
    PressWhenOnTop<TJDDContextesWindow>(VK_F1);
    // The message loops end while the list waits: the answer of F6 stays.
    Display().WaitFor("the list again", [] { return screen::TopWindowAs<TJDDWindow>() != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    main->DisplayJDD(card);
    EXPECT_EQ(ligne, 2);
    ASSERT_NE(Answer(card), nullptr);
    // F1 on the context page goes back to the list and puts no _PREV in the answer, which still
    // says _VARIABLE_ASSOCIEE; retour is 0 here, against 1 when the page is left with F7.
    EXPECT_EQ(Answer(card)->GetHitKey().code, Key::_VARIABLE_ASSOCIEE);
    EXPECT_EQ(Answer(card)->retour, 0);
    EXPECT_EQ(Answer(card)->item, 2);
}

TEST_F(JddScreensTest, SummaryCodesFollowTheProgramWideCaseSwitch) {
    // Two appearances do not pair, so there are two rows whatever the switch says. What changes is
    // how many rows the summary counts for the code: 1 when 12ab and 12AB differ, 2 when they
    // match.
    const JDD_Data j = Journal({Entree("12ab", 1, 10), Entree("12AB", 1, 20)});
    for (bool sensible : {true, false}) {
        rt::CaseSwitchGuard garde(sensible);
        IdCard* card = Card(j);
        std::string nombre;
        PressWhenOnTop<TJDDWindow>(VK_F6);
        WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) { nombre = w.GetValue(20); });
        Press(VK_F1);
        PressWhenOnTop<TJDDWindow>(VK_F1);
        main->DisplayJDD(card);
        Done();
        EXPECT_EQ(nombre, sensible ? "1" : "2");
        dispatcher.cards.Flush();
    }
}

} // namespace

namespace {

// A second-layout journal on the demo installation: its dictionary and databases.
class JddPhase2DemoTest : public MainWindowTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        FacadeClientHistoric::Clear();
        MainWindowTest::SetUp();
        dispatcher.ready = false;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        FacadeClientHistoric::Clear();
    }
    // Waits for a menu, then sends the keys: down is the number of steps from the entry selected
    // at opening, so 0 takes that entry itself.
    void Menu(int down) {
        Display().WaitFor("a menu", [] { return screen::TopWindowAs<TDlgMenuWindow>() != nullptr; });
        for (int i = 0; i < down; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
    }
};

TEST_F(JddPhase2DemoTest, TheContextPageOfAnEventIsOpenedFromTheExpertListAndLeft) {
    JDD_Data j = Journal({Entree("0100", 1, 45210), Entree("0115", 0, 46000)});
    j.m_iPhase = 0;
    j.m_pDefauts[0].m_textes = "45210 km\tApparition-Injection\n\tCapteur de régime";
    // Entree sets four values meant for the first layout; cutting the count to 2 keeps the
    // leftovers at indices 2 and 3 out of the page.
    j.m_pDefauts[0].m_nbva = 2;
    j.m_pDefauts[0].m_tVarAss[0] = {2, {0x29, 0, 0, 0}};
    j.m_pDefauts[0].m_tVarAss[1] = {7, {0, 0, 0, 0}};
    auto* request = new ParamAfficherJDD;
    request->journal = j;
    IdCard* card = AddCard(request, IdCard::ENGINE);

    Menu(1); // expert
    Menu(2); // by event
    PressWhenOnTop<TJDDWindowPhase2>(VK_RETURN);
    std::vector<std::string> rows;
    WhenOnTop<TFenetreBis>([&](TFenetreBis& page) {
        // The join adds one space before the unit. The mileage is expected with two, so the other
        // one already belongs to the value or the unit the page holds.
        for (const TParamIHM& p : page.getEcranParam().getParams())
            rows.push_back(p.m_strLibelle + "=" + p.m_strValeur + (p.m_strUnite.empty() ? "" : " " + p.m_strUnite));
    });
    // F1 closes the page onto the event list; F7 there asks for a confirmation, given by F3, and
    // ends the display with _RESTART.
    Press(VK_F1);
    PressWhenOnTop<TJDDWindowPhase2>(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    main->NotifyRequest(0, reinterpret_cast<LPARAM>(&dispatcher.cards));
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    // Rows in display rank: mileage, load shedding, then the vehicle state's key position, factory
    // mode, generator, economy and showroom modes (titled as the demo dictionary words them).
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Kilométrage=45210  km", "Délestage=Aucun délestage",
                                        "Position de la clé=Démarrage", "Mode usine=Non",
                                        "État du générateur=Indéterminé", "Mode économie=Oui", "Mode showroom=Non"}));
    ASSERT_NE(AnswerAs<StatusAfficherJDD>(card), nullptr);
    EXPECT_EQ(AnswerAs<StatusAfficherJDD>(card)->GetHitKey().code, Key::_RESTART);
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
}

} // namespace
