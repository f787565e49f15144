// Makes the database files from a folder of SQL scripts, with the embedded engine:
//     rz_makedb SCRIPTS_FOLDER OUTPUT_FOLDER [ENGINE_FOLDER]
// Each sub-folder of SCRIPTS_FOLDER ("GPC2") becomes OUTPUT_FOLDER/GPC2.FDB. ENGINE_FOLDER
// receives the engine's lock and temporary files (default: the user's private folder).
#include "db/firebird.h"
#include "db/scripts.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: rz_makedb SCRIPTS_FOLDER OUTPUT_FOLDER [ENGINE_FOLDER]\n";
        return 2;
    }
    if (argc == 4 && !rt::db::SetEngineFolder(argv[3])) {
        std::cerr << "rz_makedb: cannot use " << argv[3] << " for the engine's files\n";
        return 1;
    }
    std::string error;
    bool ok = rt::db::BuildDatabases(argv[1], argv[2], error);
    rt::db::ShutdownEngine();
    if (!ok) {
        std::cerr << "rz_makedb: " << error << "\n";
        return 1;
    }
    return 0;
}
