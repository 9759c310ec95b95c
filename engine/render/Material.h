#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec4.hpp>

#include "engine/core/World.h"

namespace engine {

// A shared material: a name and named colour properties ("_Color", "_Color2",
// "_BaseColor"). Every renderer that uses it sees a change at once; per-renderer
// differences go through property blocks instead.
class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string n) : name(std::move(n)) {}

    std::string name;

    // How the backend shades it. Lit: key light + ambient with soft wrap-around
    // shading and fog. Unlit: the colour as is, with fog. VerticalGradient: "_Color"
    // at the top of the mesh's v range, "_Color2" at the bottom, no light, no fog
    // (the sky quad behind the level).
    enum class Shader { Lit, Unlit, VerticalGradient };
    Shader shader = Shader::Lit;
    // Blended and drawn back to front after the opaque pass. A colour whose alpha is
    // below one blends as well, so fading an opaque material out just works.
    bool transparent = false;
    // Lower queues draw first within their pass.
    int renderQueue = 0;

    void SetColor(std::string_view property, const glm::vec4& rgba) { colors_[std::string(property)] = rgba; }
    // White when the material has no such property, as an untextured shader would show.
    glm::vec4 GetColor(std::string_view property = "_Color") const {
        auto it = colors_.find(std::string(property));
        return it != colors_.end() ? it->second : glm::vec4(1.0f);
    }
    bool HasColor(std::string_view property) const { return colors_.count(std::string(property)) != 0; }
    const std::unordered_map<std::string, glm::vec4>& Colors() const { return colors_; }

private:
    std::unordered_map<std::string, glm::vec4> colors_;
};

// Per-renderer overrides of material colours, so a hundred blocks can share one
// material (and one batch) and still fade one by one.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const glm::vec4& rgba) { colors_[std::string(property)] = rgba; }
    bool HasColor(std::string_view property) const { return colors_.count(std::string(property)) != 0; }
    glm::vec4 GetColor(std::string_view property) const {
        auto it = colors_.find(std::string(property));
        return it != colors_.end() ? it->second : glm::vec4(1.0f);
    }
    bool IsEmpty() const { return colors_.empty(); }
    void Clear() { colors_.clear(); }
    const std::unordered_map<std::string, glm::vec4>& Colors() const { return colors_; }

private:
    std::unordered_map<std::string, glm::vec4> colors_;
};

// The colour a renderer shows for one property: the block wins over the material.
// The main colour is "_BaseColor" where either sets it, else "_Color".
glm::vec4 ResolveColor(const Material* material, const MaterialPropertyBlock* block, std::string_view property);
glm::vec4 ResolveMainColor(const Material* material, const MaterialPropertyBlock* block);

} // namespace engine
