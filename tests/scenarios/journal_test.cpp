// The technician reads the faults of the demo's gearbox ECU in simulated mode, opens the ECU's
// fault journal from the result, lists its rows, opens the context pages of the first and of the
// last one, goes back to the list and to the fault result, then leaves.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/controls.h"
#include "forms/globaldata.h"
#include "runtime/canvas.h"
#include "runtime/paths.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class JournalScenario : public walk::DemoWalkTest {};

TEST_F(JournalScenario, TheJournalIsListedItsContextOpenedAndLeft) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    std::string journalKey;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) { journalKey = form.GetKeyText(4); });
    Press(VK_F5);
    std::vector<std::string> rows;
    std::string screen;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) {
        for (int i = 0; w.GetList() && i < w.GetList()->GetCount(); ++i) {
            std::string text;
            w.GetList()->GetString(text, i);
            rows.push_back(text);
        }
        screen = ScreenText();
    });
    Press(VK_F6);
    std::vector<std::string> context, lastContext;
    std::string label, lastLabel;
    auto readContext = [this](std::vector<std::string>& values, std::string& fault) {
        WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
            for (int i = 0; i < TJDDContextesWindow::kNbValeurs; ++i)
                values.push_back(w.GetValue(i));
            fault = w.GetFaultLabel();
        });
    };
    readContext(context, label);
    Press(VK_F1);
    for (int i = 0; i < 3; ++i)
        PressWhenOnTop<TJDDWindow>(VK_DOWN);
    Press(VK_F6);
    readContext(lastContext, lastLabel);
    Press(VK_F1);
    int row = -1;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) { row = w.GetItemChoisi(); });
    Press(VK_F1);
    PressWhenOnTop<CLectureDefautsForm>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // the end of the session offers to memorise its trace
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    ASSERT_FALSE(m_Menus.empty());
    // The item chosen above.
    ASSERT_GT(m_Menus[0].size(), 4u);
    EXPECT_EQ(m_Menus[0][4], "Journal des défauts de la boîte de vitesses.");
    EXPECT_FALSE(journalKey.empty());
    // The simulated journal's events of the gearbox that the fault-reading cell names.
    EXPECT_EQ(rows, (std::vector<std::string>{"Capteur de vitesse de sortie.", "Électrovanne de séquence.",
                                              "Capteur de température d'huile.", "Contacteur de position du levier."}));
    EXPECT_NE(screen.find("56762 km"), std::string::npos) << screen;
    ASSERT_EQ(context.size(), 21u);
    EXPECT_EQ(label, "Capteur de vitesse de sortie.");
    // What the gearbox froze at each event: battery voltage, key state, outside and coolant
    // temperatures (the coolant's a 16-bit value).
    EXPECT_EQ((std::vector<std::string>(context.begin(), context.begin() + 4)),
              (std::vector<std::string>{"13 V", "Moteur tournant", "18 °C", "88 °C"}));
    EXPECT_EQ(context[8], "---");
    EXPECT_EQ((std::vector<std::string>(context.begin() + 16, context.end())),
              (std::vector<std::string>{"42000 km", "---", "42000 km", "---", "1"}));
    // The last row is a disappearance alone, whose outside temperature the ECU did not know.
    EXPECT_EQ(lastLabel, "Contacteur de position du levier.");
    ASSERT_EQ(lastContext.size(), 21u);
    EXPECT_EQ(lastContext[0], "---");
    EXPECT_EQ((std::vector<std::string>(lastContext.begin() + 8, lastContext.begin() + 12)),
              (std::vector<std::string>{"14 V", "Moteur tournant", "---", "92 °C"}));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// F8 on the journal writes each event of its lines as the screen shows them: the appearance
// ("0") with the mileage at appearance, the disappearance ("1") with the mileage at disappearance,
// beside the fault's label, as the journals of the second layout do; the file goes to the
// journals' folder of the setup, named after the VIN (the tree has no vehicle type), a box under
// the journal's name says where, by the file's own path on the disk, and the file stays after the
// program ends. The panel's second row says whether the
// journal is full.
TEST_F(JournalScenario, TheExportKeepsWhatTheScreenShowsAndSaysWhere) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    std::string screen, file;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) {
        screen = ScreenText();
        file = w.GetFichierExport();
    });
    Press(VK_F8);
    std::string boxTitle;
    Display().WaitFor("the export's box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Do("its title", [&] { boxTitle = screen::TopWindowAs<TT2KBoxWindow>()->GetTitle(); });
    AnswerBox(VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_NE(screen.find("Journal plein"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Nombre d'occurrences"), std::string::npos) << screen;

    EXPECT_EQ(file.rfind("JDD\\", 0), 0u) << file;
    EXPECT_EQ(file.find("__"), std::string::npos) << file;
    std::string relative = file;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0],
              "Le journal des défauts est enregistré dans le fichier " + inst.Root() + "/" + relative + ".|");
    EXPECT_EQ(boxTitle, "Journal des défauts");
    ASSERT_TRUE(inst.Exists(relative)) << "the export stays after the program ends";
    const std::string exported = inst.ReadFile(relative);
    // One vocabulary: "0" an appearance, "1" a disappearance, each with its own mileage.
    const char* const events[] = {
        "statut=\"0\" km=\"42000\">Capteur de vitesse de sortie.<",
        "statut=\"1\" km=\"44003\">\xC3\x89lectrovanne de s\xC3\xA9quence.<",
        "statut=\"0\" km=\"44022\">Capteur de temp\xC3\xA9rature d'huile.<",
        "statut=\"1\" km=\"45311\">Contacteur de position du levier.<",
    };
    size_t previous = 0;
    for (const char* event : events) {
        const size_t at = exported.find(event);
        EXPECT_NE(at, std::string::npos) << event << "\n" << exported;
        if (at == std::string::npos) continue;
        EXPECT_GE(at, previous) << event;
        previous = at;
    }
    EXPECT_NE(exported.find("nbLignes=\"4\""), std::string::npos) << exported;
    EXPECT_EQ(exported.find("km=\"---\""), std::string::npos) << exported;
    EXPECT_EQ(exported.find("D\xC3\xA9"
                            "faut"),
              std::string::npos)
        << exported;
}

// F6 on a line opens its context page under the fault's name, and no heading or value of the
// page is cut ("42000 km" whole).
TEST_F(JournalScenario, TheContextPageNamesTheFaultAndShowsEveryValueWhole) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TJDDWindow>(VK_F6);
    std::vector<std::string> texts;
    std::vector<std::string> cut;
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        w.UpdateWindow();
        for (const HeadlessDisplay::DrawnItem& item : Display().WindowItems(w.GetHandle())) {
            if (item.kind != HeadlessDisplay::DrawnItem::Text) continue;
            texts.push_back(item.text);
            rt::CanvasFont font;
            font.height = item.fontHeight;
            font.bold = item.bold;
            int width = 0, height = 0;
            rt::FixedTextMetrics(item.text, font, width, height);
            if (item.rect.Width() < width) cut.push_back(item.text);
        }
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Capteur de vitesse de sortie."), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "42000 km"), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

} // namespace
