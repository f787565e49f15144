// The writers of the new-vehicle preparation: their records and the report elements they write,
// in order, through the report manager of the test.
#include "cards/Answers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/EcransTest.h"
#include "support/databases.h"
#include "trace_writers.h"
#include "tree/Contexte.h"
#include "winlib/version.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<IdCard> PVNCard(const std::string& action, int key = Key::_NEXT, Contexte* contexte = nullptr) {
    auto* request = new ParamPVN;
    request->commande = action;
    request->contexte = contexte;
    auto* answer = new StatusPVN;
    answer->m_sTypeActionPVN = action;
    answer->m_sSelection = "CR1";
    answer->m_sTexte = "texte";
    answer->SetHitKey(Key(key));
    return Card(request, answer);
}

// The expanded phrase that the coding writer records.
std::string Phrase(long number, bool point) {
    CSentenceExpander e;
    e.setTextFormat(2);
    if (point)
        e.concatCodeStarAndSymbol(number, "", 46);
    else
        e.concatCode(number);
    return e.getText();
}

class PVNWritersTest : public TraceWriterTest {};

TEST_F(PVNWritersTest, IdentificationByReportMode) {
    const std::string version = getVersionVisu();
    pvn->mode = 3;
    auto card = PVNCard("start");
    Write(card.get());
    EXPECT_EQ(Records(),
              Block(49, 129,
                    {R(3, 143, "3"), R(3, 145, version), R(3, 146, "14/12/2026"), R(3, 147, "10:30"), R(3, 6, "SERANE"),
                     R(3, 50, "VF1AAAAA000000001"), R(3, 51, "12"), R(3, 150, "DURAND"), R(3, 151, "LYON")},
                    2, true));
    EXPECT_EQ(ops,
              (std::vector<std::string>{"open", "complete", "start 1", "store 27 " + version, "store 12 14/12/2026",
                                        "store 13 10:30", "store 7 SERANE", "store 8 VF1AAAAA000000001", "store 37 12",
                                        "store 36 DURAND", "store 11 LYON", "end 1"}));
    pvn->mode = 2;
    card = PVNCard("dcustart");
    Write(card.get());
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 143, "2"), R(3, 145, version), R(3, 146, "14/12/2026"), R(3, 147, "10:30"),
                                        R(3, 6, "SERANE"), R(3, 50, "VF1AAAAA000000001"), R(3, 148, "MARTIN"),
                                        R(3, 149, "Paul"), R(3, 151, "LYON"), R(3, 144, "DEFAUTS")}));
    EXPECT_EQ(ops.end()[-2], "store 35 DEFAUTS");
}

// The OPR number the preparer typed is read back: in the report's identification and in the
// session trace, after the VIN; a project vehicle has none, a DCU report neither.
TEST_F(PVNWritersTest, IdentificationKeepsTheTypedOprNumber) {
    struct Case {
        int mode;
        const char* internalName;
        bool written;
    };
    for (const Case& c :
         {Case{1, "SER1", true}, Case{2, "SER1", true}, Case{1, "V7_V8", false}, Case{3, "SER1", false}}) {
        pvn->mode = c.mode;
        pvn->setModePVN(c.mode);
        pvn->setVehicleInternalName(c.internalName);
        pvn->setInfoVehiculeEx2("SERANE", "VF1AAAAA000000001", "18000");
        auto card = PVNCard("start");
        Write(card.get());
        const std::vector<TraceRecord> fields = Fields();
        const auto vin = std::find(fields.begin(), fields.end(), R(3, 50, "VF1AAAAA000000001"));
        ASSERT_NE(vin, fields.end());
        EXPECT_EQ(std::find(fields.begin(), fields.end(), R(3, 184, "18000")) != fields.end(), c.written) << c.mode;
        EXPECT_EQ(std::find(ops.begin(), ops.end(), "store 49 18000") != ops.end(), c.written) << c.mode;
        ops.clear();
    }
}

TEST_F(PVNWritersTest, ActionsThatWriteNothingAndUnansweredCards) {
    pvn->mode = 1;
    for (const char* action : {"start_telecodage", "stop_telecodage", "inconnue"}) {
        auto card = PVNCard(action);
        Write(card.get());
        EXPECT_TRUE(Records().empty()) << action;
        EXPECT_TRUE(ops.empty()) << action;
    }
    auto* request = new ParamPVN;
    request->commande = "start";
    auto card = Card(request);
    Write(card.get());
    card = Card(new ParamTestBatterie);
    Write(card.get());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(ops.empty());
}

TEST_F(PVNWritersTest, OtherActions) {
    Contexte contexte;
    contexte.SetKM("4521");
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("VF1REPRISE");
    struct Case {
        const char* action;
        int temp_exists;
        std::vector<TraceRecord> records;
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        {"stop", 0, Block(49, 134, {R(3, 154, "texte"), R(3, 155, "CR1"), R(3, 5, "3")}, 2, true), {}},
        // The list answers whatever closed it: its key is the one that did, none here.
        {"dculist", 0, Block(49, 133, {R(3, 154, "texte"), R(3, 155, "CR1"), R(3, 5, "0")}, 2, true), {}},
        {"demande_campagne", 0, Block(49, 130, {R(3, 152, "7"), R(3, 5, "3")}, 2, true), {}},
        {"preparation_manuelle", 0, Block(49, 131, {R(3, 5, "3")}, 2, true), {}},
        {"reprise", 0, Block(49, 132, {R(3, 153, "0"), R(3, 5, "3")}, 2, true), {"exists VF1REPRISE"}},
        {"reprise",
         1,
         Block(49, 132, {R(3, 153, "1"), R(3, 5, "3")}, 2, true),
         {"exists VF1REPRISE", "open", "reprise VF1REPRISE context"}},
        {"test_routier", 0, {}, {"finish context", "cancel"}},
        {"get_km", 0, {}, {"insert 1 37 4521"}},
        {"dcu_raz", 0, {}, {"start 39", "store 26 NOK", "end 39"}},
        // The damage form left without validating: its key only.
        {"dommages", 0, Block(49, 19, {R(3, 5, "3")}, 2, true), {}},
    };
    pvn->mode = 1;
    pvn->setModernisation(7);
    for (const Case& c : cases) {
        pvn->temp_exists = c.temp_exists;
        auto card = PVNCard(c.action, Key::_NEXT, &contexte);
        Write(card.get());
        EXPECT_EQ(Records(), c.records) << c.action;
        EXPECT_EQ(ops, c.ops) << c.action;
    }
    EXPECT_EQ(pvn->getIsReprisePVN(), 1);
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("");
}

// The report list answers Valid whatever closed it: the key recorded is its F1 when F1 closed it,
// none when the program's end or a stop did.
TEST_F(PVNWritersTest, TheReportListRecordsTheKeyThatClosedIt) {
    pvn->mode = 1;
    for (const auto& [closing, recorded] : {std::pair{Key::_PREV, "4"}, std::pair{Key::_UNDEFINED, "0"}}) {
        auto card = PVNCard("list", Key::_VALID);
        dynamic_cast<StatusPVN*>(card->answer.get())->touche_fin = Key(closing);
        Write(card.get());
        EXPECT_EQ(Records(), Block(49, 133, {R(3, 154, "texte"), R(3, 155, "CR1"), R(3, 5, recorded)}, 2, true))
            << closing;
    }
}

// The damage codes validated on the damage form reach the session trace, one record each, in
// their order, with the key that validated them.
TEST_F(PVNWritersTest, TheValidatedDamageCodesAreRecorded) {
    pvn->mode = 1;
    auto card = PVNCard("dommages", Key::_VALID);
    dynamic_cast<StatusPVN*>(card->answer.get())->valeurs = {"AB12", "CD34"};
    Write(card.get());
    // The form answers Valid for its F3 "Oui": the key recorded is F3's, Yes.
    EXPECT_EQ(Records(), Block(49, 19, {R(3, 115, "AB12"), R(3, 115, "CD34"), R(3, 5, "1")}, 2, true));
    EXPECT_TRUE(ops.empty());
}

// The campaign page answers Valid for its F3 "Oui" and its F4 "Non": the key recorded is the one
// pressed, which the modernisation chosen tells; its other keys are recorded as answered.
TEST_F(PVNWritersTest, TheCampaignPageRecordsTheKeyPressed) {
    const struct {
        int modernisation;
        int key;
        const char* recorded;
    } cases[] = {{1, Key::_VALID, "1"}, {0, Key::_VALID, "2"}, {0, Key::_PREV, "4"}, {1, Key::_RESTART, "8"}};
    for (const auto& c : cases) {
        pvn->setModernisation(c.modernisation);
        auto card = PVNCard("demande_campagne", c.key);
        Write(card.get());
        EXPECT_EQ(Records(), Block(49, 130, {R(3, 152, std::to_string(c.modernisation)), R(3, 5, c.recorded)}, 2, true))
            << c.modernisation << " " << c.key;
    }
}

TEST_F(PVNWritersTest, CountryChoice) {
    InstallDemoDatabases(inst);
    const std::string version = getVersionVisu();
    struct Case {
        const char* chosen;
        const char* country;
    };
    const Case cases[] = {{"", ""}, {"003 france", "@P4012-THESAU"}, {"xx: Italie", "@P4014-THESAU"}, {"003 mars", ""}};
    pvn->mode = 2;
    for (const Case& c : cases) {
        StringArray names(2, 0, 2);
        names.Add(new std::string("003 france"));
        auto* answer = new StatusChoixPays;
        answer->pays = c.chosen;
        auto card = Card(new ParamChoixPays(IdCard::_CHOIX_PAYS, names), answer);
        Write(card.get());
        EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 110, "003 france"), R(3, 110, c.chosen)})) << c.chosen;
        EXPECT_EQ(ops, (std::vector<std::string>{"start 1", "store 27 " + version, std::string("store 6 ") + c.country,
                                                 "store 12 14/12/2026", "store 13 10:30", "store 7 SERANE",
                                                 "store 8 VF1AAAAA000000001", "store 9 MARTIN", "store 10 Paul",
                                                 "store 11 LYON", "store 35 DEFAUTS", "store 37 12", "end 1"}))
            << c.chosen;
    }
}

TEST_F(PVNWritersTest, DamagePages) {
    struct Case {
        int key;
        const char* sanction;
    };
    for (const Case& c : {Case{Key::_YES, "OK"}, Case{Key::_NO, "NOK"}, Case{Key::_NEXT, ""}}) {
        CHtmlFile page("dommage1.htm");
        page.setTitreEcran("Carrosserie");
        page.setLibelle("Rayure");
        page.setSSTitre("Avant");
        page.setSSTitreDroite("Droite");
        auto* answer = new StatusHTMLFile;
        answer->SetHitKey(Key(c.key));
        auto card = Card(new ParamHTMLFile(IdCard::_HTML_FILE, page), answer);
        Write(card.get());
        // The page keeps its title and label in upper case.
        EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 111, "CARROSSERIE"), R(3, 112, "Avant"), R(3, 113, "Droite"),
                                                      R(3, 114, "dommage1.htm"), R(3, 5, std::to_string(c.key))}));
        EXPECT_EQ(ops, (std::vector<std::string>{"start 5", "start 22 CARROSSERIE", "start 23 dommage1.htm",
                                                 "store 25 RAYURE", std::string("store 26 ") + c.sanction, "end 23",
                                                 "end 22", "end 5"}));
    }
}

ParamTelecodage* Coding() {
    auto* request = new ParamTelecodage;
    request->environnement.calculo_systeme.AccurateType = "UCH";
    request->environnement.param.text = "TLCD_UCH";
    return request;
}

StatusTelecodage* CodingAnswer(int status1) {
    auto* answer = new StatusTelecodage;
    answer->status_1 = status1;
    return answer;
}

TEST_F(PVNWritersTest, Coding) {
    // Coding failed, no coding session.
    pvn->mode = 1;
    auto card = Card(Coding(), CodingAnswer(0), IdCard::COMMUNICATION);
    Write(card.get());
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 123, "TLCD_UCH"), R(3, 124, "UCH"), R(3, 125, "@P127877-THESAU@\\*@T.")}));
    EXPECT_TRUE(ops.empty());

    // A session with a failed item, in a new-vehicle report.
    PVNCodingSession& session = PVNCodingState();
    session.ouverte = 1;
    session.titre = "Codage UCH";
    session.resultat = "@P5-THESAU";
    session.items = {{"Option A", "1", "Liste", "OK"}, {"Option B", "2", "Liste", "KO"}};
    card = Card(Coding(), CodingAnswer(1), IdCard::COMMUNICATION);
    Write(card.get());
    EXPECT_EQ(Fields(), (std::vector<TraceRecord>{R(3, 122, "Codage UCH"), R(3, 123, "TLCD_UCH"), R(3, 124, "UCH"),
                                                  R(3, 125, "@P5-THESAU"), R(3, 118, "Option A"), R(3, 119, "1"),
                                                  R(3, 120, "Liste"), R(3, 121, "OK"), R(3, 118, "Option B"),
                                                  R(3, 119, "2"), R(3, 120, "Liste"), R(3, 121, "KO")}));
    EXPECT_EQ(ops, (std::vector<std::string>{"start 3", "start 16 UCH", "start 17 Option A", "store 19 Liste",
                                             "store 20 1", "store 33 OK", "end 17", "start 17 Option B",
                                             "store 19 Liste", "store 20 " + Phrase(103846, true), "store 33 NOK",
                                             "end 17", "end 16", "end 3"}));
    // The session is closed in every case.
    EXPECT_EQ(IsStartSessionPVN(), 0);

    // In the DCU check the result decides the maintenance reset.
    pvn->mode = 3;
    session.ouverte = 1;
    session.resultat = "@P103031-THESAU";
    card = Card(Coding(), CodingAnswer(1), IdCard::COMMUNICATION);
    Write(card.get());
    EXPECT_EQ(pvn->getRAZIndicateur(), 1);
    EXPECT_EQ(ops, (std::vector<std::string>{"start 39", "store 26 OK", "end 39"}));

    // A cancelled coding.
    pvn->mode = 1;
    session.annulee = 1;
    card = Card(Coding(), CodingAnswer(1), IdCard::COMMUNICATION);
    Write(card.get());
    const std::string cancelled = Phrase(77293, false);
    // The trace keeps the phrase, the report its text.
    EXPECT_EQ(Fields(),
              (std::vector<TraceRecord>{R(3, 123, "TLCD_UCH"), R(3, 124, "UCH"), R(3, 125, "@P77293-THESAU")}));
    EXPECT_EQ(ops, (std::vector<std::string>{"start 3", "start 16 UCH", "start 17 " + cancelled, "store 19 Impose",
                                             "store 33 NOK", "end 17", "end 16", "end 3"}));

    // Without an answer: the block and the closing of the session only.
    session.ouverte = 1;
    card = Card(Coding(), nullptr, IdCard::COMMUNICATION);
    Write(card.get());
    EXPECT_EQ(Records(), Block(45, 20, {}, 3));
    EXPECT_EQ(IsStartSessionPVN(), 0);
}

TEST_F(PVNWritersTest, BatteryOutsideAndInsideAReport) {
    auto* answer = new StatusTestBatterie;
    answer->etat_charge = 2;
    answer->tension = 12.5f;
    answer->SetHitKey(Key(Key::_NEXT));
    auto card = Card(new ParamTestBatterie, answer, IdCard::COMMUNICATION);
    Write(card.get());
    EXPECT_EQ(Records(), Block(48, 127, {R(3, 137, "2"), R(3, 138, "12.500000"), R(3, 5, "3")}, 3, true));
    EXPECT_TRUE(ops.empty());

    // A new-vehicle answer carries no battery reading.
    card = PVNCard("test_batterie");
    Write(card.get());
    EXPECT_EQ(Records(), Block(48, 127, {R(3, 5, "3")}, 2, true));

    pvn->mode = 5;
    pvn->setAgeVehicule(3);
    pvn->batterie.iHydrometrie = 40;
    pvn->batterie.iEtatCharge = 1;
    pvn->batterie.fTension = 12.25f;
    pvn->batterie.iBRslt = 0;
    pvn->batterie.sCodeMesure = "TC1";
    card = PVNCard("test_batterie");
    Write(card.get());
    // A battery-charge report has no OPR number typed: no vehicle age.
    EXPECT_EQ(Records(), Block(49, 128,
                               {R(3, 142, "40"), R(3, 137, "1"), R(3, 138, "12.250000"), R(3, 178, "0"),
                                R(3, 179, "TC1"), R(3, 5, "3")},
                               2, true));
    EXPECT_EQ(ops, std::vector<std::string>{"battery"});

    // A preparation whose preparer typed the OPR number, rated by the tester alone: the age and
    // the charge state, and nothing that was not read (no hydrometer, no voltage, no code).
    ops.clear();
    pvn->mode = 1;
    pvn->setModePVN(1);
    pvn->setInfoVehiculeEx2("SERANE", "VF1AAAAA000000001", "18000");
    pvn->setAgeVehicule(300);
    pvn->batterie = stBatterie{};
    pvn->batterie.iEtatCharge = 2;
    card = PVNCard("test_batterie");
    Write(card.get());
    EXPECT_EQ(Records(), Block(49, 128, {R(3, 139, "300"), R(3, 137, "2"), R(3, 5, "3")}, 2, true));
}

// The screens the battery test showed follow its record, each as a usual cell with its lines and
// the key that left it (none for a wait that ended on its own); the record counts them.
TEST_F(PVNWritersTest, TheBatteryTestsScreensFollowItsRecord) {
    pvn->mode = 1;
    pvn->setModePVN(1);
    pvnecrans::Commencer();
    pvnecrans::NoterTexte("Coupez le contact.\n", 13);
    pvnecrans::NoterTexte("Lancez le test.\n\nLe résultat est attendu.", 115);
    pvnecrans::NoterListe({"Résultat", "\n", "Code du test"}, {"", "", "ABC"}, 13);
    auto card = PVNCard("test_batterie");
    Write(card.get());
    std::vector<TraceRecord> expected = Block(49, 128, {R(3, 5, "3"), R(3, 191, "3")}, 2, true);
    const auto screen = [](const std::vector<std::string>& lines, const char* key) {
        std::vector<TraceRecord> out = {R(1, 10, "DEBUT"), R(2, 2, "DEBUT"), R(3, 63, "0")};
        for (const std::string& line : lines)
            out.push_back(R(3, 4, "$TL$" + line));
        if (key) out.push_back(R(3, 5, key));
        out.push_back(R(2, 2, "FIN"));
        out.push_back(R(1, 10, "FIN"));
        return out;
    };
    for (const auto& block :
         {screen({"Coupez le contact."}, "7"), screen({"Lancez le test.", "Le résultat est attendu."}, nullptr),
          screen({"Résultat", "Code du test : ABC"}, "7")})
        expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(Records(), expected);
    // Taken once: the next test starts on its own screens.
    card = PVNCard("test_batterie");
    Write(card.get());
    EXPECT_EQ(Records(), Block(49, 128, {R(3, 5, "3")}, 2, true));
}

TEST_F(PVNWritersTest, NewVehicleGlobalTest) {
    auto* request = new ParamTestGlobalPVN;
    auto* abs = new ResultatTestGlobal("ABS", "", "", "", "", "", "", "", "", "", 0);
    abs->present = 1;
    request->resultats.Add(abs);
    request->resultats.Add(new ResultatTestGlobal("CLIM", "", "", "", "", "", "", "", "", "", 0));
    auto zi = std::make_unique<IdCard>();
    zi->request = new ParamLectureZi;
    zi->answer = std::make_unique<StatusListe>();
    voq->m_pTrace->AddWaitingCard(zi.get());
    auto card = Card(request);
    Write(card.get());
    const std::vector<TraceRecord> block =
        Block(49, 140, {R(3, 12, "ABS"), R(3, 183, "@P12351-THESAU"), R(3, 12, "CLIM"), R(3, 183, "@P9587-THESAU")});
    const std::vector<TraceRecord> records = Records();
    ASSERT_EQ(records.size(), block.size() + 2 * 11);
    EXPECT_EQ(std::vector<TraceRecord>(records.begin(), records.begin() + static_cast<long>(block.size())), block);
}

} // namespace
