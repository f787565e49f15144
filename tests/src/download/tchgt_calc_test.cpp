/*
 * Exercises the download code against a scripted fake driver: decoding of an ECU's identity, file
 * search, S-record reading, screens, reports, then the standard automaton and the blank-ECU check.
 * Each test gives the driver its answers, queues the keys and screen waits, and only then calls
 * the code, which meets those steps as its screens open. Results are judged by return codes, by
 * the calls the driver recorded and by the acknowledgement kept in the CGestionSTC singleton.
 * Fixtures build on one another: TchgtTest prepares setup and phrases, AutomateTest adds download
 * files, Phase1Test adds code entry.
 */
#include "download/CAutomateTchgtCalc.h"
#include "download/CAutomateTchgtCalcRefonte_phase1.h"
#include "download/TchgtCommun.h"
#include "download_screen_test.h"

#include "base/CGestionSTC.h"
#include "files/findfile.h"
#include "forms/teledialog.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/clock.h"
#include "support/databases.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using TchgtCommun::Forme;

// Every phrase these screens use, shown as its number in brackets (stars kept).
std::string Dictionnaire() {
    std::string d;
    for (long n : {2143L, 17929L, 46873L, 46875L, 46883L, 53920L, 53945L, 53947L, 53954L, 53958L, 53965L, 70056L,
                   78759L, 82504L, 105575L, 108707L, 110780L, 115142L, 115831L, 115868L, 120201L, 120202L, 120203L,
                   122229L, 125104L, 992010L, 3082L, 66179L, 115384L, 116124L, 116144L, 120236L, 122395L,
                   122396L, 122397L, 122398L, 122399L, 125494L, 132187L, 133302L, 133305L, 133307L, 133308L,
                   133309L, 133310L, 133643L, 102327L})
        d += std::to_string(n) + "\t[" + std::to_string(n) + "]\n";
    // The star marks where the program puts an argument, so tests expect the filled form: "[102302
    // 00:03]" for the countdown, "[133312 3]" for the third wrong code, "[124234 TEST_SOFT_BSI]"
    // for a failed function.
    d += "102302\t[102302 *]\n124234\t[124234 *]\n133312\t[133312 *]\n";
    return d;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    // Two hex digits and the terminating null that snprintf writes.
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X", v);
        s += b;
    }
    return s;
}

// An interface buffer of layout A with the identity bytes set.
std::vector<uint8_t> BufferA(size_t taille, uint8_t fournisseur, uint8_t systeme, uint8_t application,
                             uint8_t version) {
    // Every byte first holds its own index, so a decoded value tells which offset it was read
    // from: an edition of "1516" comes from bytes 21 and 22. Only offsets 14, 15, 19 and 20 are
    // then overwritten, so the size must be at least 21.
    std::vector<uint8_t> b(taille, 0);
    for (size_t i = 0; i < taille; ++i)
        b[i] = static_cast<uint8_t>(i);
    b[14] = fournisseur;
    b[15] = systeme;
    b[19] = application;
    b[20] = version;
    return b;
}

// Base of the fixtures here. The driver and the singleton are rebuilt around each test, since both
// hold state that the assertions read.
class TchgtTest : public DownloadScreenTest {
protected:
    void SetUp() override {
        // The download folder and the CD folder are distinct, so a path in a driver call shows
        // where the file was found. The phrases are reset once the dictionary is written, so that
        // screens show the bracketed numbers the tests wait for.
        inst.WriteSetup(std::string("PATH_DICO=DICO\\\nPathFichierTelechargeable=tele\\\nPathCDUlpFile=CD\\\n"
                                    "PathFichierTelechargeableCD=CD\\\n") +
                        kDemoDatabaseSetup + m_sSetup);
        inst.WriteFile("DICO/THESAUFR.DBZ", Dictionnaire());
        rt::ResetPhrases();
        Display().SetBudget(30 * 60 * 1000, 200000);
    }
    void TearDown() override {
        driver.reset();
        // The singleton carries the extended-perimeter flag and the last acknowledgement; freeing
        // it keeps them from reaching the next test.
        CGestionSTC::freeInstance();
    }
    // Replaces the driver, so that Lines, Count and Requests speak of this scenario alone. A test
    // that runs several cases calls it for each one; anything needed from the earlier driver must
    // be read before.
    void Start(const std::string& scenario) {
        driver.reset();
        driver.emplace(inst, scenario);
        ASSERT_GT(driver->Load(), 0);
    }
    // Waits for a text screen that shows the text, records it, then presses the key.
    void PressOnScreen(const std::string& texte, UINT vk) {
        // Only queues steps, which run later while the tested call shows its screens. The text is
        // captured by copy because the step outlives this call. Calls must therefore be made in
        // the order in which the screens will appear.
        Display().WaitFor("a screen with " + texte, [texte] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && (w->GetMessage().find(texte) != std::string::npos ||
                         w->GetHeading().find(texte) != std::string::npos);
        });
        Display().Do("seen " + texte, [this, texte] { m_Vus.push_back(texte); });
        Press(vk);
    }
    // The date and signature dialog answered with these numbers, then the confirmation accepted.
    void Signer(const std::string& jour, const std::string& mois, const std::string& annee, const std::string& sig) {
        // Runs when the dialog comes on top, after this method has returned, hence the captures by
        // copy. Each AllerA moves to the field that the next SetSaisie fills.
        WhenOnTop<TDialogueTele>([=](TDialogueTele& d) {
            d.SetSaisie(jour);
            d.AllerA(TDialogueTele::MOIS);
            d.SetSaisie(mois);
            d.AllerA(TDialogueTele::ANNEE);
            d.SetSaisie(annee);
            d.AllerA(TDialogueTele::SIGNATURE);
            d.SetSaisie(sig);
        });
        // Accepts the dialog only. The screen that repeats the date needs its own step, which
        // callers queue with PressOnScreen("5 / 3 / 2007", ...).
        Press(VK_RETURN);
    }
    // The driver's CalcExecFunc lines for a function ("CalcExecFunc(7,NAME,param) -> n").
    std::vector<std::string> Appels(const std::string& fonction) const {
        std::vector<std::string> out;
        // The name is matched as a prefix after a comma: "TELECH" finds TELECH_INJ as well as
        // TELECH_ECU_VIERGE, which lets a test check that no download of either kind was sent.
        for (const std::string& l : driver->Lines())
            if (l.find("CalcExecFunc(") == 0 && l.find("," + fonction) != std::string::npos) out.push_back(l);
        return out;
    }


    // Appended to the setup by SetUp, so a derived fixture must fill it before calling
    // TchgtTest::SetUp; a value given in a test body comes too late.
    std::string m_sSetup;
    // Texts of the screens met, in order. An entry is added when its step runs, not when it is
    // queued, so the last one is the last screen really reached.
    std::vector<std::string> m_Vus;
};

// --- Identity, file folder, file search, S-record ---

TEST_F(TchgtTest, ProtocolNameChoosesTheLayoutCaseSensitively) {
    // Supplier 0A sits at byte 14 for layout A, and byte 10 holds 10 by its index, so both layouts
    // give the same supplier. The system, edition and download count are what tell them apart.
    const std::vector<uint8_t> b = BufferA(40, 0x0A, 0x12, 0x01, 0xFF);
    struct Cas {
        const char* protocole;
        const char* fournisseur;
    } cas[] = {{"DIAGONCAN", "0A"}, {"QLM2000", "0A"}, {"qlm2000", "0A"}}; // layout B: byte 10, holding 10
    for (const auto& c : cas) {
        Start(std::string("CalcGetInfo(7,4) : text=") + c.protocole + "\nCalcGetInfo(7,5) : hex=" + Hex(b) + "\n");
        CCalcData d;
        ASSERT_TRUE(TchgtCommun::extractCalcSoftInfo(7, d, Forme::Standard)) << c.protocole;
        const bool layoutA = std::string(c.protocole) != "qlm2000";
        EXPECT_EQ(d.getFournisseur(), c.fournisseur) << c.protocole;
        EXPECT_EQ(d.getSysteme(), layoutA ? "12" : "0B") << c.protocole;
        // Layout A reads bytes 21 and 22 (hex 15 and 16), layout B bytes 17 and 18 (hex 11 and
        // 12). The download count is a plain number: byte 30 or byte 26.
        EXPECT_EQ(d.getEdition(), layoutA ? "1516" : "1112") << c.protocole;
        EXPECT_EQ(d.getNbTchgt(), layoutA ? 30 : 26) << c.protocole;
    }
}

TEST_F(TchgtTest, CommunicationFailuresFailTheExtraction) {
    // The first request, for the protocol name, fails here. In the next scenario the name is given
    // and the second request, for the identity buffer, is the one that fails.
    Start("CalcGetInfo(7,4) : general=3\n");
    CCalcData d;
    EXPECT_FALSE(TchgtCommun::extractCalcSoftInfo(7, d, Forme::Standard));
    Start("CalcGetInfo(7,4) : text=DIAGONCAN\nCalcGetInfo(7,5) : answer=0 hex=00\n");
    EXPECT_FALSE(TchgtCommun::extractCalcSoftInfo(7, d, Forme::Refonte));
    CAutomateTchgtCalc automate("", "");
    // The automaton's own method reports the same failure in two ways: it returns 9 and keeps 4 as
    // its result.
    EXPECT_EQ(automate.extractCalcSoftInfo(7, d), 9);
    EXPECT_EQ(automate.getResultat(), 4);
}

// The limit of 25 status calls follows from the pace: six at 0, 10, 20, 40, 80 and 160 ms,
// eighteen from 260 to 1960 ms, and one at the 2000 ms deadline. A change of the polling steps or
// of TimeoutCom changes this number.
TEST_F(TchgtTest, AnInformationRequestThatNeverEndsFailsAtTheDeadlineWithoutSpinning) {
    inst.WriteSetup("TimeoutCom=2\n");
    Start("CalcGetInfo(7,4) : never\n");
    const uint64_t start = rt::NowMs();
    EXPECT_EQ(TchgtCommun::getProtName(7), nullptr);
    const uint64_t waited = rt::NowMs() - start;
    EXPECT_GE(waited, 2000u);
    EXPECT_LT(waited, 2200u);
    // The library was asked once a slice, not in a loop as fast as it answers: at 0, 10, 20, 40, 80
    // and 160 ms, then every 100 ms, and at the deadline.
    EXPECT_LE(driver->Count("status "), 25);
    // The answer is never fetched, because the request never reported its end.
    EXPECT_EQ(driver->Count("result "), 0);
}

// The reworked form has two software references. With the marker and a long enough buffer it takes
// the five bytes after the marker; otherwise it takes three bytes set between 96 and 80, so bytes
// 1F, 20, 21 give 961F202180.
TEST_F(TchgtTest, ReworkedSoftwareReferenceForms) {
    struct Cas {
        size_t taille;
        bool marqueur;
        const char* ref;
    } cas[] = {
        {60, true, "2B2C2D2E2F"},  // bytes 43 to 47
        {60, false, "961F202180"}, // bytes 31 to 33
        {53, true, "961F202180"},  // too short for the long form
    };
    for (const auto& c : cas) {
        std::vector<uint8_t> b = BufferA(c.taille, 0x0A, 0x12, 0x01, 0xFF);
        // The nine characters fill bytes 34 to 42, so the long reference starts at 43, hex 2B.
        // Bytes 31 to 33 stay intact for the short form, which the 53-byte buffer falls back to
        // although it contains bytes 43 to 47.
        if (c.marqueur) std::copy_n("$REFSOFT$", 9, b.begin() + 34);
        CCalcData d;
        ASSERT_TRUE(TchgtCommun::DecoderBufferInterface(b.data(), static_cast<int>(b.size()), true, Forme::Refonte, d));
        EXPECT_EQ(d.getRefSoft(), c.ref) << c.taille << c.marqueur;
        EXPECT_EQ(d.getDate(), "23/24/25");
        EXPECT_EQ(d.getSignature(), "1B1C1D");
        // The same buffer read in the standard form succeeds but leaves the reference and the date
        // empty: these belong to the reworked form only.
        CCalcData s;
        ASSERT_TRUE(TchgtCommun::DecoderBufferInterface(b.data(), static_cast<int>(b.size()), true, Forme::Standard, s));
        EXPECT_EQ(s.getRefSoft(), "");
        EXPECT_EQ(s.getDate(), "");
    }
}

TEST_F(TchgtTest, EachLayoutOneByteShortFails) {
    // The smallest size is the last offset read plus one. In the standard form the download count
    // ends the data, at byte 30 or 26, hence 31 and 27; the reworked form needs three more bytes,
    // hence 34 and 30.
    const std::vector<uint8_t> b = BufferA(64, 1, 2, 3, 4);
    struct Cas {
        bool layoutA;
        Forme forme;
        int taille;
    } cas[] = {{true, Forme::Standard, 31}, {false, Forme::Standard, 27}, {true, Forme::Refonte, 34},
               {false, Forme::Refonte, 30}};
    for (const auto& c : cas) {
        CCalcData d;
        EXPECT_TRUE(TchgtCommun::DecoderBufferInterface(b.data(), c.taille, c.layoutA, c.forme, d)) << c.taille;
        CCalcData e;
        EXPECT_FALSE(TchgtCommun::DecoderBufferInterface(b.data(), c.taille - 1, c.layoutA, c.forme, e)) << c.taille;
        // A refused buffer leaves the data untouched rather than half filled.
        EXPECT_EQ(e.getFournisseur(), "");
    }
}

// The identity is hex text while the folder names are decimal on three digits: 1F gives FOUR_031,
// 12 gives SYST_018, FF gives VERS_255. The root passed in is extended in place and the whole path
// put in capitals.
TEST_F(TchgtTest, FolderAndPatternOfTheDownloadFile) {
    CCalcData d;
    d.setFournisseur("1F");
    d.setSysteme("12");
    d.setApplication("01");
    d.setVersion("FF");
    std::string dossier = "c:\\cdtele\\calculo\\";
    TchgtCommun::makeUlpFilePath(d, dossier);
    EXPECT_EQ(dossier, "C:\\CDTELE\\CALCULO\\FOUR_031\\SYST_018\\APLI_001\\VERS_255\\");
    for (auto [type, motif] : {std::pair{CCalcData::CALC_TCHGEABLE_ULP, "*.ulp"},
                               std::pair{CCalcData::CALC_TCHGEABLE_CAL, "*.cal"},
                               std::pair{CCalcData::CALC_TCHGEABLE_ULP_CAL, "*.ulp"}}) {
        // An ECU that takes both software and calibration is searched by its software pattern.
        d.setTelechargeabilite(type);
        EXPECT_STREQ(TchgtCommun::MotifFichier(d), motif);
    }
}

// Two .ULP files, one in lower case, and one .CAL share the folder. The search ignores case, so
// the software pattern finds two files and answers 4, while the calibration pattern finds one and
// answers 0.
TEST_F(TchgtTest, ReworkedSearchRefusesTwoFilesExceptForH5Dae) {
    const std::string dossier = "tele/FOUR_010/SYST_018/APLI_001/VERS_255/";
    inst.WriteFile(dossier + "A.ULP", "x");
    inst.WriteFile(dossier + "b.ulp", "x");
    inst.WriteFile(dossier + "C.CAL", "x");
    // Each search starts from fresh data, because a successful search stores the file name in it
    // and a name already present changes what the next search does.
    auto donnees = [] {
        CCalcData d;
        d.setFournisseur("0A");
        d.setSysteme("12");
        d.setApplication("01");
        d.setVersion("FF");
        d.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
        return d;
    };
    CCalcData d = donnees();
    EXPECT_EQ(TchgtCommun::RechercheFichierRefonte(d, "ZK", "DAE"), 4);
    d = donnees();
    EXPECT_EQ(TchgtCommun::RechercheFichierRefonte(d, "H5", "DAE"), 0);
    EXPECT_EQ(d.getFileName(), "TELE\\FOUR_010\\SYST_018\\APLI_001\\VERS_255\\A.ULP");
    d = donnees();
    d.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_CAL);
    EXPECT_EQ(TchgtCommun::RechercheFichierRefonte(d, "ZK", "DAE"), 0);
    d = donnees();
    // FE leads to VERS_254, a folder that does not exist: result 10, the same as for no file.
    d.setVersion("FE");
    EXPECT_EQ(TchgtCommun::RechercheFichierRefonte(d, "ZK", "DAE"), 10);
    d = donnees();
    // A name already set is the one checked: it is absent, so the result is 10 even though the
    // identity leads to a folder with files.
    d.setFileName("tele\\absent.ulp");
    EXPECT_EQ(TchgtCommun::RechercheFichierRefonte(d, "ZK", "DAE"), 10);
    EXPECT_TRUE(FileSearch::Matches("*.ulp", "X.ULP"));
    // The pattern must cover the whole name; a longer extension does not match.
    EXPECT_FALSE(FileSearch::Matches("*.ulp", "X.ULPX"));
}

// In a full record the count is in bytes: hex 10 announces 16 bytes, 32 characters after the
// count, and the identity starts at character 16, followed by the edition and three reference
// bytes. A count of 13 hex no longer fits that line and is refused. The short record
// S10DABCDEFGHIXY is accepted with 13 characters after "S1"; its identity starts at character 1,
// the edition at 9, and the reference is filled with FF. One character less is refused.
TEST_F(TchgtTest, SecondLineOfADownloadFile) {
    struct Cas {
        std::string ligne;
        int resultat;
        const char* fsav;
        const char* edition;
        const char* ref;
    } cas[] = {
        {"S1100000112233440A1201FF0012ABCDEFCC", 1, "0A1201FF", "0012", "96ABCDEF80"},
        {"s1100000112233440A1201FF0012ABCDEFCC", 1, "0A1201FF", "0012", "96ABCDEF80"},
        {"S1130000112233440A1201FF0012ABCDEFCC", 0, "-", "-", "-"},
        {"S1100000112233440A12", 0, "-", "-", "-"},
        {"S10DABCDEFGHIXY", 1, "10DABCDE", "FGHI", "96FFFFFF80"},
        {"S10DABCDEFGHIX", 0, "-", "-", "-"},
        {"", 0, "-", "-", "-"},
    };
    for (const auto& c : cas) {
        // The dashes show whether the outputs were written: on every refusal, and when the file is
        // absent, they must come back unchanged.
        std::string f = "-", e = "-", r = "-";
        // The record under test is the second line, after a header line, and lines end in CR LF as
        // in the real format.
        inst.WriteFile("f.ulp", "S00F000068656C6C6F202020202000003C\r\n" + c.ligne + "\r\nS9030000FC\r\n");
        EXPECT_EQ(TchgtCommun::extract_FSAVE_Refsoft_To_File("f.ulp", f, e, r), c.resultat) << c.ligne;
        EXPECT_EQ(f, c.fsav) << c.ligne;
        EXPECT_EQ(e, c.edition) << c.ligne;
        EXPECT_EQ(r, c.ref) << c.ligne;
    }
    std::string f = "-", e = "-", r = "-";
    EXPECT_EQ(TchgtCommun::extract_FSAVE_Refsoft_To_File("absent.ulp", f, e, r), 0);
    EXPECT_EQ(f, "-");
}

// --- Screens and ignition ---

TEST_F(TchgtTest, DateAndSignatureWithARetry) {
    // All answers are queued first; showSignatureScreen then runs through both rounds in a single
    // call. The values of the refused round must leave no trace.
    Signer("1", "1", "2001", "1");
    PressOnScreen("1 / 1 / 2001", VK_F1); // asks again: the dialog comes back
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    std::string date, signature;
    TchgtCommun::showSignatureScreen("T", "S", date, signature);
    // Day, month and last two digits of the year, each on two digits: 5, 3, 2007 give 050307. The
    // signature is padded to six digits.
    EXPECT_EQ(date, "050307");
    EXPECT_EQ(signature, "000042");
    EXPECT_EQ(m_Vus.size(), 2u);
}

TEST_F(TchgtTest, SupplyScreenClosesWhenTheSupplyGoes) {
    // The "once" answers are used up in order, then the last line answers for good. The supply is
    // thus seen three times and gone on the fourth call, which is the count checked below.
    Start("once Test_Tension_Plus_APC : answer=1\nonce Test_Tension_Plus_APC : answer=1\n"
          "once Test_Tension_Plus_APC : answer=1\nTest_Tension_Plus_APC : answer=0\n");
    EXPECT_EQ(TchgtCommun::showTestApcScreen("T", "S"), TchgtCommun::kToucheAucune);
    EXPECT_EQ(driver->Count("Test_Tension_Plus_APC("), 4);
    // Absent from the start: no screen.
    EXPECT_EQ(TchgtCommun::showTestApcScreen("T", "S"), TchgtCommun::kToucheAucune);
    EXPECT_EQ(driver->Count("Test_Tension_Plus_APC("), 5);
    // Waiting for it to come back: it is absent, then present.
    Start("once Test_Tension_Plus_APC : answer=0\nonce Test_Tension_Plus_APC : answer=0\n"
          "Test_Tension_Plus_APC : answer=1\n");
    EXPECT_EQ(TchgtCommun::showTestApc2Screen("T", "S"), TchgtCommun::kToucheAucune);
}

TEST_F(TchgtTest, IgnitionCycleSkippedOnZeroOrFailure) {
    // Three ways for the ECU not to ask for the cycle: a zero answer, a failed call, and an answer
    // without data. Each gives true with no key, and the time limit shows that no countdown ran.
    const char* const scenarios[] = {"CalcExecFunc(7,AFFICH_COUP_APC) : hex=00\n",
                                     "CalcExecFunc(7,AFFICH_COUP_APC) : general=2\n",
                                     "CalcExecFunc(7,AFFICH_COUP_APC)\n"};
    for (const char* s : scenarios) {
        Start(s);
        const uint64_t avant = rt::NowMs();
        int touche = 0;
        EXPECT_TRUE(TchgtCommun::showTest_couper_remettre_contact(7, "T", "S", touche)) << s;
        EXPECT_EQ(touche, 0) << s;
        EXPECT_LT(rt::NowMs() - avant, 1000u) << s;
    }
    // A refused call is different from a failed one: answer=0 gives false even though its data
    // byte would ask for the cycle.
    Start("CalcExecFunc(7,AFFICH_COUP_APC) : answer=0 hex=01\n");
    int touche = 0;
    EXPECT_FALSE(TchgtCommun::showTest_couper_remettre_contact(7, "T", "S", touche));
}

// Follows the whole cycle: cut the ignition, count down, switch it on again. F1 does not leave the
// first screen; the key that closes the last one, F7 here, comes back through the output argument.
TEST_F(TchgtTest, IgnitionCycleCountsDownTheSetupDelay) {
    inst.WriteSetup(std::string("PATH_DICO=DICO\\\nTLCH_TIMEOUT=3\n"));
    rt::ResetPhrases();
    Start("CalcExecFunc(7,AFFICH_COUP_APC) : hex=01\n");
    PressOnScreen("[2143]", VK_F1); // ignored
    PressOnScreen("[2143]", VK_RETURN);
    // The exact message is awaited for each second in turn, so a countdown that skipped one would
    // fail.
    for (const char* t : {"00:03", "00:02", "00:01"})
        Display().WaitFor(t, [t] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage() == std::string("[102302 ") + t + "]";
        });
    PressOnScreen("[17929]", VK_F7);
    int touche = 0;
    EXPECT_TRUE(TchgtCommun::showTest_couper_remettre_contact(7, "T", "S", touche));
    EXPECT_EQ(touche, TchgtCommun::kToucheF7);
    EXPECT_EQ(TchgtCommun::DelaiCoupureContact(), 3);

    // The delay follows the setup each time it is rewritten. A negative value is brought to 0, a
    // missing one gives 150 seconds, shown as 02:30.
    inst.WriteSetup("TLCH_TIMEOUT=-5\n");
    EXPECT_EQ(TchgtCommun::DelaiCoupureContact(), 0);
    inst.WriteSetup("");
    EXPECT_EQ(TchgtCommun::DelaiCoupureContact(), 150);
    EXPECT_NE(TchgtCommun::BuildTempoMessage(150).find("02:30"), std::string::npos);
}

TEST_F(TchgtTest, CountdownLastsItsSeconds) {
    // With zero seconds the screen still stays for about one second.
    for (int secondes : {3, 0}) {
        const uint64_t avant = rt::NowMs();
        TchgtCommun::showEcranAttente("T", "S", secondes, "");
        const uint64_t duree = rt::NowMs() - avant;
        EXPECT_GE(duree, secondes ? 3000u : 1000u);
        EXPECT_LT(duree, secondes ? 3500u : 1500u);
    }
}

// --- Report and acknowledgement ---

TEST_F(TchgtTest, ReportBodiesAndAcknowledgements) {
    // The expected texts and codes mix bracketed phrase numbers with acknowledgement data, so the
    // demo databases are installed on top of the test dictionary.
    InstallDemoDatabases(inst);
    // One row is a form, a result, the five status words, then the expected report and
    // acknowledgement. For a first word of 16 the fifth word is shown in decimal, while the code
    // keeps two hex digits: 10 gives CH10A, and 0x1234 gives 4660 and CH112. For 255 the following
    // words go into the comment in hex, so 82, 0x7F and -2 give "52 ; 7f ; fffffffe".
    struct Cas {
        Forme forme;
        int resultat;
        std::vector<int32_t> mots;
        const char* corps;
        const char* code;
        char type;
        const char* texte;
    } cas[] = {
        {Forme::Standard, 1, {0, 0, 0, 0, 0}, "[115831].", "00000", 'I', ""},
        {Forme::Standard, 3, {0, 0, 0, 0, 0}, "[53945]:\n[120201].", "CH101", 'E', ""},
        {Forme::Standard, 8, {0, 0, 0, 0, 0}, "[53945]:\n[110780].", "CHFFF", 'E', ""},
        {Forme::Standard, 9, {-1, 0, 0, 0, 0}, "[115868].\n\n[53954].", "CH001", 'E', ""},
        {Forme::Standard, 9, {16, 0, 0, 0, 10}, "[115868].\n\n[105575]:10.\n\n[992010]", "CH10A", 'E', ""},
        {Forme::Standard, 9, {255, 127, 0x31, 0x12, 0}, "[115868].\n\n#Réponse négative: 12.", "CH002", 'E',
         "31 ; 12"},
        {Forme::Refonte, 11, {255, 127, 0x31, 0x12, 0}, "[115868].\n\n[120203]:12.", "CH002", 'E', "31 ; 12"},
        {Forme::Standard, 9, {255, -1, 5, 6, 0}, "[115868].\n\n[108707]:6.", "CH003", 'E', "5 ; 6"},
        {Forme::Refonte, 11, {255, -1, 5, 6, 0}, "[115868].\n\n[108707]:6.", "CH004", 'E', "5 ; 6"},
        {Forme::Standard, 9, {255, 82, 0x7F, -2, 0}, "[115868].\n\n[108707]:7f.", "CH003", 'E', "52 ; 7f ; fffffffe"},
        {Forme::Standard, 9, {16, 0, 0, 0, 0x1234}, "[115868].\n\n[105575]:4660.", "CH112", 'E', ""},
        {Forme::Refonte, 11, {16, 0, 0, 0, 8}, "[115868].\n\n[105575]:8.", "CH108", 'W', ""},
        {Forme::Refonte, 4, {0, 0, 0, 0, 0}, "[53947].\n[125104].", "CH108", 'I', ""},
        {Forme::Refonte, 13, {0, 0, 0, 0, 0}, "[53945]:\n[124234 EST SECURITAIRE].", "CHFFF", 'E', ""},
    };
    // Without this flag no acknowledgement is written, as the end of the test checks.
    CGestionSTC::getInstance()->setPerimetreEtendu(1);
    for (const auto& c : cas) {
        const std::string nom = std::to_string(c.resultat) + "/" + std::to_string(c.mots[0]) + "/" +
                                std::to_string(c.mots[4]);
        int tentatives = 1;
        const std::string corps = TchgtCommun::CorpsRapport(c.forme, c.resultat, c.mots.data(), &tentatives);
        // Only the start of the report is compared, since some bodies go on after the part given
        // in the table.
        EXPECT_EQ(corps.substr(0, std::string(c.corps).size()), c.corps) << nom;
        const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
        ASSERT_NE(ack, nullptr);
        EXPECT_STREQ(ack->code, c.code) << nom;
        EXPECT_EQ(ack->statut, c.type) << nom;
        EXPECT_STREQ(ack->commentaire, c.texte) << nom;
    }
    // The reworked abandon leaves the record as it was; without the flag nothing is written.
    const int32_t zeros[5] = {};
    TchgtCommun::EcrireAck("CH002", 'E', "avant");
    EXPECT_EQ(TchgtCommun::CorpsRapport(Forme::Refonte, 14, zeros, nullptr), "[53945].");
    EXPECT_STREQ(CGestionSTC::getInstance()->m_pAckInfo->commentaire, "avant");
    CGestionSTC::getInstance()->setPerimetreEtendu(0);
    TchgtCommun::CorpsRapport(Forme::Standard, 1, zeros, nullptr);
    // Result 1 would have written 00000; the code set earlier is still there because the flag is
    // off.
    EXPECT_STREQ(CGestionSTC::getInstance()->m_pAckInfo->code, "CH002");
    CGestionSTC::freeInstance();
    TchgtCommun::CorpsRapport(Forme::Standard, 1, zeros, nullptr);
    // A new singleton starts with the flag off and no record, and the report does not create one.
    EXPECT_EQ(CGestionSTC::getInstance()->m_pAckInfo, nullptr);
}

TEST_F(TchgtTest, ReworkedFailuresWithoutRetryStopTheAttempts) {
    const int32_t mots16[5] = {16, 0, 0, 0, 1};
    const int32_t mots255[5] = {255, 3, 0, 0, 0};
    const int32_t motsAutre[5] = {1, 0, 0, 0, 0};
    // The attempt counter goes in at 1. A first status word of 16 or 255 raises it to 3, which
    // ends the attempts; with another first word, 1 here, it is left alone and a retry stays
    // possible.
    for (auto [mots, attendu] : {std::pair{mots16, 3}, std::pair{mots255, 3}, std::pair{motsAutre, 1}}) {
        int tentatives = 1;
        TchgtCommun::CorpsRapport(Forme::Refonte, 11, mots, &tentatives);
        EXPECT_EQ(tentatives, attendu);
    }
}

// --- The standard automaton against the fake driver ---

class AutomateTest : public TchgtTest {
protected:
    // The folders match the two identities that Identite can give: 0A 12 01 FF leads to 010, 018,
    // 001, 255, and a blank ECU, all FF, to 255 four times. The base SetUp runs first, since it
    // writes the setup that names the tele folder.
    void SetUp() override {
        TchgtTest::SetUp();
        inst.WriteFile("tele/FOUR_010/SYST_018/APLI_001/VERS_255/SOFT.ULP", "S0\r\nS110\r\n");
        inst.WriteFile("tele/FOUR_010/SYST_018/APLI_001/VERS_255/CALIB.CAL", "S0\r\nS110\r\n");
        inst.WriteFile("tele/FOUR_255/SYST_255/APLI_255/VERS_255/VIERGE.ULP", "S0\r\nS110\r\n");
    }
    // The answers to the automaton's first three requests: SUITE lets it go on, DIAGONCAN selects
    // layout A, and the buffer carries the identity. Four FF bytes are what makes the ECU blank.
    static std::string Identite(bool vierge) {
        const std::vector<uint8_t> b =
            vierge ? BufferA(40, 0xFF, 0xFF, 0xFF, 0xFF) : BufferA(40, 0x0A, 0x12, 0x01, 0xFF);
        return "CalcExecFunc(7,LECTUREZIFLASH) : text=SUITE\nCalcGetInfo(7,4) : text=DIAGONCAN\n"
               "CalcGetInfo(7,5) : hex=" +
               Hex(b) + "\n";
    }
    // Runs the automaton through the screens, so every key must be queued before. The status words
    // are copied to the fixture because the automaton is gone on return.
    int Executer(const std::string& fonction, CCalcData::eCalcTypeTchgt type = CCalcData::CALC_TCHGEABLE_ULP) {
        CCalcData d;
        d.setNomFamille("INJ");
        d.setTelechargeabilite(type);
        CAutomateTchgtCalc automate("Téléchargement", "INJ");
        const int r = automate.execute(7, d, fonction);
        automate.getMotsStatut(m_sMots);
        return r;
    }
    std::string m_sMots;
};

TEST_F(AutomateTest, BlankDownloadOnABlankEcu) {
    // The answer to COUPERCONTACT decides the next step: 02 goes straight to the download, 01
    // shows the supply screen first, and other values fail.
    Start(Identite(true) + "CalcExecFunc(7,COUPERCONTACT) : hex=02\n");
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer("VIERGE"), 1);
    // Five words of four hex digits, all zero after a success.
    EXPECT_EQ(m_sMots, "00000000000000000000");
    // The function asked for was VIERGE; what reaches the driver is TELECH_ECU_VIERGE with
    // EST_VIERGE set to OUI.
    const std::vector<std::string> appels = Appels("TELECH_ECU_VIERGE");
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_NE(appels[0].find(",TELECH_ECU_VIERGE,$EST_VIERGE$OUI$CHEMIN_ULP$TELE\\FOUR_255\\SYST_255\\APLI_255\\"
                             "VERS_255\\VIERGE.ULP$CHEMIN_CAL$$DATE$050307$SIGNATURE$000042)"),
              std::string::npos)
        << appels[0];
    // Answer 2: no supply screen.
    EXPECT_EQ(driver->Count("Test_Tension_Plus_APC("), 0);
}

TEST_F(AutomateTest, BlankDownloadRefusedOnAProgrammedEcu) {
    // No date or signature is queued: the refusal comes right after the identity is read, before
    // any entry and before the ignition request.
    Start(Identite(false));
    PressOnScreen("[70056]", VK_RETURN);
    EXPECT_EQ(Executer("VIERGE"), 5);
    EXPECT_TRUE(Appels("TELECH").empty());
    EXPECT_TRUE(Appels("COUPERCONTACT").empty());
}

TEST_F(AutomateTest, OtherFunctionGetsAnEmptyParameter) {
    Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : hex=02\n");
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer("TELECH_INJ"), 1);
    const std::vector<std::string> appels = Appels("TELECH_INJ");
    ASSERT_EQ(appels.size(), 1u);
    // The text from " -> " on is the driver's answer; cutting it leaves the request, which here
    // has no third argument although a file was found.
    EXPECT_EQ(appels[0].substr(0, appels[0].find(" -> ")), "CalcExecFunc(7,TELECH_INJ)");
}

TEST_F(AutomateTest, CalibrationPathFollowsTheEmptySoftwarePath) {
    Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : hex=02\n");
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer("TELECH_ECU_VIERGE", CCalcData::CALC_TCHGEABLE_CAL), 1);
    const std::vector<std::string> appels = Appels("TELECH_ECU_VIERGE");
    ASSERT_EQ(appels.size(), 1u);
    // The two dollar signs after CHEMIN_ULP are an empty software path followed by the next
    // keyword: both keywords are sent whatever the type of file.
    EXPECT_NE(appels[0].find("$EST_VIERGE$NON$CHEMIN_ULP$$CHEMIN_CAL$TELE\\FOUR_010\\SYST_018\\APLI_001\\VERS_255\\"
                             "CALIB.CAL$DATE$"),
              std::string::npos)
        << appels[0];
}

// The answer is read as five little-endian 16-bit words, so ten bytes are needed; four bytes leave
// all words at zero. FFFF is sign-extended to -1 and prints as eight digits, the others as four.
// In the third case 10 00 gives 0010, 0A 00 gives 000A, and the eleventh byte is ignored.
TEST_F(AutomateTest, DownloadAnswersAndTheirStatusWords) {
    struct Cas {
        const char* reponse;
        int resultat;
        const char* mots;
    } cas[] = {
        {"hex=01020304", 9, "00000000000000000000"},
        {"hex=FFFF0000000000000000", 9, "FFFFFFFF0000000000000000"},
        {"hex=10000000000000000A00AA", 9, "0010000000000000000A"},
        {"general=4", 9, "00000000000000000000"},
    };
    for (const auto& c : cas) {
        Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : hex=02\nCalcExecFunc(7,TELECH_INJ) : " + c.reponse +
              "\n");
        Signer("5", "3", "2007", "42");
        PressOnScreen("5 / 3 / 2007", VK_RETURN);
        PressOnScreen("[115868]", VK_RETURN);
        EXPECT_EQ(Executer("TELECH_INJ"), c.resultat) << c.reponse;
        EXPECT_EQ(m_sMots, c.mots) << c.reponse;
    }
}

TEST_F(AutomateTest, F1OnTheSupplyScreenEndsWithoutReport) {
    // The supply never goes away in this scenario, so only F1 can end the screen.
    Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : hex=01\nTest_Tension_Plus_APC : answer=1\n");
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    PressOnScreen("[2143]", VK_F1);
    EXPECT_EQ(Executer("TELECH_INJ"), 0);
    EXPECT_TRUE(Appels("TELECH_INJ").empty());
    // The supply screen is the last one seen: no report follows.
    EXPECT_EQ(m_Vus.back(), "[2143]");
}

TEST_F(AutomateTest, IgnitionRequestFailures) {
    // An unexpected value, a failed call and a refused one all lead to result 7, with the report
    // but without a download.
    for (const char* reponse : {"hex=03", "general=1", "answer=0 hex=01"}) {
        Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : " + reponse + "\n");
        Signer("5", "3", "2007", "42");
        PressOnScreen("5 / 3 / 2007", VK_RETURN);
        PressOnScreen("[120202]", VK_RETURN);
        EXPECT_EQ(Executer("TELECH_INJ"), 7) << reponse;
    }
}

TEST_F(AutomateTest, FlashZoneOtherThanSuiteGivesTheReport) {
    Start("CalcExecFunc(7,LECTUREZIFLASH) : text=ARRET\n");
    PressOnScreen("[120201]", VK_RETURN);
    EXPECT_EQ(Executer("TELECH_INJ"), 3);
    // Anything but SUITE stops the run before the identity is even requested.
    EXPECT_EQ(driver->Requests(), std::vector<std::string>{"CalcExecFunc(7,LECTUREZIFLASH)"});
    // No answer at all: no report, result 0.
    Start("CalcExecFunc(7,LECTUREZIFLASH) : general=1\n");
    EXPECT_EQ(Executer("TELECH_INJ"), 0);
}

TEST_F(AutomateTest, MissingFileGivesResult8) {
    // Supplier 0B leads to FOUR_011, a folder that SetUp does not create.
    Start("CalcExecFunc(7,LECTUREZIFLASH) : text=SUITE\nCalcGetInfo(7,4) : text=DIAGONCAN\nCalcGetInfo(7,5) : hex=" +
          Hex(BufferA(40, 0x0B, 0x12, 0x01, 0xFF)) + "\n");
    PressOnScreen("[110780]", VK_RETURN);
    EXPECT_EQ(Executer("TELECH_INJ"), 8);
    // Found on the data CD-ROM's folder instead.
    inst.WriteFile("CD/FOUR_011/SYST_018/APLI_001/VERS_255/CD.ULP", "x");
    Start("CalcExecFunc(7,LECTUREZIFLASH) : text=SUITE\nCalcGetInfo(7,4) : text=DIAGONCAN\nCalcGetInfo(7,5) : hex=" +
          Hex(BufferA(40, 0x0B, 0x12, 0x01, 0xFF)) + "\nCalcExecFunc(7,COUPERCONTACT) : hex=02\n");
    Signer("5", "3", "2007", "42");
    PressOnScreen("5 / 3 / 2007", VK_RETURN);
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer("TELECH_ECU_VIERGE"), 1);
    ASSERT_EQ(Appels("TELECH_ECU_VIERGE").size(), 1u);
    EXPECT_NE(Appels("TELECH_ECU_VIERGE")[0].find("$CHEMIN_ULP$CD\\FOUR_011\\SYST_018\\APLI_001\\VERS_255\\CD.ULP$"),
              std::string::npos);
}

// A stop signal on any screen of the standard and blank downloads ends the run as F1 on the supply
// screen does: nothing is written into the ECU, no report, no result.
TEST_F(AutomateTest, AStopSignalOnAnyScreenStartsNoDownload) {
    struct Cas {
        const char* fonction;
        int ecran; // 0 the date and signature entry, 1 its confirmation, 2 the supply screen
    } cas[] = {{"TELECH_INJ", 0}, {"TELECH_INJ", 1}, {"TELECH_INJ", 2}, {"VIERGE", 0}, {"VIERGE", 1}, {"VIERGE", 2}};
    StopSignalHandlers signaux;
    for (const Cas& c : cas) {
        const bool vierge = std::string(c.fonction) == "VIERGE";
        // One scenario serves all six cases: 01 brings up the supply screen, the supply stays on
        // so that only the signal can close it, and both downloads would succeed if they were
        // sent.
        Start(Identite(vierge) + "CalcExecFunc(7,COUPERCONTACT) : hex=01\nTest_Tension_Plus_APC : answer=1\n" +
              "CalcExecFunc(7,TELECH_INJ) : hex=00\nCalcExecFunc(7,TELECH_ECU_VIERGE) : hex=00\n");
        if (c.ecran == 0) {
            SignalOn("the date and signature entry", Fenetre<TDialogueTele>());
        } else {
            Signer("5", "3", "2007", "42");
            if (c.ecran == 1)
                SignalOn("the confirmation", Texte("5 / 3 / 2007"));
            else {
                PressOnScreen("5 / 3 / 2007", VK_RETURN);
                SignalOn("the supply screen", Texte("[2143]"));
            }
        }
        EXPECT_EQ(Executer(c.fonction), 0) << c.fonction << " " << c.ecran;
        EXPECT_EQ(EcrituresApresSignal(), std::vector<std::string>{}) << c.fonction << " " << c.ecran;
        EXPECT_TRUE(Appels("TELECH").empty()) << c.fonction << " " << c.ecran;
        // No step left means that every queued screen was really reached, and so that the signal
        // was sent where the case says.
        EXPECT_EQ(Display().StepsLeft(), 0u) << c.fonction << " " << c.ecran;
        // The pending signal and the script are cleared, otherwise the next case would start
        // already stopped.
        signaux.Forget();
        Display().ClearScript();
    }
}

// A download that ended while a stop signal was pending (it came during the write) is reported as
// it ended, with its acknowledgement: the ECU was written. The report is not shown.
TEST_F(AutomateTest, ADownloadThatEndedUnderAStopIsReportedAsItEnded) {
    struct Cas {
        const char* reponse;
        int resultat;
        const char* ack;
    } cas[] = {
        {"state=2", 1, "00000"},                  // nothing answered: downloaded
        {"hex=FFFF0000000000000000", 9, "CH001"}, // the status words of a failure
    };
    StopSignalHandlers signaux;
    for (const Cas& c : cas) {
        // Set again on each turn, because the singleton is freed at the end of the loop.
        CGestionSTC::getInstance()->setPerimetreEtendu(1);
        // The signal is tied to the download's own answer, so it comes once the write has begun.
        // No key is queued for a report: if one were shown, nothing would answer it.
        Start(Identite(false) + "CalcExecFunc(7,COUPERCONTACT) : hex=02\nCalcExecFunc(7,TELECH_INJ) : " + c.reponse +
              " signal=15\n");
        Signer("5", "3", "2007", "42");
        PressOnScreen("5 / 3 / 2007", VK_RETURN);
        EXPECT_EQ(Executer("TELECH_INJ"), c.resultat) << c.reponse;
        EXPECT_TRUE(rt::win::StopSignalPending()) << c.reponse;
        EXPECT_EQ(Appels("TELECH_INJ").size(), 1u) << c.reponse;
        const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
        ASSERT_NE(ack, nullptr) << c.reponse;
        EXPECT_STREQ(ack->code, c.ack) << c.reponse;
        EXPECT_EQ(Display().StepsLeft(), 0u) << c.reponse;
        signaux.Forget();
        Display().ClearScript();
        CGestionSTC::freeInstance();
    }
}

// --- The blank-ECU check ---

class Phase1Test : public TchgtTest {
protected:
    // A blank ECU has FF in all four identity fields. The second argument is passed to SetCalcGdC,
    // the compatibility management of the short-cut test.
    int Executer(bool vierge = false, int gdc = 0) {
        CCalcData d;
        const char* v = vierge ? "FF" : "0A";
        d.setFournisseur(v);
        d.setSysteme(v);
        d.setApplication(v);
        d.setVersion(v);
        d.SetCalcGdC(gdc);
        CAutomateTchgtCalcRefonte_phase1 automate("Contrôle", "BSI");
        return automate.execute(7, d);
    }
    // Types the code in the entry window, then Enter.
    void Code(const std::string& code) {
        Display().WaitFor("the code entry", [] { return screen::TopWindowAs<TT2KSaisieCodesWindow>() != nullptr; });
        // Counts the entries when the window is really open, so a test can tell how many times the
        // code was asked for.
        Display().Do("count the entry", [this] { ++m_iSaisies; });
        Type(code);
        Press(VK_RETURN);
    }
    int m_iSaisies = 0;
};

TEST_F(Phase1Test, BlankEcuStopsWithoutCommunication) {
    // An empty scenario is enough: the four FF fields of the data passed in decide the result, and
    // the driver must receive no request.
    Start("");
    PressOnScreen("[122395]", VK_RETURN);
    EXPECT_EQ(Executer(true), 3);
    EXPECT_TRUE(driver->Requests().empty());
}

// The value answered to TEST_SOFT_BSI picks the path: 00 ends at once, 01 and 02 go on to ask
// whether the anti-start code is blank, 05 is reported as a failure with result 2.
TEST_F(Phase1Test, ShortCuts) {
    // Body controller without active software, ECU not under compatibility management.
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=00\n");
    EXPECT_EQ(Executer(), 1);
    // The same under compatibility management: reported.
    PressOnScreen("[122397]", VK_RETURN);
    EXPECT_EQ(Executer(false, 1), 6);
    // Anti-start code still blank: no entry.
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=02\nCalcExecFunc(7,CODEADCVIERGE) : hex=01\n");
    EXPECT_EQ(Executer(), 1);
    // Software test failures.
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=05\n");
    PressOnScreen("[124234 TEST_SOFT_BSI]", VK_RETURN);
    EXPECT_EQ(Executer(), 2);
}

// The entry comes back after each of the first two wrong codes; the third brings a different
// report, carrying the count, and result 11. Letters are sent in capitals whatever was typed: ab12
// goes out as AB12.
TEST_F(Phase1Test, ThreeWrongCodesEndWithResult11) {
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=01\nCalcExecFunc(7,CODEADCVIERGE) : hex=00\n"
          "CalcExecFunc(7,SAISIECODEADC) : hex=04\n");
    Code("ab12");
    PressOnScreen("[116124]", VK_RETURN);
    Code("AB12");
    PressOnScreen("[116124]", VK_RETURN);
    Code("zz99");
    PressOnScreen("[133312 3]", VK_RETURN);
    EXPECT_EQ(Executer(), 11);
    EXPECT_EQ(m_iSaisies, 3);
    const std::vector<std::string> appels = Appels("SAISIECODEADC");
    ASSERT_EQ(appels.size(), 3u);
    EXPECT_EQ(appels[0].substr(0, appels[0].find(" -> ")), "CalcExecFunc(7,SAISIECODEADC,$CODEADC$AB12)");
    EXPECT_EQ(appels[2].substr(0, appels[2].find(" -> ")), "CalcExecFunc(7,SAISIECODEADC,$CODEADC$ZZ99)");
}

TEST_F(Phase1Test, ShortCodeKeepsTheEntryAndAcceptedCodeEndsWith1) {
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=01\nCalcExecFunc(7,CODEADCVIERGE) : hex=00\n"
          "CalcExecFunc(7,SAISIECODEADC) : hex=02\n");
    // Enter on three characters sends nothing and keeps them, so typing one more completes the
    // code. The single driver call checked at the end proves that the short code was not sent.
    Code("AB1");
    Display().WaitFor("the entry still open", [] { return screen::TopWindowAs<TT2KSaisieCodesWindow>() != nullptr; });
    Type("2");
    Press(VK_RETURN);
    PressOnScreen("[133310]", VK_RETURN);
    EXPECT_EQ(Executer(), 1);
    EXPECT_EQ(Appels("SAISIECODEADC").size(), 1u);
}

// A stop signal at the anti-start code entry, or on the report of a wrong code, sends no code to
// the ECU and ends without result.
TEST_F(Phase1Test, AStopSignalSendsNoCode) {
    StopSignalHandlers signaux;
    for (bool apresUnCodeFaux : {false, true}) {
        Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=01\nCalcExecFunc(7,CODEADCVIERGE) : hex=00\n"
              "CalcExecFunc(7,SAISIECODEADC) : hex=04\n");
        if (apresUnCodeFaux) {
            Code("AB12");
            SignalOn("the report of a wrong code", Texte("[116124]"));
        } else {
            Display().WaitFor("the code entry", Fenetre<TT2KSaisieCodesWindow>());
            // The code is complete but Enter is not pressed: the signal must not let the typed
            // code go out.
            Type("AB12");
            SignalOn("the code typed", Fenetre<TT2KSaisieCodesWindow>());
        }
        EXPECT_EQ(Executer(), 0) << apresUnCodeFaux;
        EXPECT_EQ(EcrituresApresSignal(), std::vector<std::string>{}) << apresUnCodeFaux;
        // After a wrong code, the one call is the code sent before the signal; there must be no
        // second.
        EXPECT_EQ(Appels("SAISIECODEADC").size(), apresUnCodeFaux ? 1u : 0u);
        signaux.Forget();
        Display().ClearScript();
    }
}

TEST_F(Phase1Test, F1AtTheEntryEndsWithoutReport) {
    Start("CalcExecFunc(7,TEST_SOFT_BSI) : hex=01\nCalcExecFunc(7,CODEADCVIERGE) : hex=00\n");
    // Leaving the entry by F1 gives result 0, as a stop signal does, and no code reaches the
    // driver.
    PressWhenOnTop<TT2KSaisieCodesWindow>(VK_F1);
    EXPECT_EQ(Executer(), 0);
    EXPECT_TRUE(Appels("SAISIECODEADC").empty());
}

} // namespace
