/*
 * Runs the HTML variant of a parameter screen. InitGeometrie splits the window area into a page
 * rectangle and a help rectangle, so it must come before ShowHelpMessage and ShowHtmlZone, which
 * use them. ShowHtmlZone creates the browser control and loads the page built by the recording
 * manager. On each refresh, MajValeurs copies the new values into the rows set by initParametres,
 * pushes them into that page by script and stores them as samples.
 */
#include "measure/TEcranParamHtml.h"

#include "base/DebugPrintf.h"
#include "base/WaitMessage.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "measure/CGestionMPM.h"
#include "measure/TEcranParam.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"

#include <algorithm>
#include <cstdio>

namespace {

CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Taille(int tag) { return Gdi()->getSize(tag); }
LEXA_GlobalExternalData* Lexa() { return LEXA_GlobalExternalData::gObj(); }
const char* VraiFaux(int32_t v) { return v ? "TRUE" : "FALSE"; }
constexpr long kPhraseAttente = 82504;
constexpr const char* kPageVide = "about:blank";

} // namespace

// Works byte by byte, looking one byte ahead only for "<". The text "</b>" becomes "<\/b>": the
// added backslash comes with the "<", the slash follows on the next turn, and JavaScript reads
// "\/" as a plain slash.
std::string EchapperTexteJavaScript(const std::string& texte) {
    std::string sortie;
    sortie.reserve(texte.size() + 8);
    for (size_t i = 0; i < texte.size(); ++i) {
        // Unsigned, because where char is signed an accented letter's byte would be negative and
        // pass the test for values below 0x20.
        const auto c = static_cast<unsigned char>(texte[i]);
        switch (c) {
        case '\\':
            sortie += "\\\\";
            break;
        case '\'':
            sortie += "\\'";
            break;
        case '"':
            sortie += "\\\"";
            break;
        case '\r':
            sortie += "\\r";
            break;
        case '\n':
            sortie += "\\n";
            break;
        case '<':
            sortie += i + 1 < texte.size() && texte[i + 1] == '/' ? "<\\" : "<";
            break;
        default:
            // Control characters, and the code page's bytes that stand for control characters.
            if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
                // An escape takes four characters and the terminator; a tab, for instance, gives
                // \x09.
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02X", c);
                sortie += code;
            } else {
                sortie += static_cast<char>(c);
            }
        }
    }
    return sortie;
}

TEcranParamHtml::TEcranParamHtml(const std::string& titreFenetre, const std::string& sousTitreFenetre)
    : m_strTitreFenetre(titreFenetre), m_strSousTitreFenetre(sousTitreFenetre), m_fontAide(FontManager::GetSmall()) {
    // Only reserves capacity; initParametres may bring more rows.
    m_tabParam.reserve(33);
}

TEcranParamHtml::~TEcranParamHtml() {
    // Only a manager that lives has display files; none is made to find them.
    if (CGestionMPM* gestion = CGestionMPM::existingInstance()) {
        rt::RemoveFile(gestion->getPathFileName(5, ".htm"));
        rt::RemoveFile(gestion->getPathFileName(5, ".xml"));
    }
}

// Fixes the row count that bounds every later MajValeurs, and arms the flag that makes the next
// refresh ask for a repaint even if no value differs.
void TEcranParamHtml::initParametres(const TTabParamIHM& params) {
    m_bPremiereMaj = 1;
    m_nNbParam = static_cast<int32_t>(params.size());
    m_tabParam.clear();
    for (const TParamIHM& p : params) {
        m_tabParam.push_back(p);
        m_tabParam.back().m_bVisible = 0;
    }
}

void TEcranParamHtml::setTitre(const std::string& titre, int idEcran, const std::string& codeTitre) {
    m_strTitre = titre;
    m_lIdEcran = idEcran;
    // This code, not the displayed title, heads the trace text that MajValeurs builds.
    m_strCodeTitre = codeTitre;
}

void TEcranParamHtml::InitGeometrie(TDC& dc, const TRect& zone) {
    // The zones are laid out from the bottom up, so the page gets the height left over. With an
    // inset bottom of 600 and sizes 20 (tag 19), 10 (tag 30) and 60 (tag 14), the help zone runs
    // from 510 to 570 and the page ends at 500.
    m_rectZone = zone.InflatedBy(-Taille(29), -Taille(30));
    m_rectZone.right -= Taille(31);
    dc.SelectObject(m_fontAide);
    m_nHauteurLigneAide = std::max<int>(1, dc.GetTextExtent("W").cy);
    dc.RestoreFont();
    m_rectAide = m_rectZone;
    m_rectAide.bottom = m_rectZone.bottom - Taille(19) - Taille(30);
    m_rectAide.top = m_rectAide.bottom - Taille(14);
    m_rectHtml = m_rectZone;
    m_rectHtml.bottom = m_rectAide.top - Taille(30);
}

void TEcranParamHtml::ShowHelpMessage(TDC& dc, const std::string& source) {
    CSentenceExpander exp;
    exp.setTextFormat(2);
    exp << source;
    exp >> m_strAide;
    DebugPrintf("m_strAide = %s\n", m_strAide.c_str());
    dc.SelectObject(TPen(TColor::Black, 1, PS_NULL));
    dc.SelectObject(TBrush(Gdi()->getTColor(12)));
    dc.RoundRect(m_rectAide, TPoint(Taille(28), Taille(28)));
    dc.SetTextColor(Gdi()->getTColor(19));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(m_fontAide);
    const TRect r = m_rectAide.InflatedBy(-5, 0);
    const int rtl = Lexa()->getBidi();
    int hauteur = 0, etat = 0;
    DrawTextInRect(dc, m_strAide, r, 1, Lexa()->getFormatTexte(), hauteur, etat, rtl);
    DrawTextInRect(dc, m_strAide, r, 0, Lexa()->getFormatTexte(), hauteur, etat, rtl);
    // The device context belongs to the window, so the font, brush and pen selected above are put
    // back.
    dc.RestoreFont();
    dc.RestoreBrush();
    dc.RestorePen();
}

int TEcranParamHtml::ShowHtmlZone(TDC&, HWND fenetre) {
    DebugPrintf("m_rectHtml.Width() = %d\n", m_rectHtml.Width());
    DebugPrintf("m_rectHtml.Height() = %d\n", m_rectHtml.Height());
    if (!fenetre) {
        DebugPrintf("Fenêtre non créée !! Appeler CreerFenetre avant CreerControle\n");
        return 0;
    }
    if (!m_oCtrlHtml.CreerCtrl(m_rectHtml.left, m_rectHtml.top, m_rectHtml.Width(), m_rectHtml.Height(), fenetre)) {
        DebugPrintf("ChargerControle, echec de CreerCtrl\n");
        return 0;
    }
    // The control first opens a blank page, so that it has something to show while the live page
    // is being built.
    std::string page = kPageVide;
    DebugPrintf("OuvrirFichier : %s\n", page.c_str());
    m_oCtrlHtml.OuvrirFichier(page);
    m_oCtrlHtml.AfficherCtrl();
    waitmessage::Display(kPhraseAttente, 0, 0, nullptr);
    int resultat = 0;
    // The call receives the page variable to fill in. On any result but 1 the variable is set back
    // to the blank page, so the control stays usable and the method returns 0.
    if (CGestionMPM::getInstance()->BuildAcquisitionHtmlFile(page) == 1) {
        resultat = 1;
    } else {
        page = kPageVide;
    }
    DebugPrintf("OuvrirFichier : %s\n", page.c_str());
    m_oCtrlHtml.OuvrirFichier(page);
    m_oCtrlHtml.AfficherCtrl();
    m_oCtrlHtml.Refresh();
    // Reached whether or not the build succeeded, since no path returns while the wait message is
    // up.
    waitmessage::Delete(nullptr);
    return resultat;
}

int TEcranParamHtml::MajValeurs(const TTabParamIHM& params) {
    // A shorter array than the screen's is taken as far as it goes.
    const size_t n = std::min(static_cast<size_t>(std::max(m_nNbParam, 0)), params.size());
    // All samples of one cycle share the mean of their times: 100, 104 and 108 give 104. The sum
    // is 64-bit so that adding large times does not overflow, and an empty cycle gives 0 without
    // dividing.
    int64_t somme = 0;
    for (size_t i = 0; i < n; ++i)
        somme += params[i].m_iTemps;
    const long temps = n ? static_cast<long>(somme / static_cast<int64_t>(n)) : 0;

    CGestionMPM* gestion = CGestionMPM::getInstance();
    int resultat = 0;
    for (size_t i = 0; i < n; ++i) {
        TParamIHM& c = m_tabParam[i];
        const TParamIHM& p = params[i];
        // Must precede the copy below, which overwrites the old text. Only the text counts: a new
        // m_fValeur under the same text asks for no repaint.
        if (c.m_strValeur != p.m_strValeur) resultat = 1;
        c.m_bIsString = p.m_bIsString;
        c.m_strValeur = p.m_strValeur;
        c.m_strCodeValeur = p.m_strCodeValeur;
        c.m_iTemps = p.m_iTemps;
        c.m_fValeur = p.m_fValeur;
        std::string texte, nombre;
        if (c.m_strValeur == "???") {
            c.m_bIsString = 1;
        } else {
            texte = c.m_strValeur;
            char tampon[64];
            // The stored number comes from m_fValeur, not from the displayed text, and has six
            // decimals: 12.5 gives "12.500000".
            std::snprintf(tampon, sizeof tampon, "%f", static_cast<double>(c.m_fValeur));
            nombre = tampon;
        }
        DebugPrintf("m_tabParam[l_nCurItem].m_bIsString : %s\n", VraiFaux(c.m_bIsString));
        DebugPrintf("m_tabParam[l_nCurItem].m_bDiscval : %s\n", VraiFaux(c.m_bDiscval));
        DebugPrintf("l_szStringValue : %s\n", texte.c_str());
        DebugPrintf("l_szFloatValue : %s\n", nombre.c_str());
        // Row 3 with the value 12.5 gives updateValueEx('3', '12.5'); the page must define that
        // function and number its rows from 0 in the same order. Unescaped, an apostrophe in a
        // value would end the literal early.
        const std::string script =
            "updateValueEx('" + std::to_string(i) + "', '" + EchapperTexteJavaScript(texte) + "');";
        DebugPrintf("ExecuteScript : %s\n", script.c_str());
        m_oCtrlHtml.execScript(script, "javascript");
        // A row flagged m_bDiscval is stored as its number even when its value is a string.
        const bool enTexte = c.m_bIsString != 0 && c.m_bDiscval == 0;
        gestion->StoreMpmData(static_cast<int>(i), enTexte ? 1 : 0, enTexte ? texte : nombre, temps);
    }
    if (m_bPremiereMaj == 1) {
        m_bPremiereMaj = 0;
        resultat = 1;
    }
    if (resultat == 1) m_oTexteTrace.Note(TexteEcranCodes(m_strCodeTitre, m_tabParam));
    return resultat;
}
