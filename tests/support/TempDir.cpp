/*
 * Makes a uniquely named folder under the system's temporary directory, fills it on request and
 * deletes it with its owner; also builds paths to test and bundled data.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    const auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("vendaria-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        // False means the folder already exists, so another random number is tried and a folder is
        // never shared.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const auto path = m_path / name;
    // Lets name contain subfolders, as in a/b.txt.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string FixturePath(const std::string& relative) {
    return std::string(VD_TEST_DATA_DIR) + "/" + relative;
}
std::string BundledPath(const std::string& relative) {
    return std::string(VD_BUNDLED_DATA_DIR) + "/" + relative;
}

}  // namespace testing_support
