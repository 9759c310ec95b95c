/*
 * Stores named, typed animation parameters and layer weights for pose code to read back. The typed
 * setters all go through Set, which fixes a parameter's type on first use and refuses a later call
 * with another type. The getters look a name up with Find and treat a wrong type like a missing
 * name. Set, ConsumeTrigger and SetLayerWeight share one revision counter, so a reader can compare
 * numbers instead of values.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

// Linear scan by exact name. The pointer goes into params_, so it must not be kept across a Set
// that adds a parameter, because push_back may move the elements.
Animator::Param* Animator::Find(std::string_view name) {
    for (Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::Find(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    Param* p = Find(name);
    if (p == nullptr) {
        params_.push_back({std::string(name), type, value});
        ++revision_;
        return;
    }
    // A type clash leaves both the value and the revision as they were.
    if (p->type != type) {
        Log::Error("Animator on '" + (GetObject() != nullptr ? GetObject()->Path() : std::string("?")) +
                   "': parameter '" + std::string(name) + "' is a " + TypeName(p->type) + ", not a " +
                   TypeName(type));
        return;
    }
    // Writing the value already held is not a change, so setting the same bool each frame leaves
    // the revision alone.
    if (p->value != value) ++revision_;
    p->value = value;
}

void Animator::SetBool(std::string_view name, bool value) { Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr && p->type == AnimatorParameterType::Bool && p->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) { Set(name, AnimatorParameterType::Float, value); }
float Animator::GetFloat(std::string_view name) const { return GetFloat(name, 0.0f); }
// The fallback is also returned when the name exists with another type.
float Animator::GetFloat(std::string_view name, float fallback) const {
    const Param* p = Find(name);
    return p != nullptr && p->type == AnimatorParameterType::Float ? p->value : fallback;
}

void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}

void Animator::SetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 1.0f); }
// Resetting a name never set creates it as a cleared trigger, so HasParameter is true from then
// on.
void Animator::ResetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 0.0f); }
bool Animator::GetTrigger(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
// Several SetTrigger calls before one consume count as a single trigger, since only 1 is stored
// and this puts it back to 0.
bool Animator::ConsumeTrigger(std::string_view name) {
    Param* p = Find(name);
    if (p == nullptr || p->type != AnimatorParameterType::Trigger || p->value == 0.0f) return false;
    p->value = 0.0f;
    ++revision_;
    return true;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0) {
        Log::Error("Animator: layer index " + std::to_string(layer) + " does not exist");
        return;
    }
    if (layer == 0) return; // the base layer always plays in full
    // NaN has to go before the clamp, which would let it through because its comparisons with NaN
    // are false.
    if (std::isnan(weight)) weight = 0.0f;
    weight = std::clamp(weight, 0.0f, 1.0f);
    // Layer n lives at index n - 1, as the base layer has no slot. Setting layer 3 first grows the
    // list to three entries, with layers 1 and 2 at 0.
    if (static_cast<std::size_t>(layer) > layerWeights_.size()) layerWeights_.resize(static_cast<std::size_t>(layer), 0.0f);
    float& w = layerWeights_[static_cast<std::size_t>(layer) - 1];
    if (w != weight) ++revision_;
    w = weight;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    if (layer < 0 || static_cast<std::size_t>(layer) > layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<std::size_t>(layer) - 1];
}

} // namespace engine
