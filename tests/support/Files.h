// Small file and process helpers of the tests.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The whole file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The text's lines without their line feeds.
std::vector<std::string> Lines(const std::string& text);

// The text in single quotes for a POSIX shell (quotes inside are escaped).
std::string ShellQuote(const std::string& text);
// Runs a shell command and returns what it wrote on standard output; status gets the
// raw wait status (-1 when the command could not be started).
std::string RunShell(const std::string& command, int& status);

}  // namespace testing_support
