// The automatic coding of an MMC ECU against the fake driver: the comparison of the ECU's values
// with the coding file's, the coding, its report and its acknowledgement to the coding service.
#include "download/CTelecodageAutoMMC.h"

#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "com/COM_Manager.h"
#include "download_screen_test.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "support/databases.h"
#include "support/screen.h"
#include "support/stop_signal.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the coding service received, in order.
class ServiceEnregistre : public ServiceTelecodage {
public:
    void TransactionLocale() override { appels.push_back("local"); }
    void Acquitter(const T_ACK_INFO& ack) override {
        appels.push_back(std::string("ack ") + ack.code + " " + ack.statut + " '" + ack.commentaire + "'");
    }
    void Fermer() override { appels.push_back("close"); }
    // The three overrides append to this one list, so comparing the whole vector checks the order,
    // the number and the content of the calls at once. It lasts as long as the fixture: a test
    // that runs the automaton several times clears it before each run.
    std::vector<std::string> appels;
};

std::string Hex(const std::string& bytes) {
    std::string s;
    char b[3];
    // The bytes are taken as unsigned: a negative char would widen to eight digits, and the buffer
    // holds two and the terminating zero. "A=0" gives "413D30".
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        s += b;
    }
    return s;
}

// The ECU's answer to one measurement cycle, as a driver rule.
std::string LectureEcu(const std::string& valeurs) {
    // A scenario holds one rule per line, and the ECU's text has line breaks of its own, so it
    // travels in hexadecimal.
    return "CalcExecFunc(7,MPM_LECTURE) : hex=" + Hex(valeurs) + "\n";
}
// The expected rows of the comparison depend on these values: a file asking for a duration of 30
// or a lock of 1 changes nothing, any other value for them does.
const char* const kEcu = "ECLAIRAGE_ACCOMPAGNEMENT=0\nDUREE_ACCOMPAGNEMENT=30\nVERROUILLAGE_ROULAGE=1\n"
                         "LANGUE_AFFICHEUR=FR\n";
// Ten bytes, that is five result words of two bytes, low byte first. All zero is the success;
// CodingResults shows a refusal with the same layout.
const char* const kCodageOk = "CalcExecFunc(7,TELECODAGE_MMC) : hex=00000000000000000000\n";

// One row of the comparison: label and value.
std::string Ligne(const TParamIHM& p) { return p.m_strLibelle + "=" + p.m_strValeur; }

class TelecodageMMCTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup(std::string("PATH_DICO=DICO\\\n") + kDemoDatabaseSetup + m_sSetup);
        InstallDemoDatabases(inst);
        // Each phrase is its own number in brackets, so the expected texts tell which phrase was
        // chosen and do not depend on its wording.
        std::string d;
        for (long n :
             {39154L,  78759L,  109739L, 116124L, 116127L, 119509L, 135669L, 140759L, 140760L, 142782L, 994000L,
              994001L, 994002L, 994003L, 994004L, 994005L, 994006L, 994007L, 994008L, 994009L, 994010L})
            d += std::to_string(n) + "\t[" + std::to_string(n) + "]\n";
        // The star in a phrase is where a value goes: "[105573 *]" with the family's label gives
        // "[105573 Boîtier de servitude]" in the success report.
        d += "105573\t[105573 *]\n119508\t[119508 *]\n950003\tBoîtier de servitude\n";
        inst.WriteFile("DICO/THESAUFR.DBZ", d);
        // Comes after the dictionary is written, so that the phrases looked up from here on are
        // the ones above.
        rt::ResetPhrases();
        Display().SetBudget(30 * 60 * 1000, 200000);
        CTlcdV7V8::SetService(&service);
        // 77 is neither of the results the tests expect, 1 and -1, so a status that the automaton
        // forgot to set cannot pass for one it did set.
        m_Status.status_1 = m_Status.status_2 = 77;
    }
    void TearDown() override {
        // The communication manager of the link opened on the fake driver goes with the test:
        // the next test of the process starts from none.
        COM_Manager_Factory::freeInstance();
        driver.reset();
        // The service is a member of the fixture while the pointer to it is shared by the whole
        // class: it is withdrawn before the fixture is destroyed, or it would dangle into the next
        // test.
        CTlcdV7V8::SetService(nullptr);
        CGestionSTC::freeInstance();
    }
    void Start(const std::string& scenario) {
        // A new driver for each scenario starts with no recorded calls, so Codages() and
        // Requests() speak only of the run that follows, even in tests that loop over cases.
        driver.reset();
        driver.emplace(inst, scenario);
        ASSERT_GT(driver->Load(), 0);
    }
    // The coding object of the link, prepared for this coding file (a name in DATA\KON\).
    std::string Preparer(const std::string& nom, int reseau = 1) {
        CGestionSTC* stc = CGestionSTC::getInstance();
        // The coding object belongs to the link, which is freed at the end of a run. Each Executer
        // therefore needs its own Preparer before it, also within a loop.
        stc->m_oTelecodageAutoV7V8 = new CTlcdV7V8;
        stc->m_oTelecodageAutoV7V8->setFichierKon(nom);
        // 1 stands for a run with network, 0 for one without. Without it the service first gets
        // the local transaction and the coding file is kept; with it the file is deleted at the
        // end.
        stc->m_bModeConnecte = reseau;
        std::string chemin;
        stc->m_oTelecodageAutoV7V8->getInfos(chemin, 1);
        return chemin;
    }
    // Runs the automaton as the communication manager's run-method does.
    void Executer(const std::string& konFile, Status* status = nullptr) {
        TypeOfCalculo ecu;
        ecu.Familly = "BSI";
        ecu.AccurateType = "BSIQ204";
        // Execute returns only when the run is over, its screens included. The tests therefore
        // queue their steps (Comparaison, Rapport) first, in the order the screens come, and call
        // this last. The outcome is then read from m_Param and the status, which outlive the
        // automaton.
        CTelecodageAutoMMC automate("Télécodage", "", &m_Param, status ? status : &m_Status);
        automate.Execute(7, ecu, "ZK", konFile);
    }
    // Reads the comparison's rows, then presses the key.
    void Comparaison(UINT vk) {
        // The rows are read later, when the comparison is on top during Executer, and before the
        // key closes it. They are appended to m_Lignes, so a test with several runs must empty it
        // between them.
        WhenOnTop<TFenetreParam>([this](TFenetreParam& w) {
            for (const TParamIHM& p : w.getEcranParam().getParams())
                m_Lignes.push_back(Ligne(p));
        });
        Press(vk);
        if (vk == VK_F7) Press(VK_F3); // yes to the question of a restart
    }
    // Reads the report, then presses Enter.
    void Rapport() {
        // Waits for the heading and not just for a text window, since other text windows, such as
        // the transfer screen, can show in the same run.
        Display().WaitFor("the coding report", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetHeading() == "[39154]";
        });
        // The message is copied before Enter closes the window. The pointer needs no test here:
        // the wait above ended with this window on top.
        Display().Do("read the report",
                     [this] { m_sRapport = screen::TopWindowAs<TStandardTextWindow>()->GetMessage(); });
        Press(VK_RETURN);
    }
    std::string Mots() const {
        char s[64];
        const auto& r = m_Param.resultats;
        // The words are printed in hexadecimal without leading zeros, so an error reads "20 FFFF
        // FFFF FFFF FF03". Five words of at most eight digits and four spaces take 44 characters,
        // within the buffer.
        std::snprintf(s, sizeof s, "%X %X %X %X %X", r.I0, r.I1, r.I2, r.I3, r.I4);
        return s;
    }
    // The driver's calls of the coding function.
    int Codages() const {
        int n = 0;
        // Only the start of the line is compared, because the path of the coding file follows the
        // function's name in the call.
        for (const std::string& l : driver->Lines())
            if (l.rfind("CalcExecFunc(7,TELECODAGE_MMC", 0) == 0) ++n;
        return n;
    }

    std::string m_sSetup;
    std::optional<FakeDriver> driver;
    ServiceEnregistre service;
    ParamTelecodagePR_MMC m_Param;
    StatusFloat m_Status;
    std::vector<std::string> m_Lignes;
    std::string m_sRapport;
};

TEST_F(TelecodageMMCTest, ComparisonShowsOnlyTheValuesThatChange) {
    // The rows follow the order of this file, not the ECU's: the duration comes before the
    // lighting. Between the titles [140759] and [140760] stand the ECU's present values, 30 and
    // [994006]; after the second come the values to code, 60, 90, the alarm and [994007]. The
    // lines end in CR LF here and in LF in the other tests, and both are read.
    inst.WriteFile("DATA/KON/T1.KON", "[DUREE_ACCOMPAGNEMENT]\r\nVALEUR=60\r\n[DUREE_ACCOMPAGNEMENT]\r\nVALEUR=90\r\n"
                                      "[VERROUILLAGE_ROULAGE]\r\nVALEUR=1\r\n[ALARME_VOLUMETRIQUE]\r\nVALEUR=1\r\n"
                                      "[ECLAIRAGE_ACCOMPAGNEMENT]\r\nVALEUR=1\r\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    const std::string fichier = Preparer("T1.KON");
    Comparaison(VK_F7);
    Rapport();
    Executer(fichier);

    // The first DUREE consumes the ECU's; the second is new; the identical lock and the language
    // that the file does not name are not shown; the alarm the ECU lacks shows after coding only.
    EXPECT_EQ(m_Lignes, (std::vector<std::string>{"[142782]=", " =", "[140759]=", "[994001]=30", "[994000]=[994006]",
                                                  " =", "[140760]=", "[994001]=60", "[994001]=90", "[994004]=[994009]",
                                                  "[994000]=[994007]"}));
    // F7: nothing coded, the answer failed with the restart key.
    EXPECT_EQ(Codages(), 0);
    // Leaving by F7 counts as an operation that failed, although no call went wrong: status -1,
    // value 0 and an error acknowledged. Only the hit key tells the caller that a restart was
    // asked for.
    EXPECT_EQ(m_Status.status_1, -1);
    EXPECT_EQ(m_Status.status_2, -1);
    EXPECT_EQ(m_Status.GetHitKey().code, Key::_RESTART);
    EXPECT_EQ(m_Status.value, 0.0f);
    EXPECT_EQ(Mots(), "0 0 0 0 0");
    EXPECT_EQ(m_sRapport, "[109739].");
    EXPECT_EQ(service.appels, (std::vector<std::string>{"ack TC001 E ''", "close"}));
    // The link was freed at the end, its coding object with it. With network the coding file goes
    // whatever the outcome: the service prepares another.
    EXPECT_EQ(CGestionSTC::getInstance()->m_oTelecodageAutoV7V8, nullptr);
    EXPECT_FALSE(inst.Exists("DATA/KON/T1.KON"));
}

// A stop signal on the comparison codes nothing: the answer fails without a key, no report is
// shown and the failure is acknowledged, with or without network.
TEST_F(TelecodageMMCTest, AStopSignalOnTheComparisonCodesNothing) {
    StopSignalHandlers signaux;
    for (int reseau : {1, 0}) {
        inst.WriteFile("DATA/KON/T4.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
        Start(LectureEcu(kEcu) + kCodageOk);
        const std::string fichier = Preparer("T4.KON", reseau);
        Display().WaitFor("the comparison", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
        // The signal is sent from a step of the script, so it arrives while Execute is waiting on
        // the comparison.
        Display().Do("the stop signal", [] { StopSignalHandlers::Send(); });
        service.appels.clear();
        Executer(fichier);
        EXPECT_EQ(Codages(), 0) << reseau;
        EXPECT_EQ(m_Status.status_1, -1) << reseau;
        EXPECT_EQ(m_Status.GetHitKey().code, Key::_UNDEFINED) << reseau;
        EXPECT_EQ(m_Status.value, 0.0f) << reseau;
        // The network only decides whether the local transaction comes first; the failure's
        // acknowledgement and the closing are the same in both turns.
        const std::vector<std::string> attendu = reseau ? std::vector<std::string>{"ack TC001 E ''", "close"}
                                                        : std::vector<std::string>{"local", "ack TC001 E ''", "close"};
        EXPECT_EQ(service.appels, attendu) << reseau;
        EXPECT_EQ(inst.Debug().find("CTelecodageAutoMMC::DisplayMessage => Begin"), std::string::npos) << reseau;
        EXPECT_EQ(Display().StepsLeft(), 0u) << reseau;
        // The signal and the script are cleared at the end of the turn, so the next one starts as
        // the first did.
        signaux.Forget();
        Display().ClearScript();
    }
}

// Enter on the comparison writes the coding: one pressed 20 or 250 ms after the comparison showed
// (the second key of a double press whose first brought it) answers nothing; the comparison stands
// and nothing is coded.
TEST_F(TelecodageMMCTest, AnEnterJustAfterTheComparisonShowedCodesNothing) {
    StopSignalHandlers signaux;
    for (const uint64_t ecart : {20u, 250u}) {
        inst.WriteFile("DATA/KON/T5.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
        Start(LectureEcu(kEcu) + kCodageOk);
        const std::string fichier = Preparer("T5.KON");
        bool resteAffichee = false;
        // -1 cannot be a count of calls: if the step that reads it never ran, the comparison with
        // 0 below fails.
        int codages = -1;
        Display().WaitFor("the comparison", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
        Display().Idle(ecart);
        // The key goes in directly as a press and a release within one step, so that the time
        // since the comparison showed is the one set by Idle just above.
        Display().Do("Enter at once", [] {
            rt::win::PostKeyInput(VK_RETURN, rt::win::DefaultCharOfKey(VK_RETURN), true);
            rt::win::PostKeyInput(VK_RETURN, 0, false);
        });
        // Two seconds leave time for the comparison to close and for a coding to start, had the
        // key been accepted.
        Display().Idle(2000);
        // The state is sampled while the comparison is still waiting, then the stop signal ends
        // the run; without it Execute would stay on this screen. Capturing by reference is sound
        // because the step runs inside Executer, while these variables still exist.
        Display().Do("the comparison still there", [&] {
            resteAffichee = screen::TopWindowAs<TFenetreParam>() != nullptr;
            codages = Codages();
            StopSignalHandlers::Send();
        });
        Executer(fichier);
        EXPECT_TRUE(resteAffichee) << ecart;
        EXPECT_EQ(codages, 0) << ecart;
        EXPECT_EQ(Codages(), 0) << ecart;
        EXPECT_EQ(Display().StepsLeft(), 0u) << ecart;
        signaux.Forget();
        Display().ClearScript();
    }
}

// The ECU's values read under the coding's own screen, the ECU never answering: the screen says
// that it waits for the vehicle with F1 alone, and F1 leaves the read; nothing is coded and the
// failure is reported.
TEST_F(TelecodageMMCTest, TheReadOfTheEcusValuesSaysItWaitsAndF1LeavesIt) {
    AttentesDites attentes;
    inst.WriteFile("DATA/KON/T6.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
    // The rule for the coding stays in the scenario, so a coding started by mistake would be
    // answered and counted rather than stall.
    Start(std::string("CalcExecFunc(7,MPM_LECTURE) : never\n") + kCodageOk);
    const std::string fichier = Preparer("T6.KON");
    // First the call, then the screen: F1 must come once the read is under way, since it is the
    // read that is being left.
    Display().WaitFor("the ECU's values read", [this] { return driver->Count("CalcExecFunc(7,MPM_LECTURE") > 0; });
    Display().WaitFor("its wait on the screen", [] { return AttenteDeLectureDite(); });
    Press(VK_F1);
    Rapport();
    Executer(fichier);
    // 112 is the code of VK_F1 (0x70): the log must name the key that ended the read, which tells
    // this exit from a read that failed by itself.
    EXPECT_NE(inst.Debug().find("abandonnee : touche de sortie 112"), std::string::npos);
    EXPECT_EQ(Codages(), 0);
    EXPECT_EQ(m_sRapport, "[109739].");
    EXPECT_EQ(Display().StepsLeft(), 0u);
}

TEST_F(TelecodageMMCTest, IdenticalValuesShowTitlesOnlyAndEnterStillCodes) {
    // Both values equal the ECU's (lock 1, duration 30), so no row is left between the titles:
    // five rows here against eleven when values differ.
    inst.WriteFile("DATA/KON/T2.KON", "[VERROUILLAGE_ROULAGE]\nVALEUR=1\n[DUREE_ACCOMPAGNEMENT]\nVALEUR=30\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    const std::string fichier = Preparer("T2.KON");
    Comparaison(VK_RETURN);
    Rapport();
    Executer(fichier);

    EXPECT_EQ(m_Lignes, (std::vector<std::string>{"[142782]=", " =", "[140759]=", " =", "[140760]="}));
    // An empty comparison is no reason to skip the coding: Enter sends the file to the ECU once
    // all the same.
    EXPECT_EQ(Codages(), 1);
    EXPECT_EQ(m_Status.status_1, 1);
    EXPECT_EQ(m_Status.GetHitKey().code, Key::_VALID);
    EXPECT_EQ(m_Status.value, 1.0f);
    EXPECT_EQ(Mots(), "0 0 0 0 0");
    // The success names the ECU by its family's label.
    EXPECT_EQ(m_sRapport, "\n\n[105573 Boîtier de servitude].\n\n[78759].");
    EXPECT_EQ(service.appels, (std::vector<std::string>{"ack 00000 I ''", "close"}));
    // With network, the coding file is deleted after the acknowledgement.
    EXPECT_FALSE(inst.Exists("DATA/KON/T2.KON"));
    // The coding ran on the real path of the file.
    bool chemin = false;
    for (const std::string& l : driver->Lines())
        if (l.rfind("CalcExecFunc(7,TELECODAGE_MMC," + inst.Root() + "/DATA/KON/T2.KON)", 0) == 0) chemin = true;
    EXPECT_TRUE(chemin);
}

TEST_F(TelecodageMMCTest, EveryRunEndsThroughTheReportTheAcknowledgementAndTheEnd) {
    inst.WriteFile("DATA/KON/T3.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    const std::string fichier = Preparer("T3.KON");
    Comparaison(VK_F1);
    Rapport();
    Executer(fichier);
    EXPECT_EQ(m_Status.GetHitKey().code, Key::_PREV);
    EXPECT_EQ(m_Status.status_1, -1);
    EXPECT_EQ(m_sRapport, "[109739].");
    const std::string debug = inst.Debug();
    const size_t rapport = debug.find("CTelecodageAutoMMC::DisplayMessage => Begin");
    const size_t ack = debug.find("CTelecodageAutoMMC::SendStcApiData => Begin");
    const size_t fin = debug.find("CTelecodageAutoMMC::End => Begin");
    // The search starts from the acknowledgement, so that a release logged earlier is not taken
    // for the one that ends the run.
    const size_t libere = debug.find("CGestionSTC::freeInstance", ack);
    ASSERT_NE(rapport, std::string::npos);
    EXPECT_LT(rapport, ack);
    EXPECT_LT(ack, libere);
    EXPECT_LT(libere, fin);
}

TEST_F(TelecodageMMCTest, NoCodingFileReportsTheErrorWithoutAskingTheEcu) {
    Start(LectureEcu(kEcu) + kCodageOk);
    Preparer("");
    Rapport();
    Executer("");
    // The first word, 20, with FF03 in the last one is what becomes the code TCFF03 in the
    // acknowledgement below.
    EXPECT_EQ(Mots(), "20 FFFF FFFF FFFF FF03");
    // The status is 1 although nothing was coded: it says that the run has result words to report,
    // and the error is in those words. An operation that breaks off gives -1 with the words at 0.
    EXPECT_EQ(m_Status.status_1, 1);
    EXPECT_EQ(m_Status.status_2, 1);
    EXPECT_EQ(m_Status.value, 1.0f);
    EXPECT_EQ(m_sRapport, "[116124]\n[116127]\n\n[78759].");
    EXPECT_EQ(service.appels, (std::vector<std::string>{"ack TCFF03 E ''", "close"}));
    EXPECT_TRUE(driver->Requests().empty());
}

TEST_F(TelecodageMMCTest, ACodingFileOutsideItsFolderIsNeitherUsedNorDeleted) {
    inst.WriteFile("DATA/SECRET.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    // The name climbs out of DATA\KON to the file written above, which exists: the refusal comes
    // from where the file is, not from its absence.
    const std::string fichier = Preparer("..\\SECRET.KON");
    Rapport();
    Executer(fichier);
    EXPECT_EQ(Mots(), "20 FFFF FFFF FFFF FF03");
    EXPECT_EQ(service.appels, (std::vector<std::string>{"ack TCFF03 E ''", "close"}));
    EXPECT_TRUE(driver->Requests().empty());
    // The run is one with network, which deletes its coding file at the end; a refused path must
    // escape that deletion too.
    EXPECT_TRUE(inst.Exists("DATA/SECRET.KON"));
    EXPECT_NE(inst.Debug().find("hors du dossier"), std::string::npos);
}

TEST_F(TelecodageMMCTest, FailuresBeforeTheComparisonReportTheOperationFailed) {
    struct Cas {
        const char* nom;
        const char* setup;   // the parameter database
        const char* fichier; // the coding file's content; null: none
        const char* ecu;     // the ECU's answer; null: no answer
    } cas[] = {
        {"screen not found", "FichierCBDParam=ABSENT.FDB\n", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n", kEcu},
        {"ECU values not read", "", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n", nullptr},
        {"coding file missing", "", nullptr, kEcu},
        {"coding file malformed", "", "DUREE_ACCOMPAGNEMENT=60\n", kEcu},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case spoils one thing and leaves the rest valid. The setup is rewritten every time
        // so that the missing database of the first case does not carry over to the next ones.
        inst.WriteSetup(std::string("PATH_DICO=DICO\\\n") + kDemoDatabaseSetup + c.setup);
        if (c.fichier) inst.WriteFile("DATA/KON/T4.KON", c.fichier);
        Start((c.ecu ? LectureEcu(c.ecu) : std::string("CalcExecFunc(7,MPM_LECTURE) : general=3\n")) + kCodageOk);
        service.appels.clear();
        m_sRapport.clear();
        m_Status = StatusFloat{};
        const std::string fichier = Preparer("T4.KON");
        Rapport();
        Executer(fichier);
        EXPECT_EQ(m_Status.status_1, -1);
        EXPECT_EQ(m_Status.value, 0.0f);
        // A file that is named but missing fails as an operation, with words at 0 and code TC001,
        // whereas an empty name gives FF03 and status 1 in the test without a coding file.
        EXPECT_EQ(Mots(), "0 0 0 0 0");
        EXPECT_EQ(m_sRapport, "[109739].");
        EXPECT_EQ(Codages(), 0);
        EXPECT_EQ(service.appels, (std::vector<std::string>{"ack TC001 E ''", "close"}));
        // The waiting screen is gone with the failure.
        EXPECT_EQ(screen::TopWindow(), nullptr);
        // Removes whatever the run left, so that the case without a coding file does not find the
        // one of the case before.
        std::remove((inst.Root() + "/DATA/KON/T4.KON").c_str());
    }
}

TEST_F(TelecodageMMCTest, CodingResults) {
    struct Cas {
        const char* nom;
        // The refusal FF00 5200 1200 3400 FF00 reads, low byte first, as the words FF 52 12 34 FF,
        // hence the comment '52;12;34'. The short answer has six bytes where ten are needed, and
        // fails like a call with an error status.
        const char* reponse;     // the driver's answer to the coding
        const char* commentaire; // the service's error text
        int statut;
        const char* mots;
        const char* rapport;
        const char* ack;
    } cas[] = {
        {"status 3", "general=3", "", -1, "0 0 0 0 0", "[109739].", "ack TC001 E ''"},
        {"short answer", "hex=000000000000", "", -1, "0 0 0 0 0", "[109739].", "ack TC001 E ''"},
        {"ECU refusal", "hex=FF00520012003400FF00", "S:MCS801", 1, "FF 52 12 34 FF",
         "[119508 S:MCS801],[119509]\n\n\n\n[78759].", "ack TCESID E '52;12;34'"},
        {"done with a comment", "hex=00000000000000000000", "S:MCS801", 1, "0 0 0 0 0",
         "\n\n\n[119508 S:MCS801],[119509]\n\n[105573 Boîtier de servitude].\n\n[78759].", "ack 00000 I ''"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Written again for each case, because a run with network deletes it.
        inst.WriteFile("DATA/KON/T5.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
        Start(LectureEcu(kEcu) + "CalcExecFunc(7,TELECODAGE_MMC) : " + c.reponse + "\n");
        service.appels.clear();
        m_Lignes.clear();
        m_Status = StatusFloat{};
        // The error text only feeds the report. In the last case it is shown while the words are
        // 0, and the acknowledgement is still 00000.
        m_Param.code_erreur = c.commentaire;
        const std::string fichier = Preparer("T5.KON");
        Comparaison(VK_RETURN);
        Rapport();
        Executer(fichier);
        EXPECT_EQ(Codages(), 1);
        EXPECT_EQ(m_Status.status_1, c.statut);
        EXPECT_EQ(m_Status.status_2, c.statut);
        EXPECT_EQ(m_Status.value, c.statut == 1 ? 1.0f : 0.0f);
        EXPECT_EQ(Mots(), c.mots);
        EXPECT_EQ(m_sRapport, c.rapport);
        // Fatal if empty, since front() on an empty vector is undefined.
        ASSERT_FALSE(service.appels.empty());
        EXPECT_EQ(service.appels.front(), c.ack);
    }
}

TEST_F(TelecodageMMCTest, WithoutNetworkTheLocalTransactionComesFirstAndTheFileStays) {
    inst.WriteFile("DATA/KON/T6.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    const std::string fichier = Preparer("T6.KON", 0);
    Comparaison(VK_RETURN);
    Rapport();
    bool transfert = false;
    // The flag is set by the condition itself, while the transfer screen is up; the script presses
    // no key on it.
    Display().WaitFor("the transfer screen", [&transfert] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        transfert = w && w->GetMessage().find("[135669]") != std::string::npos;
        return transfert;
    });
    Executer(fichier);
    EXPECT_TRUE(transfert);
    EXPECT_EQ(service.appels, (std::vector<std::string>{"local", "ack 00000 I ''", "close"}));
    EXPECT_TRUE(inst.Exists("DATA/KON/T6.KON"));
}

TEST_F(TelecodageMMCTest, AnAnswerOfAnotherClassIsMarkedFailedWithoutCoding) {
    inst.WriteFile("DATA/KON/T7.KON", "[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n");
    Start(LectureEcu(kEcu) + kCodageOk);
    const std::string fichier = Preparer("T7.KON");
    Rapport();
    // A plain Status has no value to fill. The automaton marks it failed before any request to the
    // driver, yet the report and the acknowledgement still follow.
    Status autre;
    Executer(fichier, &autre);
    EXPECT_EQ(autre.status_1, -1);
    EXPECT_EQ(autre.status_2, -1);
    EXPECT_EQ(m_sRapport, "[109739].");
    EXPECT_TRUE(driver->Requests().empty());
    EXPECT_EQ(service.appels, (std::vector<std::string>{"ack TC001 E ''", "close"}));
}

TEST_F(TelecodageMMCTest, AcknowledgementOfTheResultWords) {
    struct Cas {
        // The first word chooses the family of codes. FFFF gives TCECOM whatever follows; FF looks
        // at the second word (52, 7F, FFFF); 20 looks at the last one. A combination outside
        // these, such as 20 with FF05, falls back to CHFFF. The comment joins the words in at
        // least two hexadecimal digits; TCESID includes the second word, TCENAK and TCELID start
        // at the third.
        uint32_t i0, i1, i2, i3, i4;
        const char* code;
        char type;
        const char* commentaire;
    } cas[] = {
        {0, 0, 0, 0, 0, "00000", 'I', ""},
        {0xFFFF, 1, 2, 3, 4, "TCECOM", 'E', ""},
        {0xFF, 0x52, 0x12, 0x34, 0, "TCESID", 'E', "52;12;34"},
        {0xFF, 0x7F, 0x31, 0x0A, 0, "TCENAK", 'E', "31;0A"},
        {0xFF, 0xFFFF, 0x05, 0xB2, 0, "TCELID", 'E', "05;B2"},
        {0xFF, 0x10, 1, 2, 3, "CHFFF", 'E', ""},
        {0x20, 0, 0, 0, 0xFF02, "TCFF02", 'E', ""},
        {0x20, 0, 0, 0, 0xFF03, "TCFF03", 'E', ""},
        {0x20, 0, 0, 0, 0xFF04, "TCFF04", 'W', ""},
        {0x20, 0, 0, 0, 0xFF06, "TCFF06", 'E', ""},
        {0x20, 0, 0, 0, 0xFF09, "TCFF09", 'E', ""},
        {0x20, 0, 0, 0, 0xFF0A, "TCFF0A", 'E', ""},
        {0x20, 0, 0, 0, 0xFF0D, "TCFF0D", 'E', ""},
        {0x20, 0, 0, 0, 0xFF05, "CHFFF", 'E', ""},
        {0x21, 0, 0, 0, 0xFF03, "CHFFF", 'E', ""},
        // Words wider than a byte stay within the comment.
        {0xFF, 0x52, 0xFFFFFFFF, 0xFFFFFFFF, 0, "TCESID", 'E', "52;FFFFFFFF;FFFFFFFF"},
    };
    CTelecodageAutoMMC automate("", "", &m_Param, &m_Status);
    for (const Cas& c : cas) {
        ParamTelecodagePR_MMC::Resultats r;
        r.I0 = c.i0;
        r.I1 = c.i1;
        r.I2 = c.i2;
        r.I3 = c.i3;
        r.I4 = c.i4;
        // The record is reused from case to case, so it is first filled to its limits with other
        // text: a field that the conversion leaves untouched shows up as X.
        automate.setAckInfoMessage("XXXXXX", 'X', std::string(100, 'x'));
        automate.seAckInfoMMC(r);
        const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
        ASSERT_NE(ack, nullptr);
        EXPECT_STREQ(ack->code, c.code) << c.code;
        EXPECT_EQ(ack->statut, c.type) << c.code;
        EXPECT_STREQ(ack->commentaire, c.commentaire) << c.code;
    }
}

TEST_F(TelecodageMMCTest, AcknowledgementRecordKeepsItsFields) {
    CTelecodageAutoMMC automate("", "", &m_Param, &m_Status);
    // The code is cut to six characters and the comment to 100, so eleven letters become "TOOLON"
    // and 150 become 100.
    automate.setAckInfoMessage("TOOLONGCODE", 'W', std::string(150, 'c'));
    const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
    ASSERT_NE(ack, nullptr);
    EXPECT_STREQ(ack->code, "TOOLON");
    EXPECT_EQ(ack->statut, 'W');
    EXPECT_EQ(std::string(ack->commentaire), std::string(100, 'c'));
    // The record is kept and written again.
    automate.setAckInfoMessage("00000", 'I', "");
    // The same address means that the record is rewritten in place, so a pointer taken earlier
    // sees the new contents.
    EXPECT_EQ(CGestionSTC::getInstance()->m_pAckInfo, ack);
    EXPECT_STREQ(ack->code, "00000");
    EXPECT_STREQ(ack->commentaire, "");
}

} // namespace
