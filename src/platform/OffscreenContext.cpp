/*
 * Builds a GLES2 context that needs no window, and answers a few queries about it. Creation
 * obtains the display shared by the whole process, then chooses a config, creates the context and
 * a tiny pixel buffer, and makes them current. Each step depends on the one before, and the first
 * failure ends the chain with a logged reason. The object owns its context and surface but not the
 * display, which outlives it.
 */
#include "platform/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace platform {

// The EGL "no" values mark what has not been made yet; the destructor relies on them to clean up
// after a creation that stopped half way.
struct OffscreenContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Must run right after the failing call: eglGetError reports the most recent EGL call of the
// thread and resets the error.
std::string Describe(const char* step) {
    char text[160];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

// One display for the whole run, initialised on first use and never terminated:
// terminating unloads the driver (whose own allocations then read as leaks to the
// leak checker), and every later context would load it again.
EGLDisplay SharedDisplay(std::string& why) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    // The outcome of the first attempt is final. After a failure, later calls return
    // EGL_NO_DISPLAY with the same reason and do not try again.
    if (tried) {
        why = failure;
        return display;
    }
    tried = true;
    // The platform display is an extension; without it there is no surfaceless Mesa.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay candidate = EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    // The extension list is tested before the function pointer because eglGetProcAddress may
    // return an address for a function that is not supported. The list itself can be null where
    // EGL has no client extensions.
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        failure = "EGL_MESA_platform_surfaceless is not offered";
    } else if (!getPlatformDisplay) {
        failure = "eglGetPlatformDisplayEXT is missing";
    } else if ((candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)) ==
               EGL_NO_DISPLAY) {
        failure = Describe("eglGetPlatformDisplayEXT");
    } else if (!eglInitialize(candidate, &major, &minor)) {
        failure = Describe("eglInitialize");
    } else {
        // Set only once initialisation succeeded, so a display that failed to initialise is never
        // handed out.
        display = candidate;
        ENGINE_LOG(logkit::LEVEL_DEBUG, "EGL %d.%d on the surfaceless platform", major, minor);
    }
    why = failure;
    return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* reason) {
    // The reason is written only on failure; after a success the caller's string is unchanged.
    auto fail = [reason](const std::string& why) -> std::unique_ptr<OffscreenContext> {
        ENGINE_LOG(logkit::LEVEL_ERROR, "off-screen GL context: %s", why.c_str());
        if (reason) *reason = why;
        return nullptr;
    };

    auto handles = std::make_unique<Handles>();
    std::string why;
    handles->display = SharedDisplay(why);
    if (handles->display == EGL_NO_DISPLAY) return fail(why);

    // From here on the destructor cleans up whatever exists.
    std::unique_ptr<OffscreenContext> context(new OffscreenContext(std::move(handles)));
    Handles& h = *context->m_handles;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed with no matching config, hence the count test. The reason then
    // shows 0x3000, which is EGL_SUCCESS.
    if (!eglChooseConfig(h.display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return fail(Describe("eglChooseConfig for a GLES2 pixel buffer"));
    // eglCreateContext makes a context for the API bound to the calling thread, so the binding has
    // to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(Describe("eglBindAPI"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    h.context = eglCreateContext(h.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (h.context == EGL_NO_CONTEXT) return fail(Describe("eglCreateContext"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    h.surface = eglCreatePbufferSurface(h.display, config, surfaceAttributes);
    if (h.surface == EGL_NO_SURFACE) return fail(Describe("eglCreatePbufferSurface"));
    // Has to precede the log line below, since Renderer asks GL and needs a current context.
    if (!context->MakeCurrent()) return fail(Describe("eglMakeCurrent"));
    ENGINE_LOG(logkit::LEVEL_DEBUG, "off-screen GL context: %s", context->Renderer().c_str());
    return context;
}

OffscreenContext::OffscreenContext(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

// Releases the context before destroying it, because EGL defers destruction while a context is
// current. The release applies to whatever context this thread has current, so another
// OffscreenContext in use here needs MakeCurrent again afterwards.
OffscreenContext::~OffscreenContext() {
    Handles& h = *m_handles;
    if (h.display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (h.surface != EGL_NO_SURFACE) eglDestroySurface(h.display, h.surface);
    if (h.context != EGL_NO_CONTEXT) eglDestroyContext(h.display, h.context);
}

bool OffscreenContext::MakeCurrent() {
    const Handles& h = *m_handles;
    return eglMakeCurrent(h.display, h.surface, h.surface, h.context) == EGL_TRUE;
}

// Asks whichever context is current on the calling thread, not necessarily this one; call
// MakeCurrent first when several exist.
int OffscreenContext::MaxTextureSize() const {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    return value;
}

int OffscreenContext::MaxTextureImageUnits() const {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
    return value;
}

std::string OffscreenContext::Renderer() const {
    const GLubyte* text = glGetString(GL_RENDERER);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace platform
