// The elements of a demo session printed in words, on the whole program: the technician chooses
// a country and reads the vehicle's page from the complementary menu; the session trace that the
// program recorded, played back through the trace printer, shows the country choice and the HTML
// page under their headings, with the dictionary's texts.
#include "demo_program.h"

#include "assist/CTracePrinter.h"
#include "cards/IdCard.h"
#include "screens/TEvMainWindow.h"
#include "tracelib/tracelib.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class PrintElementsTest : public demo_program::DemoProgramTest {
protected:
    // The page of that file on the screen, its answer awaited.
    static std::function<bool()> PageShown(const std::string& name) {
        return [name] {
            CHtmlWindow* html = Main() ? Main()->GetHtmlWindow() : nullptr;
            const std::string& file = html ? html->getFile() : std::string();
            return html && html->IsWindowVisible() && PendingScreenCard(IdCard::_HTML_FILE) &&
                   file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0;
        };
    }
    // From the start, through the country's choice and the vehicle's page, to the first page of the
    // demo's mechanical preparation.
    void ToTheFirstPreparationPage() {
        ToComplementaryItem(15);
        SeeAndPress("Préparation mécanique du véhicule neuf", VK_RETURN);
        WhenOnTop<TEvTraceLangue>([](TEvTraceLangue&) {});
        Press(VK_DOWN);
        Press(VK_RETURN);
        Display().WaitFor("the vehicle's page", PageShown("vehicule.htm"));
        Press(VK_RETURN);
        Display().WaitFor("the first preparation page", PageShown("PVN_DEMO_MECA_1_3.htm"));
    }
    // The session trace played back through the printer, detailed (1) or short (0), its lines joined
    // by '|' (empty when the print cannot start).
    static std::string PrintedTrace(int detail) {
        std::string text;
        if (Print(0, 0) != 1) return text;
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "", "");
        printer.PrintTraceFile(&set, detail, nullptr, 0, "", 1, "");
        EndPrint();
        for (int i = 0; i < set.NbPrintElements(); ++i)
            text += set[i].GetTexte() + "|";
        return text;
    }
};

TEST_F(PrintElementsTest, TheCountryAndThePageOfTheSessionPrintInWords) {
    ToTheFirstPreparationPage();
    std::string text;
    Display().Do("print the session trace and quit", [&] {
        text = PrintedTrace(1);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The country choice: its heading, then the countries recorded.
    EXPECT_NE(text.find("|Configuration du véhicule.|Pays: Belgique|"), std::string::npos) << text;
    // The page that was read: its file after the heading, its title, and the key that left it.
    EXPECT_NE(text.find("|Page HTML:vehicule.htm|VÉHICULE\xA0"
                        "DE\xA0"
                        "DÉMONSTRATION|Fiche\xA0technique|Touche: Valider.||"),
              std::string::npos)
        << text;
    // No phrase is left without its text.
    EXPECT_EQ(text.find("@P"), std::string::npos) << text;
}

// The pages of a mechanical preparation print as their screens showed them: under their title with
// the page's number, their question, the key that answered; never their file nor the label the
// tree gives them, nor an empty "Page HTML:" line in the short print.
TEST_F(PrintElementsTest, ThePreparationsPagesPrintAsShown) {
    ToTheFirstPreparationPage();
    Press(VK_RETURN);
    Display().WaitFor("the second preparation page", PageShown("PVN_DEMO_MECA_2_3.htm"));
    Press(VK_F3);
    Display().WaitFor("the third preparation page", PageShown("PVN_DEMO_MECA_3_3.htm"));
    std::string full, brief;
    Display().Do("print the session trace twice and quit", [&] {
        full = PrintedTrace(1);
        brief = PrintedTrace(0);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    for (const std::string* text : {&full, &brief}) {
        EXPECT_NE(text->find("||PRÉPARATION - 1/3|"), std::string::npos) << *text;
        EXPECT_NE(text->find("||PRÉPARATION - 2/3|Les pressions sont-elles correctes ?|"), std::string::npos)
            << *text;
        EXPECT_EQ(text->find("PVN_DEMO_MECA"), std::string::npos) << *text;
        // The label each page has in the tree (the report's subject) shows on none of them.
        for (const char* label : {"NIVEAUX", "PNEUMATIQUES", "ESSAI"})
            EXPECT_EQ(text->find(label), std::string::npos) << label << "\n" << *text;
    }
    // The keys that answered each page, in the detailed print.
    EXPECT_NE(full.find("||PRÉPARATION - 1/3|Touche: Valider.||"), std::string::npos) << full;
    EXPECT_NE(full.find("|Les pressions sont-elles correctes ?|Touche: Oui.||"), std::string::npos) << full;
    // An ordinary page keeps its heading (its file in the detailed print alone).
    EXPECT_NE(brief.find("|Page HTML:|VÉHICULE"), std::string::npos) << brief;
}

} // namespace
