/*
 * Checks the identification of several ECU families in one request: which families are read, in
 * what order, and what the answer holds for each. A scenario gives the vehicle's list of families
 * and the ECUs' replies; the fixture's Lancer builds the request, runs it and returns the answer,
 * whose codes and columns follow the order of the request. The driver's log shows which ECUs were
 * opened and under what name. The request is inspected too, since a failed session writes its own
 * name over the first family.
 */
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "real_manager.h"
#include "win/winuser.h"

namespace {

class GestCompTest : public RealManagerTest {
protected:
    // The vehicle's family list, the identification of each family in the order they are read,
    // and the software record of every ECU (supplier 0A, edition 01B2).
    static std::string Vehicule(const std::string& familles, std::initializer_list<const char*> identifications) {
        std::string s = "FamilyGetList : text=" + familles + "\n";
        // Each "once" rule is used up by one call, so the texts go to the families in the order
        // they are read. This is how a test can tell which family was read first.
        for (const char* i : identifications)
            s += std::string("once CalcExecFunc(*,IDENTIF_GC) : text=") + i + "\n";
        // These rules have no "once" and answer for every ECU. The bytes that the record does not
        // list are 0, so the system, the application and the version read "00".
        s += "CalcExecFunc(*,LECTUREZIFLASH) : text=ZONE\nCalcGetInfo(*,4) : text=DIAGONCAN\n";
        s += Record("5", 31, {{14, 0x0A}, {21, 0x01}, {22, 0xB2}});
        s += "CalcExecFunc(*,TEST_SOFT_BSI) : hex=02\nCalcExecFunc(*,CODEADCVIERGE) : hex=01\n";
        return s;
    }
    StatusGestionComp* Lancer(std::vector<std::string> familles, const std::string& erreurSTC = "", int nb = -1) {
        // The list is a member of the fixture so that the answer returned and demande can still be
        // read once the run is over. The next call replaces both.
        liste = std::make_unique<List_IdCard>();
        demande = new ParamGestionComp;
        demande->m_Car = TypeOfCar(5, "ZK");
        demande->m_bSTCErrorCode = erreurSTC;
        // The size has to be taken before the vector is moved below. A negative nb means the real
        // size; 0 can be given to ask for no family at all.
        demande->m_iNbFamilles = nb < 0 ? static_cast<int>(familles.size()) : nb;
        demande->familles = std::move(familles);
        IdCard* card = Card(demande);
        liste->Add(card);
        manager->runLancerGestComp(liste.get());
        return AnswerAs<StatusGestionComp>(*card);
    }
    // The number of requests to the vehicle that hold the fragment ("CalcOpen(", ",TELE_INJ,").
    int Appels(const std::string& fragment) const {
        // Counts the requests that hold the fragment, each one once, however often the fragment
        // comes in it.
        int n = 0;
        for (const std::string& r : driver->Requests())
            if (r.find(fragment) != std::string::npos) ++n;
        return n;
    }
    static std::vector<std::string> Colonne(const StatusGestionComp& r, int c) {
        return r.colonnes[static_cast<size_t>(c)];
    }
    std::unique_ptr<List_IdCard> liste;
    ParamGestionComp* demande = nullptr;
};

using Textes = std::vector<std::string>;
using Codes = std::vector<int16_t>;

TEST_F(GestCompTest, OnlyTheSecondFamilyOnTheVehicle) {
    // The reply to item 8 is the ECU's name, which then appears in the answer and in the opening
    // under "TELE_INJ".
    Start(Vehicule("INJ|CLIM", {"$RH$9661234580 $RS$9663456780"}) + "CalcGetInfo(*,8) : text=NRC16\n");
    StatusGestionComp* r = Lancer({"ABS", "INJ"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_NO_ERROR);
    // ABS is not in the vehicle's list and gets 3, INJ is read and gets 0. The columns keep an
    // empty text for ABS so that the places still match the request.
    EXPECT_EQ(r->codes, (Codes{3, 0}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::FOURNISSEUR), (Textes{"", "0A"}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::EDITION), (Textes{"", "01B2"}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::REF_HARD), (Textes{"", "9661234580"}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::REF_SOFT), (Textes{"", "9663456780"}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::NOM_CALCULO), (Textes{"", "NRC16"}));
    EXPECT_EQ(r->multiple, 0);
    // "BMF" was opened though the vehicle's list does not name it, then the software read on "TELE_INJ".
    EXPECT_EQ(Appels("CalcOpen(1,BMF)"), 1);
    EXPECT_EQ(Appels(",TELE_INJ,NRC16)"), 1);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
              (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
}

TEST_F(GestCompTest, MultipleDownloadFlag) {
    struct Case {
        const char* erreur;
        // The flag is 1 when the three families are read, unless the error code is "S:MSD852";
        // "S:MSD851" changes nothing.
        int multiple;
    } cases[] = {{"", 1}, {"S:MSD852", 0}, {"S:MSD851", 1}};
    for (const Case& c : cases) {
        Start(Vehicule("INJ|ABS|AIRBAG", {"$RH$1 $RS$1111111111", "$RH$2 $RS$2222222222", "$RH$3 $RS$3333333333"}));
        // Requested families match the vehicle's list without regard to case.
        StatusGestionComp* r = Lancer({"airbag", "INJ", "Abs"}, c.erreur);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, Status::_NO_ERROR) << c.erreur;
        EXPECT_EQ(r->codes, (Codes{0, 0, 0}));
        // The reading follows the vehicle's list (INJ 1, ABS 2, AIRBAG 3) and the answer follows
        // the request (airbag, INJ, Abs), hence 3, 1, 2.
        EXPECT_EQ(Colonne(*r, StatusGestionComp::REF_HARD), (Textes{"3", "1", "2"}));
        EXPECT_EQ(r->multiple, c.multiple) << c.erreur;
    }
}

TEST_F(GestCompTest, FamilyThatCannotBeDownloaded) {
    // "22" is too short for a software reference, while the one of INJ has ten digits.
    Start(Vehicule("INJ|ABS", {"$RH$1 $RS$1111111111", "$RH$2 $RS$22"}));
    StatusGestionComp* r = Lancer({"INJ", "ABS"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_NO_ERROR);
    EXPECT_EQ(r->codes, (Codes{0, 0}));
    // The bad reference is replaced by a marker, but the family still counts as read: its code is
    // 0 and the request succeeds.
    EXPECT_EQ(Colonne(*r, StatusGestionComp::REF_SOFT), (Textes{"1111111111", "$RS$ABSENT"}));
    // "-1" fills the software columns of the family that was not opened for them, which differs
    // from the empty text of a family absent from the vehicle.
    EXPECT_EQ(Colonne(*r, StatusGestionComp::FOURNISSEUR), (Textes{"0A", "-1"}));
    for (int c : {StatusGestionComp::SYSTEME, StatusGestionComp::APPLICATION, StatusGestionComp::VERSION})
        EXPECT_EQ(Colonne(*r, c), (Textes{"00", "-1"}));
    EXPECT_EQ(Colonne(*r, StatusGestionComp::EDITION), (Textes{"01B2", "-1"}));
    // Its ECU is not opened for the software.
    EXPECT_EQ(Appels(",TELE_ABS"), 0);
}

TEST_F(GestCompTest, VehicleNotReopened) {
    // The first opening succeeds and uses up its rule; all the later ones meet state=0.
    Start("once VehiculeOpen\nVehiculeOpen : state=0\n" + Vehicule("INJ|ABS", {"$RH$1 $RS$1111111111", "$RH$2"}));
    StatusGestionComp* r = Lancer({"ABS", "INJ"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->status_2, Status::_MISFUNCTION);
    EXPECT_EQ(demande->familles[0], "VEHICULE");
    // The failed opening takes the first place, with 2 and the name "VEHICULE" instead of ABS. INJ
    // ends with 3 although the vehicle's list names it.
    EXPECT_EQ(r->codes, (Codes{2, 3}));
    EXPECT_TRUE(Colonne(*r, StatusGestionComp::REF_HARD).empty());
    EXPECT_EQ(r->multiple, 1);
}

TEST_F(GestCompTest, NoFamilyRequested) {
    for (bool bmf : {true, false}) {
        // Without any family the body controller is still opened, so its failure alone decides
        // between the two results.
        Start(std::string(bmf ? "" : "CalcOpen(*,BMF) : state=0\n") + Vehicule("INJ", {}));
        StatusGestionComp* r = Lancer({}, "", 0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, bmf ? Status::_NO_ERROR : Status::_MISFUNCTION);
        // The failure adds a code even though none was requested, so codes can be longer than the
        // request.
        EXPECT_EQ(r->codes, bmf ? Codes{} : Codes{2});
        EXPECT_EQ(r->multiple, bmf ? 0 : 1);
        for (int c = 0; c < StatusGestionComp::NB_COLONNES; ++c)
            EXPECT_TRUE(Colonne(*r, c).empty());
        // The count stays 0 while the name "BMF" is added to familles: after a failure the two no
        // longer agree.
        EXPECT_EQ(demande->m_iNbFamilles, 0);
        if (!bmf) {
            EXPECT_EQ(demande->familles, (Textes{"BMF"}));
        }
    }
}

TEST_F(GestCompTest, FailedBodyControllerSessionTakesTheFirstPlace) {
    Start("CalcOpen(*,BMF) : state=0\n" + Vehicule("INJ|ABS", {"$RH$1 $RS$1111111111"}));
    StatusGestionComp* r = Lancer({"CLIM", "ABS"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    // One status per requested family: the failed "BMF" in the first place, then ABS, which no
    // pass reached.
    EXPECT_EQ(r->codes, (Codes{2, 2}));
    // "BMF" has overwritten CLIM, the first family requested, although CLIM is not the one that
    // failed.
    EXPECT_EQ(demande->familles, (Textes{"BMF", "ABS"}));
    EXPECT_EQ(Appels("IDENTIF_GC"), 0);
}

TEST_F(GestCompTest, FamilyLeftUnreached) {
    // The reply is used up by the first family and has no "$RH$", so that family fails.
    Start(Vehicule("INJ|ABS|CLIM", {"$RS$1111111111"}));
    StatusGestionComp* r = Lancer({"ABS", "CLIM", "INJ", "AIRBAG"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    // INJ, read first, failed ($RH$ missing): ABS and CLIM were never read.
    EXPECT_EQ(r->codes, (Codes{2, 2, 2, 3}));
    EXPECT_EQ(Appels("CalcExecFunc("), 1);
    // The last ECU session is closed.
    EXPECT_EQ(manager->handle_calculo_, 0);
}

TEST_F(GestCompTest, BodyControllerRefusedByTheBlankEcuCheck) {
    std::string s = "FamilyGetList : text=INJ|BMF\n"
                    "CalcExecFunc(*,IDENTIF_GC) : text=$RH$1 $RS$1111111111\n"
                    "CalcExecFunc(*,LECTUREZIFLASH) : text=ZONE\nCalcGetInfo(*,4) : text=DIAGONCAN\n"
                    "CalcGetInfo(*,8) : text=BSIQ210\n" +
                    Record("5", 31, {{14, 0xFF}, {15, 0xFF}, {19, 0xFF}, {20, 0xFF}});
    Start(s);
    // Confirms the message about the blank ECU, which appears during the run.
    inst.Display().PressKey(VK_RETURN);
    StatusGestionComp* r = Lancer({"BMF", "INJ"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->etat, StatusGestionComp::ECHEC_PHASE1);
    // Both ECUs return the same record full of 0xFF, yet only BMF is refused: the blank check does
    // not apply to INJ, which ends with 0.
    EXPECT_EQ(r->codes, (Codes{2, 0}));
    // Its list names the body controller: it is opened for its identification only.
    EXPECT_EQ(Appels("CalcOpen(1,BMF)"), 1);
    // The second opening, under "TELE_BMF" with the name from item 8, is where the record is read
    // and refused.
    EXPECT_EQ(Appels(",TELE_BMF,BSIQ210)"), 1);
}

TEST_F(GestCompTest, NoVehicleSession) {
    Start("VehiculeOpen : state=0\n");
    StatusGestionComp* r = Lancer({"INJ", "ABS"});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    // Without a session both families get 3 and not 2, and no ECU is opened.
    EXPECT_EQ(r->codes, (Codes{3, 3}));
    EXPECT_EQ(Appels("CalcOpen("), 0);
}

} // namespace
