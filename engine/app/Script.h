#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

// Timed input for headless runs, bots and scenario tests. A script is a JSON file:
//   { "events": [
//       { "frame": 30, "type": "touch_down", "x": 0.5, "y": 0.4 },
//       { "time": 1.5, "type": "touch_up", "x": 0.5, "y": 0.4 },
//       { "frame": 90, "type": "key_down", "key": "Q" },
//       { "frame": 91, "type": "key_up", "key": "Q" },
//       { "frame": 120, "type": "click", "path": "SampleCanvas/Panel/PlayButton" },
//       { "frame": 600, "type": "quit" } ] }
// "frame" counts from 1 (the first frame); "time" is seconds of real (unscaled)
// simulated time. x and y are fractions of the screen from the left and from the
// bottom. Types: touch_down, touch_move, touch_up (optional "finger", 0 to 9,
// default 0), key_down, key_up, text ("text"), click ("path" of an object), quit.
// A number out of its range is an error, never wrapped; a click that reaches no
// clickable object fails the run.
struct ScriptEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text, Click, Quit };
    Type type = Type::TouchDown;
    int frame = -1;    // or
    double time = -1;  // seconds
    glm::vec2 at{0.5f};
    int finger = 0;
    Key key = Key::Unknown;
    std::string text;
    std::string path;
};

class ScriptPlayer {
public:
    // False with a message naming the event and the field on a bad script.
    bool Load(const std::string& file, std::string* error);
    bool Parse(const std::string& text, const std::string& source, std::string* error);
    // Feeds the events due at this frame (before it is stepped). Stops at the first
    // event that could not be carried out.
    void Feed(int frame, double time);
    bool Finished() const { return next_ >= events_.size(); }
    // Why the script failed ("script event 3 at frame 120: no object at ..."), or empty.
    const std::string& Failure() const { return failure_; }
    const std::vector<ScriptEvent>& Events() const { return events_; }

    // Carries out one event now, as a script would at its time: the built-in bot
    // touches and clicks through exactly this path. Empty, or why it could not.
    static std::string Fire(const ScriptEvent& e);

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::string failure_;
};

} // namespace engine
