/*
 * Checks how hardware and software references are drawn from an ECU's identification text, first
 * by calling CUtilRefCalc and CAutomateRefCalc directly, then through the manager's handlers for
 * requests 63 and 73. A test writes a scenario of scripted driver answers, starts the manager on
 * it, and compares the returned code and strings with a table. The direct readings need an open
 * ECU session, since they work on manager->handle_calculo_, so Identification has to run before
 * them. The request tests put a card in a List_IdCard, run the handler, then read the answer from
 * the card and the references from the request itself.
 */
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "managers/RefCalc.h"
#include "real_manager.h"

namespace {

class RefCalcTest : public RealManagerTest {
protected:
    // The ECU of the demo vehicle whose identification answers this text.
    void Identification(const char* fonction, const std::string& texte, const std::string& autres = "",
                        const char* nomInterne = "ZK") {
        // The first rule makes the named function answer texte. Rules in autres are appended after
        // the newline, so each of them has to carry its own line end.
        Start(std::string("CalcExecFunc(*,") + fonction + ") : text=" + texte + "\n" + autres);
        // The name is set before OpenEcu and has to match the one given to CUtilRefCalc; the
        // calibration test passes "ZKU" in both places.
        manager->NomInterne = nomInterne;
        OpenEcu("BMF", "BSIQ210");
    }
};

// One reading, expected or obtained: the returned code and the two references. The code and the
// strings are compared separately because a reading can return 0 and still fill one reference.
struct Lecture {
    int resultat;
    std::string hard;
    std::string soft;
};

// Runs each text through both readers, which differ when no usable software reference is found:
// getRef_Tlcdg2 leaves it empty, GetRef_GdC gives "$RS$ABSENT". Blanks around a value are dropped.
// A software reference of nine or eleven characters is not taken, while a hardware reference of
// five is. Without $RH$ the result is 0, yet the software reference is still returned.
TEST_F(RefCalcTest, TwoDescriptorForms) {
    struct Case {
        const char* texte;
        Lecture tlcdg2;
        Lecture gdc;
    } cases[] = {
        {"$C$BSI $RH$  9661234580  $RS$ 9663456780 ", {1, "9661234580", "9663456780"}, {1, "9661234580", "9663456780"}},
        {"$RH$96612$RS$966345678", {1, "96612", ""}, {1, "96612", "$RS$ABSENT"}},
        {"$RH$96612", {1, "96612", ""}, {1, "96612", "$RS$ABSENT"}},
        {"$RS$9663456780", {0, "", "9663456780"}, {0, "", "9663456780"}},
        {"$RH$$RS$12345678901", {1, "", ""}, {1, "", "$RS$ABSENT"}},
    };
    for (const Case& c : cases) {
        // The scenario is rebuilt for each reader because each asks the ECU for a different
        // function.
        Identification("IDENTIF_TLCDG2", c.texte);
        CUtilRefCalc calc("ZK");
        Lecture l;
        l.resultat = calc.getRef_Tlcdg2(manager->handle_calculo_, l.hard, l.soft);
        EXPECT_EQ(l.resultat, c.tlcdg2.resultat) << c.texte;
        EXPECT_EQ(l.hard, c.tlcdg2.hard) << c.texte;
        EXPECT_EQ(l.soft, c.tlcdg2.soft) << c.texte;

        Identification("IDENTIF_GC", c.texte, "CalcGetInfo(*,8) : text=BSIQ210\n");
        // The starting value differs from the expected name, so the check below proves that the
        // reader wrote the name given by information 8.
        std::string nom = "avant";
        l.resultat = CAutomateRefCalc::GetRef_GdC(calc, manager->handle_calculo_, l.hard, l.soft, nom);
        EXPECT_EQ(l.resultat, c.gdc.resultat) << c.texte;
        EXPECT_EQ(l.hard, c.gdc.hard) << c.texte;
        EXPECT_EQ(l.soft, c.gdc.soft) << c.texte;
        EXPECT_EQ(nom, "BSIQ210");
        EXPECT_EQ(calc.m_sNomCalculo, "BSIQ210");
    }
}

TEST_F(RefCalcTest, NoAnswerLeavesTheNameAsItCame) {
    for (const char* fonction : {"IDENTIF_TLCDG2", "IDENTIF_GC"}) {
        // Information 8 is scripted although the identification fails, so an empty m_sNomCalculo
        // below shows that the name is not recorded after a failed identification.
        Start(std::string("CalcExecFunc(*,") + fonction + ") : state=0\nCalcGetInfo(*,8) : text=BSIQ210\n");
        OpenEcu("BMF", "BSIQ210");
        CUtilRefCalc calc("ZK");
        // Non-empty starting values tell a cleared output from an untouched one: the references
        // must come back empty, the name must stay "avant".
        std::string hard = "h", soft = "s", nom = "avant";
        // "IDENTIF_" fills indexes 0 to 7, so index 8 is 'T' for IDENTIF_TLCDG2 and 'G' for
        // IDENTIF_GC, which selects the reader that asks for that function.
        EXPECT_EQ(fonction[8] == 'T' ? calc.getRef_Tlcdg2(manager->handle_calculo_, hard, soft)
                                     : CAutomateRefCalc::GetRef_GdC(calc, manager->handle_calculo_, hard, soft, nom),
                  0);
        EXPECT_EQ(hard + soft, "");
        EXPECT_EQ(nom, "avant");
        EXPECT_EQ(calc.m_sNomCalculo, "");
    }
}

// With a valid $NULP$, the hardware reference is $NCOMPL$ when that is valid, otherwise $NQLM$,
// and the software reference is $NULP$ if the ECU's kind allows one. With an invalid $NULP$ the
// roles shift: $NQLM$ becomes the hardware reference and a valid $NCOMPL$ the software one. For
// example 9661234580, 9661234581 and 96FFFFFF80 give hardware 9661234580 and software 9661234581.
// If $NQLM$ or $NULP$ is missing, the result is 0 and both are empty.
TEST_F(RefCalcTest, ThreeNumberForm) {
    struct Case {
        const char* nom;  // the ECU's name (information 8)
        const char* code; // its family code (information 13)
        const char* texte;
        Lecture attendu;
        const char* famille; // the family the database gives the code
    } cases[] = {
        // A "CAL" ECU, valid software unit, complementary number invalid.
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$9600000080$NULP$9663456780", {1, "9661234580", "9663456780"}, "BMF"},
        // The same valid complementary number is the hardware reference.
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$9661234581$NULP$9663456780", {1, "9661234581", "9663456780"}, "BMF"},
        // An ECU downloaded its own way: no software reference.
        {"AIRBAG6", "07", "$NQLM$9661234580$NCOMPL$9600000080$NULP$9663456780", {1, "9661234580", ""}, "AIRBAG"},
        // An ECU the database does not know (its family code neither).
        {"XYZ", "99", "$NQLM$9661234580$NCOMPL$9661234581$NULP$9663456780", {1, "9661234581", ""}, ""},
        // An empty complementary number is valid.
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$$NULP$9663456780", {1, "", "9663456780"}, "BMF"},
        // Software unit invalid: the complementary number when valid, else nothing.
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$9661234581$NULP$96FFFFFF80", {1, "9661234580", "9661234581"}, "BMF"},
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$9600000080$NULP$96FFFFFF80", {1, "9661234580", ""}, "BMF"},
        // A missing number.
        {"BSIQ210", "05", "$NQLM$9661234580$NCOMPL$9661234581", {0, "", ""}, "BMF"},
        {"BSIQ210", "05", "$NCOMPL$9661234581$NULP$9663456780", {0, "", ""}, "BMF"},
    };
    for (const Case& c : cases) {
        // Information 8 and 13 come from the row, so the same three numbers can be read for ECUs
        // of different families.
        Identification("IDENTIF_GC", c.texte,
                       std::string("CalcGetInfo(*,8) : text=") + c.nom + "\nCalcGetInfo(*,13) : text=" + c.code + "\n");
        CUtilRefCalc calc("ZK");
        Lecture l;
        l.resultat = calc.getRef_TlcdgGC(manager->handle_calculo_, l.hard, l.soft);
        EXPECT_EQ(l.resultat, c.attendu.resultat) << c.texte;
        EXPECT_EQ(l.hard, c.attendu.hard) << c.nom << " " << c.texte;
        EXPECT_EQ(l.soft, c.attendu.soft) << c.nom << " " << c.texte;
        // Name and family are checked for the rows that return 0 too: a missing number does not
        // stop them from being filled in.
        EXPECT_EQ(calc.m_sNomCalculo, c.nom);
        EXPECT_EQ(calc.m_sFamille, c.famille);
    }
}

TEST_F(RefCalcTest, CompatibilityReadingOfAVehicleIdentifiedByCalibration) {
    // ZKU identifies its ECUs by the three numbers; its ECUs are not downloaded by unit or calibration.
    Identification("IDENTIF_GC", "$NQLM$9661234580$NCOMPL$9661234581$NULP$9663456780 $RH$1 $RS$2",
                   "CalcGetInfo(*,8) : text=BSIQ210\n", "ZKU");
    CUtilRefCalc calc("ZKU");
    std::string hard, soft, nom;
    // The text holds both forms. The three numbers win here, so $RH$1 and $RS$2 are ignored and
    // the valid $NCOMPL$ becomes the hardware reference.
    EXPECT_EQ(CAutomateRefCalc::GetRef_GdC(calc, manager->handle_calculo_, hard, soft, nom), 1);
    EXPECT_EQ(hard, "9661234581");
    // Empty even though $NULP$ is valid.
    EXPECT_EQ(soft, "");
    // With just the two descriptors left, this vehicle gets no reading at all. The strings still
    // hold the first result, so the check on hard + soft also shows that a failure clears them.
    Identification("IDENTIF_GC", "$RH$1 $RS$2", "", "ZKU");
    EXPECT_EQ(CAutomateRefCalc::GetRef_GdC(calc, manager->handle_calculo_, hard, soft, nom), 0);
    EXPECT_EQ(hard + soft, "");
}

// The rows place the limit at six identical characters in a row, for '0' and for capital 'F'.
// "96FFFFF80" has five and passes, "9600000080" has six zeros and fails, and "ffffff" passes
// because lower case does not count. An empty reference is valid, which the three-number form
// relies on.
TEST(RefValid, Table) {
    struct Case {
        const char* ref;
        int valide;
    } cases[] = {{"", 1},          {"9661234580", 1}, {"9600000080", 0}, {"FFFFFF", 0},
                 {"96FFFFF80", 1}, {"ffffff", 1},     {"000000", 0},     {"00000", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CUtilRefCalc::isRefValid(c.ref), c.valide) << c.ref;
}

// --- Request 63 ---

ParamGetRefHard_Soft* Demande63(const char* famille, int etendu) {
    // The tests pass this pointer to Card and later read the references back through it, because
    // the handler writes them into the request and not into the answer.
    auto* p = new ParamGetRefHard_Soft;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = RealManagerTest::Ecu(famille, "NRC16");
    p->mode_etendu = etendu;
    return p;
}

// Every rule ends with a newline, so a test can append its own rule directly.
const std::string kIdentTlcdg2 =
    "CalcGetInfo(*,3,IDENTIF_TLCDG2) : text=1000\n"
    "CalcExecFunc(*,IDENTIF_TLCDG2) : text=$RH$9661234580 $RS$9663456780\n"
    "CalcGetInfo(*,4) : text=DIAGONCAN\n"
    "CalcGetInfo(*,5) : hex=000000000000000000000000000000000000000000000000000000000000000000\n";

// The flash zone is read on TELE_INJ. A request for INJ therefore leaves its ECU, opens TELE_INJ
// and comes back, three openings in all, while a request for TELE_INJ needs one. An "ARRET" or
// failed zone leaves supplier and edition empty without turning the request into an error.
TEST_F(RefCalcTest, ReferencesAndFlashZoneOfRequest63) {
    struct Case {
        const char* famille;
        const char* zone; // the flash zone's answer
        const char* ouvertures;
        const char* fournisseur;
    } cases[] = {
        {"TELE_INJ", "text=ZONE", "CalcOpen(1,TELE_INJ,NRC16)", "00"},
        {"INJ", "text=ZONE", "CalcOpen(1,INJ,NRC16) CalcOpen(1,TELE_INJ,NRC16) CalcOpen(1,INJ,NRC16)", "00"},
        {"INJ", "text=ARRET", "CalcOpen(1,INJ,NRC16) CalcOpen(1,TELE_INJ,NRC16) CalcOpen(1,INJ,NRC16)", ""},
        {"INJ", "state=0", "CalcOpen(1,INJ,NRC16) CalcOpen(1,TELE_INJ,NRC16) CalcOpen(1,INJ,NRC16)", ""},
    };
    for (const Case& c : cases) {
        Start(kIdentTlcdg2 + "CalcExecFunc(*,LECTUREZIFLASH) : " + c.zone + "\n");
        List_IdCard liste;
        ParamGetRefHard_Soft* p = Demande63(c.famille, 1);
        IdCard* card = Card(p);
        liste.Add(card);
        manager->runGetRefHardSoft(&liste);
        auto* r = AnswerAs<StatusGetRefHard_Soft>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, Status::_NO_ERROR) << c.famille << c.zone;
        EXPECT_EQ(p->m_sRefHard, "9661234580");
        EXPECT_EQ(p->m_sRefSoft, "9663456780");
        EXPECT_EQ(r->calc_data.getFournisseur(), c.fournisseur) << c.famille << c.zone;
        // The first character tells whether a supplier is expected; an edition of "0000" goes with
        // a supplier and an empty one with none.
        EXPECT_EQ(r->calc_data.getEdition(), *c.fournisseur ? "0000" : "") << c.famille << c.zone;
        std::string ouvertures;
        // The openings are joined in call order, so the comparison catches a wrong order as well
        // as a wrong number.
        for (const std::string& l : driver->Requests())
            if (l.rfind("CalcOpen", 0) == 0) ouvertures += (ouvertures.empty() ? "" : " ") + l;
        EXPECT_EQ(ouvertures, c.ouvertures) << c.famille << c.zone;
        // The sessions stay on the request's own ECU.
        EXPECT_EQ(manager->calculo_courant_.Familly, c.famille);
        // The board session counts one opening per live handle, vehicle and ECU, so the expected
        // value lies between 0 and 2. An opening that was never matched by a close would make the
        // counter larger.
        EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
                  (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
    }
}

TEST_F(RefCalcTest, Request63Failures) {
    // The three-number form without its software unit.
    Start("CalcExecFunc(*,IDENTIF_GC) : text=$NQLM$1$NCOMPL$2\n");
    List_IdCard liste;
    ParamGetRefHard_Soft* p = Demande63("INJ", 0);
    // A leftover value shows that a failed request empties the reference instead of keeping the
    // old one.
    p->m_sRefHard = "ancienne";
    IdCard* card = Card(p);
    liste.Add(card);
    manager->runGetRefHardSoft(&liste);
    ASSERT_TRUE(card->answer);
    EXPECT_EQ(card->answer->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(card->answer->status_2, Status::_MISFUNCTION);
    EXPECT_EQ(p->m_sRefHard, "");
    // Once the references have failed, the flash zone is not asked for. The scenario's '*' matches
    // any handle, but the driver's log holds the real one, here 2.
    EXPECT_EQ(driver->Count("CalcExecFunc(2,LECTUREZIFLASH"), 0);

    // No vehicle session.
    Start("VehiculeOpen : state=0\n");
    List_IdCard liste2;
    ParamGetRefHard_Soft* p2 = Demande63("INJ", 0);
    IdCard* card2 = Card(p2);
    liste2.Add(card2);
    manager->runGetRefHardSoft(&liste2);
    ASSERT_TRUE(card2->answer);
    EXPECT_EQ(card2->answer->status_1, Status::_MISFUNCTION);
}

// --- Request 73 ---

TEST_F(RefCalcTest, MmcPartNumber) {
    // A part number of ten characters is split into eight for the hardware reference and two for
    // the software one: "9661234580" gives "96612345" and "80". With twelve characters the request
    // fails and both references are empty, but the part number and the VIN are still stored.
    struct Case {
        const char* reponse; // the part number answered
        int statut;
        const char* hard;
        const char* soft;
        const char* partNumber;
        const char* vin;
    } cases[] = {
        {"9661234580", 1, "96612345", "80", "9661234580", "VF7ZKBERL00000001"},
        // Twelve characters.
        {"966123458012", -1, "", "", "966123458012", "VF1"},
        // No answer.
        {nullptr, -1, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The part number and the VIN, each ended by a zero byte.
        std::string reponse = "answer=0";
        // A null entry stands for a driver call that fails, which is different from an empty part
        // number.
        if (c.reponse) {
            reponse = "hex=";
            // Each byte becomes two hexadecimal digits, so '9' (0x39) is written "39" and each
            // terminator "00". The unsigned type keeps o >> 4 between 0 and 15, a valid index for
            // the digit table.
            for (unsigned char o : std::string(c.reponse) + '\0' + c.vin + '\0') {
                static const char chiffres[] = "0123456789ABCDEF";
                reponse += chiffres[o >> 4];
                reponse += chiffres[o & 15];
            }
        }
        Start("IdentificationMMC(*,INJ) : " + reponse + "\n");
        List_IdCard liste;
        auto* p = new ParamGetRefHard_Soft_MMC;
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Calculo = Ecu("INJ", "NRC16");
        p->m_sRefHard = "ancienne";
        IdCard* card = Card(p);
        liste.Add(card);
        manager->runGetRefHardSoftMMC(&liste);
        auto* r = AnswerAs<StatusGetRefHard_Soft_MMC>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, c.statut) << c.partNumber;
        EXPECT_EQ(r->status_2, c.statut) << c.partNumber;
        EXPECT_EQ(p->m_sRefHard, c.hard) << c.partNumber;
        EXPECT_EQ(p->m_sRefSoft, c.soft) << c.partNumber;
        EXPECT_EQ(p->part_number, c.partNumber) << c.partNumber;
        EXPECT_EQ(p->vin_calculo, c.vin) << c.partNumber;
    }
}

} // namespace
