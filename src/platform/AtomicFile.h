// Replacing a file in one step: the new contents go to a temporary file in the same
// folder, which is renamed over the target only once every byte is written and flushed
// to the disk. A failure at any step leaves the old file as it was and removes the
// temporary file.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when the file now holds exactly the bytes. False otherwise, with error telling
// which step failed and why; the file named by path is then untouched (or still
// missing).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
