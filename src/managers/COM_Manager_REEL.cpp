#include "managers/COM_Manager_REEL.h"

#include "cards/List_IdCard.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "runtime/debug.h"
#include "vehicle/operation_wait.h"

#include <algorithm>
#include <vector>

namespace {

// The cards addressed to the manager that still wait for their answer.
std::vector<const IdCard*> CartesEnAttente(const List_IdCard& liste) {
    std::vector<const IdCard*> cartes;
    for (int i = 0; i < liste.GetItemsInContainer(); ++i) {
        const IdCard* card = liste[i];
        if (card && card->addressee == IdCard::COMMUNICATION && !card->answer) cartes.push_back(card);
    }
    return cartes;
}

// True when one of the cards that waited is in the list and answered now.
bool UneCarteServie(const List_IdCard& liste, const std::vector<const IdCard*>& attente) {
    for (int i = 0; i < liste.GetItemsInContainer(); ++i) {
        const IdCard* card = liste[i];
        if (card && card->answer && std::find(attente.begin(), attente.end(), card) != attente.end()) return true;
    }
    return false;
}

} // namespace

COM_Manager_REEL::COM_Manager_REEL() : board_session_(CCOMBoardSession::getInstance()) {
    // The vehicle and ECU sessions belong to the interface session they were opened in: its close
    // closes them first, and the next request opens them again in the next one.
    board_session_->SetFermetureContenu([this] { FermerSessionsVehicule(); });
}

void COM_Manager_REEL::FermerSessionsVehicule() {
    if (handle_calculo_ == 0 && handle_vehicule_ == 0) return;
    DebugStream::acqFlux("COM_Manager") << "Fermeture de la session interface : sessions vehicule et calculateur "
                                           "fermees avant elle\n";
    // What the vehicle said of itself (its families, its diagnosis code) stays true once its
    // session is closed: it is kept for that vehicle, which is not asked again for it.
    // The end of the program waits for these closes and the interface's that follows.
    AnnoncerFermeturesFin((handle_calculo_ != 0 ? 1 : 0) + (handle_vehicule_ != 0 ? 1 : 0) + 1);
    const TypeOfCar l_Vehicule = vehicule_courant_;
    const TypeOfCalculo l_Calculo = calculo_courant_;
    const int l_b16Voies = b16voies_courant_;
    const bool l_bCalculo = handle_calculo_ != 0;
    const int32_t l_iEtatJdd = etat_jdd_;
    const int32_t l_bJddLu = jdd_lu_;
    const std::string l_sFamilles = familles_testglobal_;
    const std::string l_sCode = code_diag_;
    EtablirSessionVehicule(TypeOfCar(), 0, 1);
    if (!l_Vehicule.NameOf.empty()) {
        vehicule_familles_ = l_Vehicule;
        familles_testglobal_ = l_sFamilles;
        code_diag_ = l_sCode;
    }
    if (l_bCalculo) {
        vehicule_ferme_ = l_Vehicule;
        calculo_ferme_ = l_Calculo;
        b16voies_ferme_ = l_b16Voies;
        etat_jdd_ferme_ = l_iEtatJdd;
        jdd_lu_ferme_ = l_bJddLu;
    }
}

int COM_Manager_REEL::RouvrirSessionsFermees() {
    if (handle_calculo_ != 0) return 1;
    if (calculo_ferme_.Familly.empty()) return 0;
    DebugStream::acqFlux("COM_Manager")
        .Format("Sessions rouvertes pour le calculateur '%s' / '%s'\n", calculo_ferme_.Familly.c_str(),
                calculo_ferme_.AccurateType.c_str());
    const TypeOfCar l_Vehicule = vehicule_ferme_;
    const TypeOfCalculo l_Calculo = calculo_ferme_;
    const int l_b16Voies = b16voies_ferme_;
    int l_bChange = 0;
    return OuvrirSessions(l_Vehicule, l_b16Voies, l_Calculo, l_bChange) && handle_calculo_ != 0 ? 1 : 0;
}

COM_Manager_REEL::~COM_Manager_REEL() {
    // The end closes what the program opened, in order: the ECU session, the vehicle session (each
    // close waited for), then the interface session; the library is closed last. The interface is
    // opened for the closes only when a session to close is left on it.
    DebugStream::acqFlux("COM_Manager") << "COM_Manager_REEL: fermeture des sessions\n";
    // Once the program is ending nothing new is asked of the driver but the closes: the interface
    // session may be opened again here, to close what is left on it.
    const rt::vehicle::ClotureDesSessions cloture;
    // It is opened only when what is left of the end's bound holds its opening and its close, so
    // that the end leaves no interface session that it opened and could not close.
    const bool sessions = handle_calculo_ != 0 || handle_vehicule_ != 0;
    // A slow driver's closes are waited for, the screen saying so.
    if (sessions)
        AnnoncerFermeturesFin((handle_calculo_ != 0 ? 1 : 0) + (handle_vehicule_ != 0 ? 1 : 0) +
                              (board_session_->isSessionOuverte() ? 1 : 2));
    const bool ouvrir = sessions && (board_session_->isSessionOuverte() || rt::vehicle::OuvertureSessionPermise());
    const int prise = ouvrir ? board_session_->EtablirSessionVCI(__FILE__, __LINE__, 0) : 0;
    NomInterne.clear();
    EtablirSessionVehicule(TypeOfCar(), 0, 1);
    if (prise) board_session_->FermerSessionVCI();
    // A session that a menu kept open is closed too (each call drops one reference).
    while (board_session_->isSessionOuverte())
        if (!board_session_->FermerSessionVCI()) break;
    FinAnnonceFermetures();
    board_session_->SetFermetureContenu({});
    board_session_ = nullptr;
    CCOMBoardSession::freeInstance();
    g_ComDllHandler.Reset();
}

int COM_Manager_REEL::Init() {
    if (!board_session_->EtablirSessionVCI(__FILE__, __LINE__, 0)) return -667;
    int r = g_ComDllHandler.Init();
    if (r <= 0) {
        board_session_->FermerSessionVCI();
        return r;
    }
    if (!board_session_->TestCarteVCI(1)) r = -666;
    board_session_->FermerSessionVCI();
    return r;
}

void COM_Manager_REEL::Run(List_IdCard* p_pListe) {
    DebugStream& trace = DebugStream::acqFlux("COM_Manager");
    trace << "void COM_Manager_REEL::Run() ==> Begin\n";
    while (p_pListe && p_pListe->Card_Without_Status_Inside(IdCard::COMMUNICATION, 0)) {
        std::vector<const IdCard*> attente = CartesEnAttente(*p_pListe);
        CardManagement(p_pListe);
        // A card that no run-method serves would keep the passes going for ever.
        if (!UneCarteServie(*p_pListe, attente)) {
            trace << "COM_Manager_REEL::Run: aucune fiche servie\n";
            break;
        }
    }
    trace << "void COM_Manager_REEL::Run() ==> End\n";
}
