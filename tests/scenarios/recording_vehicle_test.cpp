// A measurement recording started from the welcome cell, before any vehicle was chosen in a tree
// (F5 there, the complementary menu's graph item): it belongs to the vehicle in hand, the one the
// desktop gave, as the battery report of the same cell does; its name, its identity and the list of
// recordings say so. The list shows each name whole with its mark of a cut recording beside it.
#include "demo_program.h"

#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/canvas.h"
#include "runtime/clock.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kVehicle = "DEMO BERLINE";
constexpr const char* kVin = "VF7ZKBERL00000001"; // as the identification gives it (simtg.ini)

class RecordingVehicleTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00 UTC
    }

    // The recordings of the session's day (the demo's are older).
    std::vector<std::string> Stored(const std::string& extension) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("20260105_", 0) == 0 && entry.path().extension() == extension) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool GraphShown() {
        const CGestionMPM* gestion = CGestionMPM::existingInstance();
        return screen::TopWindowAs<CHtmlMpmScreen>() && gestion && !gestion->m_strFichierHtml.empty() &&
               gestion->m_strFichierHtml != "about:blank";
    }

    void RunToItsEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
};

// F5 on the welcome cell, the graph item, the engine speed recorded, its graph stored (F2).
TEST_F(RecordingVehicleTest, ARecordingFromTheWelcomeCellIsTheVehicleInHands) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    Display().WaitFor("a few samples", [] { return CGestionMPM::getInstance()->m_lNbEchantillons >= 3; });
    Press(VK_F2); // the recording stopped: its graph
    Display().WaitFor("the graph", [] { return GraphShown(); });
    Press(VK_F2); // stored
    Display().WaitFor("the recording stored", [this] { return !Stored(".xml").empty(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToItsEnd();

    const std::vector<std::string> names = Stored(".xml");
    ASSERT_EQ(names.size(), 1u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], std::string("20260105_0800_") + kVehicle + "_" + kVin + "_NRC16.xml");
    const std::string xml = inst.ReadFile("MPM/XML/" + names[0]);
    EXPECT_NE(xml.find(std::string("<vehicule>") + kVehicle + "</vehicule>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(std::string("<vin>") + kVin + "</vin>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("VFxxxxxxxxxxxxxxx"), std::string::npos) << xml;
}

// A cut recording of the vehicle among the stored ones: its line shows the whole name (date, time,
// vehicle, VIN, ECU) and, beside it and apart, the mark of a cut recording.
TEST_F(RecordingVehicleTest, TheRecordingsListShowsTheWholeNameAndTheCutMarkApart) {
    // A vehicle of a long name: the name of the recording is longer than half the list.
    const std::string vehicle = "DEMO BERLINE GRANDE AUTONOMIE";
    const std::string name = "20260105_0800_" + vehicle + "_" + kVin + "_NRC16";
    const std::string cut = "<Interruption libelle=\"@P998662-THESAU\"/>";
    // One of the demo's recordings, stored again under this name and marked as cut, as the end of
    // the program marks it.
    std::string sample = inst.ReadFile("MPM/XML/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml");
    const std::string identity = "</SaveAndPrint>";
    const size_t end = sample.find(identity);
    ASSERT_NE(end, std::string::npos) << sample;
    sample.insert(end + identity.size(), "\n" + cut);
    inst.WriteFile("MPM/XML/" + name + ".xml", sample);

    ToComplementaryItem(3);
    SeeAndPress("Mesures de paramètres", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Enregistrements graphiques des paramètres", VK_RETURN);
    std::string line, mark;
    std::vector<HeadlessDisplay::DrawnItem> drawn;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
        for (int i = 0; i < list.Get_nb_item(); ++i) {
            if (list.GetSecond(i).empty()) continue;
            line = list.GetItem(i);
            mark = list.GetSecond(i);
        }
        list.Invalidate(true);
        list.UpdateWindow();
        drawn = Display().WindowItems(list.GetHandle());
    });
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToItsEnd();

    EXPECT_EQ(line, "05 01 2026 - 08:00 - " + vehicle + " - " + kVin + " - NRC16");
    EXPECT_EQ(mark, "Enregistrement interrompu");
    // Each text drawn whole in its rectangle, and the mark to the right of the whole name.
    const HeadlessDisplay::DrawnItem* nameItem = nullptr;
    const HeadlessDisplay::DrawnItem* markItem = nullptr;
    for (const auto& item : drawn) {
        if (item.kind != HeadlessDisplay::DrawnItem::Text) continue;
        if (item.text == line) nameItem = &item;
        if (item.text == mark) markItem = &item;
    }
    ASSERT_NE(nameItem, nullptr) << "the name is drawn";
    ASSERT_NE(markItem, nullptr) << "the mark is drawn";
    for (const auto* item : {nameItem, markItem}) {
        rt::CanvasFont font;
        font.height = item->fontHeight;
        font.bold = item->bold;
        int width = 0, height = 0;
        rt::FixedTextMetrics(item->text, font, width, height);
        EXPECT_GE(item->rect.Width(), width) << item->text << " is cut";
    }
    rt::CanvasFont font;
    font.height = nameItem->fontHeight;
    font.bold = nameItem->bold;
    int width = 0, height = 0;
    rt::FixedTextMetrics(line, font, width, height);
    EXPECT_GE(markItem->rect.left, nameItem->rect.left + width) << "the mark stands after the whole name";
}

} // namespace
