/*
 * Copies fault journals, dumps them as text and turns their stored value bytes into readable text.
 * Numbers are rebuilt from little-endian bytes by shifts, so the result does not depend on the
 * machine's byte order. The dumps nest: a journal prints its faults, and a fault prints its
 * values. Copying and dumping both stop at the smaller of the declared fault count and the array's
 * length.
 */
#include "cards/JDD_Data.h"

#include "phrases/phrases.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// The value bytes read in the widths the journal layouts give them.
unsigned Octet(const JDD_VarAss& va) { return va.m_valeur[0]; }
unsigned Mot16(const JDD_VarAss& va) { return va.m_valeur[0] | va.m_valeur[1] << 8; }
uint32_t Mot32(const JDD_VarAss& va) {
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would reach the sign bit.
    return uint32_t(va.m_valeur[0]) | uint32_t(va.m_valeur[1]) << 8 | uint32_t(va.m_valeur[2]) << 16 |
           uint32_t(va.m_valeur[3]) << 24;
}
float Flottant(const JDD_VarAss& va) { return std::bit_cast<float>(Mot32(va)); }

// A fixed-size code field as text, whether or not it holds its NUL.
std::string Code(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The count that may be used as an index bound: a declared 5 with 3 entries gives 3.
size_t NbDefautsPresents(const JDD_Data& jdd) { return std::min<size_t>(jdd.m_nbdefauts, jdd.m_pDefauts.size()); }

} // namespace

JDD_Defaut::JDD_Defaut()
    : m_codedef{}, m_groupe('A'), m_apparition(0), m_kmapparition(0), m_nbva(0), m_tVarAss{}, m_code_UCE{},
      m_typedefaut(0) {}

JDD_Data::JDD_Data(const JDD_Data& other) { *this = other; }

void JDD_Data::CopierEntete(const JDD_Data& other) {
    m_pDefauts.clear();
    m_nbdefauts = 0;
    m_jddplein = other.m_jddplein;
    m_kmtotal = other.m_kmtotal;
    m_iPhase = other.m_iPhase;
}

JDD_Data& JDD_Data::operator=(const JDD_Data& other) {
    // Needed because CopierEntete empties this journal first: assigning a journal to itself would
    // lose its faults.
    if (this == &other) return *this;
    CopierEntete(other);
    // The declared count is kept as it is, even when fewer entries exist to copy, so loops must go
    // through NbDefautsPresents. Entries beyond the count are not copied.
    m_nbdefauts = other.m_nbdefauts;
    size_t n = NbDefautsPresents(other);
    m_pDefauts.assign(other.m_pDefauts.begin(), other.m_pDefauts.begin() + n);
    return *this;
}

std::ostream& operator<<(std::ostream& os, const JDD_VarAss& va) {
    os << "Objet JDD_VarAss\n"
       << "valeur = ";
    // Each type as the first and as the second journal layout read it.
    switch (va.m_type) {
    case 1:
        os << "(unsigned char)" << Octet(va) << " (float)" << Flottant(va);
        break;
    case 2:
        os << "(unsigned short int)" << Mot16(va) << " (unsigned char)" << Octet(va);
        break;
    case 3:
        os << "(unsigned long)" << Mot32(va) << " (float)" << Flottant(va);
        break;
    case 4:
        os << "(float)" << Flottant(va) << " (float)" << Flottant(va);
        break;
    case 5:
        os << "(float)" << Flottant(va);
        break;
    case 6:
    case 7:
        os << "(unsigned char)" << Octet(va);
        break;
    case 8:
        os << "(unsigned short int)" << Mot16(va);
        break;
    default:
        // Widened so that the type prints as a number; a uint8_t would print as a character.
        os << "Type valeur ??? (" << unsigned(va.m_type) << ")";
        break;
    }
    return os << "\n";
}

std::ostream& operator<<(std::ostream& os, const JDD_Defaut& d) {
    os << "Objet JDD_Defaut\n";
    os << "m_codedef=" << Code(d.m_codedef, sizeof d.m_codedef) << "\n";
    os << "m_code_UCE=" << Code(d.m_code_UCE, sizeof d.m_code_UCE) << "\n";
    os << "m_groupe=" << d.m_groupe << "\n";
    os << "m_textes=" << d.m_textes << "\n";
    os << "m_fam=" << d.m_fam << "\n";
    os << "m_apparition=" << d.m_apparition << "\n";
    os << "m_kmapparition=";
    if (d.m_kmapparition == JDD_Data::kKmInconnu)
        os << "---";
    else
        os << d.m_kmapparition;
    os << "\n";
    os << "m_nbva=" << unsigned(d.m_nbva) << "\n";
    int kept = std::min<int>(d.m_nbva, JDD_Defaut::kMaxVarAss);
    for (int j = 0; j < kept; ++j)
        os << "VA " << j << " :\n" << d.m_tVarAss[j];
    return os;
}

std::ostream& operator<<(std::ostream& os, const JDD_Data& jdd) {
    os << "Objet JDD_Data\n";
    os << "m_jddplein=";
    if (jdd.m_jddplein == JDD_Data::kPleinInconnu)
        os << "---";
    else
        os << (jdd.m_jddplein ? "oui" : "non");
    os << "\n";
    os << "m_kmtotal=";
    if (jdd.m_kmtotal == JDD_Data::kKmInconnu)
        os << "---";
    else
        os << jdd.m_kmtotal;
    os << "\n";
    os << "m_nbdefauts=" << jdd.m_nbdefauts << "\n";
    size_t n = NbDefautsPresents(jdd);
    for (size_t i = 0; i < n; ++i)
        os << "défaut " << i << "\n" << jdd.m_pDefauts[i];
    return os;
}

// Types 1 to 4 as the first layout reads them. Type 2 with the bytes 0x10 0x01 gives "272"; type 4
// keeps six decimals, so 12.5 gives "12.500000".
std::string FormatTypedValue(const JDD_VarAss& va) {
    switch (va.m_type) {
    case 1:
        return std::to_string(Octet(va));
    case 2:
        return std::to_string(Mot16(va));
    case 3:
        return std::to_string(Mot32(va));
    case 4: {
        char texte[64];
        std::snprintf(texte, sizeof texte, "%f", static_cast<double>(Flottant(va)));
        return texte;
    }
    default:
        return {};
    }
}

// `cellules` must point to at least four strings. The values are taken by their place, 0 to 3,
// without looking at m_nbva.
void JDD_ValeursContexte(const JDD_Defaut& d, std::string* cellules, bool droiteAGauche,
                         const std::string& dictionnaire) {
    static constexpr const char* kSansValeur = "---";
    static constexpr const char* kDegres = "°C";
    auto l_Unite = [droiteAGauche](const std::string& valeur, const std::string& unite) {
        return droiteAGauche ? unite + " " + valeur : valeur + " " + unite;
    };
    cellules[0] = l_Unite(FormatTypedValue(d.m_tVarAss[0]), "V");
    const uint8_t cle = d.m_tVarAss[1].m_valeur[0];
    static const long kEtatsCle[4] = {36366, 83600, 43299, 83601};
    // 255 is tested first, since its low two bits would otherwise select the last state. Other
    // values use only those bits: 6 gives 2, phrase 43299.
    cellules[1] = cle == 255 ? kSansValeur : GetDicoPhrase(kEtatsCle[cle & 3], dictionnaire);
    for (size_t slot : {size_t{2}, size_t{3}}) {
        const std::string t = FormatTypedValue(d.m_tVarAss[slot]);
        // Compared as text, so an integer 255 of type 1, 2 or 3 matches, but a float does not: it
        // reads "255.000000".
        cellules[slot] = t == "255" ? std::string(kSansValeur) : l_Unite(t, kDegres);
    }
}
