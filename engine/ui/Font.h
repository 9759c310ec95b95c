#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

// A TrueType font with a glyph atlas that fills on demand: each (character, pixel
// size) is rasterised once, so text stays sharp at every canvas scale and all
// texts of one font batch together.
class Font {
public:
    struct Glyph {
        // Quad corners in raster pixels relative to the pen on the baseline, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas pixel box (first row at the top); empty for blanks.
        int ax = 0, ay = 0, aw = 0, ah = 0;
        float advance = 0;
    };

    // Loads "<content>/fonts/<name>.ttf" once; nullptr (with an error line) when it
    // cannot be read. "DejaVuSans" and "DejaVuSans-Bold" ship with the game.
    static Font* Get(std::string_view name);
    static Font* Regular();
    static Font* Bold();
    // A font from TTF bytes (tests, fonts from elsewhere).
    static std::unique_ptr<Font> FromBytes(std::string name, std::vector<unsigned char> ttf);

    const std::string& Name() const { return name_; }
    // Metrics at a pixel size (the em height).
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const; // negative
    float LineHeight(int pixelSize) const;
    // Advance only: measuring never rasterises.
    float Advance(std::uint32_t codepoint, int pixelSize) const;
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    bool HasGlyph(std::uint32_t codepoint) const;

    const Texture2D& Atlas() const { return atlas_; }
    // UV of an atlas pixel position.
    float U(int x) const { return static_cast<float>(x) / static_cast<float>(atlas_.width); }
    float V(int y) const { return static_cast<float>(y) / static_cast<float>(atlas_.height); }
    // Centre of the atlas's white block: carets and underlines draw from it.
    float WhiteU() const { return U(1) + 0.5f / static_cast<float>(atlas_.width); }
    float WhiteV() const { return V(1) + 0.5f / static_cast<float>(atlas_.height); }
    // Bumps when the atlas was cleared because it was full; texts lay out again.
    std::uint32_t Generation() const { return generation_; }
    // Bumps whenever any font's atlas grows or is cleared: meshes built before it
    // hold stale texture coordinates.
    static std::uint32_t AtlasEpoch();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    bool Init();
    float Scale(int pixelSize) const;
    void ResetAtlas();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::vector<unsigned char> ttf_;
    Texture2D atlas_;
    ShelfPacker packer_{1024, 1024};
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<unsigned char> bitmap_; // one glyph's coverage, reused
    mutable std::unordered_map<std::uint32_t, int> advances_; // font units
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::uint32_t generation_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, std::uint32_t codepoint);
std::size_t Utf8Length(std::string_view text);
// Drops the last code point.
void PopUtf8(std::string& text);
// Bytes of the well-formed code point that starts at text[i]; 0 when the byte there
// starts none (a stray continuation byte, a cut-off sequence).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

} // namespace engine::ui
