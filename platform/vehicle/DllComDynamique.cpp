#include "vehicle/DllComDynamique.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "vehicle/driver_library.h"
#include "vehicle/operation_wait.h"
#include "vehicle/rzvc.h"
#include "win/modal_wait.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

std::string ContexteCom::NomDllCom;
std::string ContexteCom::ParametresDllCom;
std::string ContexteCom::CheminBasesCom;
std::string ContexteCom::NomBasesCom;
std::string ContexteCom::LoginBasesCom;
std::string ContexteCom::MdpBasesCom;
bool ContexteCom::ModeCommunicationSimulee = false;
bool ContexteCom::Ouvert = false;

void ContexteCom::CtxOpen() { Ouvert = true; }

void ContexteCom::CtxClose() { Ouvert = false; }

void ContexteCom::InitContexteCom() {
    DebugStream::acqFlux("Veholink")
        .Format("InitContexteCom: %s mode\n", ModeCommunicationSimulee ? "simulated" : "real");
}

VeholinkIni::VeholinkIni(const std::string& folder) {
    std::string file = folder + "Veholink.ini";
    general_NomDllCom = rt::ProfileString("General", "NomDllCom", "", file);
    general_Parametres = rt::ProfileString("General", "Parametres", "", file);
}

namespace {

// The largest result a driver may announce: far above any answer of an ECU, so that a driver that
// announces a wrong size makes its operation fail instead of a buffer of gigabytes.
constexpr uint32_t kMaxResultSize = 16u << 20;

struct Driver {
    void* library = nullptr;
    rzvc_abi_version_fn abi_version = nullptr;
    rzvc_open_fn open = nullptr;
    rzvc_close_fn close = nullptr;
    rzvc_request_fn request = nullptr;
    rzvc_status_fn status = nullptr;
    rzvc_result_fn result = nullptr;
    bool attempted = false; // a load was tried since the last Reset
    int openResult = 0;     // 0 when the driver could not be loaded, else its opening's answer
    uint32_t lastCalcGetInfo = 0;
    PiloteInutilisable failure;
};

Driver g_driver;

// Loaded and opened: the driver may be asked.
bool Ready() { return g_driver.library != nullptr && g_driver.openResult > 0; }

void Unload() {
    rt::vehicle::OublierFinProgramme();
    rt::vehicle::OublierOperationsLaissees();
    if (g_driver.library) {
        // A driver that refused its opening holds nothing to close.
        if (g_driver.close && g_driver.openResult > 0) g_driver.close();
        dlclose(g_driver.library);
    }
    g_driver = Driver{};
}

// Keeps why the driver cannot be used (the load's attempt stays marked).
void Fails(PiloteInutilisable::Cause cause, std::string detail = {}) {
    g_driver.failure.cause = cause;
    g_driver.failure.bibliotheque = ContexteCom::NomDllCom;
    g_driver.failure.detail = std::move(detail);
}

PiloteInutilisable::Cause CauseOf(rt::vehicle::LibraryFailure failure) {
    switch (failure) {
    case rt::vehicle::LibraryFailure::NotNamed:
        return PiloteInutilisable::NonNomme;
    case rt::vehicle::LibraryFailure::OutsideInstallation:
        return PiloteInutilisable::HorsInstallation;
    case rt::vehicle::LibraryFailure::Missing:
        return PiloteInutilisable::Introuvable;
    case rt::vehicle::LibraryFailure::NotLoadable:
    case rt::vehicle::LibraryFailure::None:
        break;
    }
    return PiloteInutilisable::NonChargeable;
}

// The loader's last error; asking again releases the text the loader keeps for the thread.
std::string TakeLoaderError() {
    const char* why = dlerror();
    std::string text = why ? why : "";
    dlerror();
    return text;
}

template <class F> bool Lookup(F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(g_driver.library, name));
    if (!fn) {
        std::string why = TakeLoaderError();
        DebugStream::acqFlux("Veholink").Format("Driver lacks %s: %s\n", name, why.c_str());
        Fails(PiloteInutilisable::FonctionManquante, name);
    }
    return fn != nullptr;
}

bool SimulatedMode() {
    std::string mode;
    LoadSetupPath("ModeSIMU=", "0", mode);
    return mode == "1";
}

// Loads and opens the driver once: on the first use of the library, or by Init.
bool Load() {
    if (g_driver.attempted) return Ready();
    g_driver.attempted = true;
    if (SimulatedMode()) return false;
    // The driver named in Veholink.ini is opened with the text written beside its name, also when
    // the program set the name at its start.
    if (ContexteCom::NomDllCom.empty() || ContexteCom::ParametresDllCom.empty()) {
        Path_File::LoadFolders();
        VeholinkIni ini(Path_File::PATH_NAME);
        if (ContexteCom::NomDllCom.empty()) ContexteCom::NomDllCom = ini.general_NomDllCom;
        if (ContexteCom::ParametresDllCom.empty() && ini.general_NomDllCom == ContexteCom::NomDllCom)
            ContexteCom::ParametresDllCom = ini.general_Parametres;
    }
    if (ContexteCom::NomDllCom.empty()) {
        DebugStream::acqFlux("Veholink") << "No vehicle-communication driver named\n";
        Fails(PiloteInutilisable::NonNomme);
        return false;
    }
    // A library runs with the program's rights: only one of the installation is loaded.
    std::string why;
    rt::vehicle::LibraryFailure failure;
    void* library = rt::vehicle::OpenDriverLibrary(ContexteCom::NomDllCom, why, failure);
    if (!library) {
        DebugStream::acqFlux("Veholink")
            .Format("Driver %s not loaded: %s\n", ContexteCom::NomDllCom.c_str(), why.c_str());
        Fails(CauseOf(failure));
        return false;
    }
    g_driver.library = library;
    // What is kept of a driver that cannot be used is why.
    auto unusable = [] {
        PiloteInutilisable kept = g_driver.failure;
        Unload();
        g_driver.attempted = true;
        g_driver.failure = kept;
        return false;
    };
    if (!Lookup(g_driver.abi_version, "rzvc_abi_version") || !Lookup(g_driver.open, "rzvc_open") ||
        !Lookup(g_driver.close, "rzvc_close") || !Lookup(g_driver.request, "rzvc_request") ||
        !Lookup(g_driver.status, "rzvc_status") || !Lookup(g_driver.result, "rzvc_result"))
        return unusable();
    int32_t version = g_driver.abi_version();
    if (version != RZVC_ABI_VERSION) {
        DebugStream::acqFlux("Veholink")
            .Format("Driver interface version %d, %d expected\n", version, RZVC_ABI_VERSION);
        Fails(PiloteInutilisable::AutreVersion, std::to_string(version));
        return unusable();
    }
    g_driver.openResult = g_driver.open(ContexteCom::ParametresDllCom.c_str());
    if (g_driver.openResult <= 0) {
        // The driver is not asked anything more; it stays loaded so that its answer is kept.
        DebugStream::acqFlux("Veholink").Format("Driver not ready: %d\n", g_driver.openResult);
        Fails(PiloteInutilisable::OuvertureRefusee, std::to_string(g_driver.openResult));
        return false;
    }
    return true;
}

std::string Number(int64_t n) { return std::to_string(n); }

uint32_t Request(const char* op, std::vector<std::string> args, const void* data = nullptr, uint32_t size = 0) {
    if (!Load() || !rt::vehicle::DemandePermise(op)) return 0;
    // The sessions that openings left under way may have opened are closed before anything else.
    rt::vehicle::SolderOuverturesLaissees();
    if (!rt::vehicle::AttendreOperationsLaissees(op, args)) return 0;
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    const uint32_t handle = g_driver.request(op, static_cast<int32_t>(argv.size()), argv.data(), data, size);
    rt::vehicle::NoterDemande(handle, op, args);
    return handle;
}

// A direct query: its answer, its statistics and its result bytes.
struct Direct {
    int32_t answer = 0;
    T_CMStats stats;
    std::string data;
};

Direct Query(const char* op, std::vector<std::string> args) {
    Direct d;
    // The simulated communication has an interface session that always opens and closes.
    if (SimulatedMode()) {
        std::string_view name(op);
        d.answer = name == "OpenSession" || name == "CloseSession" ? 1 : 0;
        if (!d.answer) d.stats.general = 1;
        return d;
    }
    uint32_t h = Request(op, std::move(args));
    if (h == 0) {
        d.stats.general = 1;
        return d;
    }
    // The query is waited for as an operation is (the program's wait: its screens are drawn and a
    // stop is seen), up to its own bound; once the program is ending, only a session's close is
    // still waited for, within the end's one bound.
    const std::string_view name(op);
    const bool session = name == "CloseSession" || name == "CloseSessionParam";
    T_CMStats stats;
    int size = 0;
    const T_COM_State state =
        rt::vehicle::AttendreRequete(static_cast<int32_t>(h), stats, &size, rt::vehicle::kDelaiRequeteMs, session);
    // A query that is still running, that ended in failure (state 0) or with a general error has
    // failed: its result is not read, and its answer is 0 whatever the driver would give.
    if (state == 0 || size < 0 || static_cast<uint32_t>(size) > kMaxResultSize) {
        d.stats.general = stats.general ? stats.general : 1;
        d.stats.com = stats.com;
        DebugStream::acqFlux("Veholink")
            .Format("%s: failed, state=%d general=%u com=%u\n", op, state, stats.general, stats.com);
        return d;
    }
    d.stats.com = stats.com;
    d.data.assign(static_cast<size_t>(size), '\0');
    d.answer = g_driver.result(h, d.data.data(), static_cast<uint32_t>(size));
    return d;
}

// Copies a text into a caller's buffer of size bytes, always ended by a zero.
void CopyText(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string_view FirstText(const std::string& data) { return std::string_view(data.c_str()); }

// A count that the driver gives as decimal text (blanks around it allowed; no text at all is 0).
// False when the text is not a whole number, rather than reading what its first digits make; a
// number beyond the int range reads as the nearest bound, which no caller takes for a count.
bool ReadCount(const std::string& data, int& count) {
    const std::string text(FirstText(data));
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    if (*p == '\0') {
        count = 0;
        return true;
    }
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(p, &end, 10);
    if (end == p) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    if (*end != '\0') return false;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    count = static_cast<int>(value);
    return true;
}

int CountQuery(const char* op, std::vector<std::string> args, int* count) {
    Direct d = Query(op, std::move(args));
    int value = 0;
    const bool read = d.answer != 0 && ReadCount(d.data, value);
    if (count) *count = read ? value : 0;
    return read ? 1 : 0;
}

int TextQuery(const char* op, char* buffer, int size, int fault) {
    Direct d = Query(op, {Number(fault)});
    CopyText(FirstText(d.data), buffer, size);
    return d.answer != 0 ? 1 : 0;
}

} // namespace

int DllComDynamique::Init() {
    // A load that failed is tried again; a loaded driver keeps the answer of its opening.
    if (g_driver.attempted && !g_driver.library) g_driver = Driver{};
    Load();
    return g_driver.library ? g_driver.openResult : 0;
}

void DllComDynamique::Reset(bool) { Unload(); }

bool DllComDynamique::IsLoaded() { return g_driver.library != nullptr; }

const PiloteInutilisable& DllComDynamique::Inutilisable() { return g_driver.failure; }

int32_t DllComDynamique::VehiculeOpen(const char* nomInterne, const char* second, const char* serie,
                                      T_TypePrise prise) {
    return static_cast<int32_t>(Request(
        "VehiculeOpen", {nomInterne ? nomInterne : "", second ? second : "", serie ? serie : "", Number(prise)}));
}

int32_t DllComDynamique::VehiculeClose(int32_t h) {
    return static_cast<int32_t>(Request("VehiculeClose", {Number(h)}));
}

int32_t DllComDynamique::CalcOpen(int32_t hv, const char* famille, const char* nom) {
    std::vector<std::string> args{Number(hv), famille ? famille : ""};
    if (nom) args.push_back(nom);
    return static_cast<int32_t>(Request("CalcOpen", std::move(args)));
}

int32_t DllComDynamique::CalcClose(int32_t h) { return static_cast<int32_t>(Request("CalcClose", {Number(h)})); }

int32_t DllComDynamique::VehGetInfo(int32_t hv, T_COM_VehInfo item) {
    return static_cast<int32_t>(Request("VehGetInfo", {Number(hv), Number(item)}));
}

int32_t DllComDynamique::FamilyGetList(int32_t hv) {
    return static_cast<int32_t>(Request("FamilyGetList", {Number(hv)}));
}

int32_t DllComDynamique::CalcGetInfo(int32_t hc, T_COM_CalcInfo item, const char* texte, int taille) {
    std::string text;
    // A negative size stands for a text that ends with its zero byte.
    if (texte && taille < 0) text = texte;
    if (texte && taille > 0) text.assign(texte, strnlen(texte, static_cast<size_t>(taille)));
    uint32_t h = Request("CalcGetInfo", {Number(hc), Number(item), text});
    g_driver.lastCalcGetInfo = h;
    return static_cast<int32_t>(h);
}

int32_t DllComDynamique::CalcExecFunc(int32_t hc, const char* fonction, const void* params, int taille) {
    uint32_t size = params && taille > 0 ? static_cast<uint32_t>(taille) : 0;
    return static_cast<int32_t>(
        Request("CalcExecFunc", {Number(hc), fonction ? fonction : ""}, size ? params : nullptr, size));
}

void DllComDynamique::GetStatus(int32_t handle, T_COM_State* state, T_CMStats* stats, int* size, uint32_t waitMs) {
    uint32_t h = handle != 0 ? static_cast<uint32_t>(handle) : g_driver.lastCalcGetInfo;
    int32_t st = 0;
    uint32_t errors[2] = {0, 0};
    uint32_t sz = 0;
    if (h == 0 || !Load() || g_driver.status(h, waitMs, &st, errors, &sz) != 0 || sz > kMaxResultSize) {
        st = 0;
        sz = 0;
        if (errors[0] == 0) errors[0] = 1;
    }
    if (state) *state = st;
    if (stats) {
        stats->general = errors[0];
        stats->com = errors[1];
    }
    if (size) *size = static_cast<int>(std::min<uint32_t>(sz, 0x7FFFFFFF));
}

int DllComDynamique::GetResult(int32_t handle, void* buffer, int size) {
    uint32_t h = handle != 0 ? static_cast<uint32_t>(handle) : g_driver.lastCalcGetInfo;
    if (h == 0 || !buffer || size <= 0 || !Load()) return 0;
    return g_driver.result(h, buffer, static_cast<uint32_t>(size));
}

int DllComDynamique::BoardGetInfo(T_COM_BoardInfo item, char* buffer, int size) {
    Direct d = Query("BoardGetInfo", {Number(item)});
    CopyText(FirstText(d.data), buffer, size);
    return d.answer;
}

int DllComDynamique::OpenSession(T_CMStats* stats) {
    // The closes taken as done that the driver still runs are waited for first, within one bound;
    // the opening itself takes no argument.
    rt::vehicle::AttendreFermeturesLaissees();
    Direct d = Query("OpenSession", {});
    if (stats) *stats = d.stats;
    return d.answer;
}

int DllComDynamique::CloseSession(T_CMStats* stats) {
    Direct d = Query("CloseSession", {});
    if (stats) *stats = d.stats;
    return d.answer;
}

int DllComDynamique::Test_Tension_Batterie(T_CMStats* stats) {
    Direct d = Query("Test_Tension_Batterie", {});
    if (stats) *stats = d.stats;
    return d.answer;
}

int DllComDynamique::Test_Tension_Plus_APC(T_CMStats* stats) {
    Direct d = Query("Test_Tension_Plus_APC", {});
    if (stats) *stats = d.stats;
    return d.answer;
}

void DllComDynamique::Initialise() { Query("Initialise", {}); }

int DllComDynamique::Donne_Nb_Defauts(int* count) { return CountQuery("Donne_Nb_Defauts", {}, count); }

int DllComDynamique::Donne_Defaut(char* b, int s, int f) { return TextQuery("Donne_Defaut", b, s, f); }
int DllComDynamique::Donne_CodeDefaut(char* b, int s, int f) { return TextQuery("Donne_CodeDefaut", b, s, f); }
int DllComDynamique::Donne_LocalisationDefaut(char* b, int s, int f) {
    return TextQuery("Donne_LocalisationDefaut", b, s, f);
}
int DllComDynamique::Donne_StatutDefaut(char* b, int s, int f) { return TextQuery("Donne_StatutDefaut", b, s, f); }

int DllComDynamique::Defaut_Possede_VA(int fault) { return Query("Defaut_Possede_VA", {Number(fault)}).answer != 0; }

int DllComDynamique::Donne_Nb_VA(int* count, int fault) { return CountQuery("Donne_Nb_VA", {Number(fault)}, count); }

int DllComDynamique::Donne_VA(char* value, char* label, char* unit, int size, int fault, int variable) {
    Direct d = Query("Donne_VA", {Number(fault), Number(variable)});
    // Three zero-ended texts in a row; a missing one is empty.
    std::string_view rest(d.data);
    char* outs[3] = {value, label, unit};
    for (char* out : outs) {
        size_t end = rest.find('\0');
        std::string_view text = rest.substr(0, end);
        CopyText(text, out, size);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return d.answer != 0 ? 1 : 0;
}

void DllComDynamique::CloseSessionParam(int32_t h) { Query("CloseSessionParam", {Number(h)}); }

int DllComDynamique::JDDStatus(int32_t handleCalculo, const char* famille, int* status) {
    Direct d = Query("JDDStatus", {Number(handleCalculo), famille ? famille : ""});
    if (status) *status = static_cast<int>(std::strtol(std::string(FirstText(d.data)).c_str(), nullptr, 10));
    return d.answer;
}

int DllComDynamique::IdentificationMMC(int32_t handleCalculo, const char* famille, std::string& partNumber,
                                       std::string& vin) {
    Direct d = Query("IdentificationMMC", {Number(handleCalculo), famille ? famille : ""});
    // Two zero-ended texts in a row.
    std::string_view rest(d.data);
    size_t end = rest.find('\0');
    partNumber = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    vin = std::string(rest.substr(0, rest.find('\0')));
    return d.answer;
}
