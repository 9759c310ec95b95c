#pragma once
#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesContext.h"

struct SDL_Window;

namespace engine {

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

private:
    void ApplySwapInterval();
    void UpdateScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<GlesBackend> backend_;
    bool fullscreen_ = false;
    int appliedVSync_ = -1;
    bool vsyncActive_ = false;
    int refreshRate_ = 0;
    float pointScaleX_ = 1.0f, pointScaleY_ = 1.0f;
};

} // namespace engine
