// Small file and process helpers of the tests.
#pragma once

#include <functional>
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

// Whether libxml2's xmllint can be run here.
bool HaveXmllint();
// xmllint's verdict on the file: "" when it is well-formed UTF-8 XML, else its output.
std::string XmllintProblems(const std::string& path);

// Runs the body in a child process, so that what it changes of the process (its
// user, its file size limit) stays there. The child's exit status, -1 when it did not
// exit normally.
int InChild(const std::function<int()>& body);

}  // namespace testing_support
