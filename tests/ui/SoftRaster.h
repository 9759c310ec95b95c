/*
 * Draws 2D triangle batches into a float RGB buffer on the CPU. Draw walks the batches in list
 * order, so later ones blend over earlier ones, and hands each index triple to Triangle. That
 * clips to the image and the batch's scissor, then for each covered pixel interpolates texture
 * coordinates and vertex colour, multiplies by the texel from Sample and blends the result into
 * the buffer.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Draw2D.h"

namespace uitest {

// A tiny software rasteriser for screen-overlay draw lists, so tests can look at
// pixels without a GPU: textured triangles, straight-alpha blending, scissor.
struct SoftImage {
    int width = 0, height = 0;
    std::vector<float> rgb; // bottom row first
    SoftImage(int w, int h, float r, float g, float b) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3)) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
            rgb[i + 2] = b;
        }
    }
    // Points at three consecutive floats, red first. There is no range check: x must be below
    // width and y below height, and y = 0 is the bottom row.
    const float* At(int x, int y) const { return &rgb[static_cast<std::size_t>((y * width + x) * 3)]; }

    void Draw(const engine::DrawList2D& list) {
        for (const engine::Batch2D& b : list.batches)
            for (std::uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount + 1 && i + 2 < list.indices.size(); i += 3)
                Triangle(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]], list.vertices[list.indices[i + 2]], b);
    }

private:
    // Red sits in the lowest byte and alpha in the highest: for 0x800000FF, channel 0 gives 1 and
    // channel 3 gives 128 / 255.
    static float Ch(std::uint32_t c, int k) { return static_cast<float>((c >> (8 * k)) & 0xFF) / 255.0f; }
    // Takes the nearest texel, unfiltered. The clamp matters at the far edge: u = 1 on a width of
    // 4 computes column 4 and is pulled back to 3. A null texture counts as opaque white, which
    // leaves the vertex colour unchanged.
    void Sample(const engine::Texture2D* t, float u, float v, float out[4]) const {
        if (t == nullptr) {
            out[0] = out[1] = out[2] = out[3] = 1;
            return;
        }
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(t->width)), 0, t->width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(t->height)), 0, t->height - 1);
        const std::uint8_t* p = &t->rgba[static_cast<std::size_t>((y * t->width + x) * 4)];
        for (int k = 0; k < 4; ++k) out[k] = static_cast<float>(p[k]) / 255.0f;
    }
    void Triangle(const engine::Vertex2D& a, const engine::Vertex2D& b, const engine::Vertex2D& c, const engine::Batch2D& batch) {
        int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
        int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
        int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
        int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width - 1);
        y1 = std::min(y1, height - 1);
        if (batch.scissor) {
            x0 = std::max(x0, batch.scissorX);
            y0 = std::max(y0, batch.scissorY);
            // The bounds are inclusive, hence the - 1: x 10 with width 5 covers columns 10 to 14,
            // and width 0 leaves the loop empty.
            x1 = std::min(x1, batch.scissorX + batch.scissorW - 1);
            y1 = std::min(y1, batch.scissorY + batch.scissorH - 1);
        }
        // Twice the signed area. The weights are divided by it with its sign, so both windings
        // fill; a triangle with next to no area is dropped before the division.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-8f) return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Coverage is tested at the pixel's centre, and a centre exactly on an edge counts
                // as inside.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float tex[4];
                Sample(batch.texture, w0 * a.u + w1 * b.u + w2 * c.u, w0 * a.v + w1 * b.v + w2 * c.v, tex);
                float col[4];
                for (int k = 0; k < 4; ++k) col[k] = (w0 * Ch(a.rgba, k) + w1 * Ch(b.rgba, k) + w2 * Ch(c.rgba, k)) * tex[k];
                float* dst = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
                for (int k = 0; k < 3; ++k) dst[k] = dst[k] * (1 - col[3]) + col[k] * col[3];
            }
    }
};

bool WritePng(const SoftImage& img, const std::string& path);

} // namespace uitest
