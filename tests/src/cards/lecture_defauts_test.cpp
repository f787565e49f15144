/*
 * Checks when a fault reading counts as fully consulted, and that copies of a reading are
 * independent of their source. The answer comes from the grey flags in the result list: one fault
 * whose flag is not 1 is enough to hold it at 0, while an empty list gives 1. Fault and Sheet
 * build the entries and formatted texts that the tests load into a reading.
 */
#include "cards/cLectureDefauts.h"

#include "support/installation.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One code feeds several fields: "12" also gives "P12" and the label "@T12", so a label can be
// traced to its fault. The new object is handed to a list, and the tests never delete it
// themselves.
CodeDefault* Fault(const std::string& code, int grey) {
    auto* fault = new CodeDefault();
    fault->SetValues(code, "A", "P" + code, 1, 0, code, "@T" + code, E_STATUT_PERMANENT);
    fault->SetGrey(grey);
    return fault;
}

TFormatSheet Sheet(const std::string& line, TColor colour) {
    TFormatSheet sheet;
    sheet.Lines.Add(line);
    sheet.AddFormat(0, 1, 0, 0, colour);
    return sheet;
}

class LectureDefautsTest : public InstallationTest {};

TEST_F(LectureDefautsTest, AllFaultsConsulted) {
    cLectureDefauts lecture;
    // Nothing to consult: the text after the faults shows at once.
    EXPECT_EQ(lecture.TousDefautsTraites(), 1);
    ASSERT_NE(lecture.GetDefinition(), nullptr);
    ASSERT_NE(lecture.GetResultat(), nullptr);
    EXPECT_EQ(lecture.m_iFlagJDD, 0);
    EXPECT_TRUE(lecture.GetBmpFamille().empty());

    // The unread fault is tried in first, middle and last place, so a check that looked at one end
    // of the list would fail.
    for (int open = 0; open < 3; ++open) {
        CalculoFlaws resultat;
        for (int i = 0; i < 3; ++i)
            resultat.Add(Fault("1" + std::to_string(i), i == open ? 0 : 1));
        // The reading keeps its own faults: they are still used after this local list is gone, and
        // flags are therefore changed through GetResultat.
        lecture.SetResultat(resultat);
        EXPECT_EQ(lecture.TousDefautsTraites(), 0) << "fault " << open << " not consulted";
        (*lecture.GetResultat())[open]->SetGrey(1);
        EXPECT_EQ(lecture.TousDefautsTraites(), 1);
    }
    // Only a grey flag of 1 counts.
    (*lecture.GetResultat())[1]->SetGrey(2);
    EXPECT_EQ(lecture.TousDefautsTraites(), 0);
}

TEST_F(LectureDefautsTest, CopiesAreDeep) {
    auto source = std::make_unique<cLectureDefauts>();
    source->SetTexteAvant(Sheet("avant", TColor::LtRed));
    source->SetTexteApres(Sheet("après", TColor::LtBlue));
    source->SetBmpFamille("DATA\\IMG\\INJ.BMP");
    source->m_iFlagJDD = 1;
    CalculoFlaws definition;
    definition.Familly = "INJ";
    definition.SetTypeLibelle(LIBELLE_DEF_METHODE);
    definition.SetSourceLibelle(SOURCE_LIBELLE_DEF_SGML);
    definition.SetTexteSourceLibelle("SGML");
    definition.Add(Fault("12", 0));
    source->SetDefinition(definition);
    CalculoFlaws resultat;
    resultat.Familly = "INJ";
    resultat.AccurateType = "INJ_V1";
    resultat.SetIdCalculateur(12);
    resultat.SetTypeCodification(2);
    resultat.Add(Fault("12", 1));
    resultat.Add(Fault("13", 0));
    source->SetResultat(resultat);

    auto copy = std::make_unique<cLectureDefauts>(*source);
    cLectureDefauts assigned;
    // The target already holds a fault, so the count of 2 below proves that assignment replaces
    // the list and does not append to it.
    assigned.GetResultat()->Add(Fault("99", 0));
    assigned = *source;
    // Kept for its address alone. It is compared after the source is deleted but must not be
    // dereferenced then.
    const CodeDefault* sourceFault = (*source->GetResultat())[0];
    source.reset(); // the copies keep their own lists

    for (cLectureDefauts* c : {copy.get(), &assigned}) {
        EXPECT_EQ(*c->GetTexteAvant().Lines[0], "avant");
        EXPECT_EQ(c->GetTexteAvant().GetFormat(0).colour, TColor::LtRed);
        EXPECT_EQ(*c->GetTexteApres().Lines[0], "après");
        EXPECT_EQ(c->GetTexteApres().GetFormat(0).colour, TColor::LtBlue);
        EXPECT_EQ(c->GetBmpFamille(), "DATA\\IMG\\INJ.BMP");
        EXPECT_EQ(c->m_iFlagJDD, 1);

        const CalculoFlaws& d = *c->GetDefinition();
        EXPECT_EQ(d.Familly, "INJ");
        EXPECT_EQ(d.GetTypeLibelle(), LIBELLE_DEF_METHODE);
        EXPECT_EQ(d.GetSourceLibelle(), SOURCE_LIBELLE_DEF_SGML);
        EXPECT_EQ(d.GetTexteSourceLibelle(), "SGML");
        ASSERT_EQ(d.GetItemsInContainer(), 1);
        EXPECT_EQ(d[0]->GetCodeMethode(), "12");

        const CalculoFlaws& r = *c->GetResultat();
        EXPECT_EQ(r.AccurateType, "INJ_V1");
        EXPECT_EQ(r.GetIdCalculateur(), 12);
        EXPECT_EQ(r.GetTypeCodification(), 2);
        ASSERT_EQ(r.GetItemsInContainer(), 2);
        EXPECT_NE(r[0], sourceFault);
        EXPECT_EQ(r[1]->Getlibelle(), "@T13");
        EXPECT_EQ(c->TousDefautsTraites(), 0);
    }

    // Each copy owns its lists.
    (*copy->GetResultat())[1]->SetGrey(1);
    EXPECT_EQ(copy->TousDefautsTraites(), 1);
    EXPECT_EQ(assigned.TousDefautsTraites(), 0);
    copy.reset();
    EXPECT_EQ(assigned.GetResultat()->GetItemsInContainer(), 2);
}

} // namespace
