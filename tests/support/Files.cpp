/*
 * Gives tests whole-file reading, line splitting, shell commands with captured output, and forked
 * children. The xmllint helpers go through RunShell and judge by its status.
 */
#include "support/Files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// Closes the quotes around each inner quote and reopens them after it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string RunShell(const std::string& command, int& status) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return {};
    }
    std::string out;
    char chunk[4096];
    // Reads to the end before pclose, so a command with much output is not cut off or left blocked
    // on a full pipe.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    status = ::pclose(pipe);
    return out;
}

bool HaveXmllint() {
    int status = 0;
    RunShell("command -v xmllint >/dev/null 2>&1", status);
    return status == 0;
}

std::string XmllintProblems(const std::string& path) {
    int status = 0;
    const std::string out = RunShell("xmllint --noout " + ShellQuote(path) + " 2>&1", status);
    if (status == 0) return "";
    return out.empty() ? "xmllint failed to run (is libxml2-utils installed?)" : out;
}

int InChild(const std::function<int()>& body) {
    // Flushed before the fork, or output still buffered would be copied into the child and could
    // appear twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and stdio flushing inherited from the parent.
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
