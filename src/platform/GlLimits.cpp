#include "platform/GlLimits.h"

#include <string>

#include "platform/Log.h"
#include "platform/OffscreenContext.h"

namespace platform {

std::optional<GlLimits> OffscreenGlLimitsQuery::Query() {
    std::string reason;
    auto context = OffscreenContext::Create(&reason);
    if (!context) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "GL limits cannot be queried: %s", reason.c_str());
        return std::nullopt;
    }
    GlLimits limits;
    limits.maxTextureSize = context->MaxTextureSize();
    limits.maxTextureImageUnits = context->MaxTextureImageUnits();
    ENGINE_LOG(logkit::LEVEL_INFO, "GL limits of %s: max texture size %d, texture image units %d",
               context->Renderer().c_str(), limits.maxTextureSize, limits.maxTextureImageUnits);
    return limits;
}

}  // namespace platform
