#include "vehicle/operation_wait.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <utility>

namespace rt::vehicle {

namespace {
AttenteOperation g_attente = nullptr;
AttenteRequete g_attenteRequete = nullptr;
uint64_t g_echeanceFin = 0;      // 0: the end met no wait yet
uint64_t g_debutFin = 0;         // when the end met its first wait (the bound was set)
uint64_t g_dureeOperationMs = 0; // the last operation the driver saw to its end
uint64_t g_finEcriture = 0;      // when the write that the end waited for ended (0: none)
bool g_figee = false;            // the end's box said the bound: it is drawn out no more
bool g_releve = false;
AttenteLaissee g_attenteLaissee = nullptr;

// An operation left under way, and the ECU its request named (0: none).
struct Laissee {
    int32_t handle;
    int32_t ecu;
    uint64_t echeance;
};
std::vector<Laissee> g_laissees;
// The ECU each recent operation named, newest last: enough to find the one of a wait just left.
std::deque<std::pair<uint32_t, int32_t>> g_ecuDesDemandes;
constexpr size_t kDemandesGardees = 64;

DebugStream& Trace() { return DebugStream::acqFlux("Veholink"); }

// Asks the driver, one pace at a time, until the operation ends or `fin` passes (then state 0).
T_COM_State AttendreSimplement(int32_t handle, T_CMStats& stats, int* size, uint64_t fin, const char* quoi) {
    T_COM_State etat = 1;
    int taille = 0;
    const uint64_t debut = rt::NowMs();
    for (;;) {
        const uint64_t avant = rt::NowMs();
        const uint32_t pas = PasAttente(avant - debut);
        const uint32_t attente = static_cast<uint32_t>(std::min<uint64_t>(pas, fin > avant ? fin - avant : 0));
        DllComDynamique::GetStatus(handle, &etat, &stats, &taille, attente);
        if (etat != 1) break;
        const uint64_t maintenant = rt::NowMs();
        if (maintenant >= fin) {
            DebugStream::acqFlux("Veholink").Format("%s %d sans fin\n", quoi, handle);
            etat = 0;
            break;
        }
        if (maintenant - avant < pas) rt::Pause(std::min<uint64_t>(pas - (maintenant - avant), fin - maintenant));
    }
    if (size) *size = taille;
    return etat;
}

bool EstFermeture(std::string_view op) {
    return op == "CalcClose" || op == "VehiculeClose" || op == "CloseSession" || op == "CloseSessionParam";
}

bool EstNomOuverture(std::string_view op) { return op == "OpenSession" || op == "VehiculeOpen" || op == "CalcOpen"; }

// The openings recently asked (handle, operation), newest last, and those whose wait was left with
// the driver still running them, in the order they were left.
std::deque<std::pair<int32_t, std::string>> g_ouvertures;
std::vector<std::pair<int32_t, std::string>> g_ouverturesLaissees;
bool g_bSoldeEnCours = false; // SolderOuverturesLaissees runs (its own requests go straight)

void NoterOuvertureLaissee(int32_t handle) {
    for (const auto& [h, op] : g_ouverturesLaissees)
        if (h == handle) return;
    for (const auto& [h, op] : g_ouvertures)
        if (h == handle) {
            Trace().Format("%s %d laissee en cours : sa session sera fermee une fois qu'elle aura repondu\n",
                           op.c_str(), handle);
            g_ouverturesLaissees.emplace_back(handle, op);
            return;
        }
}
} // namespace

uint64_t EcheanceFinProgramme() {
    if (!rt::win::Quitting()) {
        g_echeanceFin = 0;
        g_finEcriture = 0;
        g_figee = false;
        return rt::kNoDeadline;
    }
    if (g_echeanceFin == 0 && !rt::win::VehicleWriteUnderWay()) {
        // Counted from the stop, or from the end of a write that ended after it (the end waited for
        // it, or its last step).
        const uint64_t arret = rt::win::StopMoment() ? rt::win::StopMoment() : rt::NowMs();
        const uint64_t ecriture = std::max(g_finEcriture, rt::win::VehicleWriteEndedAt());
        g_debutFin = std::min(rt::NowMs(), std::max(arret, ecriture));
        g_echeanceFin = g_debutFin + kAttenteFinProgrammeMs;
    }
    return g_echeanceFin ? g_echeanceFin : rt::kNoDeadline;
}

void OublierFinProgramme() {
    g_echeanceFin = 0;
    g_debutFin = 0;
    g_dureeOperationMs = 0;
    g_finEcriture = 0;
    g_figee = false;
}

void NoterFinEcritureAttendue() {
    if (!rt::win::Quitting()) return;
    // The end goes on under a bound of its own from here, which its box will say afresh.
    g_finEcriture = rt::NowMs();
    g_echeanceFin = 0;
    g_figee = false;
}

void FigerFinProgramme() {
    if (EcheanceFinProgramme() != rt::kNoDeadline) g_figee = true;
}

void NoterDureeOperation(uint64_t dureeMs) { g_dureeOperationMs = dureeMs; }

uint64_t DureeOperationMs() { return g_dureeOperationMs; }

bool ProlongerFinProgramme(uint64_t besoinMs) {
    const uint64_t echeance = EcheanceFinProgramme();
    if (echeance == rt::kNoDeadline || g_figee) return false;
    // However often it is drawn out, the whole end's wait stays within the longest bound, counted
    // from the end's first wait.
    const uint64_t voulue = std::min<uint64_t>(rt::NowMs() + besoinMs, g_debutFin + kAttenteFermeturesFinMaxMs);
    if (voulue <= echeance) return false;
    Trace().Format("Fin du programme : borne prolongee de %llu ms pour les fermetures\n",
                   static_cast<unsigned long long>(voulue - echeance));
    g_echeanceFin = voulue;
    return true;
}

bool DemandePermise(const char* op) {
    const std::string_view nom(op ? op : "");
    if (!rt::win::Quitting()) {
        g_echeanceFin = 0;
        g_finEcriture = 0;
        g_figee = false;
        return true;
    }
    if (rt::win::VehicleWriteUnderWay() || g_releve || EstFermeture(nom)) return true;
    DebugStream::acqFlux("Veholink").Format("%s non demande : fin du programme\n", op ? op : "");
    return false;
}

ReleveApresEcriture::ReleveApresEcriture() : m_precedent(g_releve) { g_releve = true; }
ReleveApresEcriture::~ReleveApresEcriture() { g_releve = m_precedent; }

void SetAttenteRequete(AttenteRequete attente) { g_attenteRequete = attente; }

void SetAttenteLaissee(AttenteLaissee attente) { g_attenteLaissee = attente; }

void NoterDemande(uint32_t handle, const char* op, const std::vector<std::string>& args) {
    const std::string_view nom(op ? op : "");
    if (handle != 0 && EstNomOuverture(nom)) {
        g_ouvertures.emplace_back(static_cast<int32_t>(handle), std::string(nom));
        if (g_ouvertures.size() > kDemandesGardees) g_ouvertures.pop_front();
    }
    if (handle == 0 || (nom != "CalcExecFunc" && nom != "CalcGetInfo") || args.empty()) return;
    g_ecuDesDemandes.emplace_back(handle, static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10)));
    if (g_ecuDesDemandes.size() > kDemandesGardees) g_ecuDesDemandes.pop_front();
}

void NoterOperationLaissee(int32_t handle, uint64_t echeance) {
    NoterOuvertureLaissee(handle);
    for (const Laissee& l : g_laissees)
        if (l.handle == handle) return;
    int32_t ecu = 0;
    for (const auto& [h, e] : g_ecuDesDemandes)
        if (static_cast<int32_t>(h) == handle) ecu = e;
    Trace().Format("Operation %d laissee en cours (calculateur %d)\n", handle, ecu);
    g_laissees.push_back(Laissee{handle, ecu, echeance});
}

bool OperationLaisseeSur(int32_t ecu) {
    if (ecu == 0) return false;
    // An operation left that the driver has ended since is forgotten: the ECU's session goes on.
    std::erase_if(g_laissees, [ecu](const Laissee& l) {
        if (l.ecu != ecu) return false;
        T_COM_State etat = 1;
        T_CMStats stats;
        int taille = 0;
        DllComDynamique::GetStatus(l.handle, &etat, &stats, &taille, 0);
        if (etat == 1) return false;
        Trace().Format("Operation %d laissee : finie depuis\n", l.handle);
        return true;
    });
    for (const Laissee& l : g_laissees)
        if (l.ecu == ecu) return true;
    return false;
}

bool AttendreOperationsLaissees(const char* op, const std::vector<std::string>& args) {
    if (g_laissees.empty()) return true;
    const std::string_view nom(op ? op : "");
    if (EstFermeture(nom)) {
        // A close ends what runs on what it closes: an ECU's, the vehicle's or the interface's.
        const int32_t ecu =
            nom == "CalcClose" && !args.empty() ? static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10)) : 0;
        if (nom == "VehiculeClose" || nom == "CloseSession")
            g_laissees.clear();
        else if (nom == "CalcClose")
            std::erase_if(g_laissees, [ecu](const Laissee& l) { return l.ecu == ecu; });
        return true;
    }
    // The ECU the request names (0: none): it waits for what was left on that same ECU, or on none.
    const int32_t cible = (nom == "CalcExecFunc" || nom == "CalcGetInfo") && !args.empty()
                              ? static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10))
                              : 0;
    for (;;) {
        auto it =
            std::find_if(g_laissees.begin(), g_laissees.end(), [cible](const Laissee& l) { return l.ecu == cible; });
        if (it == g_laissees.end()) return true;
        const Laissee l = *it;
        Trace().Format("%s attend la fin de l'operation %d laissee en cours\n", op ? op : "", l.handle);
        if (g_attenteLaissee && !g_attenteLaissee(l.handle, l.echeance)) {
            Trace().Format("%s non demande : l'operation %d laissee est encore en cours\n", op ? op : "", l.handle);
            return false;
        }
        std::erase_if(g_laissees, [&l](const Laissee& x) { return x.handle == l.handle; });
    }
}

namespace {
std::vector<int32_t> g_fermeturesLaissees; // the closes taken as done, the driver still running them

// True while the driver still runs that operation (asked without waiting).
bool EncoreEnCours(int32_t handle) {
    T_COM_State etat = 1;
    T_CMStats stats;
    int taille = 0;
    DllComDynamique::GetStatus(handle, &etat, &stats, &taille, 0);
    return etat == 1;
}
} // namespace

void OublierOperationsLaissees() {
    g_laissees.clear();
    g_ecuDesDemandes.clear();
    g_fermeturesLaissees.clear();
    g_ouvertures.clear();
    g_ouverturesLaissees.clear();
}

bool EstOuverture(int32_t handle) {
    for (const auto& [h, op] : g_ouvertures)
        if (h == handle) return true;
    return false;
}

int OuverturesLaissees() { return static_cast<int>(g_ouverturesLaissees.size()); }

void SolderOuverturesLaissees() {
    if (g_ouverturesLaissees.empty() || g_bSoldeEnCours) return;
    g_bSoldeEnCours = true;
    // An ECU's session lives in a vehicle's, which lives in the interface's: closed in that order.
    std::vector<std::pair<int32_t, std::string>> laissees = std::exchange(g_ouverturesLaissees, {});
    auto rang = [](const std::string& op) { return op == "CalcOpen" ? 0 : op == "VehiculeOpen" ? 1 : 2; };
    std::stable_sort(laissees.begin(), laissees.end(),
                     [&rang](const auto& a, const auto& b) { return rang(a.second) < rang(b.second); });
    // One bound for them all, however many there are (the end's, once the program is ending).
    const uint64_t fin = rt::NowMs() + kDelaiRequeteMs;
    bool plusAttendre = false; // the bound passed, or the technician stopped waiting
    for (const auto& [handle, op] : laissees) {
        // Settled here: no request waits for it as an operation left any more.
        std::erase_if(g_laissees, [h = handle](const Laissee& l) { return l.handle == h; });
        T_COM_State etat = 1;
        T_CMStats stats;
        int taille = 0;
        DllComDynamique::GetStatus(handle, &etat, &stats, &taille, 0);
        const uint64_t maintenant = rt::NowMs();
        if (etat == 1 && !plusAttendre && maintenant < fin) {
            Trace().Format("%s %d laissee : attendue pour fermer sa session\n", op.c_str(), handle);
            etat = AttendreRequete(handle, stats, &taille, static_cast<uint32_t>(fin - maintenant), true);
            if (etat == 0) DllComDynamique::GetStatus(handle, &etat, &stats, &taille, 0);
        }
        if (etat == 1) plusAttendre = true;
        if (etat != 1 && (etat == 0 || stats.general != 0)) {
            Trace().Format("%s %d laissee : echouee, aucune session a fermer\n", op.c_str(), handle);
            continue;
        }
        Trace().Format("%s %d laissee : %s, sa session est fermee\n", op.c_str(), handle,
                       etat == 1 ? "toujours en cours" : "achevee");
        T_CMStats fermeture;
        int tailleFermeture = 0;
        if (op == "OpenSession") {
            DllComDynamique::CloseSession(&fermeture);
        } else {
            const int32_t h =
                op == "CalcOpen" ? DllComDynamique::CalcClose(handle) : DllComDynamique::VehiculeClose(handle);
            if (h != 0) AttendreRequete(h, fermeture, &tailleFermeture, kDelaiRequeteMs, true);
        }
    }
    g_bSoldeEnCours = false;
}

void NoterFermetureLaissee(int32_t handle) {
    if (handle == 0 ||
        std::find(g_fermeturesLaissees.begin(), g_fermeturesLaissees.end(), handle) != g_fermeturesLaissees.end())
        return;
    Trace().Format("Fermeture %d laissee en cours, prise pour faite\n", handle);
    g_fermeturesLaissees.push_back(handle);
}

void AttendreFermeturesLaissees() {
    // The end opens nothing: nothing is waited for then.
    if (rt::win::Quitting() || g_fermeturesLaissees.empty()) return;
    const std::vector<int32_t> laissees = std::exchange(g_fermeturesLaissees, {});
    // One bound for them all, however many there are.
    const uint64_t fin = rt::NowMs() + kDelaiRequeteMs;
    bool plusAttendre = false; // the bound passed, or the technician stopped waiting
    std::string enCours;
    for (const int32_t handle : laissees) {
        if (!EncoreEnCours(handle)) {
            Trace().Format("Fermeture %d laissee : finie depuis\n", handle);
            continue;
        }
        const uint64_t maintenant = rt::NowMs();
        if (!plusAttendre && maintenant < fin && !rt::win::Quitting()) {
            Trace().Format("OpenSession attend la fermeture %d laissee en cours\n", handle);
            T_CMStats stats;
            int taille = 0;
            AttendreRequete(handle, stats, &taille, static_cast<uint32_t>(fin - maintenant), true);
            // Waited for here, it is not waited for again at a later opening.
            std::erase(g_fermeturesLaissees, handle);
        }
        if (!EncoreEnCours(handle)) continue;
        plusAttendre = true;
        enCours += (enCours.empty() ? "" : ", ") + std::to_string(handle);
    }
    if (!enCours.empty())
        Trace().Format("OpenSession sans plus attendre : fermetures toujours en cours chez le pilote : %s\n",
                       enCours.c_str());
}

T_COM_State AttendreRequete(int32_t handle, T_CMStats& stats, int* size, uint32_t delaiMs, bool fermeture) {
    if (g_attenteRequete) return g_attenteRequete(handle, stats, size, delaiMs, fermeture);
    uint64_t fin = rt::NowMs() + delaiMs;
    if (rt::win::Quitting()) fin = std::min(fin, EcheanceFinProgramme());
    return AttendreSimplement(handle, stats, size, fin, "Requete");
}

int DelaiOperationS() {
    int delaiS = 1800;
    LoadSetupVar("TimeoutCom=", 1800, delaiS);
    return std::max(delaiS, 0);
}

void SetAttenteOperation(AttenteOperation attente) { g_attente = attente; }

T_COM_State AttendreOperation(int32_t handle, T_CMStats& stats, int* size) {
    if (g_attente) return g_attente(handle, stats, size);
    const int delaiS = DelaiOperationS();
    return AttendreSimplement(handle, stats, size, rt::NowMs() + static_cast<uint64_t>(delaiS) * 1000, "Operation");
}

} // namespace rt::vehicle
