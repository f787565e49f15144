/*
 * Adds a scrolling help zone and the saving of the screen to the shared row window. Each draw of
 * the help starts from m_nLigneAide and reports whether the text is too long, which decides
 * whether F3 is shown. F3, a move of the frame and a save go through the same redraw.
 */
#include "measure/TFenetreParam.h"

#include "base/DebugPrintf.h"

TFenetreParam::TFenetreParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                             const std::string& sousTitre)
    : TFenetreLignesParam(parent, params, titre, sousTitre) {}

TFenetreParam::~TFenetreParam() { Destroy(0); }

void TFenetreParam::setTitre(const std::string& titre, int idEcran, const std::string& codeTitre) {
    m_oEcranParam.setTitre(titre, idEcran, codeTitre);
}

void TFenetreParam::DessineZoneHaute(TDC& dc, bool premiere) {
    if (!premiere) {
        RedessineAide(dc, 0);
        return;
    }
    m_nLigneAide = 0;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 1, AvecBuffers(), 1);
    setFKey(kToucheF3, kLibelleAideSuite, m_bAideTropLongue);
}

void TFenetreParam::PrepareLecture() {
    DebugPrintf("TFenetreParam::SetupWindow OpenPause=%d\n", m_bOpenPause);
    if (!m_bOpenPause) {
        TFenetreLignesParam::PrepareLecture();
        return;
    }
    // RecalculValeur ignores new values while this is 0, so the window keeps its opening values
    // until F2 is pressed.
    m_bIsPlaying = 0;
    setFKey(kToucheF2, kLibelleLecture, 1);
    affichagePrint(1);
}

void TFenetreParam::ApresMoveCadre(TDC& dc) {
    // The new active row has its own help, which is read from its first line.
    m_nLigneAide = 0;
    RedessineAide(dc, 0);
}

void TFenetreParam::RedessineAide(TDC& dc, int defiler) {
    // The previous flag is kept so that the key bar is refreshed only when the help passes from
    // fitting to too long, or back.
    int avant = m_bAideTropLongue;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), defiler);
    SuitAide(avant);
}

void TFenetreParam::SuitAide(int avant) {
    if (avant == m_bAideTropLongue) return;
    setKeyVisible(kToucheF3, m_bAideTropLongue);
    refreshKeys();
}

void TFenetreParam::AutreTouche(int key) {
    switch (key) {
    case VK_F3: {
        if (m_bAideTropLongue != 1) return;
        TClientDC dc(GetHandle());
        RedessineAide(dc, 1);
        return;
    }
    case VK_F5:
        if (!m_bRestitution) Sauve();
        return;
    default:
        return;
    }
}

void TFenetreParam::Sauve() {
    TEvVisuBufferTEP& slots = m_oEcranParam.getVisuBuffer();
    int slot = 0;
    // Any failed step leaves at once, so the slot's general data and the confirmation mark are
    // written only after the files.
    if (!slots.GetFirstFreeBuffer(slot)) return;
    std::string param, donnees;
    if (!slots.ChargerNomsSauveEcran(param, donnees, slot)) return;
    if (!m_oEcranParam.SauveEcranMPMSurFichier(param.c_str(), donnees.c_str())) return;
    // The index passed is one less than the slot number shown in the mark: slot 3 passes 2.
    slots.SaveGeneralData(slot - 1);
    m_oEcranParam.TexteTrace().Envoie();
    MarquerEnregistrement(kPhraseValeursEnregistrees, kPhraseEmplacement, std::to_string(slot));
    TClientDC dc(GetHandle());
    RedessineAide(dc, 0);
}
