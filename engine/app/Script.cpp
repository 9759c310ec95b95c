/*
 * Turns a JSON script into a list of input events and plays them back frame by frame. Load reads
 * the file and hands its text to Parse, where ReadEvent checks each entry and throws on the first
 * bad field; Parse turns that into a message. Feed is then called with the current frame and time
 * and passes each due event to Fire, which queues touches, keys and text, clicks an object or asks
 * the program to quit. The list, the position in it and the failure text are shared by Parse and
 * Feed, and a failure stops playback until another script is parsed.
 */
#include "engine/app/Script.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Thrown by the field readers below and caught in Parse, which adds the source name and the
// event's index. An empty field means the entry as a whole is wrong.
struct Bad {
    std::string field;
    std::string expected;
};

// Names match exactly, case included. The list in the error text is written by hand, so a new type
// has to be added there too.
ScriptEvent::Type TypeFromName(const std::string& name) {
    if (name == "touch_down") return ScriptEvent::Type::TouchDown;
    if (name == "touch_move") return ScriptEvent::Type::TouchMove;
    if (name == "touch_up") return ScriptEvent::Type::TouchUp;
    if (name == "key_down") return ScriptEvent::Type::KeyDown;
    if (name == "key_up") return ScriptEvent::Type::KeyUp;
    if (name == "text") return ScriptEvent::Type::Text;
    if (name == "click") return ScriptEvent::Type::Click;
    if (name == "quit") return ScriptEvent::Type::Quit;
    throw Bad{"type", "one of touch_down, touch_move, touch_up, key_down, key_up, text, click, quit"};
}

// Fingers a script may use: as many as a phone tracks.
constexpr std::int64_t kMaxFinger = 9;

// A whole number in [lo, hi]. JSON integers are compared at full width, so one out
// of range is refused instead of wrapping (frame 2^32 + 5 must not fire at frame 5).
int Whole(const nlohmann::json& e, const char* field, std::int64_t lo, std::int64_t hi) {
    // The field must exist: indexing a const JSON object with a missing key is undefined, so
    // callers test contains() first.
    const nlohmann::json& v = e[field];
    // Appended piece by piece: literal + temporary trips GCC 12's -Warray-bounds in release.
    std::string range = "an integer from ";
    range += std::to_string(lo);
    range += " to ";
    range += std::to_string(hi);
    const Bad bad{field, std::move(range)};
    // Unsigned values go first because is_number_integer() accepts them too, and one above the
    // int64 range would turn negative if read as signed. Comparing with hi before the cast to
    // signed prevents that, and needs hi to be non-negative.
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(hi) || static_cast<std::int64_t>(n) < lo) throw bad;
        return static_cast<int>(n);
    }
    // Floating-point numbers end here, so 5.0 is refused even though its value is whole.
    if (!v.is_number_integer()) throw bad;
    const std::int64_t n = v.get<std::int64_t>();
    if (n < lo || n > hi) throw bad;
    return static_cast<int>(n);
}

// A missing field means the middle of the screen, while one that is present but not a number from
// 0 to 1 is an error. Both ends are allowed.
float Fraction(const nlohmann::json& e, const char* field) {
    if (!e.contains(field)) return 0.5f;
    if (!e[field].is_number()) throw Bad{field, "a number from 0 to 1"};
    const double v = e[field].get<double>();
    if (!(v >= 0.0 && v <= 1.0)) throw Bad{field, "a number from 0 to 1"};
    return static_cast<float>(v);
}

std::string Text(const nlohmann::json& e, const char* field) {
    if (!e.contains(field) || !e[field].is_string() || e[field].get<std::string>().empty())
        throw Bad{field, "a non-empty string"};
    return e[field].get<std::string>();
}

// Only the fields its type uses are read; others, such as "x" on a key event, are ignored without
// an error.
ScriptEvent ReadEvent(const nlohmann::json& e) {
    if (!e.is_object()) throw Bad{"", "an object"};
    ScriptEvent ev;
    if (!e.contains("type") || !e["type"].is_string()) throw Bad{"type", "a string"};
    ev.type = TypeFromName(e["type"].get<std::string>());
    // When both are given, "frame" wins and "time" is not even checked. The unused one keeps its
    // -1, which is how Feed tells the two apart.
    if (e.contains("frame")) {
        ev.frame = Whole(e, "frame", 1, INT_MAX);
    } else if (e.contains("time")) {
        if (!e["time"].is_number() || !std::isfinite(e["time"].get<double>()) || e["time"].get<double>() < 0)
            throw Bad{"time", "a number of seconds, 0 or more"};
        ev.time = e["time"].get<double>();
    } else {
        throw Bad{"frame", "a frame number or a \"time\" in seconds"};
    }
    switch (ev.type) {
    case ScriptEvent::Type::TouchDown:
    case ScriptEvent::Type::TouchMove:
    case ScriptEvent::Type::TouchUp:
        ev.at = {Fraction(e, "x"), Fraction(e, "y")};
        if (e.contains("finger")) ev.finger = Whole(e, "finger", 0, kMaxFinger);
        break;
    case ScriptEvent::Type::KeyDown:
    case ScriptEvent::Type::KeyUp:
        ev.key = Input::KeyFromName(Text(e, "key"));
        if (ev.key == Key::Unknown) throw Bad{"key", "a key name such as \"Q\", \"Space\" or \"F11\""};
        break;
    case ScriptEvent::Type::Text: ev.text = Text(e, "text"); break;
    case ScriptEvent::Type::Click: ev.path = Text(e, "path"); break;
    case ScriptEvent::Type::Quit: break;
    }
    return ev;
}

} // namespace

bool ScriptPlayer::Load(const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error != nullptr) *error = file + ": cannot open the script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, error);
}

bool ScriptPlayer::Parse(const std::string& text, const std::string& source, std::string* error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers too large for any type (1e400) alike.
        if (error != nullptr) *error = source + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    // A bare array is accepted as well as an object with "events". The pointer refers into doc, so
    // doc has to outlive the loop.
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        if (!doc.contains("events") || !doc["events"].is_array()) {
            if (error != nullptr) *error = source + ": expected an \"events\" array";
            return false;
        }
        list = &doc["events"];
    } else if (!doc.is_array()) {
        if (error != nullptr) *error = source + ": expected an object with an \"events\" array";
        return false;
    }
    // Collected in a local list, so a bad event leaves the previously loaded script and its
    // progress as they were.
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            events.push_back(ReadEvent((*list)[i]));
        } catch (const Bad& b) {
            // The type is quoted only if it is a string, since a bad type may be the very error. A
            // result reads "a.json: event 2 (touch_down), field 'x': expected a number from 0 to
            // 1", counting events from 0.
            const nlohmann::json& e = (*list)[i];
            const std::string type =
                e.is_object() && e.contains("type") && e["type"].is_string() ? " (" + e["type"].get<std::string>() + ")" : "";
            if (error != nullptr)
                *error = source + ": event " + std::to_string(i) + type +
                         (b.field.empty() ? "" : ", field '" + b.field + "'") + ": expected " + b.expected;
            return false;
        }
    }
    events_ = std::move(events);
    next_ = 0;
    failure_.clear();
    return true;
}

void ScriptPlayer::Feed(int frame, double time) {
    // Events fire in file order; one that is not due yet holds back those after it,
    // so a script reads as a timeline.
    while (next_ < events_.size() && failure_.empty()) {
        const ScriptEvent& e = events_[next_];
        // The small margin absorbs rounding in summed time: ten steps of 0.1 give
        // 0.9999999999999999, which must still fire an event at 1.0.
        const bool due = e.frame >= 0 ? frame >= e.frame : time + 1e-9 >= e.time;
        if (!due) break;
        // The failed event is still stepped over, so after a failure on the last one Finished() is
        // true as well; Failure() tells the two endings apart.
        if (std::string why = Fire(e); !why.empty())
            failure_ = "script event " + std::to_string(next_) + " at frame " + std::to_string(frame) + ": " + why;
        ++next_;
    }
}

std::string ScriptPlayer::Fire(const ScriptEvent& e) {
    // Converted when fired, so the current screen size counts: x 0.5 on a 1280-pixel width gives
    // 640.
    const glm::vec2 px{e.at.x * static_cast<float>(Screen::Width()), e.at.y * static_cast<float>(Screen::Height())};
    switch (e.type) {
    case ScriptEvent::Type::TouchDown:
        Input::QueueTouchDown(e.finger, px);
        // Finger 0 also acts as the mouse. The move is queued before the button so that the press
        // belongs to the touched position.
        if (e.finger == 0) {
            Input::QueueMouseMove(px);
            Input::QueueMouseButton(0, true);
        }
        break;
    case ScriptEvent::Type::TouchMove:
        Input::QueueTouchMove(e.finger, px);
        if (e.finger == 0) Input::QueueMouseMove(px);
        break;
    case ScriptEvent::Type::TouchUp:
        Input::QueueTouchUp(e.finger, px);
        if (e.finger == 0) {
            Input::QueueMouseMove(px);
            Input::QueueMouseButton(0, false);
        }
        break;
    case ScriptEvent::Type::KeyDown: Input::QueueKey(e.key, true); break;
    case ScriptEvent::Type::KeyUp: Input::QueueKey(e.key, false); break;
    case ScriptEvent::Type::Text: Input::QueueText(e.text); break;
    case ScriptEvent::Type::Click: {
        // A click that lands nowhere is a broken script, as a failed step is a broken
        // test: the run stops with its reason rather than playing on.
        World* w = World::Current();
        // Without a current world the click fails with the same message as a path that matches
        // nothing.
        Object* target = w != nullptr ? w->Find(e.path) : nullptr;
        if (target == nullptr) return "no object at '" + e.path + "' to click";
        ui::EventSystem* events = ui::EventSystem::Current();
        if (events == nullptr) return "cannot click '" + e.path + "': no widget event system is running";
        if (!events->ScriptClick(*target)) return "'" + e.path + "' cannot be clicked (inactive, covered or not a button)";
        break;
    }
    // This only raises a flag, so later events already due in the same Feed call still fire.
    case ScriptEvent::Type::Quit: Application::quitRequested() = true; break;
    }
    return {};
}

} // namespace engine
