#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Where frames go when the game runs in a window: opens the window, turns its
// events into engine::Input events and presents each frame.
class Display {
public:
    virtual ~Display() = default;
    // Empty on success, otherwise why no window could be opened.
    virtual std::string Open(int width, int height, const std::string& title) = 0;
    // Feeds this frame's events to engine::Input; false once the player closed the window.
    virtual bool PollEvents() = 0;
    virtual void Present() = 0;
    virtual void Close() {}
    // True when Present waits for the display's refresh, so the loop need not sleep.
    virtual bool VSync() const { return false; }
};

// The renderer installs a factory for its GL window; without one the program opens a
// blank SDL window.
std::function<std::unique_ptr<Display>()>& DisplayFactory();
std::unique_ptr<Display> MakeBlankSdlDisplay();

// After SDL_Init(SDL_INIT_VIDEO): SDL quietly falls back to its offscreen or dummy
// driver where no display exists. Unless SDL_VIDEODRIVER asked for that, this
// returns why there is no real display (empty when there is one).
std::string SdlVideoProblem();

} // namespace engine
