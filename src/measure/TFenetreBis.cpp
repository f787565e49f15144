/*
 * Builds the second parameter window on the shared row window: its header text is painted above
 * the rows, and F5 opens a help box that then ends the window as Enter does.
 */
#include "measure/TFenetreBis.h"

#include "winlib/textwindow.h"

namespace {
// The keys of the help box.
constexpr int kTouchesAide = 5;
} // namespace

TFenetreBis::TFenetreBis(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                         const std::string& sousTitre)
    : TFenetreLignesParam(parent, params, titre, sousTitre, "TFenetreBis") {
    setFKey(kToucheF5, kLibelleAideBoite, 1);
}

TFenetreBis::~TFenetreBis() {
    TraceEtape("~TFenetreBis");
    Destroy(0);
}

void TFenetreBis::setTitre(const std::string& titre, int idEcran) {
    TraceEtape("setTitre");
    m_oEcranParam.setTitre(titre, idEcran);
}

void TFenetreBis::DessineZoneHaute(TDC& dc, bool) { m_oEcranParam.DessineEntete(dc, m_strTexteEntete); }

void TFenetreBis::AutreTouche(int key) {
    if (key != static_cast<int>(VK_F5)) return;
    // Taken before the box opens, because the window may be gone when it returns; after the box no
    // member is read until the token has been tested.
    auto life = LifeToken();
    MessageBoxT2K(nullptr, "", "", m_strAide2, m_strAide1, "", kTouchesAide, "", -1);
    if (*life && m_pToucheSortie) *m_pToucheSortie = static_cast<int>(VK_RETURN);
}
