/*
 * Tests a candidate folder in steps and hands its absolute path to FileUtils only after the last
 * test has passed.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/FileUtils.h"

bool SelectDataFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = "no data folder given";
        return false;
    }
    const std::string absolute = platform::FileUtils::AbsolutePath(folder);
    // These overloads answer false on a failed query instead of throwing, so an unreadable path
    // also ends in one of the messages.
    std::error_code ec;
    if (!fs::exists(absolute, ec)) {
        error = "data folder does not exist: " + absolute;
        return false;
    }
    if (!fs::is_directory(absolute, ec)) {
        error = "data folder is not a folder: " + absolute;
        return false;
    }
    if (!fs::is_directory(fs::path(absolute) / "xml", ec)) {
        error = "data folder has no xml/ folder: " + absolute;
        return false;
    }
    platform::FileUtils::Instance().SetResourceRoot(absolute);
    return true;
}
