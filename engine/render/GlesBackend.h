#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuResource.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class OffscreenTarget;

// Draws frames with OpenGL ES 3 into an offscreen target (which a window then shows).
// Meshes of one batch go out as one instanced call.
class GlesBackend : public RenderBackend {
public:
    GlesBackend();
    ~GlesBackend() override;

    // Needs a current context; false and *error when the shaders do not build.
    bool Init(std::string* error);
    const char* Name() const override { return "gles3"; }
    // The target is resized to each frame's size. Not owned.
    void SetTarget(OffscreenTarget* target) { target_ = target; }
    FrameStats Submit(const RenderFrame& frame) override;

    // Meshes and textures with a GPU copy. Copies of destroyed ones are freed at the
    // start of the next Submit.
    std::size_t CachedMeshes() const { return meshes_.Size(); }
    std::size_t CachedTextures() const { return textures_.Size(); }

    // What the caches hold.
    struct GpuMesh {
        unsigned vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };

private:
    const GpuMesh& Upload(const Mesh& mesh);
    unsigned Texture(const Texture2D* tex);
    void DrawGradient(const RenderFrame& f);
    void DrawMeshes(const RenderFrame& f, bool transparent);
    void DrawDynamic(const RenderFrame& f);
    void Draw2D(const RenderFrame& f, const std::vector<const DrawList2D*>& lists, bool world);

    OffscreenTarget* target_ = nullptr;
    unsigned meshProgram_ = 0, dynProgram_ = 0, uiProgram_ = 0;
    unsigned vao_ = 0, instanceVbo_ = 0, dynVbo_ = 0, uiVbo_ = 0, uiIbo_ = 0, white_ = 0;

    GpuCache<GpuMesh> meshes_;
    GpuCache<GpuTexture> textures_;
    std::vector<float> instanceData_;
};

} // namespace engine
