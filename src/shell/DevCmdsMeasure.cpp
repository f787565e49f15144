// The developer menu's commands that open the progress bar of the dynamic download window and
// the live parameter window with test values.
#include "shell/DevMenu.h"
#include "shell/mirvanWindow.h"

#include "base/DebugPrintf.h"
#include "forms/dyna_download.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/modal_wait.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr UINT kAttenteMs = 250;
constexpr long kPhraseTitreTelechargement = 53963;
constexpr long kPhraseTelechargementFini = 67196;
constexpr int kEtapesProgression = 99;

// Lets `ms` pass while the thread's messages are handled. False when the program quits first.
bool AttendreMs(UINT ms) {
    rt::win::WaitFor attente;
    attente.label = "progress bar wait";
    attente.deadlineMs = ms;
    return rt::win::ModalWait(attente) == rt::win::WaitEnd::Deadline;
}

// The test parameters of the live parameter window: labels that fit and labels longer than
// their column, the units of the screens, numbers, texts and a value of several lines.
struct ParamTest {
    const char* libelle;
    const char* unite;
    const char* valeur;
};

// clang-format off
constexpr ParamTest kParamsTest[] = {
    {"Régime moteur1", "tr/min", "125.54451"},
    {"Régime moteur2", "tr/min", "4096"},
    {"Régime moteur3", "tr/min", "850"},
    {"Régime moteur4", "tr/min", "-1.5"},
    {"Régime moteur5", "tr/min", "7"},
    {"Pédale frein1", "", "Appuyée"},
    {"Pédale frein2", "", "Relâchée"},
    {"Pédale frein3", "", "Appuyée"},
    {"Pédale frein4", "", "Relâchée"},
    {"Pédale frein5", "", "Appuyée"},
    {"Pédale frein6", "", "Relâchée"},
    {"Kilométrage parcouru par le véhicule depuis la dernière révision effectuée en atelier", "Kms/Miles",
     "12345"},
    {"Durée écoulée depuis le dernier contrôle technique obligatoire du véhicule", "Mois", "14"},
    {"Température extérieure mesurée par la sonde placée sous le rétroviseur gauche", "Farhenheit", "68"},
    {"Etat des entrées", "", "valeur: 0\nvaleur: 1\nvaleur: 2\nvaleur: 3\nvaleur: 4"},
    {"Libellé d'un paramètre bien plus long que la colonne qui doit le contenir à l'écran", "",
     "Une valeur de texte elle aussi plus longue que la colonne des valeurs"},
    {"Tension", "", "12.6"},
    {"Dernier paramètre", "", "Fin"},
};
// clang-format on

// The parameter whose value is shown through the test's own format, and that format.
constexpr size_t kParamFormate = 2;
constexpr int kFormatEntiers = 6;
constexpr int kFormatDecimales = 2;

constexpr const char* kTitre = "Mesure de paramètres de test";
constexpr const char* kTitreEcran = "Paramètres de test";
constexpr const char* kCodeVehicule = "T9";
constexpr const char* kLibelleEcu = "Boitier de servitude intelligente (BSI)";

// The test parameters, one of them shown through the test's own format.
TTabParamIHM ParametresTest() {
    TTabParamIHM params;
    params.reserve(33);
    for (const ParamTest& p : kParamsTest) {
        TParamIHM param;
        param.m_strLibelle = p.libelle;
        param.m_strUnite = p.unite;
        param.m_strValeur = p.valeur;
        param.m_fMin = std::numeric_limits<float>::lowest();
        param.m_fMax = std::numeric_limits<float>::max();
        param.m_fValeur = static_cast<float>(std::atof(p.valeur));
        params.push_back(param);
    }
    TParamIHM& formate = params[kParamFormate];
    formate.m_strValeur = "0.0";
    formate.m_fValeur = static_cast<float>(std::atof(formate.m_strValeur.c_str()));
    formate.m_strFormat = std::to_string(kFormatEntiers) + "." + std::to_string(kFormatDecimales);
    formate.m_strValeur = FormatDevTestValue(formate.m_fValeur, kFormatEntiers, kFormatDecimales);
    return params;
}

} // namespace

void mirvanWindow::OnZorvaneProgressBar() {
    DEBUG_SCOPE("mirvanWindow::OnZorvaneProgressBar");
    OuvrirFenetreTelechargementDyna(GetDicoPhrase(kPhraseTitreTelechargement).c_str());
    bool continuer = true;
    for (int etape = 1; continuer && etape <= kEtapesProgression; ++etape) {
        continuer = AttendreMs(kAttenteMs);
        if (continuer) ProgressionTelechargementDyna(etape);
    }
    if (continuer && AttendreMs(kAttenteMs)) {
        FinTelechargementDyna(GetDicoPhrase(kPhraseTelechargementFini).c_str());
        AttendreMs(kAttenteMs);
    }
    FermerFenetreTelechargementDyna();
}

void mirvanWindow::OnMirvanOuvreMPM() {
    DEBUG_SCOPE("mirvanWindow::OnMirvanOuvreMPM");
    TTabParamIHM params = ParametresTest();
    int ferme = 0;
    auto* fenetre = new TFenetreParam(nullptr, params, kTitre, kLibelleEcu);
    fenetre->setTitre(std::string(kTitreEcran) + " " + kCodeVehicule, 0, "");
    fenetre->m_pToucheSortie = &ferme;
    const auto vie = fenetre->LifeToken();
    if (fenetre->Create()) {
        fenetre->ShowWindow(SW_SHOW);
        if (!ferme) {
            // F8 (the printout) gives the focus back to the window; the key variable ends the wait.
            rt::win::WaitFor attente;
            attente.label = "parameter window test";
            attente.done = [&ferme] { return ferme != 0; };
            fenetre->WaitKey(
                [fenetre](int k) {
                    if (k == static_cast<int>(VK_F8)) fenetre->SetFocus();
                    return false;
                },
                attente);
        }
    }
    if (*vie) {
        fenetre->Destroy(0);
        delete fenetre;
    }
}
