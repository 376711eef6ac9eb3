/*
 * Holds the one installed table pointer and falls back to the driver's table while it is null, so
 * callers get a table either way.
 */
#include "platform/gl/GlApi.h"

#include "platform/gl/Gles2Api.h"

namespace gl {

namespace {

GlApi*& Installed() {
    static GlApi* installed = nullptr;
    return installed;
}

}  // namespace

GlApi::~GlApi() = default;

GlApi& Api() {
    GlApi* installed = Installed();
    return installed ? *installed : RealApi();
}

GlApi* InstallApi(GlApi* api) {
    GlApi* previous = Installed();
    Installed() = api;
    return previous;
}

}  // namespace gl
