/*
 * Turns label markup into coloured runs, and typed text into a form that shows literally.
 * ParseRichText works in three passes: it collects the tags that parse, pairs closing tags with
 * opening ones, then cuts the source at the paired tags while a stack holds the colours in force.
 * Tokens keep offsets into the source, so an unpaired tag needs no special output: its characters
 * simply fall into the next piece of text.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

struct Token {
    enum Kind { Open, Close } kind;
    std::size_t begin, end; // [begin, end) in the source
    glm::vec4 color{1.0f};
    bool matched = false;
};

std::optional<glm::vec4> NamedColor(std::string_view n) {
    struct Named {
        const char* name;
        glm::vec4 c;
    };
    static const Named table[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},   {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // The match is exact and case-sensitive, so "Red" is no colour and its tag stays as text.
    for (const Named& e : table)
        if (n == e.name) return e.c;
    return std::nullopt;
}

std::optional<glm::vec4> ParseColorValue(std::string_view v) {
    // The size check keeps a lone quote, which is both front and back, from being stripped as a
    // pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        glm::vec4 c;
        if (ParseHexColor(v, c)) return c;
        return std::nullopt;
    }
    return NamedColor(v);
}

// The tag that starts at source[i] ('<'), if it is one we understand.
std::optional<Token> ReadTag(std::string_view s, std::size_t i) {
    // For "<color=red>" at 0, close is 10 and the token spans [0, 11). A stray "<" before a real
    // tag takes in that tag's text up to ">", fails to parse, and the caller goes on to the next
    // "<".
    const std::size_t close = s.find('>', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = s.substr(i + 1, close - i - 1);
    if (inner == "/color") return Token{Token::Close, i, close + 1};
    constexpr std::string_view open = "color=";
    if (inner.substr(0, open.size()) != open) return std::nullopt;
    const auto c = ParseColorValue(inner.substr(open.size()));
    if (!c) return std::nullopt;
    Token t{Token::Open, i, close + 1};
    t.color = *c;
    return t;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view s) {
    std::vector<Token> tokens;
    for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1))
        if (auto t = ReadTag(s, i)) {
            tokens.push_back(*t);
            // The search resumes at i + 1, which is the first character after the tag.
            i = t->end - 1;
        }
    // Pair each closing tag with the nearest open one before it.
    std::vector<std::size_t> stack;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) {
            stack.push_back(k);
        } else if (!stack.empty()) {
            // In "<color=red><color=blue>x</color>" the closing tag pairs with blue; red stays
            // unmatched and is shown as text before a blue "x".
            tokens[stack.back()].matched = true;
            tokens[k].matched = true;
            stack.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<glm::vec4> colors;
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        const bool has = !colors.empty();
        const glm::vec4 c = has ? colors.back() : glm::vec4(1.0f);
        // Joins neighbours of the same colour, so an empty pair of tags between "a" and "b" still
        // yields the single run "ab".
        if (!runs.empty() && runs.back().hasColor == has && (!has || runs.back().color == c)) {
            runs.back().text += text;
            return;
        }
        runs.push_back(TextRun{std::string(text), has, c});
    };
    std::size_t pos = 0;
    for (const Token& t : tokens) {
        // pos is left where it is, so the tag's characters go out with the next append.
        if (!t.matched) continue;
        append(s.substr(pos, t.begin - pos));
        // Only matched tags get here, so every pop has its push before it.
        if (t.kind == Token::Open) colors.push_back(t.color);
        else colors.pop_back();
        pos = t.end;
    }
    append(s.substr(pos));
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) out += r.text;
    return out;
}

std::string LiteralText(std::string_view typed) {
    constexpr std::string_view kReturnSymbol = "\xE2\x86\xB5"; // U+21B5
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t len = Utf8SequenceLength(typed, i);
        if (len == 0) {
            out += kReplacement;
            // Only one byte is skipped, so a valid sequence right after the bad byte is still read
            // whole.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(typed[i]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is kept.
        // Testing len first ensures that the second byte exists.
        const bool c1Control = len == 2 && c == 0xC2 && static_cast<unsigned char>(typed[i + 1]) < 0xA0;
        // Each character is replaced on its own, so "\r\n" shows two return symbols.
        if (c == '\n' || c == '\r') out += kReturnSymbol;
        else if (c < 0x20 || c == 0x7F || c1Control) out += kReplacement;
        else out.append(typed.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace engine::ui
