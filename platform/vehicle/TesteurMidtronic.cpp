/*
 * Runs a tester through an interchangeable driver, picked once when a TesteurMidtronic is built:
 * the one a test factory makes, a simulation read from an ini file, or a shared library loaded on
 * the first start. MidStart has to succeed before GetStatus and GetInfo reach the driver; until
 * then they answer 0 and false. MidStop, or else the destructor, ends the session.
 */
#include "vehicle/TesteurMidtronic.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "vehicle/driver_library.h"
#include "vehicle/rzmid.h"

#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("Midtronics"); }

// The factory lives in a function-local static, built at its first use, and is returned by
// reference so that the setter can replace it.
std::function<std::unique_ptr<MidtronicDriver>()>& FactoryForTests() {
    static std::function<std::unique_ptr<MidtronicDriver>()> factory;
    return factory;
}

// The simulated tester: "simmid.ini", section "MIDTRONICS": "Attente=" polls answer 6, then the
// status "Statut=" (7 when missing); "BRSLT=" and "TCODE=" are the two values, absent when their
// keys are.
class SimulatedDriver : public MidtronicDriver {
public:
    // Each start reads the file again, so the countdown of polls begins anew.
    bool Start() override {
        std::string folder;
        LoadSetupPath("PathFichSimu=", "", folder);
        const std::string file = folder + "simmid.ini";
        if (!rt::FileExists(file)) {
            Flux() << "No simulated tester: " << file << "\n";
            return false;
        }
        // This default marks a missing key, so a key that is present but empty still counts as a
        // value.
        const std::string none = "\x01";
        m_iAttente = std::atoi(rt::ProfileString("MIDTRONICS", "Attente", "0", file).c_str());
        m_iStatut = std::atoi(rt::ProfileString("MIDTRONICS", "Statut", "7", file).c_str());
        m_sBRslt = rt::ProfileString("MIDTRONICS", "BRSLT", none, file);
        m_sTCode = rt::ProfileString("MIDTRONICS", "TCODE", none, file);
        m_bHasBRslt = m_sBRslt != none;
        m_bHasTCode = m_sTCode != none;
        return true;
    }
    // With "Attente=2" and no "Statut=", two polls answer transfer_in_progress and the third and
    // later ones answer 7.
    int Status() override {
        if (m_iAttente > 0) {
            --m_iAttente;
            return TesteurMidtronic::transfer_in_progress;
        }
        return m_iStatut;
    }
    bool Info(const std::string& key, std::string& value) override {
        if (key == "B RSLT" && m_bHasBRslt) {
            value = m_sBRslt;
            return true;
        }
        if (key == "T CODE" && m_bHasTCode) {
            value = m_sTCode;
            return true;
        }
        return false;
    }
    void Stop() override {}

private:
    int m_iAttente = 0;
    int m_iStatut = 0;
    std::string m_sBRslt;
    std::string m_sTCode;
    bool m_bHasBRslt = false;
    bool m_bHasTCode = false;
};

// The driver library named by "DriverMidtronics=", loaded for one tester object.
class LibraryDriver : public MidtronicDriver {
public:
    // The tester's destructor body runs before its driver is destroyed, so a started session is
    // stopped while the library is still loaded.
    ~LibraryDriver() override {
        if (m_pLibrary) dlclose(m_pLibrary);
    }
    bool Start() override {
        if (!Load()) return false;
        return m_start() != 0;
    }
    int Status() override { return m_pLibrary ? m_status() : 0; }
    bool Info(const std::string& key, std::string& value) override {
        if (!m_pLibrary) return false;
        // The last byte is forced to zero after the call, so a text the driver left unended is cut
        // at 255 characters instead of being read past the buffer.
        std::vector<char> buffer(256, '\0');
        if (m_info(key.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size())) == 0) return false;
        buffer.back() = '\0';
        value = buffer.data();
        return true;
    }
    void Stop() override {
        if (m_pLibrary) m_stop();
    }

private:
    static std::string LoaderError() {
        const char* why = dlerror();
        return why ? why : "";
    }
    template <class F> bool Lookup(F& fn, const char* name) {
        fn = reinterpret_cast<F>(dlsym(m_pLibrary, name));
        if (!fn) Flux() << "Tester driver lacks " << name << ": " << LoaderError() << "\n";
        return fn != nullptr;
    }
    // A loaded library is kept for later starts; after a failure m_pLibrary is null, so the next
    // start reads the setup and tries again.
    bool Load() {
        if (m_pLibrary) return true;
        std::string name;
        LoadSetupPath("DriverMidtronics=", "", name);
        if (name.empty()) {
            Flux() << "No tester driver named\n";
            return false;
        }
        // The same rule as the vehicle driver's: a library of the installation only.
        const std::string path = name;
        std::string why;
        m_pLibrary = rt::vehicle::OpenDriverLibrary(name, why);
        if (!m_pLibrary) {
            Flux() << "Tester driver " << path << " not loaded: " << why << "\n";
            return false;
        }
        // The version is asked last: the || chain stops at the first missing name, so version() is
        // never called through a null pointer.
        rzmid_abi_version_fn version = nullptr;
        if (!Lookup(version, "rzmid_abi_version") || !Lookup(m_start, "rzmid_start") ||
            !Lookup(m_status, "rzmid_status") || !Lookup(m_info, "rzmid_info") || !Lookup(m_stop, "rzmid_stop") ||
            version() != RZMID_ABI_VERSION) {
            Flux() << "Tester driver " << path << " refused\n";
            dlclose(m_pLibrary);
            // Status, Info, Stop and the destructor test only this pointer; left set, it would
            // lead to calls into an unloaded library and a second dlclose.
            m_pLibrary = nullptr;
            return false;
        }
        return true;
    }

    void* m_pLibrary = nullptr;
    rzmid_start_fn m_start = nullptr;
    rzmid_status_fn m_status = nullptr;
    rzmid_info_fn m_info = nullptr;
    rzmid_stop_fn m_stop = nullptr;
};

bool SimulatedMode() {
    std::string mode;
    LoadSetupPath("ModeSIMU=", "0", mode);
    return mode == "1";
}

} // namespace

TesteurMidtronic::TesteurMidtronic() {
    if (FactoryForTests())
        m_pDriver = FactoryForTests()();
    else if (SimulatedMode())
        m_pDriver = std::make_unique<SimulatedDriver>();
    else
        m_pDriver = std::make_unique<LibraryDriver>();
}

TesteurMidtronic::~TesteurMidtronic() {
    if (m_bStarted) m_pDriver->Stop();
}

// m_bStarted becomes true only here, after the null check, which is why the other methods may test
// it alone before using m_pDriver.
bool TesteurMidtronic::MidStart() {
    if (!m_pDriver) return false;
    m_bStarted = m_pDriver->Start();
    Flux() << "MidStart => " << (m_bStarted ? 1 : 0) << "\n";
    return m_bStarted;
}

int TesteurMidtronic::GetStatus() { return m_bStarted ? m_pDriver->Status() : 0; }

bool TesteurMidtronic::GetInfo(const std::string& key, std::string& value) {
    return m_bStarted && m_pDriver->Info(key, value);
}

// Clearing the flag keeps the destructor from stopping the driver a second time.
void TesteurMidtronic::MidStop() {
    if (m_pDriver) m_pDriver->Stop();
    m_bStarted = false;
}

// Only testers built afterwards use the new factory; an empty function brings back the normal
// choice.
void TesteurMidtronic::SetDriverFactoryForTests(std::function<std::unique_ptr<MidtronicDriver>()> factory) {
    FactoryForTests() = std::move(factory);
}
