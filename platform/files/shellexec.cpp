/*
 * Starts a program with its parameters split into arguments, and answers 0 after logging the name
 * when no process starts.
 */
#include "files/shellexec.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/process.h"

#include <string>
#include <vector>

unsigned CGATHA32_ShellExecute(const char* program, const char* parameters, int) {
    if (!program || !*program) return 0;
    std::string name = program;
    const bool hasPath = name.find_first_of("\\/:") != std::string::npos;
    // "C:\BIN\A.EXE" is translated to a real path; a bare "prog" is passed on unchanged, since
    // translating it would tie it to a folder.
    std::vector<std::string> argv{hasPath ? rt::RealPath(name) : name};
    for (std::string& a : rt::SplitCommandLine(parameters ? parameters : ""))
        argv.push_back(std::move(a));
    const int pid = rt::StartProcess(argv);
    if (pid <= 0) {
        DebugStream::acqFlux("Gatha32") << "CGATHA32_ShellExecute: " << name << " ne démarre pas\n";
        return 0;
    }
    return static_cast<unsigned>(pid);
}
