/*
 * Provides the demo databases and the engine's working folder, each set up at most once per
 * process on first use. Databases already made for the run are preferred; otherwise they are built
 * in the process's temporary folder.
 */
#include "support/databases.h"

#include "db/firebird.h"
#include "db/scripts.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A temporary folder of the process: the engine's files, and the demo databases when the run
// did not make them.
class ProcessFolder {
public:
    ProcessFolder() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-engine-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        m_sPath = tmpl;
    }
    ~ProcessFolder() {
        // The engine must stop before its folder is deleted. The error code keeps remove_all from
        // throwing in a destructor.
        rt::db::ShutdownEngine();
        std::error_code ec;
        fs::remove_all(m_sPath, ec);
    }
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

const ProcessFolder& Folder() {
    static ProcessFolder folder;
    return folder;
}

} // namespace

void UseTestEngineFolder() {
    // The static initialiser makes later calls do nothing.
    static const bool done = rt::db::SetEngineFolder(Folder().Path() + "/engine");
    (void)done;
}

const std::string& DemoDatabasesFolder() {
    static const std::string folder = [] {
        const char* shared = std::getenv("RZ_TEST_DB_DIR");
        // An existing folder without GPC2.FDB is passed over, and the databases are built instead.
        if (shared && *shared && fs::exists(fs::path(shared) / "GPC2.FDB")) return std::string(shared);
        UseTestEngineFolder();
        std::string own = Folder().Path() + "/demo-db";
        std::string error;
        // If this throws, the static stays uninitialised and the next call tries again.
        if (!rt::db::BuildDatabases(std::string(RZ_DEMO_DIR) + "/db", own, error))
            throw std::runtime_error("demo databases: " + error);
        return own;
    }();
    return folder;
}

void InstallDemoDatabases(const TestInstallation& installation) {
    const fs::path target = fs::path(installation.Root()) / "BASES";
    fs::create_directories(target);
    for (const char* name : {"GPC2.FDB", "RUNKITDB.FDB", "MDIAG.FDB"})
        fs::copy_file(fs::path(DemoDatabasesFolder()) / name, target / name, fs::copy_options::overwrite_existing);
}
