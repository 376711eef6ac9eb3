#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// More links than this on the way to a file are taken for a loop, as the system does.
constexpr int kMaxLinks = 40;

// The file the bytes are for: the path, or the file its symbolic links lead to (which
// need not exist yet). Replacing the link itself would cut it from the file it names.
// Anything but a regular file there (a folder, a pipe, a device, a socket) is refused:
// replacing it would destroy what it is, and writing into it is no save.
bool ResolveTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            // Nothing there yet: making the temporary file tells what is missing.
            if (errno == ENOENT || errno == ENOTDIR) return true;
            error = Reason("cannot look at " + target, errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) return true;
        if (!S_ISLNK(st.st_mode)) {
            error = "not a regular file: " + target;
            return false;
        }
        std::vector<char> next(PATH_MAX + 1);
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size() - 1);
        if (length < 0) {
            error = Reason("cannot follow the link " + target, errno);
            return false;
        }
        const std::string link(next.data(), static_cast<size_t>(length));
        target = !link.empty() && link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    error = Reason("cannot follow the links of " + path, ELOOP);
    return false;
}

// The process id of a temporary file "<name>.<pid>.<n>.tmp" of this target, or 0.
pid_t LeftoverOwner(const std::string& entry, const std::string& name) {
    static constexpr char kTail[] = ".tmp";
    const size_t tail = sizeof kTail - 1;
    if (entry.size() <= name.size() + 1 + tail || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' || entry.compare(entry.size() - tail, tail, kTail) != 0)
        return 0;
    const std::string middle = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - tail);
    const size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size()) return 0;
    if (middle.find_first_not_of("0123456789.") != std::string::npos || middle.find('.', dot + 1) != std::string::npos)
        return 0;
    const unsigned long long pid = std::strtoull(middle.substr(0, dot).c_str(), nullptr, 10);
    return pid > 0 && pid <= static_cast<unsigned long long>(INT_MAX) ? static_cast<pid_t>(pid) : 0;
}

// A save killed half way leaves its temporary file behind, as big as the save. Those
// of this target whose writer is gone are removed; a writer still running (another
// copy of the game) keeps its own.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = LeftoverOwner(entry->d_name, name);
        if (owner == 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH) gone.emplace_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& file : gone) ::unlink(file.c_str());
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
    std::string target;
    if (!ResolveTarget(path, target, error)) return false;
    RemoveLeftovers(target);
    std::string temp;
    const int fd = CreateTemporary(target, temp);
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
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        error = Reason("rename over the target", errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

}  // namespace platform
