#include "vehicle/veholink_ecu.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"

#include <algorithm>

namespace {
InfosCalculateur& Contexte() {
    static InfosCalculateur courant;
    return courant;
}
} // namespace

const InfosCalculateur& InfosCalculateur::Courant() { return Contexte(); }

void ContexteCom::setInfosCalc(const InfosCalculateur& infos) { Contexte() = infos; }

bool AttendreFinFonction(int32_t h, const char* fonction, T_COM_State& etat, T_CMStats& stats, int& taille) {
    int delaiS = 1800;
    LoadSetupVar("TimeoutCom=", 1800, delaiS);
    const uint64_t fin = rt::NowMs() + static_cast<uint64_t>(std::max(delaiS, 0)) * 1000;
    constexpr uint32_t kTrancheMs = 100;
    etat = 1;
    taille = 0;
    for (;;) {
        const uint64_t avant = rt::NowMs();
        DllComDynamique::GetStatus(h, &etat, &stats, &taille, kTrancheMs);
        if (etat != 1) return true;
        const uint64_t maintenant = rt::NowMs();
        if (maintenant >= fin) {
            DebugStream::acqFlux("Veholink").Format("%s : pas de fin apres %d s\n", fonction, delaiS);
            return false;
        }
        if (maintenant - avant < kTrancheMs)
            rt::Pause(std::min<uint64_t>(kTrancheMs - (maintenant - avant), fin - maintenant));
    }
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
    if (DllComDynamique::IdentificationMMC(ecu.getHandleCalculateur(), ecu.getFamille().c_str(), partNumber, vin) == 0)
        return 0;
    m_sPartNumber = partNumber;
    m_sVIN = vin;
    return 1;
}

int ExFncTelecodageMMC::execute() {
    DebugStream& trace = DebugStream::acqFlux("Veholink");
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
    for (int i = 0; i < kNbMots; ++i)
        m_tabMots[i] = static_cast<uint32_t>(reponse[2 * i]) | static_cast<uint32_t>(reponse[2 * i + 1]) << 8;
    m_iStatut = STATUT_TERMINEE;
    return 1;
}
