/*
 * Builds the end-of-level sky finish from primitives: the run-up pieces, the spring launch with
 * its billboards, a balloon gate for levels, and the HUD of the climb. Registration stores a
 * builder per asset name; a builder later receives an empty root, fills it with painted parts and
 * a trigger volume, adds the gameplay component and wires the parts into its fields. The HUD is
 * built separately, straight into the UIMgr on the HUD object, and starts out of sight. Flag
 * sprites are drawn when a launch is built, because their names come from the configuration.
 * Materials belong to the world, so the pointers passed around here own nothing.
 */
#include "content/SkyFinishPieces.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "finish/AB52_FlyTrigger.h"
#include "finish/BalloonMultiplier.h"
#include "finish/EntranceCameraTrigger.h"
#include "finish/FinishEntryCanvas.h"
#include "finish/FinishFlyButton.h"
#include "finish/FinishMultiplier.h"
#include "finish/SkyFinishCameras.h"
#include "persistence/Const.h"
#include "player/JumpCameraTrigger.h"
#include "ui/UIMgr.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using engine::World;
using P = engine::PrimitiveType;
namespace ui = engine::ui;

// --- Looks --------------------------------------------------------------------------
// Blue gives, red takes: the blocks and gates use the same two colours, so a player
// reads the run-up before reading its numbers.
constexpr glm::vec4 kGiveBlue{0.16f, 0.55f, 1.0f, 0.55f};
// The alpha of 0.55, as in the blue, makes Paint mark the material transparent, so what stands
// inside or behind a slab shows through.
constexpr glm::vec4 kTakeRed{1.0f, 0.2f, 0.22f, 0.55f};
constexpr glm::vec4 kGiveFrame{0.1f, 0.42f, 0.95f, 1.0f};
constexpr glm::vec4 kTakeFrame{0.9f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kPostWhite{0.97f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kBalloonPink{0.98f, 0.36f, 0.62f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kDark{0.12f, 0.13f, 0.18f, 1.0f};
constexpr glm::vec4 kSteel{0.72f, 0.75f, 0.8f, 1.0f};
constexpr glm::vec4 kPadGreen{0.3f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 kButtonRed{0.95f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kEntryBack{0.06f, 0.16f, 0.38f, 0.9f};
constexpr glm::vec4 kEntryFace{0.94f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kEntryText{0.07f, 0.1f, 0.25f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kLabelRim{0.06f, 0.08f, 0.22f, 0.9f};

// The run-up is one lane wide in the middle of the road (the entrance centres the player).
constexpr float kBlockWidth = 3.4f;
constexpr float kBlockHeight = 2.8f;
constexpr float kBlockDepth = 0.5f;
// The gate is a little narrower than the block but taller, because its beam carries the sign at
// full gate height.
constexpr float kGateWidth = 3.2f;
constexpr float kGateHeight = 3.2f;
// Across every lane of a three-racer road.
constexpr glm::vec3 kAcrossRoad{12.0f, 8.0f, 0.6f};
// The spring grows by 85 in z at the launch; its coil is short enough that the
// stretched spring just reaches the risen platform.
constexpr float kCoilLength = 4.0f / 86.0f;
// Heights of the billboards over the platform; the top three are moved to the
// flight's planned top at the launch.
constexpr float kEntryHeights[] = {12, 24, 38, 55, 75, 100, 140, 200, 300, 450, 700, 1000};
// Close enough beside the flight that a whole card stays on a 20:9 screen.
constexpr float kEntrySide = 2.0f;
// A card of 420 by 120 canvas units becomes 3.36 by 0.96 world units. Centred 2 to the side it
// spans 0.32 to 3.68, so the flight line itself stays free; a larger scale or a smaller kEntrySide
// closes that gap.
constexpr float kEntryScale = 0.008f;
constexpr float kEntryAhead = 4.0f;
// One canvas unit is a centimetre of world space: the common label box of 300 by 90 measures 3 by
// 0.9 world units, which fits between the posts of blocks and gates.
constexpr float kWorldLabelScale = 0.01f;

// The finish cameras: the run-up filmed from behind and beside (under the finish
// arch's banner, which the camera passes), the flight from behind and a little below
// the racer so the billboards stream past above it.
constexpr glm::vec3 kEntranceFollow{3.2f, 3.6f, -7.5f};
constexpr glm::vec3 kEntranceLook{0.0f, 1.5f, 3.0f};
constexpr glm::vec3 kJumpFollow{0.0f, 1.0f, -11.0f};
constexpr glm::vec3 kJumpLook{0.0f, 2.5f, 0.0f};
constexpr float kJumpFieldOfView = 62.0f;

// Makes a new material on every call, even for a name used before, and leaves it with the world,
// so callers keep plain pointers. Transparency follows from the alpha: 0.55 gives a see-through
// slab, 1.0 an opaque post. With glow the material ignores the lighting.
engine::Material* Paint(World& w, const std::string& name, const glm::vec4& color, bool glow = false) {
    auto* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    m->transparent = color.a < 1.0f;
    if (glow) m->shader = engine::Material::Shader::Unlit;
    return m;
}

// Adds one primitive as a child, posed in the parent's space. The material is shared rather than
// copied, so parts given the same pointer change colour together.
Object* Part(Object& parent, const std::string& name, P type, engine::Material* material, const glm::vec3& position,
             const glm::vec3& scale, const glm::vec3& euler = glm::vec3(0.0f)) {
    Object* o = parent.GetWorld()->CreateObject(name, parent.transform());
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(material);
    return o;
}

// The box goes on the object itself, not on a child, so it sits beside the gameplay component that
// the builders put on the same root. As a trigger it reports racers without stopping them.
engine::BoxCollider* Volume(Object& o, const glm::vec3& center, const glm::vec3& size) {
    auto* c = o.AddComponent<engine::BoxCollider>();
    c->isTrigger = true;
    c->center = center;
    c->size = size;
    return c;
}

// The rate picks the mode: above zero the system loops, at zero it emits nothing by itself. Burst
// is not an emission setting here; it only sizes the particle limit, so a burst of 4 allows 8
// particles and a burst of 0 allows 120.
engine::ParticleSystem* Particles(Object& parent, const char* name, const glm::vec3& at, const glm::vec4& color, float speed,
                                  float size, float rate, int burst) {
    Object* o = parent.GetWorld()->CreateObject(name, parent.transform());
    o->transform()->SetLocalPosition(at);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    // Building the piece must not set the effect off, so whoever holds the system has to play it.
    ps->playOnAwake = false;
    ps->looping = rate > 0;
    ps->rateOverTime = rate;
    ps->startColor = color;
    ps->colorOverLifetime = true;
    // The same colour at zero alpha makes the particles fade out instead of shifting in hue.
    ps->endColor = {color.r, color.g, color.b, 0.0f};
    ps->startSpeed = speed;
    ps->startSpeedRandom = speed * 0.4f;
    ps->startSize = size;
    ps->startLifetime = 0.9f;
    ps->maxParticles = burst > 0 ? burst * 2 : 120;
    return ps;
}

// A label standing in the world: a world-space canvas with one bold text.
ui::Text* WorldLabel(Object& parent, const std::string& name, const std::string& text, int fontSize, glm::vec2 box,
                     const glm::vec3& at, const glm::vec4& color = kWhite) {
    // The canvas object carries position and scale, and the text is stretched over it as a child.
    // The returned pointer is that child, so a caller who wants to move, turn or hide the whole
    // label has to go to the text's parent.
    World& w = *parent.GetWorld();
    Object* canvasObject = w.CreateObject(name, parent.transform());
    canvasObject->transform()->SetLocalPosition(at);
    canvasObject->transform()->SetLocalScale(glm::vec3(kWorldLabelScale));
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    canvas->dynamicPixelsPerUnit = 2.0f;
    canvasObject->AddComponent<ui::RectTransform>()->SetSizeDelta(box);
    Object* textObject = w.CreateObject("Text", canvasObject->transform());
    textObject->AddComponent<ui::RectTransform>()->Stretch();
    auto* label = textObject->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontStyle = ui::FontStyle::Bold;
    label->alignment = ui::TextAnchor::MiddleCenter;
    // A number too long for its box runs on past the edge in one line instead of wrapping into a
    // second one.
    label->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    label->color = color;
    label->raycastTarget = false;
    // Numbers and signs stand against the pale road and sky: a dark rim keeps them legible.
    label->outlineColor = kLabelRim;
    label->outlineWidth = 6.0f;
    return label;
}

// --- The run-up ------------------------------------------------------------------------

// The finish line: a chequered strip across the road where the run-up begins.
void BuildCameraTrigger(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* black = Paint(w, "FinishCheckBlack", kDark);
    engine::Material* white = Paint(w, "FinishCheckWhite", kPostWhite);
    // 16 squares of 0.75 make 12 units, the width of kAcrossRoad, so the visible line and the
    // trigger end at the same place. Change one and the other has to follow.
    constexpr int kSquares = 16;
    constexpr float kSquare = 0.75f;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kSquares; ++i) {
            // Centres the row on the road: square 0 lies at (0 - 7.5) * 0.75 = -5.625 and square
            // 15 at 5.625, which puts the outer edges at -6 and 6.
            const float x = (static_cast<float>(i) - (kSquares - 1) * 0.5f) * kSquare;
            Part(root, "Check" + std::to_string(row) + "_" + std::to_string(i), P::Box, (i + row) % 2 == 0 ? black : white,
                 {x, 0.01f, static_cast<float>(row) * kSquare}, {kSquare, 0.02f, kSquare});
        }
    // The centre is lifted by half the height, so the box stands on the road and reaches up to 8,
    // high enough to catch a racer who crosses in the air.
    Volume(root, {0, kAcrossRoad.y * 0.5f, 0}, kAcrossRoad);
    root.AddComponent<AB52_FinishCameraTrigger>();
}

// Two pylons with fountains of sparkles: the gate into the run-up.
void BuildEntrance(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* post = Paint(w, "EntrancePost", kPostWhite);
    engine::Material* band = Paint(w, "EntranceBand", kGiveFrame);
    engine::Material* cap = Paint(w, "EntranceCap", kGold);
    // Added before the loop because each pylon hands its fountain to the component as it is made.
    auto* entrance = root.AddComponent<EntranceCameraTrigger>();
    // Waist-high, so the run-up camera films over them.
    for (float x : {-2.4f, 2.4f}) {
        const std::string side = x < 0 ? "L" : "R";
        Part(root, "Pylon" + side, P::Cylinder, post, {x, 0.8f, 0}, {0.45f, 0.8f, 0.45f});
        // The bands are slightly wider than the post, 0.49 against 0.45, so their surfaces do not
        // coincide and flicker.
        Part(root, "PylonBand" + side, P::Cylinder, band, {x, 1.1f, 0}, {0.49f, 0.16f, 0.49f});
        Part(root, "PylonBand2" + side, P::Cylinder, band, {x, 0.45f, 0}, {0.49f, 0.16f, 0.49f});
        Part(root, "PylonCap" + side, P::Sphere, cap, {x, 1.7f, 0}, glm::vec3(0.5f));
        // 40 particles a second living 0.9 seconds keep about 36 in the air, well below the limit
        // of 120 that a burst of 0 gives.
        engine::ParticleSystem* ps = Particles(root, ("Fountain" + side).c_str(), {x, 1.9f, 0}, kGold, 5.0f, 0.14f, 40, 0);
        ps->shape = engine::ParticleSystem::Shape::Cone;
        ps->shapeAngle = 20.0f;
        ps->gravityModifier = 0.6f;
        // Tips the cone from its local z axis to straight up; gravity then bends the sparkles back
        // down into a fountain.
        ps->transform()->SetLocalEulerAngles({-90, 0, 0});
        entrance->pss.emplace_back(ps);
    }
    Volume(root, {0, kAcrossRoad.y * 0.5f, 0}, kAcrossRoad);
}

// A see-through slab across the run-up with balloons inside and the number above:
// running through it hands the balloons over.
void BuildMultiplier(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* frame = Paint(w, "MultiplierFrame", kPostWhite);
    for (float x : {-kBlockWidth * 0.5f, kBlockWidth * 0.5f})
        Part(root, x < 0 ? "PostL" : "PostR", P::Box, frame, {x, kBlockHeight * 0.5f, 0}, {0.18f, kBlockHeight, 0.6f});
    // The lintel rests on the posts, from 2.8 to 2.98, and is one post thickness wider than the
    // block: 3.58 units reach exactly to the outer faces of the two posts.
    Part(root, "Lintel", P::Box, frame, {0, kBlockHeight + 0.09f, 0}, {kBlockWidth + 0.18f, 0.18f, 0.6f});
    // The slab is kept in a variable because its renderer and material are handed to the component
    // further down.
    Object* slab = Part(root, "Block", P::Box, Paint(w, "MultiplierBlue", kGiveBlue), {0, kBlockHeight * 0.5f, 0},
                        {kBlockWidth, kBlockHeight, kBlockDepth});
    // The balloons share one parent, so the component can treat them as a single object, apart
    // from the slab and its frame.
    Object* inner = w.CreateObject("InnerModel", root.transform());
    engine::Material* pink = Paint(w, "MultiplierBalloon", kBalloonPink);
    const glm::vec3 balloons[] = {{-0.55f, 1.5f, 0}, {0.0f, 1.85f, 0}, {0.55f, 1.45f, 0}};
    for (int i = 0; i < 3; ++i) Part(*inner, "Balloon" + std::to_string(i), P::Sphere, pink, balloons[i], {0.5f, 0.58f, 0.5f});
    auto* m = root.AddComponent<FinishMultiplier>();
    // Read back from the slab, so the blue the component knows is the very material now on the
    // renderer. The red one is made up front and is on no part yet, ready to be put on the same
    // renderer.
    m->blue = slab->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    m->red = Paint(w, "MultiplierRed", kTakeRed);
    m->mr = slab->GetComponent<engine::MeshRenderer>();
    m->innerModel = inner;
    // A rate of 0 makes this a one-time effect; the 4 only allows for 8 particles at once.
    m->auraPS = Particles(root, "Aura", {0, 1.4f, 0}, {0.7f, 0.9f, 1.0f, 1.0f}, 3.0f, 2.4f, 0, 4);
    // On the pane's upper part, facing the camera: each number stays inside its own
    // frame instead of stacking with the next ones over the run-up.
    m->text = WorldLabel(root, "Label", "+0", 80, {300, 90}, {0, kBlockHeight - 0.5f, -kBlockDepth * 0.5f - 0.03f});
    m->multiplier = 10;
    // The trigger is 1.0 deep and the slab 0.5, so contact begins a quarter unit before the
    // visible face. It is as wide as the slab, so a racer beside the posts passes without touching
    // it.
    Volume(root, {0, kBlockHeight * 0.5f, 0}, {kBlockWidth, kBlockHeight, 1.0f});
}

void BuildJumpCameraTrigger(Object& root) {
    // This piece has no visible parts: it is only a volume across the whole road with the
    // component that answers to it.
    Volume(root, {0, kAcrossRoad.y * 0.5f, 0}, kAcrossRoad);
    root.AddComponent<JumpCameraTrigger>();
}

// A big red push button in the floor, with a sign over it.
void BuildFlyButton(Object& root) {
    World& w = *root.GetWorld();
    // Three discs of shrinking width, 2.4, 2.0 and 1.6, each rising a little above the one below,
    // so a ring of every colour stays visible from above.
    Part(root, "Base", P::Cylinder, Paint(w, "FlyButtonBase", kDark), {0, 0.05f, 0}, {2.4f, 0.05f, 2.4f});
    Part(root, "Ring", P::Cylinder, Paint(w, "FlyButtonRing", kGold), {0, 0.08f, 0}, {2.0f, 0.04f, 2.0f});
    Object* cap = Part(root, "Cap", P::Cylinder, Paint(w, "FlyButtonCap", kButtonRed), {0, 0.18f, 0}, {1.6f, 0.1f, 1.6f});
    auto* button = root.AddComponent<FinishFlyButton>();
    // The cap is passed on its own so that it can be pressed down while the base and the ring stay
    // in the floor.
    button->cap = cap->transform();
    // The field receives the label's canvas object, the parent of the returned text, so the whole
    // sign is reached through it. It hangs at 2.8 + 1.4 = 4.2 units.
    button->sign = WorldLabel(root, "Sign", "FLY!", 120, {300, 140}, {0, kBlockHeight + 1.4f, 0}, kGold)->transform()->Parent()->GetObject();
    // The box reaches 0.6 before the centre, while the cap's edge lies at 0.8, so the racer is
    // already over the cap when contact begins.
    Volume(root, {0, 1.0f, 0}, {2.4f, 2.0f, 1.2f});
}

// A billboard of another player: a white card in a dark frame, a flag and a name.
FinishEntryCanvas* BuildEntry(Object& parent, int index, const glm::vec3& at) {
    World& w = *parent.GetWorld();
    Object* canvasObject = w.CreateObject("FinishEntry" + std::to_string(index), parent.transform());
    canvasObject->transform()->SetLocalPosition(at);
    canvasObject->transform()->SetLocalScale(glm::vec3(kEntryScale));
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    canvas->dynamicPixelsPerUnit = 2.0f;
    canvasObject->AddComponent<ui::RectTransform>()->SetSizeDelta({420, 120});
    auto* entry = canvasObject->AddComponent<FinishEntryCanvas>();
    Transform* t = canvasObject->transform();
    ui::Image* frame = ui::CreateImage(t, "Frame", "RoundedRect", kEntryBack, {420, 120});
    // 20 units smaller than the frame in both directions, which leaves a dark border of 10 units
    // all round.
    ui::Image* face = ui::CreateImage(t, "Face", "RoundedRect", kEntryFace, {400, 100});
    // The order is fixed here as frame first, then face; code that colours the backgrounds by
    // index depends on it.
    entry->bgs.emplace_back(frame);
    entry->bgs.emplace_back(face);
    // 96 by 64 has the same 3:2 shape as the drawn flag sprites of 48 by 32, so a flag is enlarged
    // without distortion. It ends at x = -92 and the name box starts at -75, leaving a gap of 17.
    entry->flag = ui::CreateImage(t, "Flag", "White", kWhite, {96, 64}, {-140, 0});
    entry->nickname = ui::CreateText(t, "Nickname", "Player", 44, kEntryText, {270, 90}, {60, 0}, ui::TextAnchor::MiddleLeft,
                                     ui::FontStyle::Bold);
    entry->nickname->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    // Images and texts are brought to their common base for one loop; flag and nickname are
    // handles and need Get() first. With raycasts off, a card on screen does not take touches
    // meant for the game.
    for (ui::Graphic* g : {static_cast<ui::Graphic*>(frame), static_cast<ui::Graphic*>(face),
                           static_cast<ui::Graphic*>(entry->flag.Get()), static_cast<ui::Graphic*>(entry->nickname.Get())})
        g->raycastTarget = false;
    return entry;
}

// The spring platform in its frame, the billboards over it and the sky the flight
// climbs into.
void BuildLaunch(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* rim = Paint(w, "LaunchRim", kGold);
    constexpr float kPit = 3.0f;
    // The front and back bars are 3.3 long and the side bars 3.0, so the long ones cover the
    // corners and no notch is left.
    Part(root, "RimFront", P::Box, rim, {0, 0.04f, -kPit * 0.5f}, {kPit + 0.3f, 0.08f, 0.15f});
    Part(root, "RimBack", P::Box, rim, {0, 0.04f, kPit * 0.5f}, {kPit + 0.3f, 0.08f, 0.15f});
    Part(root, "RimLeft", P::Box, rim, {-kPit * 0.5f, 0.04f, 0}, {0.15f, 0.08f, kPit});
    Part(root, "RimRight", P::Box, rim, {kPit * 0.5f, 0.04f, 0}, {0.15f, 0.08f, kPit});
    // Only 0.01 high, just enough to lie over the road surface and well below the rim, whose top
    // is at 0.08.
    Part(root, "Hazard", P::Box, Paint(w, "LaunchPit", kDark), {0, 0.005f, 0}, {kPit, 0.01f, kPit});

    // The spring's local z points up: stretching its z scale lifts the coil.
    Object* spring = w.CreateObject("Spring", root.transform());
    spring->transform()->SetLocalEulerAngles({-90, 0, 0});
    // Position and half length are both kCoilLength / 2, so the cylinder, two units tall before
    // scaling, starts at the spring's origin and grows in one direction only. The turn by 90
    // degrees lays its long axis on the spring's z. At a z scale of 86 the coil is 4 units long.
    Part(*spring, "Coil", P::Cylinder, Paint(w, "LaunchSpring", kSteel), {0, 0, kCoilLength * 0.5f}, {0.7f, kCoilLength * 0.5f, 0.7f},
         {90, 0, 0});
    // The turns of the coil stretch apart with it.
    engine::Material* turn = Paint(w, "LaunchSpringTurn", kDark);
    constexpr int kTurns = 9;
    for (int i = 0; i < kTurns; ++i) {
        // The half step centres each turn in its ninth of the coil: the first sits at 0.5/9 of the
        // length, the last at 8.5/9.
        const float z = kCoilLength * (static_cast<float>(i) + 0.5f) / kTurns;
        // Each turn fills 0.36 of its ninth and is wider than the core, 1.0 against 0.7. The
        // proportions survive stretching: at full length the turns are 0.16 thick and about 0.44
        // apart.
        Part(*spring, "Turn" + std::to_string(i), P::Cylinder, turn, {0, 0, z}, {1.0f, kCoilLength * 0.18f / kTurns, 1.0f}, {90, 0, 0});
    }
    // A sibling of the spring, not a child: under the spring it would be stretched 86 times along
    // with the coil. It therefore has to be lifted separately, in step with the spring.
    Object* platform = w.CreateObject("JumpPlatform", root.transform());
    Part(*platform, "Top", P::Box, Paint(w, "LaunchPad", kPadGreen), {0, 0.0f, 0}, {2.6f, 0.2f, 2.6f});
    // The pad's top is at 0.1 and the stripe spans 0.1 to 0.11, so it lies on the surface without
    // flickering.
    Part(*platform, "Stripe", P::Box, Paint(w, "LaunchPadStripe", kPostWhite), {0, 0.105f, 0}, {2.0f, 0.01f, 0.3f});

    auto* fly = root.AddComponent<AB52_FlyTrigger>();
    fly->spring = spring;
    fly->jumpPlatform = platform;
    // Day blue to the deep blue of the upper sky and the black of space.
    fly->CameraColorGradient.keys = {{0.0f, {0.45f, 0.72f, 0.98f, 1.0f}},
                                     {0.25f, {0.16f, 0.34f, 0.78f, 1.0f}},
                                     {0.6f, {0.08f, 0.08f, 0.36f, 1.0f}},
                                     {1.0f, {0.02f, 0.02f, 0.07f, 1.0f}}};
    int i = 0;
    for (float h : kEntryHeights) {
        // Cards alternate sides, so neighbours do not hide each other: number 0 hangs left at
        // height 12, number 1 right at 24, number 2 left at 38.
        const float side = i % 2 == 0 ? -kEntrySide : kEntrySide;
        // The list runs from the lowest card to the highest, so the last three entries are the top
        // ones. Keep kEntryHeights ascending, or the order no longer says which those are.
        fly->finishEntryCanvases.emplace_back(BuildEntry(root, i, {side, h, kEntryAhead}));
        ++i;
    }

    // The settings for the run-up camera sit here too, although the triggers for the entrance and
    // the jump are separate pieces; the launch carries both sets.
    auto* cameras = root.AddComponent<SkyFinishCameras>();
    cameras->entranceFollowOffset = kEntranceFollow;
    cameras->entranceLookOffset = kEntranceLook;
    cameras->jumpFollowOffset = kJumpFollow;
    cameras->jumpLookOffset = kJumpLook;
    cameras->jumpFieldOfView = kJumpFieldOfView;
}

// --- The balloon gate ----------------------------------------------------------------------

// A lane-wide gate with its operation on a sign; a blue frame for giving, a red one
// for taking. Level files set the value and the operation.
void BuildBalloonGate(Object& root) {
    World& w = *root.GetWorld();
    // Builds one complete frame under its own object, with materials named after it. Both frames
    // fill the same space, so only one can be shown at a time, and each can be switched as a
    // whole.
    auto frame = [&](const char* name, const glm::vec4& edge, const glm::vec4& pane) {
        Object* o = w.CreateObject(name, root.transform());
        engine::Material* m = Paint(w, std::string(name) + "Edge", edge);
        for (float x : {-kGateWidth * 0.5f, kGateWidth * 0.5f})
            Part(*o, x < 0 ? "PostL" : "PostR", P::Box, m, {x, kGateHeight * 0.5f, 0}, {0.22f, kGateHeight, 0.3f});
        // The beam is 0.9 high, the height of the sign's box, and spans 2.75 to 3.65. The pane
        // below ends at 2.88, so its upper edge is hidden inside the thicker beam.
        Part(*o, "Top", P::Box, m, {0, kGateHeight, 0}, {kGateWidth + 0.22f, 0.9f, 0.3f});
        Part(*o, "Pane", P::Box, Paint(w, std::string(name) + "Pane", pane), {0, kGateHeight * 0.45f, 0},
             {kGateWidth, kGateHeight * 0.9f, 0.05f});
        return o;
    };
    auto* gate = root.AddComponent<BalloonMultiplier>();
    // The pane takes the block's colour at a lower alpha, 0.3 instead of 0.55, so the road behind
    // the gate stays easier to see.
    gate->wrapperBlue = frame("WrapperBlue", kGiveFrame, {kGiveBlue.r, kGiveBlue.g, kGiveBlue.b, 0.3f});
    gate->wrapperRed = frame("WrapperRed", kTakeFrame, {kTakeRed.r, kTakeRed.g, kTakeRed.b, 0.3f});
    // The sign reads from both sides.
    WorldLabel(root, "LabelFront", "X 2", 80, {300, 90}, {0, kGateHeight, -0.16f});
    ui::Text* back = WorldLabel(root, "LabelBack", "X 2", 80, {300, 90}, {0, kGateHeight, 0.16f});
    // Turns the canvas, not the text, to face the far side; unturned, its words would read
    // mirrored from there. At 0.16 it floats just off the beam, whose face is at 0.15.
    back->transform()->Parent()->SetLocalEulerAngles({0, 180, 0});
    Volume(root, {0, kGateHeight * 0.5f, 0}, {kGateWidth, kGateHeight, 0.6f});
}

// --- Flags -------------------------------------------------------------------------------------

using FlagPainter = std::function<glm::vec4(float x, float y)>; // x, y in [0, 1), y down

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xFF9933 becomes 1.0, 0.6, 0.2.
glm::vec4 Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}
// The painter captures the colours by value because it is stored in the flag table and called long
// after this function has returned. On 48 columns the bands are 16 pixels each.
FlagPainter Vertical(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return [=](float x, float) { return Hex(x < 1.0f / 3 ? a : x < 2.0f / 3 ? b : c); };
}
// 32 rows do not divide by three: sampled at pixel centres, the bands come out 11, 10 and 11 rows
// high.
FlagPainter Horizontal(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return [=](float, float y) { return Hex(y < 1.0f / 3 ? a : y < 2.0f / 3 ? b : c); };
}
FlagPainter Halves(std::uint32_t top, std::uint32_t bottom) {
    return [=](float, float y) { return Hex(y < 0.5f ? top : bottom); };
}
// x is scaled by 1.5, the flag's width over its height, so the disc is round and not an oval. The
// radius is a share of the height: 0.28 is about 9 of 32 pixels.
FlagPainter Disc(std::uint32_t field, std::uint32_t disc, float cx = 0.5f, float r = 0.28f) {
    return [=](float x, float y) {
        const float dx = (x - cx) * 1.5f, dy = y - 0.5f;
        return Hex(dx * dx + dy * dy < r * r ? disc : field);
    };
}
// The limits 0.1 in x and 0.15 in y give arms of equal thickness on a 3:2 flag, and the inner
// cross is half as thick. A separate switch tells whether there is an inner cross, since the
// default colour 0 is a valid black.
FlagPainter NordicCross(std::uint32_t field, std::uint32_t cross, std::uint32_t inner = 0, bool hasInner = false) {
    return [=](float x, float y) {
        const float cx = 0.36f;
        const bool outer = std::fabs(x - cx) < 0.1f || std::fabs(y - 0.5f) < 0.15f;
        const bool in = hasInner && (std::fabs(x - cx) < 0.05f || std::fabs(y - 0.5f) < 0.075f);
        return Hex(in ? inner : outer ? cross : field);
    };
}

// Built at the first call and kept for the rest of the run, so the reference stays valid. The keys
// must match the configured sprite names exactly. In each painter the first test that hits decides
// the colour, so front shapes are tested before the field behind them.
const std::map<std::string, FlagPainter>& Flags() {
    static const std::map<std::string, FlagPainter> flags = {
        {"flag_us", [](float x, float y) {
             // 0.54 is just over 7/13, so the corner field ends with the seventh stripe.
             if (x < 0.42f && y < 0.54f) return Hex(0x3C3B6E);
             // Stripes are numbered 0 to 12 from the top and the even ones are red, so the flag
             // begins and ends in red.
             return Hex(static_cast<int>(y * 13.0f) % 2 == 0 ? 0xB22234 : 0xFFFFFF);
         }},
        {"flag_gb", [](float x, float y) {
             const float dx = x - 0.5f, dy = (y - 0.5f) * 1.5f;
             // Runs from the front layer to the back: the cross, its white edge, the diagonals,
             // their white edge, the field. Each edge only needs the wider limit, because the
             // inner part has already returned.
             if (std::fabs(dx) < 0.07f || std::fabs(dy) < 0.1f) return Hex(0xC8102E);
             if (std::fabs(dx) < 0.12f || std::fabs(dy) < 0.17f) return Hex(0xFFFFFF);
             if (std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.05f) return Hex(0xC8102E);
             if (std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.09f) return Hex(0xFFFFFF);
             return Hex(0x012169);
         }},
        {"flag_de", Horizontal(0x000000, 0xDD0000, 0xFFCE00)},
        {"flag_fr", Vertical(0x0055A4, 0xFFFFFF, 0xEF4135)},
        {"flag_it", Vertical(0x009246, 0xFFFFFF, 0xCE2B37)},
        {"flag_es", [](float, float y) { return Hex(y < 0.25f || y >= 0.75f ? 0xAA151B : 0xF1BF00); }},
        {"flag_pt", [](float x, float y) {
             const float dx = (x - 0.4f) * 1.5f, dy = y - 0.5f;
             if (dx * dx + dy * dy < 0.04f) return Hex(0xFFE000);
             return Hex(x < 0.4f ? 0x006600 : 0xFF0000);
         }},
        {"flag_br", [](float x, float y) {
             const float dx = (x - 0.5f) * 1.5f, dy = y - 0.5f;
             if (dx * dx + dy * dy < 0.05f) return Hex(0x002776);
             // A diamond: the weighted distances from the middle add up to less than 0.42, which
             // puts its tips 0.42 above and below and about 0.47 to the sides. The disc over it
             // has already returned.
             if (std::fabs(x - 0.5f) * 0.9f + std::fabs(y - 0.5f) < 0.42f) return Hex(0xFFDF00);
             return Hex(0x009C3B);
         }},
        {"flag_mx", Vertical(0x006847, 0xFFFFFF, 0xCE1126)},
        {"flag_in", [](float x, float y) {
             const float dx = (x - 0.5f) * 1.5f, dy = y - 0.5f;
             if (dx * dx + dy * dy < 0.012f) return Hex(0x06038D);
             return Hex(y < 1.0f / 3 ? 0xFF9933 : y < 2.0f / 3 ? 0xFFFFFF : 0x138808);
         }},
        {"flag_jp", Disc(0xFFFFFF, 0xBC002D)},
        {"flag_cn", [](float x, float y) {
             const float dx = (x - 0.17f) * 1.5f, dy = y - 0.27f;
             return Hex(dx * dx + dy * dy < 0.012f ? 0xFFDE00 : 0xDE2910);
         }},
        {"flag_kr", [](float x, float y) {
             const float dx = (x - 0.5f) * 1.5f, dy = y - 0.5f;
             if (dx * dx + dy * dy < 0.06f) return Hex(dy < 0 ? 0xCD2E3A : 0x0047A0);
             return Hex(0xFFFFFF);
         }},
        {"flag_tr", [](float x, float y) {
             const float dx = (x - 0.38f) * 1.5f, dy = y - 0.5f;
             const float ix = (x - 0.43f) * 1.5f;
             // A disc with a smaller one cut out of it. The cut is shifted right by 0.05, so what
             // remains is thick on the left and open on the right.
             const bool crescent = dx * dx + dy * dy < 0.06f && !(ix * ix + dy * dy < 0.04f);
             return Hex(crescent ? 0xFFFFFF : 0xE30A17);
         }},
        {"flag_pl", Halves(0xFFFFFF, 0xDC143C)},
        {"flag_se", NordicCross(0x006AA7, 0xFECC00)},
        {"flag_no", NordicCross(0xBA0C2F, 0xFFFFFF, 0x00205B, true)},
        {"flag_ng", Vertical(0x008751, 0xFFFFFF, 0x008751)},
        {"flag_za", [](float x, float y) {
             // The wedges on the left narrow as the distance d from the middle row grows. On the
             // middle row black reaches x = 0.38 and yellow 0.46, and green fills the rest;
             // further out green gives way to white and then to the two outer colours.
             const float d = std::fabs(y - 0.5f);
             if (x < 0.5f - d * 0.9f - 0.12f) return Hex(0x000000);
             if (x < 0.5f - d * 0.9f - 0.04f) return Hex(0xFFB612);
             if (d < 0.1f || x < 0.5f - d * 0.9f + 0.05f) return Hex(0x007A4D);
             if (d < 0.16f) return Hex(0xFFFFFF);
             return Hex(y < 0.5f ? 0xE03C31 : 0x001489);
         }},
        {"flag_ru", Horizontal(0xFFFFFF, 0x0039A6, 0xD52B1E)},
        {"flag_ca", [](float x, float y) {
             if (x < 0.25f || x >= 0.75f) return Hex(0xD80621);
             const float dx = (x - 0.5f) * 1.5f, dy = y - 0.52f;
             return Hex(std::fabs(dx) + std::fabs(dy) < 0.22f ? 0xD80621 : 0xFFFFFF);
         }},
        {"flag_au", [](float x, float y) {
             // A point in the corner that misses both arms of the cross falls through to the code
             // below. It is too far left to hit the disc there, so it gets the field colour.
             if (x < 0.45f && y < 0.5f) {
                 const float dx = x - 0.225f, dy = (y - 0.25f) * 1.5f;
                 if (std::fabs(dx) < 0.03f || std::fabs(dy) < 0.045f) return Hex(0xE4002B);
                 if (std::fabs(dx) < 0.06f || std::fabs(dy) < 0.09f) return Hex(0xFFFFFF);
             }
             const float sx = (x - 0.75f) * 1.5f, sy = y - 0.65f;
             return Hex(sx * sx + sy * sy < 0.004f ? 0xFFFFFF : 0x00008B);
         }},
    };
    return flags;
}

// --- The HUD -------------------------------------------------------------------------------

constexpr glm::vec4 kPanelBack{0.05f, 0.12f, 0.25f, 0.85f};
constexpr glm::vec4 kBarFill{0.98f, 0.36f, 0.62f, 1.0f};
constexpr glm::vec4 kBestColor{1.0f, 0.8f, 0.2f, 1.0f};
// Full travel of the player's mark. Positions are measured from the bar's middle, so the bottom is
// -500 and the top 500; the track, the ticks and the best mark are all derived from this value.
constexpr float kSidePanelHeight = 1000.0f;
constexpr float kSidePanelX = -90.0f;

// Returns the object's RectTransform, adding one only if it is missing, so an object does not end
// up with two.
ui::RectTransform* Rect(Object* o) {
    auto* r = o->GetComponent<ui::RectTransform>();
    return r != nullptr ? r : o->AddComponent<ui::RectTransform>();
}

// The offset is saved before the anchors change and written back afterwards, so it keeps its
// numbers but is measured from the new anchor. An offset of (0, -300) then means 300 below the top
// edge instead of below the centre.
void AnchorTo(ui::Graphic* g, glm::vec2 anchor) {
    ui::RectTransform* r = g->Rect();
    const glm::vec2 at = r->AnchoredPosition();
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(at);
}

ui::Image* Picture(Transform* parent, const std::string& name, const char* sprite, glm::vec4 color, glm::vec2 size, glm::vec2 at) {
    ui::Image* i = ui::CreateImage(parent, name, sprite, color, size, at);
    // HUD decoration must not catch touches that are meant for the controls behind it.
    i->raycastTarget = false;
    return i;
}

ui::Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
                glm::vec4 color = kWhite, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    ui::Text* t = ui::CreateText(parent, name, text, size, color, box, at, align, ui::FontStyle::Bold);
    t->raycastTarget = false;
    t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    return t;
}

// The climb's height, top centre, where the race bar was.
void BuildCurrentScore(Transform* panel, UIMgr* ui) {
    ui::Image* pill = Picture(panel, "AB52FinishCurrentScorePanel", "Circle", kPanelBack, {560, 170}, {0, -300});
    AnchorTo(pill, {0.5f, 1});
    Label(pill->transform(), "Caption", "HEIGHT", 38, {300, 50}, {0, 48}, {0.75f, 0.88f, 1.0f, 1.0f});
    ui->ab52FinishCurrentScoreText = Label(pill->transform(), "AB52FinishCurrentScoreText", "0m", 84, {520, 100}, {0, -18});
    ui->ab52FinishCurrentScorePanel = pill->GetObject();
    pill->GetObject()->SetActive(false);
}

// The bar on the right edge: the player's mark climbs it towards the best, which
// waits at its top and slides down once it is beaten.
void BuildSidePanel(Transform* panel, UIMgr* ui) {
    Object* side = panel->GetWorld()->CreateObject("AB52SidePanel", panel);
    ui::RectTransform* r = Rect(side);
    r->SetAnchors({1, 0.5f}, {1, 0.5f});
    r->SetSizeDelta({60, kSidePanelHeight});
    r->SetAnchoredPosition({kSidePanelX, 0});
    Transform* t = side->transform();
    Picture(t, "Track", "Circle", kPanelBack, {44, kSidePanelHeight + 40}, {0, 0});
    Picture(t, "Rail", "Circle", {1, 1, 1, 0.35f}, {14, kSidePanelHeight}, {0, 0});
    // Five ticks for four equal sections, with both ends included: -500, -250, 0, 250 and 500.
    for (int i = 0; i <= 4; ++i)
        Picture(t, "Tick" + std::to_string(i), "White", {1, 1, 1, 0.5f}, {30, 4},
                {0, -kSidePanelHeight * 0.5f + kSidePanelHeight * static_cast<float>(i) / 4.0f});

    // The plate starts level with the top of the bar. Its centre is 170 to the left and its right
    // edge at -45, which leaves room for the pointer between the plate and the track.
    ui::Image* best = Picture(t, "AB52FinishBestScorePanel", "RoundedRect", kBestColor, {250, 96}, {-170, kSidePanelHeight * 0.5f});
    Picture(best->transform(), "Pointer", "Triangle", kBestColor, {34, 34}, {137, 0})->transform()->SetLocalEulerAngles({0, 0, -90});
    Label(best->transform(), "Caption", "BEST", 28, {230, 36}, {0, 24}, {0.35f, 0.2f, 0.02f, 1.0f});
    ui->ab52FinishBestScoreText = Label(best->transform(), "AB52FinishBestScoreText", "50.00m", 44, {240, 56}, {0, -14},
                                        {0.2f, 0.1f, 0.0f, 1.0f});
    ui->ab52FinishBestScorePanel = best->GetObject();
    // Hidden separately from the bar around it, so the bar can be shown while there is no best to
    // mark.
    best->GetObject()->SetActive(false);

    // Starts at the bottom end of the bar, the counterpart of the best mark at the top, and is
    // made after it, so it is drawn over the plate where they meet.
    ui::Image* mark = Picture(t, "AB52PlayerMark", "Circle", kBarFill, {86, 86}, {0, -kSidePanelHeight * 0.5f});
    Picture(mark->transform(), "Ring", "Ring", kWhite, {86, 86}, {0, 0});
    Picture(mark->transform(), "Balloon", "Circle", kWhite, {34, 40}, {0, 6});
    Picture(mark->transform(), "Pointer", "Triangle", kWhite, {30, 30}, {-60, 0})->transform()->SetLocalEulerAngles({0, 0, 90});
    ui->ab52PlayerMark = mark->transform();
    ui->ab52SidePanel = side;
    side->SetActive(false);
}

void BuildNewBest(Transform* panel, UIMgr* ui) {
    Object* banner = panel->GetWorld()->CreateObject("AB52FinishNewBest", panel);
    ui::RectTransform* r = Rect(banner);
    r->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    r->SetSizeDelta({900, 300});
    // A dark card under the words: the billboards streaming past never show through them.
    Picture(banner->transform(), "Back", "RoundedRect", {0.05f, 0.12f, 0.25f, 0.95f}, {820, 280}, {0, 0});
    ui::Text* text = Label(banner->transform(), "Text", "NEW BEST!", 110, {900, 300}, {0, 0});
    text->color = kWhite;
    // White and yellow over a pale sky and passing cards: the rim keeps both lines readable.
    text->outlineColor = kLabelRim;
    text->outlineWidth = 6.0f;
    // Hidden by a zero scale while the object stays active, so growing the scale is enough to make
    // the banner appear.
    banner->transform()->SetLocalScale(glm::vec3(0.0f));
    ui->ab52FinishNewBest = banner->transform();
}

// The launch power meter of the flight variant that fills from a swing: kept hidden
// by the sky finish, but built so that the variant has its parts.
void BuildPowerPanel(Object* hud, UIMgr* ui) {
    // A child of the HUD itself, not of the finish panel, so showing the finish panel does not
    // bring it up.
    Object* power = hud->GetWorld()->CreateObject("PowerPanel", hud->transform());
    ui::RectTransform* r = Rect(power);
    r->SetAnchors({0.5f, 0}, {0.5f, 0});
    r->SetSizeDelta({800, 200});
    r->SetAnchoredPosition({0, 360});
    Transform* t = power->transform();
    Picture(t, "Back", "Circle", kPanelBack, {760, 90}, {0, 0});
    ui::Image* fill = Picture(t, "Fill", "Circle", kBarFill, {720, 60}, {0, 0});
    fill->type = ui::Image::Type::Filled;
    // A filled image at 0 draws nothing, so the meter starts empty and only its back shows.
    fill->fillAmount = 0.0f;
    ui->powerFillImage = fill;
    ui::Image* hand = Picture(t, "PowerHand", "Triangle", kWhite, {70, 70}, {0, -90});
    ui->powerHand = hand->GetObject();
    // The text sits inside an object of its own, and the scale is set on that object, so the mark
    // can be scaled without touching the text.
    Object* great = hud->GetWorld()->CreateObject("PowerGreatMark", t);
    Rect(great)->SetAnchoredPosition({0, 140});
    ui->powerGreatText = Label(great->transform(), "PowerGreatText", "GREAT!", 90, {700, 120}, {0, 0}, kBestColor);
    great->transform()->SetLocalScale(glm::vec3(0.0f));
    ui->powerGreatMark = great->transform();
    ui->powerPanel = power;
    power->SetActive(false);
}

} // namespace

// Goes through the configured names, so the configuration has to be loaded first. A name with no
// painter still gets a sprite, plain white with a grey border, so a billboard does not lack its
// picture.
void RegisterFlagSprites() {
    constexpr int kW = 48, kH = 32;
    for (const std::string& name : Const::Sprites().flags) {
        auto it = Flags().find(name);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool border = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
                // Samples at the middle of each pixel: column 0 is read at 0.5/48 and column 47 at
                // 47.5/48, so the painters receive values strictly between 0 and 1.
                glm::vec4 c = it != Flags().end() ? it->second((static_cast<float>(x) + 0.5f) / kW, (static_cast<float>(y) + 0.5f) / kH)
                                                  : glm::vec4(1.0f);
                // A darker outline in the flag's own colours keeps white areas apart from the
                // nearly white card: white at 0.55 becomes the byte 140.
                if (border) c = glm::vec4(glm::vec3(c) * 0.55f, 1.0f);
                // Four bytes per pixel, row after row from the top: pixel (1, 1) starts at (48 +
                // 1) * 4 = 196.
                const std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
                // Rounding restores the byte that Hex divided by 255; plain truncation could land
                // one below it.
                for (int k = 0; k < 4; ++k) rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
            }
        ui::Sprites::Add(name, kW, kH, rgba);
    }
}

// Only stores the builders; no object is made until a piece is requested. The names are what
// callers ask for, so renaming one here breaks every place that uses it.
void RegisterSkyFinishPieces() {
    engine::Assets::Register("SkyFinish/CameraTrigger", BuildCameraTrigger);
    engine::Assets::Register("SkyFinish/Entrance", BuildEntrance);
    engine::Assets::Register("SkyFinish/Multiplier", BuildMultiplier);
    engine::Assets::Register("SkyFinish/JumpCameraTrigger", BuildJumpCameraTrigger);
    engine::Assets::Register("SkyFinish/FlyButton", BuildFlyButton);
    // Wrapped so that the flags are ready before the billboards are built. It also puts off
    // reading the configured names until a launch is really wanted; the drawing repeats with each
    // launch built.
    engine::Assets::Register("SkyFinish/Launch", [](Object& root) {
        RegisterFlagSprites();
        BuildLaunch(root);
    });
    engine::Assets::Register("Pieces/BalloonGate", BuildBalloonGate);
}

// The HUD object must already carry its UIMgr, because the builders write their parts into it
// without checking.
void BuildSkyFinishHud(World& w, Object* hud) {
    UIMgr* ui = hud->GetComponent<UIMgr>();
    Object* panel = w.CreateObject("AB52FinishPanel", hud->transform());
    Rect(panel)->Stretch();
    BuildCurrentScore(panel->transform(), ui);
    BuildSidePanel(panel->transform(), ui);
    BuildNewBest(panel->transform(), ui);
    ui->ab52FinishPanel = panel;
    // Switched off as a whole after its parts are in place. The height, the side bar and the best
    // mark are also off on their own, so showing one of them takes both its own switch and the
    // panel's.
    panel->SetActive(false);
    BuildPowerPanel(hud, ui);
}

} // namespace game::content
