/*
 * Checks text handling from markup to mesh: splitting colour tags into runs, showing typed text
 * literally, UTF-8 editing, line breaking, font sizing, outlines, colours and alignment. The
 * parsing and UTF-8 tests call free functions on strings. The label tests build a Text under the
 * fixture's canvas, change its public fields and then query it, stepping the world first in some
 * cases and reading straight away in others. Sizing and outline tests compare a label with itself
 * under changed settings, so they hardly depend on the exact metrics of the font.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace uitest {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

// One expected run. The colour is compared only when hasColor is true, so untagged runs carry a
// filler value there.
struct RunExpect {
    std::string text;
    bool hasColor;
    glm::vec4 color;
};
struct ParseCase {
    const char* what;
    std::string source;
    std::vector<RunExpect> runs;
};

TEST(RichText, ColourTagsParseAndBrokenTagsStayLiteral) {
    const glm::vec4 none(1.0f);
    // Channels are hex bytes over 255: 8A gives 138 / 255 = 0.541, and a fourth byte of 80 gives
    // alpha 0.502. A tag that cannot be paired or read stays in the text and does not split it: in
    // the "outer unclosed" case the close pairs with the nearer green tag, so the red tag and the
    // "a" after it form one uncoloured run.
    const ParseCase cases[] = {
        {"plain", "Loading 45%", {{"Loading 45%", false, none}}},
        {"one tag", "Height: <color=#8AFF5D>12m</color>!",
         {{"Height: ", false, none}, {"12m", true, {0x8A / 255.0f, 1, 0x5D / 255.0f, 1}}, {"!", false, none}}},
        {"with alpha", "<color=#FF000080>x</color>", {{"x", true, {1, 0, 0, 128 / 255.0f}}}},
        {"nested", "<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         {{"a", true, kRed}, {"b", true, kGreen}, {"c", true, kRed}}},
        {"line break kept", "NEW BEST!\n<color=#FF0000>3.50m</color>", {{"NEW BEST!\n", false, none}, {"3.50m", true, kRed}}},
        {"unclosed", "x<color=#FF0000>y", {{"x<color=#FF0000>y", false, none}}},
        {"stray close", "</color>a", {{"</color>a", false, none}}},
        {"bad hex", "<color=#GG0000>z</color>", {{"<color=#GG0000>z</color>", false, none}}},
        {"short hex", "<color=#F00>z</color>", {{"<color=#F00>z</color>", false, none}}},
        {"outer unclosed, inner fine", "<color=#FF0000>a<color=#00FF00>b</color>",
         {{"<color=#FF0000>a", false, none}, {"b", true, kGreen}}},
        {"named and quoted", "<color=red>a</color><color=\"#00FF00\">b</color>", {{"a", true, kRed}, {"b", true, kGreen}}},
        {"other tags are text", "<b>bold</b>", {{"<b>bold</b>", false, none}}},
        {"angle brackets", "1 < 2 > 0", {{"1 < 2 > 0", false, none}}},
        {"empty", "", {}},
    };
    for (const ParseCase& c : cases) {
        const auto runs = ParseRichText(c.source);
        // Must be an ASSERT: the loop below indexes both lists by the same i. A mismatch ends the
        // whole test, so later cases do not run.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.what;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.what;
            if (c.runs[i].hasColor) {
                // The tolerance is far below one byte step (1 / 255 = 0.0039), so a channel off by
                // one still fails.
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-4f) << c.what;
            }
        }
    }
}

using TextTest = UiFixture;

TEST(RichText, LiteralTextShowsTypedTextAsIsOnOneLine) {
    struct Case {
        std::string typed, shown;
    };
    // Both \n and \r become the return arrow U+21B5. Tab, DEL and the control character U+0085
    // each become one U+FFFD, while the cut-off sequence E2 82 gives two, one for each byte.
    // Well-formed two- and four-byte characters pass through. Literals are split after an escape
    // where the next letter is a hex digit, which would otherwise be read as part of the escape.
    for (const Case& c : {Case{"<color=red>x</color>", "<color=red>x</color>"}, Case{"a\nb\rc", "a\xE2\x86\xB5" "b\xE2\x86\xB5" "c"},
                          Case{"t\tab\x7F", "t\xEF\xBF\xBD" "ab\xEF\xBF\xBD"}, Case{"\xC2\x85", "\xEF\xBF\xBD"},
                          Case{"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"}, Case{"\xC3\xA9\xF0\x9F\x8E\x88", "\xC3\xA9\xF0\x9F\x8E\x88"}})
        EXPECT_EQ(LiteralText(c.typed), c.shown) << c.typed;
}

TEST_F(TextTest, TagsAreParsedOnlyWhenRichTextIsOn) {
    Text* t = CreateText(root, "Label", "<color=#FF0000>hi</color>", 40, glm::vec4(1), {400, 100});
    EXPECT_EQ(PlainText(t->Runs()), "hi");
    // No Step comes between the change and the query: Runs() has to follow richText and text at
    // once.
    t->richText = false;
    EXPECT_EQ(PlainText(t->Runs()), "<color=#FF0000>hi</color>");
    t->text = "changed";
    EXPECT_EQ(PlainText(t->Runs()), "changed");
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtTheWidth) {
    Text* t = CreateText(root, "Label", "one\ntwo\nthree", 40, glm::vec4(1), {800, 400});
    Step();
    EXPECT_EQ(t->LineCount(), 3);
    t->text = "a fairly long sentence that cannot fit on one narrow line";
    t->Rect()->SetSizeDelta({300, 400});
    Step();
    EXPECT_GT(t->LineCount(), 2);
    // With Overflow only newlines break a line, and this sentence has none. The width check then
    // shows that the single line really runs past the 300-unit box.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    Step();
    EXPECT_EQ(t->LineCount(), 1);
    EXPECT_GT(t->PreferredWidth(), 300.0f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = CreateText(root, "Label", "999,999 GEMS", 80, glm::vec4(1), {200, 60});
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    Step();
    const int used = t->UsedFontSize();
    EXPECT_LT(used, 80);
    EXPECT_GE(used, 10);
    // Pins the chosen size and turns best fit off, so that PreferredWidth measures exactly that
    // size. Fitting at used but not at used + 1 proves it is the largest; this relies on the
    // width, not the height, being the tighter limit for this text.
    t->fontSize = used;
    t->resizeTextForBestFit = false;
    EXPECT_LE(t->PreferredWidth(), 200.0f);
    t->fontSize = used + 1;
    EXPECT_GT(t->PreferredWidth(), 200.0f);
}

TEST_F(TextTest, ShrinkToFitKeepsTheDesignedSizeUntilTheTextOutgrowsItsBox) {
    struct Case {
        const char* text;
        glm::vec2 box;
        HorizontalWrapMode wrap;
        bool shrinks;
    };
    const Case cases[] = {
        {"+20", {200, 90}, HorizontalWrapMode::Overflow, false},
        {"+9,999,999", {200, 90}, HorizontalWrapMode::Overflow, true},
        {"LEVEL COMPLETE!", {400, 160}, HorizontalWrapMode::Overflow, true},
        // Wrapped: two words on two lines fit at a smaller size than the longer word alone.
        {"Delete all", {130, 90}, HorizontalWrapMode::Wrap, true},
    };
    for (const Case& c : cases) {
        Text* t = CreateText(root, "Label", c.text, 60, glm::vec4(1), c.box);
        t->horizontalOverflow = c.wrap;
        ASSERT_TRUE(t->shrinkToFit) << "built labels shrink";
        const Rect ink = t->InkRect();
        const Rect box = t->Rect()->GetRect();
        // Each label is designed at 60, so any smaller used size means it shrank.
        EXPECT_EQ(t->UsedFontSize() < 60, c.shrinks) << c.text;
        EXPECT_LE(ink.width, box.width + 0.01f) << c.text;
        EXPECT_LE(ink.height, box.height + 0.01f) << c.text;
        EXPECT_GE(ink.x, box.x - 0.01f) << c.text;
        EXPECT_LE(ink.x + ink.width, box.x + box.width + 0.01f) << c.text;
        // "Delete all" has one gap to break at, so a third line would mean a split word.
        if (c.wrap == HorizontalWrapMode::Wrap) {
            EXPECT_EQ(t->LineCount(), 2) << "breaks between the words, never inside one";
        }
        if (c.shrinks) {
            // One size up no longer fits: the largest size that does.
            t->shrinkToFit = false;
            t->fontSize = t->UsedFontSize() + 1;
            const Rect bigger = t->InkRect();
            EXPECT_TRUE(bigger.width > box.width + 0.01f || bigger.height > box.height + 0.01f ||
                        (c.wrap == HorizontalWrapMode::Wrap && t->LineCount() > 2))
                << c.text;
        }
    }
}

TEST_F(TextTest, AnOutlineDrawsARimUnderEveryGlyph) {
    Text* t = CreateText(root, "Label", "12", 60, glm::vec4(1), {400, 100});
    UIMesh plain;
    t->Populate(plain, 1.0f);
    t->outlineColor = {0, 0, 0.2f, 1};
    t->outlineWidth = 4.0f;
    UIMesh rimmed;
    t->Populate(rimmed, 1.0f);
    // Two glyphs of four vertices make 8, and nine layers make 72. The indexing below relies on
    // this count.
    ASSERT_EQ(rimmed.vertices.size(), plain.vertices.size() * 9) << "eight rim copies and the glyph";
    const std::size_t glyphs = plain.vertices.size();
    // The rim comes first (beneath), in its colour; the glyphs keep theirs, on top.
    EXPECT_EQ(rimmed.vertices.front().rgba, PackColor({0, 0, 0.2f, 1}));
    // The glyphs are the last 8 vertices, 64 to 71, in the same order as in the plain mesh.
    for (std::size_t i = 0; i < glyphs; ++i) EXPECT_EQ(rimmed.vertices[rimmed.vertices.size() - glyphs + i].rgba, plain.vertices[i].rgba);
    // The first glyph's first copy sits outlineWidth to its right.
    EXPECT_NEAR(rimmed.vertices[0].x, plain.vertices[0].x + 4.0f, 1e-3f);
    EXPECT_NEAR(rimmed.vertices[0].y, plain.vertices[0].y, 1e-3f);
}

TEST_F(TextTest, TaggedRunsKeepTheirColourAndFadeWithTheLabel) {
    Text* t = CreateText(root, "Label", "A<color=#FF0000>B</color>", 60, {0, 0, 1, 1}, {400, 100});
    t->color.a = 0.5f;
    UIMesh mesh;
    t->Populate(mesh, 1.0f);
    // Only A and B produce quads, four vertices each; the tag's own characters draw nothing.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].rgba, PackColor({0, 0, 1, 0.5f}));
    // The tag replaces the label's blue, but its alpha is multiplied by the label's: 1 * 0.5.
    // Multiplying all the channels would give black here.
    EXPECT_EQ(mesh.vertices[4].rgba, PackColor({1, 0, 0, 0.5f}));
    EXPECT_EQ(mesh.texture, &t->ResolvedFont()->Atlas());
}

TEST_F(TextTest, AlignmentPlacesTheTextInsideTheRectangle) {
    Text* t = CreateText(root, "Label", "Hi", 40, glm::vec4(1), {600, 200});
    // Returns the mesh's extent as (min x, min y, max x, max y). The start values are inverted so
    // that the first vertex sets all four.
    auto bounds = [&] {
        UIMesh mesh;
        t->Populate(mesh, 1.0f);
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const Vertex2D& v : mesh.vertices) b = {std::min(b.x, v.x), std::min(b.y, v.y), std::max(b.z, v.x), std::max(b.w, v.y)};
        return b;
    };
    t->alignment = TextAnchor::UpperLeft;
    glm::vec4 b = bounds();
    // Coordinates are centred with y up, so the box spans -300 to 300 and -100 to 100. The slack
    // leaves room for the space around the glyphs.
    EXPECT_NEAR(b.x, -300, 6);
    EXPECT_GT(b.w, 60);
    t->alignment = TextAnchor::LowerRight;
    b = bounds();
    EXPECT_NEAR(b.z, 300, 6);
    EXPECT_LT(b.y, -60);
    t->alignment = TextAnchor::MiddleCenter;
    b = bounds();
    EXPECT_NEAR((b.x + b.z) * 0.5f, 0, 4);
    EXPECT_NEAR((b.y + b.w) * 0.5f, 0, 8);
}

TEST(Utf8, DecodesAndEditsByCharacter) {
    const std::string s = "G\xC3\xBC"
                          "n\xE2\x82\xAC";
    EXPECT_EQ(DecodeUtf8(s), (std::vector<std::uint32_t>{'G', 0xFC, 'n', 0x20AC}));
    // Seven bytes, four characters: 1 + 2 + 1 + 3.
    EXPECT_EQ(Utf8Length(s), 4u);
    std::string t = s;
    // Has to remove all three bytes of the last character, or a broken sequence would be left
    // behind.
    PopUtf8(t);
    EXPECT_EQ(t, "G\xC3\xBCn");
    EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<std::uint32_t>{0xFFFD}));
}

} // namespace
} // namespace uitest
