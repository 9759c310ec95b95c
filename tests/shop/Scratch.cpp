/*
 * Draws the helmet and balloon icons into one sheet per family and writes it as a PNG for looking
 * at by eye; it sets no expectations on the pixels.
 */
#include <gtest/gtest.h>
#include "content/SkinLooks.h"
#include "engine/render/GlesContext.h"
TEST(Scratch, Sheet) {
    const int s = 112;
    for (auto type : {game::SkinType::PLAYER_HELMET, game::SkinType::BALLOON}) {
        int n = type == game::SkinType::BALLOON ? 9 : 18;
        // Rounds up to whole rows: 9 icons give 14 / 6 = 2 rows, 18 give 23 / 6 = 3.
        int cols = 6, rows = (n + cols - 1) / cols;
        std::vector<std::uint8_t> sheet(static_cast<size_t>(cols * s * rows * s * 4), 60);
        for (int i = 0; i < n; ++i) {
            auto px = game::content::DrawLookIcon(type, i, s);
            int cx = i % cols, cy = i / cols;
            for (int y = 0; y < s; ++y) for (int x = 0; x < s; ++x) {
                auto* src = &px[static_cast<size_t>((y * s + x) * 4)];
                auto* dst = &sheet[static_cast<size_t>(((cy * s + y) * cols * s + cx * s + x) * 4)];
                float a = src[3] / 255.0f;
                // Blends over the sheet's grey of 60: alpha 0 leaves 60, alpha 255 gives the
                // icon's own colour.
                for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>(src[c] * a + 60 * (1 - a));
                dst[3] = 255;
            }
        }
        engine::WritePng(type == game::SkinType::BALLOON ? "/tmp/balloons.png" : "/tmp/helmets.png", cols * s, rows * s, sheet, nullptr);
    }
}
