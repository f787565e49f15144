// A parameter-reading request in simulated mode, walked as a technician would: the live values
// of the demo's measurement screen change, F2 pauses, F5 stores the screen in a slot, F1 leaves;
// the slot then replays and prints.
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleRequests.h"
#include "forms/visubuffer.h"
#include "managers/COM_Manager_SIMU.h"
#include "measure/PreparationMPM.h"
#include "measure/RestitutionMPM.h"
#include "measure/TFenetreParam.h"
#include "support/databases.h"
#include "support/screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Sends one parameter-reading card through the simulated manager on the demo databases, then
// prints and replays the slot where F5 stored the screen. Steps and keys are queued before Run,
// because Run holds the thread while the window is open, and the display carries them out in their
// order. What the steps see is kept in vus and checked with the card's answer once Run is back.
class MesureSimuleeTest : public ScreenTest {
protected:
    void SetUp() override {
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + "ModeSIMU=1\nPathFichSimu=SIMU\\\n");
        std::ifstream simu(std::string(RZ_DEMO_DIR) + "/SIMU/MPMSIMU.INI", std::ios::binary);
        inst.WriteFile("SIMU/MPMSIMU.INI", std::string(std::istreambuf_iterator<char>(simu), {}));
    }
    // Gives an empty string while no window exists, so a wait can poll it before the window opens.
    static std::string Regime() {
        return pNewFenParam ? pNewFenParam->getEcranParam().getParams()[0].m_strValeur : std::string();
    }
};

TEST_F(MesureSimuleeTest, LiveValuesChangeThenTheStoredScreenReplaysAndPrints) {
    COM_Manager_SIMU m;
    List_IdCard liste;
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = IdCard::COMMUNICATION;
    auto* request = new ParamLectureParam;
    request->param.text = "MESUREPARAMETRES_MOTEUR";
    request->m_Calculo.AccurateType = "NRC16";
    card->request = request;
    liste.Add(card);

    std::vector<std::string> vus;
    Display().WaitFor("the first value", [&] {
        if (Regime().empty() || Regime() == "???") return false;
        vus.push_back(Regime());
        return true;
    });
    Display().WaitFor("another value", [&] { return !Regime().empty() && Regime() != vus[0]; });
    // A separate step notes the second value, before F2 is pressed.
    Display().Do("note it", [&] { vus.push_back(Regime()); });
    Press(VK_F2);
    Press(VK_F5);
    Press(VK_F1);
    m.Run(&liste);

    ASSERT_EQ(vus.size(), 2u);
    EXPECT_EQ(vus[0], "780");
    EXPECT_EQ(vus[1], "812");
    auto* reponse = dynamic_cast<StatusFloat*>(card->answer.get());
    ASSERT_NE(reponse, nullptr);
    EXPECT_NE(reponse->status_1, -1);
    // Leaving the live window with F1 answers _NEXT.
    EXPECT_EQ(reponse->GetHitKey().code, Key::_NEXT);
    EXPECT_EQ(pNewFenParam, nullptr);

    TEvVisuBufferTEP slots;
    ASSERT_TRUE(slots.EstMPM(1));
    EXPECT_TRUE(PrintBufferMPM(nullptr, 1, "BASES\\"));
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    EXPECT_EQ(Display().PrintJobs()[0].lines.size(), 1u + 6u) << "title, two elements a row (no vehicle is known)";

    std::string fichierParam, fichierDonnees;
    ASSERT_TRUE(slots.ChargerNomsSauveEcran(fichierParam, fichierDonnees, 1));
    size_t lignes = 0;
    // Queued ahead of Enter, which closes the replay window and would leave no rows to count.
    WhenOnTop<TFenetreParam>([&](TFenetreParam& f) { lignes = f.getEcranParam().getParams().size(); });
    PressWhenOnTop<TFenetreParam>(VK_RETURN);
    EXPECT_TRUE(RestitutionNewFenetreParam(fichierParam, fichierDonnees, nullptr));
    EXPECT_EQ(lignes, 3u);
}

} // namespace
