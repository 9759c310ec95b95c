/*
 * Turns TrueType data into glyph images packed in one RGBA atlas per font, and holds the UTF-8
 * helpers for text drawn with them. A font is found by name, read from disk and checked once, then
 * kept for later lookups. Glyphs are rasterised when first asked for at a given pixel size;
 * metrics come straight from the font's tables, scaled to that size. A full atlas first grows
 * taller and, at its height limit, is emptied. Both raise the font's generation and a counter
 * shared by all fonts, so atlas positions taken earlier must be fetched again.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {
constexpr int kAtlasWidth = 1024;
// Init starts at 1024 rows and GetGlyph doubles that when packing fails, so the heights are 1024,
// 2048 and 4096. At the last one the atlas is emptied instead.
constexpr int kMaxAtlasHeight = 4096;
constexpr int kGlyphPad = 1;

// Raised whenever any font's atlas grows or is reset, so one comparison covers all fonts.
std::uint32_t gEpoch = 0;

// Clear texels (white, no coverage) from byte `from` to the end: one pixel written,
// then copied in doubling blocks, instead of a loop over every byte.
void FillClear(std::vector<unsigned char>& rgba, std::size_t from) {
    if (from >= rgba.size()) return;
    unsigned char* p = rgba.data() + from;
    const std::size_t n = rgba.size() - from;
    const unsigned char texel[4] = {255, 255, 255, 0};
    std::memcpy(p, texel, std::min<std::size_t>(4, n));
    // The filled part is the source of the next copy. For n = 16 it copies 4 bytes at 4, then 8 at
    // 8, and stops; std::min trims the last block when n is not a power of two times 4.
    for (std::size_t done = 4; done < n; done *= 2) std::memcpy(p + done, p, std::min(done, n - done));
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // An empty file counts as a failure, so Get goes on to the next folder and its check for empty
    // bytes covers both cases.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}
} // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
};

// Defined here because destroying impl_ needs the complete Impl type.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::string name, std::vector<unsigned char> ttf) {
    std::unique_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    f->ttf_ = std::move(ttf);
    if (!f->Init()) return nullptr;
    return f;
}

// stb_truetype keeps a pointer into ttf_ instead of copying it, so those bytes must stay unchanged
// and in place as long as impl_ is used.
bool Font::Init() {
    impl_ = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, ttf_.data(), offset)) {
        Log::Error("ui: '" + name_ + "' is not a TrueType font");
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
    atlas_.name = "font-" + name_;
    atlas_.width = kAtlasWidth;
    atlas_.height = 1024;
    ResetAtlas();
    // ResetAtlas has just raised the generation; a new font starts counting from 0.
    generation_ = 0;
    return true;
}

void Font::ResetAtlas() {
    // White is the colour; coverage goes to alpha, so tinted text keeps its colour.
    atlas_.rgba.resize(static_cast<std::size_t>(atlas_.width * atlas_.height * 4));
    FillClear(atlas_.rgba, 0);
    // A solid 4 x 4 block in the corner for carets.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) atlas_.rgba[static_cast<std::size_t>((y * atlas_.width + x) * 4 + 3)] = 255;
    // The height is not reduced here, so an atlas that had grown keeps its full size.
    packer_ = ShelfPacker(atlas_.width, atlas_.height);
    int bx = 0, by = 0;
    // Claims the caret block's 5 x 5 cell before any glyph is packed. The position is ignored: the
    // code counts on the first cell lying in the corner.
    packer_.Pack(4 + kGlyphPad, 4 + kGlyphPad, bx, by);
    // Ends every reference GetGlyph has returned so far.
    glyphs_.clear();
    ++generation_;
    ++gEpoch;
    ++atlas_.version;
}

Font* Font::Get(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    std::vector<std::string> dirs;
    if (!Application::contentDir().empty()) dirs.push_back(Application::contentDir() + "/fonts/");
#ifdef HD_SOURCE_DATA_DIR
    dirs.push_back(std::string(HD_SOURCE_DATA_DIR) + "/fonts/");
#endif
    std::vector<unsigned char> bytes;
    std::string tried;
    for (const std::string& d : dirs) {
        const std::string path = d + std::string(name) + ".ttf";
        if (ReadFile(path, bytes)) break;
        tried += (tried.empty() ? "" : ", ") + path;
    }
    std::unique_ptr<Font> font;
    if (bytes.empty()) Log::Error("ui: cannot read font '" + std::string(name) + "' (tried " + tried + ")");
    else font = FromBytes(std::string(name), std::move(bytes));
    Font* raw = font.get();
    // A failed load is stored as a null pointer too, so the error is logged once per name and
    // later calls return nullptr without touching the disk.
    fonts.emplace(std::string(name), std::move(font));
    return raw;
}

std::uint32_t Font::AtlasEpoch() { return gEpoch; }

Font* Font::Regular() { return Get("DejaVuSans"); }
Font* Font::Bold() { return Get("DejaVuSans-Bold"); }

float Font::Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(px)); }
float Font::Ascent(int px) const { return static_cast<float>(ascent_) * Scale(px); }
float Font::Descent(int px) const { return static_cast<float>(descent_) * Scale(px); }
// Descent is normally negative, below the baseline, so subtracting it adds height. With 2048 units
// per em, ascent 1900, descent -500 and no gap, 32 px gives 2400 * 32 / 2048 = 37.5.
float Font::LineHeight(int px) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(px); }

// Glyph index 0 is the font's missing-glyph entry.
bool Font::HasGlyph(std::uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

// Caches the advance in unscaled font units, so one entry per code point serves all sizes and
// survives an atlas reset.
float Font::Advance(std::uint32_t cp, int px) const {
    auto it = advances_.find(cp);
    if (it == advances_.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
        it = advances_.emplace(cp, adv).first;
    }
    return static_cast<float>(it->second) * Scale(px);
}

const Font::Glyph& Font::GetGlyph(std::uint32_t cp, int px) {
    // Code point above, size in the low 16 bits: 65 at 32 px gives 65 * 65536 + 32 = 4259872.
    const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint64_t>(px & 0xFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    g.advance = Advance(cp, px);
    const float scale = Scale(px);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, takes no atlas room and is cached with its advance
    // alone.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!packer_.Pack(w + kGlyphPad, h + kGlyphPad, ax, ay)) {
            if (atlas_.height < kMaxAtlasHeight) {
                // Taller atlas: glyphs keep their pixel boxes, so nothing moves.
                atlas_.height *= 2;
                // The width never changes, so old pixels keep their byte offsets and only the
                // added bytes need clearing. A glyph at row 512 moves from 1/2 to 1/4 of the
                // height, which is why UVs go stale.
                const std::size_t kept = atlas_.rgba.size();
                atlas_.rgba.resize(static_cast<std::size_t>(atlas_.width * atlas_.height * 4));
                FillClear(atlas_.rgba, kept);
                packer_.Grow(atlas_.height);
                ++generation_; // UVs of laid-out texts change with the height
                ++gEpoch;
            } else {
                ResetAtlas();
            }
            if (!packer_.Pack(w + kGlyphPad, h + kGlyphPad, ax, ay)) return glyphs_[key] = g; // larger than the atlas
        }
        std::vector<unsigned char>& bitmap = bitmap_;
        bitmap.resize(static_cast<std::size_t>(w * h));
        stbtt_MakeCodepointBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(cp));
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas_.rgba[static_cast<std::size_t>(((ay + row) * atlas_.width + ax + col) * 4 + 3)] =
                    bitmap[static_cast<std::size_t>(row * w + col)];
        ++atlas_.version;
        g.ax = ax;
        g.ay = ay;
        g.aw = w;
        g.ah = h;
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // The bitmap box has y pointing down from the baseline; here it points up, so the two
        // edges swap. A box from -20 to 4 becomes -4 to 20.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
    }
    return glyphs_[key] = g;
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end yields U+FFFD and skips one byte only,
        // so decoding resumes at the next byte. E2 82 alone gives two replacements.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The inverse of DecodeUtf8's bit layout: 0x20AC is split into 2, 2 and 0x2C and appended as E2 82
// AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Counts the bytes that are not continuation bytes. On malformed text this can differ from
// DecodeUtf8, which gives a stray continuation byte its own U+FFFD.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Removes trailing continuation bytes up to and including the lead byte, so a whole character goes
// at once; an empty string is left alone.
void PopUtf8(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Returns 0 at the end of the text and for a malformed or cut-off sequence, so a caller stepping
// by the result must handle 0 itself.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
    return len;
}

} // namespace engine::ui
