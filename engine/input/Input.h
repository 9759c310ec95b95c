#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // pixels from the bottom-left corner
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Left, Right, Up, Down, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};

// Touches, mouse and keyboard as the game sees them in one frame. The platform
// layer (SDL) and scripted runs feed events; NewFrame, at the input step of the
// frame, turns them into phases and key edges. A touch that begins and ends
// between two frames is seen as Began on one frame and Ended on the next, so no
// tap is lost.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 MousePosition();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Text typed since the previous frame (UTF-8).
    static const std::string& InputString();

    // Feeding. Positions in pixels from the bottom-left corner.
    static void QueueTouchDown(int fingerId, glm::vec2 position);
    static void QueueTouchMove(int fingerId, glm::vec2 position);
    static void QueueTouchUp(int fingerId, glm::vec2 position);
    static void QueueTouchCancel(int fingerId);
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down);
    static void QueueKey(Key key, bool down);
    static void QueueText(std::string_view utf8);

    // When on, the left mouse button also produces touch 0 (desktop play).
    static bool& MouseActsAsTouch();

    static void NewFrame();
    static void Reset();

    static Key KeyFromName(std::string_view name);
    static std::string_view KeyName(Key key);
};

// Samples input at the input step of every frame.
class InputSystem : public WorldSystem {
public:
    int Order() const override { return -100; }
    void SampleInput() override { Input::NewFrame(); }
};

} // namespace engine
