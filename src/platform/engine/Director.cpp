#include "platform/engine/Director.h"

#include "platform/Log.h"

namespace engine {

Director& Director::Instance() {
    static Director instance;
    return instance;
}

void Director::SetContentScaleFactor(float factor) {
    if (!(factor > 0.0f)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "content scale factor %f refused, keeping %f", static_cast<double>(factor),
                   static_cast<double>(m_contentScaleFactor));
        return;
    }
    m_contentScaleFactor = factor;
}

void Director::Reset() {
    m_contentScaleFactor = 1.0f;
    m_designSize = Size{};
}

}  // namespace engine
