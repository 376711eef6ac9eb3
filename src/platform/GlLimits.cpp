#include "platform/GlLimits.h"

#include <memory>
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

std::optional<GlLimits> HeadlessGlLimitsQuery::Query() {
    ENGINE_LOG(logkit::LEVEL_INFO,
               "GL limits of the headless virtual device: max texture size %d, texture image units %d",
               kHeadlessGlLimits.maxTextureSize, kHeadlessGlLimits.maxTextureImageUnits);
    return kHeadlessGlLimits;
}

std::shared_ptr<GlLimitsQuery> MakeGlLimitsQuery(RunMode mode) {
    if (mode == RunMode::kHeadless) return std::make_shared<HeadlessGlLimitsQuery>();
    return std::make_shared<OffscreenGlLimitsQuery>();
}

}  // namespace platform
