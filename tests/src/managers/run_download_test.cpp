/*
 * Drives the manager's download requests (codes 52, 57, 62, 67 and 71) from card to answer, with
 * scripted automata in place of the real ones and a fake driver fed by scenario text. A test
 * starts a manager with a scenario and a queue of outcomes, serves a card through the dispatcher,
 * then checks the answer, the recorded automaton runs and the driver calls. The script, the
 * CGestionSTC singleton and the record of the link's remote objects are shared static state, so
 * they have to be reset between cases, and settings on the singleton must follow the manager's
 * start.
 */
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "download/CAutomateTchgtCalc.h"
#include "download/CAutomateTchgtCalcRefonte_phase2.h"
#include "download/CTelechargementVeh.h"
#include "phrases/phrases.h"
#include "real_manager.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "runtime/paths.h"
#include "support/stop_signal.h"
#include "win/winuser.h"

#include <csignal>
#include <deque>
#include <filesystem>

namespace {

// What the scripted automata return, in order: their result and the last function key; for the
// reworked one, the acknowledgement its report records, whether a stop signal comes during the run
// and whether the run is cut before any outcome.
struct Issue {
    int resultat;
    int touche = 0;
    // Null leaves the link's acknowledgement untouched, which is how a run that reports no outcome
    // is scripted.
    const char* ack = nullptr;
    bool signal = false;
    // Independent of signal: a run can receive the stop and still finish, as {2, 0, "00000", true}
    // does, or be cut by it, as {14, 0, nullptr, true, true} is. The cases fill these fields by
    // position, so their order matters.
    bool interrompu = false;
};

// Static because the manager creates the automata itself through its factories, so a test has no
// instance to hand outcomes to or to read calls from.
struct Script {
    static inline std::deque<Issue> issues;
    // One line per run: "<kind> <family>/<name> <function> ..." as the automaton received it.
    static inline std::vector<std::string> appels;
    // Number of scripted automata currently alive: constructors add one, destructors take one
    // away. Reset leaves it alone, so a leak in an early case still shows in TearDown.
    static inline int vivants = 0;
    static void Reset(std::initializer_list<Issue> l) {
        issues = l;
        appels.clear();
    }
    static Issue Suivante() {
        // A run beyond the script gets result 0 and no key rather than failing here; the tests
        // catch extra runs by the size of appels.
        if (issues.empty()) return {0, 0};
        Issue i = issues.front();
        issues.pop_front();
        return i;
    }
};

class Refonte : public CAutomateTchgtCalcRefonte_phase2 {
public:
    Refonte(const std::string& t, const std::string& s, int m) : CAutomateTchgtCalcRefonte_phase2(t, s, m) {
        ++Script::vivants;
    }
    ~Refonte() override { --Script::vivants; }
    // Records the call before taking the outcome, so the run is logged even when it ends by a
    // stop. The last three words of the line are the hardware reference, the downloadability and
    // the GdC flag as 0 or 1.
    int execute(int, CCalcData& d, const std::string& f, const std::string& commercial, const std::string& interne,
                const std::string& vin) override {
        Script::appels.push_back("refonte " + d.getNomFamille() + "/" + d.getNom() + " " + f + " " + commercial + " " +
                                 interne + " " + vin + " " + d.getRefHard() + " " +
                                 std::to_string(d.getTelechargeabilite()) + " " + std::to_string(d.isCalcGdC()));
        const Issue i = Script::Suivante();
        // Kept in members because the key and the interruption are not part of the return value;
        // they are read through the two getters below once the run is over.
        m_iToucheScript = i.touche;
        m_bInterrompuScript = i.interrompu;
        if (i.ack) {
            CGestionSTC* stc = CGestionSTC::getInstance();
            // Allocated only when the link holds none, so an existing structure is refilled in
            // place. The singleton owns it from here on.
            if (!stc->m_pAckInfo) stc->m_pAckInfo = new T_ACK_INFO{};
            // Building a std::string makes this a comparison of text, not of pointers. "00000" is
            // recorded with 'I', any other code with 'E'.
            RemplirAckInfo(*stc->m_pAckInfo, i.ack, i.ack == std::string("00000") ? 'I' : 'E', "");
        }
        // The handler runs before raise returns, so the stop is already pending when the result
        // goes back to the manager. Without a handler installed, SIGTERM's default action would
        // end the test process.
        if (i.signal) std::raise(SIGTERM);
        return i.resultat;
    }
    int getToucheSortie() const override { return m_iToucheScript; }
    bool isInterrompu() const override { return m_bInterrompuScript; }

private:
    int m_iToucheScript = 0;
    bool m_bInterrompuScript = false;
};

class Vehicule : public CTelechargementVehFIAT {
public:
    Vehicule(const std::string& t, const std::string& s, int type) : CTelechargementVehFIAT(t, s), m_iType(type) {
        ++Script::vivants;
    }
    ~Vehicule() override { --Script::vivants; }
    // The line starts with "veh" and the type given to the factory, which tells the two
    // vehicle-level variants apart: veh1 for request 67, veh2 for 71. The key goes into the
    // inherited m_iTouche, so no getter is overridden here.
    eTchgtVehStatusError execute(int, const TypeOfCalculo& c, const CCalcData& d, const std::string& v) override {
        Script::appels.push_back("veh" + std::to_string(m_iType) + " " + d.getNomFamille() + "/" + d.getNom() + " " +
                                 c.AccurateType + " " + v + " " + std::to_string(d.getTelechargeabilite()));
        const Issue i = Script::Suivante();
        m_iTouche = i.touche;
        return static_cast<eTchgtVehStatusError>(i.resultat);
    }

private:
    int m_iType;
};

class Vierge : public CAutomateTchgtCalc {
public:
    Vierge(const std::string& t, const std::string& s) : CAutomateTchgtCalc(t, s) { ++Script::vivants; }
    ~Vierge() override { --Script::vivants; }
    int execute(int, const CCalcData& d, const std::string& f) override {
        Script::appels.push_back("vierge " + d.getNomFamille() + "/" + d.getNom() + " " + f);
        return Script::Suivante().resultat;
    }
    // Fixed words whatever the result, so a test can tell that they are copied into the answer
    // even after a failed run.
    void getMotsStatut(std::string& mots) const override { mots = "0001000200030004ABCD"; }
};

// Replaces only the three factory methods; dispatching, sessions and the building of answers
// remain those of the real manager, which is what the tests exercise.
class ManagerScripte : public COM_Manager_REEL {
protected:
    std::unique_ptr<CAutomateTchgtCalcRefonte_phase2>
    CreerAutomateTchgtCalcRefonte(const std::string& t, const std::string& s, int m) override {
        return std::make_unique<Refonte>(t, s, m);
    }
    std::unique_ptr<CTelechargementVeh> CreerTelechargementVeh(int type, const std::string& t,
                                                               const std::string& s) override {
        return std::make_unique<Vehicule>(t, s, type);
    }
    std::unique_ptr<CAutomateTchgtCalc> CreerAutomateTchgtCalc(const std::string& t, const std::string& s) override {
        return std::make_unique<Vierge>(t, s);
    }
};

class RunDownloadTest : public RealManagerTest {
protected:
    // The manager goes first, while the fixture's environment still stands, and the singleton is
    // freed afterwards. With both gone, a non-zero count means an automaton was created and never
    // destroyed.
    void TearDown() override {
        m.reset();
        rt::ResetPhrases();
        RealManagerTest::TearDown();
        CGestionSTC::freeInstance();
        EXPECT_EQ(Script::vivants, 0);
    }
    // The scripted manager on the fake driver (the fixture's own manager is left unused).
    ManagerScripte& Demarrer(const std::string& scenario, std::initializer_list<Issue> issues) {
        m.reset();
        CGestionSTC::freeInstance();
        Start(scenario);
        // Start has built the fixture's manager; it is dropped before the scripted one is created
        // so that the two never coexist on the same driver.
        manager.reset();
        m.emplace();
        m->NomInterne = "ZK";
        Script::Reset(issues);
        return *m;
    }
    // The parameter names cross the field names: fonction goes into p->balise, while the integer
    // balise goes into p->fonctionnalite, the value that selects standard or reworked download.
    static ParamTelechargementCalc* Demande52(int balise, const char* fonction) {
        auto* p = new ParamTelechargementCalc;
        p->TypeReturned = IdCard::_FLOAT;
        p->FamillyCalculo = "INJ";
        p->balise = fonction;
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Car.m_sInternalName = "ZK";
        p->vin = "VF7XXXXXXXX000001";
        p->m_Calculo = Ecu("INJ", "NRC16");
        p->m_sRefHard = "9661234580";
        p->type_tchgt = 2;
        p->fonctionnalite = balise;
        return p;
    }
    // Runs one card through the manager's dispatcher; answers the card.
    IdCard* Servir(GivenParam* p) {
        // The list only borrows the card. Ownership stays with cartes, so the returned pointer
        // remains valid for the rest of the test, after the list is gone.
        List_IdCard liste(List_IdCard::Borrowing);
        IdCard* card = Card(p);
        cartes.emplace_back(card);
        liste.Add(card);
        m->CardManagement(&liste);
        // Serving a card must answer it in place and leave it in the list.
        EXPECT_EQ(liste.GetItemsInContainer(), 1);
        return card;
    }

    // Optional so that a case can destroy the manager and construct a new one in place.
    std::optional<ManagerScripte> m;
    std::vector<std::unique_ptr<IdCard>> cartes;
};

// The standard path runs the ECU function through the driver, with no automaton. The value
// returned becomes the answer, and in the extended perimeter it also selects the acknowledgement:
// 1.0 gives "00000" with 'I', while 0.0 or a failed call gives "CHFFF" with 'E'.
TEST_F(RunDownloadTest, StandardDownloadOfRequest52) {
    // The hex result is a little-endian float: bytes 00 00 80 3F read as 0x3F800000, which is 1.0.
    // In the third row the call itself succeeds with 0.0, so the status stays 1 though the
    // acknowledgement is an error; only state=0 turns the status to -1.
    struct Case {
        const char* regle;
        bool etendu;
        int statut;
        float valeur;
        const char* code;
        char lettre;
    } cases[] = {
        {"hex=0000803F", false, 1, 1.0f, "", 0},
        {"hex=0000803F", true, 1, 1.0f, "00000", 'I'},
        {"hex=00000000", true, 1, 0.0f, "CHFFF", 'E'},
        {"state=0", true, -1, 0.0f, "CHFFF", 'E'},
    };
    for (const Case& c : cases) {
        Demarrer(std::string("CalcExecFunc(*,TELECHARGEMENT) : ") + c.regle + "\n", {});
        CGestionSTC::getInstance()->setPerimetreEtendu(c.etendu ? 1 : 0);
        // Moves away from the installation directory so that the check below proves the download
        // itself sets the working directory.
        std::filesystem::current_path("/");
        IdCard* card = Servir(Demande52(GivenParam::TCHGT_CALC_DISTANCE, "TELECHARGEMENT"));
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr) << c.regle;
        EXPECT_EQ(r->status_1, c.statut) << c.regle;
        EXPECT_EQ(r->status_2, c.statut) << c.regle;
        EXPECT_FLOAT_EQ(r->value, c.valeur) << c.regle;
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(rt::InstallRoot()));
        const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
        // Stops here on a mismatch. Outside the extended perimeter neither an acknowledgement nor
        // a photo may be created.
        ASSERT_EQ(ack != nullptr, c.etendu);
        EXPECT_EQ(CGestionSTC::getInstance()->m_pPhotoInfo != nullptr, c.etendu);
        if (ack) {
            EXPECT_STREQ(ack->code, c.code);
            EXPECT_EQ(ack->statut, c.lettre);
        }
        EXPECT_EQ(driver->Count("CalcOpen(1,INJ,NRC16)"), 1);
        EXPECT_TRUE(Script::appels.empty());
        // The session counter must equal the number of handles still open, 0 to 2. A higher count
        // would mean that an open was not matched by a close. The other tests repeat this check.
        EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));
    }
}

TEST_F(RunDownloadTest, AnAnswerOfAnotherClassOrUnconvertedBecomesAFailedFloat) {
    // A plain status asked for, then a float whose result is too short to be one.
    for (int type : {static_cast<int>(IdCard::_STATUS), static_cast<int>(IdCard::_FLOAT)}) {
        // One byte cannot fill a four-byte float, so the conversion fails even when the requested
        // type is right.
        Demarrer("CalcExecFunc(*,TELECHARGEMENT) : hex=01\n", {});
        ParamTelechargementCalc* p = Demande52(GivenParam::TCHGT_CALC_DISTANCE, "TELECHARGEMENT");
        p->TypeReturned = type;
        IdCard* card = Servir(p);
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr) << type;
        EXPECT_EQ(r->status_1, -1) << type;
        EXPECT_EQ(r->status_2, -1) << type;
        EXPECT_FLOAT_EQ(r->value, 0.0f);
    }
}

// The reworked path hands the download to an automaton. Its result becomes the value (2 gives 1.0,
// 3 gives 2.0, 0 and 14 give 0.0) while both statuses stay 1: they say that the run took place,
// not that it succeeded. The key is translated separately, 112 to Key::_NEXT and 118 to
// Key::_RESTART.
TEST_F(RunDownloadTest, ReworkedDownloadOfRequest52) {
    struct Case {
        int balise;
        Issue issue;
        float valeur;
        int cle;
    } cases[] = {
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, {2}, 1.0f, 0},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, {3}, 2.0f, 0},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET, {0}, 0.0f, 0},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, {14, 118}, 0.0f, Key::_RESTART},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, {2, 112}, 1.0f, Key::_NEXT},
    };
    for (const Case& c : cases) {
        Demarrer("CalcExecFunc(*,TRACABILITE) : text=PRODUIT|x|9661234580|\n", {c.issue});
        CGestionSTC::getInstance()->setPerimetreEtendu(1);
        IdCard* card = Servir(Demande52(c.balise, "VIERGE"));
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, 1);
        EXPECT_EQ(r->status_2, 1);
        EXPECT_FLOAT_EQ(r->value, c.valeur) << c.issue.resultat;
        EXPECT_EQ(r->hit_key.code, c.cle) << c.issue.resultat;
        ASSERT_EQ(Script::appels.size(), 1u);
        EXPECT_EQ(Script::appels[0], "refonte INJ/NRC16 VIERGE ZK ZK VF7XXXXXXXX000001 9661234580 1 0");
        const T_PHOTO_INFO* photo = CGestionSTC::getInstance()->m_pPhotoInfo;
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(LirePhotoChamp(*photo, kPhotoRefHard), "9661234580");
        // The automaton has charge of the download, so the manager must not also launch the ECU
        // function itself.
        EXPECT_EQ(driver->Count("CalcExecFunc(*,TELECHARGEMENT"), 0);
    }
}

TEST_F(RunDownloadTest, SessionsThatCannotOpenAnswerFailure) {
    // The ECU session fails: no download, -1/-1 for 52, 67 and 71.
    Demarrer("CalcOpen(*,INJ) : state=0\n", {{2}, {1}, {1}});
    GivenParam* demandes[] = {Demande52(GivenParam::TCHGT_CALC_DISTANCE_REFONTE, "TELECHARGEMENT"),
                              new ParamTelechargementCalcFIAT, new ParamTelechargementCalcMMC};
    for (GivenParam* p : demandes) {
        // The array holds base pointers, so the cast is needed to reach the vehicle and ECU
        // fields.
        if (auto* t = dynamic_cast<ParamTelechargementCalc*>(p)) {
            t->m_Car = TypeOfCar(5, "ZK");
            t->m_Calculo = Ecu("INJ", "NRC16");
        }
        IdCard* card = Servir(p);
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr) << p->code;
        EXPECT_EQ(r->status_1, -1) << p->code;
        EXPECT_EQ(r->status_2, -1) << p->code;
        EXPECT_FLOAT_EQ(r->value, 0.0f);
    }
    EXPECT_TRUE(Script::appels.empty());
    EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));
}

// The result that means success depends on the request: 4 for 67 and 1 for 71 give 1.0, while 2
// and 6 give 0.0. The final number in the expected call, 4 or 5, is a downloadability the manager
// sets, since the request leaves it unset.
TEST_F(RunDownloadTest, VehicleLevelDownloadsOf67And71) {
    struct Case {
        bool fiat;
        Issue issue;
        float valeur;
        int cle;
        const char* appel;
    } cases[] = {
        {true, {4}, 1.0f, 0, "veh1 INJ/NRC16 NRC16 ZKI 4"},
        {true, {2}, 0.0f, 0, "veh1 INJ/NRC16 NRC16 ZKI 4"},
        {false, {1, 112}, 1.0f, Key::_NEXT, "veh2 INJ/NRC16 NRC16 ZKI 5"},
        {false, {6, 118}, 0.0f, Key::_RESTART, "veh2 INJ/NRC16 NRC16 ZKI 5"},
    };
    for (const Case& c : cases) {
        Demarrer("", {c.issue});
        // The two request classes are distinct types, so one branch is cast to their common base
        // to give the conditional a single type.
        ParamTelechargementCalc* p = c.fiat ? static_cast<ParamTelechargementCalc*>(new ParamTelechargementCalcFIAT)
                                            : new ParamTelechargementCalcMMC;
        p->FamillyCalculo = "INJ";
        p->m_Car = TypeOfCar(5, "ZK");
        // Different from the "ZK" given to TypeOfCar, so the recorded call shows that the internal
        // name is the one passed on.
        p->m_Car.m_sInternalName = "ZKI";
        p->m_Calculo = Ecu("INJ", "NRC16");
        IdCard* card = Servir(p);
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, 1);
        EXPECT_EQ(r->status_2, 1);
        EXPECT_FLOAT_EQ(r->value, c.valeur) << c.issue.resultat;
        EXPECT_EQ(r->hit_key.code, c.cle);
        EXPECT_EQ(Script::appels, std::vector<std::string>{c.appel});
        EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));
    }
}

// Result 1 gives status 1 and other results give -1, with the code handed back unchanged. A
// session that fails also yields code 9, like the second row, but with empty status words and no
// recorded run, which is what separates the two.
TEST_F(RunDownloadTest, BlankEcuDownloadOf62) {
    struct Case {
        bool session;
        int resultat;
        int statut;
        int code;
        const char* mots;
    } cases[] = {
        {true, 1, 1, 1, "0001000200030004ABCD"},
        {true, 9, -1, 9, "0001000200030004ABCD"},
        {true, 5, -1, 5, "0001000200030004ABCD"},
        {false, 1, -1, 9, ""},
    };
    for (const Case& c : cases) {
        // The scenario refuses TELE_INJ although the request says INJ: the session is opened under
        // the prefixed family, while the automaton still receives plain INJ.
        Demarrer(c.session ? "" : "CalcOpen(*,TELE_INJ) : state=0\n", {{c.resultat}});
        bool boite = false;
        if (!c.session) {
            // The message is looked for by its French wording, so the dictionary has to be in
            // place before the phrases are reset and looked up again.
            std::filesystem::create_directories(inst.Root() + "/DICO");
            std::filesystem::copy_file(std::string(RZ_DEMO_DIR) + "/DICO/THESAUFR.DBZ",
                                       inst.Root() + "/DICO/THESAUFR.DBZ",
                                       std::filesystem::copy_options::overwrite_existing);
            rt::ResetPhrases();
            // Steps are queued in order: the screen is read first, then Return closes the box. The
            // check returns true whatever it finds, so the sequence goes on and a missing text is
            // reported by the expectation on boite.
            inst.Display().Check("message", [&] {
                boite = inst.Display().ScreenText().find("Erreur de communication avec le calculateur") !=
                        std::string::npos;
                return true;
            });
            inst.Display().PressKey(VK_RETURN);
        }
        auto* p = new ParamTchgtCalc;
        p->balise = "VIERGE";
        p->m_Car = TypeOfCar(5, "ZK");
        p->calc_data.setNom("NRC16");
        p->calc_data.setNomFamille("INJ");
        IdCard* card = Servir(p);
        auto* r = AnswerAs<StatusTchgtCalc>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, c.statut);
        EXPECT_EQ(r->status_2, c.statut);
        EXPECT_EQ(r->resultat, c.code);
        EXPECT_EQ(r->mots_statut, c.mots);
        EXPECT_EQ(boite, !c.session);
        EXPECT_EQ(Script::appels.size(), c.session ? 1u : 0u);
        if (c.session) {
            EXPECT_EQ(Script::appels[0], "vierge INJ/NRC16 VIERGE");
        }
        EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));
        // Both queued steps must be used up within the case; one left over would mean that the box
        // never appeared.
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
    }
}

// Puts the five kinds of request in one list, so that serving one card must neither skip nor
// answer for another. Four outcomes are scripted for five cards because the standard 52 goes
// through the driver and uses no automaton.
TEST_F(RunDownloadTest, EveryCardAnsweredOnce) {
    Demarrer("CalcExecFunc(*,TELECHARGEMENT) : hex=0000803F\n", {{1}, {1}, {1}, {1}});
    auto veh = [](ParamTelechargementCalc* p) {
        p->FamillyCalculo = "INJ";
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Calculo = Ecu("INJ", "NRC16");
        return p;
    };
    auto* vierge = new ParamTchgtCalc;
    vierge->m_Car = TypeOfCar(5, "ZK");
    vierge->calc_data.setNom("NRC16");
    vierge->calc_data.setNomFamille("INJ");
    auto* multiple = new ParamTelechargementCalcMultiple;
    multiple->m_Car = TypeOfCar(5, "ZK");
    multiple->nb_familles = 1;
    multiple->familles = {"INJ"};
    multiple->noms = {"NRC16"};
    multiple->telechargeables = {1};
    multiple->etats = {0};
    GivenParam* demandes[] = {Demande52(GivenParam::TCHGT_CALC_DISTANCE, "TELECHARGEMENT"),
                              veh(new ParamTelechargementCalcFIAT), veh(new ParamTelechargementCalcMMC), vierge,
                              multiple};
    List_IdCard liste(List_IdCard::Borrowing);
    for (GivenParam* p : demandes) {
        cartes.emplace_back(Card(p));
        liste.Add(cartes.back().get());
    }
    m->CardManagement(&liste);
    ASSERT_EQ(cartes.size(), 5u);
    EXPECT_NE(AnswerAs<StatusFloat>(*cartes[0]), nullptr);
    EXPECT_NE(AnswerAs<StatusFloat>(*cartes[1]), nullptr);
    EXPECT_NE(AnswerAs<StatusFloat>(*cartes[2]), nullptr);
    EXPECT_NE(AnswerAs<StatusTchgtCalc>(*cartes[3]), nullptr);
    EXPECT_NE(AnswerAs<StatusTchgtCalcMultiple>(*cartes[4]), nullptr);
    for (const auto& c : cartes) {
        ASSERT_TRUE(c->answer);
        EXPECT_EQ(c->answer->status_1, 1) << c->request->code;
    }
    EXPECT_EQ(Script::appels.size(), 4u);
    EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));

    // A request of another class under these codes is still answered, as a failure.
    for (int code : {IdCard::_LANCER_TCHGTCALC, IdCard::_LANCER_TCHGTCALC_FIAT, IdCard::_LANCER_TCHGTCALC_MMC,
                     IdCard::_TCHGT_CALC, IdCard::_LANCER_TCHGTCALC_MULTIPLE}) {
        auto* autre = new ParamMAJNomInterneCOM;
        autre->code = code;
        IdCard* card = Servir(autre);
        ASSERT_TRUE(card->answer) << code;
        EXPECT_EQ(card->answer->status_1, -1) << code;
        EXPECT_EQ(card->answer->status_2, -1) << code;
    }
    // Still the four runs of the list: the mismatched requests were refused before any automaton
    // started.
    EXPECT_EQ(Script::appels.size(), 4u);
}

class MultipleTest : public RunDownloadTest {
protected:
    // Names and references derive from the family: "INJ" gives the ECU "INJ1" with reference
    // "RHINJ". The count follows the families alone, so choix and etats may be passed shorter to
    // test missing entries.
    static ParamTelechargementCalcMultiple* Demande57(std::vector<std::string> familles, std::vector<int16_t> choix,
                                                      std::vector<int16_t> etats) {
        auto* p = new ParamTelechargementCalcMultiple;
        p->nb_familles = static_cast<int>(familles.size());
        p->m_Car = TypeOfCar(5, "ZK");
        p->vin = "VF7XXXXXXXX000001";
        for (const std::string& f : familles) {
            p->familles.push_back(f);
            p->noms.push_back(f + "1");
            p->refs_hard.push_back("RH" + f);
        }
        p->telechargeables = std::move(choix);
        p->etats = std::move(etats);
        return p;
    }
};

// An ECU is run when its choice is 1 and its state is 0 or 1. Outcome 2 is reported as 1 and 3 as
// 3; outcome 0 or a refused session gives 2, and an ECU not run gives 0. In the first row INJ
// gives 1, ABS is not chosen and gives 0, BSI gives 3: {1, 0, 3} after two runs.
TEST_F(MultipleTest, OneResultPerEcu) {
    struct Case {
        const char* scenario;
        std::vector<std::string> familles;
        std::vector<int16_t> choix, etats;
        // The array behind this list lives as long as cases because the struct is initialised in
        // place. A copied Case would not extend it, so the loop takes references.
        std::initializer_list<Issue> issues;
        std::vector<int16_t> resultats;
        size_t executions;
        int cle;
    } cases[] = {
        {"", {"INJ", "ABS", "BSI"}, {1, 0, 1}, {0, 0, 1}, {{2}, {3}}, {1, 0, 3}, 2, 0},
        {"", {"INJ", "ABS"}, {1, 1}, {2, 0}, {{2}}, {0, 1}, 1, 0},
        {"CalcOpen(*,TELE_INJ) : state=0\n", {"INJ", "ABS"}, {1, 1}, {0, 0}, {{3}}, {2, 3}, 1, 0},
        {"", {"INJ", "ABS"}, {1, 1}, {0, 0}, {{0, 112}, {2, 118}}, {2, 1}, 2, Key::_RESTART},
        {"", {}, {}, {}, {}, {}, 0, 0},
        // Lists shorter than the count: the missing entries are not downloaded.
        {"", {"INJ", "ABS"}, {1}, {0}, {{2}}, {1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        Demarrer(c.scenario, c.issues);
        // Planted so that finding null after the run proves the link was freed, and not merely
        // never filled.
        CGestionSTC::getInstance()->m_pAckInfo = new T_ACK_INFO{};
        ParamTelechargementCalcMultiple* p = Demande57(c.familles, c.choix, c.etats);
        if (c.familles.size() == 2 && c.choix.size() == 1) p->familles.resize(2);
        IdCard* card = Servir(p);
        auto* r = AnswerAs<StatusTchgtCalcMultiple>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, 1);
        EXPECT_EQ(r->status_2, 1);
        EXPECT_EQ(r->resultats, c.resultats);
        EXPECT_EQ(Script::appels.size(), c.executions);
        // With several runs the last key wins: 112 then 118 answers Key::_RESTART.
        EXPECT_EQ(r->hit_key.code, c.cle);
        EXPECT_EQ(driver->Count("VehiculeOpen("), 1);
        // The link was freed: the next operation starts on a fresh one.
        EXPECT_EQ(CGestionSTC::getInstance()->m_pAckInfo, nullptr);
        EXPECT_EQ(m->board_session_->m_iNbOuvertureSession, (m->handle_vehicule_ != 0) + (m->handle_calculo_ != 0));
    }
    Demarrer("", {{2}});
    IdCard* card = Servir(Demande57({"INJ"}, {1}, {0}));
    ASSERT_EQ(Script::appels.size(), 1u);
    // The automaton gets the family with its TELE_ prefix, unlike request 52, and the GdC flag is
    // 1 where 52 gives 0.
    EXPECT_EQ(Script::appels[0], "refonte TELE_INJ/INJ1 TELECHARGEMENT ZK ZK VF7XXXXXXXX000001 RHINJ 1 1");
    EXPECT_EQ(driver->Count("CalcOpen(1,TELE_INJ,INJ1)"), 1);
    EXPECT_NE(AnswerAs<StatusTchgtCalcMultiple>(*card), nullptr);
}

// What the remote-services objects of the link received, read when the link frees them.
struct Recu {
    static inline std::vector<std::string> requetes;
    static inline std::string code, refHard;
    static inline int acksGdc = 0;
};

class ReparationEspion : public ReparationLocale {
public:
    // The base part is still whole while this body runs, so its getters can be used here; this is
    // the last moment they can.
    ~ReparationEspion() override {
        Recu::requetes = getRequetes();
        Recu::code = getAckInfo().code;
        Recu::refHard = LirePhotoChamp(getPhotoInfo(), kPhotoRefHard);
    }
};

class GdCEspion : public GdCHandler {
public:
    void releaseGdCHandle() override {
        // Read before the base class releases the handle. With no handle open nothing is written,
        // and the values set by the test remain.
        if (GdCHandle* h = getGdCHandle(0, 0)) {
            Recu::acksGdc = h->getNombreAcks();
            Recu::code = h->getAckInfo().code;
            Recu::refHard = LirePhotoChamp(h->getPhotoInfo(), kPhotoRefHard);
        }
        GdCHandler::releaseGdCHandle();
    }
};

// When both a local repair and a GdC handler are present, the repair receives the acknowledgement
// and the GdC counts none; the GdC gets it only when alone. In all three cases the basket gains
// exactly one send.
TEST_F(MultipleTest, ExtendedPerimeterAcknowledgesEachDownload) {
    struct Case {
        bool reparation;
        bool gdc;
        std::vector<std::string> requetes;
        int acksGdc;
    } cases[] = {
        {true, true, {"AckPhotoL10"}, 0},
        {false, true, {}, 1},
        {false, false, {}, 0},
    };
    for (const Case& c : cases) {
        // The download's report records its acknowledgement; the one the link held before (an
        // earlier run's) is not this ECU's.
        Demarrer("CalcExecFunc(*,TRACABILITE) : text=PRODUIT|x|9661234580|\n", {{2, 0, "00000"}});
        Recu::requetes.clear();
        Recu::code.clear();
        Recu::refHard.clear();
        Recu::acksGdc = 0;
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->setPerimetreEtendu(1);
        stc->m_pAckInfo = new T_ACK_INFO{};
        RemplirAckInfo(*stc->m_pAckInfo, "CH002", 'E', "");
        if (c.reparation) stc->m_oReparationLocale = new ReparationEspion;
        if (c.gdc) stc->m_oGdCHandler = new GdCEspion;
        const int envois = Basket::NombreEnvois();
        IdCard* card = Servir(Demande57({"INJ"}, {1}, {1}));
        ASSERT_NE(AnswerAs<StatusTchgtCalcMultiple>(*card), nullptr);
        EXPECT_EQ(Basket::NombreEnvois(), envois + 1);
        EXPECT_EQ(Recu::requetes, c.requetes);
        EXPECT_EQ(Recu::acksGdc, c.acksGdc);
        if (c.reparation || c.gdc) {
            EXPECT_EQ(Recu::code, "00000");
            // This is the third field of the TRACABILITE text, not the "RHINJ" of the request: the
            // photo carries the reference read from the ECU.
            EXPECT_EQ(Recu::refHard, "9661234580");
        }
        // The singleton is fetched again because stc, taken before the run, points to an object
        // freed with the link.
        EXPECT_EQ(CGestionSTC::getInstance()->m_oReparationLocale, nullptr);
    }
}

// Each ECU is acknowledged with its own outcome: an ECU whose run left none (left by the
// technician) never sends the one an earlier ECU left.
TEST_F(MultipleTest, EachEcuIsAcknowledgedWithItsOwnOutcome) {
    Demarrer("CalcExecFunc(*,TRACABILITE) : text=PRODUIT|x|9661234580|\n", {{2, 0, "00000"}, {14, 112}});
    // A marker no run produces: the final empty code then proves that the spy was read and found
    // nothing, not that it was never freed.
    Recu::code = "?";
    CGestionSTC* stc = CGestionSTC::getInstance();
    stc->setPerimetreEtendu(1);
    stc->m_oReparationLocale = new ReparationEspion;
    IdCard* card = Servir(Demande57({"INJ", "ABS"}, {1, 1}, {0, 0}));
    auto* r = AnswerAs<StatusTchgtCalcMultiple>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->resultats, (std::vector<int16_t>{1, 2}));
    // The last acknowledgement the repair received is the second ECU's: none.
    EXPECT_EQ(Recu::code, "");
    EXPECT_EQ(Recu::requetes, (std::vector<std::string>{"AckPhotoL10", "AckPhotoL10"}));
}

// A stop during the download of one ECU ends the downloads there: no other ECU is opened, and only
// what happened is acknowledged: the ECU downloaded with its outcome, nothing for a run the stop
// cut before any outcome.
TEST_F(MultipleTest, AStopEndsTheDownloadsAtTheEcuItCame) {
    struct Case {
        const char* nom;
        Issue issue;
        std::vector<int16_t> resultats;
        std::vector<std::string> requetes;
        const char* code;
        int envois;
        int photos;
    } cases[] = {
        {"downloaded", {2, 0, "00000", true}, {1}, {"AckPhotoL10"}, "00000", 1, 1},
        {"cut before any outcome", {14, 0, nullptr, true, true}, {}, {}, "", 0, 0},
    };
    // Must be installed before the first case, since the scripted run raises a real SIGTERM.
    StopSignalHandlers signaux;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // The second outcome is there for an ECU that must not be reached, so a wrong second run
        // would look like a normal success and be seen in the counts.
        Demarrer("CalcExecFunc(*,TRACABILITE) : text=PRODUIT|x|9661234580|\n", {c.issue, {2, 0, "00000"}});
        Recu::requetes.clear();
        Recu::code = "?";
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->setPerimetreEtendu(1);
        stc->m_oReparationLocale = new ReparationEspion;
        const int envois = Basket::NombreEnvois();
        IdCard* card = Servir(Demande57({"INJ", "ABS"}, {1, 1}, {0, 0}));
        auto* r = AnswerAs<StatusTchgtCalcMultiple>(*card);
        ASSERT_NE(r, nullptr);
        // The list stops at the interrupted ECU instead of being padded: one entry if it finished,
        // none if it was cut.
        EXPECT_EQ(r->resultats, c.resultats);
        EXPECT_EQ(Script::appels.size(), 1u);
        EXPECT_EQ(driver->Count("CalcOpen(1,TELE_ABS"), 0);
        EXPECT_EQ(Recu::requetes, c.requetes);
        EXPECT_EQ(Recu::code, c.code);
        EXPECT_EQ(Basket::NombreEnvois(), envois + c.envois);
        // The photo is the TRACABILITE call, made only after a run with an outcome, so a cut run
        // must leave none in the driver's log.
        int photos = 0;
        for (const std::string& l : driver->Lines())
            if (l.rfind("CalcExecFunc(", 0) == 0 && l.find(",TRACABILITE") != std::string::npos) ++photos;
        EXPECT_EQ(photos, c.photos);
        // Clears the stop that was received; otherwise the next case would begin with it still
        // pending.
        signaux.Forget();
    }
}

// Without a session the answer is -1 with an empty result list, not one failure per ECU. The
// vehicle is not opened, yet the link is still freed, as the planted acknowledgement shows.
TEST_F(MultipleTest, NoVciSessionAnswersFailureAndFreesTheLink) {
    Demarrer("OpenSession : answer=0\n", {});
    // Queued beforehand because serving the card is a blocking call, leaving no later point at
    // which to press the keys.
    for (int i = 0; i < 3; ++i)
        inst.Display().PressKey(VK_RETURN);
    CGestionSTC::getInstance()->m_pAckInfo = new T_ACK_INFO{};
    IdCard* card = Servir(Demande57({"INJ"}, {1}, {0}));
    auto* r = AnswerAs<StatusTchgtCalcMultiple>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, -1);
    EXPECT_EQ(r->status_2, -1);
    EXPECT_TRUE(r->resultats.empty());
    EXPECT_EQ(CGestionSTC::getInstance()->m_pAckInfo, nullptr);
    EXPECT_EQ(driver->Count("VehiculeOpen("), 0);
}

} // namespace
