#include "measure/PreparationMPM.h"

#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "db/MPMEcran.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "measure/CGestionMPM.h"
#include "measure/RaccordListeParam.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "vehicle/veholink_ecu.h"
#include "win/modal_wait.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <memory>

TFenetreParam* pNewFenParam = nullptr;
TFenetreParamHtml* pNewFenParamHtml = nullptr;
int bSourisAttente = 1;

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("PreparationMPM"); }

bool ModeSimu() {
    COM_Manager* l_pCom = COM_Manager_Factory::getInstance();
    return l_pCom && l_pCom->IsModeSimu() != 0;
}

// While the window is paused: waits, handling the messages, until it plays again or a key ends it.
// False when the program quits or the window goes away first.
bool AttendreLecture(TFenetreParamBase& fenetre, const int& touche, const char* libelle) {
    rt::win::WaitFor attente;
    attente.label = libelle;
    attente.window = fenetre.GetHandle();
    attente.alive = fenetre.LifeToken();
    attente.done = [&] { return touche != 0 || fenetre.isPlaying() == 1; };
    return rt::win::ModalWait(attente) == rt::win::WaitEnd::Done;
}

} // namespace

void PompeMessagesMPM() {
    // It never waits: it runs between measurement cycles that go back to back. Peeking the queue
    // takes in the keys typed meanwhile (the window is whole: they are its keys) and lets the
    // display show the values just drawn.
    rt::win::RunWaitingMessages(rt::win::PumpInput::Taken);
    if (bSourisAttente) SourisAttente();
}

int PreparerMPM(const std::string& nomEcran, int ecuHandle, const std::string& codeVehicule,
                const std::string& nomCalculateur, const std::string& familleCalculateur, MPMEcran& ecran) {
    Trace() << "PreparerMPM : " << nomEcran << "\n";
    InfosCalculateur l_Infos;
    l_Infos.setHandleCalculateur(ecuHandle);
    l_Infos.setFamilleCalculateur(familleCalculateur);
    l_Infos.setNomCalculateur(nomCalculateur);
    const bool l_bNom = !nomCalculateur.empty();
    l_Infos.setModeDegrade(!l_bNom);
    l_Infos.setLectureZI(l_bNom);
    l_Infos.setDialogueCom(ecuHandle != 0);
    if (!ModeSimu()) {
        ContexteCom::setCodeVehicule(codeVehicule);
    } else {
        std::string l_sCode, l_sRemplacement;
        MPMEcran::CodesSimules(l_sCode, l_sRemplacement);
        if (!l_sCode.empty() && codeVehicule == l_sCode) ContexteCom::setCodeVehicule(l_sRemplacement);
    }
    if (ecuHandle != 0) {
        Trace() << "l_ctxCom == TRUE\n";
        ContexteCom l_Ctx;
        l_Ctx.setInfosCalc(l_Infos);
    } else {
        Trace() << "l_ctxCom == FALSE\n";
    }
    Trace() << "PreparerMPM : Apres ContexteMpm::setHandleCalculateurExterieur\n";
    if (ecuHandle != 0) InstallerLectureReelle(ecuHandle, familleCalculateur);
    int l_iResultat = MPM_CR_AUCUN_ECRAN;
    if (ecuHandle != 0) {
        Trace() << "Nom de l'écran : " << nomEcran << "\n";
        Trace() << "Nom du véhicule : " << codeVehicule << "\n";
        Trace() << "getCodeVehicule : " << ContexteCom::getCodeVehicule() << "\n";
        if (!nomEcran.empty())
            l_iResultat = ecran.preparerMesures(nomEcran) ? MPM_CR_PREPARE : MPM_CR_ID_SCREEN_NOT_FOUND;
    }
    return l_iResultat;
}

void InstallerLectureReelle(int ecuHandle, const std::string& familleCalculateur) {
    // A real measurement cycle runs the measurement function of the ECU through the call route.
    MPMEcran::setLectureReelle([ecuHandle, familleCalculateur](const std::string& identifiants, std::string& reponse) {
        std::unique_ptr<Status> l_pReponse(Execute_Fonction_Com(ecuHandle, familleCalculateur, "MPM_LECTURE",
                                                                IdCard::_STRINGS, identifiants.data(),
                                                                static_cast<int>(identifiants.size())));
        auto* l_pTextes = dynamic_cast<StatusStrings*>(l_pReponse.get());
        if (!l_pTextes || l_pTextes->strings.GetItemsInContainer() == 0 || !l_pTextes->strings[0]) return false;
        reponse = *l_pTextes->strings[0];
        return reponse != "ERREUR";
    });
}

namespace {
TexteTraceEcran& TexteTrace(TFenetreParam& fenetre) { return fenetre.getEcranParam().TexteTrace(); }
TexteTraceEcran& TexteTrace(TFenetreParamHtml& fenetre) { return fenetre.getEcranParamHtml().TexteTrace(); }

// Destroys the window of the measurement and gives the waiting mouse back to the pumps. The
// screen as it was left reaches the session trace, unless its values were stored.
template <class Fenetre> void FermerFenetre(Fenetre*& fenetre) {
    if (fenetre) {
        TexteTrace(*fenetre).EnvoieSiAucun();
        fenetre->Destroy(0);
        delete fenetre;
        fenetre = nullptr;
    }
    bSourisAttente = 1;
}
} // namespace

void FermerNewFenetreParam() {
    FermerFenetre(pNewFenParam);
    Trace() << "Closing NewMPM\n";
}

void FermerNewFenetreParamHtml() { FermerFenetre(pNewFenParamHtml); }

namespace {

// The message that there is nothing to show; returns when the technician leaves it.
void MessageRienAAfficher() {
    CSentenceExpander exp;
    exp.setTextFormat(2);
    exp.concatCodeAndSymbol(125565, '.');
    exp.goToLine(1);
    exp.concatCodeAndSymbol(124356, '.');
    auto l_pFen = std::make_unique<TStandardTextWindow>(nullptr, "", "", "", exp.getText(), "", "");
    l_pFen->affichageValid(1);
    if (!l_pFen->Create()) return;
    l_pFen->ShowWindow(SW_SHOW);
    l_pFen->UpdateWindow();
    l_pFen->WaitKey([](int k) { return k != 0; });
    l_pFen->Destroy(0);
}

// Runs the measurement cycles while the window plays, back to back, and waits while it is paused,
// until a key ends the window (or the program quits, or the window goes away). False when a cycle
// fails (`echec` is traced); `chrono` traces each cycle's duration.
template <class Fenetre>
bool Mesurer(Fenetre*& fenetre, const int& touche, MpEcu& mesure, RaccordListeParam& raccord, const char* echec,
             bool chrono, const char* attente) {
    // A stop of the program (the quit message, a stop signal) ends the cycles as the window's keys
    // do: the pump never takes the quit, which waits for the loops outside.
    while (touche == 0 && !rt::win::Quitting()) {
        if (!fenetre) break;
        if (fenetre->isPlaying() == 1) {
            const uint32_t debut = GetTickCount();
            if (mesure.rafraichirValeurs(raccord.getListeParametres()) != 1) {
                // A read left by a key that ends the window is no failure.
                if (touche != 0) break;
                Trace() << echec << "\n";
                return false;
            }
            raccord.RafraichirParamIHM();
            if (fenetre) fenetre->RecalculValeur(raccord.getListeParamIHM());
            if (chrono) Trace() << "Loop run: '" << (GetTickCount() - debut) << "'\n";
            // The cycles run back to back: between two, the waiting messages are handled.
            PompeMessagesMPM();
        } else if (!AttendreLecture(*fenetre, touche, attente)) {
            break;
        }
    }
    return true;
}

// The end of a measurement, failed or not: the ECU's parameter session is closed, the window too,
// and the owner gets the key that ended it.
void FinMesure(int ecuHandle, void (*fermer)(), int* p_piTouche, int touche) {
    if (!ModeSimu()) {
        g_ComDllHandler.CloseSessionParam(ecuHandle);
        Trace() << "Closing COM session\n";
    }
    fermer();
    if (p_piTouche) *p_piTouche = touche;
}

// The ECU named in the header of the parameter windows: an accurate type that is not known is
// shown as nothing rather than as its placeholder.
std::string NomAffiche(const std::string& nomCalculateur) {
    return nomCalculateur == "UNDEFINED" ? std::string() : nomCalculateur;
}

} // namespace

int OuvrirNewFenetreParam(const std::string&, int* p_piTouche, int ecuHandle, const std::string&,
                          const std::string& nomCalculateur, const std::string&, MPMEcran& ecran) {
    RaccordListeParam l_Raccord;
    int l_iTouche = 0;
    int l_iResultat = 0;
    std::string l_sTitre;
    if (ecran.chargerEcran(l_sTitre, l_Raccord.getListeParametres())) {
        l_iResultat = 1;
        const int l_iEcran = ecran.getIdEcran();
        Trace() << "ID Ecran : " << l_iEcran << "\n";
        l_Raccord.ConstruireParamIHM();
        if (l_Raccord.getListeParamIHM().empty()) {
            MessageRienAAfficher();
        } else {
            ZORVANE_GlobalExternalData* g = ZORVANE_GlobalExternalData::gObj();
            pNewFenParam = new TFenetreParam(g->getMainWindow(), l_Raccord.getListeParamIHM(),
                                             g->getDataServer()->getToolTitle(), NomAffiche(nomCalculateur));
            Trace() << "new TFenetreParam OK\n";
            Trace() << "Nb Parametres: '" << l_Raccord.getListeParamIHM().size() << "'\n";
            const std::string l_sCodeTitre = l_sTitre;
            CSentenceExpander exp;
            exp.clearText();
            exp << l_sTitre;
            exp >> l_sTitre;
            pNewFenParam->setTitre(l_sTitre, l_iEcran, l_sCodeTitre);
            pNewFenParam->setRestitution(0);
            pNewFenParam->setOpenPause(ecran.GetRefresh() == '0' || ecran.GetRefresh() == 0);
            pNewFenParam->m_pToucheSortie = &l_iTouche;
            SourisNormale();
            bSourisAttente = 0;
            pNewFenParam->Create();
            pNewFenParam->ShowWindow(SW_SHOW);
            Trace() << "Starting Loop\n";
            if (!Mesurer(pNewFenParam, l_iTouche, ecran, l_Raccord, "Type incohérent", true, "parameter window paused"))
                l_iResultat = 0;
        }
    }
    FinMesure(ecuHandle, FermerNewFenetreParam, p_piTouche, l_iTouche);
    return l_iResultat;
}

int OuvrirFenetreMpmHtml(int* p_piTouche, int ecuHandle, const std::string& typeCalculateur, MpEcu& mesure,
                         const ListeParametres& parametres) {
    Trace() << "OuvrirFenetreMpmHtml => Begin\n";
    if (ecuHandle == 0) Trace() << "HANDLE_NULL\n";
    if (ecuHandle == -1) Trace() << "HANDLE_NON_UTILISE\n";
    RaccordListeParam l_Raccord;
    int l_iTouche = 0;
    int l_iResultat = 1;
    l_Raccord.getListeParametres() = parametres;
    l_Raccord.ConstruireParamIHM();
    if (l_Raccord.getListeParamIHM().empty()) {
        MessageRienAAfficher();
        l_iTouche = static_cast<int>(VK_F1);
    } else if (CGestionMPM::getInstance()->InitializeLog(l_Raccord.getListeParamIHM()) == 0) {
        l_iResultat = 0;
    } else {
        ZORVANE_GlobalExternalData* g = ZORVANE_GlobalExternalData::gObj();
        pNewFenParamHtml = new TFenetreParamHtml(g->getMainWindow(), l_Raccord.getListeParamIHM(),
                                                 g->getDataServer()->getToolTitle(), NomAffiche(typeCalculateur));
        pNewFenParamHtml->setTitre("", 0, "");
        pNewFenParamHtml->setRestitution(0);
        pNewFenParamHtml->m_pToucheSortie = &l_iTouche;
        SourisNormale();
        bSourisAttente = 0;
        pNewFenParamHtml->Create();
        pNewFenParamHtml->ShowWindow(SW_SHOW);
        pNewFenParamHtml->setIsPlaying(1);
        if (!Mesurer(pNewFenParamHtml, l_iTouche, mesure, l_Raccord, "Echec du cycle de mesure", false,
                     "recording window paused")) {
            FinMesure(ecuHandle, FermerNewFenetreParamHtml, p_piTouche, l_iTouche);
            return 0;
        }
    }
    FinMesure(ecuHandle, FermerNewFenetreParamHtml, p_piTouche, l_iTouche);
    Trace() << "OuvrirFenetreMpmHtml => End\n";
    return l_iResultat;
}

void ResetMPM() {
    Trace() << "Début : ResetMPM\n";
    ContexteCom::resetVehicule();
    Trace() << "Fin : ResetMPM\n";
}
