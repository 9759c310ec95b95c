#include "engine/render/Material.h"

namespace engine {

glm::vec4 ResolveColor(const Material* material, const MaterialPropertyBlock* block, std::string_view property) {
    if (block != nullptr && block->HasColor(property)) return block->GetColor(property);
    return material != nullptr ? material->GetColor(property) : glm::vec4(1.0f);
}

glm::vec4 ResolveMainColor(const Material* material, const MaterialPropertyBlock* block) {
    const bool base = (block != nullptr && block->HasColor("_BaseColor")) ||
                      (material != nullptr && material->HasColor("_BaseColor"));
    return ResolveColor(material, block, base ? "_BaseColor" : "_Color");
}

} // namespace engine
