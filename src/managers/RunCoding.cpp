// The coding run-methods of the real manager (requests 46, 72 and 66) and its two small
// requests: the vehicle's internal name (60) and the VCI session on command (64).
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "download/CTelecodageAutoMMC.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "remote/TlcdAuto_MnemoInfo.h"
#include "runtime/debug.h"

#include <optional>

namespace {

// Serves the cards that write a coding into an ECU, and two small ones that set the vehicle's
// internal name and hold or release the VCI session. A coding takes the card, then the VCI
// session, opens the vehicle session and after it the ECU session, runs the write and judges it by
// what comes back, then releases the VCI session and answers the card. The opened session is
// shared through the manager's members, such as handle_calculo_ and calculo_courant_, so a step
// that uses them must come after the sessions are open and before the release.
DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

// Both status fields are set together. Request 72 uses it as the starting value that success must
// replace, the others when a step has failed.
void Echec(Status& p_Status) { p_Status.status_1 = p_Status.status_2 = Status::_MISFUNCTION; }

} // namespace

void COM_Manager_REEL::MarquerMnemos(const std::string& p_sReponse, std::vector<TlcdAuto_MnemoInfo>& p_tMnemos) {
    // A reply that begins with byte 1 names no mnemonic and is not searched. Any other reply is
    // read as identifiers separated by "|".
    if (p_sReponse.empty() || p_sReponse[0] != '\x01') {
        size_t l_iDebut = 0;
        // The bound includes the end of the text, so a reply ending in "|" gives one last empty
        // field, which the length test drops. The start then moves past the end and stops the
        // loop.
        while (l_iDebut <= p_sReponse.size()) {
            size_t l_iFin = p_sReponse.find('|', l_iDebut);
            if (l_iFin == std::string::npos) l_iFin = p_sReponse.size();
            // Only fields of exactly 10 characters are identifiers: in "ABCDEFGHIJ|12|KLMNOPQRST"
            // the first and third are looked up and "12" is skipped.
            if (l_iFin - l_iDebut == 10) {
                const std::string l_sIdent = p_sReponse.substr(l_iDebut, 10);
                for (TlcdAuto_MnemoInfo& m : p_tMnemos) {
                    if (m.getCOMIdent() != l_sIdent) continue;
                    m.setMnemoStatus(2);
                    // Only the first mnemonic with this identifier gets status 2; a later one with
                    // the same identifier is left to the loop below.
                    break;
                }
            }
            l_iDebut = l_iFin + 1;
        }
    }
    // Mnemonics still at 0 were not named in the reply and get 1. A status set earlier, 2
    // included, is kept, so this loop must come after the search.
    for (TlcdAuto_MnemoInfo& m : p_tMnemos)
        if (m.getMnemoStatus() == 0) m.setMnemoStatus(1);
}

std::unique_ptr<CTelecodageAutoMMC> COM_Manager_REEL::CreerTelecodageAutoMMC(const std::string& p_sTitre,
                                                                             const std::string& p_sSousTitre,
                                                                             ParamTelecodagePR_MMC* p_pParam,
                                                                             Status* p_pStatus) {
    // The caller owns the automaton, which is given plain pointers to the request and the status:
    // both must stay alive while it runs.
    return std::make_unique<CTelecodageAutoMMC>(p_sTitre, p_sSousTitre, p_pParam, p_pStatus);
}

// ---------------------------------------------------------------------------------------------
// Request 46

void COM_Manager_REEL::runTelecodagePR(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runTelecodagePR");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_TELECODAGEPR, false);
    if (!l_pCard) return;
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    auto* l_pParam = dynamic_cast<ParamTelecodagePR*>(l_pCard->request);
    auto l_pStatus = std::make_unique<Status>();
    // Kept for the release below, which is called in either case and receives 0 when no session
    // was obtained.
    const int l_bVCI = l_pParam ? PrendreSessionVCI() : 0;
    if (l_bVCI) {
        executeTelecodagePR(l_pParam, l_pStatus.get());
        // In the extended perimeter the traceability data are read after the coding, whether it
        // succeeded or not, and while the VCI session is still held.
        if (l_pStc->isPerimetreEtendu()) {
            // Allocated once and kept in the CGestionSTC singleton, so later requests fill the
            // same structure again.
            if (!l_pStc->m_pPhotoInfo) l_pStc->m_pPhotoInfo = new T_PHOTO_INFO{};
            getDonneesTracabilite(calculo_courant_.AccurateType, calculo_courant_.Familly, NomInterne,
                                  l_pStc->m_pPhotoInfo);
        }
    } else {
        Echec(*l_pStatus);
    }
    LibererSessionVCI(l_bVCI);
    Repondre(l_pCard, std::move(l_pStatus));
}

void COM_Manager_REEL::executeTelecodagePR(ParamTelecodagePR* p_pParam, Status* p_pStatus) {
    // The coding's wait offers no key, the opening of its sessions included.
    const PreparationEcriture l_Preparation;
    int l_bChange = 0;
    // The ECU session is tried only once the vehicle session is open; either failure ends the
    // request before anything is written.
    if (!EtablirSessionVehicule(p_pParam->m_Car, p_pParam->m_b16Voies, 0) ||
        !EtablirSessionCalculo(p_pParam->m_Calculo, l_bChange, 0)) {
        Echec(*p_pStatus);
        return;
    }
    std::string l_sReponse;
    const EcritureVehicule l_Ecriture("TELECODAGE_DLPR");
    // A write that is not permitted is not sent; the reply then stays empty and the request fails
    // below.
    if (handle_calculo_ != 0 && l_Ecriture.Permise()) {
        const std::string& l_sTrame = p_pParam->trame;
        // The frame is passed with its length, so zero bytes inside it are sent too.
        const int32_t l_hFonction = g_ComDllHandler.CalcExecFunc(handle_calculo_, "TELECODAGE_DLPR", l_sTrame.data(),
                                                                 static_cast<int>(l_sTrame.size()));
        T_CMStats l_Stats;
        int l_iTaille = 0;
        if (Attendre_Statut_Com(l_hFonction, l_Stats, &l_iTaille) != 0 && l_iTaille > 0) {
            std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
            if (g_ComDllHandler.GetResult(l_hFonction, l_Buffer.data(), l_iTaille) != 0) {
                l_Buffer.resize(static_cast<size_t>(l_iTaille));
                l_sReponse = std::move(l_Buffer);
            }
        }
    }
    Trace().Format("TELECODAGE_DLPR: %zu octets\n", l_sReponse.size());
    // One test for every failure above: no ECU handle, no permission, a failed wait, a size of 0
    // or less, or a failed fetch.
    if (l_sReponse.empty()) {
        Echec(*p_pStatus);
        return;
    }
    MarquerMnemos(l_sReponse, p_pParam->mnemos);
    // No error means that the ECU replied. The outcome of each mnemonic is in its own status, so a
    // reply that names some of them still ends here.
    p_pStatus->status_1 = p_pStatus->status_2 = Status::_NO_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Request 72

void COM_Manager_REEL::runRunTelecodagePRMMC(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runRunTelecodagePRMMC");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_TELECODAGEPR_MMC, false);
    if (!l_pCard) return;
    auto* l_pParam = dynamic_cast<ParamTelecodagePR_MMC*>(l_pCard->request);
    auto l_pStatus = std::make_unique<StatusFloat>();
    Echec(*l_pStatus);
    // The release sits inside the block because only a session that was really taken may be given
    // back; otherwise the failure set above is what gets answered.
    if (l_pParam && PrendreSessionVCI()) {
        executeTelecodagePR_MMC(l_pParam, l_pStatus.get());
        LibererSessionVCI(1);
    }
    Repondre(l_pCard, std::move(l_pStatus));
}

void COM_Manager_REEL::executeTelecodagePR_MMC(ParamTelecodagePR_MMC* p_pParam, Status* p_pStatus) {
    // Every early return below keeps this failure. Only the automaton, which receives p_pStatus,
    // can replace it.
    Echec(*p_pStatus);
    if (!EtablirSessionVehicule(p_pParam->m_Car, p_pParam->m_b16Voies, 0)) return;
    int l_bChange = 0;
    if (!EtablirSessionCalculo(p_pParam->m_Calculo, l_bChange, 0)) return;
    // The zone is read only when l_bChange was set by the opening of the ECU session. Its content
    // is not used, but no answer at all ends the request as a failure.
    if (l_bChange) {
        std::unique_ptr<Status> l_pZone(Execute_Fonction_Com(handle_calculo_, p_pParam->m_Calculo.Familly, "LECTUREZI",
                                                             IdCard::_LISTE, nullptr, 0));
        if (!l_pZone) return;
    }
    std::string l_sFichierKon;
    // Without this coding object the file name stays empty, and the automaton is still run with
    // it.
    if (CTlcdV7V8* l_pCodage = CGestionSTC::getInstance()->m_oTelecodageAutoV7V8) l_pCodage->getInfos(l_sFichierKon, 1);
    std::unique_ptr<CTelecodageAutoMMC> l_pAutomate = CreerTelecodageAutoMMC(TitreOutil(), "", p_pParam, p_pStatus);
    l_pAutomate->Execute(handle_calculo_, p_pParam->m_Calculo, p_pParam->m_Car.m_sInternalName, l_sFichierKon);
}

// ---------------------------------------------------------------------------------------------
// Request 66

void COM_Manager_REEL::runLanceTelecodage(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runLanceTelecodage");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCE_TELECODAGE, false);
    if (!l_pCard) return;
    auto* l_pParam = dynamic_cast<ParamTelecodage*>(l_pCard->request);
    auto l_pStatus = std::make_unique<StatusTelecodage>();
    bool l_bCode = false;
    int l_bVCI = 0;
    if (l_pParam) {
        const EnvTelecodage& l_Env = l_pParam->environnement;
        // The ECU to open is put together from two parts of the environment: everything comes from
        // the family entry except the accurate type, which the system entry gives.
        TypeOfCalculo l_Calculo = l_Env.calculo_famille;
        l_Calculo.AccurateType = l_Env.calculo_systeme.AccurateType;
        const std::string l_sFamille = l_Env.calculo_famille.Familly;
        int l_bChange = 0;
        // The coding's wait offers no key while its sessions open (its zone's read is a read).
        std::optional<PreparationEcriture> l_Preparation(std::in_place);
        l_bVCI = PrendreSessionVCI();
        const bool l_bSessions = l_bVCI && EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) &&
                                 EtablirSessionCalculo(l_Calculo, l_bChange, 0);
        // Ended before the zone read, whether or not the sessions opened; the write further down
        // is covered by its own l_Ecriture.
        l_Preparation.reset();
        if (l_bSessions) {
            std::unique_ptr<Status> l_pZone(
                Execute_Fonction_Com(handle_calculo_, l_sFamille, "LECTUREZI", IdCard::_LISTE, nullptr, 0));
            if (l_pZone) {
                std::unique_ptr<SetOfCalculo> l_pCalculos;
                // The ECU list is copied because the zone answer that holds it is freed just
                // below. With another answer type there is no list, and the coding goes on without
                // one.
                if (const auto* l_pListe = dynamic_cast<const StatusListe*>(l_pZone.get()))
                    l_pCalculos = std::make_unique<SetOfCalculo>(l_pListe->calculos);
                l_pZone.reset();
                // The same text names the write here and the function run below, so the permission
                // asked for is that of the function executed.
                const EcritureVehicule l_Ecriture(l_Env.param.text.c_str());
                std::unique_ptr<Status> l_pCodage(
                    l_Ecriture.Permise() ? Execute_Fonction_Com(handle_calculo_, l_sFamille, l_Env.param.text.c_str(),
                                                                IdCard::_STATUS, nullptr, 0)
                                         : nullptr);
                // The ECU answers whether it took the coding: a value of 0 is a refusal, told as
                // a failure like an operation that failed.
                const auto* l_pValeur = dynamic_cast<const StatusStatus*>(l_pCodage.get());
                if (l_pValeur && l_pValeur->value == 0)
                    Trace() << "runLanceTelecodage: codage refuse par le calculateur\n";
                // No answer, which includes a write that was not permitted, is a failure. An
                // answer that is not a StatusStatus carries no value and counts as success; a
                // StatusStatus succeeds with any value but 0.
                if (l_pCodage && (!l_pValeur || l_pValeur->value != 0)) {
                    l_bCode = true;
                    // Handed over only on success, so a failed coding answers no ECU list from
                    // this read.
                    l_pStatus->calculos.reset(l_pCalculos.release());
                    l_pStatus->calculo_name = calculo_courant_.AccurateType;
                    l_pStatus->hit_key = Key(Key::_VALID);
                }
            }
        }
    }
    // Reached on every path, also without a request of the right type, where l_bVCI is still 0.
    LibererSessionVCI(l_bVCI);
    if (l_bCode)
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_NO_ERROR;
    else
        Echec(*l_pStatus);
    Repondre(l_pCard, std::move(l_pStatus));
}

// ---------------------------------------------------------------------------------------------
// Requests 60 and 64

void COM_Manager_REEL::runLancerMajNomInterneCom(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_MAJNOMINTERNE_COM, false);
    if (!l_pCard) return;
    // The name is kept in the manager for the requests that follow, such as the reference reading
    // and the traceability read after a coding. A request of another type changes nothing but is
    // still answered.
    if (auto* l_pParam = dynamic_cast<ParamMAJNomInterneCOM*>(l_pCard->request)) NomInterne = l_pParam->nom_interne_;
    Repondre(l_pCard, std::make_unique<Status>());
}

void COM_Manager_REEL::runSessionVCI(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_SESSION_VCI, false);
    if (!l_pCard) return;
    auto* l_pParam = dynamic_cast<ParamSessionVCI*>(l_pCard->request);
    auto l_pStatus = std::make_unique<Status>();
    // -1 stands for a request of another type: like any command other than 0 and 1, it touches no
    // session and is answered with an unchanged Status.
    const int l_iCommande = l_pParam ? l_pParam->session_step : -1;
    if (l_iCommande == 0) {
        // The reference is kept until a command 1 gives it back; a session that cannot open is told.
        if (!PrendreSessionVCI()) Echec(*l_pStatus);
    } else if (l_iCommande == 1) {
        // Gives back the reference that a command 0 took; the sender must pair the two commands,
        // as nothing here counts them.
        LibererSessionVCI(1);
    }
    Repondre(l_pCard, std::move(l_pStatus));
}
