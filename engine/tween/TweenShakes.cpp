// Shakes and punches: tweens along a path of offsets that ends at the start value.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace engine {

using tween_detail::Core;

namespace {

// Goto calls this once the delay has passed, so the shake swings around the value the target has
// at that moment.
void PathStartup(Core& c) {
    glm::vec3 current{0.0f};
    c.getter(&current);
    c.start.As<glm::vec3>() = current;
}

// Treats eased progress as a position along evenly timed waypoints. The offset is added to the
// stored start value, not to the current one, so steps don't pile up.
void PathApply(Core& c, float eased, int /*incrementalLoops*/) {
    const std::vector<glm::vec3>& path = c.path;
    glm::vec3 offset{0.0f};
    if (path.size() >= 2) {
        const float segments = static_cast<float>(path.size() - 1);
        const float f = std::clamp(eased, 0.0f, 1.0f) * segments;
        // With 5 points there are 4 segments: progress 0.6 gives f = 2.4, so segment 2 blended by
        // 0.4. At progress 1, f is 4 and the cap picks segment 3 blended fully; without it path[i
        // + 1] would run past the end.
        const std::size_t i = std::min(static_cast<std::size_t>(f), path.size() - 2);
        offset = glm::mix(path[i], path[i + 1], f - static_cast<float>(i));
    }
    const glm::vec3 v = c.start.As<glm::vec3>() + offset;
    c.setter(&v);
}

constexpr tween_detail::Ops kPathOps{&PathStartup, &PathApply};

int PathPoints(float duration, int vibrato) {
    // Vibrato works as kicks per second: 10 over 0.5 seconds gives 5 segments. The minimum of 2
    // leaves room for one kick between the two zero ends.
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
}

// A unit vector turned from `dir` by up to `degrees` about a random perpendicular axis.
glm::vec3 Deviate(const glm::vec3& dir, float degrees) {
    // A random vector nearly parallel to `dir` gives an axis close to zero, which can't be
    // normalized. The up axis is tried next, then X for when `dir` is itself vertical.
    glm::vec3 axis = glm::cross(dir, Random::OnUnitSphere());
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::vec3(1, 0, 0);
    const float angle = glm::radians(Random::Range(-degrees, degrees));
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * dir);
}

} // namespace

Core* Tweens::NewPathTween(Identity* target, float duration) {
    Core* c = tween_detail::NewTweener(&kPathOps, target, duration);
    c->ease = Ease::Linear; // the waypoints already carry the motion
    return c;
}

void Tweens::BuildShake(Core* c, float duration, const glm::vec3& strength, int vibrato, float randomness,
                        bool fadeOut) {
    const int points = PathPoints(duration, vibrato);
    // At 0 the kicks alternate along a single line; at 180 a kick may turn any amount.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    c->path.clear();
    c->path.reserve(static_cast<std::size_t>(points) + 1);
    c->path.emplace_back(0.0f);
    // Each kick swings roughly opposite the previous one, turned by up to `randomness`.
    glm::vec3 dir = Random::OnUnitSphere();
    for (int i = 1; i < points; ++i) {
        // With 5 points the fading kicks scale by 0.8, 0.6, 0.4 and 0.2, leading into the closing
        // zero.
        const float decay = fadeOut ? static_cast<float>(points - i) / static_cast<float>(points) : 1.0f;
        if (i > 1) dir = Deviate(-dir, spread);
        // Strength multiplies per axis, so a zero component keeps that axis still.
        c->path.push_back(dir * strength * decay);
    }
    c->path.emplace_back(0.0f);
}

void Tweens::BuildPunch(Core* c, float duration, const glm::vec3& direction, int vibrato, float elasticity) {
    const int points = PathPoints(duration, vibrato);
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    c->path.clear();
    c->path.reserve(static_cast<std::size_t>(points) + 1);
    c->path.emplace_back(0.0f);
    for (int i = 1; i < points; ++i) {
        const float decay = static_cast<float>(points - i) / static_cast<float>(points);
        // Odd kicks go along `direction`, even ones swing back by the elasticity. With 5 points
        // and 0.5 the factors are 0.8, -0.3, 0.4 and -0.1; with 0 the value never passes behind
        // its start.
        const float sign = (i % 2 == 1) ? 1.0f : -bounce;
        c->path.push_back(direction * (decay * sign));
    }
    c->path.emplace_back(0.0f);
}

} // namespace engine
