// The FIAT and MMC vehicle download automata, headless in simulated mode: their screens answered
// by the display's script, their identity, download and fault clearing taken from TCHGT.INI, the
// prepared download from TLCHPREP.INI, and what they hand back to the download service.
#include "download/CTelechargementVeh.h"
#include "download_screen_test.h"

#include "base/CGestionSTC.h"
#include "com/COM_Manager.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/tlchveh.h"
#include "runtime/clock.h"
#include "runtime/setup.h"
#include "support/databases.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the download service received, in order.
class ServiceEnregistre : public ServiceTelechargementVeh {
public:
    void TransactionLocale(const std::string& constructeur, const std::string& donnees) override {
        appels.push_back(constructeur + " local " + donnees);
    }
    void Acquitter(const std::string& constructeur, const T_ACK_INFO& ack) override {
        // The text is wrapped in quotes so that an empty comment still shows: a fresh FIAT run
        // gives "FIAT ack FFFFF E ''".
        appels.push_back(constructeur + " ack " + ack.code + " " + ack.statut + " '" + ack.commentaire + "'");
    }
    std::vector<std::string> appels;
};

// The automata with what the tests look at made public.
template <class B> class Ouvert : public B {
public:
    using B::B;
    using B::compteRenduMessage;
    using B::ecranAttente;
    using B::m_eStatusError;
    using B::m_strDate;
    using B::m_strSignature;
    using B::m_tabEtatAlternatif;
    using B::m_tabEtatSuivant;
    using B::m_tabMotsStatut;
};
using Fiat = Ouvert<CTelechargementVehFIAT>;

// A class of its own rather than an alias like Fiat, because the file record and the two part
// numbers are declared by the MMC automaton alone and cannot be named in the template.
class Mmc : public Ouvert<CTelechargementVehMMC> {
public:
    using Ouvert<CTelechargementVehMMC>::Ouvert;
    using CTelechargementVehMMC::m_stFichiers;
    using CTelechargementVehMMC::m_strRefSoftApres;
    using CTelechargementVehMMC::m_strRefSoftAvant;
};

// A FIAT automaton whose identification screen leads nowhere on F1.
class FiatSansRetour : public Fiat {
public:
    using Fiat::Fiat;

protected:
    // The base fills the table first, and the update then overwrites one row: from state 4, Enter
    // still leads to 5 but F1 now leads to 0. The other order would let the base restore its own
    // target. As a virtual call made in a base constructor would not reach this override, the
    // table has to be filled after construction.
    void initTransitions() override {
        Fiat::initTransitions();
        update(4, 5, 0);
    }
};

// Reads the acknowledgement kept by the CGestionSTC singleton, not what the service received, so
// it also works for tests that call compteRenduMessage without a run. A null record gives "none"
// instead of a crash.
std::string Ack() {
    const T_ACK_INFO* a = CGestionSTC::getInstance()->m_pAckInfo;
    return a ? std::string(a->code) + " " + a->statut + " '" + a->commentaire + "'" : std::string("none");
}

// Each helper that answers a screen only queues steps in the display's script. Nothing happens
// until execute is called, which runs the automaton and plays the steps in the order they were
// queued, so a test writes its whole dialogue first and starts the run last.
class VehDownloadTest : public DownloadScreenTest {
protected:
    // The date 5 / 3 / 2007 and the signature 42, typed into the entry once it shows.
    void SaisirDateSignature() {
        // The first value is set without a move, so the entry must open on the day field. No key
        // is pressed here: the caller has to queue the Enter that validates the entry.
        WhenOnTop<TDialogueTele>([](TDialogueTele& d) {
            d.SetSaisie("5");
            d.AllerA(TDialogueTele::MOIS);
            d.SetSaisie("3");
            d.AllerA(TDialogueTele::ANNEE);
            d.SetSaisie("2007");
            d.AllerA(TDialogueTele::SIGNATURE);
            d.SetSaisie("42");
        });
    }
    void SetUp() override {
        inst.WriteSetup(std::string("ModeSIMU=1\nPathFichSimu=SIMU\\\nPathStcApiData=STC\\\nPATH_DICO=DICO\\\n") +
                        kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
        std::string d;
        // The dictionary gives each phrase its own number in brackets as its text, so an expected
        // "[1784]." proves which phrase was shown, whatever the real wording.
        for (long n :
             {473L,    1784L,   2143L,   12583L,  14053L,  46873L,  46875L,  46883L,  53947L,  53954L,  53958L,
              53965L,  56930L,  78759L,  82504L,  93098L,  105575L, 106095L, 107239L, 108707L, 114910L, 115142L,
              115831L, 116130L, 120201L, 120203L, 124808L, 133839L, 133853L, 133854L, 133855L, 133856L, 133857L,
              139214L, 139216L, 139218L, 992011L, 995600L, 995601L, 995602L, 995603L})
            d += std::to_string(n) + "\t[" + std::to_string(n) + "]\n";
        // These phrases hold a star that the code replaces with a value or with nothing: 102302
        // becomes "[102302 10]" during the countdown, and 112944 shows as "[112944 ]" in the
        // identification rows.
        for (long n : {102302L, 105000L, 109186L, 112944L})
            d += std::to_string(n) + "\t[" + std::to_string(n) + " *]\n";
        inst.WriteFile("DICO/THESAUFR.DBZ", d);
        // Has to follow the writing of the dictionary, so that phrases are taken from this file
        // and not from one loaded by an earlier test.
        rt::ResetPhrases();
        Display().SetBudget(30 * 60 * 1000, 200000);
        // The pointer is static and shared: although it is set through the FIAT class, the MMC
        // automaton reports to the same recorder.
        CTlchFIAT::SetService(&service);
    }
    void TearDown() override {
        // The recorder is a member of this fixture and dies with it, so the static pointer must be
        // cleared first or it would be left pointing at a destroyed object.
        CTlchFIAT::SetService(nullptr);
        // The singletons outlive a test. Freeing them keeps the acknowledgement, the connected
        // mode and the choice between simulation and driver from leaking into the next one.
        CGestionSTC::freeInstance();
        COM_Manager_Factory::freeInstance();
    }

    // Writes the whole file each time, so a second call replaces the sections of the first. The
    // folder must match PathFichSimu in the setup, as the one below must match PathStcApiData.
    void Simu(const std::string& ini) { inst.WriteFile("SIMU/TCHGT.INI", ini); }
    void Prep(const std::string& ini) { inst.WriteFile("STC/TLCHPREP.INI", ini); }

    // Waits for a text screen whose message holds the text, counts it, then presses the key.
    void Ecran(const std::string& texte, UINT vk) {
        // The text is captured by value because the condition runs during execute, long after this
        // call has returned. The top window may be of another type, or absent, while screens
        // change, hence the null test before the message is read.
        Display().WaitFor("a screen with " + texte, [texte] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find(texte) != std::string::npos;
        });
        // Counted as a step of the script, so `vus` holds only screens that really came up, in the
        // order they did.
        Display().Do("seen " + texte, [this, texte] { vus.push_back(texte); });
        Press(vk);
    }
    // The full stop is part of the searched text: the ignition messages are the phrase followed by
    // a stop.
    void Contact(UINT vk) { Ecran("[1784].", vk); }
    void Coupure(UINT vk) { Ecran("[2143].", vk); }
    // Reads the identification rows, then presses the key.
    void Identification(UINT vk) {
        // Rows are appended and never cleared, so a run that shows the identification before and
        // after the download leaves both sets in `lignes`, the earlier one first.
        WhenOnTop<TFenetreParam>([this](TFenetreParam& w) {
            for (const TParamIHM& p : w.getEcranParam().getParams())
                lignes.push_back(p.m_strLibelle + "=" + p.m_strValeur);
        });
        Press(vk);
    }
    // The date and signature entered, then the confirmation answered.
    void Signer(const std::string& jour, const std::string& mois, const std::string& annee, const std::string& sig,
                UINT confirmation) {
        // Captured by copy, since the strings are gone by the time the entry shows. The values are
        // typed raw; the padding is left to the automaton, as for "5" and "3" in 1999, which give
        // "050399".
        WhenOnTop<TDialogueTele>([=](TDialogueTele& d) {
            d.SetSaisie(jour);
            d.AllerA(TDialogueTele::MOIS);
            d.SetSaisie(mois);
            d.AllerA(TDialogueTele::ANNEE);
            d.SetSaisie(annee);
            d.AllerA(TDialogueTele::SIGNATURE);
            d.SetSaisie(sig);
        });
        Press(VK_RETURN);
        // The confirmation is recognised by the month between its slashes, as it was typed: " / 3
        // / ". A confirmation of an earlier entry with another month therefore does not match.
        Ecran(" / " + mois + " / ", confirmation);
    }
    // Reads the report, then presses Enter.
    void Rapport() {
        // The report is told from the other text screens by its heading, because its message is
        // what the tests want to check and differs from case to case.
        Display().WaitFor("the report", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetHeading() == "[53965]";
        });
        // The message is copied before Enter is pressed, because the window is gone once the
        // report has been answered.
        Display().Do("read the report", [this] { rapport = screen::TopWindowAs<TStandardTextWindow>()->GetMessage(); });
        Press(VK_RETURN);
    }

    // Passes 0 as the first argument, as no driver is called in simulated mode. The call returns
    // only when the automaton has finished, so everything it needs must be queued or written
    // beforehand.
    template <class A> int Executer(A& automate, const std::string& vehicule = "ZK") {
        CCalcData data;
        data.setNom("UNDEFINED");
        data.setNomFamille("INJ");
        return automate.execute(0, TypeOfCalculo(), data, vehicule);
    }

    ServiceEnregistre service;
    std::vector<std::string> vus;
    std::vector<std::string> lignes;
    std::string rapport;
};

// A FIAT ECU whose flash zone, download and fault clearing succeed, with the download's keys.
std::string FiatSimu(const std::string& telechargement = "STATUS=1\n") {
    // The argument holds the keys of the download section and must end with a line break, since
    // the next section header follows it directly. Passing "STATUS=1\nI0=1FF\n" adds a status word
    // while the other sections stay successful.
    return "[LECTUREZIFLASH_FIAT]\nSTATUS=1\n[TELECH_ECU_VIERGE_FIAT]\n" + telechargement +
           "[TELECH_EFFDEF]\nSTATUS=1\n[CALCGETINFO_FIAT]\nVERSION_LOGICIEL=0A1F\n"
           "DATE_PROG=20070207\nVERSION_REF_FIAT=1F\nLOGICIEL=LOG7\n";
}
const std::string kFiatOk = FiatSimu();

TEST_F(VehDownloadTest, F7OnTheFirstIgnitionScreenSendsTheStartingAcknowledgementWithoutReport) {
    // An earlier run's success must not be acknowledged again.
    CTelechargementVeh::setAckInfoMessage("00000", 'I', "");
    Fiat fiat("Outil", "");
    Contact(VK_F7);
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::UNKNOW);
    // 118 is the virtual key code of F7 (0x76).
    EXPECT_EQ(fiat.getToucheSortie(), 118);
    EXPECT_EQ(service.appels, (std::vector<std::string>{"FIAT ack FFFFF E ''"}));

    Mmc mmc("Outil", "");
    Contact(VK_F7);
    EXPECT_EQ(Executer(mmc), CTelechargementVeh::UNKNOW);
    // The recorder still holds the FIAT acknowledgement from the first half, so only the last
    // entry is compared.
    EXPECT_EQ(service.appels.back(), "MMC ack CHFFF E ''");
    // One ignition screen for each automaton: F7 ended both runs before another text screen was
    // shown.
    EXPECT_EQ(vus.size(), 2u);
}

TEST_F(VehDownloadTest, F1OnTheFirstIdentificationGoesBackToIgnitionOn) {
    Fiat fiat("Outil", "");
    // Needed although nothing is downloaded: the flash zone is read between the ignition and the
    // identification, and without its section a FIAT run would go straight to the report.
    Simu(kFiatOk);
    Contact(VK_RETURN);
    Identification(VK_F1);
    Contact(VK_F7);
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::UNKNOW);
    // The second ignition screen is the proof that F1 went back. F7 is then used to end a run that
    // would otherwise go round again.
    EXPECT_EQ(vus, (std::vector<std::string>{"[1784].", "[1784]."}));

    Mmc mmc("Outil", "");
    // Emptied so that the two FIAT screens are not counted with those of the MMC run.
    vus.clear();
    Contact(VK_RETURN);
    Identification(VK_F1);
    Contact(VK_F7);
    EXPECT_EQ(Executer(mmc), CTelechargementVeh::UNKNOW);
    EXPECT_EQ(vus.size(), 2u);
}

TEST_F(VehDownloadTest, ATableEntryOfZeroReachedByAKeyEndsInTheReport) {
    FiatSansRetour fiat("Outil", "");
    Simu(kFiatOk);
    Contact(VK_RETURN);
    // In this subclass F1 from the identification finds the target 0, which ends the run by the
    // report instead of returning to the ignition.
    Identification(VK_F1);
    Rapport();
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::UNKNOW);
    EXPECT_EQ(rapport, "[133839].");
    // Nothing was attempted, so the service gets the code the run started with.
    EXPECT_EQ(service.appels, (std::vector<std::string>{"FIAT ack FFFFF E ''"}));
}

TEST_F(VehDownloadTest, AFiatDownloadRunsToItsReportAndAcknowledgesIt) {
    Simu(kFiatOk);
    // ETAT=2 announces a prepared download; with ETAT=1 the ECU is taken as up to date and the run
    // goes to the report.
    Prep("[FIAT]\nETAT=2\nPRM=A.PRM\nBIN=A.BIN\nIDX=A.IDX\n");
    // The tests that expect a local transaction set this to 0 before the run.
    CGestionSTC::getInstance()->m_bModeConnecte = 0;
    Fiat fiat("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    // F1 on the confirmation opens the entry again.
    Signer("1", "2", "2007", "1234", VK_F1);
    // The second entry replaces the first completely: the date and signature checked below come
    // from here, and nothing is left of 1 / 2 / 2007.
    Signer("5", "3", "1999", "1234", VK_RETURN);
    // From here the ECU has been downloaded: the ignition is switched off and on again, and the
    // faults are cleared before the second identification.
    Coupure(VK_RETURN);
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Rapport();
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::GENERAL_OK);
    // Day, month and the last two digits of the year, each padded to two: 5, 3 and 1999 give 05,
    // 03 and 99.
    EXPECT_EQ(fiat.m_strDate, "050399");
    // FIAT pads the signature with zeros to ten digits; MMC pads it to eight.
    EXPECT_EQ(fiat.m_strSignature, "0000001234");
    EXPECT_EQ(rapport, "[995600].");
    // The rows of the two identification screens together.
    ASSERT_EQ(lignes.size(), 16u);
    // VERSION_REF_FIAT is 1F in hexadecimal, shown in decimal: 16 + 15 = 31.
    EXPECT_EQ(lignes[1], "[133854]=31");
    // The software name is filled with spaces to eleven characters, and it goes to the service in
    // the same form.
    EXPECT_EQ(lignes[2], "[133855]=LOG7       ");
    // 0A1F is cut into two bytes, each shown in decimal: 0A is 10 and 1F is 31.
    EXPECT_EQ(lignes[3], "[133856]=10.31");
    EXPECT_EQ(lignes[5], "[112944 ]=0000000000");
    EXPECT_EQ(lignes[7], "[12583]=07/02/2007");
    // The local transaction comes before the acknowledgement. It joins the software, the version,
    // the PRM file and the BIN file with bars; the IDX file is not part of it.
    EXPECT_EQ(service.appels,
              (std::vector<std::string>{"FIAT local LOG7       |0A1F|A.PRM|A.BIN", "FIAT ack 00000 I ''"}));
}

TEST_F(VehDownloadTest, WithoutSimulationFileTheFlashZoneReadFailsAndTheReportIsAFullStop) {
    Fiat fiat("Outil", "");
    Contact(VK_RETURN);
    // No identification is queued, because the failed read skips that screen.
    Rapport();
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::ZI_FLASH_KO);
    // The failure has no phrase of its own, so only the stop added to the message remains.
    EXPECT_EQ(rapport, ".");
    EXPECT_EQ(service.appels, (std::vector<std::string>{"FIAT ack TL0001 E ''"}));
}

TEST_F(VehDownloadTest, AStatusWordAboveEightBitsKeepsItsLowByteAndFailsTheDownload) {
    // STATUS=1 alone would be a success, so the failure can only come from the status word. I0 is
    // read in hexadecimal: 1FF is 511, whose low byte is FF, or 255.
    Simu(FiatSimu("STATUS=1\nI0=1FF\n"));
    Prep("[FIAT]\nETAT=2\n");
    Fiat fiat("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Signer("1", "2", "2007", "1", VK_RETURN);
    Rapport();
    EXPECT_EQ(Executer(fiat), CTelechargementVeh::COM_TCHGT_KO);
    EXPECT_EQ(fiat.m_tabMotsStatut[0], 255);
    EXPECT_EQ(fiat.m_strDate, "010207");
    EXPECT_EQ(rapport, "[133839].");
}

TEST_F(VehDownloadTest, TheWaitClosesOnTheTenthTick) {
    Fiat fiat("Outil", "");
    std::vector<std::string> textes;
    // The text counts down from 10 to 1 and never shows 0: the window closes on the tick that
    // follows 1. Each text is compared whole, so a skipped or repeated number would leave the
    // script waiting.
    for (int s = 10; s >= 1; --s) {
        const std::string t = "[102302 " + std::to_string(s) + "].";
        Display().WaitFor(t, [t] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage() == t;
        });
    }
    const uint64_t debut = rt::NowMs();
    fiat.ecranAttente(10, "");
    // Ten ticks of one second, with no extra tick before the first text or after the last.
    EXPECT_EQ(rt::NowMs() - debut, 10000u);
}

TEST_F(VehDownloadTest, UpdateIgnoresStatesAndTargetsOutOfRange) {
    Fiat fiat("Outil", "");
    // Sets known values to compare with: from state 4, next is 5 and the alternative is 1.
    fiat.update(4, 5, 1);
    // 17 is above the last state and -1 below the first, so neither target is taken and the row
    // keeps 5 and 1.
    fiat.update(4, 17, -1);
    // State 0 is the end of the run and has no row to fill, and 17 lies past the table; both calls
    // must change nothing.
    fiat.update(0, 3, 3);
    fiat.update(17, 3, 3);
    EXPECT_EQ(fiat.m_tabEtatSuivant[4], 5);
    EXPECT_EQ(fiat.m_tabEtatAlternatif[4], 1);
    EXPECT_EQ(fiat.m_tabEtatSuivant[0], 0);
    // The limits themselves are valid targets: 0 and 16 are both stored.
    fiat.update(4, 0, 16);
    EXPECT_EQ(fiat.m_tabEtatSuivant[4], 0);
    EXPECT_EQ(fiat.m_tabEtatAlternatif[4], 16);
}

// The same automata on a vehicle: the fake driver plays the ECU, the download and the clearing.
class VehDownloadReelTest : public VehDownloadTest {
protected:
    void SetUp() override {
        VehDownloadTest::SetUp();
        // Written after the base's setup, which asked for simulation, so that the driver is
        // called. ZK is also the vehicle that ExecuterReel passes, and the FIAT identity is then
        // read by LECTURE_INFOS_QRV.
        inst.WriteSetup(std::string("ModeSIMU=0\nFiatProjetQRV=ZK\nPathStcApiData=STC\\\nPATH_DICO=DICO\\\n") +
                        kDemoDatabaseSetup);
        rt::ResetPhrases();
    }
    void TearDown() override {
        // The singletons are freed first, while the driver they talk to is still there; only then
        // is the driver removed.
        VehDownloadTest::TearDown();
        driver.reset();
    }
    // Zero-ended texts in a row, as a driver rule's bytes.
    static std::string Textes(const std::vector<std::string>& textes) {
        std::string hex;
        char b[3];
        // The unsigned type matters: a negative char would be widened to an int and print as
        // FFFFFFxx, which does not fit the two digits of the buffer. The added zero byte ends each
        // text, so "NH" becomes 4E4800.
        for (const std::string& t : textes)
            for (unsigned char c : t + std::string(1, '\0')) {
                std::snprintf(b, sizeof b, "%02X", c);
                hex += b;
            }
        return hex;
    }
    // The rules of `avant` come first.
    void Start(const std::string& avant = "") {
        // The texts are told apart only by their place in the row, so an entry cannot be added or
        // removed without shifting those that follow.
        const std::string fiat = Textes({"NH", "RF", "0A", "LOG", "0A1F", "CH", "ISO", "OUT", "20070207"});
        const std::string mmc = Textes({"VF7DEMO0000000001", "VF7DEMO0000000001", "RH", "9661234580", "20070207", "V",
                                        "F", "D", "1", "2", "3", "SIG", "1", "4", "99"});
        // Loops call Start once per case. The old driver goes before the new one is made, so the
        // recorded calls start again from nothing.
        driver.reset();
        // The first rule that matches is the one used, which lets a test replace an answer through
        // `avant` and keep the rest. Ten zero bytes are the answer of a successful download.
        driver.emplace(inst, avant +
                                 "CalcExecFunc(*,LECTUREZIFLASH) : text=SUITE\n"
                                 "CalcExecFunc(*,LECTURE_INFOS_QRV) : hex=" +
                                 fiat +
                                 "\n"
                                 "CalcExecFunc(*,LECTURE_INFOS_Z480) : hex=" +
                                 fiat +
                                 "\n"
                                 "CalcExecFunc(*,LECTURE_INFOS_MMC) : hex=" +
                                 mmc +
                                 "\n"
                                 "CalcExecFunc(*,TELECHARGEMENT) : hex=00000000000000000000\n"
                                 "CalcExecFunc(*,TELECHARGEMENT_MMC) : hex=00000000000000000000\n"
                                 "CalcExecFunc(*,TELECH_EFFDEF) : text=OK\n");
        // A fatal assertion can only be used in a function that returns void, and it leaves this
        // function alone, not the test that called it.
        ASSERT_GT(driver->Load(), 0);
    }
    template <class A> int ExecuterReel(A& automate) {
        CCalcData data;
        data.setNom("UNDEFINED");
        data.setNomFamille("INJ");
        // The 7 is passed on to the driver and appears first in its recorded calls, as in
        // "CalcExecFunc(7,...".
        return automate.execute(7, TypeOfCalculo(), data, "ZK");
    }
};

// A stop signal on any screen of the FIAT and MMC downloads takes the way out of F7: nothing more
// is written into the vehicle (download, clearing) and no report is shown. Before the download the
// run reports nothing done and the service gets the acknowledgement the run started with, never a
// success; after it, the ECU was written: the run reports the download as it ended, and the
// service gets its acknowledgement.
TEST_F(VehDownloadReelTest, AStopSignalOnAnyScreenWritesNothingMoreAndAcknowledgesWhatHappened) {
    // The values index `noms` just below, so both lists must keep the same order.
    enum Ecran { CONTACT, IDENTIFICATION, SAISIE, CONFIRMATION, COUPURE, CONTACT_FIN, IDENTIFICATION_FIN };
    const char* const noms[] = {"ignition on",
                                "identification",
                                "entry",
                                "confirmation",
                                "ignition off",
                                "ignition on again",
                                "identification after the download"};
    struct Cas {
        bool fiat;
        Ecran ecran;
    };
    std::vector<Cas> cas;
    for (Ecran e : {CONTACT, IDENTIFICATION, SAISIE, CONFIRMATION, COUPURE, CONTACT_FIN, IDENTIFICATION_FIN})
        cas.push_back({true, e});
    // MMC has no ignition off and on after the download: the confirmation leads directly to the
    // second identification, which makes five cases against seven for FIAT.
    for (Ecran e : {CONTACT, IDENTIFICATION, SAISIE, CONFIRMATION, IDENTIFICATION_FIN})
        cas.push_back({false, e});
    // Lives outside the loop, so the handlers stay installed for all the cases; each case only
    // forgets its own signal.
    StopSignalHandlers signaux;
    for (const Cas& c : cas) {
        const std::string nom = std::string(c.fiat ? "FIAT " : "MMC ") + noms[c.ecran];
        Prep("[FIAT]\nETAT=2\nPRM=A.PRM\nBIN=A.BIN\nIDX=A.IDX\n[MMC]\nETAT=2\n");
        Start();
        // An earlier run's success must not be acknowledged again.
        CTelechargementVeh::setAckInfoMessage("00000", 'I', "");
        // The recorder belongs to the fixture, so calls of the case before would otherwise be
        // compared too.
        service.appels.clear();
        // The screens before the signal, answered as the technician goes on.
        const std::vector<Ecran> chemin =
            c.fiat ? std::vector<Ecran>{CONTACT,     IDENTIFICATION,    SAISIE, CONFIRMATION, COUPURE,
                                        CONTACT_FIN, IDENTIFICATION_FIN}
                   : std::vector<Ecran>{CONTACT, IDENTIFICATION, SAISIE, CONFIRMATION, IDENTIFICATION_FIN};
        for (Ecran e : chemin) {
            // Chosen by the kind of screen, so the two ignition screens share one test, as do the
            // two identifications. What separates them is their place in the script.
            std::function<bool()> visible;
            switch (e) {
            case CONTACT:
            case CONTACT_FIN:
                visible = Texte("[1784].");
                break;
            case COUPURE:
                visible = Texte("[2143].");
                break;
            case IDENTIFICATION:
            case IDENTIFICATION_FIN:
                visible = Fenetre<TFenetreParam>();
                break;
            case SAISIE:
                visible = Fenetre<TDialogueTele>();
                break;
            case CONFIRMATION:
                visible = Texte(" / ");
                break;
            }
            // The signal takes the place of the key and the path stops here. No later screen is
            // scripted, so a run that went on would find nobody to answer it.
            if (e == c.ecran) {
                SignalOn(nom, visible);
                break;
            }
            Display().WaitFor(noms[e], visible);
            // The entry must be filled before Enter, or there would be no date and signature to
            // confirm.
            if (e == SAISIE) {
                SaisirDateSignature();
            }
            Press(VK_RETURN);
        }
        int resultat;
        if (c.fiat) {
            Fiat fiat("Outil", "");
            resultat = ExecuterReel(fiat);
            // 27 is the code of Escape: a stop leaves the automaton with this key, where F7 itself
            // would leave 118.
            EXPECT_EQ(fiat.getToucheSortie(), 27) << nom;
        } else {
            Mmc mmc("Outil", "");
            resultat = ExecuterReel(mmc);
            EXPECT_EQ(mmc.getToucheSortie(), 27) << nom;
        }
        // The download runs when the confirmation is answered, so a signal on that screen still
        // comes before the write, and one on the three screens after it comes too late to prevent
        // it.
        const bool telecharge = c.ecran == COUPURE || c.ecran == CONTACT_FIN || c.ecran == IDENTIFICATION_FIN;
        EXPECT_EQ(resultat, telecharge ? CTelechargementVeh::GENERAL_OK : CTelechargementVeh::UNKNOW) << nom;
        EXPECT_EQ(EcrituresApresSignal(), std::vector<std::string>{}) << nom;
        const std::string ack = std::string(c.fiat ? "FIAT ack " : "MMC ack ") + (telecharge ? "00000 I ''"
                                                                                  : c.fiat   ? "FFFFF E ''"
                                                                                             : "CHFFF E ''");
        EXPECT_EQ(service.appels, std::vector<std::string>{ack}) << nom;
        // A step left over would mean that a scripted screen never came, even if the result
        // happened to be right.
        EXPECT_EQ(Display().StepsLeft(), 0u) << nom;
        // A signal still pending would stop the next case on its first screen.
        signaux.Forget();
        Display().ClearScript();
    }
}

// A download that ended while a stop signal was pending (it came during the write) is reported as
// it ended: the ECU was written. Nothing more is written (the fault clearing), no report is shown,
// and the service gets the download's acknowledgement, not the one the run started with.
TEST_F(VehDownloadReelTest, ADownloadThatEndedUnderAStopIsReportedAsItEnded) {
    StopSignalHandlers signaux;
    for (bool fiat : {true, false}) {
        const std::string nom = fiat ? "FIAT" : "MMC";
        Prep("[FIAT]\nETAT=2\nPRM=A.PRM\nBIN=A.BIN\nIDX=A.IDX\n[MMC]\nETAT=2\n");
        // Placed before the default rules, so these answers win: the download succeeds and signal
        // 15 (SIGTERM) is raised during the same call. No later screen is scripted, as none should
        // need an answer.
        Start("CalcExecFunc(*,TELECHARGEMENT) : hex=00000000000000000000 signal=15\n"
              "CalcExecFunc(*,TELECHARGEMENT_MMC) : hex=00000000000000000000 signal=15\n");
        service.appels.clear();
        Display().WaitFor("ignition on", Texte("[1784]."));
        Press(VK_RETURN);
        Display().WaitFor("identification", Fenetre<TFenetreParam>());
        Press(VK_RETURN);
        SaisirDateSignature();
        Press(VK_RETURN);
        Display().WaitFor("confirmation", Texte(" / "));
        Press(VK_RETURN);
        int resultat;
        if (fiat) {
            Fiat automate("Outil", "");
            resultat = ExecuterReel(automate);
        } else {
            Mmc automate("Outil", "");
            resultat = ExecuterReel(automate);
        }
        EXPECT_EQ(resultat, CTelechargementVeh::GENERAL_OK) << nom;
        // Guards the test itself: had the signal not been raised, the checks on the clearing would
        // say nothing about a stop.
        EXPECT_TRUE(rt::win::StopSignalPending()) << nom;
        int clearings = 0;
        // Counted in the driver's own record of calls, so a clearing is found even if its result
        // was ignored.
        for (const std::string& l : driver->Lines())
            if (l.find(",TELECH_EFFDEF") != std::string::npos) ++clearings;
        EXPECT_EQ(clearings, 0) << nom;
        EXPECT_EQ(service.appels, std::vector<std::string>{nom + " ack 00000 I ''"}) << nom;
        EXPECT_EQ(Display().StepsLeft(), 0u) << nom;
        signaux.Forget();
        Display().ClearScript();
    }
}

// The screens of the vehicle downloads whose Enter leads to a write into the ECU: the confirmation
// of the date and signature (the download) and, for FIAT, the ignition switched on again after it
// (the faults' clearing). Enter pressed 20 or 250 ms after the key that brought the screen (for
// the ignition, which follows a countdown that takes no key, after the screen showed) answers
// nothing: the screen stands and nothing is written.
TEST_F(VehDownloadReelTest, AnEnterJustAfterAScreenThatLeadsToAWriteShowedAnswersNothing) {
    enum Ecran { CONFIRMATION, CONTACT_FIN };
    struct Cas {
        bool fiat;
        Ecran ecran;
    };
    StopSignalHandlers signaux;
    for (const uint64_t ecart : {20u, 250u}) {
        // There is no MMC case for the second ignition, since that automaton has no such screen.
        for (const Cas& c : {Cas{true, CONFIRMATION}, Cas{false, CONFIRMATION}, Cas{true, CONTACT_FIN}}) {
            const std::string nom = std::string(c.fiat ? "FIAT " : "MMC ") +
                                    (c.ecran == CONFIRMATION ? "confirmation " : "ignition on again ") +
                                    std::to_string(ecart);
            Prep("[FIAT]\nETAT=2\nPRM=A.PRM\nBIN=A.BIN\nIDX=A.IDX\n[MMC]\nETAT=2\n");
            Start();
            // The key is posted directly, as a press with its character and then a release, so
            // that the delay before it is the one set by the case.
            const auto entree = [this] {
                Display().Do("Enter at once", [] {
                    rt::win::PostKeyInput(VK_RETURN, rt::win::DefaultCharOfKey(VK_RETURN), true);
                    rt::win::PostKeyInput(VK_RETURN, 0, false);
                });
            };
            Display().WaitFor("ignition on", Texte("[1784]."));
            Press(VK_RETURN);
            Display().WaitFor("identification", Fenetre<TFenetreParam>());
            Press(VK_RETURN);
            SaisirDateSignature();
            // Filled by steps that run during execute and read after it, so they are captured by
            // reference and must outlive the run.
            size_t ecritures = 0, ecrituresApres = 0;
            bool resteAffiche = false;
            const auto compter = [this] {
                size_t n = 0;
                for (const std::string& l : driver->Lines())
                    if (IsVehicleWrite(l)) ++n;
                return n;
            };
            std::function<bool()> visible = Texte(" / ");
            if (c.ecran == CONFIRMATION) {
                // Counted before the Enter that brings the confirmation, so a write caused by
                // either Enter shows as a difference.
                Display().Do("the writes so far", [&] { ecritures = compter(); });
                Press(VK_RETURN);
                // The delay runs from the key that validated the entry, not from the moment the
                // confirmation shows.
                Display().Idle(ecart);
                entree();
            } else {
                Press(VK_RETURN);
                Display().WaitFor("confirmation", visible);
                Press(VK_RETURN);
                Display().WaitFor("ignition off", Texte("[2143]."));
                Press(VK_RETURN);
                // Changed only after the wait for the confirmation has been queued. The last step
                // reads this variable when it runs, so it then looks for the ignition screen.
                visible = Texte("[1784].");
                // Here the delay starts when the screen is seen, because the countdown before it
                // takes no key that could serve as a starting point.
                Display().WaitFor("ignition on again", visible);
                Display().Do("the writes so far", [&] { ecritures = compter(); });
                Display().Idle(ecart);
                entree();
            }
            Display().WaitFor("the screen", visible);
            // Leaves two seconds for a wrongly accepted Enter to take effect; checking at once
            // could find the old screen still up.
            Display().Idle(2000);
            Display().Do("the screen still there", [&] {
                resteAffiche = visible();
                ecrituresApres = compter();
                // The screen is still waiting for an answer, so the run needs a stop to end. The
                // counts are taken before it.
                StopSignalHandlers::Send();
            });
            if (c.fiat) {
                Fiat automate("Outil", "");
                ExecuterReel(automate);
            } else {
                Mmc automate("Outil", "");
                ExecuterReel(automate);
            }
            EXPECT_TRUE(resteAffiche) << nom << ": the second Enter answered the screen";
            EXPECT_EQ(ecrituresApres, ecritures) << nom;
            // Checks that the case reached the intended point: no write before the confirmation,
            // and exactly one, the download, before the second ignition.
            EXPECT_EQ(c.ecran == CONFIRMATION ? 0u : 1u, ecritures) << nom << ": the download ran before";
            EXPECT_EQ(Display().StepsLeft(), 0u) << nom;
            signaux.Forget();
            Display().ClearScript();
        }
    }
}

// The reads of the vehicle downloads under their own screen, the ECU never answering (the flash
// zone, the identity): the screen says that it waits for the vehicle with F1 alone, and F1 leaves
// the read; nothing is written and the failure is reported.
TEST_F(VehDownloadReelTest, EachReadSaysItWaitsAndF1LeavesIt) {
    // Has to exist before the run and last through the loop, as the waits are observed while the
    // automaton reads.
    AttentesDites attentes;
    for (const char* lecture : {"LECTUREZIFLASH", "LECTURE_INFOS_QRV"}) {
        SCOPED_TRACE(lecture);
        Prep("[FIAT]\nETAT=2\nPRM=A.PRM\nBIN=A.BIN\nIDX=A.IDX\n");
        // Overrides the default answer of one read only. In the second turn the flash zone answers
        // normally, so the run gets as far as the identity.
        Start(std::string("CalcExecFunc(*,") + lecture + ") : never\n");
        // The debug text grows over the turns. Searching from this point keeps the message of the
        // first read from passing for that of the second.
        const size_t debut = inst.Debug().size();
        Display().WaitFor("ignition on", Texte("[1784]."));
        Press(VK_RETURN);
        // Waits until the driver has really received the call, so that F1 interrupts the read and
        // is not taken by the screen before it.
        Display().WaitFor("the read",
                          [this, lecture] { return driver->Count(std::string("CalcExecFunc(7,") + lecture) > 0; });
        Display().WaitFor("its wait on the screen", [] { return AttenteDeLectureDite(); });
        Press(VK_F1);
        Rapport();
        Fiat automate("Outil", "");
        ExecuterReel(automate);
        // 112 is the virtual key code of F1 (0x70).
        EXPECT_NE(inst.Debug().find("abandonnee : touche de sortie 112", debut), std::string::npos);
        for (const std::string& l : driver->Lines())
            EXPECT_FALSE(IsVehicleWrite(l)) << l;
        EXPECT_EQ(rapport, "[133839].");
        EXPECT_EQ(Display().StepsLeft(), 0u);
        Display().ClearScript();
    }
}

TEST_F(VehDownloadTest, Conversions) {
    EXPECT_EQ(CTelechargementVehFIAT::buildNumRefSoftCalc("0A1F"), "10.31");
    // Exactly four digits are needed: three or five give an empty text, not a partial version.
    EXPECT_EQ(CTelechargementVehFIAT::buildNumRefSoftCalc("A1F"), "");
    EXPECT_EQ(CTelechargementVehFIAT::buildNumRefSoftCalc("0A1F0"), "");
    EXPECT_EQ(CTelechargementVeh::convertHexToInt("1F"), "31");
    // Conversion stops at the first character that is not a hexadecimal digit, so "ffG1" is read
    // as ff, 255. Lower case is accepted, and with no digit at all the result is 0.
    EXPECT_EQ(CTelechargementVeh::convertHexToInt("ffG1"), "255");
    EXPECT_EQ(CTelechargementVeh::convertHexToInt(""), "0");
    // Code and text are kept within their fields.
    CTelechargementVeh::setAckInfoMessage("ABCDEFGHIJ", 'W', std::string(150, 'x'));
    // The ten letters of the code are cut to six and the 150 characters of the text to 100.
    EXPECT_EQ(Ack(), "ABCDEF W '" + std::string(100, 'x') + "'");
}

// One row of a report table: the result and status words put into the automaton, then the message
// and acknowledgement they must produce. The result is a plain int and is cast back to the enum
// when it is used.
struct CasRapport {
    int resultat;
    int mots[5];
    const char* texte;
    const char* ack;
};

TEST_F(VehDownloadTest, FiatReportsAndAcknowledgements) {
    // For a failed download the first word picks the branch: -1 is TLECOM, and 255 looks at the
    // second word, where 127 gives CH002, 82 TLESID and -1 TLELID. The words are printed in
    // hexadecimal, so 82 shows as 52. With 127 the third word is padded with a space, " 7", where
    // the others use a zero. Only 7 with 31 has a phrase of its own.
    const CasRapport cas[] = {
        {CTelechargementVeh::GENERAL_OK, {0, 0, 0, 0, 0}, "[995600].", "00000 I ''"},
        {CTelechargementVeh::ZI_FLASH, {0, 0, 0, 0, 0}, ".", "TL0001 E ''"},
        {CTelechargementVeh::FICHIER_ECU_OK, {0, 0, 0, 0, 0}, "[995601].", "TL0008 I ''"},
        {CTelechargementVeh::FICHIER_TCHGT_KO, {0, 0, 0, 0, 0}, "[139216].", "FFFFF E ''"},
        {CTelechargementVeh::CALC_GET_INFO, {0, 0, 0, 0, 0}, "[133839].", "FFFFF E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {-1, 0, 0, 0, 0}, "[133839].", "TLECOM E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {16, 0, 0, 0, 0}, "[133839].", "FFFFF E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, 127, 7, 0x31, 0}, "[995602].", "CH002 E ' 7 ; 31'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, 127, 0x12, 0x44, 0}, "[133839].", "CH002 E '12 ; 44'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, 82, 1, 0xA, 0}, "[133839].", "TLESID E '52 : 01 : 0A'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, -1, 0xB, 0xC, 0}, "[133839].", "TLELID E '0B ; 0C'"},
    };
    for (const CasRapport& c : cas) {
        // A new automaton for each row, so no status or word of the row before can influence the
        // result.
        Fiat fiat("Outil", "");
        fiat.m_eStatusError = static_cast<CTelechargementVeh::eTchgtVehStatusError>(c.resultat);
        for (int i = 0; i < 5; ++i)
            fiat.m_tabMotsStatut[i] = c.mots[i];
        // Must come before the check of the acknowledgement, because building the message is also
        // what fills it in.
        EXPECT_EQ(fiat.compteRenduMessage(), c.texte) << c.resultat << " " << c.mots[0];
        EXPECT_EQ(Ack(), c.ack) << c.resultat << " " << c.mots[0];
    }
}

TEST_F(VehDownloadTest, MmcReportsAndAcknowledgements) {
    // When the first word is 16, the fifth supplies the end of the code in hexadecimal: 8 gives
    // CH108 and 0x2A gives CH12A. 8 is only a warning and has a phrase, while 2A leaves the text
    // after the colon empty. With 82 the message shows the third word and with -1 the fourth,
    // although the acknowledgement carries both. Combinations without a branch, such as 255 with 3
    // or 4 alone, end in phrase 116130 and CHFFF.
    const CasRapport cas[] = {
        {CTelechargementVeh::FICHIER_ECU_OK, {0, 0, 0, 0, 0}, "[53947].", "CH108 I ''"},
        {CTelechargementVeh::ZI_FLASH_KO, {0, 0, 0, 0, 0}, "[133839] :\n\n[120201].", "CH101 I ''"},
        {CTelechargementVeh::CALC_GET_INFO, {0, 0, 0, 0, 0}, "[133839] :\n\n[115142].", "CHFFF E ''"},
        {CTelechargementVeh::FICHIER_TCHGT_KO, {0, 0, 0, 0, 0}, "[139216].", "CHFFF E ''"},
        {CTelechargementVeh::UNKNOW, {0, 0, 0, 0, 0}, "[133839].", "CHFFF E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {-1, 0, 0, 0, 0}, "[133839].\n\n[53954].", "CH001 E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {16, 0, 0, 0, 8}, "[133839].\n\n[105575] : [992011].", "CH108 W ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {16, 0, 0, 0, 0x2A}, "[133839].\n\n[105575] : ", "CH12A E ''"},
        {CTelechargementVeh::COM_TCHGT_KO,
         {255, 127, 7, 0x31, 0},
         "[133839].\n\n[120203] : [995603].",
         "CH002 E '07 ; 31'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, 127, 7, 0x44, 0}, "[133839].\n\n[120203].", "CH002 E '07 ; 44'"},
        {CTelechargementVeh::COM_TCHGT_KO,
         {255, 82, 1, 0xA, 0},
         "[133839].\n\n[108707] : 01.",
         "CH003 E '52 : 01 : 0A'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, -1, 0xB, 0xC, 0}, "[133839].\n\n[108707] : 0C.", "CH004 E '0B ; 0C'"},
        {CTelechargementVeh::COM_TCHGT_KO, {255, 3, 0, 0, 0}, "[133839].\n\n[116130].", "CHFFF E ''"},
        {CTelechargementVeh::COM_TCHGT_KO, {4, 0, 0, 0, 0}, "[133839].\n\n[116130].", "CHFFF E ''"},
    };
    for (const CasRapport& c : cas) {
        Mmc mmc("Outil", "");
        mmc.m_eStatusError = static_cast<CTelechargementVeh::eTchgtVehStatusError>(c.resultat);
        for (int i = 0; i < 5; ++i)
            mmc.m_tabMotsStatut[i] = c.mots[i];
        EXPECT_EQ(mmc.compteRenduMessage(), c.texte) << c.resultat << " " << c.mots[0];
        EXPECT_EQ(Ack(), c.ack) << c.resultat << " " << c.mots[0];
    }
    // A success shows a second line when the file record's flag is 0.
    Mmc mmc("Outil", "");
    mmc.m_eStatusError = CTelechargementVeh::GENERAL_OK;
    EXPECT_EQ(mmc.compteRenduMessage(), "[115831].\n[139214].");
    EXPECT_EQ(Ack(), "00000 I ''");
    // With the flag at 1 the second line goes, and so does the full stop after the first phrase.
    EcrireDrapeauV7V8(mmc.m_stFichiers, 1);
    EXPECT_EQ(mmc.compteRenduMessage(), "[115831]");
}

TEST_F(VehDownloadTest, AnMmcDownloadKeepsThePartNumberBeforeAndAfter) {
    // Ends on an open key, so that each use completes it with the part number the ECU should give
    // at that time.
    const std::string simu = "[TELECH_ECU_VIERGE_MMC]\nSTATUS=1\n[CALCGETINFO_MMC]\nPART_NUMBER=";
    Simu(simu + "1111111111\n");
    // The non-zero flag is what shortens the final report to "[115831]".
    Prep("[MMC]\nETAT=2\nSWIL1=S1\nCLE_SWIL1=K1\nDRAPEAU=3\n");
    CGestionSTC::getInstance()->m_bModeConnecte = 0;
    Mmc mmc("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    // Queued between the first identification and the entry, so the file changes after the first
    // read and before the download. The first read therefore gives 1111111111 and the one after
    // the download 2222222222.
    Display().Do("the ECU is downloaded", [&] { Simu(simu + "2222222222\n"); });
    Signer("7", "8", "2007", "1234", VK_RETURN);
    Identification(VK_RETURN);
    Rapport();
    EXPECT_EQ(Executer(mmc), CTelechargementVeh::GENERAL_OK);
    EXPECT_EQ(mmc.m_strRefSoftAvant, "1111111111");
    EXPECT_EQ(mmc.m_strRefSoftApres, "2222222222");
    EXPECT_EQ(mmc.m_strDate, "070807");
    // Eight digits for MMC: four zeros are put before 1234.
    EXPECT_EQ(mmc.m_strSignature, "00001234");
    EXPECT_EQ(rapport, "[115831]");
    // The rows of both identifications, before and after the download.
    ASSERT_EQ(lignes.size(), 14u);
    EXPECT_EQ(lignes[1], "[105000 ] =90");
    EXPECT_EQ(lignes[6], "[56930][93098]=[473]");
    // The local transaction carries the number read after the download, not the one the ECU had
    // before.
    EXPECT_EQ(service.appels, (std::vector<std::string>{"MMC local 2222222222", "MMC ack 00000 I ''"}));
}

TEST_F(VehDownloadTest, AnMmcEcuUpToDateIsReportedWithoutDownload) {
    // No simulation file is written: an MMC run reaches its identification without one, where a
    // FIAT run stops at the flash zone.
    Prep("[MMC]\nETAT=1\n");
    Mmc mmc("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Rapport();
    EXPECT_EQ(Executer(mmc), CTelechargementVeh::FICHIER_ECU_OK);
    EXPECT_EQ(rapport, "[53947].");
    // The code is the same as for a download that ends with status 16 and 8, but here it is
    // information (I) and not a warning (W).
    EXPECT_EQ(service.appels, (std::vector<std::string>{"MMC ack CH108 I ''"}));
}

TEST_F(VehDownloadTest, WithoutTheirSectionsTheDownloadAndTheFaultClearingFail) {
    Prep("[FIAT]\nETAT=2\n");
    // Only the flash zone is present, so the run passes the identification and fails at the
    // download itself.
    Simu("[LECTUREZIFLASH_FIAT]\nSTATUS=1\n");
    Fiat sansTelechargement("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Signer("1", "2", "2007", "1", VK_RETURN);
    Rapport();
    EXPECT_EQ(Executer(sansTelechargement), CTelechargementVeh::COM_TCHGT_KO);

    // Replaces the file with one that has the download but no fault clearing, which moves the
    // failure one stage further.
    Simu("[LECTUREZIFLASH_FIAT]\nSTATUS=1\n[TELECH_ECU_VIERGE_FIAT]\nSTATUS=1\n");
    Fiat sansEffacement("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Signer("1", "2", "2007", "1", VK_RETURN);
    Coupure(VK_RETURN);
    Contact(VK_RETURN);
    // The clearing follows the second ignition screen. Its failure leads to the report at once, so
    // no second identification is queued.
    Rapport();
    // The clearing's failure is the result of the run even though the download before it
    // succeeded.
    EXPECT_EQ(Executer(sansEffacement), CTelechargementVeh::COM_EFF_DEFF_KO);
    EXPECT_EQ(rapport, "[133839].");
}

// Zero-ended texts in a row, as a driver rule's bytes.
std::string Textes(const std::vector<std::string>& textes) {
    std::string hex;
    char b[3];
    for (const std::string& t : textes)
        for (unsigned char c : t + std::string(1, '\0')) {
            std::snprintf(b, sizeof b, "%02X", c);
            hex += b;
        }
    return hex;
}

TEST_F(VehDownloadTest, OnAVehicleTheMmcDownloadTakesOnlyTheNamedFiles) {
    inst.WriteSetup(std::string("ModeSIMU=0\nPathStcApiData=STC\\\nPATH_DICO=DICO\\\n") + kDemoDatabaseSetup);
    // The fixture has already started with simulation on. The setup is read again and the
    // communication manager freed, so that the next one is made for the driver.
    rt::ReloadSetup();
    COM_Manager_Factory::freeInstance();
    const std::vector<std::string> identite = {"VFO", "VFC", "RH", "9661234580", "20070207", "V", "F", "D",
                                               "1",   "2",   "3",  "SIG",        "1",        "4", "99"};
    std::optional<FakeDriver> driver;
    driver.emplace(inst, "CalcExecFunc(*,LECTUREZIFLASH) : text=SUITE\nCalcExecFunc(*,LECTURE_INFOS_MMC) : hex=" +
                             Textes(identite) + "\nCalcExecFunc(*,TELECHARGEMENT_MMC) : hex=00000000000000000000\n");
    ASSERT_GT(driver->Load(), 0);
    // SWIL2 has a key but an empty file name, and that pair must be left out as a whole. SWIL1 and
    // CODE are both complete.
    Prep("[MMC]\nETAT=2\nSWIL1=S1\nCLE_SWIL1=K1\nSWIL2=\nCLE_SWIL2=K2\nCODE=C3\nCLE_CODE=K3\nDRAPEAU=1\n");
    Mmc mmc("Outil", "");
    Contact(VK_RETURN);
    Identification(VK_RETURN);
    Signer("7", "8", "2007", "1234", VK_RETURN);
    Identification(VK_RETURN);
    Rapport();
    CCalcData data;
    data.setNomFamille("BSI");
    // Called directly because Executer would pass 0 and the family INJ, while the expected driver
    // call starts with 7.
    EXPECT_EQ(mmc.execute(7, TypeOfCalculo(), data, "ZK"), CTelechargementVeh::GENERAL_OK);
    // The files follow in order, each with its key: S1 with K1, then C3 with K3, and no trace of
    // K2. After them come the date 070807, the signature in eight digits and the version 01, which
    // is DRAPEAU=1 in two digits. The count of 1 also shows that the download was not repeated.
    EXPECT_EQ(driver->Count("CalcExecFunc(7,TELECHARGEMENT_MMC,$SWIL1$S1$CLE$K1$CODE$C3$CLE$K3$DATE$070807$SIGNATURE$"
                            "00001234$VERSION$01)"),
              1);
    // The fourth text of the identity row, read from the ECU after the download.
    EXPECT_EQ(mmc.m_strRefSoftApres, "9661234580");
    driver.reset();
}

} // namespace
