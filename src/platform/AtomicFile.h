// Replacing a file in one step: the new contents go to a temporary file in the same
// folder, "<target>.<pid>.<n>.tmp", which is renamed over the target only once every
// byte is written and flushed to the disk. A failure at any step leaves the old file as
// it was and removes the temporary file. Two writers of one target, in one process or
// in two, never share a temporary file: the last rename wins and no reader ever sees a
// part of a file.
//
// A symbolic link is followed: the file it leads to is replaced and the link stays.
// A target that is not a regular file (a folder, a pipe, a device, a socket) is
// refused and left as it is. Temporary files of the target left by writers that are
// gone (a save killed half way) are removed before the write.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when the file now holds exactly the bytes. False otherwise, with error telling
// which step failed and why; the file named by path is then untouched (or still
// missing).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
