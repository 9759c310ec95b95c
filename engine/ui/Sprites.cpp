/*
 * Makes, stores and hands out named images that share one square RGBA texture. A single Registry,
 * created on first use, owns the pixels, the packer and the name maps, and the public calls reach
 * it through R(), which draws the built-in shapes before anything else happens. A built-in picture
 * goes from an inside test through Render to Registry::Add, which finds a padded rectangle, copies
 * the pixels and sets the texture coordinates. A deferred picture is only a stored function until
 * Get first asks for its name, and then takes the same way through Registry::Add.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine::ui {

// Writes x and y only when it returns true. With the 1024 wide atlas and the built-in sprites, the
// boxes up to "Gem" end at cursor 956; "Arrow" needs 100 more, 1056 is too wide, so it opens a new
// shelf at y = 132, the height of the tallest box so far.
bool ShelfPacker::Pack(int w, int h, int& x, int& y) {
    if (w > width_) return false;
    if (cursorX_ + w > width_) {
        shelfY_ += shelfH_;
        shelfH_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + h > height_) return false;
    x = cursorX_;
    y = shelfY_;
    cursorX_ += w;
    // A box taller than its neighbours may still join the open shelf, because nothing has been
    // placed below it yet.
    shelfH_ = std::max(shelfH_, h);
    return true;
}

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPad = 2;

// Coverage of one unit-square shape at (x, y), y up, both in [0, 1].
using Shape = std::function<bool(float, float)>;

// Distance from p to the segment a-b. Comparing it with a radius gives a stroke with round ends.
// The endpoints must differ, since the projection divides by the squared length.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float wx = px - ax, wy = py - ay;
    const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Even-odd test: counts the edges crossed by a ray going right from the point. An empty polygon
// gives false, as the loop never runs.
bool InPolygon(float x, float y, const std::vector<glm::vec2>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // The first half of the test also skips horizontal edges, so the division by b.y - a.y
        // never meets zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Measures the distance to the box shrunk by r on each side, so points outside the box fail too. r
// may be at most half of w and h, or the clamp bounds cross; at exactly half of both, the shrunk
// box is one point and the shape is a circle.
bool InRoundedBox(float x, float y, float w, float h, float r) {
    const float cx = std::clamp(x, r, w - r);
    const float cy = std::clamp(y, r, h - r);
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

std::vector<glm::vec2> StarPolygon() {
    std::vector<glm::vec2> p;
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
        const float r = (i % 2 == 0) ? 0.48f : 0.2f;
        p.push_back({0.5f + r * std::cos(a), 0.47f + r * std::sin(a)});
    }
    return p;
}

// Renders a shape white with 4 x 4 supersampled coverage as alpha.
std::vector<std::uint8_t> Render(int w, int h, const Shape& inside) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float x = (static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / 4) / static_cast<float>(w);
                    // Rows are stored top first while shapes use y up, so row 0 has to map to y
                    // close to 1.
                    const float y = 1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / 4) / static_cast<float>(h);
                    if (inside(x, y)) ++hits;
                }
            std::uint8_t* p = &px[static_cast<std::size_t>((row * w + col) * 4)];
            // Uncovered pixels stay white as well: with straight alpha, a dark colour there would
            // show as a fringe once edges are filtered.
            p[0] = p[1] = p[2] = 255;
            // 16 samples make full alpha; 8 hits give 8 * 255 / 16 = 127.
            p[3] = static_cast<std::uint8_t>(hits * 255 / 16);
        }
    return px;
}

// Sprites point into the atlas member, so a Registry must stay at one address; the static in R()
// sees to that. The transparent comparators let a string_view be looked up without building a
// string.
struct Registry {
    Texture2D atlas;
    ShelfPacker packer{kAtlasSize, kAtlasSize};
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;
    struct Deferred {
        int width = 0, height = 0;
        std::function<std::vector<std::uint8_t>()> draw;
    };
    std::map<std::string, Deferred, std::less<>> deferred;
    bool builtIns = false;

    Registry() {
        atlas.name = "ui-sprites";
        atlas.width = kAtlasSize;
        atlas.height = kAtlasSize;
        atlas.rgba.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize * 4), 0);
    }

    // A sprite of the same name and size is overwritten in place, so pointers callers already hold
    // see the new picture. Other names or sizes take a fresh rectangle. Bad dimensions or a wrong
    // pixel count are refused before anything is touched.
    const Sprite* Add(std::string name, int w, int h, const std::vector<std::uint8_t>& rgba, glm::vec4 border) {
        if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w * h * 4)) {
            Log::Error("ui: sprite '" + name + "' has no pixels or the wrong pixel count");
            return nullptr;
        }
        Sprite* s = nullptr;
        int x = 0, y = 0;
        if (auto it = sprites.find(name); it != sprites.end() && it->second->width == w && it->second->height == h) {
            s = it->second.get();
            // Recovers the packed corner from the texture coordinates: a sprite packed at x = 8
            // has u = 10 / 1024, which gives 10 - 2 = 8 again.
            x = static_cast<int>(std::lround(s->uvTopLeft.x * kAtlasSize)) - kPad;
            y = static_cast<int>(std::lround(s->uvTopLeft.y * kAtlasSize)) - kPad;
        } else {
            // Packing comes before the map is changed, so a full atlas leaves no half-made entry
            // behind. A 96 pixel shape asks for 100, with padding on both sides.
            if (!packer.Pack(w + 2 * kPad, h + 2 * kPad, x, y)) {
                Log::Error("ui: the sprite atlas is full; '" + name + "' was not added");
                return nullptr;
            }
            auto owned = std::make_unique<Sprite>();
            s = owned.get();
            sprites[name] = std::move(owned);
        }
        // Edge texels are repeated into the padding so filtering never bleeds.
        for (int row = -kPad; row < h + kPad; ++row)
            for (int col = -kPad; col < w + kPad; ++col) {
                const int sr = std::clamp(row, 0, h - 1), sc = std::clamp(col, 0, w - 1);
                const std::uint8_t* src = &rgba[static_cast<std::size_t>((sr * w + sc) * 4)];
                std::uint8_t* dst = &atlas.rgba[static_cast<std::size_t>(((y + kPad + row) * kAtlasSize + x + kPad + col) * 4)];
                std::copy(src, src + 4, dst);
            }
        s->name = name;
        s->texture = &atlas;
        s->width = w;
        s->height = h;
        s->border = border;
        const float inv = 1.0f / kAtlasSize;
        s->uvTopLeft = {static_cast<float>(x + kPad) * inv, static_cast<float>(y + kPad) * inv};
        s->uvBottomRight = {static_cast<float>(x + kPad + w) * inv, static_cast<float>(y + kPad + h) * inv};
        // Raised for replacements too, because the pixels change even when the sprite keeps its
        // place.
        ++atlas.version;
        return s;
    }

    void AddShape(const char* name, int w, int h, const Shape& shape, glm::vec4 border = glm::vec4(0.0f)) {
        Add(name, w, h, Render(w, h, shape), border);
    }

    void BuildIns() {
        if (builtIns) return;
        builtIns = true;
        // White is sampled at its centre texel by untextured widgets.
        Add("White", 4, 4, std::vector<std::uint8_t>(64, 255), glm::vec4(1.0f));
        // Shapes are tested in the unit square, so a 40 pixel radius becomes 40 / 128. The 44
        // pixel border is a little wider than the corner, which keeps the whole curve out of the
        // 40 pixel strip that stretches.
        AddShape("RoundedRect", 128, 128, [](float x, float y) { return InRoundedBox(x, y, 1, 1, 40.0f / 128); },
                 glm::vec4(44.0f));
        AddShape("RoundedRectSmall", 48, 48, [](float x, float y) { return InRoundedBox(x, y, 1, 1, 16.0f / 48); },
                 glm::vec4(18.0f));
        AddShape("Circle", 128, 128, [](float x, float y) { return InRoundedBox(x, y, 1, 1, 0.5f); }, glm::vec4(63.0f));
        AddShape("Ring", 128, 128, [](float x, float y) {
            const float d = std::hypot(x - 0.5f, y - 0.5f);
            return d <= 0.5f && d >= 0.5f - 14.0f / 128;
        });
        AddShape("Check", 96, 96, [](float x, float y) {
            return SegmentDistance(x, y, 0.18f, 0.5f, 0.42f, 0.25f) < 0.09f ||
                   SegmentDistance(x, y, 0.42f, 0.25f, 0.84f, 0.78f) < 0.09f;
        });
        AddShape("Cross", 96, 96, [](float x, float y) {
            return SegmentDistance(x, y, 0.2f, 0.2f, 0.8f, 0.8f) < 0.09f ||
                   SegmentDistance(x, y, 0.2f, 0.8f, 0.8f, 0.2f) < 0.09f;
        });
        AddShape("Plus", 96, 96, [](float x, float y) {
            return SegmentDistance(x, y, 0.5f, 0.15f, 0.5f, 0.85f) < 0.1f ||
                   SegmentDistance(x, y, 0.15f, 0.5f, 0.85f, 0.5f) < 0.1f;
        });
        // Built once outside the lambda, as the test runs 16 times per pixel, 147456 times for a
        // 96 x 96 shape.
        const std::vector<glm::vec2> star = StarPolygon();
        AddShape("Star", 96, 96, [star](float x, float y) { return InPolygon(x, y, star); });
        const std::vector<glm::vec2> gem{{0.5f, 0.06f}, {0.96f, 0.62f}, {0.76f, 0.9f}, {0.24f, 0.9f}, {0.04f, 0.62f}};
        AddShape("Gem", 96, 96, [gem](float x, float y) { return InPolygon(x, y, gem); });
        const std::vector<glm::vec2> arrow{{0.2f, 0.1f}, {0.9f, 0.5f}, {0.2f, 0.9f}};
        AddShape("Arrow", 96, 96, [arrow](float x, float y) { return InPolygon(x, y, arrow); });
        const std::vector<glm::vec2> tri{{0.1f, 0.15f}, {0.9f, 0.15f}, {0.5f, 0.88f}};
        AddShape("Triangle", 96, 96, [tri](float x, float y) { return InPolygon(x, y, tri); });
        // The parts overlap so that no gap shows: the bow reaches x = 0.52 while the shaft starts
        // at 0.48, and the teeth run up to 0.5, inside the shaft.
        AddShape("Key", 96, 96, [](float x, float y) {
            const float d = std::hypot(x - 0.3f, y - 0.5f);
            const bool bow = d <= 0.22f && d >= 0.1f;
            const bool shaft = x >= 0.48f && x <= 0.94f && y >= 0.45f && y <= 0.56f;
            const bool teeth = (x >= 0.72f && x <= 0.8f && y >= 0.3f && y <= 0.5f) ||
                               (x >= 0.86f && x <= 0.94f && y >= 0.34f && y <= 0.5f);
            return bow || shaft || teeth;
        });
        AddShape("Heart", 96, 96, [](float x, float y) {
            // The scale of 2.4 makes the square span u from -1.2 to 1.2 and v from about -1.01 to
            // 1.39, so the curve's lower tip at v = -1 lies just inside.
            const float u = (x - 0.5f) * 2.4f, v = (y - 0.42f) * 2.4f;
            const float a = u * u + v * v - 1;
            return a * a * a - u * u * v * v * v <= 0;
        });
        // A hand pointing up, its fingertip at (0.42, 0.93): the touch prompts press with it.
        AddShape("Hand", 96, 96, [](float x, float y) {
            // The round end adds the radius to the segment: 0.84 + 0.09 = 0.93 is the fingertip
            // height.
            const bool finger = SegmentDistance(x, y, 0.42f, 0.5f, 0.42f, 0.84f) < 0.09f;
            const bool palm = x >= 0.3f && y >= 0.1f && InRoundedBox(x - 0.3f, y - 0.1f, 0.5f, 0.5f, 0.14f);
            const bool knuckles = SegmentDistance(x, y, 0.57f, 0.5f, 0.57f, 0.62f) < 0.075f ||
                                  SegmentDistance(x, y, 0.69f, 0.48f, 0.69f, 0.57f) < 0.07f ||
                                  SegmentDistance(x, y, 0.79f, 0.44f, 0.79f, 0.5f) < 0.06f;
            const bool thumb = SegmentDistance(x, y, 0.34f, 0.36f, 0.17f, 0.52f) < 0.075f;
            return finger || palm || knuckles || thumb;
        });
        AddShape("Lock", 96, 96, [](float x, float y) {
            const bool body = InRoundedBox(x - 0.18f, y - 0.08f, 0.64f, 0.5f, 0.08f) && x >= 0.18f && y >= 0.08f;
            const float d = std::hypot(x - 0.5f, y - 0.6f);
            // The shackle starts at 0.55, below the body's top at 0.58, so the two join.
            const bool shackle = y >= 0.55f && d <= 0.24f && d >= 0.14f;
            return body || shackle;
        });
    }
};

Registry& R() {
    static Registry r;
    r.BuildIns();
    return r;
}

} // namespace

// Looks among the drawn sprites first, then draws a deferred one, and only then reports the name.
const Sprite* Sprites::Get(std::string_view name) {
    Registry& r = R();
    if (auto it = r.sprites.find(name); it != r.sprites.end()) return it->second.get();
    if (auto it = r.deferred.find(name); it != r.deferred.end()) {
        // Out of the list first: a drawer that asks for its own sprite must not recurse.
        Registry::Deferred d = std::move(it->second);
        // The key is copied out because erasing the entry ends the iterator.
        std::string key = it->first;
        r.deferred.erase(it);
        return r.Add(std::move(key), d.width, d.height, d.draw(), glm::vec4(0.0f));
    }
    // insert reports true only for a name not seen before, so a screen asking again and again logs
    // once.
    if (r.reported.insert(std::string(name)).second) Log::Error("ui: no sprite named '" + std::string(name) + "'");
    return nullptr;
}

const Sprite* Sprites::White() {
    static const Sprite* white = Get("White");
    return white;
}

const Sprite* Sprites::Add(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba, glm::vec4 border) {
    // A name waiting to be drawn is dropped first, or Names would list it twice. This has to
    // precede the call below, which moves the name away.
    if (auto it = R().deferred.find(name); it != R().deferred.end()) R().deferred.erase(it);
    return R().Add(std::move(name), width, height, rgba, border);
}

void Sprites::AddDeferred(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> draw) {
    Registry& r = R();
    // A drawn sprite wins over a late registration, and an empty function is refused because Get
    // would call it. Registering a waiting name again replaces its function.
    if (r.sprites.find(name) != r.sprites.end() || !draw) return;
    r.deferred[std::move(name)] = Registry::Deferred{width, height, std::move(draw)};
}

const Texture2D& Sprites::Atlas() { return R().atlas; }

// Each group comes out in alphabetical order, the drawn ones before the deferred.
std::vector<std::string> Sprites::Names() {
    std::vector<std::string> out;
    for (const auto& [name, s] : R().sprites) out.push_back(name);
    for (const auto& [name, d] : R().deferred) out.push_back(name);
    return out;
}

} // namespace engine::ui
