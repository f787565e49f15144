// The quality sheet's screens in the interface's language, and what a sheet carries: English
// chosen (F11) before the complementary menu, the sheet's form, list and prints are in English,
// read back from the screen, the print jobs and the sheet's file; a sheet without text is not
// stored; the sheet carries the session's vehicle even when the road in hand has none.
#include "demo_program.h"

#include "assist/TEvSaisieIdClient.h"
#include "forms/dialogs.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

class QualitySheetLanguageTest : public demo_program::DemoProgramTest {
protected:
    // From the welcome cell to the complementary menu, in French.
    void ToTheComplementaryMenu() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    }
    // The customer's form filled, the trace's language kept: the sheet's introduction comes.
    void ThroughTheCustomerForm(const std::string& item) {
        SeeAndPress(item, VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
        Press(VK_DOWN);
        Type("Ralenti instable");
        Press(VK_DOWN);
        Type("Capteur");
        Press(VK_DOWN);
        Type("Remplacement");
        Press(VK_DOWN);
        Press(VK_DOWN);
        Type("RAS");
        Press(VK_RETURN);
        PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
        Display().WaitFor("the sheet's introduction", [] { return screen::TopWindowAs<TStandardTextWindow>(); });
    }
    // On the form: the description typed, then `key`.
    void DescribeAnd(UINT key) {
        PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
        for (int i = 0; i < 3; ++i)
            Press(VK_DOWN);
        Type("Ralenti instable");
        Press(key);
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
    static std::string Printed(const rt::PrintJob& job) {
        std::string text;
        for (const auto& line : job.lines)
            text += line.text + "\n";
        return text;
    }
};

TEST_F(QualitySheetLanguageTest, WithEnglishChosenTheSheetsScreensAndPrintsAreInEnglish) {
    ToTheComplementaryMenu();
    Press(VK_F11);
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // English
    Press(VK_RETURN);
    SeeAndPress("Further information on the vehicle.", VK_RETURN);
    ChooseInMenu(5);
    ThroughTheCustomerForm("Customer identification and trace language");
    Press(VK_RETURN);
    std::string heading, labels, formScreen, listScreen;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) {
        heading = form.GetEntete();
        for (int i = 0; i < form.GetNbChamps(); ++i)
            labels += form.GetLibelle(i) + "|";
        formScreen = Display().ScreenText();
    });
    Press(VK_F8); // the form printed
    DescribeAnd(VK_F2);
    WhenOnTop<TEvMemoFicheQualite>([&](TEvMemoFicheQualite&) { listScreen = Display().ScreenText(); });
    Press(VK_F8); // the stored sheet printed
    PressWhenOnTop<TEvMemoFicheQualite>(VK_RETURN);
    std::string storedHeading;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { storedHeading = form.GetEntete(); });
    Press(VK_F1);
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
    Quit();
    EXPECT_EQ(heading, "New quality sheet");
    EXPECT_EQ(labels, "Sheet written by|ECU|Vehicle|VIN|Description|");
    EXPECT_NE(formScreen.find("Store"), std::string::npos) << formScreen;
    EXPECT_EQ(formScreen.find("Mémoriser"), std::string::npos) << formScreen;
    for (const char* key : {"Send", "Delete all", "Delete"})
        EXPECT_NE(listScreen.find(key), std::string::npos) << key << "\n" << listScreen;
    for (const char* key : {"Envoyer", "Effacer"})
        EXPECT_EQ(listScreen.find(key), std::string::npos) << key << "\n" << listScreen;
    EXPECT_EQ(storedHeading.rfind("Quality sheet no. 1 of ", 0), 0u) << storedHeading;
    ASSERT_EQ(Display().PrintJobs().size(), 2u);
    const std::string stored = Printed(Display().PrintJobs()[1]);
    for (const char* line : {"Quality sheet no. 1\n", "Date : ", "Vehicle : DEMO BERLINE\n", "VIN : ", "ECU : ",
                             "Sheet written by : ", "Ralenti instable\n"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << "\n" << stored;
    for (const char* french : {"Fiche", "Véhicule", "Calculateur"})
        EXPECT_EQ(stored.find(french), std::string::npos) << french << "\n" << stored;
    EXPECT_NE(Printed(Display().PrintJobs()[0]).find("New quality sheet\nDate : "), std::string::npos)
        << Printed(Display().PrintJobs()[0]);
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("<texte>Ralenti instable</texte>"), std::string::npos) << sheet;
}

// F2 (or Enter) on a sheet without its description stores nothing: a box says which line is
// empty, and the form stays.
TEST_F(QualitySheetLanguageTest, ASheetWithoutItsDescriptionIsNotStored) {
    ToTheComplementaryMenu();
    ChooseInMenu(5);
    ThroughTheCustomerForm("Identification du client et langue de la trace");
    Press(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_F2);
    AnswerBox(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_RETURN);
    AnswerBox(VK_RETURN);
    bool formStays = false;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite&) { formStays = true; });
    Press(VK_F1);
    Quit();
    EXPECT_TRUE(formStays);
    const std::string told = "La fiche qualité n'est pas mémorisée : la ligne « Description » est vide.|";
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{told, told}));
    EXPECT_FALSE(inst.Exists("DATA/FICHES/fiche1.xml"));
}

// K W Z typed on the sheet's introduction ends the simulated program at once, as on the trees'
// screens.
TEST_F(QualitySheetLanguageTest, KWZOnTheIntroductionEndsTheProgram) {
    ToTheComplementaryMenu();
    ChooseInMenu(5);
    ThroughTheCustomerForm("Identification du client et langue de la trace");
    Type("kwz");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
