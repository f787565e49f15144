#include "files/decode.h"

#include "runtime/paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {
// Writes the whole chunk; false on any failure.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Decompresses the gzip file into the open descriptor; false when the input is not one whole,
// sound gzip stream (a plain file is refused too) or decodes to more than `maxLength` bytes.
bool Inflate(const std::string& source, int fd, long long maxLength) {
    gzFile in = ::gzopen(source.c_str(), "rb");
    if (!in) return false;
    char chunk[16384];
    long long total = 0;
    bool ok = true;
    while (ok) {
        const int n = ::gzread(in, chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            total += n;
            ok = total <= maxLength && WriteAll(fd, chunk, static_cast<size_t>(n));
        }
        // zlib passes a file that is not gzip through unchanged: that is no encoded tree.
        if (ok && ::gzdirect(in)) ok = false;
    }
    int error = Z_OK;
    ::gzerror(in, &error);
    if (error != Z_OK) ok = false; // a stream cut short or a bad check value
    ::gzclose(in);
    return ok;
}
} // namespace

int DecodeFichier(const std::string& encodedPath, std::string& decodedPath, long long maxLength) {
    decodedPath.clear();
    const std::string source = rt::RealPath(encodedPath);
    std::string folder = (fs::path(rt::InstallRoot()) / ".decode-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 0;
    std::string file = (fs::path(folder) / "tree-XXXXXX").string();
    const int fd = ::mkstemp(file.data());
    bool ok = fd >= 0;
    if (ok) {
        ok = Inflate(source, fd, maxLength);
        if (::close(fd) != 0) ok = false;
    }
    if (!ok) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 0;
    }
    decodedPath = file;
    return 1;
}

void RemoveDecodedFile(const std::string& decodedPath) {
    if (decodedPath.empty()) return;
    const fs::path file(decodedPath);
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file.parent_path(), ec);
}
