#pragma once
// How long an operation of the driver may run, and the one wait for its end. The program's wait
// (which keeps the screens drawn and sees a stop) stands above this layer: it is handed down here
// once, and the library's own functions (downloads, codings) wait through it too.
#include "vehicle/DllComDynamique.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt::vehicle {

// The longest a started operation may run: the setup's "TimeoutCom=" seconds (default 1800; a
// negative value counts as 0). The setting is read here only.
int DelaiOperationS();

// The driver is asked to wait one pace at most for the end of an operation; it answers as soon
// as the operation ends, so that its pace is the wait's pace. A driver that answers "still
// running" earlier is asked again only once the pace has passed since the last ask. The pace is the
// operation's age so far, at least kPasMinMs and at most kPasAttenteMs: an operation of a few
// milliseconds is seen ended a few milliseconds after its end, a long one is asked ten times a
// second.
constexpr uint32_t kPasAttenteMs = 100;
constexpr uint32_t kPasMinMs = 10;
constexpr uint32_t PasAttente(uint64_t ageMs) {
    return ageMs < kPasMinMs ? kPasMinMs : ageMs > kPasAttenteMs ? kPasAttenteMs : static_cast<uint32_t>(ageMs);
}

// Once the program is ending, what it still waits for (the closes of the sessions and the
// interface's queries they need) shares one bound: all of it is over this long after the first
// wait that the end met, so that the end comes in order well inside the end's own bound.
constexpr uint32_t kAttenteFinProgrammeMs = 2000;

// A direct query (sessions, board information, voltages, fault data) is waited for this long.
constexpr uint32_t kDelaiRequeteMs = 5000;

// The moment by which every wait of the end is over (platform clock; rt::kNoDeadline while the
// program is not ending): counted from the stop (rt::win::StopMoment), or from the end of a write
// that the end waited for; set by the first call once the program is ending (a write under way
// leaves it unset), and forgotten by a call while the program is not ending, or when the driver is
// unloaded.
uint64_t EcheanceFinProgramme();
// Forgets the end's bound and the driver's pace (the driver is unloaded).
void OublierFinProgramme();
// The write under way that the end waited for has ended: the end's bound counts from now.
void NoterFinEcritureAttendue();

// The closes that the end finds to do may take longer than the one bound when the driver is slow:
// the bound is then drawn out to hold them at the driver's pace, never beyond this long from the
// stop, however often it is drawn out, which leaves the rest of the end (the session trace, the
// windows, the driver's unloading) its time inside the 7 s in which the whole end lands.
constexpr uint32_t kAttenteFermeturesFinMaxMs = 6500;

// The end's box said the bound: from now it is drawn out no more, so that the box counts down
// (until a write that the end waited for ends, after which the end has a bound of its own).
void FigerFinProgramme();

// How long the driver took for its last operation that it saw to its end (0 before any), noted by
// the wait: the pace at which the end counts the closes it has to make.
void NoterDureeOperation(uint64_t dureeMs);
uint64_t DureeOperationMs();
// Once the program is ending (and no write is under way), draws the end's one bound out so that it
// holds `besoinMs` more from now (never past kAttenteFermeturesFinMaxMs from the stop, or from the
// end of the write it waited for), unless the end's box said it already (FigerFinProgramme):
// true when it was drawn out.
bool ProlongerFinProgramme(uint64_t besoinMs);

// True when the driver may be asked that operation now: anything while the program goes on or
// while a write to the vehicle is under way (its steps are not cut), and once the program is
// ending only the closes of the sessions. A request refused is traced and not made.
bool DemandePermise(const char* op);

// While one lives, the record of a write done to the vehicle is taken (its traceability photo,
// which the acknowledgement of the write carries): its reads are still asked once the program is
// ending, as the write they follow was not cut.
class ReleveApresEcriture {
public:
    ReleveApresEcriture();
    ~ReleveApresEcriture();
    ReleveApresEcriture(const ReleveApresEcriture&) = delete;
    ReleveApresEcriture& operator=(const ReleveApresEcriture&) = delete;

private:
    bool m_precedent;
};

// The wait for the end of a started operation: its final state (1 never; 0 a failure), the
// statistics of its last status and the size of its result.
using AttenteOperation = T_COM_State (*)(int32_t handle, T_CMStats& stats, int* size);

// Hands down the program's wait; null goes back to the plain wait.
void SetAttenteOperation(AttenteOperation attente);

// The wait for the end of a direct query, up to `delaiMs`; `fermeture`: the query closes a session,
// which the end still waits for (within its one bound), where any other is left.
using AttenteRequete = T_COM_State (*)(int32_t handle, T_CMStats& stats, int* size, uint32_t delaiMs, bool fermeture);
void SetAttenteRequete(AttenteRequete attente);
// Waits for a direct query through the wait handed down; without one, asks the driver one pace
// at a time until the query ends or its bound passes (then state 0).
T_COM_State AttendreRequete(int32_t handle, T_CMStats& stats, int* size, uint32_t delaiMs, bool fermeture);

// An operation whose wait the technician left (the way out of the screen it ran under): the driver
// still runs it, and no other request is made beside it. Noted with the moment its own time-out
// passes; the ECU it named is the one its request named.
void NoterOperationLaissee(int32_t handle, uint64_t echeance);
// Notes the ECU a request named (CalcExecFunc, CalcGetInfo), for the operation it started.
void NoterDemande(uint32_t handle, const char* op, const std::vector<std::string>& args);
// True while an operation left under way on that ECU has not ended (the driver is asked): the
// ECU's session is to be closed and opened again before it is used. One that ended is forgotten.
bool OperationLaisseeSur(int32_t ecu);
// Before a request: a close goes at once (it ends what runs on what it closes, which is then
// forgotten); any other first waits for the operations left under way on the same ECU (or, for a
// request that names none, those that named none), each within its own time-out, through the wait
// handed down. False when the technician left that wait too: the request is not made (traced).
bool AttendreOperationsLaissees(const char* op, const std::vector<std::string>& args);
// The program's wait for an operation left under way, up to `echeance`: true once it has ended (or
// its time-out passed), false when the wait was left.
using AttenteLaissee = bool (*)(int32_t handle, uint64_t echeance);
void SetAttenteLaissee(AttenteLaissee attente);
// Forgets every operation left under way (the driver is unloaded).
void OublierOperationsLaissees();

// A close taken as done while the driver still ran it (left at its bound, or by the technician):
// the next opening of the interface session waits for it.
void NoterFermetureLaissee(int32_t handle);
// Before the interface session opens: the closes left that the driver still runs (asked through
// its status query) are waited for, one after another through the wait of a direct query's close
// (the screen saying so, with its way out), all of them within one close's bound (kDelaiRequeteMs)
// in total. Past it, or once the technician stopped waiting, the opening goes on, and the closes
// still running are written to the debug trace; none of them is waited for again.
void AttendreFermeturesLaissees();

// An opening (OpenSession, VehiculeOpen, CalcOpen) whose wait the technician left while the driver
// still ran it may yet open its session: it is settled before the next request, or by the end
// (SolderOuverturesLaissees). True for the handle of an opening asked.
bool EstOuverture(int32_t handle);
// The openings left under way that are not settled yet.
int OuverturesLaissees();
// Each opening left is waited for as a close left is (the screen saying that the sessions are being
// closed, with its way out), all of them within one close's bound, or within the end's bound once
// the program is ending; then the session that each one opened is closed (CalcClose, VehiculeClose,
// CloseSession, the ECUs' first), and the close of one still unanswered is asked all the same, which
// ends it; one that failed opened nothing. Every request is made after it (the closes it asks
// excepted).
void SolderOuverturesLaissees();

// Waits for the operation through the wait handed down; without one, asks the driver, one pace
// at a time, until the operation ends or its deadline passes (then state 0, traced).
T_COM_State AttendreOperation(int32_t handle, T_CMStats& stats, int* size);

} // namespace rt::vehicle
