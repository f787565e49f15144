// The new-vehicle preparation from the root menu, as a new technician starts it: the tree takes
// the desktop's vehicle and identifies it, so that the identification form shows the vehicle and
// its VIN; F1 leaves the form back to the tree, and a completed form keeps the preparer's identity
// even in a folder that does not exist yet. Walked to its end (battery test, damages, report), the
// preparation lands its report in the reports' folder with what was typed and measured.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "forms/selection.h"
#include "phrases/phrases.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "support/zip_content.h"
#include "tracelib/tracelib.h"
#include "winlib/fichequalite.h"
#include "winlib/htmlwindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kPreparation = "Préparation du véhicule neuf";

class PvnPreparationTest : public walk::DemoWalkTest {
protected:
    // From the welcome cell to the identification form; reads its lines and its F1 key.
    void ToTheIdentificationForm() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ReadMenu();
        ChooseInMenu(2);
        SeeAndPress(kPreparation, VK_RETURN);
        ReadTheForm();
    }
    void ExpectTheVehicleOnTheForm() {
        ASSERT_FALSE(m_Menus.empty());
        ASSERT_GT(m_Menus[0].size(), 2u);
        EXPECT_EQ(m_Menus[0][2], "Préparation du véhicule neuf.");
        ASSERT_EQ(m_Lines.size(), 6u);
        EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_Vehicule], "DEMO BERLINE") << "the desktop's vehicle";
        EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_VIN], "VF7ZKBERL00000001") << "the identified vehicle's VIN";
        EXPECT_TRUE(m_bPrevious) << "F1 is on the key bar";
    }
    // The preparer's identity kept in a folder of its own, empty: the form starts with empty lines.
    void NewPreparerFolder() {
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find("PathPreservedFiles=PRESERVE\\");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("PathPreservedFiles=PRESERVE\\").size(), "PathPreservedFiles=ATELIER\\PVN\\");
        inst.WriteFile("setup.ini", setup);
    }
    // The identification form's lines, whether F1 is on its key bar and its current line.
    void ReadTheForm() {
        WhenOnTop<TEvSaisieIdPVN>([this](TEvSaisieIdPVN& form) {
            m_Lines.clear();
            for (int i = 0; i < form.GetNbChamps(); ++i)
                m_Lines.push_back(form.GetValeur(i));
            m_bPrevious = form.IsKeyVisible(0) != 0;
            m_iLine = form.GetLigneCourante();
        });
    }
    // The preparer's surname, first name and site, then the OPR number, each entered; Enter again
    // completes the form.
    void IdentifyThePreparer() {
        for (const char* value : {"DUPONT", "Marie", "Atelier Nord", "12000"}) {
            Type(value);
            Press(VK_RETURN);
        }
        Press(VK_RETURN);
    }
    // The ignition prompt of the demo's vehicle, whose position cannot be detected.
    void Ignition(const std::string& prompt) {
        PressOn(prompt, VK_RETURN);
        PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    }
    // From the root menu through the identification and the battery test to the damage form.
    void ToTheDamageForm() {
        NewPreparerFolder();
        ToTheIdentificationForm();
        IdentifyThePreparer();
        TheBatteryTest();
        WhenOnTop<TEvSaisieDamage>([](TEvSaisieDamage&) {});
    }
    // The battery test: the ignition off, the tester's transfer stopped with F4, the results
    // entered by hand: no tester result, a hydrometer that cannot decide, then the voltage.
    void TheBatteryTest() {
        Ignition("Coupez le contact");
        PressOn("Branchez le testeur de batterie", VK_RETURN);
        NoTesterResult();
        UndecidedHydrometerAndLights();
        // F7 on the voltage form, refused: the form stays and takes the voltage.
        PressWhenOnTop<CEvSaisieTentionBatterie>(VK_F7);
        AnswerBox(VK_F4);
        WhenOnTop<CEvSaisieTentionBatterie>([this](CEvSaisieTentionBatterie&) { m_bVoltageFormStayed = true; });
        Type("12,6");
        Press(VK_RETURN);
        TheEndOfTheBatteryTest();
    }
    void TheEndOfTheBatteryTest() {
        PressOn("Mettez le contact pour la suite de la préparation", VK_RETURN);
        Ignition("Remettez le contact");
    }
    // The damage codes typed on the damage form, each entered.
    void TypeTheDamageCodes(std::initializer_list<const char*> codes) {
        for (const char* code : codes) {
            Type(code);
            Press(VK_RETURN);
        }
    }
    // The damage codes typed on the damage form, then F3: the report is shown and kept, and the
    // preparation's end cell entered; its trace is then offered to be kept.
    void FinishThePreparation(std::initializer_list<const char*> codes) {
        TypeTheDamageCodes(codes);
        Press(VK_F3);
        KeepTheReportPage();
        SeeAndPress("Fin de la préparation du véhicule neuf", VK_RETURN);
    }
    // A whole preparation with no damage code, its trace left unkept (F1): back on the root menu,
    // which comes back on the preparation's item.
    void PreparedThenBackOnTheRootMenu() {
        ToTheDamageForm();
        FinishThePreparation({});
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        Display().WaitFor("the root menu", [] { return MenuShown(); });
    }
    // The trace offered on the way back left unkept (F1) and the root menu read; then the program
    // quits.
    void BackOnTheRootMenuThenEnd() {
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        ReadMenu();
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    // From F3 on the damage form: the report is shown and kept, the preparation ends there and the
    // program quits.
    void KeepTheReportAndEnd() {
        KeepTheReportPage();
        Display().WaitFor("the end of the preparation",
                          [] { return UsualShown("Fin de la préparation du véhicule neuf"); });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    // From F3 on the damage form: the report is shown and kept; answers its text.
    std::string TheReportKept() {
        KeepTheReportAndEnd();
        std::string report;
        for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
            if (name.find("VF7ZKBERL00000001") != std::string::npos) report = inst.ReadFile("CR/PVN/" + name);
        return report;
    }
    std::vector<std::string> m_Lines;
    bool m_bPrevious = false;
    int m_iLine = -1;
    bool m_bVoltageFormStayed = false;
};

TEST_F(PvnPreparationTest, TheFormShowsTheVehicleAndF1LeavesItBackToTheTree) {
    ToTheIdentificationForm();
    Press(VK_F1);
    // Back through the tree's cells to the root menu.
    SeeAndPress("Identification du véhicule", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1);
    SeeAndPress(kPreparation, VK_F1);
    // The road left, its trace is offered to be kept before the root menu comes back.
    BackOnTheRootMenuThenEnd();
    ExpectTheVehicleOnTheForm();
    ASSERT_EQ(m_Menus.size(), 2u);
    EXPECT_EQ(m_Menus[1], m_Menus[0]) << "back on the root menu";
}

// The identification form names the program and the preparation in its header, as the main
// window does over the tree.
TEST_F(PvnPreparationTest, TheFormShowsTheProgramsHeading) {
    std::string mainTitle, mainSubtitle, formTitle, formSubtitle;
    std::vector<std::string> drawn;
    ToTheIdentificationForm();
    WhenOnTop<TEvSaisieIdPVN>([&](TEvSaisieIdPVN& form) {
        mainTitle = Main()->GetTitle();
        mainSubtitle = Main()->GetSubtitle();
        formTitle = form.GetShownTitle();
        formSubtitle = form.GetShownSubtitle();
        drawn = Display().WindowTexts(form.GetHandle());
    });
    Press(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(mainTitle, "RZ2000");
    EXPECT_FALSE(mainSubtitle.empty());
    EXPECT_EQ(formTitle, mainTitle);
    EXPECT_EQ(formSubtitle, mainSubtitle);
    for (const std::string& text : {mainTitle, mainSubtitle})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

TEST_F(PvnPreparationTest, ACompletedFormKeepsThePreparerInAFolderMadeForIt) {
    NewPreparerFolder();
    ToTheIdentificationForm();
    // Surname, first name and site, then the OPR number; Enter again on it completes the form, as
    // the help says once the number is typed.
    std::vector<std::string> helps;
    for (const char* value : {"DUPONT", "Marie", "Atelier Nord", "12000"}) {
        Type(value);
        Press(VK_RETURN);
        WhenOnTop<TEvSaisieIdPVN>([&helps](TEvSaisieIdPVN& form) { helps.push_back(form.GetHelpText()); });
    }
    Press(VK_RETURN);
    Display().WaitFor("the preparer kept", [] { return rt::FileExists("ATELIER\\PVN\\infopvn.ini"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ExpectTheVehicleOnTheForm();
    EXPECT_EQ(m_iLine, TEvSaisieIdPVN::ePVN_NomPreparateur) << "the form starts on the first empty line";
    const std::string confirm = "Appuyez de nouveau sur Entrée pour confirmer l'identification.";
    ASSERT_EQ(helps.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(helps[i].find(confirm), std::string::npos) << i << ": " << helps[i];
    EXPECT_EQ(helps[3], confirm);
    const std::string file = "ATELIER\\PVN\\infopvn.ini";
    EXPECT_EQ(rt::ProfileString("IDPVN", "NOM", "", file), "DUPONT");
    EXPECT_EQ(rt::ProfileString("IDPVN", "PRENOM", "", file), "Marie");
    EXPECT_EQ(rt::ProfileString("IDPVN", "SITE", "", file), "Atelier Nord");
}

} // namespace

namespace {

TEST_F(PvnPreparationTest, WhatIsTypedStaysWhenTheCursorMoves) {
    NewPreparerFolder();
    ToTheIdentificationForm();
    // Typed, then left with the arrows, never with Enter.
    Type("DUPONT");
    Press(VK_DOWN);
    Type("Marie");
    Press(VK_DOWN);
    Type("Atelier&Nord");
    Press(VK_DOWN);
    Type("12000");
    Press(VK_UP);
    Press(VK_UP);
    ReadTheForm();
    // Back down to the OPR number, where one Enter completes the form.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    Display().WaitFor("the preparer kept", [] { return rt::FileExists("ATELIER\\PVN\\infopvn.ini"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(m_Lines.size(), 6u);
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_NomPreparateur], "DUPONT");
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_PrenomPreparateur], "Marie");
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_Site], "Atelier+Nord") << "kept as Enter keeps it";
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_NumeroOPR], "12000");
    EXPECT_EQ(m_iLine, TEvSaisieIdPVN::ePVN_PrenomPreparateur);
    const std::string file = "ATELIER\\PVN\\infopvn.ini";
    EXPECT_EQ(rt::ProfileString("IDPVN", "NOM", "", file), "DUPONT");
    EXPECT_EQ(rt::ProfileString("IDPVN", "SITE", "", file), "Atelier+Nord");
}

TEST_F(PvnPreparationTest, TheWholePreparationLandsItsReport) {
    ToTheDamageForm();
    // Two damage codes, then F3; the finished report, shown and kept.
    TypeTheDamageCodes({"RAYURE1", "CHOC2"});
    Press(VK_F3);
    KeepTheReportAndEnd();
    EXPECT_TRUE(m_bVoltageFormStayed) << "a refused F7 leaves the voltage form on show";
    ASSERT_EQ(m_Boxes.size(), 1u);

    std::string report;
    int reports = 0;
    for (const std::string& name : rt::ListFolder("CR\\PVN\\")) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
        ++reports;
        if (name.find("VF7ZKBERL00000001") != std::string::npos) report = inst.ReadFile("CR/PVN/" + name);
    }
    EXPECT_EQ(reports, 2) << "the demo's stored report and this one";
    ASSERT_FALSE(report.empty()) << "no report of the prepared vehicle in CR/PVN";
    for (const char* part :
         {"<NomPreparateur>DUPONT</NomPreparateur>", "<Site>Atelier Nord</Site>",
          "<ECB_Tension_Batterie>12.600000</ECB_Tension_Batterie>", "<ECB_Synthese>OK</ECB_Synthese>", "<DOMMAGES>",
          "<CodeDommage>RAYURE1</CodeDommage>", "<CodeDommage>CHOC2</CodeDommage>"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    for (const std::string& name : rt::ListFolder("CR\\BAT\\"))
        EXPECT_EQ(name.find(".xml"), std::string::npos) << "the battery test belongs to the preparation's report";
}

// The preparation has no end-of-trace cell: walked to its end and back to the root menu, its
// trace is offered to be kept before the menu comes, and F2 memorises it with what the preparer
// typed.
TEST_F(PvnPreparationTest, TheFinishedPreparationOffersItsTraceBeforeTheRootMenu) {
    ToTheDamageForm();
    FinishThePreparation({"RAYURE1"});
    std::string offered;
    WhenOnTop<TEvMemoTrace>([&offered](TEvMemoTrace& w) { offered = w.GetItem(0); });
    Press(VK_DOWN);
    Press(VK_F2);
    Press(VK_F1);
    ReadMenu();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(offered, "Trace de la session en cours");
    rt::tracelib::TraceFile memorised;
    ASSERT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::MemorisedTracePath(1), memorised));
    auto holds = [&memorised](const std::string& text) {
        return std::any_of(
            memorised.records.begin(), memorised.records.end(),
            [&text](const rt::tracelib::TraceRecord& r) { return r.text.find(text) != std::string::npos; });
    };
    for (const char* typed : {"DUPONT", "Marie", "Atelier Nord"})
        EXPECT_TRUE(holds(typed)) << typed;
}

// Two preparations of the same vehicle in one run: the second one's damage form starts empty, and
// its report holds none of the first one's codes.
TEST_F(PvnPreparationTest, ASecondPreparationOfTheSameVehicleStartsWithoutTheFirstOnesDamages) {
    Display().SetBudget(20 * 60 * 1000, 400000); // two preparations, each with its battery test
    ToTheDamageForm();
    FinishThePreparation({"RAYURE1", "CHOC2"});
    // The first one's trace offered on the way back to the root menu, and left as it is.
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
    Press(VK_F1);
    // The second preparation, from the root menu where the first one's end leads: the preparer is
    // known, the OPR number typed.
    ReadMenu();
    ChooseInMenu(0); // the menu comes back on the item chosen before
    SeeAndPress(kPreparation, VK_RETURN);
    ReadTheForm();
    Type("12000");
    Press(VK_RETURN);
    Press(VK_RETURN);
    TheBatteryTest();
    std::vector<std::string> rows;
    std::string subtitle = "?", help, enterKey;
    WhenOnTop<TEvSaisieDamage>([&](TEvSaisieDamage& form) {
        for (int i = 0; i < form.GetNbChamps(); ++i)
            rows.push_back(form.GetLibelleAffiche(i));
        subtitle = form.GetSubtitle();
        help = form.GetHelpText();
        enterKey = form.GetKeyText(TT2KWindow::kEnterPosition);
    });
    TypeTheDamageCodes({"RAYURE9"});
    Press(VK_F3);
    KeepTheReportAndEnd();

    EXPECT_EQ(rows, std::vector<std::string>{GetDicoPhrase(128148)}) << "the entry row alone";
    // The help names the key that validates a code as the key bar names it.
    EXPECT_EQ(enterKey, "Entrée Valider");
    EXPECT_NE(help.find("Validez chaque code avec la touche Entrée."), std::string::npos) << help;
    EXPECT_EQ(subtitle, "") << "nothing is said to come from a stored report";
    std::vector<std::string> reports;
    for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
        if (name.find("VF7ZKBERL00000001") != std::string::npos && name.find(".xml") != std::string::npos)
            reports.push_back(inst.ReadFile("CR/PVN/" + name));
    ASSERT_EQ(reports.size(), 2u);
    const std::string& first = reports[0].find("RAYURE9") == std::string::npos ? reports[0] : reports[1];
    const std::string& second = &first == &reports[0] ? reports[1] : reports[0];
    EXPECT_NE(first.find("<CodeDommage>RAYURE1</CodeDommage>"), std::string::npos) << first;
    EXPECT_NE(second.find("<CodeDommage>RAYURE9</CodeDommage>"), std::string::npos) << second;
    for (const char* code : {"RAYURE1", "CHOC2"})
        EXPECT_EQ(second.find(code), std::string::npos) << code << " carried over:\n" << second;
}

// A tester's code typed by hand on the battery test: one that is not of the tester's form is
// said, in French, with the form it must have, and stays in the box to be put right; the code
// taken reaches the report and its page.
TEST_F(PvnPreparationTest, ATesterCodeTypedByHandIsToldWhenWrongAndShownOnTheReportPage) {
    NewPreparerFolder();
    ToTheIdentificationForm();
    IdentifyThePreparer();
    Ignition("Coupez le contact");
    PressOn("Branchez le testeur de batterie", VK_RETURN);
    TesterResultByHand();
    Type("MAN-1234");
    Press(VK_RETURN);
    AnswerBox(VK_RETURN);
    std::string kept;
    WhenOnTop<CEvTestMidtronicsBatterie>([&](CEvTestMidtronicsBatterie& form) { kept = form.GetSaisie()->GetText(); });
    Press(VK_HOME);
    for (int i = 0; i < 8; ++i)
        Press(VK_DELETE);
    Type("man1234abc5678");
    Press(VK_RETURN);
    Press(VK_SPACE); // the battery good
    Press(VK_RETURN);
    Ignition("Remettez le contact");
    WhenOnTop<TEvSaisieDamage>([](TEvSaisieDamage&) {});
    Press(VK_F3);
    std::string page;
    Display().WaitFor("the report page", [] { return HtmlPageShown(); });
    Display().Do("read the page", [&page] { rt::ReadWholeFile(Main()->GetHtmlWindow()->getFile(), page); });
    const std::string report = TheReportKept();
    EXPECT_EQ(kept, "MAN-1234") << "what was typed stays to be put right";
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes[0], "Le code MAN-1234 n'est pas pris : le code du testeur compte 14 caractères, ou 7 "
                          "caractères, un tiret et 7 caractères (par exemple ABCDEFG-1234567).|");
    EXPECT_NE(report.find("<ECB_T_CODE>MAN1234-ABC5678</ECB_T_CODE>"), std::string::npos) << report;
    EXPECT_NE(page.find("MAN1234-ABC5678"), std::string::npos) << page;
    EXPECT_NE(page.find("Code du test du testeur"), std::string::npos) << page;
}

// A code typed on the entry row and left with Up, never with Enter, is taken as Enter takes it.
TEST_F(PvnPreparationTest, ADamageCodeTypedStaysWhenTheCursorMovesUp) {
    ToTheDamageForm();
    Type("RAYURE1");
    Press(VK_RETURN);
    Type("CHOC2");
    Press(VK_UP);
    std::vector<std::string> rows;
    int row = -1;
    WhenOnTop<TEvSaisieDamage>([&](TEvSaisieDamage& form) {
        for (int i = 0; i < form.GetNbChamps(); ++i)
            rows.push_back(form.GetLibelleAffiche(i));
        row = form.GetLigneCourante();
    });
    Press(VK_F3);
    const std::string report = TheReportKept();
    const std::vector<std::string> expected = {"RAYURE1", "CHOC2", GetDicoPhrase(128148)};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(row, 0) << "the cursor went up from the new code";
    for (const char* part : {"<CodeDommage>RAYURE1</CodeDommage>", "<CodeDommage>CHOC2</CodeDommage>"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

// Sixty codes typed: the form takes as many as it holds (its entry row then takes no typing), its
// list scrolls so that the entry row and its box stay inside the window, and the codes taken reach
// the report.
TEST_F(PvnPreparationTest, TheDamageEntryBoxStaysInTheWindowAsCodesPileUp) {
    ToTheDamageForm();
    std::vector<std::string> typed;
    for (int i = 1; i <= 60; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "D%02d", i);
        typed.push_back(code);
        Type(code);
        Press(VK_RETURN);
        // Beyond the codes the form holds, each Enter is told that the list is full.
        if (i > TEvSaisieDamage::kMaxDommages) AnswerBox(VK_RETURN);
    }
    int rows = 0, row = -1;
    bool boxInList = false, listInForm = false, boxTakesTyping = true;
    std::string boxText = "?";
    std::vector<std::string> drawn;
    WhenOnTop<TEvSaisieDamage>([&](TEvSaisieDamage& form) {
        rows = form.GetNbChamps();
        row = form.GetLigneCourante();
        const TRect list = form.GetListe()->GetWindowRect();
        const TRect box = form.GetSaisie()->GetWindowRect();
        const TRect client = form.GetWindowRect();
        boxInList =
            box.left >= list.left && box.right <= list.right && box.top >= list.top && box.bottom <= list.bottom;
        listInForm = list.left >= client.left && list.right <= client.right && list.top >= client.top &&
                     list.bottom <= client.bottom;
        drawn = Display().WindowTexts(form.GetListe()->GetHandle());
        boxTakesTyping = !form.GetSaisie()->IsReadOnly();
        boxText = form.GetSaisie()->GetText();
    });
    Press(VK_F3);
    const std::string report = TheReportKept();
    EXPECT_EQ(rows, TEvSaisieDamage::kMaxDommages + 1) << "the codes the form holds and the entry row";
    EXPECT_EQ(row, rows - 1) << "the cursor on the entry row";
    EXPECT_TRUE(boxInList) << "the entry box lies on the list";
    EXPECT_TRUE(listInForm) << "the list lies in the form";
    EXPECT_FALSE(boxTakesTyping) << "a full form's entry row takes no more codes";
    EXPECT_EQ(boxText, "") << "the codes typed beyond the form's capacity do not pile up in the box";
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), GetDicoPhrase(128148)) << "the entry row is the last line shown";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "D01"), 0) << "the first codes scrolled out of sight";
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "D49"), drawn.end());
    const size_t refused = 60 - TEvSaisieDamage::kMaxDommages;
    ASSERT_GE(m_Boxes.size(), refused);
    EXPECT_EQ(std::vector<std::string>(m_Boxes.end() - refused, m_Boxes.end()),
              std::vector<std::string>(refused, "La liste des dommages est complète : 49 codes au plus.|"));
    for (int i = 0; i < 60; ++i) {
        const std::string element = "<CodeDommage>" + typed[i] + "</CodeDommage>";
        EXPECT_EQ(report.find(element) != std::string::npos, i < TEvSaisieDamage::kMaxDommages) << element;
    }
}

// A code with a blank, and a code changed on its row: neither is taken, and the technician is
// told why in French; the code as first typed reaches the report.
TEST_F(PvnPreparationTest, ARefusedDamageCodeIsTold) {
    ToTheDamageForm();
    Type("DMG 03");
    Press(VK_RETURN);
    AnswerBox(VK_RETURN);
    Type("DMG03");
    Press(VK_RETURN);
    Press(VK_UP);
    Press(VK_END);
    Type("X");
    std::string shown;
    WhenOnTop<TEvSaisieDamage>([&](TEvSaisieDamage& form) { shown = form.GetSaisie()->GetText(); });
    Press(VK_RETURN);
    AnswerBox(VK_RETURN);
    std::vector<std::string> rows;
    WhenOnTop<TEvSaisieDamage>([&](TEvSaisieDamage& form) {
        for (int i = 0; i < form.GetNbChamps(); ++i)
            rows.push_back(form.GetLibelleAffiche(i));
    });
    Press(VK_F3);
    const std::string report = TheReportKept();
    EXPECT_EQ(shown, "DMG03X") << "the box shows what was typed";
    ASSERT_GE(m_Boxes.size(), 2u);
    const std::vector<std::string> told(m_Boxes.end() - 2, m_Boxes.end());
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Le code DMG 03 n'est pas pris : un code ne contient ni espace ni , ; . ? !.|",
                        "Un code saisi ne se modifie pas : supprimez-le avec F6 puis saisissez-le de nouveau.|"}));
    EXPECT_EQ(rows, (std::vector<std::string>{"DMG03", GetDicoPhrase(128148)}));
    EXPECT_NE(report.find("<CodeDommage>DMG03</CodeDommage>"), std::string::npos) << report;
    EXPECT_EQ(report.find("DMG03X"), std::string::npos);
    EXPECT_EQ(report.find("DMG 03"), std::string::npos);
}

// Each session its own vehicle: after a preparation that identified the vehicle, the next sessions
// of the run, which identify nothing, show none of its VIN: the quality sheet starts without a VIN,
// the gearbox journal's session heads its trace with the desktop's vehicle, and the zip of that
// trace names the vehicle and holds the journal's copy that the trace names.
TEST_F(PvnPreparationTest, TheNextSessionsOfTheRunKeepNoneOfThePreparationsVin) {
    Display().SetBudget(20 * 60 * 1000, 400000);
    ListTheFaults();
    PreparedThenBackOnTheRootMenu();
    // The gearbox journal, from the root menu that comes back on the preparation's item; back on
    // the root menu, the end of its session memorises its trace in slot 1, with its zip.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    std::string journalVin = "?";
    WhenOnTop<TJDDWindow>([&](TJDDWindow&) {
        rt::tracelib::TraceFile trace;
        if (rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace)) journalVin = trace.heading[TRH_VIN];
    });
    Press(VK_F1);
    PressWhenOnTop<CLectureDefautsForm>(VK_F1);
    SeeAndPress("Identification du calculateur de boîte de vitesses", VK_F1);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1);
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    // The quality sheet, through the complementary menu; F7 on the sheet ends the run.
    Display().WaitFor("the root menu again", [] { return MenuShown(); });
    for (int i = 0; i < 4; ++i)
        Press(VK_UP);
    Press(VK_RETURN);
    ComplementaryItemFromTheVehicle(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_F1);
    PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
    Display().WaitFor("the sheet's introduction", [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
    });
    Press(VK_RETURN);
    std::string sheetVin = "?";
    WhenOnTop<TEvSaisieFicheQualite>(
        [&](TEvSaisieFicheQualite& form) { sheetVin = form.GetValeur(3); }); // the VIN line
    Press(VK_F7);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(sheetVin, "");
    EXPECT_EQ(journalVin, "VF7DEMO0000000001") << "the desktop's vehicle, not the preparation's";
    std::string zip;
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\traces1.zip", zip));
    const std::vector<std::string> journals = rt::tracelib::JournalFiles("TRACES\\traces1.xml");
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_NE(ZipContent(zip, journals[0]), "");
    const std::string text = ZipContent(zip, "TraceTXT.TXT");
    // The text is UTF-8 ("é" is C3 A9).
    EXPECT_NE(text.find("V\xC3\xA9hicule : DEMO BERLINE\r\nVIN : VF7DEMO0000000001\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("VF7ZKBERL00000001"), std::string::npos) << text;
}

} // namespace

namespace {

// After a preparation whose OPR number was typed, the next session of the run opens the report
// form of the complementary menu without that number and without the prepared vehicle's VIN.
TEST_F(PvnPreparationTest, TheNextSessionsReportFormStartsWithoutTheOprNumber) {
    Display().SetBudget(20 * 60 * 1000, 400000);
    PreparedThenBackOnTheRootMenu();
    // The root menu comes back on the preparation's item; the type choice is its first.
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_RETURN);
    ComplementaryItemFromTheVehicle(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    ReadTheForm();
    Press(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(m_Lines.size(), 6u);
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_NumeroOPR], "") << "the earlier session's OPR number";
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_VIN], "") << "the earlier session's VIN";
    EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_NomPreparateur], "DUPONT") << "the preparer is kept between sessions";
}

// The preparation's trace, printed at its end: the battery test's screens (the ignition, the
// tester's instructions and wait, the forms typed by hand), each once with its key, under the words
// they showed; nothing under a label no screen had.
TEST_F(PvnPreparationTest, ThePreparationsPrintHoldsTheBatteryTestsScreens) {
    ToTheDamageForm();
    FinishThePreparation({"RAYURE1"});
    PressWhenOnTop<TEvMemoTrace>(VK_F8);
    PrintTheDetailedTrace();
    BackOnTheRootMenuThenEnd();

    const std::vector<std::string> lines = PrintedJob(0, 1);
    const std::string all = Joined(lines);
    // Each screen once, in the order shown, followed by the key that left it.
    const std::vector<std::string> screens = {"Coupez le contact.",
                                              "La position du contact ne peut pas être détectée",
                                              "Branchez le testeur de batterie",
                                              "Lancez le test sur le testeur de batterie",
                                              "Le résultat du testeur n'a pas été reçu",
                                              "Résultat du testeur de batterie",
                                              "Hydromètre de la batterie",
                                              "Allumez les feux de croisement",
                                              "Éteignez les feux",
                                              "Tension de la batterie (V) : 12,6",
                                              "Mettez le contact pour la suite de la préparation",
                                              "Remettez le contact.",
                                              "La position du contact ne peut pas être détectée"};
    size_t at = 0;
    for (const std::string& screen : screens) {
        while (at < lines.size() && lines[at].rfind(screen, 0) != 0)
            ++at;
        ASSERT_LT(at, lines.size()) << screen << " missing or out of order:\n" << all;
        ++at;
    }
    for (const char* once : {"Coupez le contact.", "Branchez le testeur de batterie", "Remettez le contact.",
                             "Tension de la batterie (V) : 12,6"})
        EXPECT_EQ(Starting(lines, once), 1u) << once << "\n" << all;
    EXPECT_EQ(Starting(lines, "La position du contact ne peut pas être détectée"), 2u) << all;
    // The keys that left the ignition's prompts.
    for (const char* prompt : {"Coupez le contact.", "Remettez le contact."}) {
        const auto it = std::find(lines.begin(), lines.end(), prompt);
        ASSERT_NE(it, lines.end()) << prompt;
        ASSERT_NE(it + 1, lines.end());
        EXPECT_EQ(*(it + 1), "Touche: Valider.") << prompt << "\n" << all;
    }
    for (const char* unseen : {"Configuration du véhicule : Test de la batterie", "Code du test du testeur",
                               "Valeur du pèse-acide", "État de charge", "Fichier XML"})
        EXPECT_EQ(all.find(unseen), std::string::npos) << unseen << "\n" << all;
}

} // namespace
