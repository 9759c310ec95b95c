/*
 * Paints small country flags in code and adds them to the sprite atlas, so no image files are
 * needed. A table gives each flag a name, a pattern and three colours; Pixel works out the colour
 * at one point, and RegisterFlagSprites runs it over the whole picture and hands the bytes to
 * Sprites. FlagSpriteNames reads the same table, so a new row there reaches both the names and the
 * atlas.
 */
#include "content/Flags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Sprites.h"

namespace game::content {
namespace {

using Rgb = std::uint32_t;

// How a flag is painted: simple enough to read at the size of a rankings row.
enum class Pattern { Horizontal, Vertical, NordicCross, Disc, Canton, Diagonal };

struct FlagLook {
    const char* name;
    Pattern pattern;
    Rgb a, b, c; // bands top to bottom / left to right; field, mark, edge for the others
};

// Equal colours switch a detail off: a Disc with b equal to c has no arc, and a Canton with a
// equal to b has a plain field without stripes.
constexpr FlagLook kFlags[] = {
    {"flag_us", Pattern::Canton, 0xB22234, 0xFFFFFF, 0x3C3B6E},
    {"flag_gb", Pattern::Diagonal, 0x012169, 0xFFFFFF, 0xC8102E},
    {"flag_de", Pattern::Horizontal, 0x000000, 0xDD0000, 0xFFCE00},
    {"flag_fr", Pattern::Vertical, 0x0055A4, 0xFFFFFF, 0xEF4135},
    {"flag_it", Pattern::Vertical, 0x009246, 0xFFFFFF, 0xCE2B37},
    {"flag_es", Pattern::Horizontal, 0xAA151B, 0xF1BF00, 0xAA151B},
    {"flag_pt", Pattern::Vertical, 0x006600, 0xFF0000, 0xFF0000},
    {"flag_br", Pattern::Disc, 0x009C3B, 0xFFDF00, 0x002776},
    {"flag_mx", Pattern::Vertical, 0x006847, 0xFFFFFF, 0xCE1126},
    {"flag_in", Pattern::Horizontal, 0xFF9933, 0xFFFFFF, 0x138808},
    {"flag_jp", Pattern::Disc, 0xFFFFFF, 0xBC002D, 0xBC002D},
    {"flag_cn", Pattern::Canton, 0xDE2910, 0xDE2910, 0xFFDE00},
    {"flag_kr", Pattern::Disc, 0xFFFFFF, 0xCD2E3A, 0x0047A0},
    {"flag_tr", Pattern::Disc, 0xE30A17, 0xFFFFFF, 0xE30A17},
    {"flag_pl", Pattern::Horizontal, 0xFFFFFF, 0xFFFFFF, 0xDC143C},
    {"flag_se", Pattern::NordicCross, 0x006AA7, 0xFECC00, 0xFECC00},
    {"flag_no", Pattern::NordicCross, 0xBA0C2F, 0x00205B, 0xFFFFFF},
    {"flag_ng", Pattern::Vertical, 0x008751, 0xFFFFFF, 0x008751},
    {"flag_za", Pattern::Horizontal, 0xE03C31, 0x007749, 0x001489},
    {"flag_ru", Pattern::Horizontal, 0xFFFFFF, 0x0039A6, 0xD52B1E},
    {"flag_ca", Pattern::Vertical, 0xD80621, 0xFFFFFF, 0xD80621},
    {"flag_au", Pattern::Canton, 0x00008B, 0x00008B, 0xFFFFFF},
};

constexpr int kW = 48;
constexpr int kH = 32;

Rgb Pixel(const FlagLook& f, int x, int y) {
    // Samples at the pixel's centre, so u and v stay strictly between 0 and 1.
    const float u = (static_cast<float>(x) + 0.5f) / kW;
    const float v = (static_cast<float>(y) + 0.5f) / kH; // 0 at the top
    switch (f.pattern) {
    // Over 32 rows the bands come out 11, 10 and 11 high: row 10 gives v = 0.328 and is still the
    // first, row 11 gives 0.359 and is the second.
    case Pattern::Horizontal: return v < 1.0f / 3 ? f.a : v < 2.0f / 3 ? f.b : f.c;
    case Pattern::Vertical: return u < 1.0f / 3 ? f.a : u < 2.0f / 3 ? f.b : f.c;
    case Pattern::NordicCross: {
        // The limits differ by axis to keep the arms about equally thick: 0.11 of 48 is 5.3 pixels
        // and 0.17 of 32 is 5.4. The inner cross lies within the outer one, so it is tested first.
        const bool outer = std::abs(u - 0.36f) < 0.11f || std::abs(v - 0.5f) < 0.17f;
        const bool inner = std::abs(u - 0.36f) < 0.05f || std::abs(v - 0.5f) < 0.08f;
        return inner ? f.b : outer ? f.c : f.a;
    }
    case Pattern::Disc: {
        // Measured in pixels, not in u and v, or the disc would be an ellipse. Its radius is 0.3
        // of the height, 9.6 pixels; the arc below it reaches 12.8.
        const float dx = (u - 0.5f) * kW, dy = (v - 0.5f) * kH;
        const float r2 = dx * dx + dy * dy;
        if (r2 < 0.09f * kH * kH) return f.b;
        return f.c != f.b && r2 < 0.16f * kH * kH && dy > 0 ? f.c : f.a;
    }
    case Pattern::Canton: {
        if (u < 0.42f && v < 0.54f) {
            // The canton covers columns 0 to 19 and rows 0 to 16, so stars fall on columns 2, 8,
            // 14 and rows 2, 7, 12: nine single white pixels.
            const bool star = (x % 6 == 2) && (y % 5 == 2);
            return star ? 0xFFFFFF : f.c;
        }
        // Multiplying before the integer division gives stripes 0 to 6; the even ones, top and
        // bottom included, take a.
        return (y * 7 / kH) % 2 == 0 ? f.a : f.b;
    }
    case Pattern::Diagonal: {
        // dv is scaled to the unit of du, a share of the width. The saltire test undoes that
        // scaling, so its arms run from corner to corner.
        const float du = u - 0.5f, dv = (v - 0.5f) * kH / kW;
        const bool cross = std::abs(du) < 0.07f || std::abs(dv) < 0.1f;
        const bool crossEdge = std::abs(du) < 0.11f || std::abs(dv) < 0.15f;
        const bool saltire = std::abs(std::abs(du) - std::abs(dv) * kW / kH) < 0.06f;
        if (cross) return f.c;
        if (crossEdge || saltire) return f.b;
        return f.a;
    }
    }
    return f.a;
}

} // namespace

const std::vector<std::string>& FlagSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const FlagLook& f : kFlags) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

void RegisterFlagSprites() {
    // Names already in the atlas are skipped, so calling this again does not add a flag twice.
    const std::vector<std::string> existing = engine::ui::Sprites::Names();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
    for (const FlagLook& f : kFlags) {
        if (std::find(existing.begin(), existing.end(), f.name) != existing.end()) continue;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb c = Pixel(f, x, y);
                std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kW + x) * 4)];
                // Unpacks 0xRRGGBB into bytes, the casts keeping the low eight bits: 0xB22234
                // becomes B2, 22, 34.
                p[0] = static_cast<std::uint8_t>(c >> 16);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c);
                p[3] = 255;
            }
        engine::ui::Sprites::Add(f.name, kW, kH, rgba);
    }
}

} // namespace game::content
