#include "platform/engine/Application.h"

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

}  // namespace engine
