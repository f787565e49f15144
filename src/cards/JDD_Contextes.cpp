// The context page of a second-layout fault-journal event: the values the ECU froze when the fault
// appeared or disappeared, decoded into labelled rows in their display order. The page shows them,
// and the session trace's print prints them as the page showed them.
#include "cards/JDD_Contextes.h"

#include "base/DebugPrintf.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The dictionary the words of the rows come from while one call builds them; empty: the current
// language's.
std::string& Dictionnaire() {
    // One string for the whole program, read by the phrase helpers below so that they need no
    // dictionary parameter. Only DansLeDictionnaire changes it.
    static std::string dictionnaire;
    return dictionnaire;
}

// Sets the dictionary for one scope and puts the previous one back on exit, so calls can nest:
// LignesContexteJDDPhase2 sets it, and each FormaterVAPhase2 it calls sets and restores it again.
class DansLeDictionnaire {
public:
    // The argument may be the static string itself, as when Temperature passes Dictionnaire(). The
    // old text is copied first, and the assignment is then a self-assignment that changes nothing.
    explicit DansLeDictionnaire(const std::string& dictionnaire) : m_sAncien(Dictionnaire()) {
        Dictionnaire() = dictionnaire;
    }
    ~DansLeDictionnaire() { Dictionnaire() = m_sAncien; }
    DansLeDictionnaire(const DansLeDictionnaire&) = delete;
    DansLeDictionnaire& operator=(const DansLeDictionnaire&) = delete;

private:
    std::string m_sAncien;
};

// A phrase of the dictionary without its stars, capitalised.
std::string SansEtoiles(long numero) {
    std::string texte = GetDicoPhrase(numero, Dictionnaire());
    strip_etoiles_and_capitalize(texte);
    return texte;
}

// The coded mark of a phrase: 473 gives "@P473-THESAU". Developper redirects that "THESAU" to the
// dictionary of the call.
std::string Marque(long numero) { return "@P" + std::to_string(numero) + "-THESAU"; }

// The expansion of a coded text, its phrases taken from the dictionary of the call.
std::string Developper(const std::string& code) {
    const std::string dictionnaire = Dictionnaire();
    if (dictionnaire.empty()) return CSentenceExpander::Expand(code);
    return CSentenceExpander::Expand(code, [&dictionnaire](const std::string& nom, long numero, std::string& texte) {
        // Only marks naming "THESAU" are redirected; a mark that names another dictionary is still
        // looked up there.
        return rt::FindPhrase(nom == "THESAU" ? dictionnaire : nom, numero, texte);
    });
}

// Two texts joined behind a leading mark: "<tête><premier>@\*<second>".
std::string Compose(const std::string& premier, const std::string& second,
                    const std::string& tete = "@P19044-THESAU@\\*") {
    // With the default head, "A" and "B" make the code "@P19044-THESAU@\*A@\*B", which is then
    // expanded as a whole.
    return Developper(tete + premier + "@\\*" + second);
}

// Both phrases are expanded before they are joined, so their text goes through the expansion a
// second time as part of the whole.
std::string ComposePhrases(long premier, long second, const std::string& tete = "@P19044-THESAU@\\*") {
    return Compose(Developper(Marque(premier)), Developper(Marque(second)), tete);
}

std::string Phrase(long numero) { return Developper(Marque(numero)); }

uint8_t Octet(const JDD_VarAss& va) { return va.m_valeur[0]; }
// Low byte first: the bytes 0x34 0x12 give 0x1234, that is 4660.
unsigned Mot(const JDD_VarAss& va) { return static_cast<unsigned>(va.m_valeur[0] | (va.m_valeur[1] << 8)); }
// The bytes are copied in the machine's own order. The journal stores them little-endian, so this
// relies on a little-endian machine.
float Reel(const JDD_VarAss& va) {
    float f = 0;
    static_assert(sizeof f == 4);
    std::memcpy(&f, va.m_valeur.data(), sizeof f);
    return f;
}

// The format must take exactly one double. The largest float in "%.2f" has 39 digits before the
// point, well within the buffer.
std::string Format(const char* format, double valeur) {
    char texte[128];
    std::snprintf(texte, sizeof texte, format, valeur);
    return texte;
}
std::string FormatEntier(const char* format, unsigned long valeur) {
    char texte[64];
    std::snprintf(texte, sizeof texte, format, valeur);
    return texte;
}

// The gear-lever position of bits 2 to 5 (type 14, field 2).
std::string Levier(unsigned valeur) {
    static const char* const kTextes[16] = {"@TP",
                                            "@TR",
                                            "@TN",
                                            "@TD",
                                            "@T4",
                                            "@T3",
                                            "@T2",
                                            "@T1",
                                            "@P41944-THESAU@\\+@P19044-THESAU@\\*P/R@\\*N/R",
                                            "@P41944-THESAU@\\+@TN/D",
                                            "@P41944-THESAU",
                                            nullptr,
                                            "@T6",
                                            "@T7",
                                            "@T5",
                                            nullptr};
    // Positions 11 and 15 have no entry in the table and must be handled before the lookup,
    // because a null pointer cannot become a std::string. A type 14 byte of 0x0C gives position 3,
    // "@TD".
    if (valeur == 11) return "---";
    if (valeur == 15) return ComposePhrases(106941, 37914, "@P36051-THESAU@\\+@P19044-THESAU@\\*");
    return Developper(kTextes[valeur & 15]);
}

// Three fields in one byte: bits 0 to 3, bits 4 and 5, bit 6. For 0x53, field 0 is 3 and gives
// phrase 141454, field 1 is 1 and gives 14053, and field 2 is set and gives 473.
std::string Type11(uint8_t b, int sousIndex) {
    switch (sousIndex) {
    case 0: {
        const unsigned v = b & 0x0F;
        return v <= 12 ? Phrase(141451 + v) : "---";
    }
    case 1: {
        const unsigned v = (b >> 4) & 3;
        return v == 1 ? Phrase(14053) : v == 2 ? Phrase(473) : "---";
    }
    case 2:
        return Phrase((b & 0x40) ? 473 : 14053);
    default:
        return {};
    }
}

// Four fields: bit 0, bit 1, bits 2 to 4, bits 5 and 6. For 0x2D they are 1, 0, 3 and 1, giving
// phrases 93098, 93099, 108851 and 141465.
std::string Type13(uint8_t b, int sousIndex) {
    switch (sousIndex) {
    case 0:
        return Phrase((b & 0x01) ? 93098 : 93099);
    case 1:
        return Phrase((b & 0x02) ? 93098 : 93099);
    case 2: {
        static const long kPhrases[4] = {108239, 1047, 141464, 108851};
        const unsigned v = (b >> 2) & 7;
        // Three bits reach 7 but the table has four entries, so 4 to 7 must be caught before
        // indexing.
        return v < 4 ? Phrase(kPhrases[v]) : "---";
    }
    case 3: {
        static const long kPhrases[4] = {108239, 141465, 141466, 108851};
        // The mask keeps the index between 0 and 3, so no range test is needed here.
        return Phrase(kPhrases[(b >> 5) & 3]);
    }
    default:
        return {};
    }
}

// Four fields: bit 0, bit 1, the lever position in bits 2 to 5, and bit 6. Bit 7 is not read.
std::string Type14(uint8_t b, int sousIndex) {
    switch (sousIndex) {
    case 0:
        return Phrase((b & 0x01) ? 473 : 14053);
    case 1:
        return Phrase((b & 0x02) ? 92378 : 92377);
    case 2:
        return Levier((b >> 2) & 0x0F);
    case 3: {
        if (b & 0x40) return ComposePhrases(62886, 111783);
        // The second half is itself a coded text built around phrase 105980; Compose receives it
        // already expanded.
        return Compose(Developper(Marque(126999)), Developper("@P123085-THESAU@\\*@\\*" + Developper(Marque(105980))));
    }
    default:
        return {};
    }
}

std::string Type15(uint8_t b, int sousIndex) {
    if (sousIndex != 0) return {};
    // Bits 1 and 2 only: 0x04 gives 2 and phrase 147901, while 0 and 3 give "---".
    const unsigned v = (b >> 1) & 3;
    return v == 1 ? Phrase(147925) : v == 2 ? Phrase(147901) : "---";
}

} // namespace

// The types here are those of the second layout and differ from FormatTypedValue's: type 1 is a
// float here and a byte there. A type without a case, or a field index beyond those of a packed
// byte, gives an empty text.
std::string FormaterVAPhase2(const JDD_VarAss& va, int sousIndex, const std::string& dictionnaire) {
    const DansLeDictionnaire dans(dictionnaire);
    switch (va.m_type) {
    case 1:
    case 3:
    case 4:
    case 5:
        return Format("%.2f", Reel(va));
    case 2:
    case 6:
    case 7:
        return FormatEntier("%lu", Octet(va));
    case 8:
        return FormatEntier("%lu", Mot(va));
    case 9:
    case 10:
        return std::to_string(static_cast<int>(Octet(va)));
    case 11:
        return Type11(Octet(va), sousIndex);
    case 13:
        return Type13(Octet(va), sousIndex);
    case 14:
        return Type14(Octet(va), sousIndex);
    case 15:
        return Type15(Octet(va), sousIndex);
    case 17: {
        const uint8_t b = Octet(va);
        // 253, 254 and 255 are codes, not measures, and must be tested before the scaling. The
        // remaining values count steps of 0.005: 200 reads "1.000" and 252, the highest, "1.260".
        if (b == 253) return ComposePhrases(141468, 141469);
        if (b == 254) return Developper("@P49323-THESAU@\\*1A");
        if (b == 255) return "---";
        return Format("%.3f", static_cast<float>(b) * 0.005f);
    }
    default:
        return {};
    }
}

namespace {

// A temperature row: "---" without unit for the sensor's "255.00".
void Temperature(LigneContexteJDD& l, const JDD_VarAss& va, long titre, int rang) {
    l.titre = SansEtoiles(titre);
    l.valeur = FormaterVAPhase2(va, 0, Dictionnaire());
    l.unite = SansEtoiles(9077);
    // The test is on the formatted text, so it depends on the two decimals of FormaterVAPhase2,
    // and a value that rounds to 255.00, such as 254.996, counts too.
    if (l.valeur == "255.00") {
        l.valeur = "---";
        l.unite.clear();
    }
    l.rang = rang;
}

// The five rows of the vehicle-state byte, from `ligne`.
void EtatVehicule(std::vector<LigneContexteJDD>& t, size_t ligne, uint8_t b) {
    DebugPrintf("UC: %s\n", std::to_string(b).c_str());
    // Two separate bits form the index, bit 3 the high one and bit 0 the low one: 0x08 gives 2 and
    // phrase 1047, 0x09 gives 3 and phrase 25559.
    const int cle = ((b >> 3) & 1) * 2 + (b & 1);
    static const long kCle[4] = {120427, 36366, 1047, 25559};
    DebugPrintf("Position clef : %d\n", cle);
    t[ligne] = {SansEtoiles(122418), Phrase(kCle[cle]), "", "", 9};
    // Built in the same way from bits 4 and 2. The values 0 and 3 share phrase 108239.
    const int gen = ((b >> 4) & 1) * 2 + ((b >> 2) & 1);
    DebugPrintf("Etat générateur : %d\n", gen);
    t[ligne + 1] = {SansEtoiles(122419), Phrase(gen == 1 ? 109048 : gen == 2 ? 109047 : 108239), "", "", 11};
    const bool economie = b & 0x20, usine = b & 0x40, showroom = b & 0x80;
    DebugPrintf(economie ? "mode economie\n" : "pas mode economie\n");
    t[ligne + 2] = {SansEtoiles(87428), Phrase(economie ? 473 : 14053), "", "", 12};
    DebugPrintf(usine ? " mode usine\n" : "pas mode usine\n");
    t[ligne + 3] = {SansEtoiles(105002), Phrase(usine ? 473 : 14053), "", "", 10};
    DebugPrintf(showroom ? "mode showroom\n" : "pas mode showroom\n");
    t[ligne + 4] = {SansEtoiles(120223), Phrase(showroom ? 473 : 14053), "", "", 13};
}

// Rows of a packed byte: one per field, titled by consecutive marks.
void Champs(std::vector<LigneContexteJDD>& t, size_t ligne, const JDD_VarAss& va, const std::vector<long>& titres,
            const std::vector<int>& rangs) {
    // The position in `titres` is also the field index given to FormaterVAPhase2. `rangs` must be
    // as long as `titres`, and that length must equal NbLignes of the type, or rows would overlap
    // the next value's or run past the table.
    for (size_t i = 0; i < titres.size(); ++i)
        t[ligne + i] = {Developper(Marque(titres[i])), FormaterVAPhase2(va, static_cast<int>(i), Dictionnaire()), "",
                        "", rangs[i]};
}

// The number of rows a type takes in the table. It must agree with what LignesContexteJDDPhase2
// writes for that type; a type it does not know still takes one row.
size_t NbLignes(uint8_t type) {
    switch (type) {
    case 2:
        return 5;
    case 11:
        return 3;
    case 13:
    case 14:
        return 4;
    default:
        return 1;
    }
}

} // namespace

std::vector<LigneContexteJDD> LignesContexteJDDPhase2(const JDD_Defaut& defaut, const std::string& dictionnaire) {
    const DansLeDictionnaire dans(dictionnaire);
    std::vector<LigneContexteJDD> t(26);
    t[0] = {SansEtoiles(54122), FormatEntier("%lu", defaut.m_kmapparition), SansEtoiles(24901), "", 1};
    size_t cpt = 1;
    // The count is a byte and could exceed the eight values the array holds, so it is capped
    // before it is used as an index bound.
    const int nb = std::min<int>(defaut.m_nbva, JDD_Defaut::kMaxVarAss);
    for (int i = 0; i < nb; ++i) {
        const JDD_VarAss& va = defaut.m_tVarAss[static_cast<size_t>(i)];
        DebugPrintf("TEvMainWindow::DisplayContextesJDD: i: %d\n", i);
        DebugPrintf("TEvMainWindow::DisplayContextesJDD: type: %d\n", static_cast<int>(va.m_type));
        DebugPrintf("TEvMainWindow::DisplayContextesJDD: cpt: %d\n", static_cast<int>(cpt));
        const size_t n = NbLignes(va.m_type);
        // The 26 rows made at the start can fall short: eight values of type 2 need 1 + 8 * 5 =
        // 41. Room is made before the reference below is taken, since a resize may move the rows.
        if (t.size() < cpt + n) t.resize(cpt + n);
        LigneContexteJDD& l = t[cpt];
        switch (va.m_type) {
        case 1:
            l = {SansEtoiles(4525), FormaterVAPhase2(va, 0, Dictionnaire()), "V", "", 2};
            break;
        case 2:
            EtatVehicule(t, cpt, Octet(va));
            break;
        case 3:
            Temperature(l, va, 45057, 5);
            break;
        case 4:
            Temperature(l, va, 4545, 7);
            break;
        case 5:
            Temperature(l, va, 63485, 6);
            break;
        case 6: {
            const std::string v = std::to_string(static_cast<int>(Octet(va)));
            // 255 stands for no value: the row then shows "---" and drops its unit.
            l = {SansEtoiles(12694), v == "255" ? "---" : v, v == "255" ? "" : SansEtoiles(16699), "", 4};
            break;
        }
        case 7: {
            const std::string v = std::to_string(static_cast<int>(Octet(va)));
            const std::string delestage = SansEtoiles(122417);
            // A zero is shown as phrase 122417 instead of the number. The same phrase is also the
            // row's help, whatever the value.
            l = {SansEtoiles(122416), v == "0" ? delestage : v, "", delestage, 8};
            break;
        }
        case 8:
            l = {SansEtoiles(34627), FormaterVAPhase2(va, 0, Dictionnaire()), SansEtoiles(4460), "", 3};
            break;
        case 9:
            l = {Developper(Marque(141435)), FormaterVAPhase2(va, 0, Dictionnaire()), "", "", 14};
            break;
        case 10:
            l = {Developper(Marque(141436)), FormaterVAPhase2(va, 0, Dictionnaire()), "", "", 15};
            break;
        case 11:
            Champs(t, cpt, va, {141437, 141438, 141439}, {16, 17, 18});
            break;
        case 13:
            // Ranks 14 to 17 are also used by types 9, 10, 11 and 17. Rows that share a rank are
            // all kept, in row order.
            Champs(t, cpt, va, {141440, 141441, 141442, 141443}, {14, 15, 16, 17});
            break;
        case 14:
            Champs(t, cpt, va, {147898, 141445, 141446, 141447}, {19, 20, 21, 22});
            break;
        case 15:
            l = {Developper(Marque(141448)), FormaterVAPhase2(va, 0, Dictionnaire()), "", "", 24};
            break;
        case 17: {
            const uint8_t b = Octet(va);
            // The codes 253 and 254 read as phrases, so they take no unit.
            l = {Developper(Marque(141449)), FormaterVAPhase2(va, 0, Dictionnaire()), b == 253 || b == 254 ? "" : "A",
                 "", 14};
            break;
        }
        default:
            break; // not shown: its row stays empty
        }
        // Moves on by the full row count even when nothing was written, so an unknown type leaves
        // an empty row of rank 0.
        cpt += n;
    }
    // Cuts off the rows of the initial 26 that no value used.
    t.resize(std::max<size_t>(cpt, 1));
    return t;
}

std::vector<LigneContexteJDD> LignesAffichees(const std::vector<LigneContexteJDD>& lignes) {
    std::vector<LigneContexteJDD> affichees;
    // One pass per rank keeps rows of equal rank in their table order. Rows of rank 0, or above
    // 25, match no pass and are left out.
    for (int rang = 1; rang <= 25; ++rang)
        for (const LigneContexteJDD& l : lignes) {
            if (l.rang != rang) continue;
            affichees.push_back(l);
            if (affichees.back().titre.empty()) affichees.back().titre = "NULL";
        }
    return affichees;
}

void JoindreUnite(std::string& valeur, const std::string& unite, bool droiteAGauche) {
    const int etoile = StrBidi(unite).Find_bidi("*", 0);
    // A position outside the unit's text counts as no star. With a unit "a*b", the value "5"
    // becomes "a5b"; without a star, an empty unit still adds the blank.
    if (etoile >= 0 && static_cast<size_t>(etoile) < unite.size()) {
        valeur = unite.substr(0, static_cast<size_t>(etoile)) + valeur + unite.substr(static_cast<size_t>(etoile) + 1);
    } else if (droiteAGauche) {
        valeur = unite + " " + valeur;
    } else {
        valeur += " " + unite;
    }
}
