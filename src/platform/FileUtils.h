// File access of the engine layer: the packaged resources (the bundled data folder)
// and whole-file reads.
#pragma once

#include <string>
#include <vector>

namespace platform {

class FileUtils {
public:
    static FileUtils& Instance();

    // The bundled data folder: $VENDARIA_DATA when set, else the source tree's data/.
    const std::string& ResourceRoot() const { return m_resourceRoot; }
    void SetResourceRoot(std::string root);
    // A folder below the resource root searched before the root itself ("" for none).
    void SetResourceSubfolder(std::string subfolder);

    // An absolute path stays as it is; a relative one names a packaged resource and
    // resolves to the first existing candidate (subfolder first, then the root).
    std::string FullPathForFilename(const std::string& path) const;
    bool IsFileExist(const std::string& fullPath) const;

    // Reads the whole file; false when it cannot be read. An empty file reads as
    // true with no bytes.
    bool ReadWholeFile(const std::string& path, std::vector<char>& out) const;

    // Back to the start-up state (tests).
    void Reset();

private:
    FileUtils();
    std::string m_resourceRoot;
    std::string m_subfolder;
};

}  // namespace platform
