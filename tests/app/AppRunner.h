// Runs the built executable for the app tests.
#pragma once

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempDir.h"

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

// One headless game run of vendaria on the bundled data.
struct GameRun {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string output;
    std::vector<std::string> days;  // the summary lines
};

// Runs "vendaria --data <bundled> --headless <args>" with its writable folders under
// home, the error output joined to the console output.
inline GameRun PlayHeadless(const TempDir& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", BundledPath(""), "--headless"});
    AppRun run{home.Path().string(), args};
    run.withStderr = true;
    GameRun result;
    int status = 0;
    result.output = RunApp(run, status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const std::string& line : Lines(result.output))
        if (line.rfind("day ", 0) == 0) result.days.push_back(line);
    return result;
}

// The path of a bundled map.
inline std::string BundledMap(const std::string& file) {
    return (std::filesystem::path(BundledPath("")) / "maps" / file).string();
}

}  // namespace testing_support
