#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// A text label. "\n" breaks lines; with richText, <color=...> tags colour parts of
// it (see ParseRichText). Text the player typed is shown with richText = false, so
// its angle brackets stay what they are.
class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    Font* font = nullptr; // nullptr: DejaVu Sans in fontStyle
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    bool richText = true;
    // Shrinks (or grows) the size between the two bounds to the largest that fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Keeps fontSize while the text fits its rectangle and shrinks it (down to
    // resizeTextMinSize) only when it does not: a label sized for "+20" that has to
    // show "+9,999,999". Best fit, when on, decides instead.
    bool shrinkToFit = false;
    // A rim of outlineWidth local units around every glyph, drawn beneath it: a
    // label that must read on any background (a count on a balloon of any colour).
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;

    Text() { raycastTarget = false; }

    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

    Font* ResolvedFont() const;
    // The runs of the current text; the tags are parsed once per change of text.
    const std::vector<TextRun>& Runs();
    // Size of the laid-out text in local units, without wrapping limits on width.
    float PreferredWidth();
    float PreferredHeight();
    // The font size the last layout used (differs from fontSize under best fit).
    int UsedFontSize() const { return layout_.usedSize; }
    int LineCount() const { return static_cast<int>(layout_.lineCount); }
    // Where the laid-out lines lie, in local units (the rectangle's frame): the
    // widest line's width by the block's height, placed as the alignment puts them.
    // Lays the text out first when it changed, so a check needs no renderer.
    ui::Rect InkRect();

    // A caret after the last character, drawn by the input field while it edits.
    bool showCaret = false;
    float caretWidth = 4.0f;

private:
    struct PlacedGlyph {
        std::uint32_t codepoint;
        float x, y; // pen on the baseline, local units
        int run;
    };
    // What the last layout was made from (with layoutSource_: the key compares without
    // copying the text, so an unchanged label costs no allocation per frame).
    struct Key {
        bool richText = true;
        const Font* font = nullptr;
        int fontSize = 0, rasterSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false;
        bool shrink = false;
        float width = 0, height = 0, lineSpacing = 0;
        TextAnchor alignment{};
        HorizontalWrapMode wrap{};
        VerticalWrapMode vwrap{};
        bool operator==(const Key&) const = default;
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        float scale = 1; // local units per raster pixel
        int raster = 0;
        int usedSize = 0;
        std::size_t lineCount = 0;
        glm::vec2 caret{0.0f};
        float caretHeight = 0;
        float width = 0, height = 0;
        ui::Rect ink;
    };
    void EnsureParsed();
    void Relayout(float pixelsPerUnit);
    using Line = std::vector<std::pair<std::uint32_t, int>>; // codepoint, run index
    // Breaks the text into lines at a font size; returns the widest line's width.
    float BreakLines(float size, float maxWidth, bool wrap, std::vector<Line>& lines) const;

    std::string parsedSource_;
    bool parsedRich_ = true;
    bool parsedOnce_ = false;
    std::vector<TextRun> runs_;
    std::vector<std::pair<std::uint32_t, int>> chars_; // codepoint, run index
    Key key_;
    std::string layoutSource_;
    Layout layout_;
    float lastPixelsPerUnit_ = 1.0f;
    std::vector<std::uint32_t> runColors_; // scratch of Populate, kept so a warm frame does not allocate
};

} // namespace engine::ui
