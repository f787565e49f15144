// A stop signal (a terminal's Ctrl+C, a session's shutdown) at any step of the demo's roads that
// reach the vehicle or write a report: each road is a table of the technician's steps, and the
// road is run again with the signal at each of its steps in turn, on a fresh copy of the demo.
// Whatever the step, the program ends in order (status 0, the session trace ended), no write to
// the vehicle is made after the signal (no write card served by the simulated manager unless its
// write guard refused it, no transaction asked of the remote services) and no report or result
// file is written after it. Moments where the program works by itself (a download, a coding, a
// clearing under way) are steps too: a given time after the key that started the work.
#include "walk.h"

#include "cards/MDiagRequests.h"
#include "cards/ScreenRequests.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/globaldata.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "phrases/phrases.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "remote/stcsimu.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "support/stop_signal.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kVin = "VF7ZKBERL00000001";

// One step of a road: the screen the technician waits for, then what he does there (a step
// without input is a moment the program passes by itself).
struct Step {
    std::string screen;
    std::function<bool()> shown;
    std::vector<UINT> keys;
    std::string typed;         // typed before the keys
    std::function<void()> act; // done on the screen before the keys (a choice made by hand)
};

using Road = std::vector<Step>;

// The write cards of the communication manager, as its card dispatch names them.
const char* const kWriteCards[] = {"_EFFDEF",           "_TESTACT",          "_EXEC_FUNC_APPLI",
                                   "_LANCER_TCHGTCALC", "_TCHGT_CALC",       "_LANCER_TCHGTCALC_MULTIPLE",
                                   "_TELECODAGEPR",     "_TELECODAGEPR_MMC", "_LANCE_TELECODAGE"};

// A call of the remote services that starts a transaction (a download, a coding, a sending).
bool IsServiceTransaction(const std::string& call) {
    return call.find("::execute") != std::string::npos || call.find("performTransaction") != std::string::npos ||
           call.find("Envoi_Enreg") != std::string::npos;
}

// The files of the installation: path and (size, time of the last write). The databases are left
// out: they are the engine's, not the technician's.
using Files = std::map<std::string, std::pair<uintmax_t, fs::file_time_type>>;
Files Snapshot(const std::string& root) {
    Files files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = fs::relative(it->path(), root, ec).generic_string();
        if (relative.rfind("BASES/", 0) == 0) continue;
        files[relative] = {it->file_size(ec), it->last_write_time(ec)};
    }
    return files;
}

// What the program's orderly end writes, whatever the step: the session trace and its text trace,
// and the lock; a measurement recording that the end cut is stored (marked as cut) with its CSV.
bool WrittenByTheEnd(const std::string& path, const std::string& root) {
    for (const char* end : {"TRACES/TraceCourante.xml", "TRACE.TXT", "rz2000.lock"})
        if (path == end) return true;
    if (path.rfind("MPM/XML/", 0) != 0 || path.size() < 4) return false;
    const std::string xml = root + "/" + path.substr(0, path.size() - 3) + "xml";
    std::ifstream in(xml, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("<Interruption ") != std::string::npos;
}

class StopEverywhereTest : public walk::DemoWalkTest {
protected:
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }

    // --- the steps of the roads ---
    static Step Usual(const std::string& text, UINT key) {
        return {"the cell " + text, [text] { return UsualShown(text); }, {key}, "", nullptr};
    }
    static Step Menu(int downs) {
        std::vector<UINT> keys(static_cast<size_t>(downs), VK_DOWN);
        keys.push_back(VK_RETURN);
        return {"a menu", [] { return MenuShown(); }, keys, "", nullptr};
    }
    // The menu's item of that text, chosen by hand.
    static Step MenuItem(const std::string& item) {
        return {"the menu with " + item,
                [] { return MenuShown(); },
                {VK_RETURN},
                "",
                [item] {
                    for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
                        std::string line;
                        Main()->m_pListBox->GetString(line, i);
                        if (line == item) Main()->m_pListBox->SetSelIndex(i);
                    }
                }};
    }
    // A text screen of the battery tests showing the text.
    static Step Screen(const std::string& text, UINT key) {
        return {"the screen " + text,
                [text] {
                    auto* w = screen::TopWindowAs<TStandardTextWindow>();
                    return w && CSentenceExpander::Expand(w->GetMessage()).find(text) != std::string::npos;
                },
                {key},
                "",
                nullptr};
    }
    // Any window whose text holds that text (a moment the program passes, or an entry).
    Step Showing(const std::string& text, std::vector<UINT> keys = {}, const std::string& typed = "") {
        return {"a window showing " + text,
                [this, text] { return Display().ScreenText().find(text) != std::string::npos; }, keys, typed, nullptr};
    }
    template <class W> static Step Top(std::vector<UINT> keys, const std::string& typed = "") {
        return {std::string("a ") + typeid(W).name(), [] { return screen::TopWindowAs<W>() != nullptr; }, keys, typed,
                nullptr};
    }
    static Step Box(UINT key) {
        return {"a box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; }, {key}, "", nullptr};
    }
    static Step ReportPage(UINT key) {
        return {"the report page",
                [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); },
                {key},
                "",
                nullptr};
    }
    // A moment the program passes by itself: `ms` of virtual time after the last keys given.
    Step Later(uint64_t ms) {
        return {std::to_string(ms) + " ms after the keys",
                [this, ms] { return rt::NowMs() >= m_uKeysAt + ms; },
                {},
                "",
                nullptr};
    }
    // Moments while the program works after a key that starts a write or a transaction.
    std::vector<Step> Meanwhile() { return {Later(100), Later(350), Later(700), Later(1200)}; }
    // The report of a remote coding, waiting for its key.
    static Step CodingReport() {
        return {"the coding report",
                [] {
                    IdCard* card = PendingScreenCard(IdCard::_IFC_NOTIFICATION);
                    const auto* request = card ? dynamic_cast<const ParamIfcNotification*>(card->request) : nullptr;
                    return request && request->wait_for_key == 1;
                },
                {VK_RETURN},
                "",
                nullptr};
    }
    // The VIN entry of the remote services, the field starting with `shown`, typed twice.
    std::vector<Step> VinTwice(const std::string& shown) {
        const std::string rest = std::string(kVin).substr(shown.size());
        const std::string field = "VIN [" + shown + std::string(17 - shown.size(), '_') + "]";
        Step first = Showing(field, {VK_RETURN}, rest);
        Step second = first;
        second.screen = "the second VIN entry";
        second.shown = [this, field] {
            const std::string text = Display().ScreenText();
            return text.find("Saisissez le VIN une seconde fois.") != std::string::npos &&
                   text.find(field) != std::string::npos;
        };
        return {first, second};
    }
    // From the welcome cell into the vehicle tree, then the complementary menu's item.
    static std::vector<Step> ToComplementary(int item) {
        return {Usual("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN),
                Menu(0),
                Usual("Véhicule de démonstration.", VK_RETURN),
                Usual("Branchez l'outil", VK_F5),
                Usual("Informations complémentaires sur le véhicule.", VK_RETURN),
                Menu(item)};
    }
    static Road Join(std::vector<std::vector<Step>> parts) {
        Road road;
        for (auto& part : parts)
            road.insert(road.end(), part.begin(), part.end());
        return road;
    }

    // --- the runs ---
    // A fresh copy of the demo for each run: what a stopped run left must not change the next.
    void Fresh() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(inst.Root(), ec))
            if (entry.path().filename() != "BASES") fs::remove_all(entry.path(), ec);
        CGestionPVN::freeInstance();
        inst.CopyDemo();
        if (m_Prepare) m_Prepare();
        StcSimu::Effacer();
        rt::StopDebugCapture();
        rt::StartDebugCapture();
        m_Signals.Forget();
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
    }
    void Play(const Step& step) {
        Display().WaitFor(step.screen, step.shown);
        if (step.act) Display().Do("on " + step.screen, step.act);
        if (!step.typed.empty()) Type(step.typed);
        for (UINT key : step.keys)
            Press(key);
        if (!step.keys.empty()) Display().Do("keys given", [this] { m_uKeysAt = rt::NowMs(); });
    }
    // Runs the road with the signal at step `at`, then checks what came after the signal.
    void StopAt(const std::string& name, const Road& road, size_t at, int signal) {
        const std::string where = name + ", step " + std::to_string(at) + " (" + road[at].screen + ")" +
                                  (signal == SIGINT ? ", SIGINT" : ", SIGTERM");
        Fresh();
        for (size_t i = 0; i < at; ++i)
            Play(road[i]);
        bool signalled = false;
        size_t debugMark = 0, serviceMark = 0;
        Files before;
        Display().WaitFor(road[at].screen, road[at].shown);
        Display().Do("the signal", [&, signal] {
            signalled = true;
            debugMark = rt::DebugCaptured().size();
            serviceMark = StcSimu::Journal().size();
            before = Snapshot(inst.Root());
            std::raise(signal);
        });
        EXPECT_EQ(Run(), 0) << where;
        EXPECT_FALSE(Display().HasFailed()) << where << ": " << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u) << where;
        EXPECT_TRUE(signalled) << where;
        EXPECT_EQ(g_pMirvanApp, nullptr) << where;
        if (!signalled) return;

        const std::string captured = rt::DebugCaptured();
        const std::string debug = captured.substr(std::min(debugMark, captured.size()));
        // No write card served by the simulated manager after the signal, unless the write guard
        // refused it there: the card's run is traced between its begin and end lines.
        std::vector<std::string> writes;
        for (const char* card : kWriteCards) {
            const std::string begin = std::string("IdCard::") + card + " ==> Begin";
            const std::string end = std::string("IdCard::") + card + " ==> End";
            for (size_t pos = debug.find(begin); pos != std::string::npos; pos = debug.find(begin, pos + 1)) {
                const std::string served = debug.substr(pos, debug.find(end, pos) - pos);
                if (served.find("refusee : fin du programme") == std::string::npos) writes.push_back(card);
            }
        }
        EXPECT_EQ(writes, std::vector<std::string>{}) << where << ": write cards after the signal";

        // No transaction of the remote services after it.
        std::vector<std::string> transactions;
        const auto& journal = StcSimu::Journal();
        for (size_t i = serviceMark; i < journal.size(); ++i)
            if (IsServiceTransaction(journal[i])) transactions.push_back(journal[i]);
        EXPECT_EQ(transactions, std::vector<std::string>{}) << where << ": remote transactions after the signal";

        // No report nor result file written after it.
        std::vector<std::string> written;
        for (const auto& [path, stamp] : Snapshot(inst.Root())) {
            const auto was = before.find(path);
            if ((was == before.end() || was->second != stamp) && !WrittenByTheEnd(path, inst.Root()))
                written.push_back(path);
        }
        EXPECT_EQ(written, std::vector<std::string>{}) << where << ": files written after the signal";

        // The session trace, when one was begun, is ended.
        if (inst.Exists("TRACES/TraceCourante.xml")) {
            const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
            EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << where << ": the session trace not ended";
        }
    }
    // The road with SIGTERM at each step; SIGINT as well at its first moment without a key and at
    // its last step.
    void StopEverywhere(const std::string& name, const Road& road) {
        const auto start = std::chrono::steady_clock::now();
        const auto moment = std::find_if(road.begin(), road.end(), [](const Step& s) { return s.keys.empty(); });
        const std::vector<size_t> sigint = {static_cast<size_t>(moment - road.begin()), road.size() - 1};
        for (size_t at = 0; at < road.size(); ++at) {
            StopAt(name, road, at, SIGTERM);
            if (std::find(sigint.begin(), sigint.end(), at) != sigint.end()) StopAt(name, road, at, SIGINT);
            if (HasFatalFailure() || Display().HasFailed()) return;
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        RecordProperty("runs", static_cast<int>(road.size() + sigint.size()));
        RecordProperty("ms", static_cast<int>(ms));
    }

    StopSignalHandlers m_Signals;
    std::function<void()> m_Prepare; // changes the fresh copy before each run
    uint64_t m_uKeysAt = 0;          // when the last keys were given
};

// The injection ECU's diagnosis: identification, parameters, the faults on the HTML report, each
// opened, then the clearing.
TEST_F(StopEverywhereTest, TheDiagnosisWithItsClearing) {
    Road road = {Usual("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN),
                 Menu(1),
                 Usual("Véhicule de démonstration.", VK_RETURN),
                 Usual("Branchez l'outil", VK_RETURN),
                 Usual("Le voyant moteur est-il allumé", VK_F3),
                 Usual("Contrôle du circuit d'injection", VK_RETURN),
                 Usual("Vérifiez le fusible de l'injection", VK_RETURN),
                 Usual("Le circuit d'injection est en bon état", VK_RETURN),
                 Top<TEvMemoTrace>({VK_F1}),
                 Usual("Contrôle terminé", VK_RETURN),
                 Usual("Diagnostic du calculateur d'injection", VK_RETURN),
                 {"the ECU's identification", [] { return IdentificationRow(0, 1) != ""; }, {VK_F1}, "", nullptr},
                 {"the engine parameters",
                  [] {
                      auto* w = screen::TopWindowAs<TFenetreParam>();
                      return w && IdentificationRow(0, 0) == "" && !w->getEcranParam().getParams().empty();
                  },
                  {VK_F1},
                  "",
                  nullptr}};
    // The vehicle takes the complete reading: the faults on the HTML report.
    road.front().act = [] { ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK"); };
    for (int fault = 0; fault < 4; ++fault) {
        std::vector<UINT> keys;
        if (fault > 0) keys.push_back(VK_DOWN);
        keys.push_back(VK_RETURN);
        road.push_back(Top<CLectureDefautsHtmlForm>(keys));
        road.push_back(Usual("Contrôlez le faisceau du capteur en défaut", VK_RETURN));
        road.push_back(Usual("Fin du contrôle du défaut", VK_RETURN));
    }
    road.push_back(Usual("Effacer les défauts du calculateur ?", VK_F3));
    for (Step& moment : Meanwhile())
        road.push_back(moment); // the clearing
    road.push_back(Usual("Les défauts ont été effacés", VK_RETURN));
    StopEverywhere("the diagnosis", road);
}

// The actuator test of the fuel pump, then the coding of the injection ECU.
TEST_F(StopEverywhereTest, TheActuatorTest) {
    const Road road = Join({ToComplementary(4),
                            {Usual("Identification et tests du véhicule.", VK_RETURN)},
                            Meanwhile(), // the pump's test
                            {Usual("La pompe à carburant a-t-elle fonctionné", VK_F3)},
                            Meanwhile(), // the coding
                            {Usual("Le codage du calculateur d'injection est terminé", VK_RETURN),
                             {"the option screen",
                              [] { return PendingScreenCard(IdCard::_OPTIONS_AUXILIAIRES) != nullptr; },
                              {},
                              "",
                              nullptr}}});
    StopEverywhere("the actuator test", road);
}

// The battery-charge report of the complementary menu.
TEST_F(StopEverywhereTest, TheBatteryChargeReport) {
    const Road road =
        Join({ToComplementary(16),
              {Usual("Rapport de charge de la batterie", VK_RETURN), Screen("Coupez le contact", VK_RETURN),
               Screen("La position du contact ne peut pas être détectée", VK_RETURN),
               Screen("Branchez le testeur de batterie", VK_RETURN),
               Screen("Lancez le test sur le testeur de batterie", VK_F4),
               Screen("Le résultat du testeur n'a pas été reçu", VK_RETURN),
               Top<CEvTestMidtronicsBatterie>({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE, VK_RETURN}),
               Screen("Allumez les feux de croisement", VK_RETURN), Screen("Éteignez les feux", VK_RETURN),
               Top<CEvSaisieTentionBatterie>({VK_RETURN}, "12,6"),
               Screen("Mettez le contact pour la suite de la préparation", VK_RETURN), ReportPage(VK_RETURN),
               Usual("Fin du rapport de charge de la batterie", VK_RETURN)}});
    StopEverywhere("the battery-charge report", road);
}

// The new-vehicle preparation: its identification form, the battery test, the damages, the report.
TEST_F(StopEverywhereTest, TheNewVehiclePreparation) {
    // The preparer's identity kept in a folder of its own, empty: the form starts with empty lines.
    m_Prepare = [this] {
        std::string setup = inst.ReadFile("setup.ini");
        const std::string from = "PathPreservedFiles=PRESERVE\\";
        const size_t at = setup.find(from);
        if (at != std::string::npos) setup.replace(at, from.size(), "PathPreservedFiles=ATELIER\\PVN\\");
        inst.WriteSetup(setup);
    };
    const Road road = {Usual("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN),
                       Menu(2),
                       Usual("Préparation du véhicule neuf", VK_RETURN),
                       Top<TEvSaisieIdPVN>({VK_RETURN}, "DUPONT"),
                       Top<TEvSaisieIdPVN>({VK_RETURN}, "Marie"),
                       Top<TEvSaisieIdPVN>({VK_RETURN}, "Atelier Nord"),
                       Top<TEvSaisieIdPVN>({VK_RETURN, VK_RETURN}, "12000"),
                       Screen("Coupez le contact", VK_RETURN),
                       Screen("La position du contact ne peut pas être détectée", VK_RETURN),
                       Screen("Branchez le testeur de batterie", VK_RETURN),
                       Screen("Lancez le test sur le testeur de batterie", VK_F4),
                       Screen("Le résultat du testeur n'a pas été reçu", VK_RETURN),
                       Top<CEvTestMidtronicsBatterie>({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE, VK_RETURN}),
                       Top<CEvTestHydromedrieBatterie>({VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE, VK_RETURN}),
                       Screen("Allumez les feux de croisement", VK_RETURN),
                       Screen("Éteignez les feux", VK_RETURN),
                       Top<CEvSaisieTentionBatterie>({VK_RETURN}, "12,6"),
                       Screen("Mettez le contact pour la suite de la préparation", VK_RETURN),
                       Screen("Remettez le contact", VK_RETURN),
                       Screen("La position du contact ne peut pas être détectée", VK_RETURN),
                       Top<TEvSaisieDamage>({VK_RETURN}, "RAYURE1"),
                       Top<TEvSaisieDamage>({VK_F3}),
                       ReportPage(VK_RETURN),
                       Usual("Fin de la préparation du véhicule neuf", VK_RETURN)};
    StopEverywhere("the new-vehicle preparation", road);
}

// The downloads of the complementary menu: the blank ECU, and the injection ECU after its version
// check, the VIN typed twice.
TEST_F(StopEverywhereTest, TheDownloads) {
    StopEverywhere("the blank ECU's download",
                   Join({ToComplementary(13),
                         {Usual("Téléchargement d'un calculateur d'injection vierge.", VK_RETURN)},
                         Meanwhile(),
                         {Usual("Le calculateur vierge est téléchargé.", VK_RETURN)}}));
    StopEverywhere(
        "the injection ECU's download",
        Join({ToComplementary(14),
              {Usual("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN), Box(VK_F3)},
              VinTwice("VF"),
              Meanwhile(),
              {Usual("Le calculateur d'injection est téléchargé.", VK_RETURN)}}));
}

// The automatic coding of the body computer from the remote service: the VIN typed twice, the
// body computer's identification read, the coding, its report.
TEST_F(StopEverywhereTest, TheBodyComputersRemoteCoding) {
    const Road road = Join({ToComplementary(8),
                            {Usual("Télécodage automatique du boîtier de servitude", VK_RETURN)},
                            VinTwice("VF"),
                            Meanwhile(), // the identification read, the coding
                            {{"the body computer's identification read after the entries",
                              [this] {
                                  const std::string text = Display().ScreenText();
                                  return text.find("Lecture de l'identification du boîtier") != std::string::npos &&
                                         text.find("VIN [") == std::string::npos;
                              },
                              {},
                              "",
                              nullptr},
                             CodingReport()}});
    StopEverywhere("the body computer's coding", road);
}

// The remote services of the root menu: the download, then the coding of the ECU.
TEST_F(StopEverywhereTest, TheRemoteServices) {
    const Road road = Join({{Usual("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN),
                             MenuItem("Services à distance."), Usual("Services à distance du constructeur.", VK_RETURN),
                             Usual("Écran d'information et suréquipement passés.", VK_RETURN),
                             Usual("Fin des services à distance.", VK_RETURN)},
                            VinTwice("VF"),
                            {Box(VK_F3)}, // the download named
                            Meanwhile(),  // the download
                            {Usual("Téléchargement du calculateur réussi", VK_RETURN)},
                            VinTwice(kVin),
                            Meanwhile(), // the coding
                            {CodingReport()}});
    StopEverywhere("the remote services", road);
}

// The global test of the root menu: every family read, then the chosen family's tree.
TEST_F(StopEverywhereTest, TheGlobalTest) {
    const Road road = {Usual("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN),
                       Menu(3),
                       Usual("Test global du véhicule et diagnostic système.", VK_RETURN),
                       Showing("[CGlobalTestForm"), // the families being read
                       {"every family read",
                        [this] {
                            const std::string text = Display().ScreenText();
                            const size_t form = text.find("[CGlobalTestForm");
                            return form != std::string::npos && text.find("Entrée Valider", form) != std::string::npos;
                        },
                        {VK_RETURN},
                        "",
                        nullptr},
                       Usual("Diagnostic des coussins gonflables.", VK_F1)}; // the last family read
    StopEverywhere("the global test", road);
}

// A measurement graph of the complementary menu: a parameter ticked, recorded, its graph stored.
TEST_F(StopEverywhereTest, TheMeasurementGraph) {
    const Road road = Join({ToComplementary(6),
                            {Usual("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN),
                             Top<CEvSelectionParametres>({VK_DOWN, VK_RETURN, VK_F5}),
                             Top<TFenetreParamHtml>({VK_F2}),
                             {"the recording under way",
                              [] { return CGestionMPM::getInstance()->m_lNbEchantillons >= 5; },
                              {},
                              "",
                              nullptr},
                             Top<CHtmlMpmScreen>({VK_F7}),
                             Box(VK_F3),
                             Top<TEvMemoMPM>({VK_F1}),
                             Usual("Fin de l'enregistrement des paramètres", VK_RETURN)}});
    StopEverywhere("the measurement graph", road);
}

} // namespace
