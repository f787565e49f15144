// The global vehicle test of the diagnosis on the demo installation in simulated mode, driven in
// the order the main window drives its screen: every family is read and evaluated (matching, not
// matching, not recognised, read error), the technician moves, prints, opens the complete
// re-read's HTML report, leaves it and validates a family.
#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestList.h"
#include "faults/CLectureDefautsHtmlForm.h"

#include "base/CProgBar.h"
#include "base/SetOfKeyWithTools.h"
#include "base/StringTripperParams.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/ImagesFamilles.h"
#include "cards/TestGlobal.h"
#include "com/COM_Manager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/paths.h"
#include "support/databases.h"
#include "support/screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const ListString& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        lines.push_back(list[i] ? *list[i] : "(null)");
    return lines;
}

class GlobalTestScenario : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        COM_Manager_Factory::freeInstance();
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetVehiculeType("DEMO BERLINE");
        context->SetVIN("VF7ZKBERL00000001");
        context->SetMotorType("QV10");
        car.SerialNumber = 123456;
        car.NameOf = "ZK";
        car.m_sInternalName = "ZK";
        etat.arret.Add("Calculateur non conforme au véhicule.");
        etat.nonreco.Add("Calculateur non reconnu");
        etat.erreur.Add("Pas de réponse du calculateur");
        Calculator_Sentences sentences;
        ImagesFamilles images;
        for (const char* name : {"INJ", "ABS", "BVA", "AFIL", "TOIT"}) {
            auto* family = new ResultatTestGlobal;
            family->famille = name;
            sentences.Calculator_sentence(name, family->libelle, family->libelle_brut, "ZK");
            family->image = images.GetImageFamille(name);
            set.Add(family);
        }
        for (int code : {Key::_PREV, Key::_VALID, Key::_RESTART, Key::_ACCESSCHEMA, Key::_PRINT, Key::_LECTZI})
            keys.Add(code);
    }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        CGestionPVN::freeInstance();
    }

    SetOfResultatsTestGlobal set;
    SetOfKeyWithTools keys;
    ListString descripteurs;
    Etat etat;
    TypeOfCar car;
    StatusTestGlobal answer;
};

TEST_F(GlobalTestScenario, ReadMovePrintReportAndValidate) {
    const int n = set.GetItemsInContainer();
    answer.SetHitKey(Key(0));
    CGlobalTestForm form(nullptr, &descripteurs, "Test global", "Demo berline", &answer.derouler_descriptif_synoptique,
                         &answer.textes_fonction, 0, &set, etat, &keys);
    form.Create();
    form.InitProgressBar(4 * n, n);
    form.setStatus(&answer);
    form.setIdentificationMoteur("QV10");
    form.setVehicule(&car);
    form.setPrise16Voies(0);
    form.ShowWindow(SW_SHOW);
    form.refreshDisplay();
    EXPECT_EQ(form.runLoadItems(), 1);
    EXPECT_EQ(form.getProgressBar()->GetPosition(), 4 * n);

    // Matching, with the families' labels from the engine database.
    EXPECT_EQ(set[0]->libelle, GetDicoPhrase(950005));
    // The injection ECU is named (NRC16); the other demo ECUs report the accurate type that stands
    // for any ECU, so their lines name none.
    EXPECT_EQ(set[0]->zi, "ZK NRC16  QV10");
    EXPECT_EQ(set[1]->zi, "ZK  ");
    // Not matching: the vehicle of the ECU follows the stop text.
    EXPECT_EQ(set[2]->zi, "Calculateur non conforme au véhiculeX8 9663201480 QV10 .");
    EXPECT_EQ(set[2]->calculateur, "9663201480");
    EXPECT_EQ(set[3]->zi, "Calculateur non reconnu");
    // Not in the simulation file: a read error, greyed and without fault read.
    EXPECT_EQ(set[4]->zi, "Pas de réponse du calculateur");
    EXPECT_EQ(set[4]->erreur_zi, 1);
    EXPECT_EQ(set[4]->defaut_local, "");
    EXPECT_TRUE(rt::FileExists(set[4]->image)); // its picture all the same

    // Faults in two families.
    ASSERT_EQ(answer.Defauts.GetItemsInContainer(), 4);
    EXPECT_EQ(answer.Defauts[0].defauts, (std::vector<std::string>{"21A", "22B", "31C", "40D"}));
    EXPECT_EQ(answer.Defauts[1].defauts, (std::vector<std::string>{"21A", "22B"}));
    EXPECT_TRUE(answer.Defauts[2].defauts.empty());
    EXPECT_TRUE(answer.Defauts[3].defauts.empty());
    EXPECT_EQ(set[0]->defaut_local, GetDicoPhrase(20197));
    EXPECT_EQ(set[3]->defaut_local, GetDicoPhrase(11833));
    EXPECT_EQ(Lines(answer.FamillesErreurZI), std::vector<std::string>{"TOIT"});
    EXPECT_EQ(answer.DescripteursZI.GetItemsInContainer(), 4);
    ASSERT_GE(descripteurs.GetItemsInContainer(), 3);
    EXPECT_EQ(*descripteurs[2], "INJ_SUITE");

    form.enableSelection();
    EXPECT_TRUE(form.IsKeyVisible(10)) << "F11";
    const std::string html = form.getHtmlReportPath();
    // The reading ends on the last family; two lines up.
    EXPECT_EQ(form.getActiveItem(), 4);
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_F8);
    Press(VK_F11);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
    Display().WaitFor("the test on top again", [&] { return screen::TopWindow() == &form; });
    Press(VK_RETURN);
    EXPECT_EQ(form.waitMessage(), 1);

    EXPECT_EQ(Display().PrintJobs().size(), 1u);
    bool opened = false;
    for (const auto& event : Display().HtmlEvents())
        if (event.what == "open" && event.text.find(".htm") != std::string::npos) opened = true;
    EXPECT_TRUE(opened);
    EXPECT_EQ(answer.hit_key.code, Key::_VALID);
    EXPECT_EQ(answer.item_choisi, 2);
    // Validating removes the report.
    EXPECT_FALSE(rt::FileExists(html));
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContextDescriptors().size(),
              static_cast<size_t>(descripteurs.GetItemsInContainer()));
}

} // namespace
