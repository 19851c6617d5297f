/*
 * Sets up OpenGL ES 2 without a window or display server and draws into a texture behind a
 * framebuffer object. create() goes through display, configuration, context and view in that
 * order, and each failed step leaves its reason through setError and returns null. Once the
 * context exists the object owns it, so later failures are cleaned up by the destructor. The
 * methods that touch GL go through makeCurrent first, except createView, which relies on create()
 * having done so.
 */
#include "engine/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine {
namespace {

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// Looks for a whole word in a list separated by spaces. A bare strstr would also find a name
// inside a longer one, such as EGL_EXT_platform_base in EGL_EXT_platform_base2. The character
// before a match is read only when the match is not at the very start.
bool hasExtension(const char* extensions, const char* name) {
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found;
         found = std::strstr(found + 1, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

EGLDisplay surfacelessDisplay(std::string* error) {
    // Asked without a display, this lists what EGL offers before any display exists. An EGL that
    // cannot answer returns null, which hasExtension takes as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        setError(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return EGL_NO_DISPLAY;
    }
    // An extension's function is fetched at run time, as the EGL library need not export it for
    // linking.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        setError(error, "eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        setError(error, "no surfaceless EGL display");
    return display;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(int viewWidth, int viewHeight, std::string* error) {
    if (viewWidth <= 0 || viewHeight <= 0) {
        setError(error, "the view has no size");
        return nullptr;
    }
    EGLDisplay display = surfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // The display is shared by every context of the process and is not
    // terminated: terminating it would pull the ground from under the others.
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        setError(error, "eglInitialize failed");
        return nullptr;
    }
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        setError(error, "EGL cannot make a context current without a surface");
        return nullptr;
    }
    // The surface type is named although no surface is ever made: left out, it defaults to window
    // support, which would rule out configurations that have none.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        setError(error, "no EGL configuration for OpenGL ES 2 with 8-bit RGBA");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        setError(error, "EGL does not offer OpenGL ES");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        setError(error, "eglCreateContext failed for OpenGL ES 2");
        return nullptr;
    }
    // Both handles are stored before anything else can fail, because the destructor needs the
    // display as well as the context.
    std::unique_ptr<EglContext> result(new EglContext());
    result->display_ = display;
    result->context_ = context;
    if (!result->makeCurrent()) {
        setError(error, "eglMakeCurrent failed");
        return nullptr;
    }
    if (!result->createView(viewWidth, viewHeight, error))
        return nullptr;
    return result;
}

EglContext::~EglContext() {
    if (!context_)
        return;
    if (makeCurrent()) {
        if (framebuffer_)
            glDeleteFramebuffers(1, &framebuffer_);
        if (colorTexture_)
            glDeleteTextures(1, &colorTexture_);
    }
    // EGL puts off destroying a context while it is current, so it is let go first. The calling
    // thread is left with no current context.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

// Returning early when nothing would change keeps this cheap enough to call before each piece of
// GL work.
bool EglContext::makeCurrent() {
    if (eglGetCurrentContext() == context_)
        return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

// Expects the context to be current and the size to be above zero, both seen to by create().
// Storage comes before the attachment is tested, since a texture without a size makes the
// framebuffer incomplete.
bool EglContext::createView(int width, int height, std::string* error) {
    glGenTextures(1, &colorTexture_);
    glGenFramebuffers(1, &framebuffer_);
    resizeView(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        setError(error, "the off-screen view's framebuffer is incomplete");
        return false;
    }
    return true;
}

// Replaces the storage under the same texture name, so the framebuffer keeps its attachment while
// the picture in it is lost. The texture binding ends at 0, which a caller that remembers its
// bound texture has to allow for.
void EglContext::resizeView(int width, int height) {
    if (width <= 0 || height <= 0 || !makeCurrent())
        return;
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
