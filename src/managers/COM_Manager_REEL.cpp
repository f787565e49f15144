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

COM_Manager_REEL::COM_Manager_REEL() : board_session_(CCOMBoardSession::getInstance()) {}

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
    const bool ouvrir = sessions && (board_session_->isSessionOuverte() || rt::vehicle::OuvertureSessionPermise());
    const int prise = ouvrir ? board_session_->EtablirSessionVCI(__FILE__, __LINE__, 0) : 0;
    NomInterne.clear();
    EtablirSessionVehicule(TypeOfCar(), 0, 1);
    if (prise) board_session_->FermerSessionVCI();
    // A session that a menu kept open is closed too (each call drops one reference).
    while (board_session_->isSessionOuverte())
        if (!board_session_->FermerSessionVCI()) break;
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
