#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

// 0xAABBGGRR, the vertex colour layout of Draw2D.
std::uint32_t PackColor(const glm::vec4& c);
// "#RRGGBB" or "#RRGGBBAA" (also without '#'); false on anything else.
bool ParseHexColor(std::string_view text, glm::vec4& out);

// Geometry of one widget in its local units, before the canvas places it.
struct UIMesh {
    const Texture2D* texture = nullptr;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        texture = nullptr;
        vertices.clear();
        indices.clear();
    }
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t rgba);
    void AddVertex(glm::vec2 p, glm::vec2 uv, std::uint32_t rgba) { vertices.push_back(Vertex2D{p.x, p.y, uv.x, uv.y, rgba}); }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

// Base of everything a canvas draws. raycastTarget says whether the widget catches
// the pointer; the colour multiplies the texture.
class Graphic : public BehaviourBase<Graphic> {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    bool WantsTicks() const override { return false; }
    RectTransform* Rect() const {
        // Asked several times a frame per widget: remember the answer while it lives.
        if (RectTransform* r = rect_.Get(); r != nullptr && r->GetObject() == GetObject()) return r;
        rect_ = RectOf(GetObject());
        return rect_.Get();
    }

    // Local-units geometry. pixelsPerUnit is the screen density where it is drawn,
    // for text rasterisation.
    virtual void Populate(UIMesh& mesh, float pixelsPerUnit) = 0;

    // The pressed/disabled tint of a selectable, kept apart from colour so that
    // colour tweens and state tints never fight.
    glm::vec4 stateTint{1.0f};

private:
    mutable Ref<RectTransform> rect_; // a cache of Rect(); no caller sees it
};

} // namespace engine::ui
