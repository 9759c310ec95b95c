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

// The renderer installs the factory of its GL window.
std::function<std::unique_ptr<Display>()>& DisplayFactory();

} // namespace engine
