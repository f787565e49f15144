// The link between the measurement library's list and the displayed records: filtering by error
// code, index mapping at refresh, the value source of discrete texts, and the texts expanded.
#include "measure/RaccordListeParam.h"

#include <gtest/gtest.h>

namespace {

// Every text here but the value and the identifier starts with "@T", so a test can tell an
// expanded text from a raw one: for "A" the displayed label must read "Lib A" while its source
// stays "@TLib A". The error code defaults to 0, which does not filter the parameter.
TParam Param(const std::string& id, uint8_t code = 0) {
    TParam p;
    p.m_strIdentifiant = id;
    p.m_strLibelle = "@TLib " + id;
    p.m_strUnite = "@Tbar";
    p.m_strAide = "@TAide";
    p.m_strFormat = "@T%5.1f";
    p.m_strValeur = "1";
    p.m_cCodeErreur = code;
    p.m_iNumBd = 7;
    p.m_fMin = -1;
    p.m_fMax = 9;
    return p;
}

TEST(RaccordListeParamTest, TheMiddleParameterFilteredLeavesTwoRecordsRefreshedByIndex) {
    RaccordListeParam r;
    r.Ajouter(Param("A"));
    r.Ajouter(Param("B", 51));
    r.Ajouter(Param("C"));
    // The records are built from what the list holds at this moment, so the parameters are added
    // first. Code 51 drops B, and list entries 0, 1 and 2 then map to record 0, no record and
    // record 1.
    r.ConstruireParamIHM();
    ASSERT_EQ(r.getListeParamIHM().size(), 2u);
    EXPECT_EQ(r.getListeParamIHM()[1].m_strIdentifiant, "C");
    EXPECT_EQ(r.getListeParamIHM()[1].m_strLibelle, "Lib C");
    EXPECT_EQ(r.getListeParamIHM()[1].m_strCodeLibelle, "@TLib C");
    EXPECT_EQ(r.getListeParamIHM()[1].m_strUnite, "bar");
    EXPECT_EQ(r.getListeParamIHM()[1].m_strFormat, "@T%5.1f") << "the format is never expanded";
    // B keeps receiving values although it has no record. A refresh that paired the two lists by
    // position would put "b0" in the second record instead of "c0".
    for (int cycle = 0; cycle < 3; ++cycle) {
        r[0].m_strValeur = "a" + std::to_string(cycle);
        r[1].m_strValeur = "b" + std::to_string(cycle);
        r[2].m_strValeur = "c" + std::to_string(cycle);
        r[2].m_iTemps = cycle * 100;
        r[2].m_fValeur = static_cast<float>(cycle);
        // The result counts the entries of the measurement list, B included, and not the two
        // displayed records.
        EXPECT_EQ(r.RafraichirParamIHM(), 3);
        EXPECT_EQ(r.getListeParamIHM()[0].m_strValeur, "a" + std::to_string(cycle));
        EXPECT_EQ(r.getListeParamIHM()[1].m_strValeur, "c" + std::to_string(cycle));
        EXPECT_EQ(r.getListeParamIHM()[1].m_iTemps, cycle * 100);
        EXPECT_EQ(r.getListeParamIHM()[1].m_fValeur, static_cast<float>(cycle));
    }
}

TEST(RaccordListeParamTest, OnlyCodes2And51And52Filter) {
    // The neighbours of the filtering codes (1, 3, 50 and 53) and the largest uint8_t, 255, are
    // listed to show that the filter is no range.
    const struct {
        uint8_t code;
        bool filtre;
    } cas[] = {{0, false}, {1, false}, {2, true},   {3, false},  {50, false},
               {51, true}, {52, true}, {53, false}, {255, false}};
    for (auto c : cas) {
        RaccordListeParam r;
        r.Ajouter(Param("X", c.code));
        r.ConstruireParamIHM();
        ASSERT_EQ(r.getListeParamIHM().size(), c.filtre ? 0u : 1u) << int(c.code);
        if (!c.filtre) {
            EXPECT_EQ(r.getListeParamIHM()[0].m_cCodeErreur, c.code);
        }
    }
}

TEST(RaccordListeParamTest, TheValueSourceIsKeptOnlyForDiscreteTextsThatWereRead) {
    const struct {
        int8_t discret, texte;
        const char* valeur;
        const char* source;
        const char* montree;
    } cas[] = {
        {1, 1, "@TOuvert", "@TOuvert", "Ouvert"},
        {1, 1, "???", "", "???"},
        {1, 0, "@TOuvert", "", "@TOuvert"},
        {0, 1, "@TOuvert", "", "@TOuvert"},
    };
    for (auto c : cas) {
        RaccordListeParam r;
        TParam p = Param("D");
        p.m_cDiscret = c.discret;
        p.m_cTexte = c.texte;
        p.m_strValeur = c.valeur;
        p.m_tabValeursDiscretes = {ValeurDiscrete("@TOuvert", 0, 1)};
        r.Ajouter(p);
        r.ConstruireParamIHM();
        ASSERT_EQ(r.getListeParamIHM().size(), 1u);
        EXPECT_EQ(r.getListeParamIHM()[0].m_strCodeValeur, c.source) << c.valeur;
        EXPECT_EQ(r.getListeParamIHM()[0].m_strValeur, c.montree) << c.valeur;
        EXPECT_EQ(r.getListeParamIHM()[0].m_tabValeursDiscretes.size(), 1u);
        // The raw value goes into the list again, so the refresh has to apply the same rule as the
        // build and reach the same source and text.
        r[0].m_strValeur = c.valeur;
        r.RafraichirParamIHM();
        EXPECT_EQ(r.getListeParamIHM()[0].m_strCodeValeur, c.source) << c.valeur;
        EXPECT_EQ(r.getListeParamIHM()[0].m_strValeur, c.montree) << c.valeur;
    }
}

TEST(RaccordListeParamTest, ARefreshBeforeTheBuildOrOnALongerListStaysInBounds) {
    RaccordListeParam r;
    r.Ajouter(Param("A"));
    // One list entry is walked, but with no build there is no record to update, and the refresh
    // creates none.
    EXPECT_EQ(r.RafraichirParamIHM(), 1);
    EXPECT_TRUE(r.getListeParamIHM().empty());
    r.ConstruireParamIHM();
    // B and C arrive after the build and have no index mapping. The refresh returns 3 for the
    // list, yet the displayed records stay at the one that was built.
    r.Ajouter(Param("B"));
    r.Ajouter(Param("C"));
    r[2].m_strValeur = "9";
    EXPECT_EQ(r.RafraichirParamIHM(), 3);
    EXPECT_EQ(r.getListeParamIHM().size(), 1u);
}

} // namespace
