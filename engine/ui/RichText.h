#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::ui {

// A stretch of text in one colour. hasColor false: the label's own colour.
struct TextRun {
    std::string text;
    bool hasColor = false;
    glm::vec4 color{1.0f};
};

// Splits rich text into runs. Understood: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (red, green, blue, white, black, yellow, orange, cyan, magenta,
// grey/gray; quotes around the value allowed) and </color>, nested. A tag without its
// partner, or one that does not parse, stays in the text literally, so a typo shows
// up on screen instead of swallowing the rest of the label.
std::vector<TextRun> ParseRichText(std::string_view source);

// What a label shows for text a player typed, drawn with richText off: every
// character as it is, except what a label would act on or cannot draw. Line breaks
// show as the return symbol (so a name stays on its line) and other control
// characters and malformed bytes as the replacement character.
std::string LiteralText(std::string_view typed);

// The runs' text without any tags, for tests and measuring.
std::string PlainText(const std::vector<TextRun>& runs);

} // namespace engine::ui
