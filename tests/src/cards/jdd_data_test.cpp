/*
 * Checks the fault journal: its text dump, its copies and the copy of its header alone. A journal
 * holds header fields and an array of events, and each event holds typed values whose four raw
 * bytes are read according to their type. The number of events is kept apart from the array's
 * size, so the two can disagree, and the last test fixes what copying and dumping do then. Most
 * checks compare the whole dump with one expected text, while fields that the dump leaves out are
 * checked one by one.
 */
#include "cards/JDD_Data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

std::string Text(const JDD_Data& jdd) {
    std::ostringstream os;
    os << jdd;
    return os.str();
}

// The type decides how the four bytes are read; the bytes themselves carry no hint of it.
JDD_VarAss Va(uint8_t type, std::array<uint8_t, 4> bytes) {
    JDD_VarAss va;
    va.m_type = type;
    va.m_valeur = bytes;
    return va;
}

JDD_Defaut Defaut(const char* code, const char* fam, int apparition, uint32_t km) {
    JDD_Defaut d;
    // The size limit keeps a long code inside the fixed array and always ends it with a zero.
    std::snprintf(d.m_codedef, sizeof d.m_codedef, "%s", code);
    d.m_fam = fam;
    d.m_apparition = apparition;
    d.m_kmapparition = km;
    return d;
}

// A journal of the second layout with two events and values of every reading.
JDD_Data Journal() {
    JDD_Data jdd;
    jdd.m_jddplein = 1;
    jdd.m_kmtotal = 56762;
    jdd.m_iPhase = 0;
    JDD_Defaut a = Defaut("0AB3", "BSI", 1, 42000);
    std::strcpy(a.m_code_UCE, "01");
    a.m_typedefaut = 1;
    a.m_textes = "12500 km\tApparition";
    // Only this many entries of the value table are dumped, so it has to match the six set below.
    a.m_nbva = 6;
    // Bytes are given lowest first: 0x52, 0x03 is 3 * 256 + 82 = 850, and 0x00, 0x00, 0x48, 0x41
    // is 0x41480000, which reads as 1095237632 or as the float 12.5. Type 9 has no reading and
    // shows the fallback text.
    a.m_tVarAss = {Va(1, {200, 0, 0, 0}),           Va(2, {0x52, 0x03, 0, 0}), Va(3, {0x00, 0x00, 0x48, 0x41}),
                   Va(4, {0x00, 0x00, 0x48, 0x41}), Va(8, {0x52, 0x03, 0, 0}), Va(9, {1, 0, 0, 0})};
    // Same code as the first event, but with no family, no values and an unknown distance, which
    // is dumped as dashes.
    JDD_Defaut b = Defaut("0AB3", "", 0, JDD_Data::kKmInconnu);
    jdd.m_pDefauts = {a, b};
    // Set by hand, because filling the array does not update the count.
    jdd.m_nbdefauts = 2;
    return jdd;
}

// Types 1 to 4 print two readings of the same bytes and type 8 only one. The small float of value
// 0 is simply the integer 200 taken as float bits. m_typedefaut and m_iPhase are absent, so the
// copy tests look at them separately.
const char* const kJournalText = "Objet JDD_Data\n"
                                 "m_jddplein=oui\n"
                                 "m_kmtotal=56762\n"
                                 "m_nbdefauts=2\n"
                                 "défaut 0\n"
                                 "Objet JDD_Defaut\n"
                                 "m_codedef=0AB3\n"
                                 "m_code_UCE=01\n"
                                 "m_groupe=A\n"
                                 "m_textes=12500 km\tApparition\n"
                                 "m_fam=BSI\n"
                                 "m_apparition=1\n"
                                 "m_kmapparition=42000\n"
                                 "m_nbva=6\n"
                                 "VA 0 :\nObjet JDD_VarAss\nvaleur = (unsigned char)200 (float)2.8026e-43\n"
                                 "VA 1 :\nObjet JDD_VarAss\nvaleur = (unsigned short int)850 (unsigned char)82\n"
                                 "VA 2 :\nObjet JDD_VarAss\nvaleur = (unsigned long)1095237632 (float)12.5\n"
                                 "VA 3 :\nObjet JDD_VarAss\nvaleur = (float)12.5 (float)12.5\n"
                                 "VA 4 :\nObjet JDD_VarAss\nvaleur = (unsigned short int)850\n"
                                 "VA 5 :\nObjet JDD_VarAss\nvaleur = Type valeur ??? (9)\n"
                                 "défaut 1\n"
                                 "Objet JDD_Defaut\n"
                                 "m_codedef=0AB3\n"
                                 "m_code_UCE=\n"
                                 "m_groupe=A\n"
                                 "m_textes=\n"
                                 "m_fam=\n"
                                 "m_apparition=0\n"
                                 "m_kmapparition=---\n"
                                 "m_nbva=0\n";

TEST(JDDDataTest, EmptyJournal) {
    JDD_Data jdd;
    // A new journal starts at 1, while the sample journal uses 0; a copy that forgot this field
    // would be noticed.
    EXPECT_EQ(jdd.m_iPhase, 1);
    EXPECT_TRUE(jdd.m_pDefauts.empty());
    EXPECT_EQ(Text(jdd), "Objet JDD_Data\nm_jddplein=non\nm_kmtotal=0\nm_nbdefauts=0\n");

    JDD_Defaut d;
    // The group is the one field with a visible default, which is why both events of the sample
    // dump show A without setting it.
    EXPECT_EQ(d.m_groupe, 'A');
    EXPECT_EQ(d.m_codedef[0], '\0');
    EXPECT_EQ(d.m_code_UCE[0], '\0');
    EXPECT_EQ(d.m_apparition + d.m_kmapparition + d.m_nbva + d.m_typedefaut, 0u);
    for (const JDD_VarAss& va : d.m_tVarAss)
        EXPECT_EQ(va.m_type + va.m_valeur[0] + va.m_valeur[3], 0);
}

TEST(JDDDataTest, DumpOfEveryFieldAndReading) {
    EXPECT_EQ(Text(Journal()), kJournalText);

    // Each field has one value that prints as dashes: 255 for the flag and kKmInconnu for the
    // distance. The last row sits just beside them: 254 is still a yes, and 4294967294 is still a
    // number.
    struct Header {
        uint8_t plein;
        uint32_t km;
        const char* text;
    } headers[] = {{0, 0, "m_jddplein=non\nm_kmtotal=0\n"},
                   {255, JDD_Data::kKmInconnu, "m_jddplein=---\nm_kmtotal=---\n"},
                   {254, 4294967294u, "m_jddplein=oui\nm_kmtotal=4294967294\n"}};
    for (const Header& h : headers) {
        JDD_Data jdd;
        jdd.m_jddplein = h.plein;
        jdd.m_kmtotal = h.km;
        EXPECT_EQ(Text(jdd), std::string("Objet JDD_Data\n") + h.text + "m_nbdefauts=0\n");
    }
}

TEST(JDDDataTest, CopiesAreDeepAndIndependent) {
    JDD_Data source = Journal();
    JDD_Data copy(source);
    JDD_Data assigned;
    // Five events against the source's two: the assignment has to shrink the array as well as the
    // count.
    assigned.m_pDefauts.resize(5);
    assigned.m_nbdefauts = 5;
    assigned = source;
    EXPECT_EQ(Text(copy), kJournalText);
    EXPECT_EQ(Text(assigned), kJournalText);
    EXPECT_EQ(assigned.m_iPhase, 0);
    EXPECT_EQ(assigned.m_pDefauts.size(), 2u);
    EXPECT_EQ(assigned.m_pDefauts[0].m_typedefaut, 1);

    // The edits reach each level of the copy: a string, a byte inside a value, a character array
    // and a header field. Sharing at any of them would change the source's dump.
    copy.m_pDefauts[0].m_textes = "changed";
    copy.m_pDefauts[0].m_tVarAss[0].m_valeur[0] = 7;
    std::strcpy(copy.m_pDefauts[1].m_codedef, "FFFF");
    copy.m_kmtotal = 1;
    EXPECT_EQ(Text(source), kJournalText);
    EXPECT_EQ(Text(assigned), kJournalText);

    // The reference makes the next line a self-assignment, which must not clear the events before
    // reading them.
    const JDD_Data& same = assigned;
    assigned = same;
    EXPECT_EQ(Text(assigned), kJournalText);
}

TEST(JDDDataTest, FilteredCopyStartsFromTheHeader) {
    const JDD_Data source = Journal();
    JDD_Data filtered = Journal();
    filtered.m_iPhase = 1;
    // The filled journal loses its two events here: copying a header also empties the array and
    // the count.
    filtered.CopierEntete(JDD_Data());
    EXPECT_EQ(filtered.m_nbdefauts, 0u);
    EXPECT_TRUE(filtered.m_pDefauts.empty());
    EXPECT_EQ(filtered.m_iPhase, 1);

    // A filtered copy keeps the header, gets an array as long as its source and fewer events.
    filtered.CopierEntete(source);
    EXPECT_EQ(filtered.m_jddplein, 1);
    EXPECT_EQ(filtered.m_kmtotal, 56762u);
    EXPECT_EQ(filtered.m_iPhase, 0);
    // The array gets room for two events but only the first is filled, and the count says 1.
    filtered.m_pDefauts.resize(source.m_nbdefauts);
    filtered.m_pDefauts[0] = source.m_pDefauts[1];
    filtered.m_nbdefauts = 1;
    JDD_Data copy = filtered;
    // The copy takes only the events that are counted, so the unused second slot is dropped.
    EXPECT_EQ(copy.m_pDefauts.size(), 1u);
    EXPECT_EQ(copy.m_pDefauts[0].m_kmapparition, JDD_Data::kKmInconnu);
    std::string text = Text(copy);
    EXPECT_NE(text.find("m_nbdefauts=1\ndéfaut 0\n"), std::string::npos);
    EXPECT_EQ(text.find("défaut 1"), std::string::npos);

    // A count above what the array holds is never read past the array.
    JDD_Data partial = source;
    partial.m_nbdefauts = 4;
    JDD_Data partialCopy = partial;
    // The count of 4 is copied as it stands, while the array keeps its two events. Code that loops
    // over the events must therefore respect both limits, as the dump does by stopping after event
    // 1.
    EXPECT_EQ(partialCopy.m_nbdefauts, 4u);
    EXPECT_EQ(partialCopy.m_pDefauts.size(), 2u);
    EXPECT_EQ(Text(partialCopy).find("défaut 2"), std::string::npos);
}

} // namespace
