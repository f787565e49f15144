#include "com/ComDllHandler.h"

#include "base/DictionaryName.h"
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "forms/dialogs.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tracelib/tracelib.h"
#include "vehicle/operation_wait.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

ComDllHandler g_ComDllHandler;

int ComDllHandler::Init() { return DllComDynamique::Init(); }
void ComDllHandler::Reset() { DllComDynamique::Reset(false); }

int32_t ComDllHandler::VehiculeOpen(const char* n, const char* s, const char* serie, T_TypePrise p) {
    return DllComDynamique::VehiculeOpen(n, s, serie, p);
}
int32_t ComDllHandler::VehiculeClose(int32_t h) { return DllComDynamique::VehiculeClose(h); }
int32_t ComDllHandler::CalcOpen(int32_t hv, const char* f, const char* n) {
    return DllComDynamique::CalcOpen(hv, f, n);
}
int32_t ComDllHandler::CalcClose(int32_t h) { return DllComDynamique::CalcClose(h); }
int32_t ComDllHandler::VehGetInfo(int32_t hv, T_COM_VehInfo item) { return DllComDynamique::VehGetInfo(hv, item); }
int32_t ComDllHandler::FamilyGetList(int32_t hv) { return DllComDynamique::FamilyGetList(hv); }
int32_t ComDllHandler::CalcGetInfo(int32_t hc, T_COM_CalcInfo item, const char* t, int n) {
    return DllComDynamique::CalcGetInfo(hc, item, t, n);
}
int32_t ComDllHandler::CalcExecFunc(int32_t hc, const char* f, const void* p, int n) {
    return DllComDynamique::CalcExecFunc(hc, f, p, n);
}
void ComDllHandler::GetStatus(int32_t h, T_COM_State* state, T_CMStats* stats, int* size, uint32_t waitMs) {
    DllComDynamique::GetStatus(h, state, stats, size, waitMs);
}
int ComDllHandler::GetResult(int32_t h, void* buffer, int size) { return DllComDynamique::GetResult(h, buffer, size); }
bool ComDllHandler::BoardGetInfo(int32_t, T_COM_BoardInfo item, char* buffer, int size) {
    return DllComDynamique::BoardGetInfo(item, buffer, size) == 1;
}
bool ComDllHandler::OpenSession(T_CMStats* s) { return DllComDynamique::OpenSession(s) != 0; }
bool ComDllHandler::CloseSession(T_CMStats* s) { return DllComDynamique::CloseSession(s) != 0; }
bool ComDllHandler::Test_Tension_Batterie(T_CMStats* s) { return DllComDynamique::Test_Tension_Batterie(s) != 0; }
bool ComDllHandler::Test_Tension_Plus_APC(T_CMStats* s) { return DllComDynamique::Test_Tension_Plus_APC(s) != 0; }
void ComDllHandler::Initialise() { DllComDynamique::Initialise(); }
bool ComDllHandler::Donne_Nb_Defauts(int* count) { return DllComDynamique::Donne_Nb_Defauts(count) != 0; }
bool ComDllHandler::Donne_Defaut(char* b, int f, int s) { return DllComDynamique::Donne_Defaut(b, s, f) != 0; }
bool ComDllHandler::Donne_CodeDefaut(char* b, int f, int s) { return DllComDynamique::Donne_CodeDefaut(b, s, f) != 0; }
bool ComDllHandler::Donne_LocalisationDefaut(char* b, int f, int s) {
    return DllComDynamique::Donne_LocalisationDefaut(b, s, f) != 0;
}
bool ComDllHandler::Donne_StatutDefaut(char* b, int f, int s) {
    return DllComDynamique::Donne_StatutDefaut(b, s, f) != 0;
}
bool ComDllHandler::Defaut_Possede_VA(int f) { return DllComDynamique::Defaut_Possede_VA(f) != 0; }
bool ComDllHandler::Donne_Nb_VA(int* count, int f) { return DllComDynamique::Donne_Nb_VA(count, f) != 0; }
bool ComDllHandler::Donne_VA(char* v, char* l, char* u, int f, int i, int s) {
    return DllComDynamique::Donne_VA(v, l, u, s, f, i) != 0;
}
void ComDllHandler::CloseSessionParam(int32_t h) { DllComDynamique::CloseSessionParam(h); }

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("ComDllHandler"); }

// The hex dump of a result keeps its first bytes only: a long result, read again and again (the
// live parameters), must not fill the debug trace.
constexpr int kOctetsDump = 256;

void DumpBuffer(const unsigned char* buffer, int size) {
    if (!DebugStream::IsActive()) return;
    static const char digits[] = "0123456789ABCDEF";
    const int shown = std::min(size, kOctetsDump);
    std::string line;
    for (int i = 0; i < shown; ++i) {
        line += digits[buffer[i] >> 4];
        line += digits[buffer[i] & 15];
        line += ' ';
        if (i % 16 == 15 || i == shown - 1) {
            Trace() << line << "\n";
            line.clear();
        }
    }
    if (shown < size) Trace().Format("... (%d octets)\n", size);
}

int8_t SignedByte(unsigned char b) { return static_cast<int8_t>(b); }

// The text of a buffer: up to its first zero byte, never beyond size.
std::string TextOf(const unsigned char* buffer, int size) {
    if (!buffer || size <= 0) return {};
    const void* zero = std::memchr(buffer, 0, static_cast<size_t>(size));
    size_t n = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - buffer) : static_cast<size_t>(size);
    return std::string(reinterpret_cast<const char*>(buffer), n);
}

template <class S> Status* Trans_Type_StatusValue(const unsigned char* buffer, int size, int& flag) {
    auto* answer = new S;
    if (buffer && size >= 1) {
        answer->value = SignedByte(buffer[0]);
        flag = 0;
    } else {
        flag = 1;
    }
    return answer;
}

Status* Trans_Type_StatusTestAct(const unsigned char* b, int s, int& flag) {
    return Trans_Type_StatusValue<StatusTestActionneurs>(b, s, flag);
}
Status* Trans_Type_StatusStatus(const unsigned char* b, int s, int& flag) {
    return Trans_Type_StatusValue<StatusStatus>(b, s, flag);
}
Status* Trans_Type_StatusExecFuncAppli(const unsigned char* b, int s, int& flag) {
    return Trans_Type_StatusValue<StatusExecFuncAppli>(b, s, flag);
}

Status* Trans_Type_StatusFloat(const unsigned char* buffer, int size, int& flag) {
    auto* answer = new StatusFloat;
    static_assert(sizeof(answer->value) == 4);
    if (buffer && size >= 4) {
        std::memcpy(&answer->value, buffer, 4);
        flag = 0;
    } else {
        flag = 1;
    }
    return answer;
}

Status* Trans_Type_StatusPVN(const unsigned char* buffer, int size, int& flag) {
    auto* answer = new StatusPVN;
    answer->m_sTypeActionPVN = "get_km";
    if (buffer && size >= 4) {
        uint32_t raw = static_cast<uint32_t>(buffer[0]) | static_cast<uint32_t>(buffer[1]) << 8 |
                       static_cast<uint32_t>(buffer[2]) << 16 | static_cast<uint32_t>(buffer[3]) << 24;
        answer->m_sKM = std::to_string(static_cast<int32_t>(raw));
    } else {
        Trace() << "Trans_Type_StatusPVN : Kilometrage non disponible\n";
    }
    flag = 0;
    return answer;
}

Status* Trans_Type_StatusStrings(const unsigned char* buffer, int size, int& flag) {
    auto* answer = new StatusStrings;
    std::string text = TextOf(buffer, size);
    answer->strings.Add(text.empty() ? std::string("ERREUR") : text);
    flag = 0;
    return answer;
}

Status* Trans_Type_StatusListe(const std::string& famille, const unsigned char* buffer, int size, int& flag) {
    auto* answer = new StatusListe;
    std::string text = TextOf(buffer, size);
    if (text.empty()) {
        flag = 1;
        return answer;
    }
    // Control characters and every byte from 128 up (negative as signed bytes) become blanks.
    for (char& c : text)
        if (static_cast<signed char>(c) < 32) c = ' ';
    auto calculo = std::make_unique<TypeOfCalculo>();
    size_t pos = 0;
    while ((pos = text.find('$', pos)) != std::string::npos) {
        size_t end = text.find(' ', pos);
        calculo->Other_Descrs.Add(new std::string(text.substr(pos, end == std::string::npos ? end : end - pos)));
        if (end == std::string::npos) break;
        pos = end;
    }
    calculo->Familly = famille;
    calculo->AccurateType = text;
    answer->calculos.Add(calculo.release());
    flag = 0;
    return answer;
}

Status* Trans_Type_StatusDoubleListe(const std::string& famille, const unsigned char* buffer, int size, int& flag) {
    auto* answer = new StatusDoubleListe;
    auto flaws = std::make_unique<CalculoFlaws>();
    flaws->Familly = famille;
    flaws->AccurateType = " A MODIFIER PAR LA SUITE 4/06/96";
    if (!buffer || size < 5) {
        flag = 1;
        answer->defauts.Add(flaws.release());
        return answer;
    }
    int nbDefauts = SignedByte(buffer[0]);
    Trace().Format("Nombre d'octets de variables associees: %d\n", buffer[1]);
    auto defaut = std::make_unique<CodeDefault>();
    if (nbDefauts != 0)
        defaut->SetValues(std::string(reinterpret_cast<const char*>(buffer + 2), 2),
                          std::string(1, static_cast<char>(buffer[4])), "", 0, 0, "", "", 0);
    else
        defaut->SetValues("00", "Z", "", 0, 0, "", "", 0);
    if (flaws->Add(defaut.get())) defaut.release();
    answer->defauts.Add(flaws.release());
    flag = 0;
    return answer;
}

} // namespace

int DelaiCom() { return rt::vehicle::DelaiOperationS(); }

namespace {
unsigned long g_ulEcrituresCommencees = 0; // the writes let start since the program began
} // namespace

EcritureVehicule::EcritureVehicule(const char* fonction) {
    if (rt::win::Quitting()) {
        Trace().Format("Ecriture %s refusee : fin du programme\n", fonction ? fonction : "");
        return;
    }
    // The end waits a little past the wait's own deadline, for the result's read.
    m_Scope.emplace(static_cast<long>(DelaiCom()) * 1000 + 5000);
    ++g_ulEcrituresCommencees;
}

EcritureVehicule::EcritureVehicule(const char* fonction, long dureeMs) {
    if (rt::win::Quitting()) {
        Trace().Format("Ecriture %s refusee : fin du programme\n", fonction ? fonction : "");
        return;
    }
    m_Scope.emplace(dureeMs);
    ++g_ulEcrituresCommencees;
}

unsigned long EcrituresCommencees() { return g_ulEcrituresCommencees; }

ClasseFonction ClasseFonctionVehicule(const std::string& fonction) {
    struct Classee {
        const char* nom;
        ClasseFonction classe;
        bool famille; // the name's beginning: every name that starts so
    };
    constexpr ClasseFonction L = ClasseFonction::Lecture;
    constexpr ClasseFonction E = ClasseFonction::Ecriture;
    static const Classee kFonctions[] = {
        // The measurement classes of the trees' parameter reads ("u", "i", "r").
        {"VOLTAGE", L, false},
        {"CURRENT", L, false},
        {"RESISTANCE", L, false},
        // Reads: zones, faults, measures, identifications, counters, the ECU's own questions.
        {"LECT", L, true}, // LECTUREZI, LECTUREZIFLASH, LECTDEF ...
        {"MPM_LECTURE", L, false},
        {"MESUREPARAMETRE", L, true},
        {"IDENTIF", L, true}, // IDENTIFICATION_..., IDENTIF_GC, IDENTIF_TLCDG2
        {"REGIME", L, true},
        {"SAUVETMOTEUR", L, false}, // the engine's state kept by the interface for the measures
        {"TRACABILITE", L, false},
        {"DISTANCEPARCOURUE", L, false},
        {"OPTIONSVEHICULE", L, false},
        {"JDD", L, false}, // the journal of the faults, copied into a file of the tool
        {"TEST_SOFT_BSI", L, false},
        {"CODEADCVIERGE", L, false},
        {"ESTSECURITAIRE", L, false},
        {"AFFICH_COUP_APC", L, false},
        // Writes: clearings, downloads, codings, learnings, actuators, the ignition.
        {"EFFDEF", E, false},
        {"TELECH", E, true}, // TELECHARGEMENT, TELECH_CALC, TELECH_ECU_VIERGE, TELECH_EFFDEF ...
        {"VIERGE", E, false},
        {"TELECODAGE", E, true}, // TELECODAGE_DLPR, TELECODAGE_MMC
        {"CODAGE_", E, true},    // CODAGE_INJ, CODAGE_BSI ...
        {"APPRENTISSAGE", E, true},
        {"ACT_", E, true}, // the actuator tests: ACT_POMPE ...
        {"AMORCAGE_POMPE", E, false},
        {"SAISIECODEADC", E, false},
        {"COUPERCONTACT", E, false},
    };
    for (const Classee& c : kFonctions)
        if (c.famille ? fonction.rfind(c.nom, 0) == 0 : fonction == c.nom) return c.classe;
    return ClasseFonction::NonClassee;
}

bool EstEcritureVehicule(const std::string& fonction) {
    return ClasseFonctionVehicule(fonction) != ClasseFonction::Lecture;
}

bool LecturePermise(const char* fonction) {
    if (!rt::win::Quitting()) return true;
    Trace().Format("Lecture %s non lancee : fin du programme\n", fonction ? fonction : "");
    return false;
}

namespace {

using rt::vehicle::PasAttente;

// At most this many messages are run between two asks of the driver, so that a window that posts
// again and again never keeps the driver from being asked.
constexpr int kMessagesParTour = 64;

// Runs the drawing of the windows that wait for it, and nothing else (no input, no timer): the
// screens stay drawn while the end of the program waits for the vehicle.
void Peindre() {
    MSG msg;
    for (int n = 0; n < kMessagesParTour && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n)
        ::DispatchMessageA(&msg);
}

VueAttenteVehicule g_pVueAttente = nullptr;
int g_iFermeturesEnCours = 0; // waits for a session's close under way

// The screens' view of a wait (SetVueAttenteVehicule): told at each turn how long the exchange has
// run, and the wait's end.
class VueAttente {
public:
    explicit VueAttente(uint64_t debutMs) : m_debutMs(debutMs) {}
    ~VueAttente() {
        // Once the program ends, the screen under the end's box is left as it is: the cell's keys,
        // which would answer nothing, are not drawn again.
        if (g_pVueAttente && !rt::win::ScreensHeld()) g_pVueAttente(-1);
    }
    VueAttente(const VueAttente&) = delete;
    VueAttente& operator=(const VueAttente&) = delete;
    void Tour() const {
        if (g_pVueAttente) g_pVueAttente(static_cast<long long>(rt::NowMs() - m_debutMs));
    }

private:
    uint64_t m_debutMs;
};

// The one wait for a started operation or a direct query, up to `delaiMs`. The driver is asked to
// wait up to one pace for its end and answers as soon as it ends; between two asks the message
// loop turns (the screens are drawn, input is kept, a stop is seen). Once the program is ending,
// a write under way is waited for to its deadline, a session's close (`fermeture`) within the
// end's one bound, and anything else is left at once. `pLaissee`: set when a key left the wait;
// `pSansReponse`: set when the wait ended with the driver still running the operation.
T_COM_State AttendreOperation(int32_t handle, T_CMStats& stats, int* resultSize, uint64_t delaiMs, bool fermeture,
                              uint64_t sansBoucleMs = 0, bool* pLaissee = nullptr, bool* pSansReponse = nullptr) {
    T_COM_State state = 0;
    if (handle == 0) {
        Trace() << "Erreur de la comm ; handle=0\n";
        return 0;
    }
    // An opening is left by F1 alone: the road that asked it goes on, and the session it may yet
    // open is closed once it answers (rt::vehicle::SolderOuverturesLaissees).
    std::optional<rt::win::OnlyF1LeavesScope> seulF1;
    if (rt::vehicle::EstOuverture(handle)) seulF1.emplace();
    const uint64_t debut = rt::NowMs();
    const uint64_t deadline = debut + delaiMs;
    int size = 0;
    bool horsDelai = false;
    uint64_t demande = 0; // when the driver was last asked
    uint32_t pas = 0;     // the pace of that ask
    bool finie = false;   // the driver said the operation ended
    // Asks the driver, which waits for the end until `fin` at most (one pace at most): true while
    // the operation goes on.
    auto interroger = [&](uint64_t fin) {
        demande = rt::NowMs();
        pas = PasAttente(demande - debut);
        const auto attente = static_cast<uint32_t>(std::min<uint64_t>(pas, fin > demande ? fin - demande : 0));
        g_ComDllHandler.GetStatus(handle, &state, &stats, &size, attente);
        if (state != 1 && !finie) {
            finie = true;
            rt::vehicle::NoterDureeOperation(rt::NowMs() - debut);
        }
        if (state == 1 && rt::NowMs() >= deadline) horsDelai = true;
        return state == 1 && !horsDelai;
    };
    // What is left of the pace when the driver answered before its wait: the next ask waits for
    // it, so that a driver that does not wait is never asked without a pause.
    auto resteDuPas = [&](uint64_t fin) -> uint64_t {
        const uint64_t maintenant = rt::NowMs();
        const uint64_t reste = maintenant - demande < pas ? pas - (maintenant - demande) : 0;
        return std::min(reste, fin > maintenant ? fin - maintenant : 0);
    };
    // Asks again, a pace after the last ask, until the operation ends or `fin` has come; the
    // program is ending: the windows are drawn between two asks, nothing else runs.
    auto attendreSansBoucle = [&](uint64_t fin, const VueAttente* vue = nullptr) {
        for (;;) {
            ActualiserAnnonceFin();
            if (vue) vue->Tour();
            Peindre();
            rt::Pause(resteDuPas(fin));
            if (!interroger(fin) || rt::NowMs() >= fin) return;
        }
    };

    // A key that leaves the screen shown, typed meanwhile, leaves the operation as the program's
    // end does: only a write to the vehicle is waited for. One press leaves one wait: what the
    // road does after it (the sessions' closes among others) goes on.
    auto laissee = [] { return rt::win::LeaveKey() != 0 && !rt::win::LeaveKeyAnswered() && !AttenteSansSortie(); };
    struct Fermeture {
        bool active;
        explicit Fermeture(bool f) : active(f) { g_iFermeturesEnCours += active ? 1 : 0; }
        ~Fermeture() { g_iFermeturesEnCours -= active ? 1 : 0; }
        Fermeture(const Fermeture&) = delete;
        Fermeture& operator=(const Fermeture&) = delete;
    } const enFermeture(fermeture);
    // A direct query that ends within a moment is waited for with the windows drawn but no other
    // message run, as the screens that ask them between their own messages expect.
    bool enCours = interroger(deadline);
    if (enCours && sansBoucleMs > 0 && !rt::win::Quitting()) {
        // The screens say the wait meanwhile as they do once the loop turns: its turns only draw.
        const VueAttente vue(debut);
        attendreSansBoucle(std::min(deadline, rt::NowMs() + sansBoucleMs), &vue);
        enCours = state == 1 && !horsDelai;
    }
    // The key that left the operation, kept past the busy scope below: its end, the outermost one
    // for a screen that asks the vehicle itself, forgets it.
    UINT toucheDeSortie = laissee() ? rt::win::LeaveKey() : 0;
    if (enCours) {
        if (!rt::win::Quitting() && !laissee()) {
            // The operation goes on: the technician sees the wait and the screens keep being drawn,
            // and the end of the program ends the wait. The program is busy: a key typed meanwhile
            // is acted on by the screen on which it was typed or goes nowhere, and the other
            // windows' timers skip a turn, so that nothing starts another exchange in the middle.
            const bool sablier = IsWaitCursorShown();
            SourisAttente();
            rt::win::LoopScope boucle("Attendre_Statut_Com");
            const rt::win::Busy occupe;
            auto retenir = [](const MSG& msg) { return msg.message == WM_TIMER; };
            const VueAttente vue(debut);
            bool fin = false;
            do {
                vue.Tour();
                if (const uint64_t reste = resteDuPas(deadline); reste > 0) {
                    rt::win::WaitFor attente;
                    attente.label = "Attendre_Statut_Com";
                    attente.deadlineMs = static_cast<UINT>(reste);
                    attente.before = retenir;
                    attente.busy = true;
                    attente.done = laissee;
                    fin = rt::win::ModalWait(attente) == rt::win::WaitEnd::Quit;
                } else {
                    MSG msg;
                    for (int n = 0; n < kMessagesParTour && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
                        if (retenir(msg)) continue;
                        ::TranslateMessage(&msg);
                        ::DispatchMessageA(&msg);
                    }
                    fin = rt::win::Quitting();
                }
            } while (!fin && !laissee() && interroger(deadline));
            if (laissee()) toucheDeSortie = rt::win::LeaveKey();
            if (!sablier) SourisNormale();
        }
        if (state == 1 && !horsDelai && !rt::win::Quitting() && toucheDeSortie != 0) {
            Trace().Format("Operation %d abandonnee : touche de sortie %u\n", handle, toucheDeSortie);
            rt::win::AnswerLeaveKey();
            // The driver still runs it: nothing else is asked beside it. A close left is taken as
            // done.
            if (!fermeture) rt::vehicle::NoterOperationLaissee(handle, deadline);
            if (pLaissee) *pLaissee = true;
            if (pSansReponse) *pSansReponse = true;
            state = 0;
        }
        if (state == 1 && !horsDelai) {
            // The program is ending.
            if (rt::win::VehicleWriteUnderWay()) {
                // A write to the vehicle is not left half done: the end waits for it, up to its
                // deadline, and says so with that bound.
                Trace().Format("Operation %d : fin du programme, l'ecriture en cours est attendue\n", handle);
                AnnoncerEcritureAttendue();
                attendreSansBoucle(deadline);
                rt::vehicle::NoterFinEcritureAttendue();
                if (state == 1 || horsDelai) {
                    Trace().Format("Operation %d : ecriture inachevee a la fin du programme\n", handle);
                    AnnoncerEcritureInachevee();
                } else {
                    FinAnnonceEcriture();
                }
            } else if (fermeture) {
                // A session is closed at the end too, so that the interface is left clean; the
                // closes share the end's one bound, after which a driver that does not answer is
                // left.
                attendreSansBoucle(std::min(deadline, rt::vehicle::EcheanceFinProgramme()));
                if (state == 1 && !horsDelai) {
                    Trace().Format("Fermeture %d laissee sans reponse : fin du programme\n", handle);
                    if (pSansReponse) *pSansReponse = true;
                    state = 0;
                }
            } else {
                Trace().Format("Operation %d abandonnee : fin du programme\n", handle);
                state = 0;
            }
        }
    }
    if (horsDelai) {
        Trace().Format("Operation %d sans fin apres %d s\n", handle, static_cast<int>(delaiMs / 1000));
        if (pSansReponse) *pSansReponse = true;
        state = 0;
    }
    if (state != 0 && stats.general != 0) state = 0;
    if (state == 0)
        Trace().Format("Erreur de la comm ; general=%d com=%d\n", static_cast<int>(stats.general),
                       static_cast<int>(stats.com));
    if (resultSize) *resultSize = size;
    return state;
}

uint64_t DelaiComMs() { return static_cast<uint64_t>(DelaiCom()) * 1000; }

int AttendreDepuisLaBibliotheque(int32_t handle, T_CMStats& stats, int* size) {
    return AttendreOperation(handle, stats, size, DelaiComMs(), false);
}

// A direct query waits half a second with the windows drawn before the message loop turns.
constexpr uint64_t kRequeteSansBoucleMs = 500;

int g_iFermeturesGroupees = 0;        // FermeturesGroupees alive
bool g_bFermetureSansReponse = false; // one of their closes was left unanswered (its bound, or F1)
unsigned g_uFermeturesLaissees = 0;   // the closes left with the driver still running them

// A close made with others once one of them was left unanswered: asked once, not waited for.
uint64_t BorneFermetures(uint64_t delaiMs) { return g_iFermeturesGroupees && g_bFermetureSansReponse ? 0 : delaiMs; }

// Waits for a close (or an opening of the interface session), noting when it was left at its bound
// or by the technician, who stops waiting for the closes made with it as well.
T_COM_State AttendreFermeture(int32_t handle, T_CMStats& stats, int* size, uint64_t delaiMs, uint64_t sansBoucleMs) {
    const uint64_t borne = BorneFermetures(delaiMs);
    const uint64_t debut = rt::NowMs();
    bool laissee = false;
    bool sansReponse = false;
    const T_COM_State etat = AttendreOperation(handle, stats, size, borne, true, sansBoucleMs, &laissee, &sansReponse);
    if (g_iFermeturesGroupees && etat == 0 && (laissee || rt::NowMs() - debut >= borne)) g_bFermetureSansReponse = true;
    if (sansReponse) {
        ++g_uFermeturesLaissees;
        // Taken as done: the next opening of the interface session waits for it.
        rt::vehicle::NoterFermetureLaissee(handle);
    }
    return etat;
}

T_COM_State AttendreRequeteDuPilote(int32_t handle, T_CMStats& stats, int* size, uint32_t delaiMs, bool fermeture) {
    if (fermeture) return AttendreFermeture(handle, stats, size, delaiMs, kRequeteSansBoucleMs);
    return AttendreOperation(handle, stats, size, delaiMs, false, kRequeteSansBoucleMs);
}

// An operation left under way is waited for before the next request, with the wait of a read: the
// technician sees it, and may leave it too (the request is then not made). Once the program is
// ending it is waited for within the end's bound.
bool AttendreOperationLaissee(int32_t handle, uint64_t echeance) {
    const uint64_t maintenant = rt::NowMs();
    if (echeance <= maintenant) return true;
    T_CMStats stats;
    bool laissee = false;
    const bool fin = rt::win::Quitting();
    AttendreOperation(handle, stats, nullptr, echeance - maintenant, fin, 0, &laissee);
    return !laissee && !(fin && rt::NowMs() >= rt::vehicle::EcheanceFinProgramme());
}

// The library's own functions (downloads, codings) and the driver's direct queries wait with this
// wait too.
[[maybe_unused]] const bool g_AttenteDonnee = (rt::vehicle::SetAttenteOperation(&AttendreDepuisLaBibliotheque),
                                               rt::vehicle::SetAttenteRequete(&AttendreRequeteDuPilote),
                                               rt::vehicle::SetAttenteLaissee(&AttendreOperationLaissee), true);

} // namespace

// Every program of the system holds this file, and so the wait handed down (src/CMakeLists.txt).
extern "C" void rz_link_com_operation_wait() {}

namespace {

std::string g_sProcedureInterrompue; // what AnnoncerProcedureInterrompue said in this run
std::vector<std::string> g_CoupuresATracer; // what the session trace is still to record of it

// The screen's box of the end (over the others, without keys), drawn at once: the one window that
// shows once the program ends. A procedure the end cut stays said on it, before what it says next.
void Annoncer(const std::string& texte) {
    Trace().Format("Boite de fin : %s\n", texte.c_str());
    const std::string titre = OurPhrase(998720, "Fin du programme");
    const rt::win::EndBoxScope boite;
    const std::string l_sTexte = g_sProcedureInterrompue.empty() || g_sProcedureInterrompue == texte
                                     ? texte
                                     : g_sProcedureInterrompue + " " + texte;
    OuvreDialogue2(titre.c_str(), l_sTexte.c_str());
    Peindre();
}

// What the end's box says it waits for, and the seconds it says are left at most: the figure
// counts down as the time passes and is never raised.
enum class AnnonceFin { Aucune, Ecriture, Fermetures };
AnnonceFin g_eAnnonce = AnnonceFin::Aucune;
uint64_t g_uSecondesAnnoncees = 0;
bool g_bFermeturesAnnoncees = false;

uint64_t Secondes(uint64_t ms) { return (ms + 999) / 1000; }

// The driver does not tell how long a write has still to run, and the bound it is waited for
// (the setup's "TimeoutCom=") is no measure of it: the box gives no figure, it says that the write
// ends by itself.
void MontrerEcriture() {
    Annoncer(OurPhrase(998721, "Une écriture dans le véhicule est en cours : elle se termine d'elle-même et la fin du "
                               "programme l'attend. Ne coupez pas le contact et ne débranchez pas l'outil."));
    g_eAnnonce = AnnonceFin::Ecriture;
    g_uSecondesAnnoncees = 0;
}

void MontrerFermetures(uint64_t secondes) {
    Annoncer(OurPhrase(999440,
                       "Fermeture des sessions ouvertes avec le véhicule : la fin du programme l'attend, au plus * s.",
                       std::to_string(secondes)));
    g_eAnnonce = AnnonceFin::Fermetures;
    g_uSecondesAnnoncees = secondes;
}

// The seconds left of the closes' bound (0 when it passed or there is none).
uint64_t SecondesFermetures() {
    const uint64_t echeance = rt::vehicle::EcheanceFinProgramme();
    const uint64_t maintenant = rt::NowMs();
    return echeance == rt::kNoDeadline || echeance <= maintenant ? 0 : Secondes(echeance - maintenant);
}

} // namespace

void ActualiserAnnonceFin() {
    uint64_t reste = 0;
    switch (g_eAnnonce) {
    case AnnonceFin::Aucune:
        return;
    case AnnonceFin::Ecriture:
        return;
    case AnnonceFin::Fermetures:
        reste = SecondesFermetures();
        if (reste > 0 && reste < g_uSecondesAnnoncees) MontrerFermetures(reste);
        return;
    }
}

void AnnoncerEcritureAttendue() { MontrerEcriture(); }

namespace {
bool g_bEcritureInachevee = false;
} // namespace

bool EcritureInachevee() { return g_bEcritureInachevee; }
void OublierEcritureInachevee() {
    g_bEcritureInachevee = false;
    g_sProcedureInterrompue.clear();
    g_CoupuresATracer.clear();
}

void TracerProcedureInterrompue() {
    if (IsTraceRunning())
        for (const std::string& l_sTexte : g_CoupuresATracer)
            StoreContexte("PROCEDURE_INTERROMPUE", l_sTexte.c_str());
    g_CoupuresATracer.clear();
}

std::string PhraseDansDico(const std::string& p_sDico, long p_lNumero, const char* p_pszFrancais,
                           const std::string& p_sEtoile) {
    std::string l_sTexte = GetDicoPhrase(p_lNumero, p_sDico);
    if (l_sTexte.empty()) return OurPhrase(p_lNumero, p_pszFrancais, p_sEtoile);
    const size_t l_iEtoile = l_sTexte.find('*');
    if (l_iEtoile != std::string::npos) l_sTexte.replace(l_iEtoile, 1, p_sEtoile);
    return l_sTexte;
}

std::string DictionnaireTrace() {
    const std::string l_sDico = RunningTraceDictionary();
    return IsDictionaryFileName(l_sDico + ".DBZ") ? l_sDico : std::string();
}

void AnnoncerProcedureInterrompue(const std::string& p_sTexte, const std::string& p_sTexteTrace) {
    if (p_sTexte.empty() || p_sTexte == g_sProcedureInterrompue) return;
    Trace() << "Procedure interrompue par la fin du programme : " << p_sTexte << "\n";
    // The session trace being recorded keeps it: the workshop's record says the procedure was not
    // finished, whatever the result of its write says. It records it as it ends, after the
    // procedure's own block, which the trace takes once the procedure answered.
    if (IsTraceRunning()) g_CoupuresATracer.push_back(p_sTexteTrace.empty() ? p_sTexte : p_sTexteTrace);
    // A stop that no loop took yet shows the end's box when it is taken, which says it then.
    if (!rt::win::StopSignalPending()) {
        g_sProcedureInterrompue.clear();
        Annoncer(p_sTexte);
    }
    g_sProcedureInterrompue = p_sTexte;
    // The display may be gone by now: the standard error says it too.
    const std::string ligne = "rz2000: " + rt::Cp1252ToUtf8(p_sTexte) + "\n";
    std::fputs(ligne.c_str(), stderr);
    std::fflush(stderr);
}

const std::string& ProcedureInterrompue() { return g_sProcedureInterrompue; }

void AnnoncerEcritureInachevee() {
    g_bEcritureInachevee = true;
    const std::string texte = OurPhrase(
        998722, "L'écriture dans le véhicule n'a pas fini dans son délai : le calculateur peut être à reprogrammer.");
    Trace() << "Ecriture inachevee a la fin du programme\n";
    // The session trace being recorded keeps it, as the workshop's record of the vehicle, in the
    // language it prints in.
    if (IsTraceRunning()) {
        const std::string texteTrace = PhraseDansDico(
            DictionnaireTrace(), 998722,
            "L'écriture dans le véhicule n'a pas fini dans son délai : le calculateur peut être à reprogrammer.");
        StoreContexte("ECRITURE_INACHEVEE", texteTrace.c_str());
    }
    Annoncer(texte);
    g_eAnnonce = AnnonceFin::Aucune;
    // The display may be gone by now: the standard error says it too.
    const std::string ligne = "rz2000: " + rt::Cp1252ToUtf8(texte) + "\n";
    std::fputs(ligne.c_str(), stderr);
    std::fflush(stderr);
}

void FinAnnonceEcriture() {
    g_eAnnonce = AnnonceFin::Aucune;
    FermeDialogue2();
}

bool AnnoncerFermeturesFin(int p_iNbFermetures) {
    if (p_iNbFermetures <= 0 || !rt::win::Quitting() || rt::win::VehicleWriteUnderWay()) return false;
    // Before the box first says it: when the closes known now need longer at the driver's pace than
    // what is left of the bound, the bound is drawn out to its longest at once, since others may come
    // (an opening that answers, a measurement's session); once said, it only counts down.
    if (g_eAnnonce != AnnonceFin::Fermetures) {
        const uint64_t besoin =
            static_cast<uint64_t>(p_iNbFermetures) * (rt::vehicle::DureeOperationMs() + rt::vehicle::kPasAttenteMs);
        if (rt::NowMs() + besoin > rt::vehicle::EcheanceFinProgramme())
            rt::vehicle::ProlongerFinProgramme(rt::vehicle::kAttenteFermeturesFinMaxMs);
    }
    uint64_t resteS = SecondesFermetures();
    if (resteS == 0) return false;
    if (g_eAnnonce == AnnonceFin::Fermetures) resteS = std::min(resteS, g_uSecondesAnnoncees);
    Trace().Format("Fin du programme : %d fermetures attendues, au plus %llu s\n", p_iNbFermetures,
                   static_cast<unsigned long long>(resteS));
    // Whatever the wait, the screen says what the end waits for, and how long at most: the box
    // shown at the stop says it in its place.
    MontrerFermetures(resteS);
    rt::vehicle::FigerFinProgramme();
    g_bFermeturesAnnoncees = true;
    return true;
}

void AnnoncerFin(int p_iNbFermetures) {
    if (!rt::win::Quitting()) return;
    Trace().Format("Fin du programme annoncee (%d fermetures a faire)\n", p_iNbFermetures);
    if (rt::win::VehicleWriteUnderWay()) {
        AnnoncerEcritureAttendue();
        return;
    }
    if (AnnoncerFermeturesFin(p_iNbFermetures)) return;
    Annoncer(OurPhrase(999620, "Le programme se termine."));
    g_bFermeturesAnnoncees = true;
}

void AnnoncerOuvertureLaissee() {
    Trace() << "Ouverture de session laissee sans reponse a la fin du programme\n";
    const std::string texte = OurPhrase(999441, "Une session avec le véhicule n'a pas répondu à son ouverture avant "
                                                "la fin du programme : elle peut rester ouverte sur l'interface.");
    const std::string ligne = "rz2000: " + rt::Cp1252ToUtf8(texte) + "\n";
    std::fputs(ligne.c_str(), stderr);
    std::fflush(stderr);
}

namespace {
int g_iPreparationsEcriture = 0;
} // namespace

PreparationEcriture::PreparationEcriture() { ++g_iPreparationsEcriture; }
PreparationEcriture::~PreparationEcriture() { --g_iPreparationsEcriture; }

namespace {
int g_iAttentesAnnoncees = 0;  // AttenteAnnoncee alive
int g_iEcrituresAnnoncees = 0; // those of a write
} // namespace

AttenteAnnoncee::AttenteAnnoncee(bool p_bEcriture) : m_bEcriture(p_bEcriture) {
    ++g_iAttentesAnnoncees;
    if (m_bEcriture) ++g_iEcrituresAnnoncees;
    if (g_pVueAttente) g_pVueAttente(0);
}

AttenteAnnoncee::~AttenteAnnoncee() {
    --g_iAttentesAnnoncees;
    if (m_bEcriture) --g_iEcrituresAnnoncees;
    if (g_pVueAttente) g_pVueAttente(-1);
}

bool AttenteAnnonceeEnCours() { return g_iAttentesAnnoncees > 0; }

bool AttenteSansSortie() {
    return rt::win::VehicleWriteUnderWay() || g_iPreparationsEcriture > 0 || g_iEcrituresAnnoncees > 0;
}

std::string TexteFermetureAttendue() {
    if (g_iFermeturesEnCours == 0) return {};
    return OurPhrase(999442, "Fermeture des sessions ouvertes avec le véhicule");
}

void FinAnnonceFermetures() {
    if (!g_bFermeturesAnnoncees) return;
    g_bFermeturesAnnoncees = false;
    g_eAnnonce = AnnonceFin::Aucune;
    FermeDialogue2();
}

void SetVueAttenteVehicule(VueAttenteVehicule p_pVue) { g_pVueAttente = p_pVue; }

int Attendre_Statut_Com(int32_t handle, T_CMStats& stats, int* resultSize) {
    return AttendreOperation(handle, stats, resultSize, DelaiComMs(), false);
}

unsigned FermeturesLaissees() { return g_uFermeturesLaissees; }

FermeturesGroupees::FermeturesGroupees() {
    if (g_iFermeturesGroupees++ == 0) g_bFermetureSansReponse = false;
}

FermeturesGroupees::~FermeturesGroupees() {
    if (--g_iFermeturesGroupees == 0) g_bFermetureSansReponse = false;
}

int Attendre_Fermeture_Com(int32_t handle, T_CMStats& stats) {
    // A close writes nothing: a driver that does not answer it within a session query's bound is
    // left, as the interface session's own close is (and one made with others after one of them was
    // left is not waited for).
    return AttendreFermeture(handle, stats, nullptr, std::min<uint64_t>(DelaiComMs(), rt::vehicle::kDelaiRequeteMs), 0);
}

Status* Execute_Fonction_Com(int32_t handleCalculo, const std::string& famille, const char* fonction, int typeRetour,
                             const void* params, int taille) {
    const char* name = fonction ? fonction : "";
    int32_t h;
    if (taille != 0 && params) {
        Trace().Format("Exécution de la fonction %s avec parametre %.*s\n", name, taille,
                       static_cast<const char*>(params));
        h = g_ComDllHandler.CalcExecFunc(handleCalculo, name, params, taille);
    } else {
        Trace().Format("Exécution de la fonction %s sans parametre\n", name);
        h = g_ComDllHandler.CalcExecFunc(handleCalculo, name, nullptr, 0);
    }
    T_CMStats stats;
    int resultSize = 0;
    if (Attendre_Statut_Com(h, stats, &resultSize) == 0 || resultSize <= 0) return nullptr;
    std::vector<unsigned char> buffer(static_cast<size_t>(resultSize) + 1, 0);
    if (g_ComDllHandler.GetResult(h, buffer.data(), resultSize) == 0) {
        Trace() << "handle == null\n";
        return nullptr;
    }
    DumpBuffer(buffer.data(), resultSize + 1);
    return Trans_Type_Status(famille, typeRetour, buffer.data(), resultSize);
}

Status* Trans_Type_Status(const std::string& famille, int typeRetour, const unsigned char* buffer, int size) {
    int flag = 0;
    Status* answer = nullptr;
    switch (typeRetour) {
    case IdCard::_TESTACT:
        answer = Trans_Type_StatusTestAct(buffer, size, flag);
        break;
    case IdCard::_LANCE_PVN:
        answer = Trans_Type_StatusPVN(buffer, size, flag);
        break;
    case IdCard::_STATUS:
        answer = Trans_Type_StatusStatus(buffer, size, flag);
        break;
    case IdCard::_LISTE:
        answer = Trans_Type_StatusListe(famille, buffer, size, flag);
        break;
    case IdCard::_DOUBLELISTE:
        answer = Trans_Type_StatusDoubleListe(famille, buffer, size, flag);
        break;
    case IdCard::_FLOAT:
        answer = Trans_Type_StatusFloat(buffer, size, flag);
        break;
    case IdCard::_STRINGS:
        answer = Trans_Type_StatusStrings(buffer, size, flag);
        break;
    case IdCard::_EXEC_FUNC_APPLI:
        answer = Trans_Type_StatusExecFuncAppli(buffer, size, flag);
        break;
    default:
        answer = new Status;
        flag = 1;
        break;
    }
    int value = flag ? Status::_MISFUNCTION : Status::_NO_ERROR;
    answer->status_1 = value;
    answer->status_2 = value;
    return answer;
}

StatusVariableAssociee* Lire_Variables_Associees(int fault) {
    auto* answer = new StatusVariableAssociee;
    int count = 0;
    if (!g_ComDllHandler.Donne_Nb_VA(&count, fault)) return answer;
    if (count < 0 || count > ComDllHandler::kNbMaxVariablesAnnoncees) {
        Trace() << "Lire_Variables_Associees: nombre de variables " << count << " hors limites\n";
        answer->status_1 = Status::_MISFUNCTION;
        answer->status_2 = Status::_MISFUNCTION;
        return answer;
    }
    count = std::min(count, Def::MAX_VARIABLES_ASSOCIEES);
    for (int i = 0; i < count; ++i) {
        char value[256] = {};
        char label[256] = {};
        char unit[256] = {};
        if (!g_ComDllHandler.Donne_VA(value, label, unit, fault, i)) {
            answer->variables.clear();
            answer->status_1 = Status::_MISFUNCTION;
            answer->status_2 = Status::_MISFUNCTION;
            return answer;
        }
        answer->variables.emplace_back(label, value, unit);
    }
    return answer;
}
