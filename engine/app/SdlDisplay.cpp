/*
 * Opens an SDL window that draws nothing and turns SDL events into engine input and screen size.
 * Open starts SDL, turns down a video driver that shows no window unless it was asked for, and
 * creates the window; PollEvents then drains SDL's queue into Input and Screen, and Close undoes
 * Open. Mouse positions are flipped with Screen::Height, so the size set by Open and by resize
 * events has to be current before mouse events are converted.
 */
#include <SDL.h>

#include "engine/app/Display.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace engine {

// Returned by reference so that callers can both set and call the one shared factory. It starts
// empty, so test it before calling.
std::function<std::unique_ptr<Display>()>& DisplayFactory() {
    static std::function<std::unique_ptr<Display>()> factory;
    return factory;
}

std::string SdlVideoProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return "no video driver";
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A headless driver named in SDL_VIDEODRIVER was chosen on purpose, so it is no problem; the
    // same driver picked by SDL itself means no real display was found.
    if (asked != nullptr && name == asked) return {};
    return "no display found (only SDL's " + name + " video driver is available)";
}

namespace {

Key FromSdl(SDL_Keycode k) {
    // Letters, digits and function keys map by offset, so SDLK_c becomes Key::A + 2. The Key
    // enumerators must stay consecutive within each of these three runs.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
    }
}

// A plain window with no renderer behind it: the game still runs and takes input.
class BlankSdlDisplay : public Display {
public:
    ~BlankSdlDisplay() override { Close(); }

    std::string Open(int width, int height, const std::string& title) override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return SDL_GetError();
        if (std::string problem = SdlVideoProblem(); !problem.empty()) {
            SDL_Quit();
            return problem;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            // Copied before SDL_Quit, which may discard SDL's own error text.
            std::string err = SDL_GetError();
            SDL_Quit();
            return err;
        }
        SDL_DisableScreenSaver();
        Screen::SetSize(width, height);
        return {};
    }

    bool PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            // Returning here leaves later events in the queue unread.
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(e.window.data1, e.window.data2);
                break;
            case SDL_MOUSEMOTION:
                // SDL measures y down from the top and the engine up from the bottom: in a window
                // 600 high, y 150 becomes 450.
                Input::QueueMouseMove({static_cast<float>(e.motion.x), static_cast<float>(Screen::Height() - e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The move goes first so that the button change is handled at the place where it
                // happened.
                Input::QueueMouseMove({static_cast<float>(e.button.x), static_cast<float>(Screen::Height() - e.button.y)});
                Input::QueueMouseButton(e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2,
                                        e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key queues a single press. F11 toggles
                // fullscreen and is still passed on as a key.
                if (e.key.repeat == 0) {
                    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                        fullscreen_ = !fullscreen_;
                        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    Input::QueueKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
            default: break;
            }
        }
        return true;
    }

    void Present() override {}

    void Close() override {
        // The null check makes a second Close, or one after a failed Open, do nothing, so SDL_Quit
        // runs once per opened window.
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_Quit();
        }
    }

private:
    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace

std::unique_ptr<Display> MakeBlankSdlDisplay() { return std::make_unique<BlankSdlDisplay>(); }

} // namespace engine
