/*
 * Brings up one OpenGL 3.3 core context through EGL on first request and keeps it in a
 * function-local static that the public functions share. dxGLMakeCurrent is the way in: its first
 * call opens a display, picks a configuration, makes the context and binds it, while later calls
 * rebind it only when another context is current. dxGLMaxTextureSize goes through the same path
 * before it reads the stored limit, and dxGLShutdown resets the shared state.
 */
#include "scene3d/gl/gl_device.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

namespace zf {
namespace {

struct TGLDevice {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
    EGLSurface Surface = EGL_NO_SURFACE;
    bool Tried = false;
    int MaxTexture = 0;
};

TGLDevice& Device() {
    static TGLDevice device;
    return device;
}

// Matches whole names in a space-separated list: a hit counts only between spaces or the ends of
// the list, so a name that is merely the start of a longer one is passed over. A null list holds
// nothing.
bool HasExtension(const char* AList, const char* AName) {
    if (!AList) return false;
    const size_t n = std::strlen(AName);
    for (const char* p = AList; (p = std::strstr(p, AName)); p += n)
        if ((p == AList || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// Tries the surfaceless platform first and falls back to the default display. ASurfaceless turns
// true only once that first display has initialized, since Start then skips the pbuffer.
EGLDisplay OpenDisplay(bool& ASurfaceless) {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    ASurfaceless = false;
    if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
            ASurfaceless = true;
            return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

bool Start(TGLDevice& dev) {
    bool surfaceless = false;
    dev.Display = OpenDisplay(surfaceless);
    if (dev.Display == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    // A surface type mask of 0 asks for no surface support, so configurations without pbuffers
    // still qualify on a surfaceless display.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dev.Display, configAttribs, &config, 1, &count) || count < 1) return false;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    dev.Context = eglCreateContext(dev.Display, config, EGL_NO_CONTEXT, contextAttribs);
    if (dev.Context == EGL_NO_CONTEXT) return false;
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        dev.Surface = eglCreatePbufferSurface(dev.Display, config, pbufferAttribs);
        if (dev.Surface == EGL_NO_SURFACE) return false;
    }
    if (!eglMakeCurrent(dev.Display, dev.Surface, dev.Surface, dev.Context)) return false;
    // The query needs a current context, so it comes after eglMakeCurrent.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &dev.MaxTexture);
    return true;
}

} // namespace

bool dxGLMakeCurrent() {
    TGLDevice& dev = Device();
    if (!dev.Tried) {
        dev.Tried = true;
        if (!Start(dev)) {
            dxGLShutdown();
            // The shutdown has just reset the whole struct, Tried included. Setting it again makes
            // later calls return false at once instead of repeating the failed start.
            dev.Tried = true;
            return false;
        }
        return true;
    }
    if (dev.Context == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() == dev.Context) return true;
    return eglMakeCurrent(dev.Display, dev.Surface, dev.Surface, dev.Context);
}

int dxGLMaxTextureSize() {
    return dxGLMakeCurrent() ? Device().MaxTexture : 0;
}

void dxGLShutdown() {
    TGLDevice& dev = Device();
    if (dev.Display != EGL_NO_DISPLAY) {
        // Unbinding comes first because EGL puts off destroying a context or surface that is still
        // current.
        eglMakeCurrent(dev.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (dev.Surface != EGL_NO_SURFACE) eglDestroySurface(dev.Display, dev.Surface);
        if (dev.Context != EGL_NO_CONTEXT) eglDestroyContext(dev.Display, dev.Context);
        eglTerminate(dev.Display);
    }
    dev = TGLDevice{};
}

} // namespace zf
