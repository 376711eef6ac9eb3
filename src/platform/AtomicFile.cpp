#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string Reason(const std::string& step, int errorNumber) {
    return step + ": " + std::strerror(errorNumber);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a temporary file beside the target that no other writer uses: the rename
// must stay within one file system, and two saves must never share a temporary file.
int CreateTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = Reason("write", errno);
            return false;
        }
        if (written == 0) {
            error = "write: no byte written";
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that refuses to be synced costs nothing
// but that guarantee, so its failure is not reported.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    error.clear();
    if (path.empty() || path.back() == '/') {
        error = "no file name";
        return false;
    }
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        error = Reason("cannot create a temporary file " + temp, errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes, error);
    if (ok && ::fsync(fd) != 0) {
        error = Reason("fsync", errno);
        ok = false;
    }
    // A failed close can be the first report of a failed write (network and quota
    // file systems), so it counts.
    if (::close(fd) != 0 && ok) {
        error = Reason("close", errno);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("rename over the target", errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace platform
