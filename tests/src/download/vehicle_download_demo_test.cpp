// The FIAT and MMC downloads of the demo installation in simulated mode, as the simulated
// communication manager serves their requests (67 and 71): the demo's TCHGT.INI plays the ECU,
// its TLCHPREP.INI the prepared download, and the download service receives the acknowledgement.
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "com/COM_Manager.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "remote/tlchveh.h"
#include "support/databases.h"
#include "support/screen.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ServiceEnregistre : public ServiceTelechargementVeh {
public:
    void TransactionLocale(const std::string& constructeur, const std::string& donnees) override {
        appels.push_back(constructeur + " local " + donnees);
    }
    void Acquitter(const std::string& constructeur, const T_ACK_INFO& ack) override {
        appels.push_back(constructeur + " ack " + ack.code + " " + ack.statut + " '" + ack.commentaire + "'");
    }
    std::vector<std::string> appels;
};

class VehDownloadDemoTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        Display().SetBudget(30 * 60 * 1000, 200000);
        // One registration serves both downloads: the second test gets its acknowledgement through
        // it as well, and the first argument of each call tells them apart.
        CTlchFIAT::SetService(&service);
    }
    void TearDown() override {
        CTlchFIAT::SetService(nullptr);
        CGestionSTC::freeInstance();
        COM_Manager_Factory::freeInstance();
    }
    // Waits for a text screen whose heading or message holds the text, records them, presses the
    // key (none: the screen closes by itself).
    void Ecran(const std::string& texte, UINT vk) {
        // The text is captured by value, because the condition runs during Demander, long after
        // this function and its parameter are gone.
        Display().WaitFor("a screen with " + texte, [texte] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && (w->GetMessage().find(texte) != std::string::npos ||
                         w->GetHeading().find(texte) != std::string::npos);
        });
        Display().Do("read " + texte, [this] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            ecrans.push_back(w->GetHeading() + "|" + w->GetMessage());
        });
        if (vk) Press(vk);
    }
    void Identification() {
        // Joins the rows as "label=value|" into one entry of ecrans, so this screen counts there
        // like a text screen and a test can search it for a whole pair.
        WhenOnTop<TFenetreParam>([this](TFenetreParam& w) {
            std::string rows;
            for (const TParamIHM& p : w.getEcranParam().getParams())
                rows += p.m_strLibelle + "=" + p.m_strValeur + "|";
            ecrans.push_back(rows);
        });
        Press(VK_RETURN);
    }
    void Signer() {
        // The day goes into the field that is current when the dialogue opens; the others are
        // reached by AllerA. The screen that follows repeats the date, which proves that each
        // number went to its field.
        WhenOnTop<TDialogueTele>([](TDialogueTele& d) {
            d.SetSaisie("15");
            d.AllerA(TDialogueTele::MOIS);
            d.SetSaisie("12");
            d.AllerA(TDialogueTele::ANNEE);
            d.SetSaisie("2026");
            d.AllerA(TDialogueTele::SIGNATURE);
            d.SetSaisie("4321");
        });
        Press(VK_RETURN);
        Ecran("15 / 12 / 2026", VK_RETURN);
    }
    // Runs the request as the engine sends it and answers the value of its answer.
    float Demander(ParamTelechargementCalc* request) {
        request->m_Car.m_sInternalName = "ZK";
        request->m_Calculo.Familly = "INJ";
        request->m_Calculo.AccurateType = "UNDEFINED";
        request->FamillyCalculo = "INJ";
        List_IdCard list;
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        card->request = request;
        list.Add(card);
        // Run comes back once the request is served, with all its screens, so the whole script
        // must be queued before Demander is called.
        COM_Manager_Factory::getInstance()->Run(&list);
        const auto* answer = card->answer ? dynamic_cast<const StatusFloat*>(card->answer.get()) : nullptr;
        // -1 covers a missing answer, one of another class and one in error, so it cannot be
        // confused with the 1 of a success.
        return answer && answer->status_1 == Status::_NO_ERROR ? answer->value : -1.0f;
    }

    ServiceEnregistre service;
    std::vector<std::string> ecrans;
};

TEST_F(VehDownloadDemoTest, TheFiatDownloadRunsToItsReportAndIsAcknowledged) {
    Ecran("Mettez le contact.", VK_RETURN);
    Identification();
    Signer();
    // No key for the simulation screen: it closes by itself, and the next step waits for the
    // screen that replaces it.
    Ecran("SIMULATION DU TELECHARGEMENT", 0);
    Ecran("Coupez le contact.", VK_RETURN);
    Ecran("Mettez le contact.", VK_RETURN);
    Identification();
    Ecran("Le téléchargement du calculateur FIAT est terminé.", VK_RETURN);
    EXPECT_EQ(Demander(new ParamTelechargementCalcFIAT), 1.0f);
    EXPECT_EQ(service.appels, (std::vector<std::string>{"FIAT ack 00000 I ''"}));
    // Eight entries: ignition on, identification, signature, simulation, ignition off, ignition
    // on, identification again and the report. Entry 1 is thus the identification read before the
    // download.
    ASSERT_EQ(ecrans.size(), 8u);
    EXPECT_NE(ecrans[1].find("Version du logiciel=1.2|"), std::string::npos) << ecrans[1];
    EXPECT_NE(ecrans[1].find("Date=15/01/2026|"), std::string::npos) << ecrans[1];
}

TEST_F(VehDownloadDemoTest, TheMmcDownloadRunsToItsReportAndIsAcknowledged) {
    Ecran("Mettez le contact.", VK_RETURN);
    Identification();
    Signer();
    Ecran("SIMULATION DU TELECHARGEMENT", 0);
    // Here the identification follows the simulation directly, without switching the ignition off
    // and on, which is why six screens are expected below instead of eight.
    Identification();
    Ecran("Téléchargement réussi.", VK_RETURN);
    EXPECT_EQ(Demander(new ParamTelechargementCalcMMC), 1.0f);
    EXPECT_EQ(service.appels, (std::vector<std::string>{"MMC ack 00000 I ''"}));
    ASSERT_EQ(ecrans.size(), 6u);
    EXPECT_EQ(ecrans.back(),
              "Téléchargement du calculateur|Téléchargement réussi.\nLe calculateur doit être recodé après "
              "le téléchargement.");
}

} // namespace
