/*
 * Remembers a request to quit for others to poll, and passes web addresses to the opener. Facebook
 * page names are first checked and turned into an https address; an empty address stands for a
 * refused name, which does not reach the opener.
 */
#include "platform/engine/Application.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine {

Application& Application::Instance() {
    static Application instance;
    return instance;
}

void Application::Quit() {
    if (!m_quitRequested) ENGINE_LOG(logkit::LEVEL_INFO, "application quit requested");
    m_quitRequested = true;
}

bool Application::OpenURL(const std::string& url) {
    return m_opener.Open(url);
}

std::string Application::FacebookPageUrl(const std::string& pageName) {
    // With '/', '?' and '%' not allowed, a name cannot add a path or query of its own.
    const bool named = !pageName.empty() && std::all_of(pageName.begin(), pageName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
    return named ? "https://www.facebook.com/" + pageName : std::string();
}

bool Application::OpenFacebookPage(const std::string& pageName, const std::string& /*clientPage*/) {
    const std::string url = FacebookPageUrl(pageName);
    if (url.empty()) {
        ENGINE_LOG(logkit::LEVEL_WARN, "facebook page: refused the page name \"%s\"", pageName.c_str());
        return false;
    }
    return m_opener.Open(url);
}

}  // namespace engine
