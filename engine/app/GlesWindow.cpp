/*
 * Runs the game in an SDL window with an OpenGL ES 3 context and turns SDL events into queued
 * input. Open brings up SDL, the window, the context, the backend and the offscreen target in that
 * order; a failed step undoes the earlier ones and returns the reason. PollEvents drains SDL's
 * queue, then measures the surface and stores the result in the drawable size and in Screen.
 * Present copies the offscreen target to the window at that size and swaps.
 */
#include "engine/app/GlesWindow.h"

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/app/ControllerRumble.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// SDL quietly falls back to its offscreen or dummy driver where there is no display;
// that is only fine when someone asked for it.
std::string VideoProblem() {
    // An empty result means the driver is acceptable. The offscreen and dummy drivers pass only
    // when SDL_VIDEODRIVER holds exactly the same name; with the variable unset they are refused.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return "no video driver";
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && name == asked) return {};
    return "no display found (only SDL's " + name + " video driver is available)";
}

Key FromSdl(SDL_Keycode k) {
    // The three ranges map by offset, which needs the matching Key values to be consecutive:
    // SDLK_c lies 2 past SDLK_a and so becomes Key::A + 2. Keys without a case below come out as
    // Key::Unknown.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::Unknown;
    }
}

int MouseButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; }

} // namespace

DrawableSize ResolveDrawableSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                                 int surfaceWidth, int surfaceHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        drawableWidth = windowWidth;
        drawableHeight = windowHeight;
    }
    DrawableSize d;
    // Pointer positions come in the window's points, however far SDL's size has run ahead.
    d.pointScaleX = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    d.pointScaleY = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    // The surface replaces the size but not the scales. A 400x800 window with an 800x1600 drawable
    // and a 1080x1920 surface gives scales of 2 and a frame of 1080x1920; without a surface the
    // frame is 800x1600.
    const bool surface = surfaceWidth > 0 && surfaceHeight > 0;
    d.width = surface ? surfaceWidth : drawableWidth;
    d.height = surface ? surfaceHeight : drawableHeight;
    return d;
}

GlesWindow::~GlesWindow() { Close(); }

std::string GlesWindow::Open(int width, int height, const std::string& title) {
    // Touches arrive as touches and the mouse as the mouse; the game decides which one
    // stands in for the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return SDL_GetError();
    if (std::string problem = VideoProblem(); !problem.empty()) {
        SDL_Quit();
        return problem;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // we draw into our own target
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        // The message is copied before SDL_Quit can disturb it. Close would not help here, as it
        // returns at once while there is no window.
        std::string err = SDL_GetError();
        SDL_Quit();
        return err;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        std::string err = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        Close();
        return err;
    }
    // The backend issues GL calls, which need a current context, so this comes before its Init.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    KeepGlDriverMappedForLeakCheck();
    backend_ = std::make_unique<GlesBackend>();
    std::string error;
    if (!backend_->Init(&error)) {
        Close();
        return error;
    }
    target_ = std::make_unique<OffscreenTarget>();
    backend_->SetTarget(target_.get());
    SDL_DisableScreenSaver();
    InstallControllerRumble();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) refreshRate_ = mode.refresh_rate;
    FollowDrawable();
    ApplySwapInterval();
    return {};
}

void GlesWindow::FollowDrawable() {
    int w = 0, h = 0, pw = 0, ph = 0, sw = 0, sh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (!CurrentSurfaceSize(&sw, &sh)) sw = sh = 0;
    drawable_ = ResolveDrawableSize(w, h, pw, ph, sw, sh);
    Screen::SetSize(drawable_.width, drawable_.height);
}

void GlesWindow::ApplySwapInterval() {
    // The game asks for vertical sync through Application::vSyncCount at start-up.
    const int want = Application::vSyncCount > 0 ? 1 : 0;
    // The starting value of -1 matches neither setting, so the first call reaches SDL; later ones
    // do so only when the wish changes. If SDL refuses the interval, vsyncActive_ is false and so
    // is VSync.
    if (want == appliedVSync_) return;
    appliedVSync_ = want;
    vsyncActive_ = SDL_GL_SetSwapInterval(want) == 0 && want == 1;
}

bool GlesWindow::VSync() const {
    // Waiting for the refresh caps the rate only where the screen is no faster than
    // the target; on faster screens the loop still holds 60.
    const int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    // With a target of 60, a 60 Hz screen passes (60 <= 61) and a 144 Hz one does not. The spare 1
    // admits a rate just above the target; a rate of 0 means unknown and never passes.
    return vsyncActive_ && refreshRate_ > 0 && refreshRate_ <= target + 1;
}

bool GlesWindow::PollEvents() {
    // Both sizes come from the last FollowDrawable, the same measurement as the point scales. With
    // an 800x1600 screen and scales of 2, the pointer at (100, 200) becomes (200, 1200).
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    // SDL counts pixels from the top-left in window points; the game from the bottom-left in pixels.
    auto toScreen = [&](float x, float y) { return glm::vec2(x * drawable_.pointScaleX, h - y * drawable_.pointScaleY); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // Leaves at once: later events stay in SDL's queue and the size is not measured again.
        case SDL_QUIT: return false;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches are dropped, since the finger events
            // already report the same contact.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::QueueMouseMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The move goes first so that the button changes at the position this event carries.
            Input::QueueMouseMove(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            Input::QueueMouseButton(MouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, from the top-left.
            const glm::vec2 p{e.tfinger.x * w, h - e.tfinger.y * h};
            // Keeps the low 30 bits of SDL's 64-bit finger id, so it fits an int and is never
            // negative.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            if (e.type == SDL_FINGERDOWN) Input::QueueTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::QueueTouchMove(id, p);
            else Input::QueueTouchUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is ignored, so a held key queues a single press. F11 toggles full screen
            // and is still passed on to the game.
            if (e.key.repeat != 0) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                fullscreen_ = !fullscreen_;
                SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            Input::QueueKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) App::OnApplicationPause.Raise(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) App::OnApplicationPause.Raise(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND: App::OnApplicationPause.Raise(true); break;
        case SDL_APP_DIDENTERFOREGROUND: App::OnApplicationPause.Raise(false); break;
        default: break;
        }
    }
    FollowDrawable();
    return true;
}

void GlesWindow::Present() {
    if (window_ == nullptr) return;
    ApplySwapInterval();
    // A target of width 0 has no picture to copy; the swap still happens.
    if (target_ && target_->Width() > 0) target_->BlitToDefault(drawable_.width, drawable_.height);
    SDL_GL_SwapWindow(window_);
}

void GlesWindow::Close() {
    // A null window marks the closed state, so a second Close, such as the destructor's, does
    // nothing.
    if (window_ == nullptr) return;
    if (context_ != nullptr) {
        // GL objects can only be freed while their context is current, so the target and the
        // backend go before the context does.
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        target_.reset();
        backend_.reset();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    // Rumble may hold an open SDL controller, so it is released before SDL_Quit. The call does
    // nothing if Open failed before installing it.
    RemoveControllerRumble();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

} // namespace engine
