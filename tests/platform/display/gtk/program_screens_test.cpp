// The whole program on the GTK display, on a copy of the demo installation: a technician's walk
// through the root menu, the identification and live parameters of the injection ECU, its fault
// list, a measurement graph and the new-vehicle form, each screen saved as a picture in the run's
// folder of pictures (gtk_test::PicturePath) to be looked at. The walk runs in a process of its
// own, whose databases are opened by the embedded engine.
#include "assist/TEvSaisieIdClient.h"
#include "display/gtk/gtk_display.h"
#include "display/gtk/web_start.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/contrast.h"
#include "gtk_test.h"
#include "help_zone.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "remote/mail.h"
#include "runtime/clock.h"
#include "runtime/page_bound.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "shell/mirvanApp.h"
#include "support/databases.h"
#include "support/installation.h"
#include "support/screen.h"
#include "support/smtp_sink.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using gtk_test::kWaitMs;
// Real time allowed to a whole walk.
constexpr uint64_t kWalkMs = 600000;
const char* const kChildVariable = "RZ_GTK_PROGRAM_WALK";

// The GTK display with a script: each step waits (real time) until its condition holds, then acts.
class ScriptedGtk : public rt::DisplayBackend {
public:
    explicit ScriptedGtk(GtkDisplay& gtk) : m_Gtk(gtk), m_uGiveUpAt(rt::NowMs() + kWalkMs) {}

    void When(const std::string& label, std::function<bool()> until, std::function<void()> then = {}) {
        m_Steps.push_back(Step{label, std::move(until), std::move(then)});
    }
    // Keys and text meet a screen as a person who reads it first: once it is wholly drawn (its
    // page loaded) and, for a screen whose key acts, its guard is over.
    static bool Readable() {
        const uint64_t now = rt::NowMs();
        const HWND target = rt::win::KeyTarget();
        return target && rt::win::KeyWouldReach(target, now, now);
    }
    void Key(UINT vk) {
        When(
            "key " + std::to_string(vk), [] { return Readable(); },
            [vk] {
                rt::win::PostKeyInput(vk, rt::win::DefaultCharOfKey(vk), true);
                rt::win::PostKeyInput(vk, 0, false);
            });
    }
    void Text(const std::string& text) {
        When(
            "text " + text, [] { return Readable(); },
            [text] {
                for (char c : text) {
                    auto ch = static_cast<unsigned char>(c);
                    rt::win::PostKeyInput(rt::win::KeyOfChar(ch), ch, true);
                    rt::win::PostKeyInput(rt::win::KeyOfChar(ch), 0, false);
                }
            });
    }
    // Once the screen has settled, its picture goes to the run's folder of pictures.
    void Shot(const std::string& name) {
        When(
            "picture " + name, [] { return true; },
            [this, name] {
                rt::Picture shot;
                bool ok = m_Gtk.Present(kWaitMs) &&
                          m_Gtk.Screenshot(shot, gtk_test::PicturePath("gtk-program-" + name + ".png"));
                if (ok) m_Shots.push_back(name);
            });
    }
    bool Done() const { return m_Steps.empty(); }
    const std::string& Failure() const { return m_sFailure; }
    const std::vector<std::string>& Shots() const { return m_Shots; }

    int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
        return m_Gtk.SystemMessageBox(owner, text, caption, type);
    }
    void Beep(UINT type) override { m_Gtk.Beep(type); }
    bool WaitForInput(uint64_t deadlineMs) override {
        if (!m_Steps.empty() && m_Steps.front().until()) {
            auto then = std::move(m_Steps.front().then);
            m_Steps.pop_front();
            if (then) then();
            return true;
        }
        if (rt::NowMs() > m_uGiveUpAt) {
            if (m_sFailure.empty())
                m_sFailure = "gave up waiting for " + (m_Steps.empty() ? "the end" : m_Steps.front().label);
            return false;
        }
        return m_Gtk.WaitForInput(std::min<uint64_t>(deadlineMs, rt::NowMs() + 20));
    }
    bool TakePendingInput() override { return m_Gtk.TakePendingInput(); }
    bool MessageTaken() override { return m_Gtk.MessageTaken(); }
    void WindowInvalidated(HWND hwnd) override { m_Gtk.WindowInvalidated(hwnd); }
    std::unique_ptr<rt::Canvas> CreateWindowCanvas(HWND hwnd) override { return m_Gtk.CreateWindowCanvas(hwnd); }
    std::unique_ptr<rt::Canvas> CreateBitmapCanvas(int w, int h) override { return m_Gtk.CreateBitmapCanvas(w, h); }
    std::unique_ptr<rt::HtmlView> CreateHtmlView(HWND host) override { return m_Gtk.CreateHtmlView(host); }
    int PrintDocument(const rt::PrintJob& job) override { return m_Gtk.PrintDocument(job); }

private:
    struct Step {
        std::string label;
        std::function<bool()> until;
        std::function<void()> then;
    };
    GtkDisplay& m_Gtk;
    std::deque<Step> m_Steps;
    uint64_t m_uGiveUpAt;
    std::string m_sFailure;
    std::vector<std::string> m_Shots;
};

TEvMainWindow* Main() { return g_pMirvanApp ? g_pMirvanApp->m_pEvMainWindow : nullptr; }
bool MenuShown() {
    TEvMainWindow* w = Main();
    return w && w->m_iPendingKind == 2 && w->m_pListBox->GetCount() > 0 && w->m_bWaitingForKey;
}
bool UsualShown(const std::string& text) {
    TEvMainWindow* w = Main();
    if (!w || w->m_iPendingKind != 1 || !w->m_bWaitingForKey) return false;
    const auto& lines = w->GetTextZone()->GetSheet().Lines;
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        if (lines[i] && lines[i]->find(text) != std::string::npos) return true;
    return false;
}
template <class W> bool OnTop() { return screen::TopWindowAs<W>() != nullptr; }

std::string LauncherList() {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/demo/launcher.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string list = text.str();
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    const size_t dam = list.find("ppsDAM=");
    if (dam != std::string::npos) list.insert(dam + 7, "123456");
    return list;
}

// A parameter window on top whose first row is that parameter, its value read.
bool LiveValues(const std::string& first) {
    auto* w = screen::TopWindowAs<TFenetreParam>();
    if (!w || w->getEcranParam().getParams().empty()) return false;
    const auto& row = w->getEcranParam().getParams()[0];
    return row.m_strIdentifiant == first && row.m_strValeur != "???" && !row.m_strValeur.empty();
}

class GtkProgramWalk : public InstallationTest {
protected:
    void SetUp() override {
        if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the process of GtkProgramScreens";
        rt::UseVirtualClock(false);
        std::string error;
        gtk = GtkDisplay::Open(error);
        ASSERT_TRUE(gtk) << error;
        script = std::make_unique<ScriptedGtk>(*gtk);
        rt::SetDisplayBackend(script.get());
        // The whole server's screen, so that the frame and its caption fit on it with room around:
        // the display takes the new size when the server's word of it comes.
        ASSERT_TRUE(gtk->Present(kWaitMs));
        gtk_test::ServerInput server;
        ASSERT_TRUE(server.Resize(gtk->XWindowId(), 1024, 768));
        const uint64_t deadline = rt::NowMs() + kWaitMs;
        while (!(GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 768) &&
               rt::NowMs() < deadline)
            gtk->WaitForInput(deadline);
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
        ASSERT_TRUE(gtk->Present(kWaitMs));
        inst.CopyDemo();
        InstallDemoDatabases(inst);
    }
    void TearDown() override {
        rt::SetDisplayBackend(nullptr);
        script.reset();
        gtk.reset();
    }
    int Run() {
        std::string program = "rz2000", noTrace = "noTrace", list = LauncherList();
        std::vector<char*> argv = {program.data(), noTrace.data(), list.data(), nullptr};
        rt::win::ResetWindowSystem();
        return OwlMain(3, argv.data());
    }
    void SeeAndPress(const std::string& text, UINT key) {
        script->When("a cell with " + text, [text] { return UsualShown(text); });
        script->Key(key);
    }
    void Menu(int downs) {
        script->When("a menu", [] { return MenuShown(); });
        for (int i = 0; i < downs; ++i)
            script->Key(VK_DOWN);
        script->Key(VK_RETURN);
    }
    // The demo vehicle taken as one whose faults are read whole (an HTML report), from the start to
    // its injection ECU's live values, through the engine lamp's diagnosis; `atTraces` runs at the
    // memorised traces.
    void ToTheInjectionLiveValues(const std::function<void()>& atTraces = {}) {
        script->When(
            "the vehicle", [] { return true; },
            [] { ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK"); });
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        Menu(1);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_RETURN);
        SeeAndPress("Le voyant moteur est-il allumé", VK_F3);
        SeeAndPress("Contrôle du circuit d'injection", VK_RETURN);
        SeeAndPress("Vérifiez le fusible de l'injection", VK_RETURN);
        SeeAndPress("Le circuit d'injection est en bon état", VK_RETURN);
        script->When("the memorised traces", [] { return OnTop<TEvMemoTrace>(); });
        if (atTraces) atTraces();
        script->Key(VK_F1);
        SeeAndPress("Contrôle terminé", VK_RETURN);
        SeeAndPress("Diagnostic du calculateur d'injection", VK_RETURN);
        script->When("the ECU's identification", [] { return LiveValues("FOURNISSEUR"); });
        script->Key(VK_F1);
        script->When("live values", [] { return LiveValues("REGIME"); });
    }
    // From the start to the choice of the parameters of the injection ECU's recording in a graph,
    // the engine speed chosen.
    void ToTheRecordingsChoice() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        Menu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        Menu(6);
        SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
        script->When("the parameter choice", [] { return OnTop<CEvSelectionParametres>(); });
        script->Key(VK_DOWN);
        script->Key(VK_RETURN);
    }
    void Quit() {
        script->When(
            "the end", [] { return true; }, [] { PostQuitMessage(0); });
    }
    void Check(std::vector<std::string> shots) {
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(script->Failure(), "");
        EXPECT_EQ(script->Shots(), shots);
    }

    std::unique_ptr<GtkDisplay> gtk;
    std::unique_ptr<ScriptedGtk> script;
};

TEST_F(GtkProgramWalk, RootMenuLiveParametersAndFaults) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    script->When("the root menu", [] { return MenuShown(); });
    script->Shot("root-menu");
    script->Key(VK_DOWN);
    script->Key(VK_RETURN);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_RETURN);
    SeeAndPress("Le voyant moteur est-il allumé", VK_F3);
    SeeAndPress("Contrôle du circuit d'injection", VK_RETURN);
    SeeAndPress("Vérifiez le fusible de l'injection", VK_RETURN);
    SeeAndPress("Le circuit d'injection est en bon état", VK_RETURN);
    script->When("the memorised traces", [] { return OnTop<TEvMemoTrace>(); });
    script->Key(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    SeeAndPress("Diagnostic du calculateur d'injection", VK_RETURN);
    script->When("the ECU's identification", [] { return LiveValues("FOURNISSEUR"); });
    script->Shot("ecu-identification");
    script->Key(VK_F1);
    script->When("live values", [] { return LiveValues("REGIME"); });
    script->Shot("live-parameters");
    script->Key(VK_F1);
    // The demo's vehicle is identified as one that takes the complete reading: its HTML report.
    script->When("the fault report", [] { return OnTop<CLectureDefautsHtmlForm>(); });
    script->Shot("injection-faults");
    Quit();
    Check({"root-menu", "ecu-identification", "live-parameters", "injection-faults"});
}

TEST_F(GtkProgramWalk, MeasurementGraph) {
    ToTheRecordingsChoice();
    script->Key(VK_F5);
    script->When("the recording window", [] { return OnTop<TFenetreParamHtml>(); });
    script->Key(VK_F2);
    // While it records, the live page shows the engine speed and draws its curve: the value of
    // the last cycle, and a line through several of them (before the period ends).
    bool liveDrawn = false;
    script->When("the live values drawn", [this, &liveDrawn] {
        auto* live = screen::TopWindowAs<TFenetreParamHtml>();
        if (!live) return true; // the recording is over
        std::string drawn;
        if (!live->isEnregistrement() ||
            !gtk->EvaluateScript(live->GetHandle(),
                                 "(function(){ var c = document.getElementById('valeur-0'),"
                                 " p = document.querySelector('#courbe-0 path');"
                                 " return (c ? c.textContent : '') + '|' +"
                                 " (p ? (p.getAttribute('d').match(/L/g) || []).length : 0); })()",
                                 drawn, kWaitMs))
            return false;
        const size_t bar = drawn.find('|');
        liveDrawn =
            bar != std::string::npos && bar > 0 && std::atoi(drawn.c_str() + bar + 1) >= 4 && gtk->Present(kWaitMs);
        return liveDrawn;
    });
    script->Shot("recording");
    script->When("the live values were drawn", [&liveDrawn] {
        EXPECT_TRUE(liveDrawn);
        return true;
    });
    script->When("the graph", [] { return OnTop<CHtmlMpmScreen>(); });
    // Its page has loaded, and the display server shows what the page drew: the main zone is no
    // longer plain white.
    script->When("the graph's page drawn", [this] {
        auto* graph = screen::TopWindowAs<CHtmlMpmScreen>();
        std::string state;
        if (!graph || !gtk->EvaluateScript(graph->GetHandle(), "document.readyState", state, kWaitMs) ||
            state != "complete" || !gtk->Present(kWaitMs))
            return false;
        rt::Picture shot;
        if (!gtk->Screenshot(shot, "")) return false;
        for (int y = shot.height / 5; y < shot.height * 4 / 5; ++y)
            for (int x = shot.width / 10; x < shot.width * 9 / 10; ++x)
                if (shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)] !=
                    0xFFFFFF)
                    return true;
        return false;
    });
    script->Shot("graph");
    Quit();
    Check({"recording", "graph"});
}

TEST_F(GtkProgramWalk, NewVehicleForm) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    script->When("the identification form", [] { return OnTop<TEvSaisieIdPVN>(); });
    script->Text("VF7DEMO0000000002");
    script->Shot("new-vehicle-form");
    // The form's help is drawn whole, and its list of fields ends above it.
    script->When(
        "the whole help", [] { return true; },
        [] {
            auto* form = screen::TopWindowAs<TEvSaisieIdPVN>();
            ASSERT_TRUE(form);
            ASSERT_NE(form->GetHelpText(), "");
            help_zone::ExpectWholeHelp(*form, form->GetHelpText());
            EXPECT_LE(form->GetRectListe().bottom, form->getClientArea().bottom);
        });
    Quit();
    Check({"new-vehicle-form"});
}

// F8 on the HTML fault report of a vehicle that takes the complete reading: the print question
// shows over the report and F1 steps back from it.
TEST_F(GtkProgramWalk, FaultReportPrintQuestion) {
    ToTheInjectionLiveValues([this] { script->Shot("memorised-traces"); });
    script->Key(VK_F1);
    script->When("the fault report", [] { return OnTop<CLectureDefautsHtmlForm>(); });
    script->Key(VK_F8);
    script->When("the print question", [] { return OnTop<TT2KBoxWindow>(); });
    script->Shot("print-question");
    script->Key(VK_F1);
    script->When("the fault report again", [] { return OnTop<CLectureDefautsHtmlForm>(); });
    script->Shot("fault-report");
    // Printed: the page becomes a PDF of the print folder, whose whole path the message gives.
    script->Key(VK_F8);
    script->When("the print question again", [] { return OnTop<TT2KBoxWindow>(); });
    script->Key(VK_F3);
    script->When("the message of the PDF", [] {
        auto* box = screen::TopWindowAs<TT2KBoxWindow>();
        return box && !box->Lines().empty() && box->Lines()[0].find(".pdf") != std::string::npos &&
               !rt::ListFolder("IMPRESSION\\").empty();
    });
    script->Shot("printed");
    script->Key(VK_RETURN);
    script->When("the fault report once printed", [] { return OnTop<CLectureDefautsHtmlForm>(); });
    Quit();
    Check({"memorised-traces", "print-question", "fault-report", "printed"});
}

// Web processes that end the moment they start, before they tell the web library who they are
// (killed, crashed at once, refused by the system), on the fault report and on the live page of a
// recording: each page is given up with its line and its way out, and the program goes on. Once
// web processes start again, the recording's page comes back on the screen.
void EndWebProcessesFromNowOn(ScriptedGtk& script, bool end, const std::string& program = "WebKitWebProcess") {
    script.When(
        end ? program + " ends as it starts" : program + " lives again", [] { return true; },
        [end, program] { gtkdisplay::EndWebLibraryProcessesAsTheyStart(end ? program : ""); });
}

template <class Window> bool PageOnTop(rt::HtmlShown shown) {
    auto* w = screen::TopWindowAs<Window>();
    return w && w->Page().Shown() == shown && rt::win::WhollyDrawn(w->GetHandle());
}

TEST_F(GtkProgramWalk, FaultReportWhoseWebProcessEndsAsItStarts) {
    ToTheInjectionLiveValues();
    EndWebProcessesFromNowOn(*script, true);
    script->Key(VK_F1);
    script->When("the fault report given up",
                 [] { return PageOnTop<CLectureDefautsHtmlForm>(rt::HtmlShown::GivenUp); });
    script->Shot("report-web-process-lost");
    script->When("a web process lost", [] { return gtkdisplay::WebStartsLost() > 0; });
    EndWebProcessesFromNowOn(*script, false);
    // Its way out leads on: the session goes on past the report.
    script->Key(VK_F1);
    script->When("the report left", [] { return !OnTop<CLectureDefautsHtmlForm>() && ScriptedGtk::Readable(); });
    script->Shot("report-left");
    Quit();
    Check({"report-web-process-lost", "report-left"});
}

TEST_F(GtkProgramWalk, LiveGraphWhoseWebProcessEndsAsItStarts) {
    ToTheRecordingsChoice();
    EndWebProcessesFromNowOn(*script, true);
    script->Key(VK_F5);
    script->When("the live page given up", [] { return PageOnTop<TFenetreParamHtml>(rt::HtmlShown::GivenUp); });
    script->Shot("live-graph-web-process-lost");
    EndWebProcessesFromNowOn(*script, false);
    script->Key(VK_F1);
    script->When("the parameter choice again", [] { return OnTop<CEvSelectionParametres>(); });
    script->Key(VK_F5);
    script->When("the live page shown", [] { return PageOnTop<TFenetreParamHtml>(rt::HtmlShown::Shown); });
    script->Shot("live-graph-shown");
    script->Key(VK_F1);
    script->When("the parameter choice at the end", [] { return OnTop<CEvSelectionParametres>(); });
    Quit();
    Check({"live-graph-web-process-lost", "live-graph-shown"});
}

// The web library's network process lost as it starts, before the first page: the library waits
// for it for ever, so the live page is given up, and so is the next one, at once (the bound is
// made longer than the walk, so that only that can give it up). The program goes on.
TEST_F(GtkProgramWalk, LiveGraphWhoseNetworkProcessEndsAsItStarts) {
    rt::SetPageBoundMs(kWalkMs * 2);
    EndWebProcessesFromNowOn(*script, true, "WebKitNetworkProcess");
    ToTheRecordingsChoice();
    script->Key(VK_F5);
    script->When("the live page given up", [] { return PageOnTop<TFenetreParamHtml>(rt::HtmlShown::GivenUp); });
    script->When("the network process lost", [] { return gtkdisplay::WebStartsLost() > 0; });
    EndWebProcessesFromNowOn(*script, false, "WebKitNetworkProcess");
    script->Key(VK_F1);
    script->When("the parameter choice again", [] { return OnTop<CEvSelectionParametres>(); });
    script->Key(VK_F5);
    script->When("the live page given up again", [] { return PageOnTop<TFenetreParamHtml>(rt::HtmlShown::GivenUp); });
    script->Shot("live-graph-no-network");
    script->Key(VK_F1);
    script->When("the parameter choice at the end", [] { return OnTop<CEvSelectionParametres>(); });
    Quit();
    Check({"live-graph-no-network"});
}

// The vehicle's page of the mechanical preparation, with its title and subtitle whole.
TEST_F(GtkProgramWalk, VehiclePage) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu(1);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu(15);
    SeeAndPress("Préparation mécanique du véhicule neuf.", VK_RETURN);
    script->When("the country", [] { return OnTop<TEvTraceLangue>(); });
    script->Key(VK_RETURN);
    script->When("the vehicle's page",
                 [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    script->Shot("vehicle-page");
    Quit();
    Check({"vehicle-page"});
}

// The stored reports of the new-vehicle preparation, each line whole.
TEST_F(GtkProgramWalk, StoredReports) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    script->When("the identification form", [] { return OnTop<TEvSaisieIdPVN>(); });
    script->Text("VF7DEMO0000000002");
    for (int i = 0; i < 4; ++i)
        script->Key(VK_RETURN);
    script->Text("12000");
    script->Key(VK_RETURN);
    script->Key(VK_RETURN);
    script->When("the report page",
                 [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    script->Key(VK_RETURN);
    script->When("the stored reports", [] { return OnTop<TEvMemoCRPVN>(); });
    script->Shot("stored-reports");
    Quit();
    Check({"stored-reports"});
}

// What the test of a quality sheet's send (GtkProgramScreens.QualitySheetSend*) gives the program
// it starts: the mail server's port and certificate, the folder where the program says what it
// did, and what ends the send ("key": F1, "display": the display's server ends).
const char* const kSheetPort = "RZ_GTK_SHEET_PORT";
const char* const kSheetCertificate = "RZ_GTK_SHEET_CERTIFICATE";
const char* const kSheetOut = "RZ_GTK_SHEET_OUT";
const char* const kSheetEnd = "RZ_GTK_SHEET_END";

void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The program's side: a quality sheet written and sent, from the complementary menu. The program
// says its window to the test, which acts on the send through the display's server.
TEST_F(GtkProgramWalk, QualitySheetSend) {
    const char* port = std::getenv(kSheetPort);
    const char* certificate = std::getenv(kSheetCertificate);
    const char* out = std::getenv(kSheetOut);
    const char* end = std::getenv(kSheetEnd);
    if (!port || !certificate || !out || !end) GTEST_SKIP() << "runs in the process of GtkProgramScreens.QualitySheet*";
    const bool byKey = std::string(end) == "key";
    std::string account = inst.ReadFile("PRESERVE/tele.ini");
    const std::string key = "SERVEUR_SMTP=";
    const size_t at = account.find(key);
    ASSERT_NE(at, std::string::npos);
    account.insert(at + key.size(), std::string("127.0.0.1:") + port);
    inst.WriteFile("PRESERVE/tele.ini", account);
    SetMailTrustedCertificates(certificate);
    WriteWhole(std::string(out) + "/xid", std::to_string(gtk->XWindowId()));

    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    script->When("the customer's form", [] { return OnTop<TEvSaisieIdClient>(); });
    script->Key(VK_RIGHT);
    script->Key(VK_DOWN);
    script->Key(VK_DOWN);
    script->Text("Ralenti instable");
    script->Key(VK_DOWN);
    script->Text("Capteur");
    script->Key(VK_DOWN);
    script->Text("Remplacement");
    script->Key(VK_DOWN);
    script->Key(VK_RIGHT);
    script->Key(VK_DOWN);
    script->Text("RAS");
    script->Key(VK_DOWN);
    script->Key(VK_RETURN);
    script->When("the trace's language", [] { return OnTop<TEvTraceLangue>(); });
    script->Key(VK_RETURN);
    auto shown = [](const char* text) {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find(text) != std::string::npos;
    };
    script->When("the introduction", [shown] { return shown("Vous allez rédiger une fiche qualité"); });
    script->Key(VK_RETURN);
    script->When("the sheet's form", [] { return OnTop<TEvSaisieFicheQualite>(); });
    script->Key(VK_DOWN);
    script->Text("Injection");
    script->Key(VK_DOWN);
    script->Key(VK_DOWN);
    script->Key(VK_DOWN);
    script->Text("Ralenti instable");
    script->Key(VK_RETURN);
    script->When("the sending screen",
                 [shown] { return shown("Envoi du message au serveur de messagerie en cours."); });
    if (byKey) {
        // F1 comes from the server: the form comes back with what was typed.
        script->When(
            "the form back", [] { return OnTop<TEvSaisieFicheQualite>(); },
            [out] {
                WriteWhole(std::string(out) + "/back", screen::TopWindowAs<TEvSaisieFicheQualite>()->GetValeur(1));
                PostQuitMessage(0);
            });
    }
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(script->Failure(), "");
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("envoyee=\"0\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("marquee=\"1\""), std::string::npos) << "still to be sent: " << sheet;
    if (!byKey) {
        const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
        EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << "the session trace ended";
    }
    SetMailTrustedCertificates("");
}

// Real mode with the rules the demo ships, its fake driver where the demo's Veholink.ini names it.
void InstallTheDemoDriver(const TestInstallation& inst) {
    std::string setup = inst.ReadFile("setup.ini");
    const size_t at = setup.find("ModeSIMU=1");
    ASSERT_NE(at, std::string::npos);
    setup.replace(at, std::string("ModeSIMU=1").size(), "ModeSIMU=0");
    inst.WriteSetup(setup);
    std::filesystem::create_directories(inst.Root() + "/EXE");
    std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, inst.Root() + "/EXE/rzvc_driver.so",
                               std::filesystem::copy_options::overwrite_existing);
    inst.WriteFile("driver.scn", inst.ReadFile("EXE/driver.scn"));
    inst.WriteFile("DATA/NAME/Veholink.ini", "[General]\r\nNomDllCom=EXE\\rzvc_driver.so\r\nParametres=" + inst.Root() +
                                                 "/driver.scn|" + inst.Root() + "/driver.log\r\n");
}

// The fuel pump's question codes the injection ECU with F3: F3 pressed 300 ms after the question is
// on the screen (the frame holding it presented) answers nothing, F3 pressed 700 ms after codes the
// ECU, once. The presses carry their moments, as the display stamps them.
TEST_F(GtkProgramWalk, PumpQuestionFirstMoments) {
    InstallTheDemoDriver(inst);
    const std::string pump = "La pompe à carburant a-t-elle fonctionné";
    const auto coded = [this] {
        const std::string log = inst.ReadFile("driver.log");
        size_t n = 0;
        for (size_t at = log.find("CODAGE_INJ"); at != std::string::npos; at = log.find("CODAGE_INJ", at + 1))
            ++n;
        return n;
    };
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    auto onScreen = std::make_shared<uint64_t>(0);
    script->When("the pump's question on the screen", [pump, onScreen] {
        return UsualShown(pump) && rt::win::WhollyDrawn(Main()->GetHandle(), onScreen.get());
    });
    auto stood = std::make_shared<bool>(false);
    for (const uint64_t after : {300u, 700u})
        script->When(
            "F3 " + std::to_string(after) + " ms after", [onScreen, after] { return rt::NowMs() >= *onScreen + after; },
            [onScreen, after, stood, pump, coded] {
                if (after == 700) *stood = UsualShown(pump) && coded() == 0;
                rt::win::PostKeyInput(VK_F3, 0, true, *onScreen + after);
                rt::win::PostKeyInput(VK_F3, 0, false, *onScreen + after + 50);
            });
    script->When("the coding done", [] { return UsualShown("Le codage du calculateur d'injection est terminé"); });
    Quit();
    Check({});
    EXPECT_TRUE(*stood) << "F3 pressed 300 ms after the question was on the screen answered it";
    EXPECT_EQ(coded(), 1u) << inst.ReadFile("driver.log");
}

// Runs a walk above in a process of its own and checks its pictures: the embedded database
// engine keeps thread-local data that the leak check of the GTK tests would misread.
void RunWalk(const std::string& walk, const std::vector<std::string>& shots) {
    for (const std::string& n : shots)
        ::unlink(gtk_test::PicturePath("gtk-program-" + n + ".png").c_str());
    const int child = gtk_test::StartThisProgram(
        "GtkProgramWalk." + walk, {{kChildVariable, "1"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    ASSERT_GT(child, 0);
    EXPECT_EQ(rt::WaitProcess(child), 0);
    for (const std::string& n : shots) {
        struct stat st {};
        EXPECT_EQ(::stat(gtk_test::PicturePath("gtk-program-" + n + ".png").c_str(), &st), 0) << n;
    }
}

TEST(GtkProgramScreens, RootMenuLiveParametersAndFaults) {
    RunWalk("RootMenuLiveParametersAndFaults",
            {"root-menu", "ecu-identification", "live-parameters", "injection-faults"});
}
TEST(GtkProgramScreens, MeasurementGraph) { RunWalk("MeasurementGraph", {"recording", "graph"}); }
TEST(GtkProgramScreens, NewVehicleForm) { RunWalk("NewVehicleForm", {"new-vehicle-form"}); }
TEST(GtkProgramScreens, FaultReportPrintQuestion) {
    RunWalk("FaultReportPrintQuestion", {"memorised-traces", "print-question", "fault-report", "printed"});
}
TEST(GtkProgramScreens, VehiclePage) { RunWalk("VehiclePage", {"vehicle-page"}); }
TEST(GtkProgramScreens, FaultReportWhoseWebProcessEndsAsItStarts) {
    RunWalk("FaultReportWhoseWebProcessEndsAsItStarts", {"report-web-process-lost", "report-left"});
}
TEST(GtkProgramScreens, LiveGraphWhoseNetworkProcessEndsAsItStarts) {
    RunWalk("LiveGraphWhoseNetworkProcessEndsAsItStarts", {"live-graph-no-network"});
}
TEST(GtkProgramScreens, LiveGraphWhoseWebProcessEndsAsItStarts) {
    RunWalk("LiveGraphWhoseWebProcessEndsAsItStarts", {"live-graph-web-process-lost", "live-graph-shown"});
}
TEST(GtkProgramScreens, StoredReports) { RunWalk("StoredReports", {"stored-reports"}); }
TEST(GtkProgramScreens, PumpQuestionFirstMoments) { RunWalk("PumpQuestionFirstMoments", {}); }

// The whole program on the real clock, on a display server of this test's own, sends a quality
// sheet to a server that greets and then says nothing; once the server is silent on the
// connection, the technician presses F1 (through the display's server), or the display's server
// ends. F1: the server sees the connection closed, and the form comes back. The display lost: the
// program ends in order (status 0, the session trace ended). Both at once: within 10 s, where a
// send that went on would hold the connection until the server's silence ran out (kMailSilenceMs,
// 30 s from the greeting); a loaded machine takes a few seconds at most for either. The program
// runs in a process of its own.
void RunSheetSend(const std::string& end) {
    TestInstallation inst;
    XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(static_cast<int>(kWaitMs), error)) << error;
    SmtpSink sink(inst.Root());
    sink.SayNothing(SmtpSink::Silence::AfterTheGreeting);
    const int child = gtk_test::StartThisProgram("GtkProgramWalk.QualitySheetSend",
                                                 {
                                                     {kChildVariable, "1"},
                                                     {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"},
                                                     {gtk_test::kGivenDisplayVariable, server.Display()},
                                                     {kSheetPort, std::to_string(sink.Port())},
                                                     {kSheetCertificate, sink.CertificateFile()},
                                                     {kSheetOut, inst.Root()},
                                                     {kSheetEnd, end},
                                                 });
    ASSERT_GT(child, 0);

    using Clock = std::chrono::steady_clock;
    constexpr uint64_t kAtOnceMs = 10000;
    auto elapsedMs = [](Clock::time_point since) {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
    };
    int status = -1;
    bool exited = false;
    auto childEnded = [&] {
        if (!exited && ::waitpid(child, &status, WNOHANG) == child) exited = true;
        return exited;
    };
    // Waits (real time) until `met`, at most `ms`, while the program runs.
    auto waitUntil = [&](const std::function<bool()>& met, uint64_t ms) {
        const Clock::time_point start = Clock::now();
        while (!met()) {
            if (elapsedMs(start) > ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    // The walk to the send has the deadlines of its own script (the program's side ends when one
    // passes): this bound only guards against a side that hangs.
    const bool reached =
        waitUntil([&] { return sink.Holding() || sink.ConnectionsEnded() > 0 || childEnded(); }, 5 * kWaitMs);
    if (!reached || exited) {
        if (!exited) ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the send never reached the server";
    }
    ASSERT_FALSE(childEnded()) << "the program ended during the send";
    ASSERT_EQ(sink.ConnectionsEnded(), 0) << "the server let the connection go";
    if (end == "key") {
        const std::string xid = inst.ReadFile("xid");
        const char* display = std::getenv("DISPLAY");
        const std::string ownDisplay = display ? display : "";
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        {
            gtk_test::ServerInput input;
            if (display)
                ::setenv("DISPLAY", ownDisplay.c_str(), 1);
            else
                ::unsetenv("DISPLAY");
            EXPECT_TRUE(input.Focus(std::stoul(xid)));
            EXPECT_TRUE(input.Keys({"F1"}));
            const Clock::time_point pressed = Clock::now();
            EXPECT_TRUE(waitUntil([&] { return sink.ConnectionsEnded() >= 1; }, 10000));
            EXPECT_LT(elapsedMs(pressed), kAtOnceMs) << "the connection still open 10 s after F1";
            EXPECT_TRUE(waitUntil(childEnded, kWaitMs));
        }
        EXPECT_EQ(inst.ReadFile("back"), "Injection") << "the form came back with what was typed";
    } else {
        const Clock::time_point lost = Clock::now();
        server.Stop(5000);
        EXPECT_TRUE(waitUntil(childEnded, 10000));
        EXPECT_LT(elapsedMs(lost), kAtOnceMs) << "the program still running 10 s after the display was lost";
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(GtkProgramScreens, QualitySheetSendStoppedByF1ClosesTheConnectionAtOnce) { RunSheetSend("key"); }
TEST(GtkProgramScreens, QualitySheetSendEndsInOrderWhenTheDisplayIsLost) { RunSheetSend("display"); }

} // namespace
