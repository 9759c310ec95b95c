#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children in a grid of equal cells, row by row from the upper
// left. Children are anchored at the upper-left corner and sized to the cell.
class GridLayoutGroup : public Behaviour<GridLayoutGroup>, public LayoutController {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    bool WantsTicks() const override { return false; }
    void ApplyLayout() override;

private:
    std::vector<RectTransform*> children_; // scratch of ApplyLayout, kept between frames
};

// Places the active children in a row (or a column), each at its own size unless
// the group controls it; the row is aligned inside the padding by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutController {
public:
    float spacing = 0.0f;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    void Arrange(RectTransform& self, bool vertical);

private:
    // Scratch of Arrange, kept between frames so a warm layout does not allocate.
    std::vector<RectTransform*> children_;
    std::vector<glm::vec2> sizes_;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup>, public HorizontalOrVerticalLayoutGroup {
public:
    bool WantsTicks() const override { return false; }
    void ApplyLayout() override {
        if (RectTransform* r = RectOf(GetObject())) Arrange(*r, false);
    }
};

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup>, public HorizontalOrVerticalLayoutGroup {
public:
    bool WantsTicks() const override { return false; }
    void ApplyLayout() override {
        if (RectTransform* r = RectOf(GetObject())) Arrange(*r, true);
    }
};

} // namespace engine::ui
