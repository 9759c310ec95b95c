/*
 * Makes an EGL context without a window, manages a framebuffer to draw into, and hands the image
 * to a window or a PNG. A context, from CreateHeadless or elsewhere, must be current before the
 * target allocates anything. A frame then goes through Resize, Bind, the drawing calls and
 * Resolve, after which BlitToDefault or ReadPixels takes the image from the single-sampled buffer.
 * Both read that buffer alone, so a multisampled frame has to be resolved first. ReadPixels
 * returns its rows in the order WritePng expects.
 */
#include "engine/render/GlesContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// eglGetError also resets the error, so this must run straight after the failed call, before
// another EGL call replaces the code.
std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

} // namespace

// Under the leak checker only. Mesa loads its GL driver (dri/*_dri.so) at
// eglInitialize and unloads it at eglTerminate, and the driver keeps some heap
// blocks in its own statics. Once it is unmapped, LeakSanitizer can no longer
// see those statics and reports the blocks as leaked from "<unknown module>",
// which no suppression can name. Keeping the driver mapped until exit lets the
// checker find them reachable, while every leak of ours is still reported. SDL
// loads EGL and the GLES library itself and drops them at SDL_Quit, so those are
// kept as well.
void KeepGlDriverMappedForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name == nullptr) return 0;
            for (const char* part : {"/dri/", "libEGL", "libGLES", "libgallium", "libglapi"})
                if (std::strstr(name, part) != nullptr) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); // already loaded: only pins it
                    break;
                }
            // Zero tells dl_iterate_phdr to go on to the next library; any other value would end
            // the walk.
            return 0;
        },
        nullptr);
#endif
}

// Also cleans up after a CreateHeadless that failed half way: handles that were never set are null
// and skipped, and without a display there is nothing to undo.
GlesContext::~GlesContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (dpy == EGL_NO_DISPLAY) return;
    // A context that is still current is only marked for deletion, so it is unbound before it is
    // destroyed.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    if (surface_ != nullptr) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    eglTerminate(dpy);
}

// Each handle is stored in ctx as soon as it exists, so an early return lets the destructor free
// what was made so far. On success the new context is already current on the calling thread.
std::unique_ptr<GlesContext> GlesContext::CreateHeadless(std::string* error) {
    std::unique_ptr<GlesContext> ctx(new GlesContext());
    // The message is built before ctx is destroyed, so the EGL calls in the destructor cannot
    // overwrite the error code it reports.
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    EGLDisplay dpy = EGL_NO_DISPLAY;
    bool surfaceless = false;
    // Asking without a display lists the client extensions; the answer is null where EGL does not
    // support that query.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExt != nullptr && std::strstr(clientExt, "EGL_MESA_platform_surfaceless") != nullptr) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            // A platform display that will not initialize is dropped, which sends control to the
            // default display below.
            if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, &major, &minor) == EGL_TRUE) surfaceless = true;
            else dpy = EGL_NO_DISPLAY;
        }
    }
    if (dpy == EGL_NO_DISPLAY) {
        dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (dpy == EGL_NO_DISPLAY || eglInitialize(dpy, &major, &minor) != EGL_TRUE)
            return fail(EglError("eglInitialize on both the surfaceless platform and the default display"));
    }
    ctx->display_ = dpy;
    // Has to follow eglInitialize, which loads the driver, and comes before the later failure
    // returns, whose cleanup would unload it.
    KeepGlDriverMappedForLeakCheck();
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return fail(EglError("eglBindAPI(OpenGL ES)"));

    // The surface type is spelled out even when it is 0, because EGL otherwise asks for window
    // support, which a surfaceless configuration need not have.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(dpy, configAttribs, &config, 1, &count) != EGL_TRUE || count == 0)
        return fail("no EGL configuration offers OpenGL ES 3");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail(EglError("eglCreateContext(OpenGL ES 3.0)"));
    ctx->context_ = context;
    // The pbuffer only gives the context something to be current on. Its 16 by 16 size does not
    // limit rendering, which goes to an OffscreenTarget.
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
        if (surface == EGL_NO_SURFACE) return fail(EglError("eglCreatePbufferSurface"));
        ctx->surface_ = surface;
    }
    if (!ctx->MakeCurrent()) return fail(EglError("eglMakeCurrent"));
    return ctx;
}

// Without a pbuffer the context is bound with no surface at all, for drawing and reading alike.
bool GlesContext::MakeCurrent() {
    auto surface = surface_ != nullptr ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// glGetString returns null when no context is current, and each missing part then shows as a
// question mark.
std::string GlesContext::Renderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r != nullptr ? r : "?") + " / " + (v != nullptr ? v : "?");
}

OffscreenTarget::~OffscreenTarget() { Release(); }

// Deletes whatever exists and zeroes the names and sizes, so a second call does nothing and the
// next Resize allocates afresh. The owning context must be current, which means a target has to go
// before its context does.
void OffscreenTarget::Release() {
    if (msFbo_ != 0) glDeleteFramebuffers(1, &msFbo_);
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    const GLuint rbs[] = {msColor_, msDepth_, color_, depth_};
    for (GLuint rb : rbs)
        if (rb != 0) glDeleteRenderbuffers(1, &rb);
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool OffscreenTarget::Resize(int width, int height, int samples) {
    // Keeps the buffers while the size stays the same, so calling this for each frame costs next
    // to nothing.
    if (width == width_ && height == height_ && fbo_ != 0) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 4 on a device that offers 2 gives 2. One sample needs no resolve, so it counts
    // as 0 and no multisampled framebuffer is made.
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (samples_ == 1) samples_ = 0;
    width_ = width;
    height_ = height;

    auto makeRb = [&](GLenum format, int s) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        return rb;
    };
    // The single-sampled framebuffer is always made, as it is what gets read back or shown. Its
    // colour format matches the multisampled one because a resolving blit requires that.
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = makeRb(GL_RGBA8, 0);
    depth_ = makeRb(GL_DEPTH24_STENCIL8, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples_ > 0) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        msColor_ = makeRb(GL_RGBA8, samples_);
        msDepth_ = makeRb(GL_DEPTH24_STENCIL8, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Draw without multisampling rather than not at all.
            glDeleteFramebuffers(1, &msFbo_);
            glDeleteRenderbuffers(1, &msColor_);
            glDeleteRenderbuffers(1, &msDepth_);
            msFbo_ = msColor_ = msDepth_ = 0;
            samples_ = 0;
        }
    }
    // Leaves the default framebuffer bound, so callers must call Bind before drawing, even after a
    // successful resize.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Release();
    return ok;
}

// Drawing goes to the multisampled framebuffer when there is one, otherwise straight into the
// readable one, where Resolve has nothing to do.
void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ != 0 ? msFbo_ : fbo_); }

void OffscreenTarget::Resolve() const {
    if (msFbo_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisampled blit may not scale or move the image in ES 3, so both rectangles are the
    // same. Depth is not copied; only colour is used afterwards.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void OffscreenTarget::BlitToDefault(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The image is stretched to the whole window, without keeping its aspect ratio. Filtering is
    // used only when the sizes differ, so an equal size copies pixel for pixel.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      windowWidth == width_ && windowHeight == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must be packed tightly to fit the vector. With an alignment of 8, a row of 3 pixels
    // would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; image files start at the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

// Writes both results only on success, so on false the caller's values are untouched.
bool CurrentSurfaceSize(int* width, int* height) {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint w = 0, h = 0;
    if (eglQuerySurface(display, surface, EGL_WIDTH, &w) != EGL_TRUE ||
        eglQuerySurface(display, surface, EGL_HEIGHT, &h) != EGL_TRUE || w <= 0 || h <= 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
    // Widened before multiplying so that large sizes do not overflow int. A 2 by 2 image needs 16
    // bytes; extra bytes at the end are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error != nullptr) *error = "no image to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        if (error != nullptr) *error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

} // namespace engine
