/*
 * Holds an flock on an open descriptor, which doubles as the held flag: -1 means no lock.
 */
#include "runtime/instance_lock.h"

#include "runtime/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rt {

bool FileLock::TryLock(std::string_view winPath) {
    if (m_iFd >= 0) return true;
    const std::string path = RealPath(winPath);
    // Close-on-exec keeps a launched program from inheriting the descriptor and holding the lock
    // after this one ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_iFd = fd;
    return true;
}

void FileLock::Unlock() {
    if (m_iFd < 0) return;
    ::flock(m_iFd, LOCK_UN);
    ::close(m_iFd);
    m_iFd = -1;
}

} // namespace rt
