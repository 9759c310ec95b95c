#pragma once
#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesContext.h"

struct SDL_Window;

namespace engine {

// What a frame takes from the window: its size in pixels and the scale from window
// points (where SDL reports the pointer) to those pixels.
struct DrawableSize {
    int width = 0;
    int height = 0;
    float pointScaleX = 1.0f;
    float pointScaleY = 1.0f;
    bool operator==(const DrawableSize&) const = default;
};

// The frame's size from SDL's window size in points, SDL's drawable size in pixels and,
// where EGL reports it (surfaceWidth > 0), the size of the surface actually drawn to,
// which wins: SDL records a full-screen size at once, and for good where no window
// manager grants it, while the surface keeps its real size.
DrawableSize ResolveDrawableSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                                 int surfaceWidth, int surfaceHeight);

// The game's window: SDL2 with an OpenGL ES 3 context, portrait by default, resizable,
// F11 toggles full screen, the screen saver kept off. Frames are drawn into a
// multisampled offscreen target and copied to the window on Present, so screenshots
// read exactly what the player sees.
class GlesWindow : public Display {
public:
    GlesWindow() = default;
    ~GlesWindow() override;

    std::string Open(int width, int height, const std::string& title) override;
    bool PollEvents() override;
    void Present() override;
    void Close() override;
    bool VSync() const override;

    GlesBackend& Backend() { return *backend_; }
    OffscreenTarget& Target() { return *target_; }
    SDL_Window* Handle() const { return window_; }
    const DrawableSize& Drawable() const { return drawable_; }

private:
    void ApplySwapInterval();
    // Makes the next frame match the drawable (Screen's size, which the viewport, the
    // projection's aspect and the canvas scale follow). Every poll asks, not only
    // size events: a full-screen switch resizes the surface a frame or more after
    // the request, in either direction.
    void FollowDrawable();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<GlesBackend> backend_;
    bool fullscreen_ = false;
    int appliedVSync_ = -1;
    bool vsyncActive_ = false;
    int refreshRate_ = 0;
    DrawableSize drawable_;
};

} // namespace engine
