#pragma once
// Processes that a test holds stopped (SIGSTOP) while it needs them so: a keeper process of their
// own lets them go on (SIGCONT) when the test lets them go, and also when the test's process ends
// in any way, killed or aborted included, so that no process is left stopped behind a test.
#include <cstdint>
#include <vector>

class StoppedProcesses {
public:
    // Stops the processes, once their keeper is in place.
    explicit StoppedProcesses(const std::vector<int>& pids);
    ~StoppedProcesses() { Resume(); }
    StoppedProcesses(const StoppedProcesses&) = delete;
    StoppedProcesses& operator=(const StoppedProcesses&) = delete;

    // Lets the processes go on; returns once they were sent it.
    void Resume();
    // Whether it holds any process stopped.
    bool Any() const { return !m_Pids.empty(); }
    // Waits on the real clock until each process is stopped (or has ended): false at the bound.
    bool WaitUntilStopped(uint64_t boundMs) const;

    // Whether the process is stopped now (its state in /proc).
    static bool IsStopped(int pid);

private:
    std::vector<int> m_Pids;
    int m_iKeeper = -1;
    int m_iHold = -1; // the write end of the pipe the keeper reads: its end lets the processes go
};
