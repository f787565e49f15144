// The reworked ECU download against the fake driver: the choice of the date and signature, the
// up-to-date check, the attempts, the answers of the download function, the repair record, and
// the identification and correction screens.
#include "download/CAutomateTchgtCalcRefonte_phase2.h"
#include "download_screen_test.h"

#include "base/CGestionSTC.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "support/databases.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every phrase of these screens shown as its number in brackets; the stars of the labels kept.
std::string Dictionnaire() {
    std::string d;
    for (long n : {1499L,   9387L,   10940L,  12583L,  17929L,  21924L,  45836L,  46873L,  46875L,  46883L,  53945L,
                   53947L,  53958L,  53965L,  73587L,  78759L,  82504L,  105000L, 107239L, 115831L, 115868L, 118567L,
                   120239L, 120240L, 120241L, 120242L, 120243L, 122229L, 122394L, 125104L, 2143L,   993801L, 993802L})
        d += std::to_string(n) + "\t[" + std::to_string(n) + "]\n";
    d += "497\t*[497]\n8105\t[8105**]\n102302\t[102302 *]\n124234\t[124234 *]\n";
    return d;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X", v);
        s += b;
    }
    return s;
}

// The interface buffer (layout A) of the body controller: software 1A 2B 03 04, the edition given,
// date 05/03/07, signature 00002A, two downloads, reference 96123456 80.
std::string Buffer(uint8_t editionHaut = 0x00, uint8_t editionBas = 0x11) {
    std::vector<uint8_t> b(40, 0);
    b[14] = 0x1A;
    b[15] = 0x2B;
    b[19] = 0x03;
    b[20] = 0x04;
    b[21] = editionHaut;
    b[22] = editionBas;
    b[23] = 5;
    b[24] = 3;
    b[25] = 7;
    b[29] = 0x2A;
    b[30] = 2;
    b[31] = 0x12;
    b[32] = 0x34;
    b[33] = 0x56;
    return Hex(b);
}

// A download file whose second line is an S110 record of that FSAV and edition.
std::string FichierUlp(const std::string& fsav, const std::string& edition) {
    return "S00600004844521B\r\nS1100000" + std::string("00000000") + fsav + edition + "123456F5\r\nS9030000FC\r\n";
}

class RefonteTest : public DownloadScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup(std::string("PATH_DICO=DICO\\\nPathFichierTelechargeable=tele\\\n"
                                    "PathFichierTelechargeableCD=CD\\\nTLCH_TIMEOUT=2\n") +
                        kDemoDatabaseSetup);
        inst.WriteFile("DICO/THESAUFR.DBZ", Dictionnaire());
        InstallDemoDatabases(inst);
        rt::ResetPhrases();
        Fichier("1A2B0304", "0012");
        Display().SetBudget(30 * 60 * 1000, 200000);
    }
    void TearDown() override {
        driver.reset();
        CGestionSTC::freeInstance();
    }
    void Fichier(const std::string& fsav, const std::string& edition, const char* nom = "BSI.ULP") {
        inst.WriteFile(std::string("tele/FOUR_026/SYST_043/APLI_003/VERS_004/") + nom, FichierUlp(fsav, edition));
    }
    // The ECU up to its identity, its security answer, the ignition answer and the download rules.
    void Start(const std::string& securitaire, const std::string& suite, const std::string& identite = "") {
        driver.reset();
        driver.emplace(inst, "CalcExecFunc(7,LECTUREZIFLASH) : text=SUITE\nCalcGetInfo(7,4) : text=DIAGONCAN\n" +
                                 (identite.empty() ? "CalcGetInfo(7,5) : hex=" + Buffer() + "\n" : identite) +
                                 "CalcExecFunc(7,ESTSECURITAIRE) : hex=" + securitaire + "\n" + suite);
        ASSERT_GT(driver->Load(), 0);
    }
    int Executer(int mode, const std::string& fonction = "TELECH_ECU_VIERGE", int gdc = 0,
                 CCalcData::eCalcTypeTchgt type = CCalcData::CALC_TCHGEABLE_ULP, const std::string& nomInterne = "ZK",
                 const std::string& nomCalc = "BSI", const std::string& typeCommercial = "DEMO BERLINE") {
        CCalcData d;
        d.setNom(nomCalc);
        d.setNomFamille("BSI");
        d.setRefHard("9665478980");
        d.setTelechargeabilite(type);
        d.SetCalcGdC(gdc);
        CAutomateTchgtCalcRefonte_phase2 automate("Téléchargement", "", mode);
        const int r = automate.execute(7, d, fonction, typeCommercial, nomInterne, "VF7DEMO0000000001");
        m_iTouche = automate.getToucheSortie();
        m_iTentatives = automate.getNbTentatives();
        return r;
    }
    // Waits for a text screen that shows the text, records it, then presses the key.
    void PressOnScreen(const std::string& texte, UINT vk) {
        Display().WaitFor("a screen with " + texte, [texte] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && (w->GetMessage().find(texte) != std::string::npos ||
                         w->GetHeading().find(texte) != std::string::npos);
        });
        Display().Do("seen " + texte, [this] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            m_Vus.push_back(w->GetMessage());
        });
        // The corrections' question, which starts the download, takes no key at once.
        if (texte == "[120241]" || texte == "[120239]") Display().Idle(rt::win::kKeyGuardMs);
        Press(vk);
    }
    // Records the rows of the identity screen on top ("label=value"), then presses the key.
    void Identite(UINT vk) {
        WhenOnTop<TFenetreParam>([this](TFenetreParam& w) {
            std::vector<std::string> lignes;
            for (const TParamIHM& p : w.getEcranParam().getParams())
                lignes.push_back(p.m_strLibelle + "=" + p.m_strValeur);
            m_Identites.push_back(lignes);
            m_Titres.push_back(w.getEcranParam().getTitre());
        });
        Press(vk);
    }
    void Signer() {
        WhenOnTop<TDialogueTele>([](TDialogueTele& d) {
            d.SetSaisie("5");
            d.AllerA(TDialogueTele::MOIS);
            d.SetSaisie("3");
            d.AllerA(TDialogueTele::ANNEE);
            d.SetSaisie("2007");
            d.AllerA(TDialogueTele::SIGNATURE);
            d.SetSaisie("42");
        });
        Press(VK_RETURN);
        PressOnScreen("5 / 3 / 2007", VK_RETURN);
    }
    // The driver's CalcExecFunc lines of a function, without their handles.
    std::vector<std::string> Appels(const std::string& fonction) const {
        std::vector<std::string> out;
        for (const std::string& l : driver->Requests())
            if (l.find("CalcExecFunc(") == 0 && l.find("," + fonction) != std::string::npos) out.push_back(l);
        return out;
    }


    std::vector<std::string> m_Vus;
    std::vector<std::vector<std::string>> m_Identites;
    std::vector<std::string> m_Titres;
    int m_iTouche = 0;
    int m_iTentatives = 0;
};

constexpr const char* kContactSansCoupure = "CalcExecFunc(7,COUPERCONTACT) : hex=02\n";

TEST_F(RefonteTest, DateAndSignatureOnlyForASecureEcuOutsideCompatibilityManagement) {
    struct Cas {
        const char* securitaire;
        int gdc;
        bool dialogue;
        const char* date_signature;
    } cas[] = {
        {"01", 0, true, "$DATE$050307$SIGNATURE$000042"}, // typed by the technician
        {"01", 1, false, "$DATE$$SIGNATURE$"},            // secure, but nothing was typed
        {"02", 0, false, "$DATE$050307$SIGNATURE$42"},    // the ECU's own date and signature
    };
    for (const Cas& c : cas) {
        Start(c.securitaire, kContactSansCoupure);
        if (c.dialogue) Signer();
        PressOnScreen("[115831]", VK_RETURN);
        EXPECT_EQ(Executer(0, "TELECH_ECU_VIERGE", c.gdc), 2) << c.securitaire << c.gdc;
        const std::vector<std::string> appels = Appels("TELECH_ECU_VIERGE");
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0], "CalcExecFunc(7,TELECH_ECU_VIERGE,$EST_VIERGE$NON$CHEMIN_ULP$TELE\\FOUR_026\\SYST_043\\"
                             "APLI_003\\VERS_004\\BSI.ULP$CHEMIN_CAL$" +
                                 std::string(c.date_signature) + ")");
        // Mode 0 and an empty answer: no ignition cycle, no second reading of the ECU.
        EXPECT_TRUE(Appels("AFFICH_COUP_APC").empty());
        EXPECT_EQ(Appels("LECTUREZIFLASH").size(), 1u);
        Display().ClearScript();
    }
}

TEST_F(RefonteTest, TheFileAndTheEcuDecideWhetherToDownload) {
    struct Cas {
        const char* fsav;
        const char* edition;
        const char* nomInterne;
        const char* nomCalc;
        int resultat;
    } cas[] = {
        {"1A2B0304", "0012", "ZK", "BSI", 2}, {"1A2B0304", "0011", "ZK", "BSI", 4}, // up to date
        {"1a2b0304", "0012", "ZK", "BSI", 2}, // the FSAV compared without regard to case
        {"1A2B0305", "0012", "ZK", "BSI", 4}, // another software
        {"1A2B0304", "0011", "H5", "DAE", 2}, // downloaded all the same
    };
    for (const Cas& c : cas) {
        Fichier(c.fsav, c.edition);
        Start("02", kContactSansCoupure);
        PressOnScreen(c.resultat == 2 ? "[115831]" : "[125104]", VK_RETURN);
        EXPECT_EQ(Executer(0, "TELECH_ECU_VIERGE", 0, CCalcData::CALC_TCHGEABLE_ULP, c.nomInterne, c.nomCalc),
                  c.resultat == 2 ? 2 : 14)
            << c.fsav << c.edition << c.nomInterne;
        EXPECT_EQ(Appels("TELECH_ECU_VIERGE").size(), c.resultat == 2 ? 1u : 0u) << c.fsav << c.edition;
        Display().ClearScript();
    }
    EXPECT_EQ(m_Vus[1], "[53947].\n[125104].");
}

TEST_F(RefonteTest, ThreeFailedDownloadsEndWithResult14) {
    Start("02", std::string(kContactSansCoupure) + "CalcExecFunc(7,TELECHARGEMENT) : hex=00000000\n");
    for (int i = 0; i < 2; ++i) {
        PressOnScreen("[115868]", VK_RETURN);
        PressOnScreen("[122394]", VK_RETURN);
        PressOnScreen("[45836]", VK_RETURN);
    }
    PressOnScreen("[115868]", VK_RETURN);
    PressOnScreen("[53945]", VK_RETURN);
    EXPECT_EQ(Executer(0, "TELECHARGEMENT"), 14);
    EXPECT_EQ(m_iTentatives, 3);
    EXPECT_EQ(Appels("TELECHARGEMENT").size(), 3u);
    // Any other function gets no parameter.
    EXPECT_EQ(Appels("TELECHARGEMENT")[0], "CalcExecFunc(7,TELECHARGEMENT)");
    EXPECT_EQ(m_Vus.back(), "[53945].");
    EXPECT_EQ(m_Vus[1], "[53945].\n[122394].\n[78759].");
}

TEST_F(RefonteTest, AnswersOfTheDownloadFunction) {
    struct Cas {
        const char* reponse;
        int resultat;
    } cas[] = {
        {"hex=0000803F", 2},  // 1.0: downloaded
        {"hex=00000000", 14}, // 0.0: failed
        {"hex=0000", 14},     // too short to hold a float: failed
    };
    for (const Cas& c : cas) {
        Start("02", std::string(kContactSansCoupure) + "CalcExecFunc(7,TELECHARGEMENT) : " + c.reponse + "\n");
        if (c.resultat == 2) {
            Identite(VK_RETURN);
            PressOnScreen("[115831]", VK_RETURN);
        } else {
            PressOnScreen("[115868]", VK_RETURN);
            // F1 on the new attempt: the run ends at once.
            PressOnScreen("[122394]", VK_F1);
        }
        EXPECT_EQ(Executer(0, "TELECHARGEMENT"), c.resultat) << c.reponse;
        EXPECT_EQ(Appels("TELECHARGEMENT").size(), 1u) << c.reponse;
        if (c.resultat == 14) {
            EXPECT_EQ(m_iTouche, 112);
        }
        Display().ClearScript();
    }
    EXPECT_EQ(m_Vus.size(), 5u);
}

TEST_F(RefonteTest, RepairRecordOfALocalDownload) {
    inst.WriteFile("tele/FOUR_026/SYST_043/APLI_003/VERS_004/BSI.CAL", FichierUlp("1A2B0304", "0012"));
    for (auto [type, requete] :
         {std::pair{CCalcData::CALC_TCHGEABLE_ULP, "L10"}, std::pair{CCalcData::CALC_TCHGEABLE_CAL, "L16"}}) {
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->setPerimetreEtendu(1);
        stc->m_bModeConnecte = 0;                               // prepared without network
        stc->m_oReparationLocale = new ReparationLocale("ULP"); // an earlier one, replaced
        const ReparationLocale* ancienne = stc->m_oReparationLocale;
        // The ECU reads edition 0011 before the download and 0012 after it.
        Start("02", std::string(kContactSansCoupure) + "CalcExecFunc(7,TELECHARGEMENT) : hex=0000803F\n",
              "once CalcGetInfo(7,5) : hex=" + Buffer() + "\nCalcGetInfo(7,5) : hex=" + Buffer(0x00, 0x12) + "\n");
        Identite(VK_RETURN);
        PressOnScreen("[115831]", VK_RETURN);
        EXPECT_EQ(Executer(0, "TELECHARGEMENT", 0, type), 2) << requete;
        const ReparationLocale* r = stc->m_oReparationLocale;
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r, ancienne);
        EXPECT_EQ(r->getType(), type == CCalcData::CALC_TCHGEABLE_CAL ? "CAL" : "ULP");
        EXPECT_EQ(r->getVIN(), "VF7DEMO0000000001");
        EXPECT_EQ(r->getNomCalc() + "|" + r->getFamille() + "|" + r->getNomInterne() + "|" + r->getRefHard(),
                  "BSI|BSI|ZK|9665478980");
        const ReparationLocale::Logiciel& i = r->getInitial();
        const ReparationLocale::Logiciel& f = r->getFinal();
        EXPECT_EQ(i.fournisseur + i.systeme + i.application + i.version + " " + i.edition + " " + i.refSoft,
                  "1A2B0304 0011 9612345680");
        EXPECT_EQ(f.fournisseur + f.systeme + f.application + f.version + " " + f.edition + " " + f.refSoft,
                  "1A2B0304 0012 9612345680");
        EXPECT_EQ(r->getRequetes(), std::vector<std::string>{requete});
        Display().ClearScript();
        CGestionSTC::freeInstance();
    }
    // The identity before and after of an ECU that is not secure.
    ASSERT_EQ(m_Identites.size(), 2u);
    EXPECT_EQ(m_Identites[0], (std::vector<std::string>{"[107239] [497]=", "[105000]=9612345680", "[118567]=0011",
                                                        "[107239] [73587]=", "[105000]=9612345680", "[118567]=0012"}));
    EXPECT_EQ(m_Titres[0], "[107239] [497]/[73587]");
}

TEST_F(RefonteTest, NoRepairRecordWithTheNetworkOrOutsideTheExtendedPerimeter) {
    for (auto [perimetre, connecte] : {std::pair{1, 1}, std::pair{0, 0}}) {
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->setPerimetreEtendu(perimetre);
        stc->m_bModeConnecte = connecte;
        Start("02", kContactSansCoupure);
        PressOnScreen("[115831]", VK_RETURN);
        EXPECT_EQ(Executer(0), 2);
        EXPECT_EQ(stc->m_oReparationLocale, nullptr);
        Display().ClearScript();
        CGestionSTC::freeInstance();
    }
}

// --- Identification and corrections ---

TEST_F(RefonteTest, IdentificationOfASecureAndOfAnOtherEcu) {
    Start("01", "");
    Identite(VK_F1);
    EXPECT_EQ(Executer(1), 14);
    EXPECT_EQ(m_iTouche, 112);
    Start("02", "");
    Identite(VK_F1);
    EXPECT_EQ(Executer(1), 14);
    ASSERT_EQ(m_Identites.size(), 2u);
    EXPECT_EQ(m_Identites[0], (std::vector<std::string>{"[8105]=ELECTRODEMO", "[8105]=1A", "[9387]=2B", "[10940]=03",
                                                        "[21924]=04", "[118567]=0011", "[1499]=2",
                                                        "[105000]=9612345680", "[53958]=42", "[12583]=05/03/07"}));
    EXPECT_EQ(m_Identites[1], (std::vector<std::string>{"[8105]=ELECTRODEMO", "[8105]=1A", "[9387]=2B", "[10940]=03",
                                                        "[21924]=04", "[118567]=0011", "[105000]=9612345680"}));
    EXPECT_EQ(m_Titres[0], "[107239]");
    // Nothing was downloaded and no report was shown.
    EXPECT_TRUE(Appels("TELECH_ECU_VIERGE").empty());
    EXPECT_TRUE(m_Vus.empty());
}

TEST_F(RefonteTest, CorrectionScreensLeadBackOrOn) {
    // The demo database describes edition 0012 of this software for the demo saloon.
    Start("02", kContactSansCoupure);
    Identite(VK_RETURN);
    PressOnScreen("[120241]", VK_F1); // back to the identification
    Identite(VK_RETURN);
    PressOnScreen("[120241]", VK_F3); // download
    Identite(VK_RETURN);              // before and after
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer(1), 2);
    ASSERT_EQ(m_Identites.size(), 3u);
    EXPECT_EQ(m_Vus[0], "[120241]\n\n[993801]\n[993802]\n\n[120242].\n[120243].");
    EXPECT_EQ(Appels("TELECH_ECU_VIERGE").size(), 1u);

    // No description for another commercial type; Enter ends the run without a report.
    Start("02", kContactSansCoupure);
    Identite(VK_RETURN);
    PressOnScreen("[120239]", VK_RETURN);
    EXPECT_EQ(Executer(1, "TELECH_ECU_VIERGE", 0, CCalcData::CALC_TCHGEABLE_ULP, "ZK", "BSI", "DEMO BREAK"), 0);
    EXPECT_EQ(m_Vus.back(), "[120239].\n\n[120240]");
    EXPECT_TRUE(Appels("TELECH_ECU_VIERGE").empty());
    EXPECT_EQ(m_Vus.size(), 4u);

    // F4 gives up.
    Start("02", kContactSansCoupure);
    Identite(VK_RETURN);
    PressOnScreen("[120241]", VK_F4);
    EXPECT_EQ(Executer(1), 14);
    EXPECT_TRUE(Appels("TELECH_ECU_VIERGE").empty());
}

TEST_F(RefonteTest, BeforeAndAfterOfASecureEcuWhoseRereadFails) {
    // Secure under compatibility management: no date and signature. The re-read fails.
    Start("01", kContactSansCoupure, "once CalcGetInfo(7,5) : hex=" + Buffer() + "\nCalcGetInfo(7,5) : general=1\n");
    Identite(VK_RETURN);
    PressOnScreen("[120241]", VK_F3);
    Identite(VK_RETURN);
    PressOnScreen("[115831]", VK_RETURN);
    EXPECT_EQ(Executer(1, "TELECH_ECU_VIERGE", 1), 2);
    ASSERT_EQ(m_Identites.size(), 2u);
    EXPECT_EQ(m_Identites[1], (std::vector<std::string>{"[107239] [497]=", "[105000]=9612345680", "[53958]=42",
                                                        "[12583]=05/03/07", "[118567]=0011", "[107239] [73587]=",
                                                        "[105000]=", "[53958]=", "[12583]=", "[118567]="}));
}

// A stop signal on any screen of the reworked download abandons the run: nothing more is written
// into the ECU and no report is shown.
TEST_F(RefonteTest, AStopSignalOnAnyScreenAbandonsTheRunWithoutWriting) {
    enum Ecran { IDENTIFICATION, CORRECTIONS, SAISIE, CONFIRMATION, ALIMENTATION, NOUVELLE_TENTATIVE };
    const char* const noms[] = {"identification", "corrections", "entry", "confirmation", "supply", "new attempt"};
    StopSignalHandlers signaux;
    for (Ecran e : {IDENTIFICATION, CORRECTIONS, SAISIE, CONFIRMATION, ALIMENTATION, NOUVELLE_TENTATIVE}) {
        const bool securitaire = e == SAISIE || e == CONFIRMATION;
        std::string suite = kContactSansCoupure;
        if (e == ALIMENTATION) suite = "CalcExecFunc(7,COUPERCONTACT) : hex=01\nTest_Tension_Plus_APC : answer=1\n";
        if (e == NOUVELLE_TENTATIVE) suite += "CalcExecFunc(7,TELECH_ECU_VIERGE) : hex=00000000\n";
        Start(securitaire ? "01" : "02", suite);
        if (e == IDENTIFICATION) {
            SignalOn("the identification", Fenetre<TFenetreParam>());
        } else {
            Identite(VK_RETURN);
            if (e == CORRECTIONS) {
                SignalOn("the corrections", Texte("[120241]"));
            } else {
                PressOnScreen("[120241]", VK_F3);
                if (e == SAISIE) SignalOn("the date and signature entry", Fenetre<TDialogueTele>());
                if (e == CONFIRMATION) {
                    PressWhenOnTop<TDialogueTele>(VK_RETURN);
                    SignalOn("the confirmation", Texte(" / "));
                }
                if (e == ALIMENTATION) SignalOn("the supply screen", Texte("[2143]"));
                if (e == NOUVELLE_TENTATIVE) {
                    PressOnScreen("[115868]", VK_RETURN);
                    SignalOn("the new attempt", Texte("[122394]"));
                }
            }
        }
        EXPECT_EQ(Executer(1), 14) << noms[e];
        EXPECT_EQ(EcrituresApresSignal(), std::vector<std::string>{}) << noms[e];
        EXPECT_EQ(Appels("TELECH_ECU_VIERGE").size(), e == NOUVELLE_TENTATIVE ? 1u : 0u) << noms[e];
        EXPECT_EQ(Display().StepsLeft(), 0u) << noms[e];
        signaux.Forget();
        Display().ClearScript();
    }
}

} // namespace

// A download that ended while a stop signal was pending (it came during the write) is reported as
// it ended, with its acknowledgement: the ECU was written. The report is not shown.
TEST_F(RefonteTest, ADownloadThatEndedUnderAStopIsReportedAsItEnded) {
    struct Cas {
        const char* reponse;
        int resultat;
        const char* ack;
    } cas[] = {
        {"hex=0000803F", 2, "00000"},  // downloaded
        {"hex=00000000", 14, "CHFFF"}, // failed
    };
    StopSignalHandlers signaux;
    for (const Cas& c : cas) {
        CGestionSTC::getInstance()->setPerimetreEtendu(1);
        Start("02",
              std::string(kContactSansCoupure) + "CalcExecFunc(7,TELECHARGEMENT) : " + c.reponse + " signal=15\n");
        EXPECT_EQ(Executer(0, "TELECHARGEMENT"), c.resultat) << c.reponse;
        EXPECT_TRUE(rt::win::StopSignalPending()) << c.reponse;
        EXPECT_EQ(Appels("TELECHARGEMENT").size(), 1u) << c.reponse;
        const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
        ASSERT_NE(ack, nullptr) << c.reponse;
        EXPECT_STREQ(ack->code, c.ack) << c.reponse;
        EXPECT_TRUE(m_Vus.empty()) << c.reponse;
        signaux.Forget();
        CGestionSTC::freeInstance();
    }
}
