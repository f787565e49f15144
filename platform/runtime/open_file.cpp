#include "runtime/open_file.h"

#include "runtime/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

int OpenRegularFile(std::string_view winPath, int flags) { return OpenRegularRealFile(RealPath(winPath), flags); }

int OpenRegularRealFile(const std::string& path, int flags) {
    // Without waiting: a pipe with no writer, or a device, would hold the open for ever. A file
    // made here gets the usual mode, the system taking the process's umask of the moment away.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OpenForReading(std::ifstream& stream, std::string_view winPath, std::ios::openmode mode) {
    if (stream.is_open()) stream.close();
    stream.clear();
    const int fd = OpenRegularFile(winPath, O_RDONLY);
    if (fd < 0) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    // The stream opens the very file checked, through its descriptor.
    stream.open("/proc/self/fd/" + std::to_string(fd), mode | std::ios::in);
    ::close(fd);
    return stream.is_open();
}

bool OpenForWriting(std::ofstream& stream, std::string_view winPath, std::ios::openmode mode) {
    if (stream.is_open()) stream.close();
    stream.clear();
    const bool append = (mode & std::ios::app) != 0;
    const int fd = OpenRegularFile(winPath, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
    if (fd < 0) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    // Emptied already when asked: the stream opens the very file checked, through its descriptor.
    stream.open("/proc/self/fd/" + std::to_string(fd), (mode & ~std::ios::trunc) | std::ios::out);
    ::close(fd);
    return stream.is_open();
}

} // namespace rt
