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

int COM_Manager_REEL::FermerSessions() {
    // The ECU's close, the vehicle's, then the interface session's once they held its last
    // references (and a menu's hold, the end only), within one bound for the whole.
    const FermeturesGroupees l_Groupe;
    NomInterne.clear();
    const int l_iResultat = EtablirSessionVehicule(TypeOfCar(), 0, 1);
    RendreReference(vci_calculo_);
    RendreReference(vci_vehicule_);
    return l_iResultat;
}

COM_Manager_REEL::~COM_Manager_REEL() {
    // The end closes what the program opened, in order: the ECU session, the vehicle session, then
    // the interface session that they kept open; the library is closed last. Every close is waited
    // for within the end's one bound, drawn out to the driver's pace when the closes need it, the
    // screen saying so.
    DebugStream::acqFlux("COM_Manager") << "COM_Manager_REEL: fermeture des sessions\n";
    // An opening the technician left is waited for and its session closed first.
    const int l_iOuverturesLaissees = rt::vehicle::OuverturesLaissees();
    const int l_iFermetures = (handle_calculo_ != 0 ? 1 : 0) + (handle_vehicule_ != 0 ? 1 : 0) +
                              (board_session_->isSessionOuverte() ? 1 : 0) + 2 * l_iOuverturesLaissees;
    if (handle_calculo_ != 0 || handle_vehicule_ != 0 || l_iOuverturesLaissees > 0)
        AnnoncerFermeturesFin(l_iFermetures);
    {
        const FermeturesGroupees l_Groupe;
        rt::vehicle::SolderOuverturesLaissees();
        FermerSessions();
        // A session that a menu kept open is closed too (each call drops one reference).
        while (board_session_->isSessionOuverte())
            if (!board_session_->FermerSessionVCI()) break;
    }
    FinAnnonceFermetures();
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
