// The reference readers and the run-methods of requests 63 and 73.
#include "managers/RefCalc.h"

#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"
#include "db/fault_tchgt.h"
#include "managers/COM_Manager_REEL.h"
#include "runtime/debug.h"
#include "vehicle/veholink_ecu.h"

#include <cstring>

namespace {

// Turns the text answers of an ECU's identification functions into a hardware and a software
// reference, and serves the two requests that ask for them. A reading runs a library function,
// waits for it, fetches its text, cuts the "$" descriptors out and, for the three-number form,
// chooses among the numbers by the way the ECU is downloaded. That choice needs the ECU's name and
// family, so they are read into the CUtilRefCalc object first. The run-methods open the vehicle
// session before the ECU session, write the references into the request itself, give the VCI
// session back and then answer the card.
DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// Information items of an ECU session.
constexpr T_COM_CalcInfo kInfoNomCalculo = 8;
constexpr T_COM_CalcInfo kInfoCodeFamille = 13;

// A short information text of the library (at most 20 characters): false when the query could
// not be started or did not end.
bool LireInfoCourte(int32_t p_hCalculo, T_COM_CalcInfo p_iItem, std::string& p_sTexte) {
    const int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalculo, p_iItem, "", -1);
    if (l_hInfo == 0) return false;
    // The query is waited for before its result is fetched.
    T_CMStats l_Stats;
    if (Attendre_Statut_Com(l_hInfo, l_Stats, nullptr) == 0) return false;
    char l_Buffer[21];
    // The buffer is zeroed and one byte longer than the 20 asked for, so the text is always
    // terminated. The fetch's result is not tested: a fetch that writes nothing gives true with an
    // empty text, which is why both callers also test for emptiness.
    std::memset(l_Buffer, 0, sizeof l_Buffer);
    g_ComDllHandler.GetResult(l_hInfo, l_Buffer, 20);
    l_Buffer[20] = '\0';
    p_sTexte = l_Buffer;
    return true;
}

// The comparison is exact: an empty type, or one in another case, counts as not downloaded.
bool EstTelechargement(const std::string& p_sType) {
    return p_sType == "ULP" || p_sType == "CAL" || p_sType == "ULP_CAL";
}

} // namespace

int ecuinfo::LireRefHS(const std::string& p_sTexte, std::string& p_sRefHard, std::string& p_sRefSoft,
                       const std::string& p_sRefSoftAbsente) {
    // Only the hardware descriptor decides the return value. A software reference of 9 characters
    // is replaced by p_sRefSoftAbsente while the method still returns 1.
    const int l_bTrouve = CUtilRefCalc::extractTag("$RH$", p_sTexte, p_sRefHard);
    if (!CUtilRefCalc::extractTag("$RS$", p_sTexte, p_sRefSoft) || p_sRefSoft.size() != 10)
        p_sRefSoft = p_sRefSoftAbsente;
    return l_bTrouve;
}

bool ecuinfo::LireTroisNumeros(const std::string& p_sTexte, std::string& p_sNumQLM, std::string& p_sNumCompl,
                               std::string& p_sNumULP) {
    // The && chain stops at the first missing number, so the later outputs keep what the caller
    // had in them. Both callers pass fresh strings and drop them on false.
    return CUtilRefCalc::extractTag("$NQLM$", p_sTexte, p_sNumQLM) &&
           CUtilRefCalc::extractTag("$NCOMPL$", p_sTexte, p_sNumCompl) &&
           CUtilRefCalc::extractTag("$NULP$", p_sTexte, p_sNumULP);
}

void ecuinfo::ChoisirRefHS(int p_bTele, const std::string& p_sNumQLM, const std::string& p_sNumCompl,
                           const std::string& p_sNumULP, std::string& p_sRefHard, std::string& p_sRefSoft) {
    // The complementary number, when valid, takes the place of one of the others. Not downloaded:
    // it replaces the QLM number as hardware reference. Downloaded with a valid ULP number: the
    // same, and ULP is the software reference. Downloaded without one: QLM stays the hardware
    // reference and the complement becomes the software one. With QLM 9641112280, complement
    // 9651234580 and ULP FFFFFFFFFF, a downloaded ECU gives 9641112280 and 9651234580.
    const bool l_bComplValide = CUtilRefCalc::isRefValid(p_sNumCompl) != 0;
    if (!p_bTele) {
        p_sRefHard = l_bComplValide ? p_sNumCompl : p_sNumQLM;
        p_sRefSoft.clear();
    } else if (CUtilRefCalc::isRefValid(p_sNumULP)) {
        p_sRefHard = l_bComplValide ? p_sNumCompl : p_sNumQLM;
        p_sRefSoft = p_sNumULP;
    } else {
        p_sRefHard = p_sNumQLM;
        p_sRefSoft = l_bComplValide ? p_sNumCompl : std::string();
    }
}

// ---------------------------------------------------------------------------------------------
// CUtilRefCalc

bool CUtilRefCalc::LireResultat(int32_t p_hCalculo, const char* p_sFonction, std::string& p_sTexte) {
    // Emptied first, so that every failure below leaves no text from an earlier reading.
    p_sTexte.clear();
    const int32_t l_hFonction = g_ComDllHandler.CalcExecFunc(p_hCalculo, p_sFonction, "", 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    // A size of 0 or less is refused before the cast to size_t, where a negative value would
    // become a huge length.
    if (Attendre_Statut_Com(l_hFonction, l_Stats, &l_iTaille) == 0 || l_iTaille <= 0) return false;
    std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
    if (g_ComDllHandler.GetResult(l_hFonction, l_Buffer.data(), l_iTaille) == 0) return false;
    // The spare byte is cut off again, so the string holds just the bytes announced. A zero byte
    // inside them stays in the text, although the trace below stops at it.
    l_Buffer.resize(static_cast<size_t>(l_iTaille));
    p_sTexte = std::move(l_Buffer);
    Trace().Format("%s: %s\n", p_sFonction, p_sTexte.c_str());
    return true;
}

int CUtilRefCalc::extractTag(const std::string& p_sDescripteur, const std::string& p_sTexte, std::string& p_sValeur) {
    return COM_Manager::ExtractTag(p_sDescripteur, p_sTexte, p_sValeur);
}

int CUtilRefCalc::isRefValid(const std::string& p_sRef) {
    // The six characters are searched anywhere in the reference: 9600000012 is invalid because of
    // its run of six zeros, while 960000012, with five, is valid. Only upper-case F counts.
    return p_sRef.find("000000") == std::string::npos && p_sRef.find("FFFFFF") == std::string::npos ? 1 : 0;
}

int CUtilRefCalc::isCalcTele() {
    FDB_TCHGT l_Tchgt;
    std::string l_sType;
    // The lookup uses the name and family held in this object, so they must be filled before the
    // call, as getRef_TlcdgGC and GetRef_GdC do. No download type found means not downloaded.
    if (!l_Tchgt.getTypeTelechargement(m_sNomInterne, m_sNomCalculo, m_sFamille, l_sType)) return 0;
    return EstTelechargement(l_sType) ? 1 : 0;
}

void CUtilRefCalc::searchRefHS(const std::string& p_sNumQLM, const std::string& p_sNumCompl,
                               const std::string& p_sNumULP, std::string& p_sRefHard, std::string& p_sRefSoft) {
    // Calls isCalcTele afresh for each choice; nothing is remembered between two calls.
    ecuinfo::ChoisirRefHS(isCalcTele(), p_sNumQLM, p_sNumCompl, p_sNumULP, p_sRefHard, p_sRefSoft);
    Trace().Format("searchRefHS: RH '%s' RS '%s'\n", p_sRefHard.c_str(), p_sRefSoft.c_str());
}

int CUtilRefCalc::getRef_Tlcdg2(int32_t p_hCalculo, std::string& p_sRefHard, std::string& p_sRefSoft) {
    DEBUG_SCOPE("CUtilRefCalc::getRef_Tlcdg2");
    p_sRefHard.clear();
    p_sRefSoft.clear();
    std::string l_sTexte;
    if (!LireResultat(p_hCalculo, "IDENTIF_TLCDG2", l_sTexte)) return 0;
    // The substitute is empty here, unlike in GetRef_GdC: a missing software reference leaves no
    // marker and does not turn the result into a failure.
    return ecuinfo::LireRefHS(l_sTexte, p_sRefHard, p_sRefSoft, "");
}

int CUtilRefCalc::getRef_TlcdgGC(int32_t p_hCalculo, std::string& p_sRefHard, std::string& p_sRefSoft) {
    DEBUG_SCOPE("CUtilRefCalc::getRef_TlcdgGC");
    p_sRefHard.clear();
    p_sRefSoft.clear();
    std::string l_sTexte;
    if (!LireResultat(p_hCalculo, "IDENTIF_GC", l_sTexte)) return 0;
    CUtilCOM l_Com;
    // The results of these two reads are not tested: after a failed one the choice goes on with
    // what the members already held, empty in a new object.
    l_Com.getNomCalculo(p_hCalculo, m_sNomCalculo);
    l_Com.getNomFamille(*this, p_hCalculo, m_sFamille);
    std::string l_sQLM, l_sCompl, l_sULP;
    // Both references were emptied above, so a missing number returns 0 without leaving half a
    // result.
    if (!ecuinfo::LireTroisNumeros(l_sTexte, l_sQLM, l_sCompl, l_sULP)) return 0;
    searchRefHS(l_sQLM, l_sCompl, l_sULP, p_sRefHard, p_sRefSoft);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CAutomateRefCalc

int CAutomateRefCalc::GetRef_GdC(CUtilRefCalc& p_Calc, int32_t p_hCalculo, std::string& p_sRefHard,
                                 std::string& p_sRefSoft, std::string& p_sNomCalculo) {
    DEBUG_SCOPE("CAutomateRefCalc::GetRef_GdC");
    p_sRefHard.clear();
    p_sRefSoft.clear();
    std::string l_sTexte;
    if (!CUtilRefCalc::LireResultat(p_hCalculo, "IDENTIF_GC", l_sTexte)) return 0;
    CUtilCOM l_Com;
    l_Com.getNomCalculo(p_hCalculo, p_sNomCalculo);
    // The name is copied into p_Calc because isCalcTele looks there, not at the caller's variable.
    p_Calc.m_sNomCalculo = p_sNomCalculo;
    l_Com.getNomFamille(p_Calc, p_hCalculo, p_Calc.m_sFamille);
    // Becomes 0 only when "$RH$" is missing; the "$RS$ABSENT" marker alone still counts as a
    // successful reading.
    int l_iResultat = 1;
    bool l_bCalibration = false;
    {
        // The block ends the life of this object before searchRefHS, through isCalcTele, makes one
        // of its own.
        FDB_TCHGT l_Tchgt;
        l_bCalibration = l_Tchgt.getCalibration(p_Calc.m_sNomInterne);
    }
    if (l_bCalibration) {
        std::string l_sQLM, l_sCompl, l_sULP;
        if (!ecuinfo::LireTroisNumeros(l_sTexte, l_sQLM, l_sCompl, l_sULP)) return 0;
        p_Calc.searchRefHS(l_sQLM, l_sCompl, l_sULP, p_sRefHard, p_sRefSoft);
        return 1;
    }
    // A software reference missing or malformed marks an ECU that is not downloaded.
    if (!ecuinfo::LireRefHS(l_sTexte, p_sRefHard, p_sRefSoft, "$RS$ABSENT")) l_iResultat = 0;
    return l_iResultat;
}

// ---------------------------------------------------------------------------------------------
// CUtilCOM

int CUtilCOM::getNomCalculo(int32_t p_hCalculo, std::string& p_sNomCalculo) {
    std::string l_sNom;
    // Read into a local text, so a query that fails leaves the caller's name as it was.
    if (!LireInfoCourte(p_hCalculo, kInfoNomCalculo, l_sNom)) return 0;
    p_sNomCalculo = l_sNom;
    return p_sNomCalculo.empty() ? 0 : 1;
}

int CUtilCOM::getNomFamille(CUtilRefCalc& p_Calc, int32_t p_hCalculo, std::string& p_sFamille) {
    std::string l_sCode;
    if (!LireInfoCourte(p_hCalculo, kInfoCodeFamille, l_sCode) || l_sCode.empty()) return 0;
    FDB_IEA l_Iea;
    // The ECU's code is looked up together with the vehicle's internal name, so p_Calc must have
    // been built with the right one.
    l_Iea.CorrespondanceNomFamille(l_sCode, p_Calc.m_sNomInterne);
    p_sFamille = l_Iea.getFamille();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Requests 63 and 73

void COM_Manager_REEL::runGetRefHardSoft(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runGetRefHardSoft");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_GETREFHARD_SOFT, false);
    if (!l_pCard) return;
    auto* l_pParam = dynamic_cast<ParamGetRefHard_Soft*>(l_pCard->request);
    auto l_pStatus = std::make_unique<StatusGetRefHard_Soft>();
    // The request type is tested first, so no VCI session is taken for a card that cannot be
    // served. This early answer gives nothing back, since nothing was taken.
    if (!l_pParam || !PrendreSessionVCI()) {
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        Repondre(l_pCard, std::move(l_pStatus));
        return;
    }
    // 2 marks a failed reading of the references. The extended part below neither sets nor clears
    // it, so its outcome does not change the status answered.
    int l_iErreur = 0;
    std::string l_sRefHard, l_sRefSoft;
    int l_bChange = 0;
    if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) &&
        EtablirSessionCalculo(l_pParam->m_Calculo, l_bChange, 0)) {
        // Lives for this reading only; it starts from the manager's internal name, which request
        // 60 can replace.
        CUtilRefCalc l_Calc(NomInterne);
        // The function with two descriptors is preferred; "IDENTIF_GC" is read only when the other
        // is not reported as available.
        const int l_iLu = isFonctionDisponible("IDENTIF_TLCDG2") == 1
                              ? l_Calc.getRef_Tlcdg2(handle_calculo_, l_sRefHard, l_sRefSoft)
                              : l_Calc.getRef_TlcdgGC(handle_calculo_, l_sRefHard, l_sRefSoft);
        if (l_iLu == 0) l_iErreur = 2;
    } else {
        l_iErreur = 2;
    }

    if (l_pParam->mode_etendu) {
        // A copy, because the family is changed below and the request's own ECU is needed again at
        // the end.
        TypeOfCalculo l_Calculo = l_pParam->m_Calculo;
        std::string l_sFamille;
        // The prefix is searched anywhere in the family, so it is not added twice: "ABR" becomes
        // "TELE_ABR", and "TELE_ABR" stays as it is.
        if (l_Calculo.Familly.find("TELE_") == std::string::npos) {
            l_Calculo.Familly = "TELE_" + l_Calculo.Familly;
            l_sFamille = l_Calculo.Familly;
        }
        bool l_bCopie = false;
        if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) &&
            EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
            std::unique_ptr<Status> l_pZone(
                Execute_Fonction_Com(handle_calculo_, l_sFamille, "LECTUREZIFLASH", IdCard::_STRINGS, nullptr, 0));
            // The cast of a null answer or of another answer type gives null, which leads to the
            // blank data below rather than to a read of missing lines.
            const auto* l_pLignes = dynamic_cast<const StatusStrings*>(l_pZone.get());
            const std::string* l_pPremiere =
                l_pLignes && l_pLignes->strings.GetItemsInContainer() > 0 ? l_pLignes->strings[0] : nullptr;
            // The function can end without error and still answer "ARRET" or "ERREUR" as its first
            // line, so the text is tested as well as the status.
            if (l_pZone && l_pZone->status_1 == Status::_NO_ERROR && l_pPremiere && *l_pPremiere != "ARRET" &&
                *l_pPremiere != "ERREUR") {
                std::unique_ptr<StatusCalcGetInfo> l_pInfo = RecupererInfosCalc();
                CCalcSoftData& l_Soft = l_pStatus->calc_data;
                const CCalcData& l_Lu = l_pInfo->calc_data;
                l_Soft.setFournisseur(l_Lu.getFournisseur());
                l_Soft.setSysteme(l_Lu.getSysteme());
                l_Soft.setApplication(l_Lu.getApplication());
                l_Soft.setVersion(l_Lu.getVersion());
                l_Soft.setEdition(l_Lu.getEdition());
                l_bCopie = true;
            }
        }
        // Covers a session that did not open as well as a refused zone read: the five fields are
        // then explicitly empty.
        if (!l_bCopie) {
            CCalcSoftData& l_Soft = l_pStatus->calc_data;
            l_Soft.setFournisseur("");
            l_Soft.setSysteme("");
            l_Soft.setApplication("");
            l_Soft.setVersion("");
            l_Soft.setEdition("");
        }
        // The request's own ECU again.
        if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0))
            EtablirSessionCalculo(l_pParam->m_Calculo, l_bChange, 0);
    }

    // Released only now, since the extended part also talks to the ECU.
    LibererSessionVCI(1);
    // The references travel back in the request, not in the status, and must be there before
    // Repondre. After a failed reading they hold whatever was read up to then, possibly nothing.
    l_pParam->m_sRefHard = l_sRefHard;
    l_pParam->m_sRefSoft = l_sRefSoft;
    if (l_iErreur == 2) l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    Repondre(l_pCard, std::move(l_pStatus));
}

void COM_Manager_REEL::runGetRefHardSoftMMC(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runGetRefHardSoftMMC");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_GETREFHARD_SOFT_MMC, false);
    if (!l_pCard) return;
    auto* l_pParam = dynamic_cast<ParamGetRefHard_Soft_MMC*>(l_pCard->request);
    auto l_pStatus = std::make_unique<StatusGetRefHard_Soft_MMC>();
    int l_bOk = 0;
    if (l_pParam && PrendreSessionVCI()) {
        std::string l_sRefHard, l_sRefSoft, l_sPartNumber, l_sVIN;
        int l_bChange = 0;
        if (EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0) &&
            EtablirSessionCalculo(l_pParam->m_Calculo, l_bChange, 0)) {
            ExFncIdentificationMMC l_Identification;
            InfosCalculateur l_Infos(l_pParam->m_Calculo.Familly);
            // The ECU handle goes into l_Infos before l_Infos is given to the context, and both
            // steps come before execute.
            l_Infos.setHandleCalculateur(handle_calculo_);
            ContexteCom l_Contexte;
            l_Contexte.setInfosCalc(l_Infos);
            if (l_Identification.execute()) {
                l_sPartNumber = l_Identification.getPartNumber();
                l_sVIN = l_Identification.getVIN();
                Trace().Format("IdentificationMMC: '%s' '%s'\n", l_sPartNumber.c_str(), l_sVIN.c_str());
                // Only a part number of exactly 10 characters is split, 8 for the hardware and 2
                // for the software: "8631A12345" gives "8631A123" and "45". With another length
                // both references stay empty and the request fails, but the part number and the
                // VIN are still handed back.
                if (l_sPartNumber.size() == 10) {
                    l_sRefHard = l_sPartNumber.substr(0, 8);
                    l_sRefSoft = l_sPartNumber.substr(8);
                    l_bOk = 1;
                }
            }
        }
        LibererSessionVCI(1);
        // Written on failure too, so values from an earlier use of the request do not remain. When
        // no VCI session was obtained, the request is left untouched.
        l_pParam->m_sRefHard = l_sRefHard;
        l_pParam->m_sRefSoft = l_sRefSoft;
        l_pParam->part_number = l_sPartNumber;
        l_pParam->vin_calculo = l_sVIN;
    }
    l_pStatus->status_1 = l_pStatus->status_2 = l_bOk ? Status::_NO_ERROR : Status::_MISFUNCTION;
    Repondre(l_pCard, std::move(l_pStatus));
}
