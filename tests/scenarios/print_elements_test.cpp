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

#include <gtest/gtest.h>

namespace {

class PrintElementsTest : public demo_program::DemoProgramTest {};

TEST_F(PrintElementsTest, TheCountryAndThePageOfTheSessionPrintInWords) {
    ToComplementaryItem(15);
    SeeAndPress("Préparation mécanique du véhicule neuf", VK_RETURN);
    WhenOnTop<TEvTraceLangue>([](TEvTraceLangue&) {});
    Press(VK_DOWN);
    Press(VK_RETURN);
    auto page = [](const std::string& name) {
        return [name] {
            CHtmlWindow* html = Main() ? Main()->GetHtmlWindow() : nullptr;
            const std::string& file = html ? html->getFile() : std::string();
            return html && html->IsWindowVisible() && PendingScreenCard(IdCard::_HTML_FILE) &&
                   file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0;
        };
    };
    Display().WaitFor("the vehicle's page", page("vehicule.htm"));
    Press(VK_RETURN);
    Display().WaitFor("the first preparation page", page("PVN_DEMO_MECA_1_3.htm"));
    std::vector<std::string> lines;
    Display().Do("print the session trace and quit", [&] {
        if (Print(0, 0) == 1) {
            CSetPrintElement set;
            CTracePrinter printer(nullptr, "", "");
            printer.PrintTraceFile(&set, 1, nullptr, 0, "", 1, "");
            EndPrint();
            for (int i = 0; i < set.NbPrintElements(); ++i)
                lines.push_back(set[i].GetTexte());
        }
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    std::string text;
    for (const std::string& line : lines)
        text += line + "|";
    // The country choice: its heading, then the countries recorded.
    EXPECT_NE(text.find("|Configuration du véhicule.|Pays: Belgique|"), std::string::npos) << text;
    // The page that was read: its file after the heading, its title, and the key that left it.
    EXPECT_NE(text.find("|Page HTML:vehicule.htm|VÉHICULE\xA0"
                        "DE\xA0"
                        "DÉMONSTRATION|Fiche\xA0technique|Touche: Valider.||"),
              std::string::npos)
        << text;
    // No phrase is left without its text.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("@P"), std::string::npos) << line;
}

} // namespace
