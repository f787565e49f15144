// Sorting, pairing and the rows of the simplified screens of a phase-2 fault journal.
#include "cards/JDD_Data.h"
#include "screens/AutomateJDDPhase2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Marks an event whose mileage is not known; Order prints it as "?".
constexpr uint32_t U = JDD_Data::kKmInconnu;

// One event in short form. The family comes last with an empty default, so cases that don't sort
// by family can leave it out.
struct E {
    std::string code;
    int apparition;
    uint32_t km;
    std::string fam = "";
};

JDD_Data Journal(const std::vector<E>& events) {
    JDD_Data j;
    for (const E& e : events) {
        JDD_Defaut d;
        std::memset(d.m_codedef, 0, sizeof d.m_codedef);
        // The copy stops at the array's size, so a code that fills it has no zero after it; a
        // shorter one is zero-padded by the memset above.
        std::memcpy(d.m_codedef, e.code.data(), std::min(e.code.size(), sizeof d.m_codedef));
        d.m_apparition = e.apparition;
        d.m_kmapparition = e.km;
        d.m_fam = e.fam;
        // Mileage, tab, code: the event A at 1000 gets "1000\tA", which the pairing test finds
        // again in the text table.
        d.m_textes = std::to_string(e.km) + "\t" + e.code;
        j.m_pDefauts.push_back(d);
    }
    // The count is held apart from the array, and the tests below rely on the two being able to
    // differ.
    j.m_nbdefauts = static_cast<uint32_t>(events.size());
    return j;
}

// The journal's events within its count, as "code/kind/km".
std::vector<std::string> Order(const JDD_Data& j) {
    std::vector<std::string> out;
    // Both limits are needed: the event sort leaves a count below the array's length, and one test
    // sets a count above it.
    for (uint32_t i = 0; i < j.m_nbdefauts && i < j.m_pDefauts.size(); ++i) {
        const JDD_Defaut& d = j.m_pDefauts[i];
        const std::string km = d.m_kmapparition == U ? "?" : std::to_string(d.m_kmapparition);
        // strnlen stops at five bytes because a full code has no terminator. Any kind other than 1
        // is printed as D.
        out.push_back(std::string(d.m_codedef, strnlen(d.m_codedef, 5)) + "/" + (d.m_apparition == 1 ? "A" : "D") +
                      "/" + km);
    }
    return out;
}

using V = std::vector<std::string>;

TEST(JddPhase2Sort, SortsAsTables) {
    struct Case {
        const char* name;
        int tri;
        std::vector<E> in;
        V out;
    };
    // The place of an unknown mileage depends on the sort: last by mileage, but first within its
    // code by event and first within its family. In the family case F2 leads because A, the first
    // event, belongs to it; inside F2 the order is unknown, 500, 100.
    const Case cases[] = {
        {"mileage: appearance before its disappearance at equal mileage, unknown last",
         AutomateJDDPhase2::TRI_KM,
         {{"C", 1, U}, {"A", 0, 100}, {"B", 1, 50}, {"A", 1, 100}},
         {"B/A/50", "A/A/100", "A/D/100", "C/A/?"}},
        {"mileage: an appearance pulls its disappearance next to it",
         AutomateJDDPhase2::TRI_KM,
         {{"A", 1, 10}, {"B", 1, 10}, {"A", 0, 10}},
         {"A/A/10", "A/D/10", "B/A/10"}},
        {"mileage: a disappearance two places before its appearance",
         AutomateJDDPhase2::TRI_KM,
         {{"A", 0, 10}, {"B", 1, 10}, {"A", 1, 10}},
         {"A/A/10", "A/D/10", "B/A/10"}},
        {"event: three appearances before two, rising mileage, unknown first, empty code dropped",
         AutomateJDDPhase2::TRI_EVNT,
         {{"Y", 1, 50}, {"X", 1, 300}, {"", 1, 5}, {"X", 1, 100}, {"Y", 1, U}, {"X", 1, 200}},
         {"X/A/100", "X/A/200", "X/A/300", "Y/A/?", "Y/A/50"}},
        {"family: order of first occurrence, highest mileage first, no family last",
         AutomateJDDPhase2::TRI_FAMILLE,
         {{"A", 1, 100, "F2"},
          {"B", 1, 200, "F1"},
          {"C", 1, 300},
          {"D", 1, 500, "F2"},
          {"E", 1, 50, "F1"},
          {"F", 0, U, "F2"}},
         {"F/D/?", "D/A/500", "A/A/100", "B/A/200", "E/A/50", "C/A/300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JDD_Data j = Journal(c.in);
        // The sorts work on the journal passed to them, so the automate is built here with null
        // pointers and an empty string.
        AutomateJDDPhase2 a(nullptr, nullptr, "");
        if (c.tri == AutomateJDDPhase2::TRI_KM) a.JDD2_TriParKm(&j);
        if (c.tri == AutomateJDDPhase2::TRI_EVNT) a.JDD2_TriParEvnt(&j);
        if (c.tri == AutomateJDDPhase2::TRI_FAMILLE) a.JDD2_TriParFamille(&j);
        EXPECT_EQ(Order(j), c.out);
    }
}

TEST(JddPhase2Sort, TheEventSortShortensTheJournalForGood) {
    JDD_Data j = Journal({{"A", 1, 10}, {"", 0, 20}, {"B", 1, 30}});
    AutomateJDDPhase2 a(nullptr, nullptr, "");
    a.JDD2_TriParEvnt(&j);
    EXPECT_EQ(j.m_nbdefauts, 2u);
    // The mileage sort stays within the shortened count. Had it gone over the whole array, the
    // event at 20 would have come between those at 10 and 30.
    a.JDD2_TriParKm(&j);
    EXPECT_EQ(Order(j), (V{"A/A/10", "B/A/30"}));
    // The dropped event is still in the array, beyond the count.
    ASSERT_EQ(j.m_pDefauts.size(), 3u);
    EXPECT_EQ(j.m_pDefauts[2].m_kmapparition, 20u);
}

TEST(JddPhase2Sort, PairingAndCounters) {
    // An appearance at 1000 with disappearances at 900, 1500 and 2000; a code whose mileages
    // all exceed the initial lowest mileage.
    JDD_Data j =
        Journal({{"A", 1, 1000}, {"A", 0, 900}, {"A", 0, 2000}, {"A", 0, 1500}, {"B", 1, 20000000}, {"B", 1, U}});
    AutomateJDDPhase2 a(nullptr, nullptr, "");
    // The tables are indexed by the event's place in the journal, which the pairing doesn't
    // reorder: index 1 is the disappearance at 900, 2 the one at 2000 and 3 the one at 1500.
    a.JDD2_Appariement(&j, AutomateJDDPhase2::MODE_EXPERT);
    ASSERT_EQ(a.m_nbEvenements, 6);
    EXPECT_EQ(a.m_nbLignes, 6);
    // The partner is the nearest disappearance at or above the appearance: 900 is too low for
    // 1000, and 2000 is farther than 1500.
    EXPECT_EQ(a.m_tabDispAssoc[0], 3) << "paired with the disappearance at 1500";
    // An event is its own partner on its own side: an appearance in m_tabAppAssoc, a disappearance
    // in m_tabDispAssoc.
    EXPECT_EQ(a.m_tabAppAssoc[0], 0);
    EXPECT_EQ(a.m_tabAppAssoc[1], -1) << "no appearance at or below 900";
    EXPECT_EQ(a.m_tabAppAssoc[3], 0);
    EXPECT_EQ(a.m_tabDispAssoc[1], 1);
    EXPECT_EQ(a.m_tabNbApparitions[0], 1);
    // The counts cover the whole code and are repeated on its events, so A's three disappearances
    // are read at index 1 and at index 3 alike.
    EXPECT_EQ(a.m_tabNbDisparitions[1], 3);
    EXPECT_EQ(a.m_tabNbDisparitions[3], 3);
    // Lowest and highest are taken among events of the same code and the same kind. The
    // disappearances of A give 900 and 2000, while its single appearance keeps 1000 as its lowest
    // although a disappearance lies below it.
    EXPECT_EQ(a.m_tabKmMin[1], 900u);
    EXPECT_EQ(a.m_tabKmMax[1], 2000u);
    EXPECT_EQ(a.m_tabKmMin[0], 1000u);
    // The search for the lowest starts from KM_MIN_INITIAL and only goes down, so 20000000 and the
    // unknown mileage leave it there. The highest does take the unknown value.
    EXPECT_EQ(a.m_tabKmMin[4], AutomateJDDPhase2::KM_MIN_INITIAL);
    EXPECT_EQ(a.m_tabKmMax[4], U);
    EXPECT_EQ(a.m_tabApparition, (std::vector<int32_t>{1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(a.m_tabCodes[4], "B");
    EXPECT_EQ(a.m_tabTextes[0], "1000\tA");
    EXPECT_EQ(a.m_tabKm[5], U);
}

TEST(JddPhase2Sort, RowsOfTheSimplifiedScreens) {
    // A once, B three times: screen 1 shows A and B's lowest and highest mileages.
    JDD_Data j = Journal({{"B", 1, 200}, {"A", 1, 10}, {"B", 1, 100}, {"B", 1, 300}, {"B", 0, 400}});
    AutomateJDDPhase2 a(nullptr, nullptr, "");
    a.JDD2_Appariement(&j, AutomateJDDPhase2::MODE_SIMPLIFIE);
    a.JDD2_VisibiliteSimplifie1(&j, AutomateJDDPhase2::MODE_SIMPLIFIE);
    // Lowest and highest are chosen per kind: B's appearances at 100 and 300 are shown and the one
    // at 200 is hidden, while its disappearance at 400 stays, being the only one.
    EXPECT_EQ(a.m_tabVisibleSimplifie1, (std::vector<int32_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(a.JDD2_GetNbPaires(1), 4);
    EXPECT_EQ(a.JDD2_GetNbPaires(2), 5) << "every row until a code is chosen";
    // Choosing a code fills the second table with the rows of that code, so only A's row, index 1,
    // drops out.
    a.JDD2_VisibiliteSimplifie2(&j, "B");
    EXPECT_EQ(a.m_tabVisibleSimplifie2, (std::vector<int32_t>{1, 0, 1, 1, 1}));
    EXPECT_EQ(a.JDD2_GetNbPaires(2), 4);

    // Equal mileages: the first and the last of them.
    JDD_Data equal = Journal({{"C", 1, 5}, {"C", 1, 5}, {"C", 1, 5}});
    // The same automate is used again on a shorter journal, so the pairing has to replace its
    // tables rather than add to them; three flags are expected, not eight.
    a.JDD2_Appariement(&equal, AutomateJDDPhase2::MODE_SIMPLIFIE);
    a.JDD2_VisibiliteSimplifie1(&equal, AutomateJDDPhase2::MODE_SIMPLIFIE);
    EXPECT_EQ(a.m_tabVisibleSimplifie1, (std::vector<int32_t>{1, 0, 1}));

    // The expert screen shows every event; screen 2 has no rows of its own.
    AutomateJDDPhase2 expert(nullptr, nullptr, "");
    expert.JDD2_Appariement(&j, AutomateJDDPhase2::MODE_EXPERT);
    expert.JDD2_VisibiliteSimplifie1(&j, AutomateJDDPhase2::MODE_EXPERT);
    EXPECT_EQ(expert.m_tabVisibleSimplifie1, (std::vector<int32_t>(5, 1)));
    EXPECT_TRUE(expert.m_tabVisibleSimplifie2.empty());
    // With no table for screen 2, the count falls back to the number of events.
    EXPECT_EQ(expert.JDD2_GetNbPaires(2), 5);
}

TEST(JddPhase2Sort, EmptyJournalsAndCountsBeyondTheArray) {
    JDD_Data empty;
    AutomateJDDPhase2 a(nullptr, nullptr, "");
    // Each step has to accept a journal without events and leave empty tables behind, whatever the
    // order of the sorts.
    a.JDD2_TriParFamille(&empty);
    a.JDD2_TriParKm(&empty);
    a.JDD2_TriParEvnt(&empty);
    a.JDD2_Appariement(&empty, AutomateJDDPhase2::MODE_SIMPLIFIE);
    a.JDD2_VisibiliteSimplifie1(&empty, AutomateJDDPhase2::MODE_SIMPLIFIE);
    EXPECT_EQ(a.m_nbEvenements, 0);
    EXPECT_TRUE(a.m_tabCodes.empty());
    EXPECT_TRUE(a.m_tabVisibleSimplifie1.empty());
    for (int screen : {0, 1, 2})
        EXPECT_EQ(a.JDD2_GetNbPaires(screen), 0);

    // A count above the array is read as the array's length; five-byte codes without their
    // end are compared on their five bytes.
    JDD_Data j = Journal({{"ABCDE", 1, 30}, {"ABCDE", 0, 40}, {"ABCDF", 1, 10}});
    // Three events with a count of 10: the sorts, the pairing and the row flags must all stop at
    // the third.
    j.m_nbdefauts = 10;
    a.JDD2_TriParKm(&j);
    // None of these events has a family, and such events keep the order they had, so the mileage
    // order 10, 30, 40 survives this sort.
    a.JDD2_TriParFamille(&j);
    a.JDD2_Appariement(&j, AutomateJDDPhase2::MODE_SIMPLIFIE);
    a.JDD2_VisibiliteSimplifie1(&j, AutomateJDDPhase2::MODE_SIMPLIFIE);
    EXPECT_EQ(a.m_nbEvenements, 3);
    EXPECT_EQ(a.m_tabCodes[0], "ABCDF");
    // Index 1 is ABCDE appearing at 30 and index 2 its disappearance at 40. ABCDF differs in the
    // fifth byte only, so a shorter comparison would mix the two codes.
    EXPECT_EQ(a.m_tabDispAssoc[1], 2);
    a.JDD2_TriParEvnt(&j);
    // The event sort writes the number of events it kept back into the journal, which brings the
    // count of 10 down to 3.
    EXPECT_EQ(j.m_nbdefauts, 3u);
}

} // namespace

#include "forms/globaldata.h"
#include "support/databases.h"
#include "support/installation.h"

namespace {

class JddPhase2HelpTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
    }
};

TEST_F(JddPhase2HelpTest, TheHelpListsTheVehicleFamiliesThenTheStates) {
    // The vehicle name sits in the global context, and the help reads it at each call: the second
    // half of the test changes it and asks the same automate again.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK");
    AutomateJDDPhase2 a(nullptr, nullptr, "");
    const std::string text = a.JDD2_TexteAide();
    // The vehicle's own label of INJ, the family label of ABS, and BMF, which has no label.
    EXPECT_EQ(text.rfind("Familles de calculateurs du véhicule :\n\tInjection diesel haute pression\n\t", 0), 0u)
        << text;
    // BMF stands under its own code, since it has no label, and the blank lines after it show that
    // it is the last family.
    EXPECT_NE(text.find("\n\tBMF\n\n\nLes événements"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPosition de la clé\n\tContact mis\n\tContact coupé\n\tClé absente\n\tDémarrage\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nÉtat du générateur\n\tGénérateur en charge\n\tGénérateur au repos\n\tIndéterminé"), std::string::npos) << text;

    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("X9");
    // A vehicle name without families leaves the heading followed directly by the blank lines.
    EXPECT_EQ(a.JDD2_TexteAide().rfind("Familles de calculateurs du véhicule :\n\n\nLes", 0), 0u);
}

} // namespace

namespace {

TEST(JddPhase2FamilyCodes, EachCodeNeedsItsComma) {
    using V = std::vector<std::string>;
    // A code counts only once its comma is read, so "A,B" gives A alone. An empty code ends the
    // reading: "INJ,,ABS," stops after INJ and never reaches ABS, and ",A," gives nothing.
    const std::pair<const char*, V> cas[] = {
        {"A,B,", V{"A", "B"}},
        {"A,B", V{"A"}},
        {"", V{}},
        {",A,", V{}},
        {"INJ,,ABS,", V{"INJ"}},
        {"INJ", V{}},
        {"INJ,ABS,BMF,", V{"INJ", "ABS", "BMF"}},
    };
    for (const auto& [reponse, codes] : cas)
        EXPECT_EQ(AutomateJDDPhase2::JDD2_CodesFamilles(reponse), codes) << reponse;
}

} // namespace
