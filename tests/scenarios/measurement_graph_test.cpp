// A measurement graph of the demo's injection ECU in simulated mode, step by step as its four
// graph cells run it: the technician ticks two parameters, records them until the period ends,
// sees the graph, stores it with F2 and finds it in the list of stored recordings.
#include "walk.h"

#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "com/COM_Manager.h"
#include "db/mesuro.h"
#include "files/gatha.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/clock.h"

namespace {

class MeasurementGraphTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        CGestionMPM::freeInstance();
        ContexteMpm::SetModeCommunicationSimulee(1);
    }
    void TearDown() override {
        ContexteMpm::SetModeCommunicationSimulee(0);
        CGestionMPM::freeInstance();
        COM_Manager_Factory::freeInstance();
        walk::DemoWalkTest::TearDown();
    }
    std::vector<std::string> Scripts() {
        std::vector<std::string> scripts;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script") scripts.push_back(e.text);
        return scripts;
    }
};

TEST_F(MeasurementGraphTest, TwoParametersRecordedOverThePeriodShownStoredAndListed) {
    CGestionMPM* gestion = CGestionMPM::getInstance();

    // "selection": the recording's identity, the ECU's screens, the ticks.
    gestion->InitAttibuts("ZK", "DEMO BERLINE", "VF7DEMO0000000001", "INJ", "NRC16");
    gestion->setInfoDivers("20240305", "1402", "01.00"); // when the parameters are chosen
    std::vector<CEcranMPM> ecrans;
    gestion->GetListeParams(ecrans);
    ASSERT_EQ(ecrans.size(), 2u) << inst.Debug();
    {
        CEvSelectionParametres selection(nullptr, "Injection", "NRC16", ecrans, gestion->getListeParamsSelectionnes());
        Press(VK_DOWN);
        Press(VK_RETURN); // the engine speed
        for (int i = 0; i < 4; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN); // the coolant temperature
        Press(VK_F5);
        EXPECT_EQ(selection.Execute(), VK_F5);
        gestion->setListeParamsSelectionnes(selection.getParamsSelectionnes());
    }
    EXPECT_EQ(gestion->getListeParamsSelectionnes(), (std::vector<std::string>{"REGIME", "TEMP_EAU"}));

    // "acquisition": the simulated manager records in the HTML parameter window until the period
    // of the demo setup (10 s) has passed since F2; the recording is dated when F2 starts it.
    rt::SetVirtualWallTime(1709648220); // 5 March 2024, 14:17:00
    COM_Manager* com = COM_Manager_Factory::getInstance();
    ASSERT_EQ(com->IsModeSimu(), 1);
    List_IdCard cartes;
    auto* carte = new IdCard;
    carte->caller = IdCard::ENGINE;
    carte->addressee = IdCard::COMMUNICATION;
    auto* demande = new ParamMPMGraphiques;
    demande->commande = "acquisition";
    demande->m_Calculo.Familly = "INJ";
    demande->m_Calculo.AccurateType = "NRC16";
    carte->request = demande;
    cartes.Add(carte);
    uint64_t debut = 0;
    std::vector<std::string> enregistrement;
    WhenOnTop<TFenetreParamHtml>([&](TFenetreParamHtml& f) {
        enregistrement.push_back(f.GetSubtitle());
        debut = rt::NowMs();
    });
    Press(VK_F2);
    Display().Do("recording", [&] {
        if (auto* f = screen::TopWindowAs<TFenetreParamHtml>())
            enregistrement.push_back(f->getEcranParamHtml().getAide());
    });
    com->Run(&cartes);
    const uint64_t duree = rt::NowMs() - debut;
    auto* reponse = dynamic_cast<StatusMPMGraphiques*>(carte->answer.get());
    ASSERT_NE(reponse, nullptr);
    EXPECT_EQ(reponse->GetHitKey().code, Key::_VALID);
    EXPECT_EQ(reponse->status_1, 1);
    EXPECT_EQ(reponse->commande, "acquisition");
    EXPECT_EQ(enregistrement, (std::vector<std::string>{"NRC16", "Enregistrement en cours"}));
    EXPECT_GE(duree, 10000u);
    EXPECT_LT(duree, 12000u);
    EXPECT_GE(gestion->m_lNbEchantillons, 15) << "a cycle every half second";
    const std::vector<std::string> scripts = Scripts();
    ASSERT_GE(scripts.size(), 4u);
    EXPECT_EQ(scripts[0], "javascript: updateValueEx('0', '780');");
    EXPECT_EQ(scripts[1], "javascript: updateValueEx('1', '82.5');");
    EXPECT_EQ(scripts[2], "javascript: updateValueEx('0', '812');");

    // "restitution": the graph of the recording just made, stored with F2, left with F7.
    {
        CHtmlMpmScreen graphe(nullptr);
        graphe.InitScreen(0);
        std::string page;
        ASSERT_EQ(gestion->BuildRestitutionHtmlFile(page), 1);
        ASSERT_TRUE(graphe.openFile(page));
        graphe.refreshHTML();
        const std::string contenu = inst.ReadFile("MPM/HTML/20240305_1417_DEMO BERLINE_VF7DEMO0000000001_NRC16.htm");
        EXPECT_NE(contenu.find("data-v=\"780.000000\""), std::string::npos);
        EXPECT_NE(contenu.find("<div class=\"voie\" data-id=\"1\""), std::string::npos);
        EXPECT_NE(contenu.find("data-v=\"82.500000\""), std::string::npos);
        Press(VK_F2);
        Press(VK_F7);
        EXPECT_EQ(graphe.WaitingForKeyEvent().code, Key::_VALID);
        EXPECT_EQ(graphe.m_bSauvegarde, 1);
        graphe.setKeepFocus(0);
        gestion->RemoveDisplayFile();
    }

    // "list_graph": the stored recording is listed first, with its identity, beside the demo's.
    CGATHA32_clearFiles();
    CGATHA32_find(gestion->buildPathFile(2) + "\\*.xml");
    CGATHA32_UnChronoSort();
    std::vector<std::string> noms;
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i)
        noms.push_back(CGATHA32_getFullName(i));
    ASSERT_FALSE(noms.empty());
    EXPECT_EQ(noms[0], "MPM\\XML\\20240305_1417_DEMO BERLINE_VF7DEMO0000000001_NRC16.xml");
    EXPECT_TRUE(inst.Exists("MPM/XML/20240305_1417_DEMO BERLINE_VF7DEMO0000000001_NRC16.csv"));
    TEvMemoMPM liste(nullptr, "", "");
    liste.Create();
    liste.initCRData(noms);
    EXPECT_EQ(liste.GetItem(0), "05 03 2024 - 14:17 - DEMO BERLINE - VF7DEMO0000000001 - NRC16");
    EXPECT_EQ(liste.GetValidite(0), 1);
    const std::string enregistre = inst.ReadFile("MPM/XML/20240305_1417_DEMO BERLINE_VF7DEMO0000000001_NRC16.xml");
    EXPECT_NE(enregistre.find("identifiant=\"TEMP_EAU\""), std::string::npos);
    EXPECT_NE(enregistre.find("v=\"82.500000\""), std::string::npos);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

} // namespace
