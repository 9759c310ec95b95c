#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// An animation controller reduced to what our primitive-built characters need:
// named parameters and layer weights. There is no clip graph; a ProceduralPose on
// the same object turns the parameters into motion.
//
// A parameter comes into being with its first Set call and keeps that type; a Set
// of another type on the same name is reported to the log and ignored. Reading a
// name never set gives false / 0. Layer 0 is the base layer and always weighs 1;
// other layers start at 0, weights are held within [0, 1].
class Animator : public Behaviour<Animator> {
public:
    float speed = 1.0f; // playback speed of the pose layer

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // The float, or fallback when it was never set.
    float GetFloat(std::string_view name, float fallback) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until the pose layer uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // Reads and clears the trigger.
    bool ConsumeTrigger(std::string_view name);

    bool HasParameter(std::string_view name) const;
    int ParameterCount() const { return static_cast<int>(params_.size()); }

    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int LayerCount() const { return static_cast<int>(layerWeights_.size()) + 1; }

    // Bumped by every change, so a pose layer can tell the state moved.
    unsigned Revision() const { return revision_; }

private:
    struct Param {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f; // bools, ints and triggers are stored exactly in a float
    };
    Param* Find(std::string_view name);
    const Param* Find(std::string_view name) const;
    void Set(std::string_view name, AnimatorParameterType type, float value);

    std::vector<Param> params_;
    std::vector<float> layerWeights_; // layers 1..n
    unsigned revision_ = 0;
};

} // namespace engine
