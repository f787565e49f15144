#pragma once
// The main zone of a parameter window: the parameter rows (label and value columns), the frame
// of the active row with its two cursor marks, the help zone with the active row's help text and
// the saved-screen slots, and the save of the screen to the stored parameter-screen files.
// TEcranParam2 is its twin with a header zone at the top instead of the help zone.
// The screen owns no window: every drawing takes the window's device context.
#include "forms/cursors.h"
#include "forms/print.h"
#include "forms/visubuffer.h"
#include "framework/dc.h"
#include "framework/gdi.h"
#include "measure/TParamIHM.h"

#include <istream>
#include <string>

// The window message that carries the screen text to the main window, with its wParam.
constexpr unsigned kMsgEcranParam = 0x7E8;
constexpr unsigned kEcranParamTexte = 2;

// What a parameter screen shows, for the session trace: the screen text of its last refresh. It
// reaches the trace when the technician stores the values, and as the screen is left when none
// were stored: a screen refreshed for minutes prints once, as the technician saw it.
class TexteTraceEcran {
public:
    void Note(const std::string& texte) { m_sTexte = texte; }
    const std::string& Texte() const { return m_sTexte; }
    // The values stored: the text as it stands now.
    void Envoie();
    // The screen left: the text as it stands, unless values were stored.
    void EnvoieSiAucun();

private:
    std::string m_sTexte;
    bool m_bEnvoye = false;
};

class TEcranParam {
public:
    TEcranParam(const std::string& titreFenetre, const std::string& sousTitreFenetre);
    virtual ~TEcranParam();
    TEcranParam(const TEcranParam&) = delete;
    TEcranParam& operator=(const TEcranParam&) = delete;

    void initParametres(const TTabParamIHM& params);
    void setTitre(const std::string& titre, int idEcran, const std::string& codeTitre);
    const std::string& getTitre() const { return m_strTitre; }
    void setSimpleStockage(int simple) { m_bSimpleStockage = simple; }

    void InitGeometrie(TDC& dc, const TRect& zone);
    int getBesoinAscenseur() const { return m_bAscenseur; }
    void getRectAscenseur(TRect& rect) const;
    int DessineAide(TDC& dc, int& ligne, int mesureSeule, int avecBuffers, int defiler);
    void setTypeDessin(int type) { m_nTypeDessin = type; }
    int getTypeDessin() const { return m_nTypeDessin; }
    void DessineEcran(TDC& dc);
    int ParamPrecedent();
    int ParamSuivant();
    void MoveCadre(TDC& dc, int sens);
    int getNbParam() const { return m_nNbParam; }
    int getParamActif() const { return m_nParamActif; }
    int getPremierVisible() const { return m_nPremierVisible; }
    void getRectParam(int index, TRect& rect) const;
    int MajValeurs(const TTabParamIHM& nouveaux, TDC& dc);
    int SauveEcranMPMSurFichier(const char* fichierParam, const char* fichierDonnees);
    void AjouterImpression(CSetPrintElement& ensemble) const;
    int isPremierParamCache() const;

    const TTabParamIHM& getParams() const { return m_tabParam; }
    TEvVisuBufferTEP& getVisuBuffer() { return m_oVisuBuffer; }
    const TRect& getRectZone() const { return m_rectZone; }
    const TRect& getRectAide() const { return m_rectAide; }
    // The screen text of the last refresh that asked for a repaint, for the session trace.
    const std::string& getTexteTrace() const { return m_oTexteTrace.Texte(); }
    TexteTraceEcran& TexteTrace() { return m_oTexteTrace; }

protected:
    // The twin screen: header zone, small fonts, no cursor marks.
    struct Variante2 {};
    TEcranParam(const std::string& titreFenetre, const std::string& sousTitreFenetre, Variante2);

    void DessineLigne(TDC& dc, int index, int y, const TFont& font, int selectionne, int avecMarques);
    void EffaceMarques(TDC& dc, int index, int y, int lignes);
    void InsereMarques(TDC& dc, int y, int lignes);
    int HauteurParam(int index) const { return m_tabParam[static_cast<size_t>(index)].m_iNbLignes * m_nHauteurLigne; }
    void EnvoieTexte(const std::string& texte);
    // Takes the new values of the rows (at most as many as it has; `avecCodes`: their value codes
    // too) and measures again each row whose value changed; 1 when a visible row changed.
    int PrendValeurs(const TTabParamIHM& nouveaux, TDC& dc, bool avecCodes);

    bool m_bVariante2 = false;
    TEvVisuBufferTEP m_oVisuBuffer;
    TTabParamIHM m_tabParam;
    int m_nNbParam = 0;
    int m_nPremierVisible = 0;
    std::string m_strTitreFenetre;
    std::string m_strSousTitreFenetre;
    int m_lIdEcran = 0;
    std::string m_strTitre;
    std::string m_strCodeTitre;
    TFont m_fontParam;
    TFont m_fontSelection;
    TFont m_fontAide;
    TFont m_fontSelectionReduite;
    TRect m_rectZone;
    int m_nHauteurLigne = 1;
    int m_nHauteurCurseur = 0;
    int m_nBasParam = 0;
    TRect m_rectAide; // the header zone of the twin screen
    int m_nHauteurLigneAide = 1;
    int m_nMarge = 0;
    TRect m_rectLibelle;
    TRect m_rectValeur;
    int m_nLargeurUnite = 0;
    int m_bAscenseur = 0;
    int m_nParamActif = 0;
    bool m_bDefilementAuto = false;
    int m_nTypeDessin = 0;
    TColor m_colFondImpair;
    TColor m_colFondPair;
    TColor m_colFondAide;
    TColor m_colTexteAide;
    CBitmapLoader* m_pCurseurGauche = nullptr;
    CBitmapLoader* m_pCurseurDroit = nullptr;
    int m_bSimpleStockage = 0;
    int m_bPremiereMaj = 0;
    TexteTraceEcran m_oTexteTrace;
};

class TEcranParam2 : public TEcranParam {
public:
    TEcranParam2(const std::string& titreFenetre, const std::string& sousTitreFenetre);
    void setTitre(const std::string& titre, int idEcran);
    void DessineEntete(TDC& dc, const std::string& texte);
    int MajValeurs(const TTabParamIHM& nouveaux, TDC& dc);
    const TRect& getRectEntete() const { return m_rectAide; }
};

// The screen text of a parameter screen for the main window's session trace, from the codes of
// the title and the rows (a value or unit without a code stands as itself):
// "title$label|value|unit$…".
std::string TexteEcranCodes(const std::string& codeTitre, const TTabParamIHM& params);
// Keeps the screen text in `garde` and sends it to the main window, when there is one on screen.
void EnvoyerTexteEcran(std::string& garde, const std::string& texte);
// Marks a recording in the session trace, through the same screen text: the title phrase, then,
// with a label phrase (non-zero), one row of that label and the value.
void MarquerEnregistrement(long p_lTitre, long p_lLibelle = 0, const std::string& p_sValeur = std::string());
// Our phrases of those marks.
constexpr long kPhraseValeursEnregistrees = 998946;
constexpr long kPhraseEmplacement = 998947;
constexpr long kPhraseDebutGraphique = 998948;
constexpr long kPhraseFinGraphique = 998949;
constexpr long kPhraseGraphiqueMemorise = 998950;

// The storage version of the stored parameter screens: the setup's "MEMO_MPM=" (default
// "v0.0\") without one trailing backslash.
std::string LireVersionMemoMpm();
// The value of the next line of a data file: the text after its first "#", trimmed; empty at the
// end of the file or for a line without "#".
void LireValeurEcranStocke(std::istream& donnees, std::string& valeur);
// Reads a params file of the kind without data-base link, positioned after its "1 #" line: the
// version and title lines and `n` export lines, at most. False, and no rows, when the version
// differs from the current one, a line is missing or malformed.
bool LireEcranSansLienBase(std::istream& param, TTabParamIHM& params, int n, std::string& titre);
// The kind of a params file, from its last non-empty line: 1 simple storage, 2 storage without
// data-base link, 0 data-base-linked storage.
int TypeStockageEcran(const std::string& contenu);
