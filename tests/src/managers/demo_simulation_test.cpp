// The demo installation answers every request of a simulated diagnosis of its vehicles.
#include "com/SimulationFiles.h"
#include "managers/COM_Manager_SIMU.h"

#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The names hold a blank, so each one also checks that a vehicle name of two words goes through
// the requests whole.
const char* const kVehicules[] = {"DEMO BERLINE", "DEMO BREAK", "DEMO FOURGON"};
// These words serve both as the families requested and as the words looked up in config.com. The
// order differs from the one GetFamillesTestGlobal returns, where CLIM comes before AIRBAG.
const char* const kFamilles[] = {"INJ", "ABS", "BSI", "AIRBAG", "CLIM"};

class DemoSimulationTest : public InstallationTest {
protected:
    void SetUp() override { inst.CopyDemo(); }

    // Puts a new request of type P in a card from the engine to the communication, adds the card
    // to the list and returns the request. The caller fills the request in through that pointer
    // after the card is already in the list, which must therefore happen before Run.
    template <class P> static P* Add(List_IdCard& list) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        auto* request = new P;
        card->request = request;
        list.Add(card);
        return request;
    }
};

TEST_F(DemoSimulationTest, NoFamilyWordIsFoundEarlierInConfigCom) {
    std::istringstream words(inst.ReadFile("SIMU/config.com"));
    std::vector<std::string> seen;
    std::string word;
    while (words >> word) {
        for (const char* famille : kFamilles) {
            if (word != famille) continue;
            // Each family word is compared with all the words before it, as a substring. With
            // "XINJ" before "INJ" the test fails, and it fails too if "INJ" itself comes twice,
            // since the first one is then in seen.
            for (const std::string& before : seen)
                EXPECT_EQ(before.find(famille), std::string::npos) << famille << " in " << before;
        }
        seen.push_back(word);
    }
    // "TOUS" must be absent from the whole text, even inside a longer word.
    EXPECT_EQ(inst.ReadFile("SIMU/config.com").find("TOUS"), std::string::npos);
}

TEST_F(DemoSimulationTest, EveryVehicleAndFamilyIsAnswered) {
    COM_Manager_SIMU m;
    for (const char* vehicule : kVehicules) {
        std::string familles, code;
        m.GetFamillesTestGlobal(vehicule, 0, 0, familles, code, 0);
        // The whole string is compared, so the order of the families counts as well as their
        // presence.
        EXPECT_EQ(familles, "INJ|ABS|BSI|CLIM|AIRBAG") << vehicule;
        EXPECT_FALSE(code.empty()) << vehicule;

        List_IdCard id;
        // The demo name goes in as the second argument of TypeOfCar; the first stays 0 for all the
        // vehicles.
        Add<ParamIdentificationVehicule>(id)->m_Car = TypeOfCar(0, vehicule);
        m.Run(&id);
        auto* ident = AnswerAs<StatusIdentificationVehicule>(id[0]);
        // ASSERT stops the test here, before a missing answer is dereferenced below.
        ASSERT_NE(ident, nullptr) << vehicule;
        EXPECT_EQ(ident->systemes.GetItemsInContainer(), 5) << vehicule;
        EXPECT_EQ(ident->NomInterne, "ZK") << vehicule;
        EXPECT_EQ(ident->vin.size(), 17u) << vehicule;
        EXPECT_FALSE(ident->km.empty()) << vehicule;
        EXPECT_FALSE(ident->moteur.empty()) << vehicule;

        for (const char* famille : kFamilles) {
            List_IdCard list;
            TypeOfCalculo calculo;
            calculo.Familly = famille;
            // The answers are read back by position, so these four Add calls fix the indexes: 0
            // for the zone, 1 for the flash zone, 2 for the faults, 3 for the erasing.
            Add<ParamLectureZi>(list)->m_Calculo = calculo;
            Add<ParamLectureZiFlash>(list)->m_Calculo = calculo;
            Add<ParamLectureDef>(list)->m_Calculo = calculo;
            Add<ParamEffDef>(list)->m_Calculo = calculo;
            m.Run(&list);
            auto* zi = AnswerAs<StatusListe>(list[0]);
            ASSERT_NE(zi, nullptr) << famille;
            ASSERT_EQ(zi->calculos.GetItemsInContainer(), 1) << famille;
            EXPECT_EQ(zi->calculos[0]->Familly, famille);
            EXPECT_GE(zi->calculos[0]->Other_Descrs.GetItemsInContainer(), 2) << famille;
            // The ECUs name no vehicle type: they are accepted on every demo vehicle (a vehicle item
            // is compared with the commercial type, which no item can hold when it has a blank).
            EXPECT_EQ(*zi->calculos[0]->Other_Descrs[0], std::string(famille) == "INJ" ? "$M$QV10" : "$C$UNDEFINED")
                << famille;
            // rfind with position 0 can only match at the start, so a result of 0 means that the
            // item begins with "$PV$". No item may.
            for (int i = 0; i < zi->calculos[0]->Other_Descrs.GetItemsInContainer(); ++i)
                EXPECT_NE(zi->calculos[0]->Other_Descrs[i]->rfind("$PV$", 0), 0u) << famille;
            auto* flash = AnswerAs<StatusStrings>(list[1]);
            ASSERT_NE(flash, nullptr) << famille;
            EXPECT_EQ(flash->strings.GetItemsInContainer(), 1) << famille;
            auto* def = AnswerAs<StatusDoubleListe>(list[2]);
            ASSERT_NE(def, nullptr) << famille;
            ASSERT_EQ(def->defauts.GetItemsInContainer(), 1) << famille;
            // The qualified call selects the count of SetOfFaults, whatever else the type of the
            // element inherits.
            EXPECT_GE(def->defauts[0]->SetOfFaults::GetItemsInContainer(), 1) << famille;
            auto* eff = AnswerAs<StatusStatus>(list[3]);
            ASSERT_NE(eff, nullptr) << famille;
            EXPECT_EQ(eff->value, 1) << famille;
        }
    }
}

TEST_F(DemoSimulationTest, DownloadsAndEcuInformationSucceed) {
    COM_Manager_SIMU m;
    List_IdCard list;
    Add<ParamTelechargementCalc>(list);
    Add<ParamCalcGetInfo>(list);
    Add<ParamCalcGetInfoFIAT>(list);
    Add<ParamCalcGetInfoMMC>(list);
    Add<ParamTchgtCalc>(list);
    Add<ParamGetRefHard_Soft_MMC>(list);
    Add<ParamTelecodagePR_MMC>(list)->fichier_kon = "ZK.kon";
    auto* gc = Add<ParamGestionComp>(list);
    gc->familles = {"INJ", "ABS", "BSI", "AIRBAG", "CLIM"};
    // The count is carried apart from the vector and has to match its five entries.
    gc->m_iNbFamilles = 5;
    m.Run(&list);
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        ASSERT_NE(list[i]->answer, nullptr) << "request " << list[i]->request->code;
        EXPECT_EQ(list[i]->answer->status_1, 1) << "request " << list[i]->request->code;
    }
    // ParamGestionComp was the eighth request added, hence index 7; a request inserted before it
    // would shift this.
    auto* comp = AnswerAs<StatusGestionComp>(list[7]);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->codes, (std::vector<int16_t>{0, 0, 0, 0, 0}));
    // Every software reference must have ten characters, an empty one included in the failure.
    for (const std::string& ref : comp->colonnes[StatusGestionComp::REF_SOFT])
        EXPECT_EQ(ref.size(), 10u) << ref;
}

} // namespace
