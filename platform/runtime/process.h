#pragma once
// Starting other programs: posix_spawnp with an argument vector, never a shell.
// Documents and URLs open with xdg-open.
#include "runtime/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// Windows convention: a value of 32 or less is a failure code, anything above is success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

namespace rt {

// Splits a Windows command-line text into arguments (blanks separate, double quotes group).
std::vector<std::string> SplitCommandLine(const std::string& line);
// Starts argv[0] (searched in PATH when it holds no slash) in `directory` (real path; empty: the
// installation root).
// Returns the process id, or -1 with errno set. Every child started here is reaped once it has
// ended (by ReapEndedProcesses, or by the next start), and its status kept for WaitProcess.
int StartProcess(const std::vector<std::string>& argv, const std::string& directory = "");
// Waits for a started process; returns its exit status (also when it was reaped already), or -1.
int WaitProcess(int pid);

// A desktop's opener (xdg-open) that ended with a failure: what it was to open, and the failure
// code of the Windows shell that matches its status (SE_ERR_FNF for a missing file, otherwise
// SE_ERR_NOASSOC: nothing could open it).
struct OpenerFailure {
    std::string target;
    int code = SE_ERR_NOASSOC;
};
// Reaps the children started here that have ended, without waiting, and gives the openers among
// them that reported a failure.
std::vector<OpenerFailure> ReapEndedProcesses();

// The desktop's opener gives its verdict at once when nothing can open what it was given: its
// start waits for it that long on the real clock, and a failure met then is told at once, through
// the teller below, from the call that started it, on the screen that asked for it. An opener
// still running past that time (a browser it waits for) is reaped later, its failure among those
// of ReapEndedProcesses.
constexpr uint64_t kOpenerVerdictMs = 1000;
using OpenerFailureTeller = void (*)(const OpenerFailure& failure);
// Set by the window system (win/children.h); none: the failure is only in the debug trace.
void SetOpenerFailureTeller(OpenerFailureTeller teller);
// True while a child started here has not been reaped.
bool HasRunningProcesses();
// The process id of the last program started (-1 before any).
int LastStartedProcess();

} // namespace rt
