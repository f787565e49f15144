#pragma once
// Starting other programs: posix_spawnp with an argument vector, never a shell.
// Documents and URLs open with xdg-open.
#include "runtime/wintypes.h"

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
// Returns the process id, or -1 with errno set. Finished children are reaped on later calls.
int StartProcess(const std::vector<std::string>& argv, const std::string& directory = "");
// Waits for a started process; returns its exit status, or -1.
int WaitProcess(int pid);
// The process id of the last program started (-1 before any).
int LastStartedProcess();

} // namespace rt
