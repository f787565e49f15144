#pragma once
// The demo databases for the tests. They are made from demo/db/ once for a run of the suite
// (ctest's "demo_databases" step puts them in $RZ_TEST_DB_DIR) or, when a test program runs on
// its own, once for the process; a test copies them into its installation, so that no two
// processes share a database file. The embedded engine keeps its lock and temporary files in
// a temporary folder of the process, removed at its end.
#include "support/installation.h"

#include <string>

// Gives the embedded engine the process's temporary folder (before its first connection;
// TestInstallation does it).
void UseTestEngineFolder();

// The folder of the demo database files made for the run. Never open them there: copy them.
const std::string& DemoDatabasesFolder();

// Copies the demo databases into the installation where the demo setup looks for them:
// BASES\GPC2.FDB (PATH_CBDPARAM=BASES\), BASES\RUNKITDB.FDB (PathBdDMoteur=BASES) and
// BASES\MDIAG.FDB (PATH_BD_MDIAG=BASES\).
void InstallDemoDatabases(const TestInstallation& installation);
// The setup lines that name them.
inline constexpr const char* kDemoDatabaseSetup = "PATH_CBDPARAM=BASES\\\nPathBdDMoteur=BASES\nPATH_BD_MDIAG=BASES\\\n";
