// The download run-methods of the real manager: the reworked or standard download of one ECU (52),
// the FIAT and MMC vehicle-level downloads (67 and 71), the blank-ECU download (62) and the
// downloads of the ECUs chosen by the compatibility management (57).
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "download/CAutomateTchgtCalc.h"
#include "download/CAutomateTchgtCalcRefonte_phase2.h"
#include "download/CTelechargementVeh.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "phrases/phrases.h"
#include "remote/CCalcData.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "vehicle/operation_wait.h"
#include "win/modal_wait.h"
#include "winlib/textwindow.h"

#include <filesystem>
#include <system_error>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// The title is read from the data server each time an automaton is made. The blank-ECU download
// (runTchgtCalc) does not use it and passes empty titles.
std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

// This is the Windows virtual-key code VK_F1 (0x70); kToucheF7 below is VK_F7 (0x76). Both are
// compared with what getToucheSortie returns.
constexpr int kToucheF1 = 112;
// The reworked automaton's result of a download whose parameter check failed afterwards.
constexpr int kRefonteParametresKO = 3;
constexpr int kToucheF7 = 118;

// The key of the answer for the automaton's last function key: F1 goes on, F7 starts again.
template <class S> void PoserTouche(S& p_Status, int p_iTouche) {
    // Any other key leaves the answer's key as it was. This matters for request 57, where one
    // answer serves the whole list: an ECU left with neither F1 nor F7 does not erase the key set
    // by an earlier one.
    if (p_iTouche == kToucheF1) p_Status.SetHitKey(Key(Key::_NEXT));
    if (p_iTouche == kToucheF7) p_Status.SetHitKey(Key(Key::_RESTART));
}

// Both fields are set together, since a reader may look at only one: runLancerTchgtCalc tests
// status_1 alone.
void Echec(Status& p_Status) { p_Status.status_1 = p_Status.status_2 = Status::_MISFUNCTION; }

// The entry of a parallel list of the request, or the default when the list is short.
template <class T> T Entree(const std::vector<T>& p_Liste, size_t p_iIndex, T p_Defaut = T()) {
    // The lists of request 57 are indexed in parallel but may differ in length. With two entries,
    // index 2 gives p_Defaut instead of reading past the end, so the caller picks a default that
    // its own test handles.
    return p_iIndex < p_Liste.size() ? p_Liste[p_iIndex] : p_Defaut;
}

// The result of one ECU of request 57.
enum : int16_t { kNonChoisi = 0, kTelecharge = 1, kEchec = 2, kParametresKO = 3 };

} // namespace

// The caller owns the automaton. Requests 52 and 57 both come through here with mode 1, and each
// download gets a new automaton, so the key and the interrupted state read after execute belong to
// that run.
std::unique_ptr<CAutomateTchgtCalcRefonte_phase2>
COM_Manager_REEL::CreerAutomateTchgtCalcRefonte(const std::string& p_sTitre, const std::string& p_sSousTitre,
                                                int p_iMode) {
    return std::make_unique<CAutomateTchgtCalcRefonte_phase2>(p_sTitre, p_sSousTitre, p_iMode);
}

// Type 1 or 2 selects the class; any other type gives null, which runLancerTelechargementCalcVeh
// turns into a failed answer.
std::unique_ptr<CTelechargementVeh> COM_Manager_REEL::CreerTelechargementVeh(int p_iType, const std::string& p_sTitre,
                                                                             const std::string& p_sSousTitre) {
    if (p_iType == 1) return std::make_unique<CTelechargementVehFIAT>(p_sTitre, p_sSousTitre);
    if (p_iType == 2) return std::make_unique<CTelechargementVehMMC>(p_sTitre, p_sSousTitre);
    return nullptr;
}

std::unique_ptr<CAutomateTchgtCalc> COM_Manager_REEL::CreerAutomateTchgtCalc(const std::string& p_sTitre,
                                                                             const std::string& p_sSousTitre) {
    return std::make_unique<CAutomateTchgtCalc>(p_sTitre, p_sSousTitre);
}

void COM_Manager_REEL::RestaurerRepertoire() {
    // A download may leave another folder current: the installation root becomes current again.
    std::error_code l_Err;
    // The error_code overload does not throw when the folder cannot be made current. The failure
    // is only traced, and the run-method still goes on to answer its card.
    std::filesystem::current_path(rt::InstallRoot(), l_Err);
    if (l_Err) Trace() << "Repertoire de l'application non restaure : " << l_Err.message() << "\n";
}

// The photo describes the ECU held in calculo_courant_ and the vehicle in NomInterne, so it has to
// be taken before another ECU session is established. The callers take it right after the
// download, while the VCI session is still held.
void COM_Manager_REEL::PrendrePhoto(CGestionSTC& p_Stc) {
    // The structure is created value-initialised on first use and stays in the shared CGestionSTC,
    // so a later photo is written into the same one.
    if (!p_Stc.m_pPhotoInfo) p_Stc.m_pPhotoInfo = new T_PHOTO_INFO{};
    // The photo of an ECU just downloaded is taken also when the end came during the download.
    const rt::vehicle::ReleveApresEcriture l_Releve;
    getDonneesTracabilite(calculo_courant_.AccurateType, calculo_courant_.Familly, NomInterne, p_Stc.m_pPhotoInfo);
}

// ---------------------------------------------------------------------------------------------
// Request 52

void COM_Manager_REEL::runLancerTchgtCalc(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runLancerTchgtCalc");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_TCHGTCALC, false);
    if (!l_pCard) return;
    const auto* l_pParam = dynamic_cast<const ParamTelechargementCalc*>(l_pCard->request);
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    std::unique_ptr<Status> l_pResultat;
    // A request of another class leaves l_pParam null and l_bVCI at 0. The && below then stops
    // before l_pParam is dereferenced, and LibererSessionVCI(0) gives back nothing.
    const int l_bVCI = l_pParam ? PrendreSessionVCI() : 0;
    int l_bChange = 0;
    if (l_bVCI && OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange)) {
        // The two REFONTE values go to the reworked automaton. Any other value runs the function
        // named by the request's tag, through Execute_Fonction_Com.
        const int l_iBalise = l_pParam->fonctionnalite;
        if (l_iBalise == GivenParam::TCHGT_CALC_DISTANCE_REFONTE ||
            l_iBalise == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET)
            l_pResultat = TelechargerRefonte(*l_pParam, *l_pStc);
        else
            l_pResultat = TelechargerStandard(*l_pParam, *l_pStc);
    }
    LibererSessionVCI(l_bVCI);
    std::unique_ptr<StatusFloat> l_pReponse;
    // l_pFloat points into the object that l_pResultat owns. Ownership has to be released there
    // before l_pReponse takes it, otherwise the object would be deleted twice. A null result, such
    // as a refused write, gives a null l_pFloat and takes the failure branch.
    auto* l_pFloat = dynamic_cast<StatusFloat*>(l_pResultat.get());
    if (l_pFloat && l_pFloat->status_1 != Status::_MISFUNCTION) {
        l_pResultat.release();
        l_pReponse.reset(l_pFloat);
        // The value tells the download's outcome; the answer itself is good.
        l_pReponse->status_1 = l_pReponse->status_2 = Status::_NO_ERROR;
    } else {
        // No result, one of another class or one that could not be converted: the engine reads a
        // StatusFloat, marked failed.
        if (l_pResultat) Trace() << "runLancerTchgtCalc: reponse inexploitable, echec\n";
        l_pReponse = std::make_unique<StatusFloat>();
        Echec(*l_pReponse);
    }
    RestaurerRepertoire();
    Repondre(l_pCard, std::move(l_pReponse));
}

std::unique_ptr<Status> COM_Manager_REEL::TelechargerRefonte(const ParamTelechargementCalc& p_Param,
                                                             CGestionSTC& p_Stc) {
    // The steps are to describe the ECU in l_Data, run the automaton on the open session, take the
    // photo, then turn the result code into a StatusFloat. The description has to be complete
    // before execute, the kind of download included, since the automaton receives it there.
    std::unique_ptr<CAutomateTchgtCalcRefonte_phase2> l_pAutomate = CreerAutomateTchgtCalcRefonte(TitreOutil(), "", 1);
    CCalcData l_Data;
    l_Data.setNom(p_Param.m_Calculo.AccurateType);
    l_Data.setNomFamille(p_Param.FamillyCalculo);
    l_Data.setRefHard(p_Param.m_sRefHard);
    l_Data.setFileName("");
    if (p_Param.type_tchgt == 2)
        l_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
    else if (p_Param.type_tchgt == 1)
        l_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_CAL);
    else
        // The teledistribution gave no kind (the download without network, the remote services
        // being offline): the ECU's own, from the installation's download table, so that the file
        // the automaton finds is the one it hands to the driver.
        TelechargeabiliteCalc(l_Data, p_Param.m_Calculo.AccurateType);
    const int l_iResultat =
        l_pAutomate->execute(handle_calculo_, l_Data, p_Param.balise, p_Param.m_Car.NameOf, NomInterne, p_Param.vin);
    Trace().Format("runLancerTchgtCalc: automate refonte -> %d\n", l_iResultat);
    // A run cut by the program's end before any outcome touched nothing: no photo is taken.
    if (p_Stc.isPerimetreEtendu() && !l_pAutomate->isInterrompu()) PrendrePhoto(p_Stc);
    // The outcome travels in value: RES_OK gives 1.0, and a result of 3 (parameters failed after
    // the download) gives 2.0. Any other result leaves value as constructed. The status does not
    // tell them apart, because the caller sets it to _NO_ERROR for all three.
    auto l_pFloat = std::make_unique<StatusFloat>();
    PoserTouche(*l_pFloat, l_pAutomate->getToucheSortie());
    if (l_iResultat == CAutomateTchgtCalcRefonte_phase2::RES_OK) l_pFloat->value = 1.0f;
    if (l_iResultat == kRefonteParametresKO) l_pFloat->value = 2.0f;
    return l_pFloat;
}

std::unique_ptr<Status> COM_Manager_REEL::TelechargerStandard(const ParamTelechargementCalc& p_Param,
                                                              CGestionSTC& p_Stc) {
    // This is a named local so that it lives until the function returns. It therefore covers the
    // download, the acknowledgement and the photo, and not just the test of Permise below.
    const EcritureVehicule l_Ecriture(p_Param.balise.c_str());
    // Refused (the program is ending): nothing was written, nothing is acknowledged.
    if (!l_Ecriture.Permise()) return nullptr;
    std::unique_ptr<Status> l_pResultat(Execute_Fonction_Com(handle_calculo_, p_Param.FamillyCalculo,
                                                             p_Param.balise.c_str(), p_Param.TypeReturned, nullptr, 0));
    if (p_Stc.isPerimetreEtendu()) {
        // The acknowledgement is created on first use and then refilled. Only a StatusFloat whose
        // value is exactly 1.0 is acknowledged as 'I'; a null result, another class or another
        // value is acknowledged as 'E' with CHFFF.
        if (!p_Stc.m_pAckInfo) p_Stc.m_pAckInfo = new T_ACK_INFO{};
        const auto* l_pFloat = dynamic_cast<const StatusFloat*>(l_pResultat.get());
        if (l_pFloat && l_pFloat->value == 1.0f)
            RemplirAckInfo(*p_Stc.m_pAckInfo, "00000", 'I', "");
        else
            RemplirAckInfo(*p_Stc.m_pAckInfo, "CHFFF", 'E', "");
        // The photo is taken after a failed download as well as a good one, as is the
        // acknowledgement above.
        PrendrePhoto(p_Stc);
    }
    // The result is returned unconverted, whatever class TypeReturned produced. runLancerTchgtCalc
    // keeps it only if it is a StatusFloat not marked as a misfunction.
    return l_pResultat;
}

// ---------------------------------------------------------------------------------------------
// Requests 67 and 71

void COM_Manager_REEL::runLancerTelechargementCalcFiat(List_IdCard* p_pListe) {
    // The last argument is false, so the card is taken without checking its addressee. Type 1 then
    // selects both the automaton class and the downloadability in the shared method.
    if (IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_TCHGTCALC_FIAT, false))
        runLancerTelechargementCalcVeh(1, l_pCard);
}

void COM_Manager_REEL::runLancerTelechargementCalcMMC(List_IdCard* p_pListe) {
    if (IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_TCHGTCALC_MMC, false))
        runLancerTelechargementCalcVeh(2, l_pCard);
}

// Requests 67 and 71 share this body and differ only by p_iType. The card is already taken by the
// caller, and this method answers it on every path once it is not null.
void COM_Manager_REEL::runLancerTelechargementCalcVeh(int p_iType, IdCard* p_pCard) {
    DEBUG_SCOPE("COM_Manager_REEL::runLancerTelechargementCalcVeh");
    if (!p_pCard) return;
    SourisAttente();
    const auto* l_pParam = dynamic_cast<const ParamTelechargementCalc*>(p_pCard->request);
    std::unique_ptr<StatusFloat> l_pReponse;
    const int l_bVCI = l_pParam ? PrendreSessionVCI() : 0;
    int l_bChange = 0;
    if (l_bVCI && OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange)) {
        if (std::unique_ptr<CTelechargementVeh> l_pAutomate = CreerTelechargementVeh(p_iType, TitreOutil(), "")) {
            CCalcData l_Data;
            l_Data.setNom(l_pParam->m_Calculo.AccurateType);
            l_Data.setNomFamille(l_pParam->FamillyCalculo);
            l_Data.setTelechargeabilite(p_iType == 1 ? CCalcData::CALC_TCHGEABLE_FIAT : CCalcData::CALC_TCHGEABLE_MMC);
            // The answer is created only once there is an automaton to run. A null l_pReponse
            // further down therefore means that the request, a session or the automaton was
            // missing, and becomes a failed answer.
            l_pReponse = std::make_unique<StatusFloat>();
            const int l_iResultat =
                l_pAutomate->execute(handle_calculo_, l_pParam->m_Calculo, l_Data, l_pParam->m_Car.m_sInternalName);
            Trace().Format("runLancerTelechargementCalcVeh(%d) -> %d\n", p_iType, l_iResultat);
            // The key has to be read before the reset below destroys the automaton.
            PoserTouche(*l_pReponse, l_pAutomate->getToucheSortie());
            l_pAutomate.reset();
            // Two results count as a successful download and set value to 1.0. For the others the
            // status is still _NO_ERROR, so the engine has to read value to learn that the
            // download failed.
            if (l_iResultat == CTelechargementVeh::GENERAL_OK || l_iResultat == CTelechargementVeh::FICHIER_ECU_OK)
                l_pReponse->value = 1.0f;
            l_pReponse->status_1 = l_pReponse->status_2 = Status::_NO_ERROR;
        }
    }
    LibererSessionVCI(l_bVCI);
    if (!l_pReponse) {
        l_pReponse = std::make_unique<StatusFloat>();
        Echec(*l_pReponse);
    }
    RestaurerRepertoire();
    Repondre(p_pCard, std::move(l_pReponse));
}

// ---------------------------------------------------------------------------------------------
// Request 62

void COM_Manager_REEL::runTchgtCalcVierge(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runTchgtCalcVierge");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_TCHGT_CALC, false);
    if (!l_pCard) return;
    // The class is checked before the VCI session is taken, so an unusable request never opens
    // one. runTchgtCalc casts the request again for itself.
    const bool l_bRequete = dynamic_cast<const ParamTchgtCalc*>(l_pCard->request) != nullptr;
    if (l_bRequete && PrendreSessionVCI()) {
        runTchgtCalc(l_pCard);
        LibererSessionVCI(1);
    } else {
        auto l_pReponse = std::make_unique<StatusTchgtCalc>();
        Echec(*l_pReponse);
        l_pCard->answer = std::move(l_pReponse);
    }
    // Only the cursor is restored here, as both branches have already set the answer. Calling
    // Repondre instead would overwrite it.
    SourisNormale();
}

// The caller must already hold the VCI session. This method opens the vehicle and ECU sessions and
// fills the card's answer, but leaves the cursor and the VCI session to runTchgtCalcVierge.
void COM_Manager_REEL::runTchgtCalc(IdCard* p_pCard) {
    DEBUG_SCOPE("COM_Manager_REEL::runTchgtCalc");
    if (!p_pCard) return;
    auto l_pReponse = std::make_unique<StatusTchgtCalc>();
    const auto* l_pParam = dynamic_cast<const ParamTchgtCalc*>(p_pCard->request);
    if (!l_pParam) {
        Echec(*l_pReponse);
        p_pCard->answer = std::move(l_pReponse);
        return;
    }
    TypeOfCalculo l_Calculo;
    l_Calculo.Familly = l_pParam->calc_data.getNomFamilleTchgt();
    l_Calculo.AccurateType = l_pParam->calc_data.getNom();
    // This starting value is what the answer reports when a session cannot be opened and the
    // automaton never runs. l_sMots then stays empty.
    int l_iResultat = CAutomateTchgtCalc::RES_TELECHARGEMENT;
    std::string l_sMots;
    int l_bChange = 0;
    if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_Car.m_b16Voies, 0) &&
        EtablirSessionCalculo(l_Calculo, l_bChange, 1)) {
        std::unique_ptr<CAutomateTchgtCalc> l_pAutomate = CreerAutomateTchgtCalc("", "");
        l_iResultat = l_pAutomate->execute(handle_calculo_, l_pParam->calc_data, l_pParam->balise);
        l_pAutomate->getMotsStatut(l_sMots);
        Trace().Format("runTchgtCalc: automate -> %d, mots %s\n", l_iResultat, l_sMots.c_str());
        CGestionSTC* l_pStc = CGestionSTC::getInstance();
        if (l_pStc->isPerimetreEtendu()) PrendrePhoto(*l_pStc);
    } else {
        CSentenceExpander l_Message;
        l_Message.setTextFormat(2);
        l_Message.concatCodeAndSymbol(46484, '.');
        MessageBoxT2K(nullptr, "", "", "", l_Message.getText(), "", 4, "", -1);
    }
    // Only RES_OK gives a good status. The raw result and the status words are copied as well, so
    // the engine can still tell one failure from another.
    if (l_iResultat == CAutomateTchgtCalc::RES_OK)
        l_pReponse->status_1 = l_pReponse->status_2 = Status::_NO_ERROR;
    else
        Echec(*l_pReponse);
    l_pReponse->resultat = l_iResultat;
    l_pReponse->mots_statut = l_sMots;
    RestaurerRepertoire();
    p_pCard->answer = std::move(l_pReponse);
}

// ---------------------------------------------------------------------------------------------
// Request 57

void COM_Manager_REEL::runLancerTchgtCalcMultiple(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runLancerTchgtCalcMultiple");
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_TCHGTCALC_MULTIPLE, false);
    if (!l_pCard) return;
    const auto* l_pParam = dynamic_cast<const ParamTelechargementCalcMultiple*>(l_pCard->request);
    auto l_pReponse = std::make_unique<StatusTchgtCalcMultiple>();
    // The overall status fails only when the request, the VCI session or the vehicle session is
    // missing. The failure of a single ECU is reported in resultats and leaves this status good.
    l_pReponse->status_1 = l_pReponse->status_2 = Status::_NO_ERROR;
    const int l_bVCI = l_pParam ? PrendreSessionVCI() : 0;
    if (!l_bVCI) {
        Echec(*l_pReponse);
    } else if (!EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0)) {
        Echec(*l_pReponse);
    } else {
        const ParamTelechargementCalcMultiple& P = *l_pParam;
        // Each pass either appends exactly one result or leaves the loop, so resultats[i] belongs
        // to family i and the list may end early. Three families, the first not chosen, the second
        // downloaded and the third failed, give 0, 1, 2.
        for (int i = 0; i < P.nb_familles; ++i) {
            // Once the program is ending no other ECU is opened nor downloaded; the results stop
            // at the last ECU that was.
            if (rt::win::Quitting()) {
                Trace().Format("runLancerTchgtCalcMultiple: fin du programme, %d calculateurs laisses\n",
                               P.nb_familles - i);
                break;
            }
            const size_t u = static_cast<size_t>(i);
            // The default has to be -1 because 0 is an accepted state. An ECU beyond the end of
            // etats gets -1, fails the test below and is recorded as kNonChoisi instead of being
            // downloaded.
            const int l_iEtat = Entree<int16_t>(P.etats, u, -1);
            if (Entree<int16_t>(P.telechargeables, u) != 1 || (l_iEtat != 0 && l_iEtat != 1)) {
                l_pReponse->resultats.push_back(kNonChoisi);
                continue;
            }
            const std::string l_sNom = Entree(P.noms, u);
            TypeOfCalculo l_Calculo;
            // The session is opened on the family's name with a prefix: "BMF" becomes "TELE_BMF".
            // The same prefixed name is given to the automaton through l_Data.
            l_Calculo.Familly = "TELE_" + Entree(P.familles, u);
            l_Calculo.AccurateType = l_sNom;
            int l_bChange = 0;
            // A session that cannot be opened costs only this ECU: kEchec keeps its place in the
            // results and the loop goes on to the next one.
            if (!EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
                Trace() << "runLancerTchgtCalcMultiple: session " << l_Calculo.Familly << " impossible\n";
                l_pReponse->resultats.push_back(kEchec);
                continue;
            }
            std::unique_ptr<CAutomateTchgtCalcRefonte_phase2> l_pAutomate =
                CreerAutomateTchgtCalcRefonte(TitreOutil(), "", 1);
            CCalcData l_Data;
            l_Data.setNom(l_sNom);
            l_Data.setNomFamille(l_Calculo.Familly);
            l_Data.setRefHard(Entree(P.refs_hard, u));
            l_Data.setFileName("");
            l_Data.SetCalcGdC(1);
            // The request carries no kind of download here, unlike request 52, so it is looked up
            // for each ECU. The kind is read again after the run to choose the acknowledgement
            // method.
            TelechargeabiliteCalc(l_Data, l_sNom);
            // The acknowledgement is this ECU's, never the one an earlier ECU left.
            delete l_pStc->m_pAckInfo;
            // The pointer is cleared because the next pass deletes it again; left dangling, it
            // would be freed twice.
            l_pStc->m_pAckInfo = nullptr;
            const int l_iResultat =
                l_pAutomate->execute(handle_calculo_, l_Data, "TELECHARGEMENT", P.m_Car.NameOf, NomInterne, P.vin);
            Trace().Format("runLancerTchgtCalcMultiple %d: %s -> %d\n", i, l_sNom.c_str(), l_iResultat);
            // A run that the program's end cut before it came to an outcome did nothing to
            // acknowledge nor to report: the results stop before it.
            if (l_pAutomate->isInterrompu()) {
                Trace().Format("runLancerTchgtCalcMultiple %d: interrompu avant toute issue\n", i);
                // The break skips the restoring at the end of the loop body, so it is done here
                // first.
                RestaurerRepertoire();
                break;
            }
            if (l_pStc->isPerimetreEtendu()) {
                PrendrePhoto(*l_pStc);
                // The local repair comes first, and the GdC handler is used only without one.
                // Within the local repair, the CAL kind goes to AckPhotoL16 and every other kind
                // to AckPhotoL10.
                if (ReparationLocale* l_pRepar = l_pStc->m_oReparationLocale) {
                    if (l_Data.getTelechargeabilite() == CCalcData::CALC_TCHGEABLE_CAL)
                        l_pRepar->AckPhotoL16(l_pStc->m_pAckInfo, l_pStc->m_pPhotoInfo);
                    else
                        l_pRepar->AckPhotoL10(l_pStc->m_pAckInfo, l_pStc->m_pPhotoInfo);
                } else if (l_pStc->m_oGdCHandler) {
                    if (GdCHandle* l_pHandle = l_pStc->m_oGdCHandler->getGdCHandle(0, 0))
                        l_pHandle->AckPhoto(l_pStc->m_pAckInfo, l_pStc->m_pPhotoInfo);
                }
                // The transfer screen is shown around Basket::execute, which runs after each ECU
                // and before the next one is opened.
                l_pStc->showEcranTransfert();
                Basket::execute();
                l_pStc->hideEcranTransfert();
            }
            PoserTouche(*l_pReponse, l_pAutomate->getToucheSortie());
            if (l_iResultat == CAutomateTchgtCalcRefonte_phase2::RES_OK)
                l_pReponse->resultats.push_back(kTelecharge);
            else if (l_iResultat == kRefonteParametresKO)
                l_pReponse->resultats.push_back(kParametresKO);
            else
                l_pReponse->resultats.push_back(kEchec);
            RestaurerRepertoire();
            l_pAutomate.reset();
            // The wait cursor is set again for the next ECU; Repondre brings the normal one back
            // at the end.
            SourisAttente();
        }
    }
    // The link's records belong to this run only, whatever happened: they never reach the next one.
    l_pStc->fermerConnexionInternet();
    // Every path past the card check reaches this point, failed sessions included. l_pStc must not
    // be used after this call.
    CGestionSTC::freeInstance();
    LibererSessionVCI(l_bVCI);
    Repondre(l_pCard, std::move(l_pReponse));
}
