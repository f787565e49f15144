// The measurement screens of the parameter database: a prepared screen, the simulated screen of
// MPMSIMU.INI whose values change every period on the virtual clock, and a vehicle's answer.
#include "db/MPMEcran.h"
#include "db/mesuro.h"
#include "db/mpm_calculateur.h"
#include "runtime/clock.h"
#include "support/databases.h"
#include "support/screen.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace {

// Checks how MPMEcran and MPMCalculateur load parameters from the demo database and then fill in
// their values. A load fills a ListeParametres, and each refresh writes into that same list.
// Values come from the sequences of MPMSIMU.INI, paced by the virtual clock, or from the reading
// function given to setLectureReelle. Both classes share that function, so a test sets it back to
// null before the locals it captures are gone.
class MpmEcranTest : public ScreenTest {
protected:
    void SetUp() override {
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + "PathFichSimu=SIMU\\\n");
    }
};

TEST_F(MpmEcranTest, TheSimulatedScreenLoadsFromTheDatabaseAndItsValuesComeInTurnEachPeriod) {
    // ECRAN names the screen to load when none was prepared. Each parameter has a section of its
    // own, with its values separated by bars.
    inst.WriteFile("SIMU/MPMSIMU.INI", "[MPM]\r\nECRAN=MESUREPARAMETRES_MOTEUR\r\nPERIODE=250\r\n"
                                       "[REGIME]\r\nVALEURS=780|812\r\n[ETAT_EMBRAYAGE]\r\nVALEURS=0|1|7\r\n");
    MPMEcran e;
    ListeParametres l;
    std::string titre;
    ASSERT_TRUE(e.chargerEcran(titre, l));
    EXPECT_EQ(titre, "@P980001-THESAU");
    EXPECT_EQ(e.getIdEcran(), 10);
    ASSERT_EQ(l.Taille(), 3);
    EXPECT_EQ(l[0].m_strIdentifiant, "REGIME");
    EXPECT_EQ(l[0].m_fMax, 6000.0f);
    EXPECT_EQ(l[1].m_tabValeursDiscretes.size(), 2u);
    EXPECT_EQ(l[2].m_cTexte, 1);
    // The software version has no limits: none, not 0 to 0.
    EXPECT_EQ(l[2].m_fMin, -FLT_MAX);
    EXPECT_EQ(l[2].m_fMax, FLT_MAX);

    const struct {
        const char* regime;
        // A raw value is replaced by the label of the discrete value it matches: 0 and 1 have one,
        // while 7 has none and is shown as it is. REGIME has only two values, so its third cycle
        // starts again at 780.
        const char* embrayage;
    } cycles[] = {{"780", "@P980007-THESAU"}, {"812", "@P980008-THESAU"}, {"780", "7"}};
    // The first values at once, as a vehicle's first answer; then one period a cycle.
    uint64_t avant = rt::NowMs();
    uint64_t attente = 0;
    for (auto c : cycles) {
        ASSERT_EQ(e.rafraichirValeurs(l), 1);
        // The expected wait is 0 for the first refresh and 250 for the next two, each measured
        // from the end of the one before.
        EXPECT_EQ(rt::NowMs() - avant, attente) << "one period a cycle after the first";
        avant = rt::NowMs();
        attente = 250;
        EXPECT_EQ(l[0].m_strValeur, c.regime);
        EXPECT_EQ(l[1].m_strValeur, c.embrayage);
        EXPECT_EQ(l[2].m_strValeur, "???") << "no values";
    }
}

TEST_F(MpmEcranTest, APreparedScreenReadsTheVehicleAnswerAndWithoutOneNothingIsLoaded) {
    MPMEcran e;
    ListeParametres l;
    std::string titre;
    // This test writes no MPMSIMU.INI, so there is no ECRAN to fall back on.
    EXPECT_FALSE(e.chargerEcran(titre, l)) << "no simulated screen";
    EXPECT_FALSE(e.preparerMesures("MESUREPARAMETRES_INCONNU"));
    ASSERT_TRUE(e.preparerMesures("MESUREPARAMETRES_MOTEUR"));
    ASSERT_TRUE(e.chargerEcran(titre, l));
    std::string demande;
    MPMEcran::setLectureReelle([&](const std::string& ids, std::string& reponse) {
        demande = ids;
        reponse = "REGIME=1450\r\nETAT_EMBRAYAGE=1\r\nbruit\r\n";
        return true;
    });
    EXPECT_EQ(e.rafraichirValeurs(l), 1);
    // The request joins the identifiers with bars, in the order of the list.
    EXPECT_EQ(demande, "REGIME|ETAT_EMBRAYAGE|VERSION_LOGICIEL");
    EXPECT_EQ(l[0].m_strValeur, "1450");
    EXPECT_EQ(l[0].m_fValeur, 1450.0f);
    EXPECT_EQ(l[1].m_strValeur, "@P980008-THESAU");
    EXPECT_EQ(l[2].m_strValeur, "???");
    // A reading that fails makes the refresh answer 0, which is what ends the live window's loop.
    MPMEcran::setLectureReelle([](const std::string&, std::string&) { return false; });
    EXPECT_EQ(e.rafraichirValeurs(l), 0);
    MPMEcran::setLectureReelle(nullptr);
}

TEST_F(MpmEcranTest, ARecordingMeasurementLoadsTheChosenParametersOnceEachWithTheirValues) {
    inst.WriteFile("SIMU/MPMSIMU.INI", "[MPM]\r\nPERIODE=400\r\n[REGIME]\r\nVALEURS=780|812\r\n"
                                       "[TEMP_EAU]\r\nVALEURS=82.5\r\n");
    StringVectorVeholink voies;
    // One name is unknown and TEMP_EAU comes twice. The list keeps the order of first appearance:
    // TEMP_EAU, REGIME, ETAT_EMBRAYAGE.
    for (const char* nom : {"TEMP_EAU", "INCONNU", "REGIME", "TEMP_EAU", "ETAT_EMBRAYAGE"})
        voies.insert(nom);
    ContexteMpm::SetModeCommunicationSimulee(1);
    MPMCalculateur m(-1);
    ListeParametres l;
    EXPECT_FALSE(m.chargerParametres(l)) << "nothing prepared";
    ASSERT_TRUE(m.preparerMesures(voies, 0));
    ASSERT_TRUE(m.chargerParametres(l));
    ASSERT_EQ(l.Taille(), 3) << "each known channel once";
    EXPECT_EQ(l[0].m_strIdentifiant, "TEMP_EAU");
    EXPECT_EQ(l[0].m_strLibelle, "@P993202-THESAU");
    EXPECT_EQ(l[1].m_strIdentifiant, "REGIME");
    EXPECT_EQ(l[1].m_fMax, 6000.0f);
    EXPECT_EQ(l[2].m_tabValeursDiscretes.size(), 2u);
    EXPECT_EQ(l.Noms(), (std::vector<std::string>{"TEMP_EAU", "REGIME", "ETAT_EMBRAYAGE"}));
    uint64_t avant = rt::NowMs();
    for (const char* regime : {"780", "812", "780"}) {
        ASSERT_EQ(m.rafraichirValeurs(l), 1);
        // Here the first refresh waits a full period too, unlike that of MPMEcran, which gives its
        // first values at once.
        EXPECT_EQ(rt::NowMs() - avant, 400u);
        avant = rt::NowMs();
        EXPECT_EQ(l[0].m_strValeur, "82.5");
        EXPECT_EQ(l[1].m_strValeur, regime);
        // ETAT_EMBRAYAGE has no section in this MPMSIMU.INI.
        EXPECT_EQ(l[2].m_strValeur, "???");
    }

    // Real mode: the ECU answers through the reading set by the caller.
    ContexteMpm::SetModeCommunicationSimulee(0);
    MPMCalculateur r(-1);
    ASSERT_TRUE(r.preparerMesures(voies, 0));
    ASSERT_TRUE(r.chargerParametres(l));
    std::string demande;
    MPMEcran::setLectureReelle([&](const std::string& ids, std::string& reponse) {
        demande = ids;
        // The answer comes in another order than the request and lacks one channel: values are
        // matched by name, not by position.
        reponse = "REGIME=1450\r\nTEMP_EAU=90\r\n";
        return true;
    });
    EXPECT_EQ(r.rafraichirValeurs(l), 1);
    EXPECT_EQ(demande, "TEMP_EAU|REGIME|ETAT_EMBRAYAGE");
    EXPECT_EQ(l[0].m_strValeur, "90");
    EXPECT_EQ(l[1].m_fValeur, 1450.0f);
    r.FermerMesure();
    // The reading function is still set at this point, so the 0 comes from the closing alone.
    EXPECT_EQ(r.rafraichirValeurs(l), 0) << "closed";
    MPMEcran::setLectureReelle(nullptr);

    StringVectorVeholink inconnues;
    inconnues.insert("INCONNU");
    // One known channel is enough to prepare a measurement. With unknown names only, or with no
    // name, it is refused.
    EXPECT_FALSE(r.preparerMesures(inconnues, 0));
    EXPECT_FALSE(r.preparerMesures(StringVectorVeholink(), 0));
}

} // namespace
