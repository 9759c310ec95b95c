#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

// A sprite (or a plain colour) filling the widget's rectangle.
class Image : public Behaviour<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const Sprite* sprite = nullptr; // nullptr: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f; // 0..1, used by Filled
    bool preserveAspect = false;
    // Sliced borders are drawn at sprite pixels / this value in local units.
    float pixelsPerUnitMultiplier = 1.0f;

    // By name from the sprite registry; an unknown name leaves a plain colour.
    void SetSprite(std::string_view name) {
        pendingSprite_.clear();
        sprite = Sprites::Get(name);
    }
    // Looked up when the image is first drawn: for pictures made on demand
    // (Sprites::AddDeferred) of which most are never shown, such as one image per look
    // where only the worn one is visible.
    void SetSpriteWhenDrawn(std::string name) {
        sprite = nullptr;
        pendingSprite_ = std::move(name);
    }
    const std::string& PendingSprite() const { return pendingSprite_; }

    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

private:
    std::string pendingSprite_;
};

} // namespace engine::ui
