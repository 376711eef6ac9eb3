// Runs the built executable for the app tests.
#pragma once

#include <string>

#include "support/Files.h"

namespace testing_support {

// Runs vendaria on a data folder with its writable folders under home and the dummy
// audio driver; returns its console output and sets the raw wait status.
inline std::string RunApp(const std::string& home, const std::string& data, int& status) {
    const std::string command = "XDG_DATA_HOME=" + ShellQuote(home) + " SDL_AUDIODRIVER=dummy " +
                                ShellQuote(VD_APP_EXE) + " --data " + ShellQuote(data) + " 2>/dev/null";
    return RunShell(command, status);
}

}  // namespace testing_support
