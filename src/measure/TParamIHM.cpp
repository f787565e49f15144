/*
 * Holds one displayed parameter, turns it into a text line of marked fields and back, and measures
 * and paints it as a screen row. Construction goes through InitParam, which takes the row colours
 * from the GDI data server and leaves the texts and limits to ResetParam. ExportParam and
 * ImportParam share one field order and one pair of escaping helpers, so a change on one side
 * needs its mirror on the other. For display, CalculerNbLignes measures the row without storing
 * anything; its result has to be put in m_iNbLignes before Dessiner, which derives the row's
 * height from that count.
 */
#include "measure/TParamIHM.h"

#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The marker opens a field rather than separating two, so an export line begins with it.
const char kMarqueur[] = "#$#";
constexpr size_t kTailleMarqueur = 3;
// Must equal the number of fields ExportParam writes. ImportParam refuses any other count and then
// reads champs[0] to champs[18] without further checks.
constexpr int kNbChamps = 19;

CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
LEXA_GlobalExternalData* Lexa() { return LEXA_GlobalExternalData::gObj(); }

// A text field of the export line: a backslash, a newline and a dollar are written "\\", "\n"
// and "\$", so that no text can form the field marker and every text comes back as it was.
std::string Echapper(const std::string& texte) {
    std::string out;
    out.reserve(texte.size());
    for (char c : texte) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        // Breaking up the dollar is enough to protect the marker: "a#$#b" is written "a#\$#b",
        // which no longer contains "#$#".
        case '$':
            out += "\\$";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes exactly the three forms above; any other backslash stays as written.
std::string DeEchapper(const std::string& texte) {
    std::string out;
    out.reserve(texte.size());
    for (size_t i = 0; i < texte.size(); ++i) {
        char c = texte[i];
        if (c == '\\' && i + 1 < texte.size()) {
            char n = texte[i + 1];
            if (n == '\\' || n == '$' || n == 'n') {
                out += n == 'n' ? '\n' : n;
                // Both characters of the pair are consumed together. Otherwise an escaped
                // backslash followed by a plain n would have its second backslash read as the
                // start of "\n" and come back as a newline.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Text without a leading number gives 0, so a damaged numeric field does not make the import fail.
int32_t VersEntier(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

float VersFlottant(const std::string& s) {
    double d = std::strtod(s.c_str(), nullptr);
    if (std::isnan(d)) return NAN;
    // The clamp comes before the cast because converting a double beyond the float range is
    // undefined. An oversized or infinite number thus ends at plus or minus FLT_MAX, which is also
    // the value for "no limit".
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

std::string Expanser(const std::string& source) {
    CSentenceExpander expander;
    expander.clearText();
    expander << source;
    std::string out;
    expander >> out;
    return out;
}

// Floats near FLT_MAX lie far more than 0.001 apart, so this amounts to equality with the "no
// limit" value. The subtraction is done in double because two opposite extremes would overflow a
// float.
bool EstAucuneLimite(float limite, float aucune) { return std::fabs(static_cast<double>(limite) - aucune) < 0.001; }

// A text of one character on one line, vertically centred; any other text measured and centred
// vertically in the rectangle.
void DessineTexte(TDC& dc, const std::string& texte, TRect rect, uint16_t formatMulti, uint16_t formatMono) {
    int rtl = Lexa()->getBidi();
    int hauteur = 0, etat = 0;
    if (texte.size() == 1) {
        DrawTextInRect(dc, texte, rect, 0, static_cast<uint16_t>(formatMono | DT_SINGLELINE | DT_VCENTER), hauteur,
                       etat, rtl);
        return;
    }
    // First pass: measures the height of the wrapped text into hauteur; the call at the end paints
    // it in the adjusted rectangle.
    DrawTextInRect(dc, texte, rect, 1, formatMulti, hauteur, etat, rtl);
    // A rectangle 40 high with text 20 high moves both edges in by 10. When the text is the taller
    // one, demi is negative and the rectangle grows instead, so the overflow is shared between top
    // and bottom.
    int demi = (rect.Height() - hauteur) / 2;
    rect.top += demi;
    rect.bottom -= demi;
    DrawTextInRect(dc, texte, rect, 0, formatMulti, hauteur, etat, rtl);
}

// One field of an export line: the marker, then the field's text.
void AjouterChamp(std::string& line, const std::string& champ) {
    line += kMarqueur;
    line += champ;
}

// Measures the text wrapped between the two x positions. The rectangle can have no height because
// the call measures and the result comes back through hauteur.
int HauteurTexte(TDC& dc, const std::string& texte, int gauche, int droite, uint16_t format) {
    int hauteur = 0, etat = 0;
    DrawTextInRect(dc, texte, TRect(gauche, 0, droite, 0), 1, format, hauteur, etat, Lexa()->getBidi());
    return hauteur;
}

// An empty label has no height of its own, so the height of "W" stands in. CalculerNbLignes
// divides by this result and must not receive 0 for a row that has a value but no label.
int HauteurLigne(const TDC& dc, const std::string& libelle) {
    int h = dc.GetTextExtent(libelle).cy;
    return h > 0 ? h : static_cast<int>(dc.GetTextExtent("W").cy);
}

} // namespace

TParamIHM::TParamIHM() { InitParam(); }

// Needs the GDI data server to exist already, since the colours are read from it; the same
// therefore holds for default construction. Fields that ResetParam leaves alone are set here.
void TParamIHM::InitParam() {
    CGDIDataServer* gdi = Gdi();
    m_colTexte = gdi->getTColor(17);
    m_colTexteSelection = gdi->getTColor(18);
    m_colFondImpair = gdi->getTColor(32);
    m_colFondPair = gdi->getTColor(31);
    m_colFondSelection = gdi->getTColor(16);
    m_bVisible = 0;
    ResetParam();
    m_tabValeursDiscretes.clear();
    m_tabValeursDiscretes.reserve(6);
    m_strFormat.clear();
    m_bDiscval = 0;
    m_bIsString = 0;
    m_lInfoParam = 0;
    m_iNumBd = 0;
    m_cCodeErreur = 0;
    m_iNbLignes = 0;
}

// The count is set first because the assignment does not touch it and it would otherwise stay
// uninitialised. A copied row therefore starts with 0 lines; rows moved by a growing vector also
// pass through here, so the counts are to be set once the vector is filled.
TParamIHM::TParamIHM(const TParamIHM& other) : m_iNbLignes(0) { *this = other; }

TParamIHM& TParamIHM::operator=(const TParamIHM& o) {
    if (this == &o) return *this;
    m_bVisible = o.m_bVisible;
    m_strLibelle = o.m_strLibelle;
    m_strCodeLibelle = o.m_strCodeLibelle;
    m_strCodeValeur = o.m_strCodeValeur;
    m_strCodeUnite = o.m_strCodeUnite;
    m_strCodeAide = o.m_strCodeAide;
    m_strValeur = o.m_strValeur;
    m_fMin = o.m_fMin;
    m_fMax = o.m_fMax;
    m_iTemps = o.m_iTemps;
    m_fValeur = o.m_fValeur;
    m_tabValeursDiscretes = o.m_tabValeursDiscretes;
    m_strUnite = o.m_strUnite;
    m_strAideParam = o.m_strAideParam;
    m_strFormat = o.m_strFormat;
    m_bDiscval = o.m_bDiscval;
    m_bIsString = o.m_bIsString;
    m_lInfoParam = o.m_lInfoParam;
    m_iNumBd = o.m_iNumBd;
    m_strIdentifiant = o.m_strIdentifiant;
    m_cCodeErreur = o.m_cCodeErreur;
    m_colTexte = o.m_colTexte;
    m_colTexteSelection = o.m_colTexteSelection;
    m_colFondImpair = o.m_colFondImpair;
    m_colFondPair = o.m_colFondPair;
    m_colFondSelection = o.m_colFondSelection;
    return *this;
}

// Compares the displayed content, not the whole record: flags, format, identifier, error code,
// discrete values, colours and line count do not take part. For help, the phrase source is
// compared and the expanded text is not.
bool TParamIHM::operator==(const TParamIHM& o) const {
    // The texts compare under the program-wide case switch.
    return rt::Equal(m_strLibelle, o.m_strLibelle) && rt::Equal(m_strCodeLibelle, o.m_strCodeLibelle) &&
           rt::Equal(m_strValeur, o.m_strValeur) && rt::Equal(m_strCodeValeur, o.m_strCodeValeur) &&
           rt::Equal(m_strUnite, o.m_strUnite) && rt::Equal(m_strCodeUnite, o.m_strCodeUnite) && m_fMin == o.m_fMin &&
           m_fMax == o.m_fMax && rt::Equal(m_strCodeAide, o.m_strCodeAide) && m_iTemps == o.m_iTemps &&
           m_fValeur == o.m_fValeur;
}

void TParamIHM::ResetParam() {
    m_strLibelle.clear();
    m_strCodeLibelle.clear();
    m_strValeur.clear();
    m_strCodeValeur.clear();
    m_strUnite.clear();
    m_strCodeUnite.clear();
    m_strAideParam.clear();
    m_strCodeAide.clear();
    m_strIdentifiant.clear();
    // These two extremes mean "no limit". Dessiner recognises them through EstAucuneLimite and
    // then does not colour the value as inside or outside.
    m_fMin = -FLT_MAX;
    m_fMax = FLT_MAX;
    m_iTemps = 0;
    m_fValeur = 0;
}

void TParamIHM::AddExportParam(std::string& line, int32_t value) { AjouterChamp(line, std::to_string(value)); }

void TParamIHM::AddExportParam(std::string& line, long value) { AjouterChamp(line, std::to_string(value)); }

void TParamIHM::AddExportParam(std::string& line, float value) {
    // Six decimals in fixed notation: 12.5 is written "12.500000". The FLT_MAX limits are written
    // out in full and read back as the same floats, so "no limit" survives the round trip.
    AjouterChamp(line, std::to_string(static_cast<double>(value)));
}

void TParamIHM::AddExportParam(std::string& line, unsigned char value) {
    // Goes through the integer overload, so the byte 65 is written as "65" and not as the letter
    // A.
    AddExportParam(line, static_cast<int32_t>(value));
}

// This is the overload that escapes; the numeric ones cannot produce a dollar, a backslash or a
// newline.
void TParamIHM::AddExportParam(std::string& line, const std::string& value) { AjouterChamp(line, Echapper(value)); }

// The order of these calls is the file format: ImportParam reads by position. Time, numeric value,
// discrete values and colours are not written, and an import leaves them as they were in the
// target.
void TParamIHM::ExportParam(std::ostream& out) const {
    std::string line;
    AddExportParam(line, m_bVisible);
    AddExportParam(line, m_strLibelle);
    AddExportParam(line, m_strCodeLibelle);
    AddExportParam(line, m_strCodeValeur);
    AddExportParam(line, m_strCodeUnite);
    AddExportParam(line, m_strCodeAide);
    AddExportParam(line, ConvertirCRLF(0, m_strValeur));
    AddExportParam(line, m_fMin);
    AddExportParam(line, m_fMax);
    AddExportParam(line, m_strUnite);
    AddExportParam(line, m_strAideParam);
    AddExportParam(line, m_strFormat);
    AddExportParam(line, m_bDiscval);
    AddExportParam(line, m_bIsString);
    AddExportParam(line, m_lInfoParam);
    AddExportParam(line, m_iNumBd);
    AddExportParam(line, m_strIdentifiant);
    AddExportParam(line, m_cCodeErreur);
    AddExportParam(line, m_iNbLignes);
    // Newlines inside texts have been replaced by now, so this is the single one in the record and
    // a reader can split records by line.
    line += '\n';
    out << line;
}

// Splits the whole line first and assigns nothing until the field count is right, which keeps the
// record intact on failure. Escaped texts are decoded after the split, since decoding earlier
// could recreate a marker.
int TParamIHM::ImportParam(const std::string& line) {
    if (line.empty()) return 1;
    if (line.size() < kTailleMarqueur) return 0;
    std::vector<std::string> champs;
    size_t debut = kTailleMarqueur;
    // Starts after the opening marker, so no empty field precedes the first one. "#$#1#$#Ab" gives
    // "1" from position 3, then resumes at position 7 and takes "Ab" as the remainder.
    while (debut < line.size() || champs.empty()) {
        size_t pos = line.find(kMarqueur, debut);
        if (pos == std::string::npos) {
            champs.push_back(line.substr(debut));
            break;
        }
        champs.push_back(line.substr(debut, pos - debut));
        // Stops as soon as there are too many fields, so an overlong line is not split to its end.
        if (champs.size() > kNbChamps) return 0;
        debut = pos + kTailleMarqueur;
    }
    if (static_cast<int>(champs.size()) != kNbChamps) return 0;

    m_bVisible = VersEntier(champs[0]);
    m_strLibelle = DeEchapper(champs[1]);
    m_strCodeLibelle = DeEchapper(champs[2]);
    m_strCodeValeur = DeEchapper(champs[3]);
    m_strCodeUnite = DeEchapper(champs[4]);
    m_strCodeAide = DeEchapper(champs[5]);
    m_strValeur = ConvertirCRLF(1, DeEchapper(champs[6]));
    m_fMin = VersFlottant(champs[7]);
    m_fMax = VersFlottant(champs[8]);
    m_strUnite = DeEchapper(champs[9]);
    m_strAideParam = DeEchapper(champs[10]);
    m_strFormat = DeEchapper(champs[11]);
    m_bDiscval = VersEntier(champs[12]);
    m_bIsString = VersEntier(champs[13]);
    // Narrowed to 32 bits so that the result does not depend on the width of long on the platform.
    m_lInfoParam = static_cast<long>(static_cast<int32_t>(std::strtol(champs[14].c_str(), nullptr, 10)));
    m_iNumBd = VersEntier(champs[15]);
    m_strIdentifiant = DeEchapper(champs[16]);
    m_cCodeErreur = static_cast<uint8_t>(std::strtol(champs[17].c_str(), nullptr, 10) & 0xFF);
    m_iNbLignes = VersEntier(champs[18]);

    // Label, unit and help are rebuilt from their phrase sources, which replace the texts just
    // read. A change to one of these texts therefore has to go into its source to last through an
    // import.
    m_strLibelle = Expanser(m_strCodeLibelle);
    m_strUnite = Expanser(m_strCodeUnite);
    m_strAideParam = Expanser(m_strCodeAide);
    if (m_bDiscval && m_bIsString && m_strValeur != "???") m_strValeur = Expanser(m_strCodeValeur);
    return 1;
}

std::string TParamIHM::ConvertirCRLF(int versRetourLigne, const std::string& texte) {
    static const std::string kCRLF = "<CRLF>";
    std::string out;
    out.reserve(texte.size());
    if (versRetourLigne == 0) {
        for (char c : texte) {
            if (c == '\n')
                out += kCRLF;
            else
                out += c;
        }
        return out;
    }
    size_t i = 0;
    while (i < texte.size()) {
        // Near the end of the text, compare works on the shorter remainder, which cannot equal the
        // whole tag; a cut-off "<CRL" is thus copied character by character.
        if (texte.compare(i, kCRLF.size(), kCRLF) == 0) {
            out += '\n';
            i += kCRLF.size();
        } else {
            out += texte[i++];
        }
    }
    return out;
}

int TParamIHM::CalculerNbLignes(TDC& dc, const TRect& rectLibelle, const TRect& rectValeur, int largeurUnite,
                                int hauteurMin, const TFont& font) const {
    // A row with nothing to show takes no lines, even when hauteurMin is positive. Leaving here
    // also precedes the font selection, so there is nothing to restore.
    if (m_strLibelle.empty() && m_strValeur.empty() && m_strUnite.empty()) return 0;
    LEXA_GlobalExternalData* lexa = Lexa();
    dc.SelectObject(font);
    int hauteurLigne = HauteurLigne(dc, m_strLibelle);
    int hLibelle = HauteurTexte(dc, m_strLibelle, rectLibelle.left + 2, rectLibelle.right - 2, lexa->getFormatTexte());
    int hValeur = 0, hUnite = 0;
    if (m_strUnite.empty()) {
        hValeur = HauteurTexte(dc, m_strValeur, rectValeur.left + 2, rectValeur.right - 2, lexa->getFormatTexte());
    } else {
        // With a unit, the value gives up the right part of its column. For a right edge of 200
        // and largeurUnite 40, the value is wrapped before 160 and the unit between 164 and 198.
        hValeur = HauteurTexte(dc, m_strValeur, rectValeur.left + 2, rectValeur.right - largeurUnite,
                               lexa->getFormatValeur());
        hUnite = HauteurTexte(dc, m_strUnite, rectValeur.right - largeurUnite + 4, rectValeur.right - 2,
                              lexa->getFormatTexte());
    }
    int hauteur = std::max({hLibelle, hValeur, hUnite}) + 4;
    hauteur = std::max(hauteur, hauteurMin);
    dc.RestoreFont();
    // Rounds up to whole lines: a tallest text of 30 plus 4 makes 34, and with lines of 16 that is
    // (34 + 15) / 16 = 3.
    return (hauteur + hauteurLigne - 1) / hauteurLigne;
}

int TParamIHM::Dessiner(TDC& dc, int y, const TRect& rectLibelle, const TRect& rectValeur, int basY, int largeurUnite,
                        const TFont& font, int selectionne, int index) {
    LEXA_GlobalExternalData* lexa = Lexa();
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    int hauteurLigne = HauteurLigne(dc, m_strLibelle);
    int fin = y + hauteurLigne * m_iNbLignes + 4;
    // The row is drawn whole or not at all. With y = 100, lines of 16 and a count of 2, fin is
    // 136: a basY of 137 lets it through, 136 does not. The font is restored on this exit as well.
    if (!(fin < basY)) {
        m_bVisible = 0;
        dc.RestoreFont();
        return m_iNbLignes;
    }
    m_bVisible = 1;
    int bas = fin - 2;
    dc.SetTextColor(selectionne ? m_colTexteSelection : m_colTexte);
    TColor fond = selectionne ? m_colFondSelection : (index % 2 ? m_colFondImpair : m_colFondPair);
    TRect celluleLibelle(rectLibelle.left, y, rectLibelle.right, bas);
    TRect celluleValeur(rectValeur.left, y, rectValeur.right, bas);
    dc.FillRect(celluleLibelle, TBrush(fond));
    dc.FillRect(celluleValeur, TBrush(fond));

    const int bord = Gdi()->getSize(29);
    DessineTexte(dc, m_strLibelle, celluleLibelle.InflatedBy(-2 * bord, 0), lexa->getFormatTexte(),
                 lexa->getFormatTexteMonoLigne());

    const int bordUnite = rectValeur.right - largeurUnite;
    int droiteValeur;
    if (!m_strUnite.empty() && m_bIsString != 1) {
        DessineTexte(dc, m_strUnite, TRect(bordUnite + 3, y, rectValeur.right - 2, bas), lexa->getFormatTexte(),
                     lexa->getFormatTexteMonoLigne());
        droiteValeur = bordUnite;
    } else {
        // Without a displayed unit, a short value stays in the part left of the unit column, in
        // line with rows that have one; a longer one takes the full width. The bound is the inner
        // width of zoneValeur: with left 100, bordUnite 250 and bord 1, it is 250 - 100 - 2 - 10 =
        // 138.
        int largeur = dc.GetTextExtent(m_strValeur).cx;
        droiteValeur = largeur < bordUnite - rectValeur.left - 2 - 2 * (bord + 4) ? bordUnite : rectValeur.right - 2;
    }

    // The colour is chosen after the label and unit are painted, so it affects the value alone.
    // One real limit is enough to enter the comparison.
    if (EstAucuneLimite(m_fMin, -FLT_MAX) && EstAucuneLimite(m_fMax, FLT_MAX)) {
        dc.SetTextColor(m_colTexte);
    } else {
        // The displayed text is what gets compared, not m_fValeur. atof reads the leading number
        // and gives 0 when there is none. With limits 10 and 14, "14" is green and "15" is red.
        double v = std::atof(m_strValeur.c_str());
        dc.SetTextColor(v < m_fMin || v > m_fMax ? TColor::LtRed : TColor::LtGreen);
    }
    TRect zoneValeur = TRect(rectValeur.left + 2, y, droiteValeur, bas).InflatedBy(-(bord + 4), 0);
    // droiteValeur also tells which layout was chosen: ending at the unit column means the value
    // format, otherwise the general text format.
    if (droiteValeur == bordUnite)
        DessineTexte(dc, m_strValeur, zoneValeur, lexa->getFormatValeur(), lexa->getFormatValeurMonoLigne());
    else
        DessineTexte(dc, m_strValeur, zoneValeur, lexa->getFormatTexte(), lexa->getFormatTexteMonoLigne());
    dc.RestoreFont();
    return m_iNbLignes;
}
