#pragma once
#include <atomic>

namespace engine {

// Game clock of the running world. Game time is scaled by the time scale (full-screen
// ads set it to 0); unscaled time always follows the real frame time.
class Time {
public:
    // Inside a physics step these report the fixed step, as FixedUpdate expects.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static double GameTimeExact();
    static float UnscaledTime();
    static double UnscaledTimeExact();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static int FrameCount();
    static bool InFixedStep();

    // Advanced by the world only. An ad SDK freezes and resumes the game from its own
    // thread, and the log stamps lines from any thread, so those two are atomic.
    struct State {
        double gameTime = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        float delta = 0;
        float unscaledDelta = 0;
        std::atomic<float> timeScale{1};
        float fixedDelta = 0.02f;
        float maximumDelta = 1.0f / 3.0f;
        std::atomic<int> frameCount{0};
        bool inFixedStep = false;
    };
    static State& Mutable();
    static void Reset();
};

} // namespace engine
