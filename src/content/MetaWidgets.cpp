/*
 * Draws a handful of white icons from shape tests and assembles the panels, buttons and labels of
 * the meta screens. Each shape function answers whether a point in a -1..1 square is inside, and
 * the sampler turns those answers into the alpha of a sprite registered by name. The widget
 * helpers then refer to sprites by name and colour them per image. Decorations give up their
 * touches, so a button's background is what receives the tap.
 */
#include "content/MetaWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Sprites.h"
#include "ui/CurrencyMainPanel.h"

namespace game::content::meta {
namespace {

using namespace engine::ui;

constexpr float kPi = 3.14159265f;

// White pixels whose alpha is the shape's coverage, four samples a side.
void AddDrawn(const char* name, int size, const std::function<bool(float, float)>& inside) {
    // Every byte starts at 255, which makes the colour white throughout; the loops below rewrite
    // just the fourth byte of a pixel, its alpha.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
    constexpr int kSamples = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Counts up to 16 samples, which smooths the edges: a pixel half covered has 8 hits
            // and gets alpha 255 * 8 / 16 = 127.
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // -1..1 across the sprite, y up.
                    const float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / size) * 2 - 1;
                    // Rows run downwards while y runs up, hence the flip. At size 96 the first
                    // sample of row 0 gives 1 - (0.125 / 96) * 2, about 0.997, the top edge.
                    const float y = 1 - ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / size) * 2;
                    if (inside(x, y)) ++hits;
                }
            rgba[static_cast<std::size_t>((py * size + px) * 4 + 3)] =
                static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples));
        }
    Sprites::Add(name, size, size, rgba);
}

bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// The hub hole has radius 0.3. cos(8a) peaks eight times a turn: at angle 0 it is 1, so the rim
// reaches 0.92, and at 22.5 degrees it is -1, so the rim drops to 0.72.
bool Gear(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    if (r < 0.3f) return false;
    const float a = std::atan2(y, x);
    // Eight teeth with flat tops.
    const float tooth = std::cos(a * 8.0f) > 0.25f ? 0.92f : 0.72f;
    return r <= tooth;
}

// The cone starts at the box's half height of 0.3 and reaches 0.3 + 0.55 * 1.1 = 0.905 at x = 0.1.
// The waves are ring pieces around that x, cut to 45 degrees above and below the axis.
bool Speaker(float x, float y) {
    if (InBox(x, y, -0.85f, -0.3f, -0.45f, 0.3f)) return true;
    // The cone widens from the box to the right.
    if (x >= -0.45f && x <= 0.1f && std::fabs(y) <= 0.3f + (x + 0.45f) * 1.1f) return true;
    // Two sound waves.
    const float r = std::sqrt((x - 0.1f) * (x - 0.1f) + y * y);
    const float a = std::atan2(y, x - 0.1f);
    if (std::fabs(a) > kPi / 4) return false;
    return (r > 0.32f && r < 0.45f) || (r > 0.6f && r < 0.73f);
}

bool Phone(float x, float y) {
    // The screen is cut out of the body, so whatever lies behind the icon shows through it.
    const bool body = InBox(x, y, -0.38f, -0.8f, 0.38f, 0.8f) && !InBox(x, y, -0.26f, -0.55f, 0.26f, 0.62f);
    const bool button = (x * x + (y + 0.68f) * (y + 0.68f)) < 0.006f;
    // Shaking marks either side.
    const bool marks = (std::fabs(std::fabs(x) - 0.58f) < 0.06f && std::fabs(y) < 0.35f) ||
                       (std::fabs(std::fabs(x) - 0.8f) < 0.06f && std::fabs(y) < 0.2f);
    return body || button || marks;
}

bool Helmet(float x, float y) {
    // A full-face helmet seen from the front: the shell, its visor window and the
    // opening at the chin.
    const float ex = x / 0.78f, ey = (y + 0.05f) / 0.9f;
    // The ellipse alone would reach down to -0.95; the second test cuts it flat at -0.78. A narrow
    // stripe above the visor is left out as well.
    const bool shell = ex * ex + ey * ey <= 1.0f && y >= -0.78f;
    const bool visor = InBox(x, y, -0.52f, -0.42f, 0.52f, -0.02f);
    const bool chin = InBox(x, y, -0.3f, -1.0f, 0.3f, -0.55f);
    const bool stripe = InBox(x, y, -0.07f, 0.15f, 0.07f, 0.95f);
    return shell && !visor && !chin && !stripe;
}

bool Play(float x, float y) {
    // A triangle pointing right.
    return x >= -0.55f && x <= 0.75f && std::fabs(y) <= (0.75f - x) * 0.62f;
}

} // namespace

void EnsureIcons() {
    // Several screen builders call this, so the flag keeps the sprites from being drawn and added
    // again within one run of the program.
    static bool done = false;
    if (done) return;
    done = true;
    AddDrawn("Gear", 96, Gear);
    AddDrawn("Speaker", 96, Speaker);
    AddDrawn("Phone", 96, Phone);
    AddDrawn("Helmet", 96, Helmet);
    AddDrawn("Play", 64, Play);
}

Image* Picture(engine::Transform* parent, const std::string& name, std::string_view sprite, glm::vec4 color, glm::vec2 size,
               glm::vec2 at) {
    Image* i = CreateImage(parent, name, sprite, color, size, at);
    // Lets a touch pass to what lies below, such as the button under its own icon.
    i->raycastTarget = false;
    return i;
}

Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int size, glm::vec2 box,
            glm::vec2 at, glm::vec4 color, TextAnchor align) {
    Text* t = CreateText(parent, name, text, size, color, box, at, align, FontStyle::Bold);
    t->raycastTarget = false;
    return t;
}

ButtonBase* Button(engine::Transform* parent, const std::string& name, const std::string& label, glm::vec4 color,
                   glm::vec2 size, glm::vec2 at, int fontSize, std::string_view sprite) {
    Image* bg = CreateImage(parent, name, sprite, color, size, at);
    engine::Object* o = bg->GetObject();
    // OnClick and other callers fetch this trigger from the button without a null check, so it has
    // to be on the same object as the ButtonBase.
    o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    button->gobToScale = o;
    button->imageToGrey = bg;
    // An empty text makes no label object at all, as for the gear button; otherwise the label
    // stretches with the button's rectangle.
    if (!label.empty()) Label(bg->transform(), "Label", label, fontSize, size, {0, 0})->Rect()->Stretch();
    return button;
}

Image* DialogPanel(engine::Object& root, glm::vec2 size, glm::vec2 at) {
    // A rectangle or canvas group already on the root is kept, not doubled.
    RectTransform* rect = RectOf(&root) != nullptr ? RectOf(&root) : root.AddComponent<RectTransform>();
    rect->Stretch();
    if (root.GetComponent<CanvasGroup>() == nullptr) root.AddComponent<CanvasGroup>();
    // Made before the panel so that it lies beneath it. It is 16 larger on both axes, so 8 units
    // show on every side: a 1000 x 1500 panel gets a 1016 x 1516 edge.
    Picture(root.transform(), "PanelEdge", "RoundedRect", kPanelEdge, size + glm::vec2(16.0f), at);
    return CreateImage(root.transform(), "Panel", "RoundedRect", kPanel, size, at);
}

Image* GemBalance(engine::Transform* parent, glm::vec2 at, Text** label, bool follow) {
    Image* pill = Picture(parent, "GemBalance", "Circle", {0.05f, 0.07f, 0.16f, 0.8f}, {330, 100}, at);
    Text* text = Label(pill->transform(), "Balance", "0", 56, {210, 90}, {-35, 0}, kWhite, TextAnchor::MiddleRight);
    // The text is right-aligned, so a balance wider than its 210 box grows to the left, away from
    // the gem.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Without follow nothing here updates the "0", and the caller has to write the balance through
    // the label it gets back.
    if (follow) pill->GetObject()->AddComponent<CurrencyMainPanel>()->text = text;
    Image* gem = Picture(pill->transform(), "GemIcon", "Gem", kGem, {76, 76}, {115, 0});
    if (label != nullptr) *label = text;
    return gem;
}

} // namespace game::content::meta
