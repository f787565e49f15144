/*
 * Holds the one ECU the library works on and runs three queries against it.
 * ContexteCom::setInfosCalc must therefore come before any execute(), which takes the session
 * handle from that shared object. Two queries get their answer straight from the driver call,
 * while the coding starts a function, waits for its end, then fetches the result bytes.
 */
#include "vehicle/veholink_ecu.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "vehicle/operation_wait.h"

#include <algorithm>

namespace {
InfosCalculateur& Contexte() {
    static InfosCalculateur courant;
    return courant;
}
} // namespace

const InfosCalculateur& InfosCalculateur::Courant() { return Contexte(); }

// Copies the whole object: a handle changed later in the caller's own object does not reach the
// context until this is called again.
void ContexteCom::setInfosCalc(const InfosCalculateur& infos) { Contexte() = infos; }

bool AttendreFinFonction(int32_t h, const char* fonction, T_COM_State& etat, T_CMStats& stats, int& taille) {
    taille = 0;
    etat = rt::vehicle::AttendreOperation(h, stats, &taille);
    // State 0 without a general error is the case of no end. State 0 with, say, general=3 still
    // gives true, so callers must test both values themselves.
    if (etat == 0 && stats.general == 0) {
        DebugStream::acqFlux("Veholink").Format("%s : sans fin ou en echec\n", fonction ? fonction : "");
        return false;
    }
    return true;
}

int ExFncJDDStatus::execute() {
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    int resultat = 0;
    if (DllComDynamique::JDDStatus(ecu.getHandleCalculateur(), ecu.getFamille().c_str(), &resultat) == 0) return 0;
    m_iResultat = resultat;
    return 1;
}

int ExFncIdentificationMMC::execute() {
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    std::string partNumber, vin;
    // Read into locals so that a failed query leaves the previous part number and VIN in place.
    if (DllComDynamique::IdentificationMMC(ecu.getHandleCalculateur(), ecu.getFamille().c_str(), partNumber, vin) == 0)
        return 0;
    m_sPartNumber = partNumber;
    m_sVIN = vin;
    return 1;
}

int ExFncTelecodageMMC::execute() {
    DebugStream& trace = DebugStream::acqFlux("Veholink");
    // Words cleared and status set to failed first, so that each early return below leaves a
    // consistent failure.
    std::fill(std::begin(m_tabMots), std::end(m_tabMots), 0u);
    m_iStatut = STATUT_ECHEC;
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    if (ecu.getHandleCalculateur() == 0 || m_strFichierKon.empty()) {
        trace << "ExFncTelecodageMMC : pas de calculateur ou pas de fichier\n";
        return 0;
    }
    const std::string chemin = rt::RealPath(m_strFichierKon);
    const int32_t h = DllComDynamique::CalcExecFunc(ecu.getHandleCalculateur(), "TELECODAGE_MMC", chemin.data(),
                                                    static_cast<int>(chemin.size()));
    if (h == 0) {
        trace << "ExFncTelecodageMMC : fonction non lancee\n";
        return 0;
    }
    T_COM_State etat = 1;
    T_CMStats stats;
    int taille = 0;
    if (!AttendreFinFonction(h, "ExFncTelecodageMMC", etat, stats, taille)) return 0;
    if (etat == 0 || stats.general != 0) {
        trace.Format("ExFncTelecodageMMC : erreur general=%u com=%u\n", stats.general, stats.com);
        return 0;
    }
    constexpr int kTailleMots = 2 * kNbMots;
    if (taille < kTailleMots) {
        trace.Format("ExFncTelecodageMMC : reponse de %d octets\n", taille);
        return 0;
    }
    unsigned char reponse[kTailleMots] = {};
    if (!DllComDynamique::GetResult(h, reponse, kTailleMots)) {
        trace << "ExFncTelecodageMMC : resultat illisible\n";
        return 0;
    }
    // Low byte first, unsigned: 0x34 0x12 gives 0x1234 (4660).
    for (int i = 0; i < kNbMots; ++i)
        m_tabMots[i] = static_cast<uint32_t>(reponse[2 * i]) | static_cast<uint32_t>(reponse[2 * i + 1]) << 8;
    m_iStatut = STATUT_TERMINEE;
    return 1;
}
