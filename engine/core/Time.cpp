/*
 * Stores the game clock in one shared State and gives read access that depends on the phase:
 * during a fixed step, delta and game time come from the fixed clock, otherwise from the frame.
 * Times add up as doubles and are narrowed to float only on return.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::Mutable() {
    static State state;
    return state;
}

void Time::Reset() {
    // Set field by field because State holds atomics and so cannot be assigned as a whole.
    State& s = Mutable();
    s.gameTime = 0;
    s.unscaledTime = 0;
    s.fixedTime = 0;
    s.delta = 0;
    s.unscaledDelta = 0;
    s.timeScale = 1;
    s.fixedDelta = 0.02f;
    s.maximumDelta = 1.0f / 3.0f;
    s.frameCount = 0;
    s.inFixedStep = false;
}

float Time::DeltaTime() {
    const State& s = Mutable();
    return s.inFixedStep ? s.fixedDelta : s.delta;
}
float Time::UnscaledDeltaTime() { return Mutable().unscaledDelta; }
float Time::GameTime() { return static_cast<float>(GameTimeExact()); }
double Time::GameTimeExact() {
    const State& s = Mutable();
    return s.inFixedStep ? s.fixedTime : s.gameTime;
}
float Time::UnscaledTime() { return static_cast<float>(Mutable().unscaledTime); }
double Time::UnscaledTimeExact() { return Mutable().unscaledTime; }
float Time::TimeScale() { return Mutable().timeScale; }
// A negative scale becomes 0, which pauses game time instead of running it backwards.
void Time::SetTimeScale(float scale) { Mutable().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return Mutable().fixedDelta; }
// The lower bound keeps the step above zero.
void Time::SetFixedDeltaTime(float step) { Mutable().fixedDelta = std::max(0.001f, step); }
int Time::FrameCount() { return Mutable().frameCount; }
bool Time::InFixedStep() { return Mutable().inFixedStep; }

} // namespace engine
