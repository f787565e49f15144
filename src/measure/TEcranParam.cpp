/*
 * Lays out, draws, scrolls, refreshes, prints and stores a list of parameter rows. initParametres
 * loads the rows, then InitGeometrie measures them and computes the rectangles that the drawing
 * methods share. The moves change m_nParamActif, m_nPremierVisible and the visibility flags, and
 * leave in m_nTypeDessin the kind of redraw needed; DessineEcran may scroll further until the
 * active row fits. New values are compared with the displayed ones, and a change is also noted as
 * text for the main window. SauveEcranMPMSurFichier writes the stored forms that the free
 * functions near the end read back.
 */
#include "measure/TEcranParam.h"

#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Taille(int tag) { return Gdi()->getSize(tag); }
LEXA_GlobalExternalData* Lexa() { return LEXA_GlobalExternalData::gObj(); }
constexpr int kHauteurEntete = 70;

// Ligne(1, "12") gives "1 #12" followed by CR LF; the readers find the text by the "#".
std::string Ligne(int numero, const std::string& texte) { return std::to_string(numero) + " #" + texte + "\r\n"; }

// Writes a whole file to a temporary file beside it; the temporary name, empty on failure.
std::string EcritTemporaire(const std::string& fichier, const std::string& contenu) {
    // The temporary file lies in the same directory as its target, so the later rename does not
    // have to cross file systems.
    std::string temporaire = fichier + ".tmp";
    std::FILE* f = rt::OpenFile(temporaire, "wb");
    if (!f) return "";
    bool ok = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
    // fclose stands first so that the file is closed even after a short write, and a failure to
    // flush on closing counts as a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        rt::RemoveFile(temporaire);
        return "";
    }
    return temporaire;
}

bool Renomme(const std::string& de, const std::string& vers) {
    return std::rename(rt::RealPath(de).c_str(), rt::RealPath(vers).c_str()) == 0;
}

std::string SansFinDeLigne(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

// The text after the first "#" of a line ("" without one).
std::string ApresDiese(const std::string& ligne) {
    size_t p = ligne.find('#');
    return p == std::string::npos ? std::string() : ligne.substr(p + 1);
}

} // namespace

// --- Construction ---

TEcranParam::TEcranParam(const std::string& titreFenetre, const std::string& sousTitreFenetre)
    : m_strTitreFenetre(titreFenetre), m_strSousTitreFenetre(sousTitreFenetre), m_fontParam(FontManager::GetNormal(0)),
      m_fontSelection(FontManager::GetNormal(1)), m_fontAide(FontManager::GetSmall()),
      m_fontSelectionReduite(FontManager::GetSmall()) {
    m_tabParam.reserve(33);
    m_colFondImpair = Gdi()->getTColor(32);
    m_colFondPair = Gdi()->getTColor(31);
    m_colFondAide = Gdi()->getTColor(12);
    // The help zone lies on the title band's colour: its text takes the band's white.
    m_colTexteAide = TColor::White;
    // The cursor images are shared instances: what is acquired here is released in the destructor.
    // The other constructor acquires none, which is why the marker methods return early for that
    // variant.
    m_pCurseurGauche = CListBoxLeftCursorLoader::getInstance();
    m_pCurseurDroit = CListBoxRightCursorLoader::getInstance();
}

TEcranParam::TEcranParam(const std::string& titreFenetre, const std::string& sousTitreFenetre, Variante2)
    : m_bVariante2(true), m_strTitreFenetre(titreFenetre), m_strSousTitreFenetre(sousTitreFenetre),
      m_fontParam(FontManager::GetSmall()), m_fontSelection(FontManager::GetSmall()),
      m_fontAide(FontManager::GetNormal(0)), m_fontSelectionReduite(FontManager::GetSmall()) {
    m_tabParam.reserve(33);
    m_colFondImpair = Gdi()->getTColor(32);
    m_colFondPair = Gdi()->getTColor(31);
    m_colFondAide = Gdi()->getTColor(12);
    m_colTexteAide = Gdi()->getTColor(4);
}

TEcranParam::~TEcranParam() {
    if (m_pCurseurGauche) CListBoxLeftCursorLoader::releaseInstance();
    if (m_pCurseurDroit) CListBoxRightCursorLoader::releaseInstance();
}

void TEcranParam::initParametres(const TTabParamIHM& params) {
    m_tabParam.clear();
    for (const TParamIHM& p : params) {
        m_tabParam.push_back(p);
        m_tabParam.back().m_bVisible = 0;
    }
    m_nNbParam = static_cast<int>(m_tabParam.size());
    m_nPremierVisible = 0;
    m_nParamActif = 0;
    // Makes the next MajValeurs report a change even if the values are the same as before.
    m_bPremiereMaj = 1;
}

void TEcranParam::setTitre(const std::string& titre, int idEcran, const std::string& codeTitre) {
    m_strTitre = titre;
    m_lIdEcran = idEcran;
    m_strCodeTitre = codeTitre;
}

// --- Layout ---

void TEcranParam::InitGeometrie(TDC& dc, const TRect& zone) {
    m_nMarge = Taille(11);
    m_nHauteurCurseur = m_bVariante2 ? 0 : std::max(m_pCurseurGauche->getHeight(), m_pCurseurDroit->getHeight());
    m_rectZone = zone.InflatedBy(-Taille(29), -Taille(30));
    if (!m_bVariante2) m_rectZone.right -= Taille(31);
    dc.SelectObject(m_fontAide);
    m_nHauteurLigneAide = std::max<int>(1, dc.GetTextExtent("W").cy);
    dc.RestoreFont();
    if (m_bVariante2) {
        m_rectAide = TRect(m_rectZone.left, m_rectZone.top, m_rectZone.right, m_rectZone.top + kHauteurEntete);
        m_rectZone.top += kHauteurEntete;
        m_nBasParam = m_rectZone.bottom;
    } else {
        m_rectAide = m_rectZone;
        m_rectAide.top = m_rectZone.bottom - Taille(14);
        m_nBasParam = m_rectAide.top - m_nMarge / 2;
    }
    m_rectLibelle = TRect(m_rectZone.left, 0, m_rectZone.right, 0);
    m_rectValeur = m_rectLibelle;
    // The value column gets about 40 percent of the width, rounded down to whole hundreds first:
    // 650 gives 6 * 40 = 240, leaving 410 for the label. From right to left the value column lies
    // on the left.
    int w = (m_rectZone.right - m_rectZone.left) / 100 * 40;
    if (Lexa()->getBidi()) {
        m_rectLibelle.left += w;
        m_rectValeur.right = m_rectLibelle.left;
    } else {
        m_rectLibelle.right -= w;
        m_rectValeur.left = m_rectLibelle.right;
    }
    m_nLargeurUnite = (m_rectValeur.right - m_rectValeur.left) / 2;

    TMemoryDC memoire(dc);
    TBitmap bitmap(dc, std::max<int>(1, m_rectZone.right), std::max<int>(1, m_rectZone.bottom));
    memoire.SelectObject(bitmap);
    memoire.SelectObject(m_fontParam);
    m_nHauteurLigne = std::max<int>(1, memoire.GetTextExtent("W").cy);
    for (TParamIHM& p : m_tabParam)
        p.m_iNbLignes =
            p.CalculerNbLignes(memoire, m_rectLibelle, m_rectValeur, m_nLargeurUnite, m_nHauteurCurseur, m_fontParam);
    memoire.RestoreFont();
    memoire.RestoreBitmap();

    // Marks the rows that fit whole. With a start of 14, rows 20 high and a limit of 60, the
    // bottoms are 34, 54 and 74, so two rows are visible.
    int bas = m_rectZone.top + m_nMarge + 4;
    for (int i = m_nPremierVisible; i < m_nNbParam; ++i) {
        bas += HauteurParam(i);
        if (!(bas < m_nBasParam)) break;
        m_tabParam[static_cast<size_t>(i)].m_bVisible = 1;
    }
    m_bAscenseur = m_nNbParam > 0 && !m_tabParam.back().m_bVisible ? 1 : 0;
}

void TEcranParam::getRectAscenseur(TRect& rect) const {
    int largeur = GetSystemMetrics(SM_CXVSCROLL);
    int bas = m_bVariante2 ? m_rectZone.bottom : m_rectAide.top;
    rect = TRect(m_rectZone.right - largeur, m_rectZone.top, m_rectZone.right, bas);
}

// --- Drawing ---

void TEcranParam::InsereMarques(TDC& dc, int y, int lignes) {
    if (m_bVariante2) return;
    // Centres the marker on the height of the row, with 2 pixels added before halving: two lines
    // of 20 and a marker of 16 give (40 - 16 + 2) / 2 = 13.
    int decalage = (m_nHauteurLigne * lignes - m_pCurseurGauche->getHeight() + 2) / 2;
    m_pCurseurGauche->insertBitmap(dc, m_rectZone.left, y + decalage);
    m_pCurseurDroit->insertBitmap(dc, m_rectZone.right - m_pCurseurDroit->getWidth(), y + decalage);
}

void TEcranParam::EffaceMarques(TDC& dc, int index, int y, int lignes) {
    if (m_bVariante2) return;
    // Same offset as in InsereMarques: with another one, part of the old marker would stay on the
    // screen. The fill takes the row's own background, which alternates with the index.
    int decalage = (m_nHauteurLigne * lignes - m_pCurseurGauche->getHeight() + 2) / 2;
    TBrush fond(index % 2 ? m_colFondImpair : m_colFondPair);
    dc.FillRect(TRect(m_rectZone.left, y + decalage, m_rectZone.left + m_pCurseurGauche->getWidth(),
                      y + decalage + m_pCurseurGauche->getHeight()),
                fond);
    dc.FillRect(TRect(m_rectZone.right - m_pCurseurDroit->getWidth(), y + decalage, m_rectZone.right,
                      y + decalage + m_pCurseurDroit->getHeight()),
                fond);
}

void TEcranParam::DessineEcran(TDC& dc) {
    // Each pass draws from the first visible row; it ends the loop unless the active row turned
    // out not to fit, in which case the list moves up by one row and is drawn again.
    for (;;) {
        int y = m_rectZone.top + m_nMarge;
        int sauve = dc.SaveDC();
        if (m_bVariante2)
            dc.IntersectClipRect(TRect(m_rectZone.left - Taille(29), m_rectAide.bottom, m_rectZone.right + Taille(29),
                                       m_rectZone.bottom + Taille(30)));
        else
            dc.IntersectClipRect(TRect(m_rectZone.left - Taille(29), m_rectZone.top - Taille(30),
                                       m_rectZone.right + Taille(29) + Taille(31), m_rectAide.top));
        bool redessine = false;
        int i = m_nPremierVisible;
        for (; i < m_nNbParam && y < m_nBasParam; ++i) {
            TParamIHM& p = m_tabParam[static_cast<size_t>(i)];
            bool actif = i == m_nParamActif;
            const TFont* font = &m_fontParam;
            if (actif) {
                dc.SelectObject(m_fontSelection);
                int besoin = y + 4 + p.m_iNbLignes * static_cast<int>(dc.GetTextExtent(p.m_strLibelle).cy);
                dc.RestoreFont();
                font = besoin < m_nBasParam ? &m_fontSelection : &m_fontSelectionReduite;
            }
            int lignes =
                p.Dessiner(dc, y, m_rectLibelle, m_rectValeur, m_nBasParam, m_nLargeurUnite, *font, actif ? 1 : 0, i);
            // The flag is tested after Dessiner has run. If it is off, the top row is given up,
            // m_nPremierVisible moves on and the pass is broken off so that everything is placed
            // anew.
            if (actif && !p.m_bVisible) {
                m_bDefilementAuto = true;
                m_tabParam[static_cast<size_t>(m_nPremierVisible)].m_bVisible = 0;
                ++m_nPremierVisible;
                m_nTypeDessin = 0;
                redessine = true;
                break;
            }
            if (actif) {
                m_bDefilementAuto = false;
                InsereMarques(dc, y, lignes);
            }
            y += lignes * m_nHauteurLigne;
        }
        // Rows not reached lie below the screen and are marked hidden. After a broken pass i has
        // stopped at the active row, so this waits for the final pass.
        if (!redessine)
            for (; i < m_nNbParam; ++i)
                m_tabParam[static_cast<size_t>(i)].m_bVisible = 0;
        // Undoes the clipping before the next pass; IntersectClipRect can only shrink the region,
        // so the clips would otherwise add up.
        dc.RestoreDC(sauve);
        if (!redessine) return;
    }
}

void TEcranParam::DessineLigne(TDC& dc, int index, int y, const TFont& font, int selectionne, int avecMarques) {
    TParamIHM& p = m_tabParam[static_cast<size_t>(index)];
    int lignes = p.Dessiner(dc, y, m_rectLibelle, m_rectValeur, m_nBasParam, m_nLargeurUnite, font, selectionne, index);
    if (avecMarques) InsereMarques(dc, y, lignes);
}

void TEcranParam::MoveCadre(TDC& dc, int sens) {
    if (m_nNbParam == 0) return;
    // k is the upper of the two rows to repaint. With sens 1 and row 5 now active, rows 4 and 5
    // are redrawn with 5 selected; with another sens and row 4 active, the same two rows are
    // redrawn with 4 selected. m_nParamActif must already hold the new row.
    int k = sens == 1 ? m_nParamActif - 1 : m_nParamActif;
    if (k < 0 || k + 1 >= m_nNbParam) return;
    int y = m_rectZone.top + m_nMarge;
    for (int j = m_nPremierVisible; j < k; ++j)
        y += HauteurParam(j);
    const int lignesK = m_tabParam[static_cast<size_t>(k)].m_iNbLignes;
    if (sens == 1) {
        DessineLigne(dc, k, y, m_fontParam, 0, 0);
        EffaceMarques(dc, k, y, lignesK);
        y += HauteurParam(k);
        DessineLigne(dc, k + 1, y, m_fontSelection, 1, 1);
    } else {
        DessineLigne(dc, k, y, m_fontSelection, 1, 1);
        y += HauteurParam(k);
        DessineLigne(dc, k + 1, y, m_fontParam, 0, 0);
        EffaceMarques(dc, k + 1, y, m_tabParam[static_cast<size_t>(k + 1)].m_iNbLignes);
    }
}

int TEcranParam::DessineAide(TDC& dc, int& ligne, int mesureSeule, int avecBuffers, int defiler) {
    // With mesureSeule at 1 nothing is painted: ligne goes back to 0 and the result tells whether
    // the help text overflows. Otherwise the zone is painted, and 1 means that the text went
    // through the scrolling branch, beginning at ligne.
    const int rtl = Lexa()->getBidi();
    dc.SetTextColor(m_colTexteAide);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(m_fontAide);
    TPoint point(rtl ? m_rectAide.left + 1 : m_rectAide.right - 1, m_rectAide.bottom - Taille(28));
    if (mesureSeule != 1) {
        dc.SelectObject(TPen(TColor::Black, 1, PS_NULL));
        dc.SelectObject(TBrush(m_colFondAide));
        dc.RoundRect(m_rectAide, TPoint(Taille(28), Taille(28)));
    }
    int b = 0;
    if (avecBuffers == 1 && mesureSeule != 1)
        b = m_oVisuBuffer.DessineFenetreBufferSansTouche(dc, point, rtl);
    else if (avecBuffers == 1)
        b = TEvVisuBufferTEP::kNbBuffers * 13 + 3;
    TRect r = m_rectAide;
    if (rtl)
        r.left += b;
    else
        r.right -= b;
    r = r.InflatedBy(-5, -5);
    std::string aide;
    if (m_nParamActif >= 0 && m_nParamActif < m_nNbParam)
        aide = m_tabParam[static_cast<size_t>(m_nParamActif)].m_strAideParam;
    int h = 0, etat = 0;
    DrawTextInRect(dc, aide, r, 1, Lexa()->getFormatTexte(), h, etat, rtl);
    int resultat = 0;
    if (mesureSeule == 1) {
        ligne = 0;
        resultat = r.Height() >= h ? 0 : 1;
    } else if (r.Height() > h) {
        DrawTextInRect(dc, aide, r, 0, Lexa()->getFormatTexte(), h, etat, rtl);
        ligne = 0;
    } else {
        // Scrolls by three lines and wraps: with lines of 20 and h at 100, ligne goes from 0 to 3
        // (60 is below 100), then back to 0, as 6 would give 120.
        if (defiler == 1) ligne = (ligne + 3) * m_nHauteurLigneAide >= h ? 0 : ligne + 3;
        // The whole text is drawn in memory at its full height, and the slice that fits the zone
        // is copied from there.
        TMemoryDC memoire(dc);
        TBitmap bitmap(dc, std::max<int>(1, r.Width()), std::max(1, h));
        memoire.SelectObject(bitmap);
        memoire.FillRect(TRect(0, 0, r.Width(), h), TBrush(m_colFondAide));
        memoire.SetTextColor(m_colTexteAide);
        memoire.SetBkMode(TRANSPARENT);
        memoire.SelectObject(m_fontAide);
        int h2 = 0;
        DrawTextInRect(memoire, aide, TRect(0, 0, r.Width(), h), 0, Lexa()->getFormatTexte(), h2, etat, rtl);
        dc.BitBlt(r.left, r.top, r.Width(), r.Height(), memoire, 0, ligne * m_nHauteurLigneAide, SRCCOPY);
        memoire.RestoreFont();
        memoire.RestoreBitmap();
        resultat = 1;
    }
    if (mesureSeule != 1) {
        dc.RestorePen();
        dc.RestoreBrush();
    }
    dc.RestoreFont();
    return resultat;
}

// --- Moves ---

int TEcranParam::isPremierParamCache() const { return m_nNbParam > 0 && !m_tabParam[0].m_bVisible ? 1 : 0; }

int TEcranParam::ParamPrecedent() {
    m_bDefilementAuto = false;
    if (m_nNbParam == 0) return 0;
    // The active row is not at the top, so the page stays as it is: type 2 marks a move within the
    // page, type 1 below a scrolled one.
    if (m_nParamActif != m_nPremierVisible) {
        --m_nParamActif;
        m_nTypeDessin = 2;
        return 1;
    }
    if (!isPremierParamCache() || m_nPremierVisible == 0) return 0;
    // Scrolling up hides the last visible row to make room: with rows 3 to 7 shown and 3 active, 7
    // is hidden and row 2 becomes both first and active.
    for (int i = m_nNbParam - 1; i >= 0; --i) {
        if (m_tabParam[static_cast<size_t>(i)].m_bVisible) {
            m_tabParam[static_cast<size_t>(i)].m_bVisible = 0;
            break;
        }
    }
    --m_nPremierVisible;
    m_nParamActif = m_nPremierVisible;
    m_nTypeDessin = 1;
    return 1;
}

int TEcranParam::ParamSuivant() {
    if (m_nNbParam == 0 || m_nParamActif >= m_nNbParam - 1) return 0;
    if (m_tabParam[static_cast<size_t>(m_nParamActif + 1)].m_bVisible) {
        ++m_nParamActif;
        m_nTypeDessin = 2;
        return 1;
    }
    // The next row is hidden, so the page scrolls: with rows 0 to 4 shown and 4 active, 0 is
    // hidden, 1 becomes the first and 5 the active one, unless m_bDefilementAuto holds the active
    // row in place.
    m_nTypeDessin = 1;
    m_tabParam[static_cast<size_t>(m_nPremierVisible)].m_bVisible = 0;
    if (m_nPremierVisible < m_nNbParam - 1) ++m_nPremierVisible;
    if (!m_bDefilementAuto) ++m_nParamActif;
    m_tabParam[static_cast<size_t>(m_nParamActif)].m_bVisible = 1;
    return 1;
}

void TEcranParam::getRectParam(int index, TRect& rect) const {
    // An index out of range, or one above the first visible row, leaves rect as the caller passed
    // it.
    if (index < 0 || index >= m_nNbParam) return;
    int y = m_rectZone.top + m_nMarge;
    for (int j = m_nPremierVisible; j <= index; ++j) {
        rect = TRect(m_rectZone.left, y, m_rectZone.right, std::min<int>(y + HauteurParam(j), m_rectZone.bottom));
        y += HauteurParam(j);
        if (rect.bottom == m_rectZone.bottom) break;
    }
}

// --- Values ---

void TEcranParam::EnvoieTexte(const std::string& texte) { m_oTexteTrace.Note(texte); }

void TexteTraceEcran::Envoie() {
    if (m_sTexte.empty()) return;
    m_bEnvoye = true;
    std::string garde;
    EnvoyerTexteEcran(garde, m_sTexte);
}

void TexteTraceEcran::EnvoieSiAucun() {
    if (!m_bEnvoye) Envoie();
}

std::string TexteEcranCodes(const std::string& codeTitre, const TTabParamIHM& params) {
    // With title code T, label code L, no value code, value 12 and unit code V the result is
    // "T$L|12|V$". The value and the unit fall back to the displayed text, the label does not.
    std::string texte = codeTitre + "$";
    for (const TParamIHM& p : params)
        texte += p.m_strCodeLibelle + "|" + (p.m_strCodeValeur.empty() ? p.m_strValeur : p.m_strCodeValeur) + "|" +
                 (p.m_strCodeUnite.empty() ? p.m_strUnite : p.m_strCodeUnite) + "$";
    return texte;
}

void EnvoyerTexteEcran(std::string& garde, const std::string& texte) {
    // The caller owns garde because the message carries its address, not a copy; it is filled even
    // when there is no main window to receive it.
    garde = texte;
    if (TWindow* principale = ZORVANE_GlobalExternalData::gObj()->getMainWindow())
        if (principale->GetHandle())
            principale->SendMessageA(kMsgEcranParam, kEcranParamTexte, reinterpret_cast<LPARAM>(&garde));
}

void MarquerEnregistrement(long p_lTitre, long p_lLibelle, const std::string& p_sValeur) {
    // With 12, 34 and "5" the text is "@P12-THESAU$@P34-THESAU|5|$"; a label number of 0 leaves
    // the second part out.
    std::string texte = "@P" + std::to_string(p_lTitre) + "-THESAU$";
    if (p_lLibelle != 0) texte += "@P" + std::to_string(p_lLibelle) + "-THESAU|" + p_sValeur + "|$";
    std::string garde;
    EnvoyerTexteEcran(garde, texte);
}

int TEcranParam::PrendValeurs(const TTabParamIHM& nouveaux, TDC& dc, bool avecCodes) {
    int resultat = 0;
    size_t n = std::min(nouveaux.size(), m_tabParam.size());
    for (size_t i = 0; i < n; ++i) {
        TParamIHM& p = m_tabParam[i];
        const TParamIHM& q = nouveaux[i];
        p.m_bIsString = q.m_bIsString;
        if (q.m_strValeur != p.m_strValeur) {
            p.m_strValeur = q.m_strValeur;
            if (avecCodes) p.m_strCodeValeur = q.m_strCodeValeur;
            // A new value may take more or fewer lines, so the count is redone for hidden rows
            // too, although a change there does not ask for a redraw.
            p.m_iNbLignes =
                p.CalculerNbLignes(dc, m_rectLibelle, m_rectValeur, m_nLargeurUnite, m_nHauteurCurseur, m_fontParam);
            if (p.m_bVisible) {
                resultat = 1;
                m_nTypeDessin = 1;
            }
        }
    }
    return resultat;
}

int TEcranParam::MajValeurs(const TTabParamIHM& nouveaux, TDC& dc) {
    int resultat = PrendValeurs(nouveaux, dc, true);
    // The first update after loading reports a change in any case, so the text is noted once even
    // with unchanged values.
    if (m_bPremiereMaj == 1) {
        m_bPremiereMaj = 0;
        resultat = 1;
    }
    if (resultat == 1) EnvoieTexte(TexteEcranCodes(m_strCodeTitre, m_tabParam));
    return resultat;
}

// --- Printing ---

void TEcranParam::AjouterImpression(CSetPrintElement& ensemble) const {
    const bool rtl = Lexa()->getBidi() != 0;
    for (const TParamIHM& p : m_tabParam) {
        CPrintElement libelle(rtl ? ": " + p.m_strLibelle : p.m_strLibelle + " :");
        libelle.SetTexteFormatFlag(1024);
        std::string texte = p.m_strValeur;
        if (!p.m_strUnite.empty() && p.m_bIsString == 0) texte += " " + p.m_strUnite;
        CPrintElement valeur(texte);
        valeur.SetTexteFormatFlag(2048);
        if (rtl) {
            ensemble.Add(valeur);
            ensemble.Add(libelle);
        } else {
            ensemble.Add(libelle);
            ensemble.Add(valeur);
        }
    }
}

// --- Stored screens ---

std::string LireVersionMemoMpm() {
    std::string version;
    LoadSetupPath("MEMO_MPM=", "v0.0\\", version);
    if (!version.empty() && version.back() == '\\') version.pop_back();
    return version;
}

int TEcranParam::SauveEcranMPMSurFichier(const char* fichierParam, const char* fichierDonnees) {
    if (!fichierParam || !fichierDonnees) return 0;
    const std::string version = LireVersionMemoMpm();
    const bool lieBase = version == "v0.0";
    // Three forms exist: simple storage keeps labels and the linked form identifiers, both with
    // the values in the data file; the third puts whole rows in the params file and writes no data
    // file.
    const bool avecDonnees = m_bSimpleStockage || lieBase;

    std::string donnees;
    if (avecDonnees)
        for (int k = 0; k < m_nNbParam; ++k)
            donnees += Ligne(k + 2, TParamIHM::ConvertirCRLF(0, m_tabParam[static_cast<size_t>(k)].m_strValeur));

    std::string param;
    param += Ligne(0, m_bSimpleStockage == 1 ? m_strTitre : std::to_string(m_lIdEcran));
    param += Ligne(1, std::to_string(m_nNbParam));
    if (!m_bSimpleStockage && !lieBase) {
        param += Ligne(2, version);
        param += Ligne(3, m_strCodeTitre);
    }
    for (int k = 0; k < m_nNbParam; ++k) {
        const TParamIHM& p = m_tabParam[static_cast<size_t>(k)];
        if (m_bSimpleStockage == 1) {
            param += Ligne(k + 2, p.m_strLibelle);
        } else if (lieBase) {
            param += Ligne(k + 2, p.m_strIdentifiant + " #" + std::to_string(p.m_iNumBd));
        } else {
            std::ostringstream ligne;
            p.ExportParam(ligne);
            std::string l = ligne.str();
            if (!l.empty() && l.back() == '\n') l.pop_back();
            param += l + "\r\n";
        }
    }
    param += Ligne(997, "1");
    param += Ligne(998, m_strTitreFenetre);
    param += Ligne(999, m_strSousTitreFenetre);
    // TypeStockageEcran looks at the last filled line, so the mark must stay at the end; the
    // linked form has none and is recognised by its absence.
    if (m_bSimpleStockage == 1)
        param += "SimpleStockage\r\n";
    else if (!lieBase)
        param += "NoDbLinkStockage\r\n";

    // Both files are written under temporary names before either is renamed, so a failed write
    // leaves the former pair as it was.
    std::string tmpDonnees;
    if (avecDonnees) {
        tmpDonnees = EcritTemporaire(fichierDonnees, donnees);
        if (tmpDonnees.empty()) return 0;
    }
    std::string tmpParam = EcritTemporaire(fichierParam, param);
    if (tmpParam.empty()) {
        if (!tmpDonnees.empty()) rt::RemoveFile(tmpDonnees);
        return 0;
    }
    if (!tmpDonnees.empty() && !Renomme(tmpDonnees, fichierDonnees)) {
        rt::RemoveFile(tmpDonnees);
        rt::RemoveFile(tmpParam);
        return 0;
    }
    if (!Renomme(tmpParam, fichierParam)) {
        rt::RemoveFile(tmpParam);
        return 0;
    }
    return 1;
}

void LireValeurEcranStocke(std::istream& donnees, std::string& valeur) {
    valeur.clear();
    std::string ligne;
    // A line is consumed even when it holds no "#", which keeps the data file in step with the
    // rows; valeur is then empty, as it is at the end of the file.
    if (!std::getline(donnees, ligne)) return;
    size_t p = ligne.find('#');
    if (p == std::string::npos) return;
    std::string v = ligne.substr(p + 1);
    auto estBlanc = [](char c) { return c == ' ' || c == '\t'; };
    auto estFin = [](char c) { return c == '\r' || c == '\n'; };
    // The line "3 # 12 V " with a CR at its end gives "12 V": blanks inside the value are kept.
    while (!v.empty() && (estBlanc(v.back()) || estFin(v.back())))
        v.pop_back();
    size_t debut = 0;
    while (debut < v.size() && (estBlanc(v[debut]) || estFin(v[debut])))
        ++debut;
    valeur = v.substr(debut);
}

bool LireEcranSansLienBase(std::istream& param, TTabParamIHM& params, int n, std::string& titre) {
    std::string ligne;
    if (!std::getline(param, ligne)) return false;
    // The stream must stand after the two header lines. Rows stored under a version other than the
    // one now set up are refused.
    if (SansFinDeLigne(ApresDiese(ligne)) != LireVersionMemoMpm()) return false;
    if (!std::getline(param, ligne)) return false;
    std::string source = SansFinDeLigne(ApresDiese(ligne));
    CSentenceExpander expander;
    expander.clearText();
    expander << source;
    expander >> titre;
    // Rows are gathered apart and handed over at the end, so params is unchanged when one of the n
    // rows fails; titre has been set by then.
    TTabParamIHM lus;
    for (int k = 0; k < n; ++k) {
        if (!std::getline(param, ligne)) return false;
        TParamIHM p;
        if (!p.ImportParam(SansFinDeLigne(ligne))) return false;
        lus.push_back(p);
    }
    for (TParamIHM& p : lus)
        params.push_back(std::move(p));
    return true;
}

int TypeStockageEcran(const std::string& contenu) {
    std::istringstream in(contenu);
    std::string ligne, derniere;
    while (std::getline(in, ligne)) {
        ligne = SansFinDeLigne(ligne);
        // Blank lines at the end are passed over. A linked file ends on its 999 line, which
        // matches neither mark and gives 0.
        if (!ligne.empty()) derniere = ligne;
    }
    if (derniere == "SimpleStockage") return 1;
    if (derniere == "NoDbLinkStockage") return 2;
    return 0;
}

// --- The twin screen ---

TEcranParam2::TEcranParam2(const std::string& titreFenetre, const std::string& sousTitreFenetre)
    : TEcranParam(titreFenetre, sousTitreFenetre, Variante2{}) {}

void TEcranParam2::setTitre(const std::string& titre, int idEcran) { TEcranParam::setTitre(titre, idEcran, ""); }

void TEcranParam2::DessineEntete(TDC& dc, const std::string& texte) {
    const int rtl = Lexa()->getBidi();
    dc.SetTextColor(m_colTexteAide);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(m_fontAide);
    TRect r = m_rectAide.InflatedBy(-5, -5);
    int h = 0, etat = 0;
    DrawTextInRect(dc, texte, r, 1, Lexa()->getFormatTexte(), h, etat, rtl);
    DrawTextInRect(dc, texte, r, 0, Lexa()->getFormatTexte(), h, etat, rtl);
    dc.RestoreFont();
}

int TEcranParam2::MajValeurs(const TTabParamIHM& nouveaux, TDC& dc) {
    const int resultat = PrendValeurs(nouveaux, dc, false);
    // Unlike the first variant there is no forced first report, and the text is made of displayed
    // texts, as in "T$L|12|V$", without codes.
    if (resultat == 1) {
        std::string texte = m_strTitre + "$";
        for (const TParamIHM& p : m_tabParam)
            texte += p.m_strLibelle + "|" + p.m_strValeur + "|" + p.m_strUnite + "$";
        EnvoieTexte(texte);
    }
    return resultat;
}
