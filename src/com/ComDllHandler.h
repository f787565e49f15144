#pragma once
// The one route into the vehicle-communication library: a facade with one operation per library
// function the system uses, the wait for a started operation, the run of a named ECU function
// and the conversion of its result buffer into an answer.
#include "vehicle/DllComDynamique.h"
#include "win/stop_signals.h"

#include <cstdint>
#include <optional>
#include <string>

class Status;
class StatusVariableAssociee;

class ComDllHandler {
public:
    int Init();
    void Reset();

    int32_t VehiculeOpen(const char* nomInterne, const char* second, const char* serie, T_TypePrise prise);
    int32_t VehiculeClose(int32_t handleVehicule);
    int32_t CalcOpen(int32_t handleVehicule, const char* famille, const char* nomCalculateur);
    int32_t CalcClose(int32_t handleCalculo);
    int32_t VehGetInfo(int32_t handleVehicule, T_COM_VehInfo item);
    int32_t FamilyGetList(int32_t handleVehicule);
    int32_t CalcGetInfo(int32_t handleCalculo, T_COM_CalcInfo item, const char* texte, int taille);
    int32_t CalcExecFunc(int32_t handleCalculo, const char* fonction, const void* params, int taille);
    // waitMs: the longest the library may take to answer (0: at once).
    void GetStatus(int32_t handle, T_COM_State* state, T_CMStats* stats, int* size, uint32_t waitMs = 0);
    int GetResult(int32_t handle, void* buffer, int size);
    // True only when the library answers exactly 1; the board handle is not passed on.
    bool BoardGetInfo(int32_t handleCarte, T_COM_BoardInfo item, char* buffer, int size);
    bool OpenSession(T_CMStats* stats);
    bool CloseSession(T_CMStats* stats);
    bool Test_Tension_Batterie(T_CMStats* stats);
    bool Test_Tension_Plus_APC(T_CMStats* stats);
    void Initialise();
    bool Donne_Nb_Defauts(int* count);
    // Text buffers of 256 bytes unless a size is given.
    bool Donne_Defaut(char* buffer, int fault, int size = 256);
    bool Donne_CodeDefaut(char* buffer, int fault, int size = 256);
    bool Donne_LocalisationDefaut(char* buffer, int fault, int size = 256);
    bool Donne_StatutDefaut(char* buffer, int fault, int size = 256);
    bool Defaut_Possede_VA(int fault);
    bool Donne_Nb_VA(int* count, int fault);
    // The most associated variables a driver may announce for one fault: no ECU reports more, and
    // a larger count is not a count (the read of the variables fails). A fault keeps the first
    // `Def::MAX_VARIABLES_ASSOCIEES` of them.
    static constexpr int kNbMaxVariablesAnnoncees = 255;
    bool Donne_VA(char* value, char* label, char* unit, int fault, int variable, int size = 256);
    void CloseSessionParam(int32_t handleSession);
};

extern ComDllHandler g_ComDllHandler;

// A write to the vehicle (a download, a coding, a clearing, an actuator test) about to start. Once
// the program is ending (the quit, a stop signal) it is refused: `Permise` answers false and the
// refusal is traced under the function's name; the caller starts nothing and reports a failure.
// Otherwise, while the guard lives, the end of the program waits for the write, up to the deadline
// of the setup's "TimeoutCom=" seconds that the wait for its end keeps as well, or up to the
// write's own bound when it has one (`dureeMs`, from the guard's start).
class EcritureVehicule {
public:
    explicit EcritureVehicule(const char* fonction);
    EcritureVehicule(const char* fonction, long dureeMs);
    bool Permise() const { return m_Scope.has_value(); }

private:
    std::optional<rt::win::VehicleWriteScope> m_Scope;
};

// How many writes to the vehicle were let start (an EcritureVehicule permitted) since the program
// began: a write that began after a moment counts past the figure read then.
unsigned long EcrituresCommencees();

// The longest a started operation may run, in seconds (the setup's "TimeoutCom=").
int DelaiCom();
// What a named ECU function does to the vehicle. Every name the program asks itself and every
// name of the shipped trees has its class (a read or a write) in one table, `ClasseFonctionVehicule`
// (ComDllHandler.cpp): the program's own functions by name, the measurement classes "u", "i", "r"
// as the trees' reader names them ("VOLTAGE", "CURRENT", "RESISTANCE"), and a few families by the
// beginning of their names (the readings "LECT...", the identifications "IDENTIF...", the engine
// speeds "REGIME...", the measures' reads "MESUREPARAMETRE...", the downloads "TELECH...", the
// codings "TELECODAGE..." and "CODAGE_...", the learnings "APPRENTISSAGE...", the actuator tests
// "ACT_..."). The trees are an open set: a name of no class may write into the vehicle, and is held
// as a write.
enum class ClasseFonction { NonClassee, Lecture, Ecriture };
ClasseFonction ClasseFonctionVehicule(const std::string& fonction);
// True unless the named function is classified as a read.
bool EstEcritureVehicule(const std::string& fonction);

// A read of the vehicle about to start: refused (false, traced under the function's name) once the
// program is ending, as nothing new starts then. A read holds nothing: a stop ends its wait at once.
bool LecturePermise(const char* fonction);

// Waits for a started operation: its final state, 0 on failure (handle 0, a general error, the
// library's state 0, or no end before the deadline of the setup's "TimeoutCom=" seconds). The
// driver is asked to wait up to a tenth of a second for the end, and answers as soon as it comes;
// between two asks the message loop turns, input being kept until the end. Once the program is
// ending the wait is left at once, unless a write to the vehicle is under way: then it is waited
// for, up to its deadline, the screen saying so with that bound (and, when the deadline passes,
// that the write did not end: on the screen, on the standard error and in the debug trace).
int Attendre_Statut_Com(int32_t handle, T_CMStats& stats, int* resultSize);
// Waits for the close of a session as Attendre_Statut_Com, but no longer than a session query of
// the interface (rt::vehicle::kDelaiRequeteMs), and also once the program is ending: then within
// the end's one bound (rt::vehicle::EcheanceFinProgramme), which every close and
// session query of the end shares, after which the close is left, with a line in the debug trace.
int Attendre_Fermeture_Com(int32_t handle, T_CMStats& stats);
// How many closes were left with the driver still running them (their bound passed, the end's
// bound passed, or the technician stopped waiting): a close left is taken as done.
unsigned FermeturesLaissees();
// While one lives, the closes made together (a session's content and the session): once one of
// them was left unanswered (at its bound, or by the key that stops waiting), the others are still
// asked, each once, but not waited for, so that a driver that answers no close does not hold each
// of them as long, nor the technician who stopped waiting.
class FermeturesGroupees {
public:
    FermeturesGroupees();
    ~FermeturesGroupees();
    FermeturesGroupees(const FermeturesGroupees&) = delete;
    FermeturesGroupees& operator=(const FermeturesGroupees&) = delete;
};
// The end of the program waits for the write to the vehicle under way: a box over the screens says
// so, and that the write ends by itself (the driver tells no time left); FinAnnonceEcriture takes it away once the
// write ended. When the write did not end by its deadline, AnnoncerEcritureInachevee says so on the screen, on the
// standard error (the display may be gone) and in the debug trace.
void AnnoncerEcritureAttendue();
void AnnoncerEcritureInachevee();
void FinAnnonceEcriture();
// Once the program is ending, before it closes the sessions left open (p_iNbFermetures requests,
// the interface's own close among them, or an opening under way that the end waits for): when they
// need longer, at the driver's pace, than what is left of the end's one bound, the bound is drawn
// out to its longest (rt::vehicle::ProlongerFinProgramme), and a box over the screens says what the
// end waits for,
// with what is left of that bound; true when it did. Once the box said it, the bound is drawn out no
// more (rt::vehicle::FigerFinProgramme): the box counts down. FinAnnonceFermetures takes the box
// away once the closes are done.
bool AnnoncerFermeturesFin(int p_iNbFermetures);
void FinAnnonceFermetures();
// The box of the end at the moment of the stop, whatever was under way: the write under way that
// the end waits for, or the closes of the sessions left open (p_iNbFermetures, as
// AnnoncerFermeturesFin), or else that the program is ending. FinAnnonceFermetures takes it away.
void AnnoncerFin(int p_iNbFermetures);
// The end's box says the seconds left of the closes' bound: called as the end's waits turn, it
// counts the figure down, never up.
void ActualiserAnnonceFin();
// An opening of a session that the driver left unanswered at the end: the session may stay open
// on the interface. Said in the debug trace and on the standard error (the display may be gone).
void AnnoncerOuvertureLaissee();
// While one lives, the sessions of a write to the vehicle are being opened: their waits show no key
// and take no way out, as the write's own wait (a write is asked whole or not at all). A stop still
// ends them, as the write has not started.
class PreparationEcriture {
public:
    PreparationEcriture();
    ~PreparationEcriture();
    PreparationEcriture(const PreparationEcriture&) = delete;
    PreparationEcriture& operator=(const PreparationEcriture&) = delete;
};
// True while a write to the vehicle is under way or its sessions are being opened: the wait's
// screen offers no key.
bool AttenteSansSortie();
// While the program waits for a session's close (an ECU's, a vehicle's, the interface's, a
// measurement's), what the screen says it waits for; empty during any other wait. A close is
// bounded (5 s); its way out, where the screen offers one, takes it as done.
std::string TexteFermetureAttendue();
// The program's exit status when a write to the vehicle was left unfinished at its end (the
// orderly end is 0, a refused start 1, an end cut by its own bound 128 + the signal).
constexpr int kStatutEcritureInachevee = 3;
// True once AnnoncerEcritureInachevee said it, until OublierEcritureInachevee (a new run, which
// forgets a procedure said cut as well).
bool EcritureInachevee();
void OublierEcritureInachevee();
// A procedure on the vehicle that the end cut after its write (a download's ignition steps, its
// reads of the ECU after it, its report): the text says what was left undone. Said once on the
// end's box, which keeps saying it before whatever it says next (the closes), on the standard
// error (the display may be gone), in the debug trace and in the session trace being recorded (a
// context record "PROCEDURE_INTERROMPUE", in the trace's language: `p_sTexteTrace`, the same text in
// the dictionary DictionnaireTrace names; empty, the text said). ProcedureInterrompue gives the
// text said in this run.
void AnnoncerProcedureInterrompue(const std::string& p_sTexte, const std::string& p_sTexteTrace = "");
// Records in the session trace the procedure said cut, once: the trace's end does it, after what
// the procedure recorded.
void TracerProcedureInterrompue();
// The dictionary the running session trace prints in ("THESAUGB"); empty when no trace runs or it
// names none, the texts then taken in the interface's language.
std::string DictionnaireTrace();
// A phrase of our own in that dictionary ("THESAUGB"; empty: the interface's): the interface's text
// when that dictionary has none, else the French one; its first '*' replaced by `p_sEtoile`.
std::string PhraseDansDico(const std::string& p_sDico, long p_lNumero, const char* p_pszFrancais,
                           const std::string& p_sEtoile = "");
const std::string& ProcedureInterrompue();

// What the screens show while the program waits for the vehicle, set by the screens (null: nothing
// more). While a wait runs the message loop, it is told at each turn how long the exchange has run,
// in milliseconds from its start, and once more with -1 when the wait ends.
using VueAttenteVehicule = void (*)(long long p_llDepuisMs);
void SetVueAttenteVehicule(VueAttenteVehicule p_pVue);
// While one lives, the communication manager serves the vehicle cards of a step of the road (the
// exchange that a key of the screen started): the view is told at once, so that the screen says
// that the program waits before anything is asked of the vehicle, and the wait ends with the
// exchange, not with each of its operations. p_bEcriture: a write is among the cards (the wait
// offers no key and takes no way out).
class AttenteAnnoncee {
public:
    explicit AttenteAnnoncee(bool p_bEcriture);
    ~AttenteAnnoncee();
    AttenteAnnoncee(const AttenteAnnoncee&) = delete;
    AttenteAnnoncee& operator=(const AttenteAnnoncee&) = delete;

private:
    bool m_bEcriture;
};
// True while an AttenteAnnoncee lives: the screens show the wait from its start.
bool AttenteAnnonceeEnCours();

// Runs a named ECU function and converts its result; null on failure. The caller owns the answer.
Status* Execute_Fonction_Com(int32_t handleCalculo, const std::string& famille, const char* fonction, int typeRetour,
                             const void* params, int taille);
// Converts a result buffer of `size` bytes by result type; never reads beyond size.
Status* Trans_Type_Status(const std::string& famille, int typeRetour, const unsigned char* buffer, int size);
// The associated variables of one fault, the first `Def::MAX_VARIABLES_ASSOCIEES` of those the
// driver announces; a count past `ComDllHandler::kNbMaxVariablesAnnoncees` fails the read.
StatusVariableAssociee* Lire_Variables_Associees(int fault);
