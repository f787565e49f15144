// The detailed print of the running session trace, on the whole program in simulated mode, read
// against what the screens showed:
// - the download with a check of the ECU's version, the technician saying at its question that
//   the tool's Internet link is not there (F4), and the body computer's coding: each screen
//   prints once, as it showed, and nothing prints that never showed (the VIN entry that the
//   question spared, the connection screen that passed on the workshop PC, the download without
//   network, the ECU's software read before the download), nor a placeholder of an ECU type;
// - the vehicle's tests of the complementary menu and the injection ECU's clearing: the command
//   and the coding as their cells name them, the results as succeeded or failed, in the print's
//   language; F7 prints as the way back to the start, not as F1's way back.
#include "walk.h"

#include "assist/CTracePrinter.h"
#include "cards/IdCard.h"
#include "cards/MDiagRequests.h"
#include "cards/ScreenRequests.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "measure/TFenetreParam.h"
#include "remote/stcsimu.h"
#include "tracelib/tracelib.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7ZKBERL00000001";

class PrintWordsTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        StcSimu::Effacer();
    }
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }

    // The running trace printed in detail in that dictionary's language ("" the program's).
    static std::vector<std::string> PrintedIn(const char* language) {
        std::vector<std::string> lines;
        if (Print(0, 0) == 0) return lines;
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "Titre", "Sous-titre");
        printer.PrintTraceFile(&set, 1, language, 0, "", 1, "");
        EndPrint();
        for (int i = 0; i < set.NbPrintElements(); ++i)
            lines.push_back(Trimmed(set[i].GetTexte()));
        return lines;
    }
    // Once `ready` holds, prints the running trace and quits.
    template <class Ready> void PrintWhen(const std::string& what, Ready ready, const char* language = "") {
        Display().WaitFor(what, ready);
        Display().Do("print the running trace and quit", [this, language] {
            m_Lines = PrintedIn(language);
            PostQuitMessage(0);
        });
    }
    void RunToTheEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    size_t Holding(const std::string& text) const {
        return static_cast<size_t>(std::count_if(
            m_Lines.begin(), m_Lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Each text present, in this order, each at the start of a line of its own.
    void ExpectInOrder(const std::vector<std::string>& texts) const {
        auto at = m_Lines.begin();
        for (const std::string& text : texts) {
            at = std::find_if(at, m_Lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
            ASSERT_NE(at, m_Lines.end()) << "\"" << text << "\" in order in\n" << Joined(m_Lines);
            ++at;
        }
    }
    void ExpectNone(const std::vector<std::string>& texts) const {
        for (const std::string& text : texts)
            EXPECT_EQ(Holding(text), 0u) << "\"" << text << "\" in\n" << Joined(m_Lines);
    }

    std::vector<std::string> m_Lines;
};

struct Road {
    const char* name;
    void (*walk)(PrintWordsTest&);
    std::vector<std::string> shown; // lines of the print, in order
    std::vector<std::string> never; // texts of no line
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class PrintShownScreensTest : public PrintWordsTest, public ::testing::WithParamInterface<Road> {
public:
    static void VersionCheckWithoutLink(PrintWordsTest& t) {
        static_cast<PrintShownScreensTest&>(t).WalkVersionCheckWithoutLink();
    }
    static void BodyComputersCoding(PrintWordsTest& t) { static_cast<PrintShownScreensTest&>(t).WalkBodyCoding(); }

private:
    void WalkVersionCheckWithoutLink() {
        ToComplementaryItem(14);
        SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
        AnswerBox(VK_F4); // the tool's Internet link is not there
        PrintWhen("the result", [] { return UsualShown("Le calculateur d'injection est téléchargé."); });
    }
    void WalkBodyCoding() {
        ToComplementaryItem(8);
        SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
        EnterTheVinTwice(kVin);
        PrintWhen("the coding's report", [] {
            IdCard* card = PendingScreenCard(IdCard::_IFC_NOTIFICATION);
            const auto* request = card ? dynamic_cast<const ParamIfcNotification*>(card->request) : nullptr;
            return request && request->wait_for_key == 1;
        });
    }
};

TEST_P(PrintShownScreensTest, EachScreenPrintsOnceAsShownAndNothingElse) {
    const Road& road = GetParam();
    road.walk(*this);
    RunToTheEnd();
    ExpectInOrder(road.shown);
    ExpectNone(road.never);
    // The VIN entry prints once at most (the service's line repeats the VIN).
    EXPECT_LE(Holding("Numéro VIN: VF7ZKBERL00000001"), 2u) << Joined(m_Lines);
    EXPECT_LE(Holding("Aide: Saisissez deux fois le VIN"), 1u) << Joined(m_Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, PrintShownScreensTest,
    ::testing::Values(Road{"VersionCheckWithoutLink",
                           &PrintShownScreensTest::VersionCheckWithoutLink,
                           {"Lecture de l'identification du calculateur d'injection", "Accès à distance: Non",
                            "Lancement du téléchargement.", "Résultat: Réussi",
                            "Opération: Téléchargement du calculateur"},
                           // The entry the question spared, the service no network reached, the software read.
                           {"Numéro VIN", "Touche: Suite", "Aide: Saisissez",
                            "Connexion:", "Informations du calculateur", "Fournisseur: 01", "vierge"}},
                      // The entry with the key its bar offered, then the service and its message as shown; no
                      // question was asked, the connection screen passed on the workshop PC, the ECU named no
                      // type, and the messages show under no label.
                      Road{"BodyComputersCoding",
                           &PrintShownScreensTest::BodyComputersCoding,
                           {"Numéro VIN: VF7ZKBERL00000001", "Touche: Valider.", "Accès à distance.",
                            "Opération: Télécodage automatique", "Connexion: Réussi", "Données QLM reçues."},
                           {"Accès à distance: Oui", "Touche: Suite", "Écran de branchement", "UNDEFINED", "Page :"}}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_F(PrintWordsTest, TheVehiclesTestsPrintTheirCommandCodingAndResultInWords) {
    ToComplementaryItem(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
    SeeAndPress("Le codage du calculateur d'injection est terminé", VK_RETURN);
    PrintWhen("the option screen's card", [] { return PendingScreenCard(IdCard::_OPTIONS_AUXILIAIRES); });
    RunToTheEnd();
    ExpectInOrder({"Commande : Test de la pompe à carburant.", "Résultat : Réussi", "Test de la pompe à carburant",
                   "Télécodage", "Télécodage \tNRC16\tCodage du calculateur d'injection.\t\nTerminé."});
    ExpectNone({"ACT_POMPE", "CODAGE_INJ", "Résultat : 0", "PVN"});
}

// In English, the clearing's result in words; F7 on its screen goes back to the start, after its
// question, and prints so.
TEST_F(PrintWordsTest, TheClearingAndTheWayBackToTheStartPrintInWords) {
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    for (int fault = 0; fault < 4; ++fault) {
        WhenOnTop<CLectureDefautsHtmlForm>([](CLectureDefautsHtmlForm&) {});
        if (fault > 0) Press(VK_DOWN);
        Press(VK_RETURN);
        SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
        SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
    }
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_F7);
    AnswerBox(VK_F3);
    PrintWhen(
        "the memorised traces", [] { return screen::TopWindowAs<TEvMemoTrace>() != nullptr; }, "THESAUGB");
    RunToTheEnd();
    ExpectInOrder({"Choice : INJ", "Result : Succeeded", "Key: Back to the start."});
    ExpectNone({"Result : 1", "Result : 0", "Key: Back to the previous screen"});
}

} // namespace
