// The ECU information run-methods of the real manager: the identity and the software description
// of an ECU read before a download (requests 53, 68 and 70).
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"
#include "download/CAutomateTchgtCalcRefonte_phase1.h"
#include "download/CCalcGetInfo.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/RefCalc.h"
#include "runtime/debug.h"
#include "runtime/text.h"

#include <cstdio>

namespace {

// Reads an ECU's identity and software description and answers the waiting request cards. For the
// plain request, the protocol is fetched first, then the software record; the protocol picks the
// byte layout that turns the record into CCalcData fields, and these are merged into the ECU data
// sent with the request. The vehicle-specific requests share one method that opens its sessions
// itself and hands the reading to a reader class. Both paths work through the manager's
// handle_calculo_, take the VCI session before talking to the vehicle and release it before
// Repondre sends the answer.
DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// The two items CalcGetInfo accepts; another number is refused before the DLL is called.
constexpr int kInfoProtocole = 4;
constexpr int kInfoLogiciel = 5;

std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

// The byte offsets of the software record's fields in one layout.
struct Disposition {
    // nbTchgt must stay the largest offset, because the length check tests it alone. Layout B is
    // layout A moved down by 4 for each field.
    size_t fournisseur, systeme, application, version, edition, site, nbTchgt;
};
// "QLM2000" and "DIAGONCAN".
constexpr Disposition kDispositionA{14, 15, 19, 20, 21, 26, 30};
// Every other protocol.
constexpr Disposition kDispositionB{10, 11, 15, 16, 17, 22, 26};

// Two digits and the terminator fill the three characters exactly: 0x0A gives "0A".
std::string Hexa(unsigned char p_cOctet) {
    char l_sTexte[3];
    std::snprintf(l_sTexte, sizeof l_sTexte, "%02X", p_cOctet);
    return l_sTexte;
}

} // namespace

// Returns false without touching p_Status when the record is too short, so the caller has to set
// the error statuses.
bool ecuinfo::LireEnregistrementLogiciel(const std::string& p_sProtocole, const std::string& p_sEnregistrement,
                                         StatusCalcGetInfo& p_Status) {
    // The match is exact, so the same name in another case would take layout B.
    const bool l_bA = p_sProtocole == "QLM2000" || p_sProtocole == "DIAGONCAN";
    const Disposition& d = l_bA ? kDispositionA : kDispositionB;
    // The last byte read is the download count.
    if (p_sEnregistrement.size() <= d.nbTchgt) {
        // Layout A needs at least 31 bytes and layout B at least 27.
        Trace().Format("Enregistrement logiciel trop court: %zu octets\n", p_sEnregistrement.size());
        return false;
    }
    // The cast keeps high bytes positive: 0xFF reads as 255, not as -1 where char is signed.
    auto Octet = [&](size_t i) { return static_cast<unsigned char>(p_sEnregistrement[i]); };
    CCalcData& l_Data = p_Status.calc_data;
    l_Data.setFournisseur(Hexa(Octet(d.fournisseur)));
    l_Data.setSysteme(Hexa(Octet(d.systeme)));
    l_Data.setApplication(Hexa(Octet(d.application)));
    l_Data.setVersion(Hexa(Octet(d.version)));
    // The edition spans two bytes, the first one leading: 0x12 then 0x34 gives "1234".
    l_Data.setEdition(Hexa(Octet(d.edition)) + Hexa(Octet(d.edition + 1)));
    l_Data.setSite(Hexa(Octet(d.site)));
    l_Data.setNbTchgt(Octet(d.nbTchgt));
    return true;
}

// Starts the read, waits for its status, which also gives the size, then copies the result out. An
// empty optional means failure, while a successful read of zero bytes returns an empty string.
std::optional<std::string> COM_Manager_REEL::CalcGetInfo(int32_t p_hCalculo, int p_iItem) {
    if (p_iItem != kInfoProtocole && p_iItem != kInfoLogiciel) return std::nullopt;
    const int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalculo, p_iItem, nullptr, -1);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    if (Attendre_Statut_Com(l_hInfo, l_Stats, &l_iTaille) == 0 || l_Stats.com != 0) return std::nullopt;
    // A negative size would become a huge value in the cast to size_t below.
    if (l_iTaille < 0) l_iTaille = 0;
    // The spare byte keeps the buffer non-empty for a size of 0; the resize after GetResult drops
    // it again.
    std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
    if (g_ComDllHandler.GetResult(l_hInfo, l_Buffer.data(), l_iTaille) == 0) return std::nullopt;
    l_Buffer.resize(static_cast<size_t>(l_iTaille));
    return l_Buffer;
}

// Always returns an object; failure shows only in its two statuses. It opens no session and reads
// through the current handle_calculo_, so callers must set up the ECU session first.
std::unique_ptr<StatusCalcGetInfo> COM_Manager_REEL::RecupererInfosCalc() {
    DEBUG_SCOPE("COM_Manager_REEL::RecupererInfosCalc");
    SourisAttente();
    auto l_pStatus = std::make_unique<StatusCalcGetInfo>();
    bool l_bLu = false;
    // Without an ECU session there is nothing to ask.
    if (handle_calculo_ != 0) {
        if (std::optional<std::string> l_sProtocole = CalcGetInfo(handle_calculo_, kInfoProtocole)) {
            // Cuts the text at its first null byte. An answer of "QLM2000" plus a terminator has 8
            // bytes and would otherwise not equal the 7-character name.
            const std::string l_sTexte(l_sProtocole->c_str());
            Trace().Format("Protocole: %s\n", l_sTexte.c_str());
            // The record is passed on at its full length, since its bytes are binary and may
            // include zeros.
            if (std::optional<std::string> l_sEnregistrement = CalcGetInfo(handle_calculo_, kInfoLogiciel))
                l_bLu = ecuinfo::LireEnregistrementLogiciel(l_sTexte, *l_sEnregistrement, *l_pStatus);
        }
    }
    if (!l_bLu) l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    SourisNormale();
    return l_pStatus;
}

void COM_Manager_REEL::runCalcGetInfo(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runCalcGetInfo");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_CALCGETINFO, false);
    if (!l_pCard) return;
    // A request of another type gives null here and is answered with _MISFUNCTION below.
    auto* l_pParam = dynamic_cast<ParamCalcGetInfo*>(l_pCard->request);
    // A road that chose no ECU has none to read: the vehicle is not asked, and the answer says why.
    const std::string& l_sFamilleDemandee = l_pParam ? l_pParam->m_Calculo.Familly : std::string();
    if (l_pParam && handle_calculo_ == 0 &&
        (l_sFamilleDemandee.empty() || rt::EqualNoCase(l_sFamilleDemandee, "ALL"))) {
        Trace() << "runCalcGetInfo: aucun calculateur choisi, rien n'est lu\n";
        // The VCI session has not been taken yet, so this return has none to release.
        auto l_pStatus = std::make_unique<StatusCalcGetInfo>();
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        l_pStatus->sans_calculateur = 1;
        Repondre(l_pCard, std::move(l_pStatus));
        return;
    }
    // The session is tried only when the parameters exist, and a failed attempt is not released.
    if (!l_pParam || !PrendreSessionVCI()) {
        auto l_pStatus = std::make_unique<StatusCalcGetInfo>();
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        Repondre(l_pCard, std::move(l_pStatus));
        return;
    }
    // The ECU of the session already open: this request opens none.
    std::unique_ptr<StatusCalcGetInfo> l_pStatus = RecupererInfosCalc();
    // A reference into the answer: what is written here is what Repondre sends, and it must not be
    // used after the move.
    CCalcData& l_Data = l_pStatus->calc_data;
    l_Data.setRefHard("");
    l_Data.setRefSoft("");
    // The engine's ECU data with the software description read from the ECU.
    const CCalcData l_Lu = l_Data;
    // This replaces the whole object, which is why the values just read were copied to l_Lu first.
    l_Data = l_pParam->m_oCalcInfo;
    // The fields read from the ECU go back over those of the request. After a failed read they are
    // the values of a fresh answer, which already carries _MISFUNCTION.
    l_Data.setFournisseur(l_Lu.getFournisseur());
    l_Data.setSysteme(l_Lu.getSysteme());
    l_Data.setApplication(l_Lu.getApplication());
    l_Data.setVersion(l_Lu.getVersion());
    l_Data.setEdition(l_Lu.getEdition());
    l_Data.setNbTchgt(l_Lu.getNbTchgt());
    l_Data.setSite(l_Lu.getSite());

    // A blank body controller is checked before its download.
    const std::string& l_sFamille = l_pParam->m_oCalcInfo.getNomFamille();
    if ((l_pParam->m_Balise == GivenParam::TCHGT_CALC_DISTANCE_REFONTE ||
         l_pParam->m_Balise == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET) &&
        (l_sFamille == "BMF" || l_sFamille == "TELE_BMF")) {
        int l_bChange = 0;
        // The vehicle session comes before the ECU session, and the second is not tried if the
        // first fails.
        if (!EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) ||
            !EtablirSessionCalculo(l_pParam->m_Calculo, l_bChange, 0)) {
            l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        } else {
            CAutomateTchgtCalcRefonte_phase1 l_Phase1(TitreOutil(), "");
            if (l_Phase1.execute(handle_calculo_, l_Data) != 1) {
                l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
                // Tells a failed phase 1 apart from a session that could not be opened.
                l_pStatus->echec_phase1 = 1;
            }
            SourisAttente();
        }
    }

    // The extended perimeter also sends the ECU's references.
    if (l_pParam->mode_etendu) {
        // Works on a copy, so the family name in the request stays as it was.
        TypeOfCalculo l_Calculo = l_pParam->m_Calculo;
        // Drops the five characters of the prefix: "TELE_BMF" becomes "BMF".
        if (l_Calculo.Familly.find("TELE_") != std::string::npos) l_Calculo.Familly = l_Calculo.Familly.substr(5);
        std::string l_sRefHard, l_sRefSoft;
        int l_bLu = 0;
        int l_bChange = 0;
        if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) &&
            EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
            CUtilRefCalc l_Calc(NomInterne);
            if (isFonctionDisponible("IDENTIF_GC"))
                l_bLu = l_Calc.getRef_TlcdgGC(handle_calculo_, l_sRefHard, l_sRefSoft);
            // The second method runs only if the first left both references empty; a single one is
            // enough to skip it.
            if (l_sRefHard.empty() && l_sRefSoft.empty()) {
                if (isFonctionDisponible("IDENTIF_TLCDG2")) {
                    l_bLu = l_Calc.getRef_Tlcdg2(handle_calculo_, l_sRefHard, l_sRefSoft);
                } else {
                    // Cancels a success reported by the first method when it brought no reference.
                    l_bLu = 0;
                }
            }
        }
        // A failed read may have filled one of the texts, so both are emptied. The statuses are
        // left alone: missing references do not fail the request.
        if (!l_bLu) {
            l_sRefHard.clear();
            l_sRefSoft.clear();
        }
        l_Data.setRefHard(l_sRefHard);
        l_Data.setRefSoft(l_sRefSoft);
    }

    LibererSessionVCI(1);
    Repondre(l_pCard, std::move(l_pStatus));
}

void COM_Manager_REEL::runCalcGetInfoFIAT(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_CALCGETINFO_FIAT, false);
    if (!l_pCard) return;
    runCalcGetInfoVeh(1, l_pCard, dynamic_cast<ParamCalcGetInfo*>(l_pCard->request), new StatusCalcGetInfoFIAT);
}

void COM_Manager_REEL::runCalcGetInfoMMC(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_CALCGETINFO_MMC, false);
    if (!l_pCard) return;
    runCalcGetInfoVeh(2, l_pCard, dynamic_cast<ParamCalcGetInfo*>(l_pCard->request), new StatusCalcGetInfoMMC);
}

// Takes ownership of p_pStatus, whose derived type the caller has chosen, and answers the card on
// every path, including null parameters.
void COM_Manager_REEL::runCalcGetInfoVeh(int p_iType, IdCard* p_pCard, ParamCalcGetInfo* p_pParam,
                                         StatusCalcGetInfo* p_pStatus) {
    DEBUG_SCOPE("COM_Manager_REEL::runCalcGetInfoVeh");
    std::unique_ptr<StatusCalcGetInfo> l_pStatus(p_pStatus);
    SourisAttente();
    bool l_bOk = false;
    if (p_pParam && l_pStatus && PrendreSessionVCI()) {
        int l_bChange = 0;
        if (EtablirSessionVehicule(p_pParam->m_Car, p_pParam->m_b16Voies, 0) &&
            EtablirSessionCalculo(p_pParam->m_Calculo, l_bChange, 0)) {
            std::unique_ptr<CCalcGetInfo> l_pLecteur;
            const std::string& l_sVehicule = p_pParam->m_Car.m_sInternalName;
            const std::string& l_sFamille = p_pParam->m_Calculo.Familly;
            const std::string& l_sCalculo = p_pParam->m_Calculo.AccurateType;
            if (p_iType == 1)
                l_pLecteur = std::make_unique<CCalcGetInfoFIAT>(handle_calculo_, l_sVehicule, l_sFamille, l_sCalculo);
            else if (p_iType == 2)
                l_pLecteur = std::make_unique<CCalcGetInfoMMC>(handle_calculo_, l_sVehicule, l_sFamille, l_sCalculo);
            // An unknown p_iType leaves no reader, so the answer is _MISFUNCTION.
            if (l_pLecteur) l_bOk = l_pLecteur->execute(l_pStatus->calc_data) == CCalcGetInfo::LU;
        }
        // Placed inside the block so that only a session really taken is released.
        LibererSessionVCI(1);
    }
    if (!l_pStatus) l_pStatus = std::make_unique<StatusCalcGetInfo>();
    l_pStatus->status_1 = l_pStatus->status_2 = l_bOk ? Status::_NO_ERROR : Status::_MISFUNCTION;
    Repondre(p_pCard, std::move(l_pStatus));
}
