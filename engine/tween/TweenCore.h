#pragma once
// The pooled record behind every tween handle. Tween.h is the public face; this is
// the plain data the system keeps, visible so that callbacks can be stored inline.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Identity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace engine {

class TweenSystem;

enum class LoopType {
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // every loop continues from where the previous one ended
};

enum class UpdateType {
    Normal, // in the frame's Update phase, after components and routines
    Late,   // in the LateUpdate phase
    Fixed,  // in every physics step, by the fixed step
};

// How an Euler rotation tween travels.
enum class RotateMode {
    Fast,          // the shortest way (never more than 180 degrees per axis)
    FastBeyond360, // straight through the Euler angles: 1800 degrees means five turns
    WorldAxisAdd,  // the angles are added about the world axes, turns included
    LocalAxisAdd,  // the angles are added about the object's own axes, turns included
};

using TweenCallback = InlineFunction<void(), 48>;

namespace tween_detail {

struct Core;

struct ValueSlot {
    alignas(16) unsigned char bytes[32] = {};
    template <class T>
    T& As() {
        static_assert(sizeof(T) <= sizeof(bytes));
        return *reinterpret_cast<T*>(bytes);
    }
    template <class T>
    const T& As() const {
        return *reinterpret_cast<const T*>(bytes);
    }
};

// What a tweener does with its values, per value type and kind of motion.
struct Ops {
    // Reads the current value and works out start, end and change.
    void (*startup)(Core& c);
    // k: eased progress of the loop, plus the number of loops behind it for
    // incremental loops.
    void (*apply)(Core& c, float eased, int incrementalLoops);
};

struct Item {
    double at = 0;
    double length = 0; // delay + duration × loops of the nested tween
    Core* tween = nullptr;
    std::uint32_t generation = 0;
    TweenCallback callback; // a callback item when tween is null
    bool fired = false;     // the playhead is past it in this loop
};

enum class Kind : std::uint8_t { Tweener, Sequence };

struct Core {
    TweenSystem* system = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t moveSerial = 0; // bumped by every jump, so callbacks can tell they were overtaken
    Kind kind = Kind::Tweener;
    bool alive = false;
    bool listed = false;      // has an entry in the system's running list
    std::uint64_t joined = 0; // the system's join count when it last became a top-level tween
    bool inGraveyard = false; // killed, waiting to go back to the pool
    bool playing = true;
    bool started = false;     // past the delay once: OnStart sent
    bool valuesReady = false; // start and end values worked out
    bool complete = false;
    bool autoKill = true;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool useCurve = false;
    UpdateType updateType = UpdateType::Normal;
    RotateMode rotateMode = RotateMode::Fast;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultElasticPeriod;
    float timeScale = 1.0f;
    AnimationCurve curve;

    double delay = 0;
    double duration = 0;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    double elapsed = 0; // since the tween began, delay included
    int completedLoops = 0;

    Identity* target = nullptr;
    Handle targetHandle{};
    Core* parent = nullptr; // the sequence this tween is nested in

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Tweener.
    const Ops* ops = nullptr;
    ValueSlot start, end, change, input;
    InlineFunction<void(void*), 56> getter;
    InlineFunction<void(const void*), 56> setter;
    std::vector<glm::vec3> path; // shake and punch offsets, ending at zero

    // Sequence.
    std::vector<Item> items;
    double seqPos = -1; // last processed position within the loop; -1 before its start
    double lastAt = 0;  // where the last added item starts, for Join
};

} // namespace tween_detail
} // namespace engine
