/*
 * Turns a label's string into coloured glyph quads. Text passes through stages: EnsureParsed
 * splits it into runs and characters, BreakLines arranges the characters in lines for a given
 * size, Relayout settles the font size and places the glyphs, and Populate writes the quads.
 * Parsing and layout are cached and redone when a comparison with their stored inputs fails, so
 * callers may simply set the public fields. BreakLines reads the parsed characters, so
 * EnsureParsed has to run before it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::ui {

namespace {
constexpr float kMetricSize = 1000.0f; // metrics are measured at this em size and scaled
}

// An explicit font makes fontStyle irrelevant. Callers check the result for nullptr.
Font* Text::ResolvedFont() const {
    if (font != nullptr) return font;
    return fontStyle == FontStyle::Bold ? Font::Bold() : Font::Regular();
}

void Text::EnsureParsed() {
    // The fields are public and have no setters, so changes are found by comparing with copies.
    // parsedOnce_ is needed because a fresh label already equals the initial copies and would
    // otherwise never get its runs.
    if (parsedOnce_ && parsedSource_ == text && parsedRich_ == richText) return;
    parsedOnce_ = true;
    parsedSource_ = text;
    parsedRich_ = richText;
    runs_ = richText ? ParseRichText(text) : std::vector<TextRun>{TextRun{text, false, glm::vec4(1.0f)}};
    chars_.clear();
    // Each character carries its run index, so lines can be cut anywhere without losing the
    // colours.
    for (std::size_t r = 0; r < runs_.size(); ++r)
        for (std::uint32_t cp : DecodeUtf8(runs_[r].text)) chars_.emplace_back(cp, static_cast<int>(r));
}

const std::vector<TextRun>& Text::Runs() {
    EnsureParsed();
    return runs_;
}

// With a font there is at least one line, even for empty text, because the last finish always
// runs. Without a font, lines stays empty and the result is 0.
float Text::BreakLines(float size, float maxWidth, bool wrap, std::vector<Line>& lines) const {
    lines.clear();
    const Font* f = ResolvedFont();
    if (f == nullptr) return 0;
    // Widths measured at 1000 scale in proportion: an advance of 550 there is 22 units at size 40.
    const float k = size / kMetricSize;
    auto advance = [&](std::uint32_t cp) { return f->Advance(cp, static_cast<int>(kMetricSize)) * k; };
    auto width = [&](const Line& l) {
        float w = 0;
        for (const auto& [cp, run] : l) w += advance(cp);
        return w;
    };
    Line line;
    float lineWidth = 0;
    float widest = 0;
    auto finish = [&]() {
        // Spaces at a line's end are dropped so they count neither for the width nor for centring
        // and right alignment.
        while (!line.empty() && line.back().first == ' ') {
            lineWidth -= advance(' ');
            line.pop_back();
        }
        widest = std::max(widest, width(line));
        lines.push_back(std::move(line));
        line.clear();
        lineWidth = 0;
    };
    for (const auto& ch : chars_) {
        if (ch.first == '\n') {
            finish();
            continue;
        }
        // Skipped so that "\r\n" counts as one break.
        if (ch.first == '\r') continue;
        const float a = advance(ch.first);
        // A space never forces a break; it may hang over the edge, where finish removes it. An
        // empty line accepts any character, so even a rectangle narrower than one glyph moves on
        // by a character per line.
        if (wrap && !line.empty() && lineWidth + a > maxWidth + 0.01f && ch.first != ' ') {
            // Break at the last space when there is one; a longer word breaks where it must.
            auto space = std::find_if(line.rbegin(), line.rend(), [](const auto& c) { return c.first == ' '; });
            if (space != line.rend()) {
                // With 10 units per character and a limit of 50, "aaa bbb" overflows at the second
                // b: "aaa" is finished and the first b moves to the next line, which starts at
                // width 10.
                const auto cut = space.base(); // first char after the space
                // Copied out before the erase, which ends the iterators, and before finish, which
                // empties the line.
                Line rest(cut, line.end());
                line.erase(cut, line.end());
                finish();
                line = std::move(rest);
                lineWidth = width(line);
            } else {
                finish();
            }
        }
        // This also drops spaces that follow a "\n" when wrapping is on. Spaces at the very start
        // of the text stay.
        if (line.empty() && ch.first == ' ' && !lines.empty() && wrap) continue; // no leading space after a wrap
        line.push_back(ch);
        lineWidth += a;
    }
    finish();
    return widest;
}

// Measures at fontSize, whatever best fit or shrinking would choose. The 0 is not used as a limit,
// since wrapping is off.
float Text::PreferredWidth() {
    EnsureParsed();
    std::vector<Line> lines;
    return BreakLines(static_cast<float>(fontSize), 0, false, lines);
}

// Wraps at the rectangle's current width, so the width has to be set before the height is asked
// for. Like PreferredWidth it uses the plain fontSize.
float Text::PreferredHeight() {
    EnsureParsed();
    const Font* f = ResolvedFont();
    const RectTransform* rt = Rect();
    if (f == nullptr) return 0;
    std::vector<Line> lines;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt != nullptr;
    BreakLines(static_cast<float>(fontSize), wrap ? rt->Width() : 0, wrap, lines);
    return static_cast<float>(lines.size()) * f->LineHeight(static_cast<int>(kMetricSize)) * static_cast<float>(fontSize) /
           kMetricSize * lineSpacing;
}

namespace {
// Glyphs are rasterised at a few fixed pixel sizes and their quads scaled to the size
// asked for: a text whose scale is tweened would otherwise rasterise its glyphs at
// every pixel size on the way and fill (and clear) the atlas over and over. The step
// at or above the wanted size, so scaled glyphs shrink rather than blur.
int RasterStep(float pixels) {
    // The steps must stay in ascending order, as the first match is taken. Half a pixel of slack
    // keeps 40.4 at 40, while 41 goes to 48. Above the last step the glyphs are enlarged instead.
    static constexpr int kSteps[] = {8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384, 512};
    for (const int step : kSteps)
        if (pixels <= static_cast<float>(step) + 0.5f) return step;
    return kSteps[std::size(kSteps) - 1];
}
} // namespace

// Brings layout_ up to date for the current text, settings and density. Positions are in local
// units, so the density affects only the raster size and the scale.
void Text::Relayout(float pixelsPerUnit) {
    EnsureParsed();
    Font* f = ResolvedFont();
    const RectTransform* rt = Rect();
    if (f == nullptr || rt == nullptr) {
        // The cleared layout has raster 0, which fails the reuse test below and forces a full
        // layout once a font and a rectangle exist.
        layout_ = Layout{};
        return;
    }
    const ui::Rect r = rt->GetRect();
    // A setting that changes the line breaks or the font size belongs in this key; left out, a
    // label with unchanged text would keep its old lines. fontStyle enters through the resolved
    // font.
    Key key;
    key.richText = richText;
    key.font = f;
    key.fontSize = fontSize;
    key.minSize = resizeTextMinSize;
    key.maxSize = resizeTextMaxSize;
    key.bestFit = resizeTextForBestFit;
    key.shrink = shrinkToFit;
    key.width = r.width;
    key.height = r.height;
    key.lineSpacing = lineSpacing;
    key.alignment = alignment;
    key.wrap = horizontalOverflow;
    key.vwrap = verticalOverflow;
    // Raster size follows the screen density; it does not change the layout itself.
    const float ppu = std::max(pixelsPerUnit, 0.01f);
    key.rasterSize = 0;
    if (key == key_ && layoutSource_ == parsedSource_ && layout_.raster > 0) {
        // Only the density moved (a tweened scale): the lines stay, the quads rescale.
        if (std::abs(ppu - lastPixelsPerUnit_) >= 1e-4f) {
            lastPixelsPerUnit_ = ppu;
            // At size 40, a density of 1.5 wants 60 pixels, takes step 64 and gets scale 40 / 64 =
            // 0.625, so the quads keep their local size.
            layout_.raster = RasterStep(static_cast<float>(layout_.usedSize) * ppu);
            layout_.scale = static_cast<float>(layout_.usedSize) / static_cast<float>(layout_.raster);
        }
        return;
    }
    key_ = key;
    layoutSource_ = parsedSource_;
    lastPixelsPerUnit_ = ppu;

    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const float lineFactor = f->LineHeight(static_cast<int>(kMetricSize)) / kMetricSize * lineSpacing;
    std::vector<Line> lines;
    int size = std::max(fontSize, 1);
    // The widest word at the metric size: a shrunk label breaks lines between words,
    // never inside one.
    float widestWord = 0;
    // Stays 0 when not shrinking or not wrapping, and the word test in fitsAt then passes for any
    // rectangle of non-negative width.
    if (shrinkToFit && wrap) {
        float word = 0;
        for (const auto& ch : chars_) {
            if (ch.first == ' ' || ch.first == '\n') {
                word = 0;
                continue;
            }
            word += f->Advance(ch.first, static_cast<int>(kMetricSize));
            widestWord = std::max(widestWord, word);
        }
    }
    // Refills lines on each try. The word test is separate because BreakLines cuts a long word to
    // fit, so the widest line alone would not show that a word was split.
    const auto fitsAt = [&](int s) {
        const float widest = BreakLines(static_cast<float>(s), r.width, wrap, lines);
        return widest <= r.width + 0.01f && widestWord * static_cast<float>(s) / kMetricSize <= r.width + 0.01f &&
               static_cast<float>(lines.size()) * lineFactor * static_cast<float>(s) <= r.height + 0.01f;
    };
    if (!resizeTextForBestFit && shrinkToFit && !fitsAt(size)) {
        // The largest size below the designed one that fits; the smallest when none does.
        int lo = std::max(1, std::min(resizeTextMinSize, size)), hi = size - 1;
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fitsAt(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    if (resizeTextForBestFit) {
        // The largest size whose wrapped block fits the rectangle.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const float widest = BreakLines(static_cast<float>(mid), r.width, wrap, lines);
            const bool fits = widest <= r.width + 0.01f && static_cast<float>(lines.size()) * lineFactor * static_cast<float>(mid) <= r.height + 0.01f;
            if (fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    const float fsize = static_cast<float>(size);
    // Needed after the searches, since lines holds the last size tried, which may be one that did
    // not fit.
    BreakLines(fsize, r.width, wrap, lines);

    Layout out;
    out.usedSize = size;
    out.raster = RasterStep(fsize * ppu);
    out.scale = fsize / static_cast<float>(out.raster);
    const float k = fsize / kMetricSize;
    const float lineHeight = lineFactor * fsize;
    const float ascent = f->Ascent(static_cast<int>(kMetricSize)) * k;
    const float descent = f->Descent(static_cast<int>(kMetricSize)) * k;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Only whole lines are kept: a height of 100 with lines of 48 keeps two, and a height
        // below one line keeps none.
        const auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor((r.height + 0.01f) / lineHeight)));
        if (lines.size() > fit) lines.resize(fit);
    }
    out.lineCount = lines.size();
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    // Relies on TextAnchor listing its values in rows of three: MiddleRight is 5, so column 2 and
    // row 1.
    const int col = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // The block's upper edge, with y up. For a rectangle from 0 to 100 and a block of 60 it is
    // 100, 80 or 60.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
    // Centre the ascent/descent box inside the line, so single lines sit in the middle.
    const float inset = (lineHeight - (ascent - descent)) * 0.5f;
    float widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float w = 0;
        for (const auto& [cp, run] : line) w += f->Advance(cp, static_cast<int>(kMetricSize)) * k;
        widest = std::max(widest, w);
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        const float baseline = top - static_cast<float>(i) * lineHeight - inset - ascent;
        for (const auto& [cp, run] : line) {
            // A space moves the pen but needs no quad.
            if (cp != ' ') out.glyphs.push_back(PlacedGlyph{cp, x, baseline, run});
            x += f->Advance(cp, static_cast<int>(kMetricSize)) * k;
        }
        // Overwritten for each line, so it ends up after the last one.
        out.caret = {x, baseline + descent};
    }
    // Reached when truncation removed all lines; the caret then stands where the first line would
    // begin.
    if (lines.empty()) out.caret = {col == 0 ? r.x : col == 1 ? r.Center().x : r.x + r.width, top - inset - ascent + descent};
    out.caretHeight = ascent - descent;
    out.width = widest;
    out.height = blockHeight;
    const float inkX = col == 0 ? r.x : col == 1 ? r.x + (r.width - widest) * 0.5f : r.x + r.width - widest;
    out.ink = ui::Rect{inkX, top - blockHeight, widest, blockHeight};
    layout_ = std::move(out);
}

ui::Rect Text::InkRect() {
    // Passing the last density keeps the raster size as it is, so measuring does not disturb what
    // is drawn.
    Relayout(lastPixelsPerUnit_);
    return layout_.ink;
}

void Text::Populate(UIMesh& mesh, float pixelsPerUnit) {
    // Must come first: it refreshes runs_ and layout_, both read below.
    Relayout(pixelsPerUnit);
    Font* f = ResolvedFont();
    if (f == nullptr) return;
    mesh.texture = &f->Atlas();
    const glm::vec4 base = color * stateTint;
    std::vector<std::uint32_t>& runColors = runColors_;
    runColors.clear();
    // Adds one colour per run in order, because glyphs refer to runs by index. A tag's colour
    // replaces the label's, but its alpha is multiplied by the label's, so fading the label fades
    // tagged parts too.
    for (const TextRun& run : runs_)
        runColors.push_back(PackColor(run.hasColor ? glm::vec4(glm::vec3(run.color) * glm::vec3(stateTint), run.color.a * base.a) : base));
    const float k = layout_.scale;
    // All rims go in before the first glyph, so the rim of one letter cannot cover its neighbour.
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Eight copies around each glyph, under the glyphs themselves.
        const std::uint32_t rim = PackColor(glm::vec4(glm::vec3(outlineColor), outlineColor.a * base.a));
        // 0.7071 is one over the square root of two, so diagonal copies lie as far out as straight
        // ones: width 4 gives 2.83 on each axis.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        const glm::vec2 offsets[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
        for (const PlacedGlyph& pg : layout_.glyphs) {
            const Font::Glyph& g = f->GetGlyph(pg.codepoint, layout_.raster);
            if (g.aw == 0) continue;
            for (const glm::vec2& o : offsets)
                mesh.AddQuad({pg.x + g.x0 * k + o.x, pg.y + g.y0 * k + o.y}, {pg.x + g.x1 * k + o.x, pg.y + g.y1 * k + o.y},
                             {f->U(g.ax), f->V(g.ay + g.ah)}, {f->U(g.ax + g.aw), f->V(g.ay)}, rim);
        }
    }
    for (const PlacedGlyph& pg : layout_.glyphs) {
        const Font::Glyph& g = f->GetGlyph(pg.codepoint, layout_.raster);
        // A glyph without width in the atlas has nothing to draw.
        if (g.aw == 0) continue;
        const std::uint32_t rgba = runColors[static_cast<std::size_t>(pg.run)];
        // Glyph boxes are in raster pixels, and k turns them into local units: 32 pixels at scale
        // 0.625 cover 20 units.
        mesh.AddQuad({pg.x + g.x0 * k, pg.y + g.y0 * k}, {pg.x + g.x1 * k, pg.y + g.y1 * k}, {f->U(g.ax), f->V(g.ay + g.ah)},
                     {f->U(g.ax + g.aw), f->V(g.ay)}, rgba);
    }
    if (showCaret) {
        const glm::vec2 uv(f->WhiteU(), f->WhiteV());
        // Both corners use the same white texel, so the quad is filled evenly with the label's
        // colour.
        mesh.AddQuad(layout_.caret, layout_.caret + glm::vec2(caretWidth, layout_.caretHeight), uv, uv, PackColor(base));
    }
}

} // namespace engine::ui
