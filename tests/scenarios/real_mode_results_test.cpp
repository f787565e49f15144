// The results of real mode told as the vehicle interface's driver answered them, on the whole
// program with the fake driver named in the demo's Veholink.ini: the remote download whose server
// cannot be reached, the gearbox's faults that the cell does not document, the injection ECU's
// faults listed and cleared, the actuator test and the coding, each accepted, refused or failed by
// the driver.
#include "real_mode.h"

#include "cards/GlobalTestRequests.h"
#include "cards/cLectureDefauts.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7ZKBERL00000001";

class RealModeResultsTest : public real_mode::RealModeTest {
protected:
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }

    // Waits for the usual cell showing the text, records it, then quits.
    void SeeThenQuit(const std::string& text) {
        Display().WaitFor("a usual cell with " + text, [text] { return UsualShown(text); });
        Display().Do("seen " + text + " and quit", [this, text] {
            m_Seen.push_back(text);
            PostQuitMessage(0);
        });
    }

    void RunToTheEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }

    // Waits for a text screen whose heading or message holds the text, records it, then presses
    // the key (none: the screen closes by itself).
    void SeeScreen(const std::string& text, UINT key) {
        Display().WaitFor("a screen with " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w &&
                   (w->GetMessage().find(text) != std::string::npos || w->GetHeading().find(text) != std::string::npos);
        });
        Display().Do("read " + text, [this] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            m_Screens.push_back(w->GetHeading() + "|" + w->GetMessage());
        });
        if (key) Press(key);
    }
    std::vector<std::string> m_Screens;

    std::string TraceTxt() const { return inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : ""; }
};

// The remote download of the FIAT ECU (complementary menu): the maker's servers are out of reach in
// real mode; the service's screen says so and F1 leads back, past the ECU's identification, to the
// start of the download's tree, instead of the VIN entry again.
TEST_F(RealModeResultsTest, TheRemoteDownloadSaysItsServiceCannotBeReachedAndF1LeadsBack) {
    // The ECU's software record (protocol "DIAGONCAN": supplier 1A, system 2B, application 03,
    // version 04, edition 0011).
    std::string record(80, '0');
    record.replace(28, 4, "1A2B");
    record.replace(38, 8, "03040011");
    Scenario("CalcGetInfo(*,4) : text=DIAGONCAN\nCalcGetInfo(*,5) : hex=" + record + "\n");
    ToComplementaryItem(11);
    SeeAndPress("Téléchargement du calculateur FIAT depuis le service distant.", VK_RETURN);
    // The zone reading is not answered: the cell says so and the technician goes on.
    SeeAndPress("Le calculateur d'airbag ne répond pas", VK_RETURN);
    EnterTheVinTwice(kVin);
    AnswerBox(VK_F3); // the download named
    AnswerBox(VK_F1);
    SeeAndPress("Le calculateur d'airbag ne répond pas", VK_F1);
    SeeThenQuit("Téléchargement du calculateur FIAT depuis le service distant.");
    RunToTheEnd();
    ASSERT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Boxes[0], std::string("Télécharger le calculateur du véhicule ") + kVin + " ?|");
    EXPECT_EQ(m_Boxes[1], "Le service à distance du constructeur ne peut pas être joint.|"
                          "L'opération demandée n'a pas été faite.|"
                          "F1 : revenir à l'étape précédente ; F7 : revenir au début du diagnostic.|");
    // The VIN was asked for once.
    EXPECT_EQ(Count(inst.Debug(), "TEvMainWindow::DisplaySaisieCodesPR => End"), 1u);
}

// The gearbox's fault reading (the journal's road of the root menu): the ECU answers two faults
// that the cell does not document, with a codification that gives them no PCode. Both are listed,
// each named by its codes as a fault the tables do not know, instead of "terminé" with no list.
TEST_F(RealModeResultsTest, TheGearboxFaultsTheCellDoesNotDocumentAreListed) {
    Scenario("CalcGetInfo(*,11) : text=0\n"
             "CalcGetInfo(*,7) : hex=341200\n"
             "Donne_Nb_Defauts : text=2\n"
             "Donne_Defaut(0) : text=7FZ\n"
             "Donne_Defaut(1) : text=AB3\n");
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    // The zone reading is not answered: the cell says so and the technician goes on.
    SeeAndPress("Le calculateur de boîte de vitesses ne répond pas", VK_RETURN);
    std::vector<std::string> listed;
    WhenOnTop<CLectureDefautsForm>([&listed](CLectureDefautsForm& form) {
        CalculoFlaws* faults = form.GetLectureDefauts()->GetResultat();
        for (int i = 0; faults && i < faults->GetItemsInContainer(); ++i) {
            std::string text;
            const ListString* sentences = (*faults)[i]->GetSentences();
            for (int l = 0; sentences && l < sentences->GetItemsInContainer(); ++l)
                text += *(*sentences)[l];
            listed.push_back(text);
        }
        PostQuitMessage(0);
    });
    RunToTheEnd();
    EXPECT_EQ(listed, (std::vector<std::string>{"7FZ:Défaut non répertorié.", "AB3:Défaut non répertorié."}));
    EXPECT_FALSE(UsualShown("Diagnostic de la boîte de vitesses terminé"));
    // The trace keeps both faults read.
    const std::string trace = TraceTxt();
    EXPECT_NE(trace.find("$FES$2$TL$7F$FES$1$TL$Z"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$FES$2$TL$AB$FES$1$TL$3"), std::string::npos) << trace;
}

using real_mode::kInjectionZone;

// The diagnosis road of the injection ECU in real mode, past its identification and live
// parameters, to its fault reading: the two faults the driver answered are listed; once the
// technician has looked at each, the tree clears them, and says they are cleared only when the
// driver said so: a refusal of the ECU (its answer 0) or a failed operation reads as not cleared.
TEST_F(RealModeResultsTest, TheInjectionEcusFaultsAreListedThenClearedAsTheDriverAnswers) {
    const struct {
        const char* answer; // the driver's answer to the clearing
        const char* told;
    } cases[] = {
        {"hex=01", "Les défauts ont été effacés"},
        {"hex=00", "Les défauts n'ont pas été effacés"},
        {"state=0 general=3 com=7", "Les défauts n'ont pas été effacés"},
    };
    ListTheFaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Scenario(std::string(kInjectionZone) + "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
                 real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                                "VERSION_LOGICIEL=12") +
                 "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
                 "\nCalcGetInfo(*,11) : text=0\n"
                 "CalcGetInfo(*,7) : hex=341200\n"
                 "Donne_Nb_Defauts : text=2\n"
                 "Donne_Defaut(0) : text=21A\n"
                 "Donne_Defaut(1) : text=22B\n"
                 "CalcExecFunc(*,EFFDEF) : " +
                 c.answer + "\n");
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        std::vector<std::string> listed;
        WhenOnTop<CLectureDefautsForm>([&listed](CLectureDefautsForm& form) {
            CalculoFlaws* faults = form.GetLectureDefauts()->GetResultat();
            for (int i = 0; faults && i < faults->GetItemsInContainer(); ++i)
                listed.push_back((*faults)[i]->GetCodeMethode() + (*faults)[i]->GetCaracterisation());
        });
        for (int fault = 0; fault < 2; ++fault) {
            WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
            Press(VK_RETURN);
            SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
            SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
        }
        SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
        bool clearedShown = false;
        Display().WaitFor(c.told, [&clearedShown, &c] {
            if (UsualShown("Les défauts ont été effacés")) clearedShown = true;
            return UsualShown(c.told);
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
        RunToTheEnd();
        EXPECT_EQ(listed, (std::vector<std::string>{"21A", "22B"}));
        EXPECT_TRUE(DriverAsked("CalcExecFunc", "EFFDEF")) << DriverLogText();
        EXPECT_EQ(clearedShown, std::string(c.told) == "Les défauts ont été effacés");
        m_Identification.clear();
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

// The diagnosis road in real mode with the rules the demo ships, past the injection ECU's faults
// (each treated, then left uncleared) to the battery's measure: the voltage the ECU reads is shown,
// then tested, and the road goes on to the verdict, as in simulated mode.
TEST_F(RealModeResultsTest, TheBatterysMeasureIsShownAndTestedWithTheShippedRules) {
    ListTheFaults();
    Scenario(ShippedRules());
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    ConsultEveryFault(2); // the injection ECU's two faults of the shipped rules
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F4);
    const std::string failed = GetDicoPhrase(37431);
    bool measureFailed = false;
    Display().WaitFor("the battery's measure read", [&] {
        measureFailed = measureFailed || UsualShown(failed);
        return UsualShown("État de charge") && (UsualShown("12.60 V") || UsualShown(failed));
    });
    Display().Do("the measure", [&] { measureFailed = UsualShown(failed); });
    Press(VK_RETURN);
    SeeThenQuit("La tension de la batterie est correcte");
    RunToTheEnd();
    EXPECT_FALSE(measureFailed) << DriverLogText();
    ASSERT_FALSE(m_Seen.empty());
    EXPECT_EQ(m_Seen.back(), "La tension de la batterie est correcte");
    EXPECT_TRUE(DriverAsked("CalcExecFunc", "VOLTAGE")) << DriverLogText();
}

// The injection ECU's report in real mode, whose labels come with the faults read (the label
// base's, not the cell's sentences): the fault chosen with Enter prints under its label, and the
// report's lines print as the report showed them, not blank.
TEST_F(RealModeResultsTest, TheReportsFaultChosenPrintsUnderTheLabelTheReportShowed) {
    Scenario(std::string(kInjectionZone) + "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
             real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                            "VERSION_LOGICIEL=12") +
             "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
             "\nCalcGetInfo(*,11) : text=0\n"
             "CalcGetInfo(*,7) : hex=341200\n"
             "Donne_Nb_Defauts : text=2\n"
             "Donne_Defaut(0) : text=21A\n"
             "Donne_Defaut(1) : text=22B\n");
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::vector<std::string> labels;
    WhenOnTop<CLectureDefautsHtmlForm>([&labels](CLectureDefautsHtmlForm&) {
        const IdCard* card = PendingScreenCard(IdCard::_AFFLECTUREDEF);
        const auto* request = card ? dynamic_cast<const ParamAffLectureDef*>(card->request) : nullptr;
        CalculoFlaws* faults = request && request->lecture ? request->lecture->GetResultat() : nullptr;
        for (int i = 0; faults && i < faults->GetItemsInContainer(); ++i)
            labels.push_back(CSentenceExpander::Expand((*faults)[i]->Getlibelle()));
    });
    Press(VK_RETURN); // the first fault
    SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
    std::vector<std::string> lines;
    Display().WaitFor("the fault's end", [] { return UsualShown("Fin du contrôle du défaut"); });
    Display().Do("print the running trace and quit", [&lines] {
        lines = PrintedRunningTrace();
        PostQuitMessage(0);
    });
    RunToTheEnd();

    ASSERT_EQ(labels.size(), 2u);
    EXPECT_FALSE(labels[0].empty());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lecture des défauts : " + labels[0]), lines.end()) << all;
    EXPECT_NE(std::find(lines.begin(), lines.end(), labels[1]), lines.end()) << all;
}

// The ECU of the download (real_mode::EcuToDownload); the driver's answer to the download is each
// case's.
const std::string kEcuToDownload = real_mode::EcuToDownload{.download = ""}.Rules();

// The download of the injection ECU with the check of its version (complementary menu), the tool
// without Internet link: the reworked download finds in the installation's download folder the
// file for the software the ECU reads, and the driver downloads it. The tree ends as the driver
// answered: downloaded when it did, not downloaded when the download failed.
TEST_F(RealModeResultsTest, TheInjectionEcusDownloadEndsAsTheDriverAnswered) {
    const struct {
        const char* answer; // the driver's answer to the download
        bool downloaded;
    } cases[] = {
        {"text=", true},                                 // ended, nothing to say: done
        {"state=0 general=3 com=7", false},              // the operation failed
        {"hex=00000000000000000000000100000000", false}, // the ECU's status words tell an error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Scenario(std::string(kInjectionZone) + kEcuToDownload + "CalcExecFunc(*,TELECH_ECU_VIERGE) : " + c.answer +
                 "\n");
        ToComplementaryItem(14);
        SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
        // No Internet link: the download is the one of the installation's download folder.
        AnswerBox(VK_F4);
        PressWhenOnTop<TFenetreParam>(VK_RETURN); // the ECU's identification
        SeeScreen("Corrections apportées", 0);
        Display().Idle(rt::win::kKeyGuardMs); // the question takes no key at once
        Press(VK_F3);
        SeeScreen("Coupez le contact", 0);
        Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
        if (c.downloaded) {
            SeeScreen("Mettez le contact", 0);
            Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
            SeeScreen("Coupez le contact", VK_RETURN);
            SeeScreen("00:01", 0);
            SeeScreen("Remettez le contact", VK_RETURN);
            PressWhenOnTop<TFenetreParam>(VK_RETURN); // the identification before and after
            SeeScreen("Téléchargement réussi", VK_RETURN);
            SeeThenQuit("Le calculateur d'injection est téléchargé");
        } else {
            SeeScreen("Téléchargement échoué", VK_RETURN);
            SeeScreen("Vous pouvez faire une nouvelle tentative", VK_F1);
            SeeThenQuit("Le calculateur d'injection n'est pas téléchargé");
        }
        RunToTheEnd();
        // One download asked of the driver: a failed one is not tried again once the technician
        // leaves the new attempt.
        int downloads = 0;
        for (const std::string& line : DriverLog())
            if (line.rfind("CalcExecFunc(", 0) == 0 && line.find(",TELECH_ECU_VIERGE,") != std::string::npos) {
                ++downloads;
                // The driver is given the file the download found (the one the corrections
                // screen named): the ECU's software, a software-unit file of the download folder.
                const size_t path = line.find("$CHEMIN_ULP$");
                const size_t end = line.find("$CHEMIN_CAL$");
                ASSERT_NE(path, std::string::npos) << line;
                ASSERT_NE(end, std::string::npos) << line;
                const std::string file = line.substr(path + 12, end - path - 12);
                EXPECT_NE(file.find("FOUR_026"), std::string::npos) << line;
                EXPECT_NE(file.find("BSI0012.ULP"), std::string::npos) << line;
            }
        EXPECT_EQ(downloads, 1) << DriverLogText();
        if (!c.downloaded) {
            for (const std::string& screen : m_Screens)
                EXPECT_EQ(screen.find("réussi"), std::string::npos) << screen;
        }
        std::filesystem::remove(inst.Root() + "/apc_off");
        m_Screens.clear();
        m_Seen.clear();
        m_Boxes.clear();
        ResetForAnotherRun();
    }
}

// The actuator test of the complementary menu's vehicle tests, as the driver answers it: done,
// refused by the ECU or failed. The tree moves on to its question in each case (the technician
// judges the pump), and the session trace keeps the ECU's answer when there is one.
TEST_F(RealModeResultsTest, TheActuatorTestMovesOnAndTheTraceKeepsTheEcusAnswer) {
    const struct {
        const char* answer;
        const char* traced; // the session trace's record of the answer, or none
    } cases[] = {
        {"hex=01", "CTraceManager::TStore 3 30 1\n"},
        {"hex=00", "CTraceManager::TStore 3 30 0\n"},
        {"state=0 general=3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Scenario(std::string("CalcExecFunc(*,LECTUREZI) : text=$C$INJ2004 $RH$9661234580\n") +
                 "CalcExecFunc(*,ACT_POMPE,*) : " + c.answer + "\n");
        ToComplementaryItem(4);
        SeeAndPress("Identification et tests du véhicule", VK_RETURN);
        SeeThenQuit("La pompe à carburant a-t-elle fonctionné");
        RunToTheEnd();
        EXPECT_TRUE(DriverAsked("CalcExecFunc", "ACT_POMPE")) << DriverLogText();
        const std::string debug = DebugOfRun();
        if (c.traced)
            EXPECT_NE(debug.find(c.traced), std::string::npos);
        else
            EXPECT_EQ(debug.find("CTraceManager::TStore 3 30 "), std::string::npos);
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

// The coding of the injection ECU (the vehicle tests, after the pump's question): a coding the
// ECU refuses (its answer 0) or that fails is told as a failure, one it takes is not.
TEST_F(RealModeResultsTest, ACodingTheEcuRefusesIsToldAsAFailure) {
    const struct {
        const char* answer;
        bool told;
    } cases[] = {{"hex=01", false}, {"hex=00", true}, {"state=0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Scenario(std::string("CalcExecFunc(*,LECTUREZI) : text=$C$INJ2004 $RH$9661234580\n"
                             "CalcExecFunc(*,ACT_POMPE,*) : hex=01\n") +
                 "CalcExecFunc(*,CODAGE_INJ) : " + c.answer + "\n");
        ToComplementaryItem(4);
        SeeAndPress("Identification et tests du véhicule", VK_RETURN);
        SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
        if (c.told) AnswerBox(VK_RETURN);
        SeeThenQuit("Le codage du calculateur d'injection est terminé");
        RunToTheEnd();
        EXPECT_TRUE(DriverAsked("CalcExecFunc", "CODAGE_INJ")) << DriverLogText();
        if (c.told) {
            ASSERT_EQ(m_Boxes.size(), 1u);
            EXPECT_NE(m_Boxes[0].find("La mesure n'a pas pu être réalisée"), std::string::npos) << m_Boxes[0];
        } else {
            EXPECT_TRUE(m_Boxes.empty()) << ::testing::PrintToString(m_Boxes);
        }
        m_Boxes.clear();
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

} // namespace
