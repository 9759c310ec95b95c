#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An OpenGL ES 3 context without any window: EGL on Mesa's surfaceless platform, or a
// pbuffer on the default display where that platform is missing. Headless runs use it
// for screenshots; tests use it to render known scenes.
class GlesContext {
public:
    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    // nullptr and *error set when no context can be made.
    static std::unique_ptr<GlesContext> CreateHeadless(std::string* error);
    bool MakeCurrent();
    std::string Renderer() const;

private:
    GlesContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

// A framebuffer to draw into: multisampled where the device offers it, resolved into
// a plain colour buffer that can be read back or shown in a window.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Needs a current context. samples is capped at what the device offers.
    bool Resize(int width, int height, int samples = 4);
    void Bind() const;
    // Resolves the multisampled image into the readable colour buffer.
    void Resolve() const;
    // Copies the resolved image to the window's framebuffer (0), scaled to fit.
    void BlitToDefault(int windowWidth, int windowHeight) const;
    // RGBA8, rows from the top of the image down (as image files store them).
    std::vector<std::uint8_t> ReadPixels() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    void Release();
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

// The size in pixels of the surface the current context draws to, as EGL sees it.
// A window's surface is what the frame must match: the window system's bookkeeping
// can run ahead of it (an X server without a window manager grants no full screen,
// yet SDL records the display's size). False when the current context is not EGL's
// or draws to no surface.
bool CurrentSurfaceSize(int* width, int* height);

// Keeps the GL driver libraries loaded until exit in sanitizer builds, so that the
// leak checker can still see the driver's own statics; nothing elsewhere. Call it
// once a context exists (a headless context calls it itself).
void KeepGlDriverMappedForLeakCheck();

// Writes RGBA8 pixels (rows top first) as a PNG; false and *error on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error);

} // namespace engine
