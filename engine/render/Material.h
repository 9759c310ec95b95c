#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/World.h"

namespace engine {

// Named colours, looked up without building a string: a material or a block holds
// one to three of them and the renderer asks for its colour every frame.
class ColorProperties {
public:
    using Entry = std::pair<std::string, glm::vec4>;

    void Set(std::string_view property, const glm::vec4& rgba) {
        if (glm::vec4* c = Find(property)) *c = rgba;
        else entries_.emplace_back(std::string(property), rgba);
    }
    const glm::vec4* Find(std::string_view property) const {
        for (const Entry& e : entries_)
            if (e.first == property) return &e.second;
        return nullptr;
    }
    glm::vec4* Find(std::string_view property) {
        return const_cast<glm::vec4*>(static_cast<const ColorProperties*>(this)->Find(property));
    }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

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

    void SetColor(std::string_view property, const glm::vec4& rgba) { colors_.Set(property, rgba); }
    // White when the material has no such property, as an untextured shader would show.
    glm::vec4 GetColor(std::string_view property = "_Color") const {
        const glm::vec4* c = colors_.Find(property);
        return c != nullptr ? *c : glm::vec4(1.0f);
    }
    bool HasColor(std::string_view property) const { return colors_.Find(property) != nullptr; }
    const ColorProperties& Colors() const { return colors_; }

private:
    ColorProperties colors_;
};

// Per-renderer overrides of material colours, so a hundred blocks can share one
// material (and one batch) and still fade one by one.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const glm::vec4& rgba) { colors_.Set(property, rgba); }
    bool HasColor(std::string_view property) const { return colors_.Find(property) != nullptr; }
    glm::vec4 GetColor(std::string_view property) const {
        const glm::vec4* c = colors_.Find(property);
        return c != nullptr ? *c : glm::vec4(1.0f);
    }
    bool IsEmpty() const { return colors_.Empty(); }
    void Clear() { colors_.Clear(); }
    const ColorProperties& Colors() const { return colors_; }

private:
    ColorProperties colors_;
};

// The colour a renderer shows for one property: the block wins over the material.
// The main colour is "_BaseColor" where either sets it, else "_Color".
glm::vec4 ResolveColor(const Material* material, const MaterialPropertyBlock* block, std::string_view property);
glm::vec4 ResolveMainColor(const Material* material, const MaterialPropertyBlock* block);

} // namespace engine
