/*
 * Checks that an InfoClient starts out empty and that its copies are complete and independent.
 * Fill writes the eleven fields from a text tag and a number, and ExpectFilled reads them back by
 * the same formula, so the two must change together. A field added to the record needs a line in
 * both, or a copy that loses it goes unnoticed.
 */
#include "tracelib/InfoClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three numbers differ from one another so that a mix-up between them shows: n = 7 gives
// Securite 7, Panne 8 and Resultat 9.
void Fill(InfoClient& c, const std::string& tag, int n) {
    c.SetFirstName("Prénom" + tag);
    c.SetLastName("Nom" + tag);
    c.SetNomInterlocuteur("Interlocuteur" + tag);
    c.SetSecurite(n);
    c.SetPanne(n + 1);
    c.SetConstatation("Constat" + tag);
    c.SetDiagnosticCause("Cause" + tag);
    c.SetRemedeIntervention("Remède" + tag);
    c.SetResultat(n + 2);
    c.SetRemarque("Remarque" + tag);
    c.SetDateDebGarantie("01/02/20" + tag);
}

void ExpectFilled(const InfoClient& c, const std::string& tag, int n) {
    EXPECT_EQ(c.GetFirstName(), "Prénom" + tag);
    EXPECT_EQ(c.GetLastName(), "Nom" + tag);
    EXPECT_EQ(c.GetNomInterlocuteur(), "Interlocuteur" + tag);
    EXPECT_EQ(c.GetSecurite(), n);
    EXPECT_EQ(c.GetPanne(), n + 1);
    EXPECT_EQ(c.GetConstatation(), "Constat" + tag);
    EXPECT_EQ(c.GetDiagnosticCause(), "Cause" + tag);
    EXPECT_EQ(c.GetRemedeIntervention(), "Remède" + tag);
    EXPECT_EQ(c.GetResultat(), n + 2);
    EXPECT_EQ(c.GetRemarque(), "Remarque" + tag);
    EXPECT_EQ(c.GetDateDebGarantie(), "01/02/20" + tag);
}

TEST(InfoClientTest, NewRecordIsEmpty) {
    InfoClient c;
    // Taking addresses works because these getters return references; one returning by value would
    // not compile here.
    for (const std::string* s :
         {&c.GetFirstName(), &c.GetLastName(), &c.GetNomInterlocuteur(), &c.GetConstatation(), &c.GetDiagnosticCause(),
          &c.GetRemedeIntervention(), &c.GetRemarque(), &c.GetDateDebGarantie()})
        EXPECT_EQ(*s, "");
    EXPECT_EQ(c.GetSecurite(), 0);
    EXPECT_EQ(c.GetPanne(), 0);
    EXPECT_EQ(c.GetResultat(), 3); // not given
}

TEST(InfoClientTest, CopiesCarryTheElevenFieldsAndStayApart) {
    // The request that carries a record owns it and copies it through a new object.
    auto source = std::make_unique<InfoClient>();
    Fill(*source, "24", 1);
    auto copy = std::make_unique<InfoClient>(*source);
    InfoClient assigned;
    // The target is filled with other values first, so the assignment has to replace existing
    // content: Resultat goes from 9 to 3, for instance.
    Fill(assigned, "99", 7);
    assigned = *source;
    ExpectFilled(*copy, "24", 1);
    ExpectFilled(assigned, "24", 1);

    // Changing one copy and destroying the source must leave the other copy as it was, which would
    // fail if they shared storage.
    Fill(*copy, "25", 3);
    source.reset();
    ExpectFilled(*copy, "25", 3);
    ExpectFilled(assigned, "24", 1);
}

} // namespace
