#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace tweentest {

// A component with plain fields to animate. Writes after its death are counted, so
// a test can prove that a tween never touched a destroyed target.
class Holder : public engine::Behaviour<Holder> {
public:
    float value = 0;
    static inline int deadWrites = 0;
    static inline std::vector<const Holder*> dead;
    ~Holder() override { dead.push_back(this); }
    static bool IsDead(const Holder* h) {
        for (const Holder* d : dead)
            if (d == h) return true;
        return false;
    }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Holder::deadWrites = 0;
        Holder::dead.clear();
        object = world.CreateObject("tweened");
        holder = object->AddComponent<Holder>();
    }

    // Whole frames of `dt` seconds until `seconds` have gone by.
    void Run(float seconds, float dt = 0.25f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    engine::Tweener<float> ValueTween(float to, float duration) {
        return engine::Tweens::To(holder, &holder->value, to, duration).SetEase(engine::Ease::Linear);
    }

    engine::World world;
    engine::Object* object = nullptr;
    Holder* holder = nullptr;
    std::vector<std::string> log;
};

} // namespace tweentest
