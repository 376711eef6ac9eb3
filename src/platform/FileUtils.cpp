#include "platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#ifndef VD_SOURCE_DATA_DIR
#define VD_SOURCE_DATA_DIR "data"
#endif

namespace platform {

namespace {

std::string DefaultResourceRoot() {
    const char* env = std::getenv("VENDARIA_DATA");
    if (env && *env) return env;
    return VD_SOURCE_DATA_DIR;
}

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

FileUtils::FileUtils() { Reset(); }

void FileUtils::Reset() {
    m_resourceRoot = DefaultResourceRoot();
    m_subfolder.clear();
}

void FileUtils::SetResourceRoot(std::string root) { m_resourceRoot = std::move(root); }
void FileUtils::SetResourceSubfolder(std::string subfolder) { m_subfolder = std::move(subfolder); }

bool FileUtils::IsFileExist(const std::string& fullPath) const {
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::FullPathForFilename(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return path;
    if (!m_subfolder.empty()) {
        const std::string candidate = JoinPath(JoinPath(m_resourceRoot, m_subfolder), path);
        if (IsFileExist(candidate)) return candidate;
    }
    return JoinPath(m_resourceRoot, path);
}

bool FileUtils::ReadWholeFile(const std::string& path, std::vector<char>& out) const {
    out.clear();
    const std::string full = FullPathForFilename(path);
    if (!IsFileExist(full)) return false;
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        out.insert(out.end(), chunk, chunk + n);
        if (n < sizeof chunk) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform
