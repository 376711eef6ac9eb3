/*
 * Finds packaged resources, names the writable folders and reads whole files. A relative resource
 * name is tried in the subfolder of the resource root, then in the root, then in the extra roots
 * in the order they were added. FullPathForFilename() always gives a path to report or open,
 * whereas FindResourceFile() gives one only for a regular file, and ReadWholeFile() builds on the
 * latter. The roots live in the single instance and are plain strings without a lock, so they are
 * best set before lookups begin.
 */
#include "platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VD_SOURCE_DATA_DIR
#define VD_SOURCE_DATA_DIR "data"
#endif

namespace platform {

namespace {

std::string DefaultResourceRoot() {
    const char* env = std::getenv("VENDARIA_DATA");
    // A variable that is set but empty counts as unset.
    if (env && *env) return env;
    return VD_SOURCE_DATA_DIR;
}

std::string DefaultWritableRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is taken; a relative one would make the saved games depend on
    // the working folder. Without a usable HOME either, the files go to the temporary folder.
    if (xdg && *xdg == '/') return std::string(xdg) + "/vendaria";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/vendaria";
    return std::filesystem::temp_directory_path().string() + "/vendaria";
}

// Puts exactly one '/' between the parts when the first has none at its end. An empty second part
// leaves the slash at the end, which GetBundlePath() uses: "data" and "" give "data/".
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace

FileUtils& FileUtils::Instance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    Reset();
}

void FileUtils::Reset() {
    m_resourceRoot = DefaultResourceRoot();
    m_subfolder.clear();
    m_extraRoots.clear();
    m_writableRoot = DefaultWritableRoot();
    m_popupNotify = true;
}

void FileUtils::SetWritableRoot(std::string root) {
    m_writableRoot = std::move(root);
}

std::string FileUtils::Folder(const char* name) const {
    std::string path = JoinPath(m_writableRoot, name);
    std::error_code ec;
    // A failure is not reported here. The caller gets the path all the same and notices when
    // opening a file in it fails.
    std::filesystem::create_directories(path, ec);
    return path + "/";
}

std::string FileUtils::GetDocumentsPath() const {
    return Folder("documents");
}
std::string FileUtils::GetLibraryPath() const {
    return Folder("library");
}
std::string FileUtils::GetLogPath() const {
    return Folder("logs");
}
std::string FileUtils::GetBundlePath() const {
    return JoinPath(m_resourceRoot, "");
}

bool FileUtils::Exists(const std::string& fullPath) const {
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0;
}

bool FileUtils::Touch(const std::string& fullPath) const {
    // Append mode creates a missing file but, unlike "wb", does not cut an existing one to
    // nothing.
    std::FILE* f = std::fopen(fullPath.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool FileUtils::RemoveFileOrEmptyFolder(const std::string& fullPath) const {
    // Trailing slashes are dropped because the system refuses to unlink a regular file written as
    // "name/". The root "/" itself is kept.
    std::string path = fullPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return ::rmdir(path.c_str()) == 0;
    return ::unlink(path.c_str()) == 0;
}

void FileUtils::SetResourceRoot(std::string root) {
    m_resourceRoot = std::move(root);
}
void FileUtils::SetResourceSubfolder(std::string subfolder) {
    m_subfolder = std::move(subfolder);
}

void FileUtils::AddResourceRoot(std::string root) {
    // An empty root would turn the resource name into a path relative to the working folder. A
    // repeated root keeps its first place in the search; the comparison is of the exact text.
    if (root.empty()) return;
    for (const std::string& known : m_extraRoots)
        if (known == root) return;
    m_extraRoots.push_back(std::move(root));
}

std::string FileUtils::GeneratedRoot(const std::string& fallback) {
    const char* env = std::getenv("VENDARIA_GENERATED");
    if (env && *env) return env;
    return fallback;
}

std::string FileUtils::AbsolutePath(const std::string& path) {
    // An empty path stays empty, since making it absolute would turn "no folder" into the working
    // folder.
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    std::string tidy = absolute.lexically_normal().string();
    while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return tidy;
}

bool FileUtils::IsFileExist(const std::string& fullPath) const {
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::FullPathForFilename(const std::string& path) const {
    // An absolute path is returned without checking that it exists.
    if (!path.empty() && path.front() == '/') return path;
    if (!m_subfolder.empty()) {
        const std::string candidate = JoinPath(JoinPath(m_resourceRoot, m_subfolder), path);
        if (IsFileExist(candidate)) return candidate;
    }
    const std::string inRoot = JoinPath(m_resourceRoot, path);
    // Without extra roots the answer is this path whether or not the file exists, so the system is
    // not asked.
    if (m_extraRoots.empty() || IsFileExist(inRoot)) return inRoot;
    for (const std::string& root : m_extraRoots) {
        const std::string candidate = JoinPath(root, path);
        if (IsFileExist(candidate)) return candidate;
    }
    return inRoot;
}

std::string FileUtils::FindResourceFile(const std::string& path) const {
    // Unlike in FullPathForFilename(), an absolute path is checked as well.
    if (!path.empty() && path.front() == '/') return IsFileExist(path) ? path : std::string();
    if (!m_subfolder.empty()) {
        std::string candidate = JoinPath(JoinPath(m_resourceRoot, m_subfolder), path);
        if (IsFileExist(candidate)) return candidate;
    }
    std::string inRoot = JoinPath(m_resourceRoot, path);
    if (IsFileExist(inRoot)) return inRoot;
    for (const std::string& root : m_extraRoots) {
        std::string candidate = JoinPath(root, path);
        if (IsFileExist(candidate)) return candidate;
    }
    return std::string();
}

namespace {

// A template because the two public overloads fill vectors with different allocators, which are
// unrelated types.
template <class Bytes>
bool ReadFileInto(const std::string& full, Bytes& out) {
    out.clear();
    if (full.empty()) return false;
    // One read of the size the file has and one more that finds its end. Opened
    // without blocking, so that a pipe by that name is refused like any other
    // non-file instead of waiting for a writer.
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t size = 0;
    // The extra byte leaves room for the read that finds the end. A file of 10 bytes gets 11: the
    // first read takes 10, the second has one byte free and returns 0. It also keeps the buffer of
    // an empty file from having size 0, which doubling could not enlarge.
    if (ok) out.resize(static_cast<size_t>(st.st_size) + 1);
    while (ok) {
        // Reached when the file has grown since its size was taken; a read into zero bytes would
        // return 0 and look like the end.
        if (size == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        // A signal arrived before any data was read, so the same read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused room, and after a failure leaves no partial content behind.
    out.resize(ok ? size : 0);
    return ok;
}

}  // namespace

bool FileUtils::ReadWholeFile(const std::string& path, std::vector<char>& out) const {
    // A relative name that is not found arrives as "", which ReadFileInto() refuses. An absolute
    // path skips the lookup, because opening it tests the same things.
    return ReadFileInto(!path.empty() && path.front() == '/' ? path : FindResourceFile(path), out);
}

bool FileUtils::ReadWholeFile(const std::string& path, FileBytes& out) const {
    return ReadFileInto(!path.empty() && path.front() == '/' ? path : FindResourceFile(path), out);
}

}  // namespace platform
