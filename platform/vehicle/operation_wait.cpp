#include "vehicle/operation_wait.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/setup.h"

#include <algorithm>

namespace rt::vehicle {

namespace {
AttenteOperation g_attente = nullptr;
} // namespace

int DelaiOperationS() {
    int delaiS = 1800;
    LoadSetupVar("TimeoutCom=", 1800, delaiS);
    return std::max(delaiS, 0);
}

void SetAttenteOperation(AttenteOperation attente) { g_attente = attente; }

T_COM_State AttendreOperation(int32_t handle, T_CMStats& stats, int* size) {
    if (g_attente) return g_attente(handle, stats, size);
    const int delaiS = DelaiOperationS();
    const uint64_t fin = rt::NowMs() + static_cast<uint64_t>(delaiS) * 1000;
    T_COM_State etat = 1;
    int taille = 0;
    for (;;) {
        const uint64_t avant = rt::NowMs();
        const uint32_t attente = static_cast<uint32_t>(std::min<uint64_t>(kPasAttenteMs, fin > avant ? fin - avant : 0));
        DllComDynamique::GetStatus(handle, &etat, &stats, &taille, attente);
        if (etat != 1) break;
        const uint64_t maintenant = rt::NowMs();
        if (maintenant >= fin) {
            DebugStream::acqFlux("Veholink").Format("Operation %d sans fin apres %d s\n", handle, delaiS);
            etat = 0;
            break;
        }
        if (maintenant - avant < kPasAttenteMs)
            rt::Pause(std::min<uint64_t>(kPasAttenteMs - (maintenant - avant), fin - maintenant));
    }
    if (size) *size = taille;
    return etat;
}

} // namespace rt::vehicle
