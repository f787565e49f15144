// The global test of the root menu on the whole program, as a technician walks it: the vehicle
// type comes from the desktop, every family of the tree is read from the simulation and shown on
// the global-test screen with its identification line, and Enter opens the diagnosis of the
// family chosen.
#include "fault_report.h"
#include "walk.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "runtime/text.h"

#include "cards/TestGlobal.h"
#include "faults/CGlobalTestForm.h"
#include "framework/gdi.h"
#include "runtime/paths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

class RootGlobalTestTest : public walk::DemoWalkTest {
protected:
    // The global-test screen once every family is read: its keys are on the bar.
    static bool Read(const std::string& screen) {
        const size_t form = screen.find("[CGlobalTestForm");
        return form != std::string::npos && screen.find("Entrée Valider", form) != std::string::npos;
    }

    // Walks to the global test, presses F11 once every family is read, and keeps the report's page
    // (Windows-1252) and XML (UTF-8) as they are while the report is shown; F1 leaves it, and the
    // program ends.
    void ReadTheCompleteReport(std::string& page, std::string& xml) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
        Press(VK_F11);
        WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
            std::string path = window.getFile();
            std::replace(path.begin(), path.end(), '\\', '/');
            page = rt::Utf8ToCp1252(inst.ReadFile(path));
            xml = inst.ReadFile(path.substr(0, path.size() - 4) + ".xml");
        });
        Press(VK_F1);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
};

TEST_F(RootGlobalTestTest, EveryFamilyIsReadAndShownThenEnterOpensTheDiagnosisOfTheFamilyChosen) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::string screen;
    Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
    Display().Do("read the screen", [this, &screen] {
        const std::string text = Display().ScreenText();
        screen = text.substr(text.find("[CGlobalTestForm"));
    });
    // The reading leaves the last family read chosen.
    Press(VK_RETURN);
    SeeAndPress("Diagnostic des coussins gonflables.", VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    // Each family's ECU fits the demo vehicle, identified as ZK (whose injection has a label of its
    // own): its line names the vehicle, the injection its ECU (NRC16) and engine, with no
    // placeholder for the ECUs that the simulation leaves unnamed.
    for (const char* line :
         {"Injection diesel haute pression\n  DEMO BERLINE NRC16  QV10\n", "Antiblocage des roues\n  DEMO BERLINE  \n",
          "Boîtier de servitude intelligent\n  DEMO BERLINE  \n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(screen.find("UNDEFINED"), std::string::npos) << screen;
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// A family that the tree hides is read with the others: with faults present it takes its line
// on the screen, as F8 prints it and F11 reports it; without faults it is neither listed nor
// printed. Its line offers no Enter (the tree gives it no diagnosis of its own): Enter keeps the
// screen there, and the line above offers Enter again and opens its family's diagnosis.
class HiddenFamilyTest : public RootGlobalTestTest {
protected:
    // The demo's global test with the airbag family hidden by its tree; the airbag ECU reports no
    // fault unless asked.
    void HideTheAirbag(bool withFaults) {
        const std::string treeName = "DATA/MENU/00/menu0040.S";
        std::string tree = inst.ReadFile(treeName);
        const std::string shown = "<tgfamille nomfamille=AIRBAG nomfic=menu0046>";
        const size_t at = tree.find(shown);
        ASSERT_NE(at, std::string::npos) << tree;
        tree.replace(at, shown.size(), "<tgfamille nomfamille=AIRBAG cachee=oui>");
        inst.WriteFile(treeName, tree);
        if (withFaults) return;
        std::string config = inst.ReadFile("SIMU/config.com");
        const size_t airbag = config.find("Famille= AIRBAG");
        const size_t faults = config.find("LectureDef= 31xC", airbag);
        ASSERT_NE(faults, std::string::npos) << config;
        config.replace(faults, 16, "LectureDef=");
        inst.WriteFile("SIMU/config.com", config);
    }

    // The global test's part of the screen.
    std::string FormText() {
        const std::string text = Display().ScreenText();
        const size_t form = text.find("[CGlobalTestForm");
        return form == std::string::npos ? std::string() : text.substr(form);
    }

    // Walks to the global test and waits until every family is read and the technician chooses.
    void ReachTheChoice() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        Display().WaitFor("every family read", [] {
            const auto* form = screen::TopWindowAs<CGlobalTestForm>();
            return form && form->getSelectionMode() == 1;
        });
    }

    // The families of the F8 print, by their labels (the lines that name no reading).
    std::vector<std::string> PrintedFamilies(const std::vector<std::string>& labels) {
        std::vector<std::string> printed;
        if (Display().PrintJobs().empty()) return printed;
        for (const auto& line : Display().PrintJobs().back().lines)
            for (const std::string& label : labels)
                if (line.text == "    " + label) printed.push_back(label);
        return printed;
    }

    const std::vector<std::string> m_Labels = {"Injection diesel haute pression", "Antiblocage des roues",
                                               "Boîtier de servitude intelligent", "Climatisation régulée d'habitacle",
                                               "Coussins gonflables"};
};

TEST_F(HiddenFamilyTest, AHiddenFamilyWithFaultsIsListedAsItIsPrintedAndOffersNoEnter) {
    HideTheAirbag(true);
    ReachTheChoice();
    std::string atTheAirbag, above, after;
    bool airbagChosen = false;
    Display().Do("the screen at the airbag", [&, this] {
        atTheAirbag = FormText();
        const auto* form = screen::TopWindowAs<CGlobalTestForm>();
        const ResultatTestGlobal* family = form ? form->getResFamille(form->getActiveItem()) : nullptr;
        airbagChosen = family && family->famille == "AIRBAG";
    });
    Press(VK_F8);
    Press(VK_RETURN); // not taken on the hidden family's line
    Display().Do("the screen after Enter", [&, this] { after = FormText(); });
    Press(VK_UP);
    Display().Do("the screen at the air conditioning", [&, this] { above = FormText(); });
    Press(VK_RETURN);
    SeeAndPress("Diagnostic de la climatisation", VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The reading ends on the last family, the hidden one, listed with its faults.
    EXPECT_TRUE(airbagChosen);
    EXPECT_NE(atTheAirbag.find("Coussins gonflables\n"), std::string::npos) << atTheAirbag;
    const size_t airbag = atTheAirbag.find("Coussins gonflables");
    ASSERT_NE(airbag, std::string::npos) << atTheAirbag;
    EXPECT_NE(atTheAirbag.find(GetDicoPhrase(20197), airbag), std::string::npos) << atTheAirbag;
    EXPECT_EQ(atTheAirbag.find("Entrée Valider"), std::string::npos) << atTheAirbag;
    EXPECT_NE(after.find("Coussins gonflables"), std::string::npos) << "Enter kept the screen\n" << after;
    EXPECT_NE(above.find("Entrée Valider"), std::string::npos) << above;
    EXPECT_EQ(PrintedFamilies(m_Labels), m_Labels);
}

TEST_F(HiddenFamilyTest, AHiddenFamilyWithoutFaultsIsNeitherListedNorPrinted) {
    HideTheAirbag(false);
    ReachTheChoice();
    std::string screen;
    Display().Do("read the screen", [&, this] { screen = FormText(); });
    Press(VK_F8);
    Press(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(screen.find("Coussins gonflables"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Boîtier de servitude intelligent"), std::string::npos) << screen;
    EXPECT_EQ(PrintedFamilies(m_Labels), std::vector<std::string>(m_Labels.begin(), m_Labels.begin() + 4));
}

// Every family the test read is on the screen, and the arrows reach each one with its line in
// view: the airbag family, whose faults F8 prints and F11 reports, is one the technician can
// choose, and Enter on it opens its diagnosis. The reading leaves the last family chosen: the
// arrows go up to the first, then down again to the airbag.
TEST_F(RootGlobalTestTest, TheArrowsReachEveryFamilyTheTestReadWithItsLineOnTheScreen) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
    std::vector<std::string> read, withoutPicture;
    Display().Do("the families read", [&read, &withoutPicture] {
        const auto* form = screen::TopWindowAs<CGlobalTestForm>();
        for (int i = 0; form && i < form->getNbFamilles(); ++i)
            if (const ResultatTestGlobal* family = form->getResFamille(i)) {
                read.push_back(family->libelle);
                // Each line shows its family's picture, not the grey square of a missing one.
                const std::unique_ptr<TBitmap> picture =
                    rt::FileExists(family->image) ? TBitmap::FromFile(family->image) : nullptr;
                if (!picture || !picture->IsOK()) withoutPicture.push_back(family->famille + " " + family->image);
            }
    });
    // The family highlighted after each arrow, when its line is on the screen.
    std::vector<std::string> reached;
    auto note = [this, &reached] {
        Display().Do("the family highlighted", [this, &reached] {
            const auto* form = screen::TopWindowAs<CGlobalTestForm>();
            const ResultatTestGlobal* family = form ? form->getResFamille(form->getActiveItem()) : nullptr;
            if (!family) return;
            const std::string text = Display().ScreenText();
            const size_t shown = text.find("[CGlobalTestForm");
            if (shown != std::string::npos && text.find(family->libelle, shown) != std::string::npos &&
                std::find(reached.begin(), reached.end(), family->libelle) == reached.end())
                reached.push_back(family->libelle);
        });
    };
    note();
    for (UINT arrow : {VK_UP, VK_UP, VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}) {
        Press(arrow);
        note();
    }
    Press(VK_RETURN);
    SeeAndPress("Diagnostic des coussins gonflables.", VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(read, (std::vector<std::string>{"Injection diesel haute pression", "Antiblocage des roues",
                                              "Boîtier de servitude intelligent", "Climatisation régulée d'habitacle",
                                              "Coussins gonflables"}));
    EXPECT_EQ(withoutPicture, std::vector<std::string>{});
    std::sort(read.begin(), read.end());
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, read);
}

// The family chosen before F11 is still chosen when the report is left: Enter opens its diagnosis.
TEST_F(RootGlobalTestTest, TheFamilyChosenStaysChosenAfterTheCompleteReport) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
    std::vector<std::string> chosen;
    auto note = [this, &chosen] {
        Display().Do("the family chosen", [&chosen] {
            const auto* form = screen::TopWindowAs<CGlobalTestForm>();
            const ResultatTestGlobal* family = form ? form->getResFamille(form->getActiveItem()) : nullptr;
            chosen.push_back(family ? family->famille : "(none)");
        });
    };
    Press(VK_UP);
    note();
    Press(VK_F11);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
    Display().WaitFor("the test on top again", [] { return screen::TopWindowAs<CGlobalTestForm>() != nullptr; });
    note();
    Press(VK_RETURN);
    SeeAndPress("Diagnostic de la climatisation", VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(chosen, (std::vector<std::string>{"CLIM", "CLIM"}));
}

// The complete re-read and its report name the program and the road in their header, as the global
// test's screen does, not the frame's caption alone.
TEST_F(RootGlobalTestTest, TheCompleteReportShowsTheProgramsHeading) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
    std::string testTitle, testSubtitle, reportTitle, reportSubtitle;
    std::vector<std::string> drawn;
    Display().Do("the test's header", [&] {
        const auto* form = screen::TopWindowAs<CGlobalTestForm>();
        testTitle = form->GetShownTitle();
        testSubtitle = form->GetShownSubtitle();
    });
    Press(VK_F11);
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) {
        reportTitle = report.GetShownTitle();
        reportSubtitle = report.GetShownSubtitle();
        drawn = Display().WindowTexts(report.GetHandle());
    });
    Press(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(testTitle, "RZ2000");
    EXPECT_EQ(testSubtitle, "Test global du véhicule et diagnostic système.");
    EXPECT_EQ(reportTitle, testTitle);
    EXPECT_EQ(reportSubtitle, testSubtitle);
    for (const std::string& text : {testTitle, testSubtitle})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

// F11 re-reads the ECUs that have faults and reports them: each fault with its method code, the
// label the fault database gives it (the label the diagnosis shows, with its status phrase), its
// status and where it was seen; the injection ECU under its name.
TEST_F(RootGlobalTestTest, TheCompleteReReadsReportGivesEachFaultItsCodeLabelStatusAndLocalisation) {
    std::string page, xml;
    ReadTheCompleteReport(page, xml);

    const std::vector<std::string> headings = faultreport::Headings(page);
    ASSERT_FALSE(headings.empty()) << page;
    EXPECT_EQ(headings[0], "INJ (NRC16)") << page;
    // The ECUs the simulation leaves unnamed are named by their family alone.
    EXPECT_NE(std::find(headings.begin(), headings.end(), "ABS"), headings.end()) << page;
    EXPECT_EQ(page.find("UNDEFINED"), std::string::npos) << page;
    EXPECT_NE(xml.find("famille=\"INJ\" type=\"NRC16\""), std::string::npos) << xml;
    const std::vector<std::string> rows = faultreport::Rows(page);
    ASSERT_GE(rows.size(), 4u) << page;
    EXPECT_EQ(
        std::vector<std::string>(rows.begin(), rows.begin() + 4),
        (std::vector<std::string>{"21A | Défaut de signal. Défaut permanent. | Permanent | Local",
                                  "22B | Défaut de circuit. Défaut permanent. | Permanent | Local",
                                  "31C | Défaut de court-circuit. Défaut permanent distant. | Permanent | Distant",
                                  "40D | Défaut fugitif. | Fugitif | Local"}))
        << page;
    // Every fault of every ECU has its label.
    EXPECT_EQ(page.find("sans libellé"), std::string::npos) << page;
    EXPECT_EQ(xml.find("66206"), std::string::npos) << xml;
}

// The report the technician files says what it is and names each fault in words: its XML holds
// the labels as the diagnosis shows them, not the phrase references they were read as, and the
// title of the road that led to it, which heads the page too.
TEST_F(RootGlobalTestTest, TheCompleteReReadsReportIsTitledAndHoldsTextsNotPhraseReferences) {
    std::string page, xml;
    ReadTheCompleteReport(page, xml);
    const std::string report = rt::Utf8ToCp1252(xml);
    EXPECT_FALSE(std::regex_search(report, std::regex("@[Pp][0-9]"))) << report;
    EXPECT_NE(report.find("<libelle>Défaut de signal. Défaut permanent.</libelle>"), std::string::npos) << report;
    EXPECT_EQ(faultreport::XmlTitle(report), "Test global") << report;
    EXPECT_EQ(faultreport::Title(page), "Test global") << page;
}

} // namespace
