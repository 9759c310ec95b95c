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

} // namespace engine
