/*
 * Turns raw touch, mouse, key and text events into one snapshot per frame. The Queue functions
 * only append to a single shared state; NewFrame drains that queue and the getters read what it
 * left, so a queued event is invisible until the next NewFrame. An event that would hide an edge
 * already recorded in the same frame is held back and replayed at the head of the next frame's
 * queue. The state has no lock, so feeding, sampling and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Application.h"

namespace engine {
namespace {

enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, KeyEvent, Text };

struct Event {
    EventKind kind = EventKind::Text;
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = false;
    Key key = Key::Unknown;
    std::string text;
};

Event Make(EventKind kind, int id = 0, glm::vec2 position = glm::vec2(0.0f)) {
    Event e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    return e;
}

// The touches list is the working record of every tracked finger, while visible is the copy handed
// to callers. The Down and Up arrays hold edges that last one frame; mouse and keys hold levels
// that persist until a release is processed.
struct State {
    std::vector<Event> queue;
    std::vector<Touch> touches;
    std::vector<Touch> visible;
    std::array<bool, 3> mouse{};
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    glm::vec2 mousePosition{0.0f};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysUp{};
    std::string text;
    bool mouseActsAsTouch = false;
};

// A function-local static is built on first use, so input can be queued even from another file's
// static initialiser.
State& S() {
    static State state;
    return state;
}

// Finger id of the touch made from the left mouse button. FindTouch matches on the id alone, so a
// real finger must not use this number.
constexpr int kMouseFinger = 1000;

// The pointer leads into the touches vector: adding or erasing a touch invalidates it, so use it
// at once and don't store it.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Indexed by the value of Key, so the order must follow the enum exactly. The assertion below
// catches a missing or extra name but not two swapped ones.
const char* const kKeyNames[] = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Return",
    "Escape", "Backspace", "Tab", "Delete", "Left", "Right", "Up", "Down", "Home", "End", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<std::size_t>(Key::Count));

} // namespace

int Input::TouchCount() { return static_cast<int>(S().visible.size()); }
// An index out of range yields a default Touch, which reads as finger 0 in phase Began, so callers
// should bound the index by TouchCount first.
Touch Input::GetTouch(int index) {
    const auto& v = S().visible;
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)] : Touch{};
}
// The reference stays valid, but its contents are replaced by the next NewFrame or Reset; copy it
// to keep touches across frames.
const std::vector<Touch>& Input::Touches() { return S().visible; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[static_cast<std::size_t>(b)]; }
glm::vec2 Input::MousePosition() { return S().mousePosition; }

namespace {
// Unknown passes this test, yet its slots stay false because NewFrame drops events for it.
bool ValidKey(Key k) { return k >= Key::Unknown && k < Key::Count; }
} // namespace
bool Input::GetKey(Key k) { return ValidKey(k) && S().keys[static_cast<std::size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return ValidKey(k) && S().keysDown[static_cast<std::size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return ValidKey(k) && S().keysUp[static_cast<std::size_t>(k)]; }
const std::string& Input::InputString() { return S().text; }

void Input::QueueTouchDown(int id, glm::vec2 p) { S().queue.push_back(Make(EventKind::TouchDown, id, p)); }
void Input::QueueTouchMove(int id, glm::vec2 p) { S().queue.push_back(Make(EventKind::TouchMove, id, p)); }
void Input::QueueTouchUp(int id, glm::vec2 p) { S().queue.push_back(Make(EventKind::TouchUp, id, p)); }
void Input::QueueTouchCancel(int id) { S().queue.push_back(Make(EventKind::TouchCancel, id)); }
void Input::QueueMouseMove(glm::vec2 p) { S().queue.push_back(Make(EventKind::MouseMove, 0, p)); }
void Input::QueueMouseButton(int b, bool down) {
    Event e = Make(EventKind::MouseButton, b);
    e.down = down;
    S().queue.push_back(e);
}
void Input::QueueKey(Key k, bool down) {
    Event e = Make(EventKind::KeyEvent);
    e.key = k;
    e.down = down;
    S().queue.push_back(e);
}
void Input::QueueText(std::string_view utf8) {
    Event e = Make(EventKind::Text);
    // The text is copied because the caller's view need not outlive this call, while the event
    // waits for NewFrame.
    e.text = std::string(utf8);
    S().queue.push_back(e);
}

// Writing through the reference takes effect when events are processed, so it also applies to
// mouse events already in the queue.
bool& Input::MouseActsAsTouch() { return S().mouseActsAsTouch; }

// Call once per frame, before anything reads input: a second call would clear the edges of the
// first. The order is to retire finished touches, clear the edges, apply the queue, then publish
// the visible copy.
void Input::NewFrame() {
    State& s = S();
    // Touches that ended last frame are gone; the rest hold still unless moved.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.text.clear();

    std::vector<Event> later;
    std::vector<Event> queue;
    queue.swap(s.queue);
    std::vector<int> begun;
    std::array<bool, 3> pressedNow{};
    auto began = [&](int id) { return std::find(begun.begin(), begun.end(), id) != begun.end(); };
    // Events of one finger, one mouse button or one key keep their order: once one of
    // them waits for the next frame, the rest of that channel waits behind it (a
    // press, release and press within one frame are three edges over three frames).
    auto channel = [](const Event& ev) -> long long {
        // Each kind gets its own band of numbers, far wider than an int, so finger 1, button 1 and
        // key 1 never share a channel. Mouse moves and text return -1 and are never held.
        switch (ev.kind) {
        case EventKind::TouchDown:
        case EventKind::TouchMove:
        case EventKind::TouchUp:
        case EventKind::TouchCancel: return (1LL << 40) + ev.id;
        case EventKind::MouseButton: return (2LL << 40) + ev.id;
        case EventKind::KeyEvent: return (3LL << 40) + static_cast<long long>(ev.key);
        default: return -1;
        }
    };
    std::vector<long long> held;
    auto hold = [&](const Event& ev) {
        later.push_back(ev);
        if (const long long c = channel(ev); c >= 0) held.push_back(c);
    };

    for (std::size_t i = 0; i < queue.size(); ++i) {
        Event& e = queue[i];
        if (const long long c = channel(e); c >= 0 && std::find(held.begin(), held.end(), c) != held.end()) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
        case EventKind::TouchDown: {
            // A finger already listed never gets a second entry. A repeated down while it is still
            // touching only updates the position, leaving phase and delta alone.
            if (Touch* t = FindTouch(e.id)) {
                // The same finger lifted earlier this frame: its new press starts next frame.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) hold(e);
                else t->position = e.position;
                break;
            }
            s.touches.push_back(Touch{e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
            begun.push_back(e.id);
            break;
        }
        case EventKind::TouchMove:
            if (Touch* t = FindTouch(e.id)) {
                // Several moves in one frame add up: from x 10 to 13 to 18 gives a delta of 8. A
                // touch that began this frame keeps phase Began even when it also moves, so its
                // start isn't lost.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchUp:
        case EventKind::TouchCancel:
            if (Touch* t = FindTouch(e.id)) {
                if (began(e.id)) {
                    hold(e); // seen as Began this frame, Ended the next
                    break;
                }
                // A cancel event carries no position, only the default zero, so applying it would
                // make the touch jump to the corner.
                if (e.kind == EventKind::TouchUp) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                t->phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case EventKind::MouseMove:
            s.mousePosition = e.position;
            // Moves before the press only update mousePosition, which the press then uses as the
            // touch's starting point.
            if (s.mouseActsAsTouch && s.mouse[0]) {
                const Event m = Make(EventKind::TouchMove, kMouseFinger, e.position);
                if (Touch* t = FindTouch(kMouseFinger)) {
                    t->deltaPosition += m.position - t->position;
                    t->position = m.position;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
            }
            break;
        case EventKind::MouseButton: {
            if (e.id < 0 || e.id > 2) break;
            const auto b = static_cast<std::size_t>(e.id);
            // A click within one frame still shows its down edge first, and a press
            // right after a release waits for the frame after the up edge.
            if ((!e.down && pressedNow[b]) || (e.down && s.mouseUp[b])) {
                hold(e);
                break;
            }
            // Only a change of level makes an edge, so a repeated press of a button already down
            // is ignored.
            if (e.down && !s.mouse[b]) {
                s.mouse[b] = true;
                s.mouseDown[b] = true;
                pressedNow[b] = true;
                if (b == 0 && s.mouseActsAsTouch && FindTouch(kMouseFinger) == nullptr) {
                    s.touches.push_back(Touch{kMouseFinger, s.mousePosition, glm::vec2(0.0f), TouchPhase::Began});
                    begun.push_back(kMouseFinger);
                }
            } else if (!e.down && s.mouse[b]) {
                s.mouse[b] = false;
                s.mouseUp[b] = true;
                // The setting isn't tested here, so a touch begun by the mouse still ends if the
                // setting was switched off during the press.
                if (b == 0)
                    if (Touch* t = FindTouch(kMouseFinger)) t->phase = TouchPhase::Ended;
            }
            break;
        }
        case EventKind::KeyEvent: {
            // Values from Count upwards would index past the key arrays.
            if (e.key == Key::Unknown || e.key >= Key::Count) break;
            const auto k = static_cast<std::size_t>(e.key);
            // Press, release, press of one key in a single frame unfolds as follows: the first
            // press applies now and the release waits below; next frame the release applies and
            // the second press waits here; the frame after that it applies.
            if (e.down && s.keysUp[k]) {
                hold(e);
                break;
            }
            if (e.down && !s.keys[k]) {
                s.keys[k] = true;
                s.keysDown[k] = true;
            } else if (!e.down && s.keys[k]) {
                // Holding the release keeps GetKey true for the whole frame that reports the
                // press.
                if (s.keysDown[k]) {
                    hold(e);
                    break;
                }
                s.keys[k] = false;
                s.keysUp[k] = true;
            }
            break;
        }
        case EventKind::Text: s.text += e.text; break;
        }
    }
    // Events held back go first next frame, before anything queued meanwhile.
    later.insert(later.end(), s.queue.begin(), s.queue.end());
    s.queue.swap(later);

    // Only the copy is trimmed. Other fingers stay tracked, so when the first one is retired the
    // next takes index 0 with its current phase, not a new Began.
    s.visible = s.touches;
    if (!Application::multiTouchEnabled && s.visible.size() > 1) s.visible.resize(1);
}

// Discards queued events and held levels without producing any up edges. The mouse setting
// survives because it is configuration, not input.
void Input::Reset() {
    const bool mat = S().mouseActsAsTouch;
    S() = State{};
    S().mouseActsAsTouch = mat;
}

// Ignores case and returns Unknown when nothing matches. Digits go by their table names, so "0"
// finds Alpha0 but "Alpha0" does not. Sizes are compared first so that std::equal can't read past
// the end of name.
Key Input::KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        std::string_view n = kKeyNames[i];
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                // Passing a negative char to tolower is undefined, hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<Key>(i);
    }
    return Key::Unknown;
}

// The view refers to a string literal, so it never expires. An invalid key reads as "Unknown".
std::string_view Input::KeyName(Key key) {
    return ValidKey(key) ? kKeyNames[static_cast<std::size_t>(key)] : kKeyNames[0];
}

} // namespace engine
