/*
 * Checks the reader of the fault journal, a binary file with two layouts chosen by m_iPhase. Lire
 * puts the bytes in a temporary file, runs the reader and returns the data together with the ECU
 * codes whose family it asked for. The fixtures check the values of whole files, short strings
 * built here check unknown value types, and the last test cuts each fixture at every byte to check
 * the message of the field where it ends.
 */
#include "managers/LireFichierJDD.h"
#include "runtime/debug.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) {
    // Opened as binary so that no byte of the journal is translated as an end of line.
    std::ifstream in(std::string(RZ_FIXTURES_DIR) + "/jdd/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ferme {
    // The deleter of the file's unique_ptr: closing a file made by tmpfile also removes it.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The bytes as an open file, read from its start.
std::unique_ptr<std::FILE, Ferme> Fichier(const std::string& bytes) {
    std::unique_ptr<std::FILE, Ferme> f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    // Needed between writing and reading the same stream; without it the reader would start at the
    // end.
    std::rewind(f.get());
    return f;
}

// Reads the bytes in a layout; the families answered by the map, every question counted.
struct Lecture {
    JDD_Data jdd;
    // Starts at a value that is neither the 1 of a good read nor the 0 of a failed one.
    int resultat = -1;
    std::vector<std::string> questions;
};

Lecture Lire(const std::string& bytes, int phase, const std::map<std::string, std::string>& familles = {}) {
    Lecture l;
    // The layout is not in the bytes, so it has to be set before the read: 1 for the first layout,
    // 0 for the second.
    l.jdd.m_iPhase = phase;
    auto f = Fichier(bytes);
    l.resultat = LireJournalJDD(f.get(), l.jdd, [&](const std::string& code) {
        l.questions.push_back(code);
        auto it = familles.find(code);
        // A code that is not in the map gets an empty family, which does not make the read fail.
        return it == familles.end() ? std::string() : it->second;
    });
    return l;
}

uint32_t Mot32(const JDD_VarAss& va) {
    // The value's bytes are stored lowest first. 70000 is 0x11170, held as 70 11 01 00: 112 + 17 *
    // 256 + 1 * 65536. Each byte is widened before its shift.
    return uint32_t(va.m_valeur[0]) | uint32_t(va.m_valeur[1]) << 8 | uint32_t(va.m_valeur[2]) << 16 |
           uint32_t(va.m_valeur[3]) << 24;
}

TEST(LireJournalJDD, AnEmptyJournalReadsWithoutFaults) {
    Lecture l = Lire(Fixture("journal-vide.bin"), 1);
    EXPECT_EQ(l.resultat, 1);
    EXPECT_EQ(l.jdd.m_nbdefauts, 0u);
    EXPECT_TRUE(l.jdd.m_pDefauts.empty());
    EXPECT_EQ(l.jdd.m_kmtotal, 100u);
}

// The fault with ten values comes first on purpose: the second fault can only be read correctly if
// the two values that are not kept were still consumed from the file.
TEST(LireJournalJDD, FirstLayoutKeepsEightValuesAndReadsTheNextFault) {
    Lecture l = Lire(Fixture("journal-phase1.bin"), 1);
    ASSERT_EQ(l.resultat, 1);
    EXPECT_EQ(l.jdd.m_jddplein, 0);
    EXPECT_EQ(l.jdd.m_kmtotal, 56762u);
    ASSERT_EQ(l.jdd.m_nbdefauts, 2u);
    ASSERT_EQ(l.jdd.m_pDefauts.size(), 2u);
    const JDD_Defaut& a = l.jdd.m_pDefauts[0];
    EXPECT_STREQ(a.m_codedef, "P01");
    EXPECT_EQ(a.m_fam, "D6J");
    EXPECT_EQ(a.m_groupe, 'A');
    EXPECT_EQ(a.m_apparition, 1);
    EXPECT_EQ(a.m_kmapparition, 1000u);
    EXPECT_EQ(a.m_nbva, 8) << "ten values read, eight kept";
    // The first layout has neither an ECU code nor a fault type, so both keep their empty values.
    EXPECT_STREQ(a.m_code_UCE, "");
    EXPECT_EQ(a.m_typedefaut, 0);
    // Pairs of type and raw value. In this layout type 1 is one byte, 2 is two bytes, 3 is four
    // bytes and 4 is a float, compared by its bits.
    const uint32_t attendu[8][2] = {{1, 7}, {2, 0x1234}, {3, 70000}, {4, std::bit_cast<uint32_t>(12.5f)},
                                    {1, 1}, {1, 2},      {1, 3},     {1, 4}};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(a.m_tVarAss[j].m_type, attendu[j][0]) << j;
        EXPECT_EQ(Mot32(a.m_tVarAss[j]), attendu[j][1]) << j;
    }
    const JDD_Defaut& b = l.jdd.m_pDefauts[1];
    EXPECT_STREQ(b.m_codedef, "C12");
    EXPECT_EQ(b.m_fam, "ABR");
    EXPECT_EQ(b.m_apparition, 0);
    // A fault without a known mileage holds the constant kKmInconnu and not 0.
    EXPECT_EQ(b.m_kmapparition, JDD_Data::kKmInconnu);
    ASSERT_EQ(b.m_nbva, 1);
    EXPECT_EQ(Mot32(b.m_tVarAss[0]), std::bit_cast<uint32_t>(-3.25f));
    EXPECT_TRUE(l.questions.empty()) << "the first layout carries its families";
}

// In this layout the fault code is two bytes, turned into four hexadecimal digits, and a fault
// carries the code of its ECU instead of a family, which is asked for through the callback.
TEST(LireJournalJDD, SecondLayoutDecodesCodesAndAsksEachEcuOnce) {
    Lecture l = Lire(Fixture("journal-phase2.bin"), 0, {{"01", "BMF"}, {"81", "ABS"}});
    ASSERT_EQ(l.resultat, 1);
    EXPECT_EQ(l.jdd.m_jddplein, 255);
    EXPECT_EQ(l.jdd.m_kmtotal, JDD_Data::kKmInconnu);
    ASSERT_EQ(l.jdd.m_pDefauts.size(), 4u);
    struct Attendu {
        const char* code;
        const char* uce;
        const char* fam;
        uint8_t type;
        int apparition;
        uint32_t km;
        int nbva;
    };
    const Attendu attendus[] = {{"0AB3", "01", "BMF", 2, 1, 1234, 3},
                                {"1234", "81", "ABS", 1, 0, 2000, 1},
                                {"FF00", "01", "BMF", 0, 1, 3000, 0},
                                {"0001", "05", "", 3, 0, 4000, 0}};
    // The last fault comes from ECU "05", which the map does not know: its family is empty and the
    // read still succeeds.
    for (size_t i = 0; i < 4; ++i) {
        const JDD_Defaut& d = l.jdd.m_pDefauts[i];
        const Attendu& a = attendus[i];
        EXPECT_STREQ(d.m_codedef, a.code) << i;
        EXPECT_STREQ(d.m_code_UCE, a.uce) << i;
        EXPECT_EQ(d.m_fam, a.fam) << i;
        EXPECT_EQ(d.m_typedefaut, a.type) << i;
        EXPECT_EQ(d.m_apparition, a.apparition) << i;
        EXPECT_EQ(d.m_kmapparition, a.km) << i;
        EXPECT_EQ(d.m_nbva, a.nbva) << i;
    }
    const JDD_Defaut& a = l.jdd.m_pDefauts[0];
    // Type numbers have another meaning here than in the first layout: type 1 is a float of four
    // bytes, not a single byte.
    EXPECT_EQ(Mot32(a.m_tVarAss[0]), std::bit_cast<uint32_t>(12.5f));
    EXPECT_EQ(Mot32(a.m_tVarAss[1]), 5u);
    EXPECT_EQ(a.m_tVarAss[2].m_type, 8);
    EXPECT_EQ(Mot32(a.m_tVarAss[2]), 800u);
    EXPECT_EQ(l.jdd.m_pDefauts[1].m_tVarAss[0].m_type, 20);
    // Four faults, three questions. "05" is asked although its answer is empty.
    EXPECT_EQ(l.questions, (std::vector<std::string>{"01", "81", "05"})) << "the second 01 comes from the cache";
}

TEST(LireJournalJDD, UnknownValueTypesEndTheRead) {
    // The length is given because the text holds zero bytes, which would otherwise end it. The
    // seven bytes are the full flag, four of mileage and the fault count, 1 0, lowest byte first,
    // so one fault.
    const std::string header("\0\0\0\0\0\1\0", 7);
    struct Cas {
        int phase;
        // One fault with its own length given. The first is 12 bytes of fixed fields, the type 5
        // and four bytes after it, 17 in all.
        std::string defaut;
    };
    const Cas cas[] = {
        {1, std::string("P01D6J\0\0\0\0\0\1\5\0\0\0\0", 17)},           // type 5 in the first layout
        {1, std::string("P01D6J\0\0\0\0\0\1\0\0", 14)},                 // type 0
        {0, std::string("\1\x0A\xB3\x41\0\0\0\0\0\1\x15\0", 12)},       // type 21 in the second layout
        {0, std::string("\1\x0A\xB3\x41\0\0\0\0\0\2\1\0\0\0\0\0", 16)}, // type 0 after a VBAT
    };
    for (const Cas& c : cas) {
        Lecture l = Lire(header + c.defaut, c.phase);
        EXPECT_EQ(l.resultat, 0) << c.phase;
        // The count was read before the bad type was met and is not reset by the failure.
        EXPECT_EQ(l.jdd.m_nbdefauts, 1u) << "what was read stays";
    }
}

// A file cut inside each of its fields fails with the message of that field.
TEST(LireJournalJDD, ACutFileFailsWithTheMessageOfTheFieldItEndsIn) {
    // One field of the file: its size in bytes and the message expected when the file ends inside
    // it.
    struct Champ {
        size_t taille;
        const char* message;
    };
    const std::vector<Champ> entete = {{1, "erreur lecture jdd plein\n"},
                                       {4, "erreur lecture kilometrage total\n"},
                                       {2, "erreur lecture nombre de defauts\n"}};
    // The fixed fields of a fault in the first layout, 12 bytes, followed by the fields of its
    // values.
    auto defaut1 = [](std::vector<Champ> valeurs) {
        std::vector<Champ> c = {{3, "erreur lecture code defaut\n"},
                                {3, "erreur lecture famille\n"},
                                {1, "erreur lecture apparition\n"},
                                {4, "erreur lecture km apparition\n"},
                                {1, "erreur lecture nombre de VA\n"}};
        c.insert(c.end(), valeurs.begin(), valeurs.end());
        return c;
    };
    // The same for the second layout, 10 bytes, with the type first and the ECU code in place of
    // the family.
    auto defaut2 = [](std::vector<Champ> valeurs) {
        std::vector<Champ> c = {{1, "erreur lecture type defaut\n"},   {2, "erreur lecture code defaut\n"},
                                {1, "erreur lecture code UCE\n"},      {1, "erreur lecture apparition\n"},
                                {4, "erreur lecture km apparition\n"}, {1, "erreur lecture nombre de VA\n"}};
        c.insert(c.end(), valeurs.begin(), valeurs.end());
        return c;
    };
    const Champ type{1, "erreur lecture type VA\n"};
    // Adds up to 67 bytes: 7 for the header, 43 for the fault with ten values (12, ten types and
    // 21 bytes of values) and 17 for the second. The ninth and tenth values are listed too, since
    // a cut there must also fail.
    std::vector<Champ> phase1 = entete;
    for (auto part :
         {defaut1(
              {type, {1, "erreur lecture VA unsigned char\n"},      type, {2, "erreur lecture VA unsigned short int\n"},
               type, {4, "erreur lecture VA unsigned long\n"},      type, {4, "erreur lecture VA float\n"},
               type, {1, "erreur lecture VA unsigned char\n"},      type, {1, "erreur lecture VA unsigned char\n"},
               type, {1, "erreur lecture VA unsigned char\n"},      type, {1, "erreur lecture VA unsigned char\n"},
               type, {2, "erreur lecture VA unsigned short int\n"}, type, {4, "erreur lecture VA unsigned long\n"}}),
          defaut1({type, {4, "erreur lecture VA float\n"}})})
        phase1.insert(phase1.end(), part.begin(), part.end());
    // Adds up to 59 bytes: 7 for the header, then faults of 20, 12, 10 and 10 bytes. The last two
    // have no values.
    std::vector<Champ> phase2 = entete;
    for (auto part : {defaut2({type,
                               {4, "erreur lecture VA VBAT\n"},
                               type,
                               {1, "erreur lecture VA SEV\n"},
                               type,
                               {2, "erreur lecture VA regime mot\n"}}),
                      defaut2({type, {1, "erreur lecture VA type 20\n"}}), defaut2({}), defaut2({})})
        phase2.insert(phase2.end(), part.begin(), part.end());

    struct Cas {
        const char* fichier;
        int phase;
        // Refers to the tables above, which outlive the loop.
        const std::vector<Champ>& champs;
    };
    for (const Cas& c : {Cas{"journal-phase1.bin", 1, phase1}, Cas{"journal-phase2.bin", 0, phase2}}) {
        const std::string bytes = Fixture(c.fichier);
        size_t debut = 0;
        for (const Champ& champ : c.champs) {
            // Every length that leaves this field incomplete, from none of its bytes to all but
            // one. The total mileage starts at 1 and has four bytes, so the file is cut to 1, 2, 3
            // and 4 bytes.
            for (size_t coupe = debut; coupe < debut + champ.taille; ++coupe) {
                // Started again for each cut, so that a message left by an earlier one cannot
                // satisfy the check.
                rt::StartDebugCapture();
                Lecture l = Lire(bytes.substr(0, coupe), c.phase);
                // Taken before the capture is stopped.
                std::string trace = rt::DebugCaptured();
                rt::StopDebugCapture();
                EXPECT_EQ(l.resultat, 0) << c.fichier << " cut at " << coupe;
                EXPECT_NE(trace.find(champ.message), std::string::npos)
                    << c.fichier << " cut at " << coupe << ": " << trace;
            }
            debut += champ.taille;
        }
        // If a fixture gains or loses a field, its table has to change with it, or some cuts would
        // go untested.
        EXPECT_EQ(debut, bytes.size()) << c.fichier << ": the table covers the whole file";
        // The uncut file must succeed, which shows that the failures above come from the cuts
        // alone.
        EXPECT_EQ(Lire(bytes, c.phase).resultat, 1);
    }
}

} // namespace
