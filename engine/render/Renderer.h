#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Something the render system draws. The object's active state and the component's
// enabled flag decide whether it is drawn at all.
class Renderer : public BehaviourBase<Renderer> {
public:
    // Material slots, one per sub-mesh as the phone engine has them. Our meshes have a
    // single sub-mesh, so slot 0 gives the colour; the other slots are kept so that
    // game code that fills "the first three slots" finds them.
    std::vector<Ref<Material>> sharedMaterials;

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get(); }
    void SetSharedMaterial(Material* m) {
        if (sharedMaterials.empty()) sharedMaterials.emplace_back(m);
        else sharedMaterials[0] = Ref<Material>(m);
    }

    // The phone engine's property block API: the renderer keeps its own copy.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The colour this renderer shows: slot 0's main colour under the block.
    glm::vec4 MainColor() const { return ResolveMainColor(sharedMaterial(), &block_); }

private:
    MaterialPropertyBlock block_;
};

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    std::shared_ptr<const Mesh> mesh;
    bool WantsTicks() const override { return false; }
};

// Our characters are built from primitives, so the skinned renderer is a mesh
// renderer with the phone engine's name and material slots (three for a body).
class SkinnedMeshRenderer : public Behaviour<SkinnedMeshRenderer, Renderer> {
public:
    std::shared_ptr<const Mesh> sharedMesh;
    bool WantsTicks() const override { return false; }
};

// The key light. Without one the render system uses a default sun from the upper left
// behind the camera.
class Light : public Behaviour<Light> {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    bool WantsTicks() const override { return false; }
    // The light shines along its object's +Z axis.
};

// The sky behind the level: a vertical two-colour gradient filling the screen, drawn
// after the camera's clear. The colours come from material's "_Color" (top) and
// "_Color2" (bottom); deactivating the object shows the camera's background colour.
class GradientBackground : public Behaviour<GradientBackground> {
public:
    Ref<Material> material;
    glm::vec4 topColor{0.45f, 0.75f, 1.0f, 1.0f};
    glm::vec4 bottomColor{0.85f, 0.95f, 1.0f, 1.0f};
    bool WantsTicks() const override { return false; }

    glm::vec4 Top() const { return material ? material->GetColor("_Color") : topColor; }
    glm::vec4 Bottom() const { return material ? material->GetColor("_Color2") : bottomColor; }
};

} // namespace engine
