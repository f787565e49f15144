// The writers of the remote services, downloads, coding and ECU identity.
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "trace_writers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks, field by field and in order, the trace records written for cards about ECU identity,
// downloads, references and internet access. A test fills a request and often an answer, wraps
// them in a card, passes it to Write and compares what Records or Fields gives back with a
// hand-written list. Data supplies one filled ECU description, and DataFields is its expected
// trace, so a value changed in one must be changed in the other. Lists shorter than their count,
// default values and a card with no answer are covered too. The last test calls a writer directly
// on a card it builds itself.
CCalcData Data() {
    CCalcData d;
    d.setNom("UCH_X84");
    d.setNomFamille("UCH");
    d.setIEA("IEA1");
    d.setRefHard("HW1");
    d.setNbTchgt(26);
    d.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
    d.setRefSoft("SW1");
    d.setFournisseur("F");
    d.setSysteme("S");
    d.setApplication("A");
    d.setVersion("V");
    d.setEdition("E");
    d.setFileName("uch.ulp");
    return d;
}

// Order matters here, as the comparison is made on whole vectors. Field 103 is empty because Data
// sets nothing for it, and the 26 of setNbTchgt appears in decimal. Of fields 106 to 109 only 107
// is 1, for the single CALC_TCHGEABLE_ULP value that Data gives.
std::vector<TraceRecord> DataFields() {
    return {R(3, 19, "UCH_X84"), R(3, 13, "UCH"),    R(3, 102, "IEA1"), R(3, 103, ""),  R(3, 104, "HW1"),
            R(3, 101, "26"),     R(3, 106, "0"),     R(3, 107, "1"),    R(3, 108, "0"), R(3, 109, "0"),
            R(3, 105, "SW1"),    R(3, 66, "F"),      R(3, 67, "S"),     R(3, 68, "A"),  R(3, 69, "V"),
            R(3, 70, "E"),       R(3, 75, "uch.ulp")};
}

// Takes the first list by value, so the caller's copy stays untouched while the second list is
// appended. Calls nest to place DataFields between the fields that come before and after it.
std::vector<TraceRecord> Join(std::vector<TraceRecord> a, const std::vector<TraceRecord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds nothing to TraceWriterTest; it only gives these tests a suite name of their own.
class DownloadWritersTest : public TraceWriterTest {};

TEST_F(DownloadWritersTest, Cards) {
    struct Case {
        const char* name;
        // Builds the card when the loop reaches the case, so each card lives for one iteration
        // only.
        std::function<std::unique_ptr<IdCard>()> card;
        std::vector<TraceRecord> records;
    };
    const Case cases[] = {
        {"ECU information",
         [] {
             auto* a = new StatusCalcGetInfo;
             // Data fills many more members than this card records: only eight fields are
             // expected. The same count of 26 that DataFields shows in decimal is written here in
             // hexadecimal, as 1a.
             a->calc_data = Data();
             return Card(new ParamCalcGetInfo, a, 3);
         },
         Block(35, 116,
               {R(3, 66, "F"), R(3, 67, "S"), R(3, 68, "A"), R(3, 69, "V"), R(3, 70, "E"), R(3, 101, "1a"),
                R(3, 104, "HW1"), R(3, 105, "SW1")},
               3, true)},
        {"download check",
         [] {
             auto* r = new ParamTchgtCalc;
             r->m_Car = TypeOfCar(1234, "X84");
             // The ECU description sits in the request here, so its fields come before the
             // answer's result and status words.
             r->calc_data = Data();
             r->balise = "TCHGT";
             auto* a = new StatusTchgtCalc;
             a->resultat = 1;
             a->mots_statut = "0000";
             return Card(r, a, 3);
         },
         Block(39, 120,
               Join(Join({R(3, 9, "1234"), R(3, 8, "X84")}, DataFields()),
                    {R(3, 47, "TCHGT"), R(3, 74, "1"), R(3, 26, "0000")}),
               3, true)},
        {"download",
         [] {
             auto* r = new ParamTelechargementCalc;
             // A vehicle number of -1 is expected as 4294967295, its value when read as an
             // unsigned 32-bit number.
             r->m_Car = TypeOfCar(-1, "X84");
             r->m_Calculo.Familly = "UCH";
             r->FamillyCalculo = "UCH";
             r->balise = "B";
             auto* a = new StatusFloat;
             // The value is rounded to the nearest whole number: 12.6 is recorded as 13, where
             // truncation would give 12.
             a->value = 12.6f;
             return Card(r, a, 3);
         },
         Block(36, 117,
               {R(3, 9, "4294967295"), R(3, 8, "X84"), R(3, 52, "0"), R(3, 12, "UCH"), R(3, 19, "UNDEFINED"),
                R(3, 20, "UNDEFINED"), R(3, 13, "UCH"), R(3, 47, "B"), R(3, 73, "13")},
               3, true)},
        {"FIAT download answered by a plain list",
         [] { return Card(new ParamTelechargementCalcFIAT, new StatusListe, 3); },
         Block(46, 125,
               {R(3, 9, "0"), R(3, 8, ""), R(3, 52, "0"), R(3, 12, "ALL"), R(3, 19, "UNDEFINED"),
                R(3, 20, "UNDEFINED"), R(3, 13, ""), R(3, 47, "")},
               3, true)},
        {"MMC identity answered",
         [] {
             // This case spells out the whole envelope: two DEBUT records, the caller 1, the
             // addressee 3, the fields, then the FIN records in reverse order. Members left unset
             // still produce their record, empty or 0, so the list keeps its length.
             auto* a = new StatusCalcGetInfoMMC;
             a->calc_data.PART_NUMBER = "PN";
             a->calc_data.NB_TLCH = 2;
             a->calc_data.SOFTACTIF = 1;
             return Card(new ParamCalcGetInfoMMC, a, 3);
         },
         {R(1, 50, "DEBUT"), R(2, 135, "DEBUT"), R(2, 1, "1"), R(2, 2, "3"), R(3, 160, "PN"), R(3, 161, ""),
          R(3, 162, "0"), R(3, 163, "2"), R(3, 164, ""), R(3, 165, ""), R(3, 105, ""), R(3, 104, ""),
          R(3, 166, ""), R(3, 167, ""), R(3, 168, ""), R(3, 169, ""), R(3, 170, ""), R(3, 171, ""),
          R(3, 172, ""), R(3, 173, "1"), R(2, 135, "FIN"), R(1, 50, "FIN")}},
        {"FIAT identity",
         [] {
             auto* a = new StatusCalcGetInfoFIAT;
             a->calc_data.NUM_HOMOLOG = "H";
             a->calc_data.DATE_PROG = "D";
             return Card(new ParamCalcGetInfoFIAT, a, 3);
         },
         Block(47, 126,
               {R(3, 127, "H"), R(3, 128, ""), R(3, 129, ""), R(3, 130, ""), R(3, 131, ""), R(3, 132, ""),
                R(3, 133, ""), R(3, 134, ""), R(3, 135, "D")},
               3, true)},
        {"file download without an answer",
         [] {
             auto* r = new ParamTchgtFileDownload;
             r->m_Car = TypeOfCar(77, "X84");
             // The request's ECU description must not reach the trace: without an answer only the
             // vehicle number and name are expected. In the next case the same fields appear
             // because the answer carries them.
             r->calc_data = Data();
             return Card(r);
         },
         Block(41, 122, {R(3, 9, "77"), R(3, 8, "X84")})},
        {"file download",
         [] {
             auto* r = new ParamTchgtFileDownload;
             auto* a = new StatusTchgtFileDownload;
             a->calc_data = Data();
             a->ok = 1;
             a->resultat = "2";
             return Card(r, a);
         },
         Block(41, 122, Join(Join({R(3, 9, "0"), R(3, 8, "")}, DataFields()), {R(3, 73, "1"), R(3, 74, "2")}), 2,
               true)},
        {"compatibility with zero families and a short table",
         [] {
             auto* r = new ParamGestionComp;
             // The count decides, not the list: with 0 families, field 71 is 0 and UCH is not
             // recorded at all.
             r->m_iNbFamilles = 0;
             r->familles = {"UCH"};
             auto* a = new StatusGestionComp;
             // The table has as many rows as this column has entries, here two. The other columns
             // are empty, and the single code 5 serves the first row, so the second row gets empty
             // texts and code 0. The multiple flag follows once, after both rows.
             a->colonnes[StatusGestionComp::FOURNISSEUR] = {"F1", "F2"};
             a->codes = {5};
             a->multiple = 1;
             return Card(r, a, 3);
         },
         Block(37, 118,
               {R(3, 8, ""), R(3, 52, "0"), R(3, 9, "0"), R(3, 20, "UNDEFINED"), R(3, 12, "ALL"),
                R(3, 19, "UNDEFINED"), R(3, 65, "0"), R(3, 71, "0"), R(3, 77, "F1"), R(3, 78, ""), R(3, 79, ""),
                R(3, 80, ""), R(3, 81, ""), R(3, 82, ""), R(3, 83, ""), R(3, 84, ""), R(3, 85, "5"),
                R(3, 77, "F2"), R(3, 78, ""), R(3, 79, ""), R(3, 80, ""), R(3, 81, ""), R(3, 82, ""),
                R(3, 83, ""), R(3, 84, ""), R(3, 85, "0"), R(3, 72, "1")},
               3, true)},
        {"multiple download with lists shorter than the count",
         [] {
             auto* r = new ParamTelechargementCalcMultiple;
             // Two families give two groups of six records whatever the length of the other lists.
             // The second group has ABS but no name or state, so these become an empty text and 0.
             r->nb_familles = 2;
             r->familles = {"UCH", "ABS"};
             r->noms = {"N1"};
             r->etats = {3};
             auto* a = new StatusTchgtCalcMultiple;
             // Results follow the family groups, one record each, and keep their sign.
             a->resultats = {1, -2};
             return Card(r, a, 3);
         },
         Block(38, 119,
               {R(3, 8, ""), R(3, 52, "0"), R(3, 9, "0"), R(3, 47, ""), R(3, 71, "2"), R(3, 86, "UCH"),
                R(3, 84, "N1"), R(3, 93, ""), R(3, 85, "3"), R(3, 94, "0"), R(3, 92, ""), R(3, 86, "ABS"),
                R(3, 84, ""), R(3, 93, ""), R(3, 85, "0"), R(3, 94, "0"), R(3, 92, ""), R(3, 96, "1"),
                R(3, 96, "-2")},
               3, true)},
        {"references",
         [] {
             auto* r = new ParamGetRefHard_Soft;
             r->m_sRefHard = "HW";
             r->m_sRefSoft = "SW";
             auto* a = new StatusGetRefHard_Soft;
             // The hardware and software references recorded are the request's HW and SW; the HW1
             // and SW1 of this description must not appear.
             a->calc_data = Data();
             return Card(r, a, 3);
         },
         Block(40, 121,
               {R(3, 104, "HW"), R(3, 105, "SW"), R(3, 66, "F"), R(3, 67, "S"), R(3, 68, "A"), R(3, 69, "V"),
                R(3, 70, "E")},
               3, true)},
        {"MMC references",
         [] {
             auto* r = new ParamGetRefHard_Soft_MMC;
             r->vin_calculo = "VF1";
             r->part_number = "PN";
             return Card(r, new StatusGetRefHard_Soft_MMC, 3);
         },
         Block(51, 136, {R(3, 50, "VF1"), R(3, 160, "PN"), R(3, 104, ""), R(3, 105, "")}, 3, true)},
    };
    for (const Case& c : cases) {
        auto card = c.card();
        Write(card.get());
        EXPECT_EQ(Records(), c.records) << c.name;
    }
}

TEST_F(DownloadWritersTest, InternetAccessWithShortTables) {
    auto* r = new ParamInternet;
    r->fonctionnalite = 3;
    r->vin = "VF1";
    r->famille_calculo = "UCH";
    r->type_calculo = "UCH_X84";
    r->designation_vehicule = "X84";
    r->m_sFour = "F";
    // Two rows of supplier data are expected. The second has F2 but no status or family, so field
    // 85 falls back to 0 and field 86 to an empty text.
    r->NbFamilles = 2;
    r->FourListe = {"F1", "F2"};
    r->CalcStatusListe = {4};
    r->FamilleListe = {"UCH"};
    auto* a = new StatusInternet;
    a->ok = 1;
    a->code_erreur = "S:OK";
    a->fichier_ulp = "f.ulp";
    a->type_tchgt = 2;
    // The trace order differs from the list order: kon comes first here but is recorded after
    // swil1, swil2 and code.
    a->infos = {"kon", "swil1", "swil2", "code", "", "idx", ""};
    a->familles = {"UCH"};
    // Two paths give two groups of path, label and downloadable flag, the second completed with an
    // empty label and 0. The single family is recorded once, ahead of them, and is not padded to
    // match.
    a->chemins = {"c1", "c2"};
    a->libelles = {"l1"};
    a->telechargeables = {1};
    auto card = Card(r, a, 3);
    Write(card.get());
    const std::vector<TraceRecord> expected = {
        R(3, 64, "3"),     R(3, 50, "VF1"),  R(3, 12, "UCH"),    R(3, 19, "UCH_X84"), R(3, 6, "X84"),
        R(3, 66, "F"),     R(3, 67, ""),     R(3, 68, ""),       R(3, 69, ""),        R(3, 70, ""),
        R(3, 71, "2"),     R(3, 72, "1"),    R(3, 77, "F1"),     R(3, 78, ""),        R(3, 79, ""),
        R(3, 80, ""),      R(3, 81, ""),     R(3, 82, ""),       R(3, 83, ""),        R(3, 84, ""),
        R(3, 85, "4"),     R(3, 86, "UCH"),  R(3, 77, "F2"),     R(3, 78, ""),        R(3, 79, ""),
        R(3, 80, ""),      R(3, 81, ""),     R(3, 82, ""),       R(3, 83, ""),        R(3, 84, ""),
        R(3, 85, "0"),     R(3, 86, ""),     R(3, 73, "1"),      R(3, 74, "S:OK"),    R(3, 26, ""),
        R(3, 75, "f.ulp"), R(3, 76, "2"),    R(3, 156, "swil1"), R(3, 157, "swil2"),  R(3, 158, "code"),
        R(3, 159, "kon"),  R(3, 177, "idx"), R(3, 91, "UCH"),    R(3, 92, "c1"),      R(3, 93, "l1"),
        R(3, 94, "1"),     R(3, 92, "c2"),   R(3, 93, ""),       R(3, 94, "0"),
    };
    EXPECT_EQ(Fields(), expected);
}

TEST_F(DownloadWritersTest, IdentityWritersCalledByTheDownloadAutomata) {
    // The automata's temporary card: caller 2, addressee 3, a default request and an answer.
    IdCard card;
    card.caller = 2;
    card.addressee = 3;
    card.request = new ParamCalcGetInfoMMC;
    card.answer = std::make_unique<StatusCalcGetInfoMMC>();
    ops.clear();
    voq->traceCalcGetInfoMMC(&card);
    const std::vector<TraceRecord> records = Records();
    ASSERT_GE(records.size(), 4u);
    // Positions 0 and 1 hold the opening DEBUT records, so the caller and the addressee come next.
    // Caller 2 must come from the card itself, as the cards of the table above show 1.
    EXPECT_EQ(records[2], R(2, 1, "2"));
    EXPECT_EQ(records[3], R(2, 2, "3"));
    EXPECT_EQ(records[4].level, 3);
}

} // namespace
