/*
 * Checks how the manager reads what an ECU says about itself: its traceability text, its software
 * record and its references, and how these end up in the answers to the information requests. Each
 * test starts the manager on a scenario, a text of rules that gives the simulated driver its
 * replies, then opens an ECU or lets the request do so, runs one manager method and inspects both
 * the answer and the driver's log of requests. Start comes first, because it gives the manager and
 * the log used afterwards. The first tests need no manager and work on the photo structure alone.
 */
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "managers/RefCalc.h"
#include "real_manager.h"
#include "remote/farlink.h"
#include "win/winuser.h"

#include <cstring>

namespace {

// --- The traceability photo ---

struct PhotoAttendue {
    // The expected texts as read back from the photo, after any cut to the field's size; "" means
    // an empty field.
    const char* hard;
    const char* soft;
    const char* fournisseur;
    const char* serie;
    const char* date;
};

// Compares five fields of the photo. The IEA field is left out because it does not come from the
// ECU's text, so the tests that need it check it themselves.
void ExpectPhoto(const T_PHOTO_INFO& photo, const PhotoAttendue& a, const std::string& cas) {
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoRefHard), a.hard) << cas;
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoRefSoft), a.soft) << cas;
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoFournisseur), a.fournisseur) << cas;
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoNumeroSerie), a.serie) << cas;
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoDateFabrication), a.date) << cas;
}

// The text is read three fields at a time: a name, a field that is ignored, a value, each ended by
// "|". "PRODUIT" fills the hardware reference and "ULP" the software one. Names are matched with
// their case, so "produit" in the fifth case fills nothing.
TEST(TraceabilityPhoto, AnswersAsTriples) {
    struct Case {
        const char* texte;
        PhotoAttendue attendu;
    } cases[] = {
        {"PRODUIT|x|REF1|ULP|y|REF2|", {"REF1", "REF2", "", "", ""}},
        // The last field has no "|": it is lost, and with it the only triple.
        {"PRODUIT|x|REF1", {"", "", "", "", ""}},
        // Four fields: the first triple only.
        {"PRODUIT|x|REF1|ULP|", {"REF1", "", "", "", ""}},
        // Values cut to their fields; a name met twice keeps its last value; unknown names ignored.
        {"FOURNISSEUR||ABCDEFGH|NUMERO_SERIE||123456789|DATE_FABRICATION||20070207|PRODUIT||9661234580123|",
         {"9661234580", "", "ABCD", "123456", "200702"}},
        {"ULP||A|AUTRE||B|ULP||C|produit||D|", {"", "C", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"|||", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // A zeroed photo makes the fields that the text does not name read as empty.
        T_PHOTO_INFO photo{};
        ecuinfo::RemplirPhoto(c.texte, photo);
        ExpectPhoto(photo, c.attendu, c.texte);
    }
}

TEST(TraceabilityPhoto, EveryFieldStaysTerminated) {
    T_PHOTO_INFO photo;
    // Filled with a letter that is never written, so that a terminator the code forgets would not
    // be there by chance.
    std::memset(photo.donnees, 'Z', sizeof photo.donnees);
    // It has to be longer than every field, so that each write is cut.
    const std::string longue(40, '7');
    for (PhotoChamp c :
         {kPhotoFournisseur, kPhotoNumeroSerie, kPhotoDateFabrication, kPhotoRefSoft, kPhotoRefHard, kPhotoIEA}) {
        EcrirePhotoChamp(photo, c, longue);
        // The last byte of a field is its terminator: a field of taille bytes holds at most taille
        // - 1 characters.
        EXPECT_EQ(photo.donnees[c.offset + c.taille - 1], 0);
        EXPECT_EQ(LirePhotoChamp(photo, c), std::string(c.taille - 1, '7'));
    }
}

class EcuInfoTest : public RealManagerTest {};

TEST_F(EcuInfoTest, PhotoOfTheOpenEcu) {
    // The "*" in a rule stands for whatever handle the call is made with. The text names no serial
    // number and no date.
    Start("CalcExecFunc(*,TRACABILITE) : text=PRODUIT|a|9661234580|ULP|b|9663456780|FOURNISSEUR|c|F12|\n");
    OpenEcu("INJ", "NRC16");
    T_PHOTO_INFO photo;
    // The bytes left from before must not survive: the serial number and the date, absent from the
    // text, are expected empty and not as "Z".
    std::memset(photo.donnees, 'Z', sizeof photo.donnees);
    EXPECT_EQ(manager->getDonneesTracabilite("NRC16", "INJ", "ZK", &photo), 1);
    ExpectPhoto(photo, {"9661234580", "9663456780", "F12", "", ""}, "ok");
    // The code is not in the scripted text; it is found from the ECU's name and family.
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoIEA), "12");
}

TEST_F(EcuInfoTest, PhotoOfAnEcuThatDoesNotAnswer) {
    // With state=0 the function fails: the method returns 0 and the five fields read from the ECU
    // are emptied, while the IEA code is still filled in.
    Start("CalcExecFunc(*,TRACABILITE) : state=0\n");
    OpenEcu("ABS", "ABSK");
    T_PHOTO_INFO photo;
    std::memset(photo.donnees, 'Z', sizeof photo.donnees);
    EXPECT_EQ(manager->getDonneesTracabilite("ABSK", "ABS", "ZK", &photo), 0);
    ExpectPhoto(photo, {"", "", "", "", ""}, "ko");
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoIEA), "40");
    // An ECU the database does not know has no IEA code.
    EXPECT_EQ(manager->getDonneesTracabilite("ABSL", "ABS", "ZK", &photo), 0);
    // The photo still held "40" from the call before, so this also shows that the code is
    // overwritten when there is none.
    EXPECT_EQ(LirePhotoChamp(photo, kPhotoIEA), "");
}

// The name and the family must both match an ECU of the database: NRC16 is found under INJ but not
// under ABS. An ECU that is not found becomes CALC_TCHGEABLE_ULP whatever it was before, for
// example MMC for NRC17.
TEST_F(EcuInfoTest, DownloadabilityFromTheDatabase) {
    COM_Manager_REEL& m = Start("");
    struct Case {
        const char* nom;
        const char* famille;
        // The value before the call differs from the one expected after it, except in the two
        // AIRBAG6 cases, where it has to stay.
        CCalcData::eCalcTypeTchgt avant;
        CCalcData::eCalcTypeTchgt apres;
    } cases[] = {
        {"NRC16", "INJ", CCalcData::CALC_NON_TCHGEABLE, CCalcData::CALC_TCHGEABLE_ULP_CAL},
        {"ABSK", "ABS", CCalcData::CALC_TCHGEABLE_MMC, CCalcData::CALC_TCHGEABLE_ULP},
        {"BSIQ210", "BMF", CCalcData::CALC_NON_TCHGEABLE, CCalcData::CALC_TCHGEABLE_CAL},
        // "FIAT" is not a type this reading sets: the data keep theirs.
        {"AIRBAG6", "AIRBAG", CCalcData::CALC_TCHGEABLE_FIAT, CCalcData::CALC_TCHGEABLE_FIAT},
        {"AIRBAG6", "AIRBAG", CCalcData::CALC_TCHGEABLE_MMC, CCalcData::CALC_TCHGEABLE_MMC},
        // Unknown to the database.
        {"NRC17", "INJ", CCalcData::CALC_TCHGEABLE_MMC, CCalcData::CALC_TCHGEABLE_ULP},
        {"NRC16", "ABS", CCalcData::CALC_TCHGEABLE_CAL, CCalcData::CALC_TCHGEABLE_ULP},
    };
    for (const Case& c : cases) {
        CCalcData d;
        // The family is taken from the data, while the name is passed as an argument; the name in
        // the data is left unset.
        d.setNomFamille(c.famille);
        d.setTelechargeabilite(c.avant);
        m.TelechargeabiliteCalc(d, c.nom);
        EXPECT_EQ(d.getTelechargeabilite(), c.apres) << c.nom << " " << c.famille;
    }
}

// --- The software description ---

TEST_F(EcuInfoTest, SoftwareRecordLayoutByProtocol) {
    // The same bytes at the places of both layouts.
    const std::initializer_list<std::pair<size_t, int>> octetsA = {{14, 0x0A}, {15, 0xFF}, {19, 0x03}, {20, 0x04},
                                                                   {21, 0x01}, {22, 0xB2}, {26, 0x1A}, {30, 200}};
    // Each offset is four less than in the first layout, for example the supplier at 10 instead of
    // 14 and the download count at 26 instead of 30.
    const std::initializer_list<std::pair<size_t, int>> octetsB = {{10, 0x0A}, {11, 0xFF}, {15, 0x03}, {16, 0x04},
                                                                   {17, 0x01}, {18, 0xB2}, {22, 0x1A}, {26, 200}};
    struct Case {
        // The name is compared whole and with its case: "DIAGONCAN" and "QLM2000" select layout A,
        // and everything else, "QLM2000x" and "diagoncan" included, selects B.
        const char* protocole;
        char disposition;
        // A record is long enough when it includes the download count, its last byte read: 31
        // bytes for A (offset 30), 27 for B (offset 26). One byte less and it is refused.
        size_t taille;
        bool lu;
    } cases[] = {
        {"DIAGONCAN", 'A', 31, true}, {"QLM2000", 'A', 64, true},    {"QLM2000x", 'B', 27, true},
        {"diagoncan", 'B', 27, true}, {"KWP2000", 'B', 40, true},    {"DIAGONCAN", 'A', 30, false},
        {"KWP2000", 'B', 26, false},  {"DIAGONCAN", 'A', 20, false},
    };
    for (const Case& c : cases) {
        // Two replies are needed: item 4 gives the protocol, which decides the layout, and item 5
        // gives the record itself.
        Start(std::string("CalcGetInfo(*,4) : text=") + c.protocole + "\n" +
              Record("5", c.taille, c.disposition == 'A' ? octetsA : octetsB));
        OpenEcu("INJ", "NRC16");
        std::unique_ptr<StatusCalcGetInfo> r = manager->RecupererInfosCalc();
        ASSERT_NE(r, nullptr);
        const std::string cas = std::string(c.protocole) + " " + std::to_string(c.taille);
        const CCalcData& d = r->calc_data;
        if (!c.lu) {
            EXPECT_EQ(r->status_1, Status::_MISFUNCTION) << cas;
            EXPECT_EQ(r->status_2, Status::_MISFUNCTION) << cas;
            // A short record is refused as a whole. At 30 bytes the supplier and the edition are
            // within reach, and still nothing is filled in. Joining the strings checks that all
            // four are empty at once.
            EXPECT_EQ(d.getFournisseur() + d.getSysteme() + d.getEdition() + d.getSite(), "") << cas;
            EXPECT_EQ(d.getNbTchgt(), 0) << cas;
            continue;
        }
        EXPECT_EQ(r->status_1, Status::_NO_ERROR) << cas;
        // A byte becomes two upper-case hexadecimal digits, with the leading zero kept.
        EXPECT_EQ(d.getFournisseur(), "0A") << cas;
        EXPECT_EQ(d.getSysteme(), "FF") << cas;
        EXPECT_EQ(d.getApplication(), "03") << cas;
        EXPECT_EQ(d.getVersion(), "04") << cas;
        // The edition takes two bytes, in the order of the record: 0x01 then 0xB2 give "01B2".
        EXPECT_EQ(d.getEdition(), "01B2") << cas;
        EXPECT_EQ(d.getSite(), "1A") << cas;
        // The count is a number and not a text. 200 is above 127, so a signed byte would give a
        // negative value here.
        EXPECT_EQ(d.getNbTchgt(), 200) << cas;
    }
}

TEST_F(EcuInfoTest, NoProtocolOrNoRecord) {
    // The three ways to fail: no reply for the protocol, a protocol that comes with com=3, and a
    // protocol that is read but whose record has no handle.
    for (const char* scenario : {"CalcGetInfo(*,4) : state=0\n", "CalcGetInfo(*,4) : com=3 text=DIAGONCAN\n",
                                 "CalcGetInfo(*,4) : text=DIAGONCAN\nCalcGetInfo(*,5) : nohandle\n"}) {
        Start(scenario);
        OpenEcu("INJ", "NRC16");
        EXPECT_EQ(manager->RecupererInfosCalc()->status_1, Status::_MISFUNCTION) << scenario;
    }
    // Other items are not asked.
    Start("");
    // An empty result alone could also come from a failed call, hence the check on the log that
    // nothing was sent.
    EXPECT_FALSE(manager->CalcGetInfo(0, 8).has_value());
    EXPECT_TRUE(driver->Requests().empty());
}

// --- Request 53 ---

template <class P = ParamCalcGetInfo> P* Demande53(int balise, const char* familleData) {
    // The request for the tests below, not yet in a card. The data it carries ("77", "RH1",
    // CALC_TCHGEABLE_CAL) are values that the scenarios never give, so a test can tell what was
    // kept from what was read. P must have the same members as ParamCalcGetInfo, as the FIAT and
    // MMC requests do.
    auto* p = new P;
    p->m_Balise = balise;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = RealManagerTest::Ecu("BMF", "BSIQ210");
    p->m_oCalcInfo.setNom("BSIQ210");
    p->m_oCalcInfo.setNomFamille(familleData);
    p->m_oCalcInfo.setIEA("77");
    p->m_oCalcInfo.setRefHard("RH1");
    p->m_oCalcInfo.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_CAL);
    return p;
}

// Only the protocol; each test adds its own record. DIAGONCAN selects layout A, so those records
// have 31 bytes and the supplier at offset 14.
const std::string kRecordBSI = "CalcGetInfo(*,4) : text=DIAGONCAN\n";

TEST_F(EcuInfoTest, InformationWithoutEcuSessionKeepsTheEnginesData) {
    // A good record is ready in the scenario, so the failure can only come from the ECU not being
    // open.
    Start(kRecordBSI + Record("5", 31, {{14, 1}}));
    List_IdCard liste;
    IdCard* card = Card(Demande53(3, "BMF"));
    liste.Add(card);
    manager->runCalcGetInfo(&liste);
    auto* r = AnswerAs<StatusCalcGetInfo>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->status_2, Status::_MISFUNCTION);
    EXPECT_EQ(r->calc_data.getNom(), "BSIQ210");
    EXPECT_EQ(r->calc_data.getNomFamille(), "BMF");
    EXPECT_EQ(r->calc_data.getIEA(), "77");
    EXPECT_EQ(r->calc_data.getFournisseur(), "");
    EXPECT_EQ(r->echec_phase1, 0);
    // No session is opened for it.
    EXPECT_TRUE(driver->Requests().empty());
    // Each handle that is not 0 counts for one open session. The comparison catches a session
    // counted twice as well as one closed but still counted.
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
              (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
}

// The ECU of the session open before the request is read, whether an earlier request (its zone's
// reading) left it open or it was opened otherwise: nothing is opened again, and the answer keeps
// what the request carried.
TEST_F(EcuInfoTest, InformationOfTheOpenEcu) {
    for (const bool lectureZone : {false, true}) {
        SCOPED_TRACE(lectureZone ? "after a zone reading" : "opened before");
        // The rule for the zone reading is only used on the first branch's path; the other rules
        // serve both.
        Start("CalcExecFunc(*,LECTUREZI) : text=$C$NRC16\n" + kRecordBSI +
              Record("5", 31, {{14, 0x0A}, {21, 0x01}, {22, 0xB2}, {30, 3}}));
        List_IdCard liste;
        if (lectureZone) {
            auto* zone = new ParamLectureZi;
            zone->m_Car = TypeOfCar(5, "ZK");
            zone->m_Calculo = Ecu("INJ", "NRC16");
            liste.Add(Card(zone));
            // The zone is read on the same list, before the information card is added, and leaves
            // its ECU open.
            manager->runLectureZI(&liste);
        } else {
            OpenEcu("INJ", "NRC16");
        }
        IdCard* card = Card(Demande53(3, "INJ"));
        liste.Add(card);
        manager->runCalcGetInfo(&liste);
        auto* r = AnswerAs<StatusCalcGetInfo>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, Status::_NO_ERROR);
        EXPECT_EQ(r->status_2, Status::_NO_ERROR);
        EXPECT_EQ(r->calc_data.getFournisseur(), "0A");
        EXPECT_EQ(r->calc_data.getEdition(), "01B2");
        EXPECT_EQ(r->calc_data.getNbTchgt(), 3);
        // The open ECU is NRC16, yet the name stays the one the request carried: the reading fills
        // in the software fields and leaves the identity alone.
        EXPECT_EQ(r->calc_data.getNom(), "BSIQ210");
        EXPECT_EQ(r->calc_data.getRefHard(), "RH1");
        EXPECT_EQ(r->calc_data.getTelechargeabilite(), CCalcData::CALC_TCHGEABLE_CAL);
        // The log covers the opening as well, so one means that the information request opened
        // nothing.
        EXPECT_EQ(driver->Count("CalcOpen("), 1);
        const std::vector<std::string> requests = driver->Requests();
        // There must be two entries before end() - 2 can be taken below.
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
                  (std::vector<std::string>{"CalcGetInfo(2,4,)", "CalcGetInfo(2,5,)"}));
    }
}

// The check needs both a reworked download (either of the two REFONTE markers) and the body
// controller's family, "BMF" with or without "TELE_", in capitals.
TEST_F(EcuInfoTest, BlankEcuCheckOnlyForTheBodyControllerOfAReworkedDownload) {
    struct Case {
        int balise;
        const char* famille;
        bool controle;
    } cases[] = {
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, "TELE_BMF", true},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET, "BMF", true},
        {GivenParam::TCHGT_CALC_DISTANCE, "TELE_BMF", false},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, "TELE_INJ", false},
        {GivenParam::TCHGT_CALC_DISTANCE_REFONTE, "tele_bmf", false},
    };
    for (const Case& c : cases) {
        // The two functions have replies that let the check pass, so the cases differ only in
        // whether it is made.
        Start(kRecordBSI + Record("5", 31, {{14, 0x0A}}) +
              "CalcExecFunc(*,TEST_SOFT_BSI) : hex=02\nCalcExecFunc(*,CODEADCVIERGE) : hex=01\n");
        OpenEcu("BMF", "BSIQ210");
        List_IdCard liste;
        // The ECU of the request is BMF in every case; only the family in its data changes. With
        // "TELE_INJ" there the check is not made, so it is the data's family that decides.
        IdCard* card = Card(Demande53(c.balise, c.famille));
        liste.Add(card);
        manager->runCalcGetInfo(&liste);
        auto* r = AnswerAs<StatusCalcGetInfo>(*card);
        ASSERT_NE(r, nullptr);
        // The log tells whether the check took place, since the status is _NO_ERROR both with and
        // without it.
        EXPECT_EQ(driver->Count("CalcExecFunc(2,TEST_SOFT_BSI"), c.controle ? 1 : 0) << c.famille << c.balise;
        EXPECT_EQ(r->status_1, Status::_NO_ERROR) << c.famille << c.balise;
        EXPECT_EQ(r->echec_phase1, 0);
    }
}

TEST_F(EcuInfoTest, BlankEcuRefusedByTheCheck) {
    // Supplier, system, application and version all "FF": a blank ECU, reported and refused.
    Start(kRecordBSI + Record("5", 31, {{14, 0xFF}, {15, 0xFF}, {19, 0xFF}, {20, 0xFF}}));
    OpenEcu("BMF", "BSIQ210");
    // The key is queued before the run because the message is shown, and waits for its answer,
    // inside runCalcGetInfo.
    inst.Display().PressKey(VK_RETURN);
    List_IdCard liste;
    IdCard* card = Card(Demande53(GivenParam::TCHGT_CALC_DISTANCE_REFONTE, "BMF"));
    liste.Add(card);
    manager->runCalcGetInfo(&liste);
    auto* r = AnswerAs<StatusCalcGetInfo>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->status_2, Status::_MISFUNCTION);
    // This is what sets the refusal apart from the failure without a session, where both statuses
    // are the same but echec_phase1 stays 0.
    EXPECT_EQ(r->echec_phase1, 1);
}

// The references come from the function IDENTIF_TLCDG2, run on an ECU that the request opens
// itself. "TELE_" is removed from the family before the opening, so "TELE_X" opens "X", and a
// family without the prefix is used as it is.
TEST_F(EcuInfoTest, ExtendedPerimeterReadsTheReferencesOnTheFamilyWithoutTele) {
    struct Case {
        const char* famille;
        const char* ouverte;
    } cases[] = {{"TELE_X", "CalcOpen(1,X,BSIQ210)"}, {"INJ", "CalcOpen(1,INJ,BSIQ210)"}};
    for (const Case& c : cases) {
        // The blank after "$RH$" is deliberate: the reference is expected without it.
        Start("CalcGetInfo(*,3,IDENTIF_TLCDG2) : text=1000\n"
              "CalcExecFunc(*,IDENTIF_TLCDG2) : text=$RH$ 9661234580 $RS$9663456780\n");
        List_IdCard liste;
        ParamCalcGetInfo* p = Demande53(3, "INJ");
        // Replaces the ECU set by Demande53; the family in the data stays INJ, so the family
        // opened can only come from here.
        p->m_Calculo = Ecu(c.famille, "BSIQ210");
        p->mode_etendu = 1;
        IdCard* card = Card(p);
        liste.Add(card);
        manager->runCalcGetInfo(&liste);
        auto* r = AnswerAs<StatusCalcGetInfo>(*card);
        ASSERT_NE(r, nullptr);
        std::vector<std::string> req = driver->Requests();
        EXPECT_NE(std::find(req.begin(), req.end(), c.ouverte), req.end()) << c.famille;
        // The value read takes the place of the "RH1" that the request carried.
        EXPECT_EQ(r->calc_data.getRefHard(), "9661234580") << c.famille;
        EXPECT_EQ(r->calc_data.getRefSoft(), "9663456780") << c.famille;
    }
    // No identification function: both references empty, the status as the reading left it.
    Start(kRecordBSI + Record("5", 31, {}));
    OpenEcu("INJ", "BSIQ210");
    List_IdCard liste;
    ParamCalcGetInfo* p = Demande53(3, "INJ");
    p->m_Calculo = Ecu("INJ", "BSIQ210");
    p->mode_etendu = 1;
    IdCard* card = Card(p);
    liste.Add(card);
    manager->runCalcGetInfo(&liste);
    auto* r = AnswerAs<StatusCalcGetInfo>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_NO_ERROR);
    // In this mode the "RH1" of the request is not kept when nothing is read, unlike in the plain
    // reading above.
    EXPECT_EQ(r->calc_data.getRefHard(), "");
    EXPECT_EQ(r->calc_data.getRefSoft(), "");
}

// --- Requests 68 and 70 ---

TEST_F(EcuInfoTest, UnknownKindOpensTheSessionsAndFails) {
    Start("");
    List_IdCard liste;
    ParamCalcGetInfo* p = Demande53(3, "INJ");
    p->m_Calculo = Ecu("INJ", "NRC16");
    IdCard* card = Card(p);
    liste.Add(card);
    // 3 is none of the known kinds. The method is called directly with an answer already made,
    // which has to end up on the card with both statuses at failure.
    manager->runCalcGetInfoVeh(3, card, p, new StatusCalcGetInfoFIAT);
    ASSERT_TRUE(card->answer);
    EXPECT_EQ(card->answer->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(card->answer->status_2, Status::_MISFUNCTION);
    // The whole log is compared: the vehicle and then the ECU are opened, and no information is
    // asked for afterwards.
    std::vector<std::string> attendu{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,INJ,NRC16)"};
    EXPECT_EQ(driver->Requests(), attendu);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
              (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
}

TEST_F(EcuInfoTest, NoVciSessionAnswersEveryRequest) {
    Start("OpenSession : answer=0\n");
    // The interface is missing: the technician confirms each time he is asked.
    for (int i = 0; i < 12; ++i)
        inst.Display().PressKey(VK_RETURN);
    List_IdCard liste;
    // One request of each kind, because each has its own type of answer and must get that type
    // even when nothing could be run.
    IdCard* cards[] = {Card(Demande53(3, "INJ")), Card(Demande53<ParamCalcGetInfoFIAT>(3, "INJ")),
                       Card(Demande53<ParamCalcGetInfoMMC>(3, "INJ"))};
    for (IdCard* c : cards)
        liste.Add(c);
    // Goes through CardManagement, which hands each request to its own method, and not through one
    // of the run methods.
    manager->CardManagement(&liste);
    EXPECT_NE(AnswerAs<StatusCalcGetInfo>(*cards[0]), nullptr);
    EXPECT_NE(AnswerAs<StatusCalcGetInfoFIAT>(*cards[1]), nullptr);
    EXPECT_NE(AnswerAs<StatusCalcGetInfoMMC>(*cards[2]), nullptr);
    for (IdCard* c : cards) {
        ASSERT_TRUE(c->answer);
        EXPECT_EQ(c->answer->status_1, Status::_MISFUNCTION);
        EXPECT_EQ(c->answer->status_2, Status::_MISFUNCTION);
    }
    // Without the interface's session the vehicle must not even be tried.
    EXPECT_EQ(driver->Count("VehiculeOpen("), 0);
}

} // namespace
