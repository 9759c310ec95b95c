/*
 * Computes positions and sizes for the active children of a layout group and writes them through
 * PlaceTopLeft. Both group kinds collect the children into a scratch vector, measure the block
 * they form, and shift it by a share of the space left inside the padding. They work in
 * coordinates that run right and down from the parent's upper-left corner; only PlaceTopLeft
 * converts these to anchored positions, where y runs up.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {

namespace {

// Fills out (kept by the group between frames, so a warm layout does not allocate).
std::vector<RectTransform*>& ActiveChildren(const RectTransform& self, std::vector<RectTransform*>& out) {
    out.clear();
    for (Transform* t : self.transform()->Children())
        if (t->GetObject()->ActiveSelf())
            if (RectTransform* r = RectOf(t->GetObject())) out.push_back(r);
    return out;
}

// Where a block of this size starts inside the free space, per alignment.
glm::vec2 AlignOffset(TextAnchor a, glm::vec2 free) {
    // Relies on TextAnchor listing its values row by row, three to a row. Value 5 gives col 2, row
    // 1: all of the free width and half of the free height. Negative free space works too: a
    // centred block then overflows equally on both sides.
    const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return {free.x * static_cast<float>(col) * 0.5f, free.y * static_cast<float>(row) * 0.5f};
}

// Puts a child's upper-left corner at (x, y) measured from the parent's upper-left
// corner (y downwards), at the given size.
void PlaceTopLeft(RectTransform& child, float x, float y, glm::vec2 size) {
    // With both anchors on one point the size equals sizeDelta. A 100 by 40 child with a centred
    // pivot, placed at (10, 20), gets the anchored position (60, -40).
    child.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.Pivot();
    child.SetAnchoredPosition(glm::vec2(x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))));
}

} // namespace

void GridLayoutGroup::ApplyLayout() {
    RectTransform* self = RectOf(GetObject());
    if (self == nullptr) return;
    const auto& children = ActiveChildren(*self, children_);
    if (children.empty()) return;
    const glm::vec2 size = self->Size();
    const float innerW = size.x - padding.left - padding.right;
    const int n = static_cast<int>(children.size());
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up, so constraintCount is the most rows used, not a promise: 5 children in 4 rows
        // need 2 columns, which fill only 3 rows.
        cols = (n + rows - 1) / rows;
    } else if (cellSize.x + spacing.x > 0) {
        // A row of k cells has k - 1 gaps, so one spacing is added to the width before dividing:
        // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding
        // error from losing a column that just fits.
        cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    // Columns that would stay empty must not widen the block, or alignment would be off. n is at
    // least 1 here, so the division below has a nonzero divisor.
    cols = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 block(static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                          static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const glm::vec2 free(size.x - padding.left - padding.right - block.x, size.y - padding.top - padding.bottom - block.y);
    const glm::vec2 off = AlignOffset(childAlignment, free);
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        PlaceTopLeft(*children[static_cast<std::size_t>(i)],
                     padding.left + off.x + static_cast<float>(c) * (cellSize.x + spacing.x),
                     padding.top + off.y + static_cast<float>(r) * (cellSize.y + spacing.y), cellSize);
    }
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, bool vertical) {
    const auto& children = ActiveChildren(self, children_);
    if (children.empty()) return;
    const glm::vec2 size = self.Size();
    const glm::vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    // Indices into glm::vec2, so one body serves both directions: main is the axis the children
    // follow, cross the other.
    const int main = vertical ? 1 : 0, cross = vertical ? 0 : 1;
    const bool controlMain = vertical ? childControlHeight : childControlWidth;
    const bool controlCross = vertical ? childControlWidth : childControlHeight;
    const bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical ? childForceExpandWidth : childForceExpandHeight;
    const float n = static_cast<float>(children.size());
    // The equal length per child once the gaps are taken out: 320 with three children and spacing
    // 10 gives 100.
    const float share = (inner[main] - spacing * (n - 1)) / n;

    std::vector<glm::vec2>& sizes = sizes_;
    sizes.clear();
    float total = 0;
    for (RectTransform* c : children) {
        glm::vec2 s = c->Size();
        // Expansion needs control as well; with the expand flag alone the child keeps its size.
        if (controlMain && expandMain) s[main] = share;
        if (controlCross && expandCross) s[cross] = inner[cross];
        else if (controlCross) s[cross] = std::min(s[cross], inner[cross]);
        sizes.push_back(s);
        total += s[main];
    }
    total += spacing * (n - 1);
    glm::vec2 blockSize;
    blockSize[main] = total;
    blockSize[cross] = 0;
    const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    const float alignMain = vertical ? static_cast<float>(row) * 0.5f : static_cast<float>(col) * 0.5f;
    const float alignCross = vertical ? static_cast<float>(col) * 0.5f : static_cast<float>(row) * 0.5f;
    // The start depends on the total of all sizes, hence the separate measuring pass. When every
    // child takes the share, total equals the inner length and this is about 0.
    float cursor = (inner[main] - total) * alignMain;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 s = sizes[i];
        // Cross alignment is worked out per child, so children of different sizes each align on
        // their own.
        const float crossPos = (inner[cross] - s[cross]) * alignCross;
        glm::vec2 at;
        at[main] = cursor;
        at[cross] = crossPos;
        PlaceTopLeft(*children[i], padding.left + at.x, padding.top + at.y, s);
        cursor += s[main] + spacing;
    }
}

} // namespace engine::ui
