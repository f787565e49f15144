/*
 * Checks how an ECU's fault memory is read, from the driver's raw answers to the fault list in a
 * StatusDoubleListe. A director turns the read type into an automaton, which asks the driver for
 * the codification (item 11), the identifier (item 7) where one is needed, and the faults: one by
 * one through the Donne_ requests, or as a single LECTDEF frame for the global-test and PVN reads.
 * The driver's answers come from a scenario, so Start must run before Lire. The frame decoder, the
 * codification numbers and the classification of families are also tested without a driver.
 */
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/RecupDefauts.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The scenario decides what the ECU answers, and the demo databases decide which faults are known
// and what kind of system a family is. A changed expectation may therefore come from either side.
class RecupDefautsTest : public InstallationTest {
protected:
    // The demo databases (vehicle "ZK": "BMF" is a host system there, "ECOLE" a satellite whose
    // P-code P0500 is replaced by "21A") and a driver with that scenario.
    void Start(const std::string& scenario, const std::string& setup = "") {
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + setup);
        driver.emplace(inst, scenario);
        // A fatal assertion leaves only Start, not the test that called it: the test body goes on
        // even when the driver did not load.
        ASSERT_GT(driver->Load(), 0);
    }
    void TearDown() override { driver.reset(); }

    // Runs one read and hands its answer to the caller, who owns it. The answer may be null, so
    // tests check it before use. An id of 0 lets the automaton ask the ECU for its identifier;
    // another value is used as given.
    std::unique_ptr<StatusDoubleListe> Lire(int type, const std::string& famille, int id = 0,
                                            const std::string& vehicule = "ZK") {
        CDirecteur_RecupDef directeur(type);
        CAutomateRecupererDefautsDeLaCOM* automate = directeur.getAutomate();
        // A fatal assertion cannot be used in a function that returns a value, hence the
        // expectation followed by an explicit return.
        EXPECT_NE(automate, nullptr);
        if (!automate) return nullptr;
        // The 7 is the ECU handle, which comes back as the first argument of the driver's lines,
        // as in "CalcGetInfo(7,11".
        std::unique_ptr<StatusDoubleListe> r(automate->execute(7, id, vehicule, famille, "NRC16", "UNDEFINED"));
        delete automate;
        return r;
    }
    // Flattens the first fault list into method code plus characterisation, "21" and "A" giving
    // "21A". The result is empty both when there is no list and when the list holds no fault, so a
    // test that must tell them apart also checks the number of lists.
    static std::vector<std::string> Codes(const StatusDoubleListe& r) {
        std::vector<std::string> out;
        if (r.defauts.GetItemsInContainer() == 0) return out;
        const CalculoFlaws& l = *r.defauts[0];
        for (int i = 0; i < l.GetItemsInContainer(); ++i)
            out.push_back(l[i]->GetCodeMethode() + l[i]->GetCaracterisation());
        return out;
    }
    // Optional so that one test can run several scenarios, each with its own driver and its own
    // call counts.
    std::optional<FakeDriver> driver;
};

// The identifier 0x1234 (two bytes, then one more).
const char* const kId = "CalcGetInfo(*,7) : hex=341200\n";

// Numbers 10, 11 and 12 are the variants of 0, 4 and 2 that carry an ECU code. Number 3 has a
// value of its own, distinct from the undefined one that gaps and out-of-range numbers fall back
// to.
TEST(CodificationDuNumero, NumbersOfTheEcu) {
    struct Case {
        int numero;
        eTypeCodifDef codif;
    } cases[] = {{0, COD_OBD},          {1, COD_INDEFINI},           {2, COD_QLM},          {3, COD_PASDECODIFICATION},
                 {4, COD_HABITACLE},    {5, COD_ADRESSABLE},         {6, COD_INDEFINI},     {7, COD_INDEFINI},
                 {10, COD_OBD_CODEECU}, {11, COD_HABITACLE_CODEECU}, {12, COD_QLM_CODEECU}, {13, COD_INDEFINI},
                 {-1, COD_INDEFINI}};
    for (const Case& c : cases)
        EXPECT_EQ(CAutomateRecupererDefautsDeLaCOM::CodificationDuNumero(c.numero), c.codif) << c.numero;
}

TEST(CDirecteur_RecupDef, AutomatonOfEachReadType) {
    // Goes one step past both ends: -1 and 5 must give no automaton, 0 to 4 must give one. The
    // caller owns what getAutomate returns.
    for (int type = -1; type <= 5; ++type) {
        CDirecteur_RecupDef d(type);
        std::unique_ptr<CAutomateRecupererDefautsDeLaCOM> a(d.getAutomate());
        EXPECT_EQ(a != nullptr, type >= 0 && type <= 4) << type;
        if (type == 2) {
            EXPECT_NE(dynamic_cast<CAutomate_Complete*>(a.get()), nullptr);
        }
        if (type == 3) {
            EXPECT_NE(dynamic_cast<CAutomate_TG*>(a.get()), nullptr);
        }
        if (type == 4) {
            EXPECT_NE(dynamic_cast<CAutomate_PVN*>(a.get()), nullptr);
        }
    }
}

TEST_F(RecupDefautsTest, CodificationNumbersThroughTheDriver) {
    struct Case {
        const char* texte;
        // The stored value is not the number the ECU sent: "11" is kept as 8 and "12" as 7. A
        // number without a codification and a text that is no number both end as 0, and the read
        // still gives its list.
        int codif;
    } cases[] = {{"11", 8}, {"12", 7}, {"7", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        Start(std::string("CalcGetInfo(*,11) : text=") + c.texte + "\n" + kId);
        auto r = Lire(LECT_DEF_STANDARD, "INJ");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->defauts.GetItemsInContainer(), 1);
        EXPECT_EQ(r->defauts[0]->GetTypeCodification(), c.codif) << c.texte;
        // The identifier arrives low byte first: bytes 34 12 make 0x1234. The third byte takes no
        // part.
        EXPECT_EQ(r->defauts[0]->GetIdCalculateur(), 0x1234);
        // Releases the driver before the next Start, which reinstalls the databases and rewrites
        // the setup before it replaces the driver.
        driver.reset();
    }
}

// A refused request for the codification is not the same as an odd answer to it: "abc" above still
// gives a list, while state=0 fails the whole read and leaves none.
TEST_F(RecupDefautsTest, UnreadableCodificationFailsTheRead) {
    Start("CalcGetInfo(*,11) : state=0\n");
    auto r = Lire(LECT_DEF_STANDARD, "INJ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->defauts.GetItemsInContainer(), 0);
}

TEST_F(RecupDefautsTest, StandardReadOfNoFaultByKindOfSystem) {
    struct Case {
        const char* famille;
        // The expected system type: 0 for a host, 1 for a centralised satellite, 2 for the rest.
        // With no fault stored, types 0 and 1 report the no-fault entry "00Z", and type 2 reports
        // an empty list.
        int type;
        std::vector<std::string> codes;
    } cases[] = {{"INJ", 2, {}}, {"BMF", 0, {"00Z"}}, {"ECOLE", 1, {"00Z"}}};
    for (const Case& c : cases) {
        Start(std::string("CalcGetInfo(*,11) : text=0\n") + kId + "Donne_Nb_Defauts : text=0\n");
        // Lire deletes its automaton, so the steps are written out here to ask it for the system
        // type after the read.
        CDirecteur_RecupDef d(LECT_DEF_STANDARD);
        std::unique_ptr<CAutomateRecupererDefautsDeLaCOM> a(d.getAutomate());
        std::unique_ptr<StatusDoubleListe> r(a->execute(7, 0, "ZK", c.famille, "NRC16", "UNDEFINED"));
        EXPECT_EQ(a->getTypeSysteme(), c.type) << c.famille;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status_1, Status::_NO_ERROR);
        EXPECT_EQ(Codes(*r), c.codes) << c.famille;
        driver.reset();
    }
}

TEST_F(RecupDefautsTest, CompleteReadDropsUnknownFaultsAfterFiltering) {
    const std::string scenario = std::string("CalcGetInfo(*,11) : text=0\n") + kId +
                                 "Donne_Nb_Defauts : text=3\n"
                                 "Donne_Defaut(0) : text=21A\n"
                                 "Donne_Defaut(1) : text=ZZY\n"
                                 "Donne_Defaut(2) : text=22B\n";
    Start(scenario);
    // Both reads use the same driver and the same three faults, so the only difference is the read
    // type: the standard read keeps the unknown "ZZY", the complete one drops it and keeps the
    // order of the others.
    auto standard = Lire(LECT_DEF_STANDARD, "INJ");
    ASSERT_TRUE(standard);
    EXPECT_EQ(Codes(*standard), (std::vector<std::string>{"21A", "ZZY", "22B"}));
    auto complete = Lire(LECT_DEF_COMPLETE, "INJ");
    ASSERT_TRUE(complete);
    EXPECT_EQ(Codes(*complete), (std::vector<std::string>{"21A", "22B"}));
    // Every fault unknown: an empty list, without the no-fault entry.
    driver.reset();
    Start(std::string("CalcGetInfo(*,11) : text=0\n") + kId +
          "Donne_Nb_Defauts : text=1\nDonne_Defaut(0) : text=ZZY\n");
    auto vide = Lire(LECT_DEF_COMPLETE, "INJ");
    ASSERT_TRUE(vide);
    // Counting the lists first shows that one is there but empty, which Codes alone could not tell
    // from a missing list.
    ASSERT_EQ(vide->defauts.GetItemsInContainer(), 1);
    EXPECT_TRUE(Codes(*vide).empty());
}

TEST_F(RecupDefautsTest, PerFaultFailureAndMissingIdentifierFailTheRead) {
    // In the first scenario fault 0 is read and fault 1 fails: the good one is thrown away too, so
    // a partial list is never taken for a full one. In the second, the identifier has one byte
    // where two are needed.
    for (const char* scenario : {"CalcGetInfo(*,11) : text=0\nCalcGetInfo(*,7) : hex=341200\n"
                                 "Donne_Nb_Defauts : text=2\nDonne_Defaut(0) : text=21A\nDonne_Defaut(1) : answer=0\n",
                                 "CalcGetInfo(*,11) : text=0\nCalcGetInfo(*,7) : hex=34\n"
                                 "Donne_Nb_Defauts : text=1\nDonne_Defaut(0) : text=21A\n"}) {
        Start(scenario);
        auto r = Lire(LECT_DEF_STANDARD, "INJ");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
        EXPECT_EQ(r->defauts.GetItemsInContainer(), 0);
        driver.reset();
    }
}

TEST_F(RecupDefautsTest, AFaultCountNoEcuCanHoldFailsTheRead) {
    // The limit lies between 127 and 128. 4294967297 is 2^32 + 1 and would pass as 1 if cut to 32
    // bits; "1x" would pass as 1 if the trailing text were ignored.
    struct Case {
        const char* count;
        bool read;
    } cases[] = {{"127", true}, {"128", false}, {"2147483647", false}, {"-1", false}, {"4294967297", false},
                 {"1x", false}};
    for (const Case& c : cases) {
        // The wildcard answers any fault index, so a wrongly accepted count would show up as
        // faults read instead of being hidden by a failed request.
        Start(std::string("CalcGetInfo(*,11) : text=0\n") + kId + "Donne_Nb_Defauts : text=" + c.count + "\n" +
              "Donne_Defaut(*) : text=21A\n");
        auto r = Lire(LECT_DEF_STANDARD, "INJ");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status_1, c.read ? Status::_NO_ERROR : Status::_MISFUNCTION) << c.count;
        if (c.read) {
            ASSERT_EQ(r->defauts.GetItemsInContainer(), 1);
            // All 127 faults have the same code: duplicates are kept, not merged.
            EXPECT_EQ(r->defauts[0]->GetItemsInContainer(), 127);
        } else {
            EXPECT_EQ(r->defauts.GetItemsInContainer(), 0) << c.count;
            // The count must be rejected before the loop over the faults starts, not after a first
            // request.
            EXPECT_EQ(driver->Count("Donne_Defaut("), 0) << "no fault is asked for: " << c.count;
        }
        driver.reset();
    }
}

// A fault keeps at most 11 associated variables: no more are asked once it is full, and a count
// that no ECU can announce (or that is no number) is a failed read of the variables.
TEST_F(RecupDefautsTest, AssociatedVariablesAreBoundedByTheFaultAndTheCount) {
    struct Case {
        const char* count;
        const char* firstVariable; // the answer to the first variable
        // Variables kept and requests sent differ when one fails: with a count of 12 and variable
        // 0 refused, variables 1 to 11 fill the fault, which makes 12 requests for 11 kept. When
        // none fails, the count of 12 stops after 11 requests.
        int kept;
        int asked;
    } cases[] = {
        {"3", "text=1", 3, 3},     {"11", "text=1", 11, 11},       {"12", "text=1", 11, 11},
        {"255", "text=1", 11, 11}, {"12", "answer=0", 11, 12}, // a failed variable is skipped, the next ones fill the
                                                               // fault
        {"256", "text=1", 0, 0},   {"4294967298", "text=1", 0, 0}, {"12abc", "text=1", 0, 0},
        {"-1", "text=1", 0, 0},
    };
    for (const Case& c : cases) {
        // The "once" rule serves only the first request for variable 0; the wildcard after it
        // answers the others. Counts up to 255 are accepted, and 4294967298 is 2^32 + 2, which
        // would pass as 2 if cut to 32 bits.
        Start(std::string("CalcGetInfo(*,11) : text=0\n") + kId +
              "Donne_Nb_Defauts : text=1\nDonne_Defaut(0) : text=21A\nDefaut_Possede_VA(0) : text=1\n"
              "Donne_Nb_VA(0) : text=" +
              c.count + "\nonce Donne_VA(0,0) : " + c.firstVariable + "\nDonne_VA(0,*) : text=1\n");
        auto r = Lire(LECT_DEF_COMPLETE, "INJ");
        ASSERT_TRUE(r);
        // A bad variable count costs the fault its variables only. The read succeeds and "21A"
        // stays, unlike a bad fault count, which fails everything.
        EXPECT_EQ(r->status_1, Status::_NO_ERROR) << c.count;
        ASSERT_EQ(Codes(*r), std::vector<std::string>{"21A"}) << c.count;
        const CodeDefault& d = *(*r->defauts[0])[0];
        EXPECT_EQ(d.GetVariablesAssociees().GetItemsInContainer(), c.kept) << c.count;
        EXPECT_EQ(driver->Count("Donne_VA("), c.asked) << c.count;
        driver.reset();
    }
}

TEST_F(RecupDefautsTest, AGivenIdentifierAsksNoItem7) {
    Start("CalcGetInfo(*,11) : text=0\nDonne_Nb_Defauts : text=0\n");
    auto r = Lire(LECT_DEF_STANDARD, "INJ", 4242);
    ASSERT_TRUE(r);
    // Even with no fault, the one list is there to carry the identifier.
    EXPECT_EQ(r->defauts[0]->GetIdCalculateur(), 4242);
    EXPECT_EQ(driver->Count("CalcGetInfo(7,7"), 0);
    // Giving the identifier spares item 7 only; the codification is still asked, once.
    EXPECT_EQ(driver->Count("CalcGetInfo(7,11"), 1);
}

TEST_F(RecupDefautsTest, EcuCodesBecomePCodesWithStatusAndLocalisation) {
    Start(std::string("CalcGetInfo(*,11) : text=10\n") + kId +
          "Donne_Nb_Defauts : text=1\nDonne_Defaut(0) : text=21A\nDonne_CodeDefaut(0) : "
          "text=8123\nDonne_StatutDefaut(0) : hex=02\nDonne_LocalisationDefaut(0) : hex=01\n");
    auto r = Lire(LECT_DEF_STANDARD, "INJ");
    ASSERT_TRUE(r);
    ASSERT_EQ(Codes(*r).size(), 1u);
    const CodeDefault& d = *(*r->defauts[0])[0];
    // The first hex digit holds the letter and the first figure: 8 is binary 1000, whose upper
    // bits 10 stand for B and lower bits 00 for 0, so 8123 becomes B0123. The raw code is kept
    // beside it.
    EXPECT_EQ(d.GetPcode(), "B0123");
    EXPECT_EQ(d.GetUndecoredPcode(), "8123");
    EXPECT_EQ(d.Getstatut(), E_STATUT_FUGITIF);
    EXPECT_EQ(d.GetLocalisation(), E_LOC_LOCAL);
}

TEST_F(RecupDefautsTest, ACentralisedSystemTakesTheThreeCharacterReplacement) {
    Start(std::string("CalcGetInfo(*,11) : text=10\n") + kId +
          "Donne_Nb_Defauts : text=2\n"
          "Donne_Defaut(0) : text=33C\nDonne_CodeDefaut(0) : text=0500\n"
          "Donne_Defaut(1) : text=34D\nDonne_CodeDefaut(1) : text=0999\n");
    // On this family the P-code decides what is reported: "33C", the ECU's own code for P0500,
    // gives way to the replacement, and "34D" disappears together with P0999.
    auto r = Lire(LECT_DEF_STANDARD, "ECOLE");
    ASSERT_TRUE(r);
    // P0999 does not apply on the vehicle; P0500 is reported as "21A".
    EXPECT_EQ(Codes(*r), std::vector<std::string>{"21A"});
}

TEST_F(RecupDefautsTest, CentralisedFamiliesWithBackslashesAndBlanks) {
    struct Case {
        const char* setup;
        const char* famille;
        // The list in the setup is split at commas, with blanks and backslashes around a name
        // ignored. Names are compared with case, so "ecole" does not match, and a list without the
        // family makes it an ordinary system of type 2.
        int type;
    } cases[] = {
        {"", "ECOLE", 1},
        {"SystCentralises=\\ECOLE , BECB\\\n", "ECOLE", 1},
        {"SystCentralises=\\\\ BECB ,  ECOLE \\\n", "ECOLE", 1},
        {"SystCentralises=BECB\n", "ECOLE", 2},
        {"SystCentralises=ecole\n", "ECOLE", 2},
        {"", "INJ", 2},
        {"", "BMF", 0},
    };
    for (const Case& c : cases) {
        // No driver is started: the type comes from the databases and the setup alone.
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + c.setup);
        EXPECT_EQ(COM_Manager_REEL::DeterminerTypeLectDef("ZK", c.famille), c.type) << c.setup << c.famille;
    }
    // Being a host depends on the vehicle: "BMF" is type 0 on "ZK" but type 2 here.
    EXPECT_EQ(COM_Manager_REEL::DeterminerTypeLectDef("Y9", "BMF"), 2);
}

// Takes ints so that characters and numbers can be mixed in one frame without narrowing errors.
std::vector<unsigned char> Trame(std::initializer_list<int> octets) {
    std::vector<unsigned char> t;
    for (int o : octets)
        t.push_back(static_cast<unsigned char>(o));
    return t;
}

TEST(TrameLectDef, RecordsOnlyWhollyInsideTheFrame) {
    struct Case {
        std::vector<unsigned char> trame;
        eTypeCodifDef codif;
        // The return value is the count the frame announces, not the number of records decoded:
        // the first frame announces 3 and holds 1. A count byte of 0xFF gives -1, and a frame too
        // short for its two header bytes gives 0.
        int n;
        // Byte 1 of the header is the number of extra bytes in each record. In the second frame it
        // is 1, so a record takes 3 + 1 = 4 bytes; the second record has only 3 left and is
        // dropped. With ECU codes a record takes 7 bytes plus the extra ones, so 6 are not enough.
        size_t lus;
    } cases[] = {
        {Trame({3, 0, '2', '1', 'A'}), COD_OBD, 3, 1},
        {Trame({2, 1, '2', '1', 'A', 9, '2', '2', 'B'}), COD_OBD, 2, 1},
        {Trame({1, 0, '2', '1', 'A', 0x81, 0x23, 2}), COD_OBD_CODEECU, 1, 0},
        {Trame({1, 0, '2', '1', 'A', 0x81, 0x23, 2, 1}), COD_OBD_CODEECU, 1, 1},
        {Trame({0xFF, 0, '2', '1', 'A'}), COD_OBD, -1, 0},
        {Trame({1, 0xFF, '2', '1', 'A'}), COD_OBD, 1, 0},
        {Trame({5}), COD_OBD, 0, 0},
    };
    for (const Case& c : cases) {
        // An exact-size copy: a read beyond it is caught by the sanitizer.
        std::vector<unsigned char> exacte(c.trame);
        std::vector<EnregistrementLectDef> e;
        EXPECT_EQ(DecoderTrameLectDef(exacte.data(), exacte.size(), c.codif, e), c.n);
        EXPECT_EQ(e.size(), c.lus);
    }
    std::vector<EnregistrementLectDef> e;
    // The two extra bytes (9, 9) sit between the method code and the ECU code. Reading the code
    // straight after "21A" would give 0909 instead of 8123.
    std::vector<unsigned char> t = Trame({1, 2, '2', '1', 'A', 9, 9, 0x81, 0x23, 2, 1});
    DecoderTrameLectDef(t.data(), t.size(), COD_OBD_CODEECU, e);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].m_sCodeMethode, "21");
    EXPECT_EQ(e[0].m_sCaracterisation, "A");
    EXPECT_EQ(e[0].m_sCodeECU, "8123");
    EXPECT_EQ(e[0].m_iStatut, 2);
    EXPECT_EQ(e[0].m_iLocalisation, 1);
}

TEST_F(RecupDefautsTest, GlobalTestAnswersTheFirstRelevantFault) {
    // Three records: "ZZA" is not relevant, "21B" is.
    Start("CalcGetInfo(*,11) : text=0\nCalcExecFunc(*,LECTDEF) : hex=0300"
          "5A5A41"
          "323142"
          "323243\n");
    auto r = Lire(LECT_DEF_TG, "INJ");
    ASSERT_TRUE(r);
    // The third record, "22C", is relevant too but is not reported: the search ends at the first
    // match.
    EXPECT_EQ(Codes(*r), std::vector<std::string>{"21B"});
    EXPECT_EQ(r->defauts[0]->AccurateType, " A MODIFIER PAR LA SUITE 4/06/96");
    // The index is the record's place in the frame, counted from 0, not its place in the answer,
    // where it is the only fault.
    EXPECT_EQ((*r->defauts[0])[0]->GetIndex(), 1);
}

// The fault a global-test read found is named by the ECU's identifier, which the global test's
// screen looks its label up by; the no-fault entry asks the ECU for none, and an ECU that gives
// none leaves 0 without failing the read.
TEST_F(RecupDefautsTest, GlobalTestNamesItsFaultByTheEcusIdentifier) {
    struct Case {
        const char* regles;
        std::vector<std::string> codes;
        int id;
        int asked;
    } cases[] = {
        {"CalcExecFunc(*,LECTDEF) : hex=0100323141\n", {"21A"}, 0x1234, 1},
        {"CalcExecFunc(*,LECTDEF) : hex=0000\n", {"00Z"}, 0, 0},
        {"CalcExecFunc(*,LECTDEF) : hex=0100323141\nCalcGetInfo(*,7) : state=0\n", {"21A"}, 0, 1},
    };
    for (const Case& c : cases) {
        // The rules of the case stand before kId so that, in the last case, the refusal of item 7
        // is met first and hides the good identifier.
        Start(std::string("CalcGetInfo(*,11) : text=0\n") + c.regles + kId);
        auto r = Lire(LECT_DEF_TG, "INJ");
        ASSERT_TRUE(r) << c.regles;
        EXPECT_EQ(Codes(*r), c.codes) << c.regles;
        EXPECT_EQ(r->defauts[0]->GetIdCalculateur(), c.id) << c.regles;
        EXPECT_EQ(driver->Count("CalcGetInfo(7,7,)"), c.asked) << c.regles;
        driver.reset();
    }
}

TEST_F(RecupDefautsTest, GlobalTestFramesThatEndTheRead) {
    struct Case {
        const char* regle;
        // Whether an answer object exists at all. A LECTDEF request that fails or brings no frame
        // gives null; a frame with no usable record gives the no-fault entry, be it a zero count,
        // the 0xFF count or a lone irrelevant "ZZA" where 3 were announced.
        bool reponse;
        std::vector<std::string> codes;
    } cases[] = {
        {"CalcExecFunc(*,LECTDEF) : state=0", false, {}},
        {"CalcExecFunc(*,LECTDEF)", false, {}},
        {"CalcExecFunc(*,LECTDEF) : hex=0000", true, {"00Z"}},
        {"CalcExecFunc(*,LECTDEF) : hex=FF00323141", true, {"00Z"}},
        {"CalcExecFunc(*,LECTDEF) : hex=03005A5A41", true, {"00Z"}},
    };
    for (const Case& c : cases) {
        Start(std::string("CalcGetInfo(*,11) : text=0\n") + c.regle + "\n");
        auto r = Lire(LECT_DEF_TG, "INJ");
        EXPECT_EQ(r != nullptr, c.reponse) << c.regle;
        if (r) {
            EXPECT_EQ(Codes(*r), c.codes) << c.regle;
        }
        driver.reset();
    }
}

TEST_F(RecupDefautsTest, PvnKeepsPermanentFaultsOnly) {
    // Codification 10: records of 7 bytes; "21A" permanent, "22B" intermittent, "ZZY" permanent.
    Start(std::string("CalcGetInfo(*,11) : text=10\n") + kId +
          "CalcExecFunc(*,LECTDEF) : hex=0300"
          "323141"
          "01230101"
          "323242"
          "01240201"
          "5A5A59"
          "01250101\n");
    // Each record is three characters, a two-byte code, a status and a localisation. The status
    // byte 02 removes "22B"; "ZZY" is permanent but unknown, so it falls to the relevance filter.
    auto r = Lire(LECT_DEF_PVN, "INJ");
    ASSERT_TRUE(r);
    EXPECT_EQ(Codes(*r), std::vector<std::string>{"21A"});
    EXPECT_EQ((*r->defauts[0])[0]->Getstatut(), E_STATUT_PERMANENT);
}

TEST_F(RecupDefautsTest, PvnOfIntermittentFaultsOnlyAnswersTheNoFaultEntry) {
    Start(std::string("CalcGetInfo(*,11) : text=10\n") + kId +
          "CalcExecFunc(*,LECTDEF) : hex=0200"
          "323141"
          "01230201"
          "323242"
          "01240202\n");
    auto r = Lire(LECT_DEF_PVN, "INJ");
    ASSERT_TRUE(r);
    // The no-fault entry appears here although "INJ" is a type 2 system, for which the standard
    // read reports an empty list.
    ASSERT_EQ(Codes(*r), std::vector<std::string>{"00Z"});
    const CodeDefault& d = *(*r->defauts[0])[0];
    // The entry itself has the intermittent status, so code that receives a PVN answer cannot
    // assume that its faults are all permanent.
    EXPECT_EQ(d.Getstatut(), E_STATUT_FUGITIF);
    EXPECT_NE(d.Getlibelle().find("128150"), std::string::npos);
}

TEST_F(RecupDefautsTest, PvnWithDatabaseLabelsNeedsTheIdentifier) {
    // The frame is well formed and holds one intermittent fault, as in the test above; what
    // differs is that the scenario has no rule for item 7. The PVN read then fails, where the
    // global test would go on with identifier 0.
    Start("CalcGetInfo(*,11) : text=10\nCalcExecFunc(*,LECTDEF) : hex=010032314101230201\n");
    auto r = Lire(LECT_DEF_PVN, "INJ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(r->defauts.GetItemsInContainer(), 0);
}

} // namespace
