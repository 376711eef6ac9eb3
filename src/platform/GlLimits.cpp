/*
 * Reads two limits of the GL driver, or gives fixed ones, behind a common Query().
 * MakeGlLimitsQuery() picks the source by run mode: the fixed limits for a headless run, the
 * current context otherwise. The off-screen query is not among its choices and has to be made
 * directly. The current-context query needs its context when Query() is called, not when the
 * object is made.
 */
#include "platform/GlLimits.h"

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/OffscreenContext.h"
#include "platform/gl/GlApi.h"

namespace platform {

std::optional<GlLimits> CurrentContextGlLimitsQuery::Query() {
    gl::GlApi& api = gl::Api();
    const std::string renderer = api.GetString(gl::kRenderer);
    // The renderer name doubles as the test for a context, made before any limit is asked for.
    if (renderer.empty()) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "GL limits cannot be queried: no GL context is current");
        return std::nullopt;
    }
    // An error left by earlier calls is not the query's (a lost context answers one
    // for ever: the bound keeps that from hanging here).
    for (int i = 0; i < 16 && api.GetError() != gl::kNoError; ++i) {
    }
    GlLimits limits;
    api.GetIntegerv(gl::kMaxTextureSize, &limits.maxTextureSize);
    api.GetIntegerv(gl::kMaxTextureImageUnits, &limits.maxTextureImageUnits);
    // One check covers both reads, since GL keeps an error until it is fetched. After an error
    // neither number is returned, even if one of them was read properly.
    if (const gl::Enum error = api.GetError(); error != gl::kNoError) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "GL limits of %s cannot be read (GL error 0x%04X)", renderer.c_str(), error);
        return std::nullopt;
    }
    ENGINE_LOG(logkit::LEVEL_INFO, "GL limits of %s: max texture size %d, texture image units %d", renderer.c_str(),
               limits.maxTextureSize, limits.maxTextureImageUnits);
    return limits;
}

std::optional<GlLimits> OffscreenGlLimitsQuery::Query() {
    std::string reason;
    // This local owns the context until the function returns, so the limits and the renderer name
    // below are read while it still exists.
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
    // The headless answer needs no context at all, so it can be queried before any window is
    // opened.
    if (mode == RunMode::kHeadless) return std::make_shared<HeadlessGlLimitsQuery>();
    return std::make_shared<CurrentContextGlLimitsQuery>();
}

}  // namespace platform
