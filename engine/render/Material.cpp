/*
 * Looks a colour up in the property block first, then in the material; either may be null, and
 * white stands in when neither has it.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {

const glm::vec4* Find(const Material* material, const MaterialPropertyBlock* block, std::string_view property) {
    if (block != nullptr)
        if (const glm::vec4* c = block->Colors().Find(property)) return c;
    return material != nullptr ? material->Colors().Find(property) : nullptr;
}

} // namespace

glm::vec4 ResolveColor(const Material* material, const MaterialPropertyBlock* block, std::string_view property) {
    const glm::vec4* c = Find(material, block, property);
    return c != nullptr ? *c : glm::vec4(1.0f);
}

glm::vec4 ResolveMainColor(const Material* material, const MaterialPropertyBlock* block) {
    // The property name outranks the source: a material's "_BaseColor" beats a block's "_Color".
    if (const glm::vec4* base = Find(material, block, "_BaseColor")) return *base;
    return ResolveColor(material, block, "_Color");
}

} // namespace engine
