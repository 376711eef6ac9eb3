// Runs the built executable for the app tests.
#pragma once

#include <string>
#include <vector>

#include "support/Files.h"

namespace testing_support {

struct AppRun {
    std::string home;               // the writable folders go under it (XDG_DATA_HOME)
    std::vector<std::string> args;  // after the executable's name
    std::string cwd = "";           // the folder it starts in; "" for the test's own
    // Environment variables removed for the run, so that it shows what it does on a
    // machine without them.
    std::vector<std::string> unset = {};
    std::vector<std::string> env = {};  // further "NAME=value" settings
    bool withStderr = false;            // the error output joins the console output, else it is dropped
};

// Runs vendaria; returns its console output and sets the raw wait status.
inline std::string RunApp(const AppRun& run, int& status) {
    std::string command;
    if (!run.cwd.empty()) command += "cd " + ShellQuote(run.cwd) + " && ";
    command += "env";
    for (const std::string& name : run.unset) command += " -u " + ShellQuote(name);
    command += " XDG_DATA_HOME=" + ShellQuote(run.home);
    for (const std::string& setting : run.env) command += " " + ShellQuote(setting);
    command += " " + ShellQuote(VD_APP_EXE);
    for (const std::string& arg : run.args) command += " " + ShellQuote(arg);
    command += run.withStderr ? " 2>&1" : " 2>/dev/null";
    return RunShell(command, status);
}

// Runs vendaria on a data folder with its writable folders under home.
inline std::string RunApp(const std::string& home, const std::string& data, int& status) {
    return RunApp(AppRun{home, {"--data", data}}, status);
}

}  // namespace testing_support
