// The engine's application object: the program's name and version as the start-up
// reports them, the request to quit, and the requests to open a web page in the
// desktop's browser. The game asks it to quit; the frame loop carries the request out
// at the end of the current frame, so whoever asked still finishes its step. Pages
// open through the desktop's opener (UrlOpener.h): http and https addresses only, the
// address never read by a shell.
#pragma once

#include <string>

#include "platform/UrlOpener.h"

namespace engine {

class Application {
public:
    static Application& Instance();

    const char* ApplicationName() const { return "Vendaria"; }
    const char* Version() const { return "0.1.0"; }

    void Quit();
    bool QuitRequested() const { return m_quitRequested; }

    // Opens the address in the browser; false, logged, when it is refused or the
    // opener cannot be started.
    bool OpenURL(const std::string& url);
    // Opens the Facebook page of that page name (its https address). The second text
    // is what a phone's Facebook client would open instead; the desktop has no such
    // client, so it is not used. A name of other than letters, digits, '.', '-' and '_'
    // is refused.
    bool OpenFacebookPage(const std::string& pageName, const std::string& clientPage);
    // The https address of a Facebook page name; "" for a name refused.
    static std::string FacebookPageUrl(const std::string& pageName);

    // The opener the requests go to (tests point it at a program of their own).
    platform::UrlOpener& Opener() { return m_opener; }

    // Back to the start-up state (tests): no quit asked, the desktop's opener.
    void Reset() {
        m_quitRequested = false;
        m_opener.WaitAll();
        m_opener.SetProgram(platform::UrlOpener::kDesktopOpener);
    }

private:
    Application() = default;
    bool m_quitRequested = false;
    platform::UrlOpener m_opener;
};

}  // namespace engine
