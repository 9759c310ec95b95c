/*
 * Gathers what a player could see on the current screen as boxes in screen pixels, then tests
 * those boxes against each other and against fixed limits. Faults first lays out the UI and walks
 * the transforms once, keeping visible texts and pressable widgets and noting the ad banner. A
 * second pass checks each kept element alone, and a third compares pairs that hold at least one
 * text. The helpers above it turn rectangles into pixels, find the canvas and masks that govern an
 * object, and build the paths used in messages and in the list of allowed overlaps.
 */
#include "screens/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "ui/ButtonBase.h"
#include "ui/DialogMgr.h"

namespace layout_check {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;

// Pairs made to lie on each other: a part of each one's path (either order). Keep it
// short; each line says why the two may meet.
struct Allowed {
    // Each fragment is searched for anywhere in a path, not just at its end, so it also covers
    // longer names that begin with it and objects further down.
    std::string_view a, b;
};
constexpr Allowed kAllowed[] = {
    // The prompt's drop shadow is the same words a few units off.
    {"/HoldToFlyShadow", "/HoldToFly"},
    // The shop's "FREE" badge sits on the lower edge of its look's card, above the page.
    {"/AdMark/Label", "/SkinButton"},
};

// Both orders are tried because the caller passes a pair in the order it was gathered. One path
// must hold the first fragment and the other the second: two plain "/HoldToFly" texts are still
// reported, since neither contains "/HoldToFlyShadow".
bool AllowedPair(const std::string& a, const std::string& b) {
    const auto has = [](const std::string& path, std::string_view part) { return path.find(part) != std::string::npos; };
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& p) {
        return (has(a, p.a) && has(b, p.b)) || (has(a, p.b) && has(b, p.a));
    });
}

// Axis-aligned box in screen pixels.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
    // Less than a pixel in either direction counts as nothing to see, which is how objects scaled
    // to zero drop out.
    bool Empty() const { return W() < 1.0f || H() < 1.0f; }
    glm::vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

// Overlap deeper than a couple of pixels each way: glyph boxes that only kiss do not count.
bool Overlap(const Box& a, const Box& b, float slack = 2.0f) {
    // The shared width and height must both exceed the slack; a gap gives a negative number. With
    // a slack of 2, spans 0 to 100 and 98 to 200 share 2 and pass, while 97 to 200 shares 3 and
    // counts.
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
}

// Transforms all four corners and keeps the extremes, so a rotated rectangle gets its enclosing
// box and a mirrored one still has x0 below x1.
Box ToScreen(const Transform* t, const engine::ui::Rect& r) {
    const glm::mat4& m = t->LocalToWorld();
    // Starts inside out, so the first corner replaces all four bounds.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    const std::array<glm::vec2, 4> corners = {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.width, r.y},
                                              glm::vec2{r.x, r.y + r.height}, glm::vec2{r.x + r.width, r.y + r.height}};
    for (const glm::vec2 c : corners) {
        const glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The root's name comes first without a slash, so a fragment that begins with one cannot match the
// root itself.
std::string PathOf(const Object* o) {
    std::string path = o->name;
    for (const Transform* t = o->transform()->Parent(); t != nullptr; t = t->Parent()) path = t->GetObject()->name + "/" + path;
    return path;
}

// Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones; null
// when there is none.
const Canvas* RootCanvas(const Object* o) {
    const Canvas* root = nullptr;
    for (const Transform* t = o->transform(); t != nullptr; t = t->Parent())
        if (const auto* c = t->GetObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// False when a mask above the object hides its middle (a pager's other pages).
bool InsideMasks(const Transform* t, const Box& box) {
    // The centre alone decides: an element cut at its edge by a mask still counts. The walk starts
    // at the parent, so a mask does not hide the object it sits on.
    const glm::vec2 c = box.Centre();
    for (const Transform* p = t->Parent(); p != nullptr; p = p->Parent()) {
        const Object* o = p->GetObject();
        if (o->GetComponent<Mask>() == nullptr && o->GetComponent<RectMask2D>() == nullptr) continue;
        const RectTransform* r = RectOf(o);
        if (r == nullptr) continue;
        const Box m = ToScreen(p, r->GetRect());
        if (c.x < m.x0 || c.x > m.x1 || c.y < m.y0 || c.y > m.y1) return false;
    }
    return true;
}

bool IsUnder(const Object* o, const Object* ancestor) { return o->transform()->IsChildOf(ancestor->transform()); }

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// For a button both boxes are the same. For a text they differ: the ink is used for overlaps, and
// is measured against the rectangle to find overflow.
struct Element {
    Object* object;
    Box box;       // a text's ink, a button's rectangle
    Box rect;      // the rectangle
    bool isButton;
};

} // namespace

std::vector<std::string> Faults(engine::World& world, const std::string& screen) {
    UISystem& ui = world.GetSystem<UISystem>();
    // Must come before the boxes are read, so that changes made since the last layout are measured
    // too.
    ui.Layout();
    const glm::vec2 size(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));

    // While a dialog is up, what lies under its layer is dimmed and out of reach.
    int floor = -1000000;
    if (const game::DialogMgr* mgr = game::DialogMgr::Instance(); mgr != nullptr && mgr->AreThereActiveDialogs && mgr->currentCanvas)
        floor = mgr->currentCanvas->sortingOrder;

    std::vector<Element> elements;
    Box banner;
    bool bannerShown = false;
    for (Transform* t : world.FindObjectsOfType<Transform>(false)) {
        Object* o = t->GetObject();
        if (!o->ActiveInHierarchy()) continue;
        const Canvas* canvas = RootCanvas(o);
        // The outermost canvas's order is compared, and a canvas level with the dialog's own is
        // kept.
        if (canvas == nullptr || canvas->renderMode != RenderMode::ScreenSpaceOverlay || canvas->sortingOrder < floor) continue;
        RectTransform* rt = RectOf(o);
        if (rt == nullptr) continue;
        if (canvas->GetObject()->name == "AdStandIn") {
            // The stand-in's banner is the area to keep clear; its own label lies on it.
            if (o->name == "Banner") {
                banner = ToScreen(t, rt->GetRect());
                bannerShown = true;
            }
            continue;
        }
        const GroupState group = GroupStateOf(o);
        if (group.alpha < 0.05f) continue;
        const Box rect = ToScreen(t, rt->GetRect());
        if (!InsideMasks(t, rect)) continue;
        if (auto* text = o->GetComponent<Text>(); text != nullptr && text->Enabled()) {
            // The text's own alpha and its group's multiply: 0.2 in a group at 0.2 gives 0.04 and
            // is skipped, though neither is below the limit alone.
            if (text->color.a * group.alpha < 0.05f || text->text.find_first_not_of(" \n") == std::string::npos) continue;
            const Box ink = ToScreen(t, text->InkRect());
            if (ink.Empty() || rect.Empty()) continue;
            elements.push_back({o, ink, rect, false});
            // An object with an enabled text is judged as a text and never also as a button.
            continue;
        }
        const bool gameButton = o->GetComponent<game::ButtonBase>() != nullptr;
        const auto* selectable = o->GetComponent<Selectable>();
        const bool widget = selectable != nullptr && selectable->interactable && o->GetComponent<Slider>() == nullptr;
        // A group that does not block raycasts cannot be pressed, so its buttons are not held to
        // the button rules.
        if ((gameButton || widget) && group.blocksRaycasts && !rect.Empty()) elements.push_back({o, rect, rect, true});
    }

    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(screen + ": " + what); };
    for (const Element& e : elements) {
        const std::string path = PathOf(e.object);
        if (!e.isButton) {
            auto* text = e.object->GetComponent<Text>();
            // Sizes are compared with a pixel of grace: ink 300.8 wide passes in a box of 300,
            // 301.5 does not.
            if (e.box.W() > e.rect.W() + 1.0f || e.box.H() > e.rect.H() + 1.0f)
                fault("text '" + text->text + "' (" + Num(e.box.W()) + "x" + Num(e.box.H()) + " px) overflows its " +
                      Num(e.rect.W()) + "x" + Num(e.rect.H()) + " box at " + path);
        } else {
            if (e.box.x0 < -1.0f || e.box.y0 < -1.0f || e.box.x1 > size.x + 1.0f || e.box.y1 > size.y + 1.0f)
                fault("button off the screen at " + path);
            // The hit may land on a label or icon inside the button, so a descendant is accepted
            // as well.
            const Object* hit = ui.Raycast(e.box.Centre());
            if (hit == nullptr || !IsUnder(hit, e.object))
                fault("button's centre goes to " + (hit != nullptr ? PathOf(hit) : std::string("nothing")) + " at " + path);
        }
        // Waits for this second pass because the walk may meet the banner after other elements.
        // The slack is tighter than between texts, so a one-pixel intrusion is reported.
        if (bannerShown && Overlap(e.box, banner, 0.5f))
            fault(std::string(e.isButton ? "button" : "text") + " under the ad banner at " + path);
    }
    // Starting j after i visits each pair once, which is why the exemptions below are tested in
    // both directions.
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            if (a.isButton && b.isButton) continue; // a button may carry smaller buttons
            if (!Overlap(a.box, b.box) || AllowedPair(PathOf(a.object), PathOf(b.object))) continue;
            // A label on its own button, or on a button inside its card, lies there by design.
            if (a.isButton && IsUnder(b.object, a.object)) continue;
            if (b.isButton && IsUnder(a.object, b.object)) continue;
            if (!a.isButton && !b.isButton && (IsUnder(a.object, b.object) || IsUnder(b.object, a.object))) continue;
            // Two buttons were skipped above, so at least one of the pair is a text, and this
            // picks it; the other may be either kind.
            const Element& text = a.isButton ? b : a;
            const Element& other = a.isButton ? a : b;
            fault("text '" + text.object->GetComponent<Text>()->text + "' at " + PathOf(text.object) + " overlaps " +
                  (other.isButton ? "button " : "text '" + other.object->GetComponent<Text>()->text + "' at ") +
                  PathOf(other.object));
        }
    return faults;
}

} // namespace layout_check
