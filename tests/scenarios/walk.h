// A technician's walk through the whole program on a copy of the demo installation, started as
// the diagnostic desktop starts it: the screens of the main window are read and answered by the
// headless display's script.
#pragma once

#include "shell/mirvanApp.h"

#include "assist/CTracePrinter.h"
#include "assist/TEvSaisieIdClient.h"
#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "faults/CLectureDefautsForm.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/print.h"
#include "forms/selection.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "pvn/CGestionPVN.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/TEvIdPVN.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace walk {

// The desktop's label list of the demo, as the desktop passes it on the command line.
inline std::string LauncherList() {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/demo/launcher.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string list = text.str();
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}

class DemoWalkTest : public ScreenTest {
protected:
    void SetUp() override {
        // The report manager lives as long as the process: each walk starts as a new program does.
        CGestionPVN::freeInstance();
        // A walk quit in the middle of its session left this process's running trace open, which
        // no new program finds open.
        if (IsTraceRunning()) EndTrace(0);
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        // No run may hang: a budget of virtual time and of messages ends it as a failure.
        Display().SetBudget(10 * 60 * 1000, 200000);
    }

    void TearDown() override { g_bTraceDialog = 0; }

    // The running session trace as the detailed print lays it out, one line an element, the
    // ends of the lines' blanks taken off: in the language of the dictionary given (the trace's
    // own when none), under the title and subtitle given.
    static std::vector<std::string> PrintedRunningTrace(const std::string& dictionary = "",
                                                        const std::string& title = "Titre",
                                                        const std::string& subtitle = "Sous-titre") {
        std::vector<std::string> lines;
        if (Print(0, 0) == 0) return lines;
        CSetPrintElement set;
        CTracePrinter printer(nullptr, title, subtitle);
        printer.PrintTraceFile(&set, 1, dictionary.c_str(), 0, "", 1, "");
        EndPrint();
        for (int i = 0; i < set.NbPrintElements(); ++i)
            lines.push_back(Trimmed(set[i].GetTexte()));
        return lines;
    }
    // The detailed print of the running trace at this point of the walk, laid out as
    // PrintedRunningTrace lays it out; then the program quits.
    std::vector<std::string> PrintTheRunningTraceThenEnd(const std::string& dictionary = "",
                                                         const std::string& title = "Titre",
                                                         const std::string& subtitle = "Sous-titre") {
        std::vector<std::string> lines;
        Display().Do("print the running trace and quit", [&lines, dictionary, title, subtitle] {
            lines = PrintedRunningTrace(dictionary, title, subtitle);
            PostQuitMessage(0);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        return lines;
    }
    // The lines of print job `index` of `jobs`, trimmed.
    std::vector<std::string> PrintedJob(size_t index, size_t jobs) {
        std::vector<std::string> lines;
        EXPECT_EQ(Display().PrintJobs().size(), jobs);
        if (Display().PrintJobs().size() <= index) return lines;
        for (const rt::PrintedLine& line : Display().PrintJobs()[index].lines)
            lines.push_back(Trimmed(line.text));
        return lines;
    }
    // The lines one a row, for the failure messages.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
    // How many lines begin with the text.
    static size_t Starting(const std::vector<std::string>& lines, const std::string& head) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
    }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
            text.pop_back();
        return text;
    }

    // Runs the program with the desktop's label list (with "noTrace" before it when asked, and the
    // vehicle's serial number and code when given).
    int Run() {
        std::string program = "rz2000";
        std::string noTrace = "noTrace";
        std::string list = LauncherList();
        const size_t dam = list.find("ppsDAM=");
        if (!m_sSerialNumber.empty() && dam != std::string::npos) list.insert(dam + 7, m_sSerialNumber);
        if (const size_t code = list.find("ppsVehArchi="); !m_sVehicleCode.empty() && code != std::string::npos)
            list.replace(code + 12, list.find(',', code) - code - 12, m_sVehicleCode);
        std::vector<char*> argv = {program.data()};
        if (m_bNoTrace) argv.push_back(noTrace.data());
        argv.push_back(list.data());
        argv.push_back(nullptr);
        rt::win::ResetWindowSystem();
        return OwlMain(static_cast<int>(argv.size()) - 1, argv.data());
    }

    static TEvMainWindow* Main() { return g_pMirvanApp ? g_pMirvanApp->m_pEvMainWindow : nullptr; }
    // The main window's HTML page on show (a report's, a help's).
    static bool HtmlPageShown() {
        return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
    }

    // The card of a screen request of that code, waiting in the dispatcher's list.
    static IdCard* PendingScreenCard(int code) {
        if (!g_pMirvanApp || !g_pMirvanApp->m_pVoqManager) return nullptr;
        List_IdCard& list = g_pMirvanApp->m_pVoqManager->m_oListIdCard;
        for (int i = 0; i < list.GetItemsInContainer(); ++i) {
            IdCard* card = list[i];
            if (card && card->addressee == IdCard::SCREEN && card->request && card->request->code == code &&
                !card->answer)
                return card;
        }
        return nullptr;
    }

    static bool MenuShown() {
        TEvMainWindow* w = Main();
        return w && w->m_iPendingKind == 2 && w->m_pListBox->GetCount() > 0 && w->m_bWaitingForKey;
    }
    static bool UsualShown(const std::string& text) {
        TEvMainWindow* w = Main();
        if (!w || w->m_iPendingKind != 1 || !w->m_bWaitingForKey) return false;
        const auto& lines = w->GetTextZone()->GetSheet().Lines;
        for (int i = 0; i < lines.GetItemsInContainer(); ++i)
            if (lines[i] && lines[i]->find(text) != std::string::npos) return true;
        return false;
    }

    // Records the lines of the menu on show.
    void ReadMenu(Place where = Place::current()) {
        Display().WaitFor(
            "a menu", [] { return MenuShown(); }, where);
        Display().Do(
            "read the menu",
            [this] {
                std::vector<std::string> lines;
                for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
                    std::string text;
                    Main()->m_pListBox->GetString(text, i);
                    lines.push_back(text);
                }
                m_Menus.push_back(lines);
            },
            where);
    }
    // Waits for a usual cell showing the text, records that it was seen, then presses a key.
    void SeeAndPress(const std::string& text, UINT key, Place where = Place::current()) {
        Display().WaitFor(
            "a usual cell with " + text, [text] { return UsualShown(text); }, where);
        Display().Do(
            "seen " + text, [this, text] { m_Seen.push_back(text); }, where);
        Press(key, where);
    }

    // A key pressed (and released) at once, when the program next waits, whatever the screen shows:
    // a key of a burst, typed faster than anybody reads.
    void PressNow(UINT vk) {
        Display().Do("a key of the burst", [vk] {
            rt::win::PostKeyInput(vk, rt::win::DefaultCharOfKey(vk), true);
            rt::win::PostKeyInput(vk, 0, false);
        });
    }
    // Reads the lines of the box on top when it shows, then presses a key.
    void AnswerBox(UINT key, Place where = Place::current()) {
        Display().WaitFor(
            "a box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; }, where);
        Display().Do(
            "read the box",
            [this] {
                std::string text;
                for (const std::string& l : screen::TopWindowAs<TT2KBoxWindow>()->Lines())
                    text += l + "|";
                m_Boxes.push_back(text);
            },
            where);
        Press(key, where);
    }

    // From the welcome cell by the vehicle type and the complementary menu to the new-vehicle
    // report's identification form, on show.
    void ToTheReportForm(Place where = Place::current()) {
        ToComplementaryItem(9, where);
        SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN, where);
        Display().WaitFor(
            "the report's form", [] { return screen::TopWindowAs<TEvSaisieIdPVN>() != nullptr; }, where);
    }
    // On the report's form, the VIN typed, then Enter on it and on the preparer's lines as the demo
    // keeps them: on to the OPR number.
    void TypeTheReportsVin(Place where = Place::current()) {
        Type("VF7DEMO0000000002", where);
        for (int i = 0; i < 4; ++i)
            Press(VK_RETURN, where);
    }
    // The OPR number typed and entered, then Enter again: the completed form is saved.
    void CompleteTheReportForm(Place where = Place::current()) {
        Type("12000", where);
        Press(VK_RETURN, where);
        Press(VK_RETURN, where);
    }
    // A new-vehicle report made from the welcome cell: its form filled and saved, its page shown.
    void MakeAReport(Place where = Place::current()) {
        ToTheReportForm(where);
        TypeTheReportsVin(where);
        CompleteTheReportForm(where);
        Display().WaitFor(
            "the report page", [] { return HtmlPageShown(); }, where);
    }
    // From the welcome cell, the root menu's item of that text entered.
    void ChooseInRootMenu(const std::string& item, Place where = Place::current()) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN, where);
        Display().WaitFor(
            "a menu", [] { return MenuShown(); }, where);
        Display().Do(
            "choose " + item,
            [item] {
                for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
                    std::string text;
                    Main()->m_pListBox->GetString(text, i);
                    if (text == item) Main()->m_pListBox->SetSelIndex(i);
                }
            },
            where);
        Press(VK_RETURN, where);
    }
    // Waits for a menu, moves down that many items and enters.
    void ChooseInMenu(int downs, Place where = Place::current()) {
        Display().WaitFor(
            "a menu", [] { return MenuShown(); }, where);
        for (int i = 0; i < downs; ++i)
            Press(VK_DOWN, where);
        Press(VK_RETURN, where);
    }
    // From the welcome cell into the vehicle tree, then F5 and the complementary menu's item.
    void ToComplementaryItem(int item, Place where = Place::current()) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN, where);
        ChooseInMenu(0, where); // the vehicle type, which starts the session trace
        ComplementaryItemFromTheVehicle(item, where);
    }
    // From the demo vehicle's cell, F5 on the connection's cell and the complementary menu's item.
    void ComplementaryItemFromTheVehicle(int item, Place where = Place::current()) {
        SeeAndPress("Véhicule de démonstration.", VK_RETURN, where);
        SeeAndPress("Branchez l'outil", VK_F5, where);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN, where);
        ChooseInMenu(item, where);
    }
    // The detailed trace, chosen on the print menu.
    void PrintTheDetailedTrace() {
        PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN);
        Press(VK_RETURN);
    }
    // Waits for the report's page on show, then Enter keeps the report.
    void KeepTheReportPage(Place where = Place::current()) {
        Display().WaitFor(
            "the report page", [] { return HtmlPageShown(); }, where);
        Press(VK_RETURN, where);
    }

    // The demo vehicle's cell and the connection's, each entered: on to the engine lamp's question.
    void ConnectTheDemoVehicle(Place where = Place::current()) {
        SeeAndPress("Véhicule de démonstration.", VK_RETURN, where);
        SeeAndPress("Branchez l'outil", VK_RETURN, where);
    }
    // The engine lamp's question answered Oui and the injection circuit found in good order: on to
    // the end-of-trace cell, which shows the memorised traces.
    void CheckTheInjectionCircuit(Place where = Place::current()) {
        SeeAndPress("Le voyant moteur est-il allumé", VK_F3, where);
        SeeAndPress("Contrôle du circuit d'injection", VK_RETURN, where);
        SeeAndPress("Vérifiez le fusible de l'injection", VK_RETURN, where);
        SeeAndPress("Le circuit d'injection est en bon état", VK_RETURN, where);
    }
    // From the welcome cell, by the type choice, the diagnosis walked to its end cell, whose list of
    // memorised traces then shows.
    void WalkToTheMemorisedTraces(Place where = Place::current()) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN, where);
        ChooseInMenu(0, where);
        ConnectTheDemoVehicle(where);
        CheckTheInjectionCircuit(where);
    }
    // The end-of-trace cell's memorised traces left with F1, then into the injection ECU's tree,
    // whose first cell reads the ECU's zone.
    void IntoTheInjectionEcu(Place where = Place::current()) {
        PressWhenOnTop<TEvMemoTrace>(VK_F1, where);
        SeeAndPress("Contrôle terminé", VK_RETURN, where);
        SeeAndPress("Diagnostic du calculateur d'injection", VK_RETURN, where);
    }
    // From the welcome cell down the road of the root menu's item (1 the diagnosis road, 0 the type
    // choice) to the injection ECU's tree, whose first cell reads the ECU's zone.
    void WalkToTheInjectionEcu(int rootItem = 1, Place where = Place::current()) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN, where);
        ReadMenu(where);
        for (int i = 0; i < rootItem; ++i)
            Press(VK_DOWN, where);
        Press(VK_RETURN, where);
        ConnectTheDemoVehicle(where);
        CheckTheInjectionCircuit(where);
        IntoTheInjectionEcu(where);
    }
    // Waits for the injection ECU's engine parameters, which follow its identification.
    void WaitForTheEngineParameters(Place where = Place::current()) {
        Display().WaitFor(
            "the engine parameters",
            [] {
                auto* w = screen::TopWindowAs<TFenetreParam>();
                return w && IdentificationRow(0, 0) == "" && !w->getEcranParam().getParams().empty();
            },
            where);
    }
    // The injection ECU's identification, then its engine parameters, each left with F1 once shown:
    // on to the ECU's faults.
    void ToTheInjectionFaults(Place where = Place::current()) {
        Display().WaitFor(
            "the ECU's identification", [] { return IdentificationRow(0, 1) != ""; }, where);
        Press(VK_F1, where);
        WaitForTheEngineParameters(where);
        Press(VK_F1, where);
    }

    // The trace's language chosen English on the complementary menu (its item 5), the customer's
    // form and the quality sheets left with F1: back on the menu.
    void TraceInEnglish() {
        ToComplementaryItem(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_F1);
        PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // the English dictionary
        Press(VK_RETURN);
        Display().WaitFor("the quality sheet's introduction", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
        });
        Press(VK_F1);
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
        SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
        Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    }
    // The injection's faults of the fault list (the simulation's four, or as many as a driver's
    // rules give), each consulted to its tree's end.
    void ConsultEveryFault(int faults = 4) {
        for (int fault = 0; fault < faults; ++fault) {
            WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
            Press(VK_RETURN);
            SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
            SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
        }
    }

    // The workshop's setup asks for no complete fault reading: the demo vehicle, which takes it,
    // gets its faults as the fault list instead of the HTML report.
    void ListTheFaults() {
        std::string setup = inst.ReadFile("setup.ini");
        const std::string key = "ActivateLectDefComplete=1";
        const size_t at = setup.find(key);
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, key.size(), "ActivateLectDefComplete=0");
        inst.WriteFile("setup.ini", setup);
    }

    // From the welcome cell into the injection ECU's tree (menu0003), by the root menu's item (1
    // the diagnosis road, 0 the type choice), up to the engine parameters after its identification.
    void WalkToTheInjectionTree(int rootItem = 1, Place where = Place::current()) {
        WalkToTheInjectionEcu(rootItem, where);
        // The ECU's identification, once its zone is read: its rows are kept, F1 goes on to the
        // engine parameters.
        Display().WaitFor(
            "the ECU's identification", [] { return IdentificationRow(0, 1) != ""; }, where);
        Display().Do(
            "read the identification",
            [this] {
                for (size_t row = 0; IdentificationRow(row, 0) != ""; ++row)
                    m_Identification.push_back(IdentificationRow(row, 0) + " = " + IdentificationRow(row, 1));
            },
            where);
        Press(VK_F1, where);
        WaitForTheEngineParameters(where);
    }
    // Presses a key once the text window on top (the battery test's screens) shows the text, and
    // records that it was seen.
    void PressOn(const std::string& text, UINT key, Place where = Place::current()) {
        Display().WaitFor(
            "a screen showing " + text,
            [text] {
                auto* w = screen::TopWindowAs<TStandardTextWindow>();
                return w && CSentenceExpander::Expand(w->GetMessage()).find(text) != std::string::npos;
            },
            where);
        Display().Do(
            "seen " + text, [this, text] { m_Seen.push_back(text); }, where);
        Press(key, where);
    }
    // The battery tester's transfer stopped by F4: its result form, to be filled by hand, on show.
    void TesterResultByHand(Place where = Place::current()) {
        PressOn("Lancez le test sur le testeur de batterie", VK_F4, where);
        PressOn("Le résultat du testeur n'a pas été reçu", VK_RETURN, where);
        WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) {}, where);
    }
    // The battery tester's transfer stopped by F4, then "no tester result" chosen by hand.
    void NoTesterResult(Place where = Place::current()) {
        TesterResultByHand(where);
        for (int i = 0; i < 4; ++i)
            Press(VK_DOWN, where);
        Press(VK_SPACE, where);
        Press(VK_RETURN, where);
    }
    // The hydrometer's form answered "cannot decide", then the lights' test (the dipped beams on,
    // then off): on to the battery's voltage form.
    void UndecidedHydrometerAndLights(Place where = Place::current()) {
        WhenOnTop<CEvTestHydromedrieBatterie>([](CEvTestHydromedrieBatterie&) {}, where);
        for (int i = 1; i < 4; ++i)
            Press(VK_DOWN, where);
        Press(VK_SPACE, where);
        Press(VK_RETURN, where);
        PressOn("Allumez les feux de croisement", VK_RETURN, where);
        PressOn("Éteignez les feux", VK_RETURN, where);
    }
    // A label (column 0) or a value (column 1) of the identification screen on top, empty when
    // the screen on top is not the identification or its values are not read yet.
    static std::string IdentificationRow(size_t row, int column) {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        if (!w) return {};
        const auto& rows = w->getEcranParam().getParams();
        if (rows.empty() || rows[0].m_strIdentifiant != "FOURNISSEUR" || row >= rows.size()) return {};
        const std::string& text = column == 0 ? rows[row].m_strLibelle : rows[row].m_strValeur;
        return column == 1 && text == "???" ? std::string() : text;
    }

    // The VIN entry of the PR-code screen, typed twice: the field starts with what the program
    // knows of the VIN (`shown`: "VF" from the vehicle, or the whole VIN once it was entered); the
    // technician types the rest of `vin` and enters, on both entries.
    void EnterTheVinTwice(const std::string& vin, const std::string& shown = "VF", Place where = Place::current()) {
        const std::string rest = vin.substr(shown.size());
        const std::string field = "VIN [" + shown + std::string(17 - shown.size(), '_') + "]";
        auto showing = [this](const std::string& text) { return ScreenText().find(text) != std::string::npos; };
        Display().WaitFor(
            "the VIN entry", [showing, field] { return showing(field); }, where);
        if (!rest.empty()) Type(rest, where);
        Press(VK_RETURN, where);
        Display().WaitFor(
            "the second VIN entry",
            [showing, field] { return showing("Saisissez le VIN une seconde fois.") && showing(field); }, where);
        if (!rest.empty()) Type(rest, where);
        Press(VK_RETURN, where);
    }

    bool m_bNoTrace = false;     // "noTrace" before the label list
    std::string m_sSerialNumber; // the desktop's serial number of the vehicle, when given
    std::string m_sVehicleCode;  // the desktop's vehicle code, in place of the demo's, when given
    std::vector<std::vector<std::string>> m_Menus;
    std::vector<std::string> m_Seen;
    std::vector<std::string> m_Boxes;
    std::vector<std::string> m_Identification; // the ECU's identification, "label = value"
};

} // namespace walk
