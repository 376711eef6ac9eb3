// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Absolute path of a file inside the folder.
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Writes bytes to a file inside the folder (parents created) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// Path of a fixture under tests/data/.
std::string FixturePath(const std::string& relative);
// Path of a bundled data file under data/.
std::string BundledPath(const std::string& relative);

}  // namespace testing_support
