/*
 * Builds the mesh of an image widget from its rectangle, sprite and fill settings, and holds the
 * colour and quad helpers it uses. Populate first settles the sprite and the rectangle, then takes
 * one path: a plain or simple quad, a nine-part sliced grid, a straight fill or a radial fan.
 * Positions are in local units with y up, and each path appends to the mesh it is given.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

// Channels are clamped and rounded, red in the lowest byte: (1, 0.5, 0, 1) gives 0xFF0080FF.
std::uint32_t PackColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Writes out only on success, so a caller's default survives bad text. Six digits leave alpha at
// 1: "#FF8000" gives (1, 0.502, 0, 1).
bool ParseHexColor(std::string_view t, glm::vec4& out) {
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < t.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = t[i * 2 + static_cast<std::size_t>(k)];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        ch[i] = static_cast<float>(v) / 255.0f;
    }
    out = glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

void UIMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t rgba) {
    // uvMin belongs to the lower-left corner, uvMax to the upper-right one.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    AddVertex(min, uvMin, rgba);
    AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, rgba);
    AddVertex(max, uvMax, rgba);
    AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, rgba);
    // Indices are relative to base, so several quads can share a mesh; both triangles wind the
    // same way.
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base, base + 2, base + 3);
}

namespace {

// Point on the [-1, 1] square's edge in the direction of angle a (radians).
glm::vec2 SquareEdge(float a) {
    // Dividing by the larger component puts it at 1 or -1: 30 degrees gives (1, 0.577). That
    // component is at least about 0.707, so the divisor is not zero.
    const glm::vec2 d(std::cos(a), std::sin(a));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Draws a triangle fan around the centre. At origin 0, clockwise, amount 0.25, the sweep runs from
// the bottom middle through the lower-left corner to the left middle: angles 0, 45 and 90 degrees,
// two triangles.
void RadialFill(UIMesh& mesh, const Rect& r, const Sprite& s, float amount, int origin, bool clockwise, std::uint32_t rgba) {
    constexpr float kPi = 3.14159265358979f;
    // Origins: bottom, right, top, left.
    const float startAngle = origin == 0 ? -kPi / 2 : origin == 1 ? 0.0f : origin == 2 ? kPi / 2 : kPi;
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;
    // Angles along the sweep, with every square corner it passes so the edges stay straight.
    std::vector<float> angles{0.0f};
    // The second four corners repeat the first four a turn later. An exact repeat is dropped by
    // the find; one that differs by rounding only adds a sliver.
    for (int k = 0; k < 8; ++k) {
        const float corner = kPi / 4 + static_cast<float>(k) * kPi / 2; // absolute corner angles
        float rel = (corner - startAngle) * dir;
        rel = std::fmod(rel, 2 * kPi);
        // fmod keeps the sign of its input, so a negative angle needs a full turn added.
        if (rel < 0) rel += 2 * kPi;
        if (rel > 0 && rel < sweep && std::find(angles.begin(), angles.end(), rel) == angles.end()) angles.push_back(rel);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    auto place = [&](glm::vec2 q) { // q in [-1, 1]
        // The same fraction places the vertex and picks its UV, so the fill uncovers the picture
        // without distorting it.
        const glm::vec2 f = (q + glm::vec2(1.0f)) * 0.5f;
        return std::pair{glm::vec2(r.x + f.x * r.width, r.y + f.y * r.height), s.UV(f)};
    };
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto [cp, cuv] = place(glm::vec2(0.0f));
    mesh.AddVertex(cp, cuv, rgba);
    for (float rel : angles) {
        const auto [p, uv] = place(SquareEdge(startAngle + dir * rel));
        mesh.AddVertex(p, uv, rgba);
    }
    // n rim points make n - 1 triangles; the fan isn't closed, because a full sweep already ends
    // where it began.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(angles.size()) + 1; ++i) mesh.AddTriangle(centre, centre + i, centre + i + 1);
}

} // namespace

void Image::Populate(UIMesh& mesh, float /*pixelsPerUnit*/) {
    const RectTransform* rt = Rect();
    if (rt == nullptr) return;
    // The name is cleared after the lookup, so even one that finds nothing is looked up once, not
    // at every draw.
    if (!pendingSprite_.empty()) {
        sprite = Sprites::Get(pendingSprite_);
        pendingSprite_.clear();
    }
    const Sprite* s = sprite != nullptr ? sprite : Sprites::White();
    mesh.texture = s->texture;
    const std::uint32_t rgba = PackColor(color * stateTint);
    ui::Rect r = rt->GetRect();
    if (sprite == nullptr) {
        // Plain colour: sample the white sprite's centre so nothing bleeds in.
        const glm::vec2 uv = s->UV(glm::vec2(0.5f));
        mesh.AddQuad(r.Min(), r.Max(), uv, uv, rgba);
        return;
    }
    // Shrinks the rectangle to the sprite's shape and lets the pivot share out the spare room. A
    // 200 x 100 sprite in a 100 x 100 rectangle gets height 50 and, with pivot 0.5, moves up by
    // 25.
    if (preserveAspect && type != Type::Sliced && s->height > 0 && r.height > 0) {
        const float want = static_cast<float>(s->width) / static_cast<float>(s->height);
        const glm::vec2 pivot = rt->Pivot();
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    if (type == Type::Simple || (type == Type::Sliced && s->border == glm::vec4(0.0f))) {
        mesh.AddQuad(r.Min(), r.Max(), s->UV({0, 0}), s->UV({1, 1}), rgba);
        return;
    }
    if (type == Type::Sliced) {
        // Borders in local units, shrunk together when the rectangle is too small for them.
        glm::vec4 b = s->border / std::max(pixelsPerUnitMultiplier, 0.0001f);
        // Borders are ordered left, bottom, right, top. Two of 30 in a width of 40 scale by 2/3 to
        // 20 each, leaving no middle column.
        const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
        const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
        b.x *= sx;
        b.z *= sx;
        b.y *= sy;
        b.w *= sy;
        const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        const float w = static_cast<float>(s->width), h = static_cast<float>(s->height);
        // UV cuts use the sprite's own border, not the shrunk one, so a squeezed corner still
        // shows its whole artwork. A border of 16 on a 64 px sprite cuts at 0.25 and 0.75.
        const float us[4] = {0, s->border.x / w, 1 - s->border.z / w, 1};
        const float vs[4] = {0, s->border.y / h, 1 - s->border.w / h, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Drops cells without area, such as the middle column when the borders fill the
                // width.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, s->UV({us[i], vs[j]}), s->UV({us[i + 1], vs[j + 1]}), rgba);
            }
        return;
    }
    // Filled.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        // The mask keeps the origin within 0..3, the four sides RadialFill knows.
        RadialFill(mesh, r, *s, amount, fillOrigin & 3, fillClockwise, rgba);
        return;
    }
    // Opposite corners of the visible part, as fractions used for both position and UV. Horizontal
    // from the right at 0.3 gives x from 0.7 to 1, the sprite's right 30 percent at its normal
    // scale.
    glm::vec2 f0(0.0f), f1(1.0f);
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) f1[axis] = amount;
    else f0[axis] = 1.0f - amount;
    mesh.AddQuad({r.x + f0.x * r.width, r.y + f0.y * r.height}, {r.x + f1.x * r.width, r.y + f1.y * r.height}, s->UV(f0),
                 s->UV(f1), rgba);
}

} // namespace engine::ui
