#pragma once
// An exclusive lock on a file, taken without waiting: the program holds one on a file of its
// installation so that a second instance sees the first. The system drops it when the process
// ends, however it ends.
#include <string_view>

namespace rt {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on the file (a Windows path, created when missing); false when another
    // holder has it or the file cannot be opened. A lock already held is kept.
    bool TryLock(std::string_view winPath);
    void Unlock();
    bool IsHeld() const { return m_iFd >= 0; }

private:
    int m_iFd = -1;
};

} // namespace rt
