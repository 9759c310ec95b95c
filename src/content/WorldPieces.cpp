/*
 * Builds the pieces that levels are made of (road, walls, pickups, hazards, doors, movers and
 * scenery) out of coloured primitive shapes. RegisterWorldPieces ties asset names to builder
 * functions. A builder receives the piece's root object, hangs shapes under it and adds a gameplay
 * component, most often with a collider as well. Where the component drives something, the builder
 * then hands it pointers to the children, colliders or particle systems concerned. Sizes are local
 * to the root, with y = 0 at the road's surface and the racer coming from the -z side. The small
 * helpers at the top do the repeated work of creating materials, shapes and colliders.
 */
#include "content/WorldPieces.h"

#include <memory>
#include <string>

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
#include "finish/SecretLevel.h"
#include "game/Decorations.h"
#include "persistence/Const.h"
#include "player/TutorialTrigger.h"
#include "world/GroundPieces.h"
#include "world/Obstacles.h"
#include "world/Pickups.h"

namespace game::content {
namespace {

using engine::Object;
using engine::World;
using P = engine::PrimitiveType;

// --- Looks and tuning ---------------------------------------------------------------
// Hazards are hot colours, pickups bright and cool, walls a solid brick so that a
// player reads "fly over it" at a glance.
constexpr glm::vec4 kWallColor{0.82f, 0.33f, 0.26f, 1.0f};
constexpr glm::vec4 kWallCapColor{0.98f, 0.93f, 0.86f, 1.0f};
constexpr glm::vec4 kHeliumColor{0.98f, 0.36f, 0.62f, 1.0f};
constexpr glm::vec4 kStringColor{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kGoldColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kBoltColor{1.0f, 0.92f, 0.15f, 1.0f};
constexpr glm::vec4 kSteelColor{0.72f, 0.75f, 0.8f, 1.0f};
constexpr glm::vec4 kDarkSteelColor{0.28f, 0.3f, 0.34f, 1.0f};
constexpr glm::vec4 kLavaColor{1.0f, 0.38f, 0.08f, 1.0f};
constexpr glm::vec4 kLavaGlowColor{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kDangerRed{0.9f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kMineColor{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kPadColor{0.3f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 kDoorColor{0.55f, 0.38f, 0.9f, 1.0f};
constexpr glm::vec4 kFrameColor{0.35f, 0.22f, 0.6f, 1.0f};
constexpr glm::vec4 kMoverColor{0.2f, 0.6f, 0.95f, 1.0f};
constexpr glm::vec4 kPitColor{0.04f, 0.06f, 0.14f, 1.0f};
constexpr glm::vec4 kRailColor{0.95f, 0.95f, 0.98f, 1.0f};
constexpr glm::vec4 kWindowColor{0.45f, 0.75f, 0.95f, 1.0f};

// A wall is a lane wide and a little taller than a standing racer.
constexpr glm::vec3 kWallSize{3.2f, 2.2f, 0.6f};
constexpr glm::vec3 kSawSpeed{0.0f, 540.0f, 0.0f};
constexpr float kDoorInterval = 3.0f;
constexpr float kMoverHeight = 2.5f;
constexpr float kMoverSeconds = 2.0f;
// A gap's pit reaches this far below the road; the racer is lost once its feet pass
// the pit's top.
constexpr float kPitTop = -1.0f;
constexpr float kPitDepth = 6.0f;

// Makes a new material on each call, even for a name used before. The world takes ownership
// through the unique_ptr and the returned pointer is a plain reference to it, so builders paint
// once and pass the same pointer to several parts.
engine::Material* Paint(World& w, const std::string& name, const glm::vec4& color) {
    auto* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    return m;
}

// The material is set as shared: parts given the same pointer show the same material, so changing
// its colour later changes them together.
engine::MeshRenderer* Mesh(Object* o, P type, engine::Material* material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(material);
    return r;
}

// Adds a visible shape and no collider, so a part can't be touched until a volume is added to it
// or to the root. Position, angles (in degrees) and scale are local to the parent, so a scaled
// parent also stretches its parts and their offsets.
Object* Part(Object& parent, const std::string& name, P type, engine::Material* material, const glm::vec3& position,
             const glm::vec3& scale, const glm::vec3& euler = glm::vec3(0.0f)) {
    Object* o = parent.GetWorld()->CreateObject(name, parent.transform());
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    Mesh(o, type, material);
    return o;
}

// C has to be a collider type with an isTrigger field. With `trigger` true the volume reports
// overlaps without blocking; with false it is solid.
template <class C>
C* Volume(Object& o, bool trigger) {
    auto* c = o.AddComponent<C>();
    c->isTrigger = trigger;
    return c;
}

// Centre and size are in the object's own space and follow its scale. On a scaled part, a size of
// 1 therefore fits the box shape exactly: the wall's body becomes 3.2 by 2.2 by 0.6. On a root,
// the size is written out in full.
engine::BoxCollider* BoxVolume(Object& o, const glm::vec3& center, const glm::vec3& size, bool trigger) {
    auto* c = Volume<engine::BoxCollider>(o, trigger);
    c->center = center;
    c->size = size;
    return c;
}

// Creates a one-shot effect that stays silent until something plays it, as both playOnAwake and
// looping are off. It sits at the parent's origin, so callers lift it to the model's height
// afterwards.
engine::ParticleSystem* Burst(Object& parent, const char* name, const glm::vec4& color, float speed, float size) {
    Object* o = parent.GetWorld()->CreateObject(name, parent.transform());
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->startColor = color;
    ps->colorOverLifetime = true;
    // Same colour with zero alpha, so particles fade out without changing hue.
    ps->endColor = {color.r, color.g, color.b, 0.0f};
    ps->startSpeed = speed;
    ps->startSpeedRandom = speed * 0.4f;
    ps->startSize = size;
    ps->startLifetime = 0.6f;
    ps->maxParticles = 80;
    return ps;
}

// --- The road ------------------------------------------------------------------------------

// One stretch of road, its top at the track. Level files scale it to the road's
// width and the stretch's length; the selector dresses it for the track variant.
void BuildGround(Object& root) {
    World& w = *root.GetWorld();
    const Const::MaterialsRecord& m = Const::Materials();
    // The box is centred half a unit down, so it spans y -1 to 0 and its top stays at the track.
    Object* slab = Part(root, "Slab", P::Box, m.groundABBig.Get(), {0, -0.5f, 0}, {1.2f, 1.0f, 1.0f});
    slab->tag = "Ground";
    // The collider goes on the slab, which carries the "Ground" tag, and takes its size from the
    // slab's scale. The skirt, rails and windows get none and are for show.
    BoxVolume(*slab, glm::vec3(0.0f), glm::vec3(1.0f), false);
    // The level's own colour shows on the road's sides, under the slab.
    Part(root, "Skirt", P::Box, m.ground.Get(), {0, -1.3f, 0}, {1.1f, 0.6f, 1.0f});
    engine::Material* rail = Paint(w, "GroundRail", kRailColor);
    engine::Material* window = Paint(w, "GroundWindow", kWindowColor);
    // The selector gets the rails and windows of both variants. Its fields are filled after
    // AddComponent returns, so code that runs inside AddComponent can't rely on them.
    auto* sel = root.AddComponent<GroundABSelector>();
    sel->mainGroundObject = slab;
    sel->mainGroundMR = slab->GetComponent<engine::MeshRenderer>();
    // The normal rails' inner faces are at 0.5, the edge of a slab one unit wide. The AB rails
    // start at 0.605, just clear of the 1.2 wide slab built above, whose edge is at 0.6.
    sel->leftRailNormal = Part(root, "LeftRailNormal", P::Box, rail, {-0.52f, -0.5f, 0}, {0.04f, 1, 1});
    sel->rightRailNormal = Part(root, "RightRailNormal", P::Box, rail, {0.52f, -0.5f, 0}, {0.04f, 1, 1});
    sel->leftRailAB = Part(root, "LeftRailAB", P::Box, rail, {-0.62f, -0.5f, 0}, {0.03f, 1, 1});
    sel->rightRailAB = Part(root, "RightRailAB", P::Box, rail, {0.62f, -0.5f, 0}, {0.03f, 1, 1});
    sel->windowGobNormal = Part(root, "WindowNormal", P::Box, window, {0, -0.45f, -0.5f}, {0.6f, 0.35f, 0.02f});
    // Set 0.001 further forward than the normal window, so that their front faces (-0.511 and
    // -0.51) don't share a plane.
    sel->windowGobAB = Part(root, "WindowAB", P::Box, window, {0, -0.5f, -0.501f}, {0.8f, 0.4f, 0.02f});
    root.AddComponent<Ground>();
}

// A wall across one lane: tagged as ground, so it stuns a racer that runs into it
// and carries one that lands on it.
void BuildWall(Object& root) {
    World& w = *root.GetWorld();
    // Lifting the body by half its height puts its foot on the road: centre 1.1, from 0 to 2.2.
    Object* body = Part(root, "WallBody", P::Box, Paint(w, "Wall", kWallColor), {0, kWallSize.y * 0.5f, 0}, kWallSize);
    body->tag = "Ground";
    BoxVolume(*body, glm::vec3(0.0f), glm::vec3(1.0f), false);
    // The cap spans y 2.2 to 2.3 and overhangs the body by 0.05 on its sides. It has no collider,
    // so the solid top of the wall stays at 2.2.
    Part(root, "WallCap", P::Box, Paint(w, "WallCap", kWallCapColor), {0, kWallSize.y + 0.05f, 0},
         {kWallSize.x + 0.1f, 0.1f, kWallSize.z + 0.1f});
    // Once the camera is upon it, the wall fades so the racer stays in view.
    root.AddComponent<ObstacleHider>();
    // Brick courses on the face the racer sees.
    engine::Material* mortar = Paint(w, "WallMortar", kWallCapColor * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    // Three lines at the quarter heights 0.55, 1.1 and 1.65; i = 0 and i = 4 would fall on the
    // foot and under the cap. At z -0.31 and 0.02 deep, they lie directly on the front face at
    // -0.3.
    for (int i = 1; i < 4; ++i)
        Part(root, "Course" + std::to_string(i), P::Box, mortar, {0, kWallSize.y * static_cast<float>(i) / 4.0f, -0.31f},
             {kWallSize.x, 0.04f, 0.02f});
}

// --- Pickups --------------------------------------------------------------------------------

void BuildHelium(Object& root) {
    World& w = *root.GetWorld();
    Part(root, "Balloon", P::Sphere, Paint(w, "Helium", kHeliumColor), {0, 1.4f, 0}, {0.7f, 0.8f, 0.7f});
    Part(root, "Knot", P::Cone, Paint(w, "HeliumKnot", kHeliumColor * 0.8f), {0, 0.98f, 0}, {0.12f, 0.1f, 0.12f});
    Part(root, "String", P::Cylinder, Paint(w, "HeliumString", kStringColor), {0, 0.55f, 0}, {0.02f, 0.42f, 0.02f});
    // The trigger reaches from y 0.7 to 1.9, a little beyond the balloon itself, so a near miss
    // still touches it. The string hangs mostly below it.
    auto* c = Volume<engine::SphereCollider>(root, true);
    c->center = {0, 1.3f, 0};
    c->radius = 0.6f;
    root.AddComponent<Helium>();
}

void BuildGem(Object& root) {
    World& w = *root.GetWorld();
    // The model is a child of its own, so turning it leaves the trigger on the root alone.
    Object* model = Part(root, "Model", P::Gem, Paint(w, "Gem", kGemColor), {0, 1.0f, 0}, glm::vec3(0.55f));
    auto* spin = model->AddComponent<GemAnimation>();
    spin->isRotating = true;
    spin->rotationSpeed = 120.0f;
    auto* c = Volume<engine::SphereCollider>(root, true);
    c->center = {0, 1.0f, 0};
    c->radius = 0.5f;
    auto* gem = root.AddComponent<GemCollectible>();
    gem->model = model;
    gem->collider = c;
    // The bursts hang on the root and not on the model, so whatever is done to the model's
    // transform doesn't carry over to them.
    gem->ps1 = Burst(root, "Flash", {1, 1, 1, 1}, 0.5f, 0.6f);
    gem->ps2 = Burst(root, "Sparkles", kGemColor, 4.0f, 0.15f);
    gem->ps1->transform()->SetLocalPosition({0, 1.0f, 0});
    gem->ps2->transform()->SetLocalPosition({0, 1.0f, 0});
}

void BuildKey(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* gold = Paint(w, "KeyGold", kGoldColor);
    // An empty node that holds the key's shapes, so they turn and scale as one. Their offsets are
    // multiplied by 1.5: the bow at 0.35 ends up at 1.2 + 0.525 = 1.725 above the road.
    Object* model = w.CreateObject("Model", root.transform());
    model->transform()->SetLocalPosition({0, 1.2f, 0});
    model->transform()->SetLocalScale(glm::vec3(1.5f));
    Part(*model, "Bow", P::Cylinder, gold, {0, 0.35f, 0}, {0.45f, 0.06f, 0.45f}, {90, 0, 0});
    // Slightly thicker than the bow (0.07 against 0.06), so the dark disc shows on both faces
    // instead of being buried inside.
    Part(*model, "Hole", P::Cylinder, Paint(w, "KeyHole", kMineColor), {0, 0.35f, 0}, {0.2f, 0.07f, 0.2f}, {90, 0, 0});
    Part(*model, "Shaft", P::Box, gold, {0, -0.15f, 0}, {0.1f, 0.75f, 0.08f});
    Part(*model, "Tooth1", P::Box, gold, {0.12f, -0.42f, 0}, {0.16f, 0.08f, 0.08f});
    Part(*model, "Tooth2", P::Box, gold, {0.1f, -0.26f, 0}, {0.12f, 0.07f, 0.08f});
    // Unlike the gem, the key sets no rotationSpeed, so it turns at the default of GemAnimation.
    model->AddComponent<GemAnimation>()->isRotating = true;
    auto* c = Volume<engine::SphereCollider>(root, true);
    c->center = {0, 1.2f, 0};
    c->radius = 0.6f;
    auto* key = root.AddComponent<KeyCollectible>();
    key->model = model;
    key->collider = c;
    key->ps = Burst(root, "Sparkles", kGoldColor, 5.0f, 0.2f);
    key->ps->transform()->SetLocalPosition({0, 1.2f, 0});
}

void BuildBolt(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* yellow = Paint(w, "Bolt", kBoltColor);
    // A zig-zag of three slanted bars, about as tall as a racer.
    Part(root, "Upper", P::Box, yellow, {0.2f, 1.95f, 0}, {0.26f, 0.85f, 0.18f}, {0, 0, -25});
    Part(root, "Middle", P::Box, yellow, {0.0f, 1.4f, 0}, {0.7f, 0.22f, 0.18f}, {0, 0, 10});
    Part(root, "Lower", P::Box, yellow, {-0.17f, 0.85f, 0}, {0.26f, 0.9f, 0.18f}, {0, 0, -25});
    // The trigger covers y 0.8 to 2.0, while the bars reach from about 0.4 to 2.4, so the tips of
    // the bolt lie outside it.
    auto* c = Volume<engine::SphereCollider>(root, true);
    c->center = {0, 1.4f, 0};
    c->radius = 0.6f;
    root.AddComponent<LightningBolt>();
}

// --- Ground hazards ----------------------------------------------------------------------------

void BuildSaw(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* steel = Paint(w, "SawSteel", kSteelColor);
    Part(root, "Slot", P::Box, Paint(w, "SawSlot", kDarkSteelColor), {0, 0.03f, 0}, {1.8f, 0.06f, 0.3f});
    // Rising out of its slot and facing the racer, the blade turns about its own axle.
    Object* holder = w.CreateObject("Holder", root.transform());
    // The tilt and the spin are kept on separate nodes. The holder stands the disc upright once,
    // and the blade below it turns about its own y axis, the axis of kSawSpeed. On a single node,
    // the spin and the tilt would have to share one set of angles.
    holder->transform()->SetLocalPosition({0, 0.3f, 0});
    holder->transform()->SetLocalEulerAngles({90, 0, 0});
    Object* blade = w.CreateObject("Blade", holder->transform());
    Part(*blade, "Disc", P::Cylinder, steel, glm::vec3(0.0f), {1.3f, 0.05f, 1.3f});
    Part(*blade, "Hub", P::Cylinder, Paint(w, "SawHub", kDangerRed), glm::vec3(0.0f), {0.3f, 0.08f, 0.3f});
    for (int i = 0; i < 8; ++i) {
        // The teeth are centred 0.66 from the axle, on the rim of the disc (radius 0.65). The
        // extra 45 degrees of yaw makes a corner of each square tooth point outwards: tooth 0 sits
        // on the x axis with yaw 45, tooth 1 on the diagonal with yaw 90.
        const float a = glm::radians(45.0f * static_cast<float>(i));
        Part(*blade, "Tooth" + std::to_string(i), P::Box, steel, {std::cos(a) * 0.66f, 0, std::sin(a) * 0.66f},
             {0.18f, 0.04f, 0.18f}, {0, 45.0f * static_cast<float>(i) + 45.0f, 0});
    }
    // The trigger belongs to the root, so it doesn't spin with the blade. It is wider than the
    // blade (2.8) and ends at y 0.8, so a racer higher than that passes over.
    BoxVolume(root, {0, 0.4f, 0}, {2.8f, 0.8f, 1.2f}, true);
    auto* saw = root.AddComponent<ObstacleSaw>();
    saw->rotationModel = blade->transform();
    saw->rotationSpeed = kSawSpeed;
}

void BuildLava(Object& root) {
    World& w = *root.GetWorld();
    // The pool's top is at 0.045, just above the road, so the two surfaces don't flicker through
    // each other.
    Part(root, "Pool", P::Box, Paint(w, "Lava", kLavaColor), {0, 0.02f, 0}, {3.2f, 0.05f, 4.0f});
    engine::Material* glow = Paint(w, "LavaGlow", kLavaGlowColor);
    const glm::vec3 bubbles[] = {{-0.9f, 0.05f, -1.2f}, {0.7f, 0.05f, -0.3f}, {-0.2f, 0.05f, 0.9f}, {1.0f, 0.05f, 1.4f}};
    for (int i = 0; i < 4; ++i) Part(root, "Bubble" + std::to_string(i), P::Sphere, glow, bubbles[i], {0.35f, 0.12f, 0.35f});
    // Same footprint as the pool and 0.6 tall, so a racer whose body stays above that height
    // crosses unharmed by this trigger.
    BoxVolume(root, {0, 0.3f, 0}, {3.2f, 0.6f, 4.0f}, true);
    root.AddComponent<ObstacleLava>();
}

void BuildFanGround(Object& root) {
    World& w = *root.GetWorld();
    Part(root, "Grate", P::Box, Paint(w, "FanGrate", kDarkSteelColor), {0, 0.02f, 0}, {3.0f, 0.05f, 3.0f});
    Object* fan = w.CreateObject("Fan", root.transform());
    fan->transform()->SetLocalPosition({0, 0.08f, 0});
    engine::Material* blade = Paint(w, "FanBlade", kSteelColor);
    // Each bar runs through the hub and sticks out on both sides, so four bars at 0, 45, 90 and
    // 135 degrees look like eight blades. They hang under the fan node, whose transform is what
    // the obstacle component receives.
    for (int i = 0; i < 4; ++i)
        Part(*fan, "Blade" + std::to_string(i), P::Box, blade, glm::vec3(0.0f), {2.4f, 0.03f, 0.35f},
             {0, 45.0f * static_cast<float>(i), 0});
    Part(*fan, "Hub", P::Cylinder, Paint(w, "FanHub", kDangerRed), glm::vec3(0.0f), {0.4f, 0.06f, 0.4f});
    BoxVolume(root, {0, 0.3f, 0}, {3.0f, 0.6f, 3.0f}, true);
    root.AddComponent<ObstacleGround>()->FanObject = fan->transform();
}

// --- Deadly obstacles ------------------------------------------------------------------------------

void BuildSpikedPole(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* red = Paint(w, "PoleRed", kDangerRed);
    engine::Material* white = Paint(w, "PoleWhite", kWallCapColor);
    // Band centres are at 0.4, 1.2, 2.0, 2.8 and 3.6, red first and last. The step of 0.8 is twice
    // the y scale, since the cylinder shape is two units tall; the bands then meet and fill y 0 to
    // 4. A change to their number or height also needs a change to the capsule below.
    for (int i = 0; i < 5; ++i)
        Part(root, "Band" + std::to_string(i), P::Cylinder, i % 2 == 0 ? red : white, {0, 0.4f + 0.8f * i, 0},
             {0.35f, 0.4f, 0.35f});
    engine::Material* steel = Paint(w, "PoleSpike", kSteelColor);
    for (int i = 0; i < 4; ++i) {
        // Spike rows at 0.8, 1.6, 2.4 and 3.2, the joints between bands. They point to the front,
        // left and right; the back, which the approaching racer doesn't see, has none.
        const float y = 0.8f + 0.8f * static_cast<float>(i);
        Part(root, "SpikeF" + std::to_string(i), P::Cone, steel, {0, y, -0.3f}, {0.14f, 0.3f, 0.14f}, {-90, 0, 0});
        Part(root, "SpikeL" + std::to_string(i), P::Cone, steel, {-0.3f, y, 0}, {0.14f, 0.3f, 0.14f}, {0, 0, 90});
        Part(root, "SpikeR" + std::to_string(i), P::Cone, steel, {0.3f, y, 0}, {0.14f, 0.3f, 0.14f}, {0, 0, -90});
    }
    // A capsule of height 4 centred at 2 matches the pole from the road to its top.
    auto* c = Volume<engine::CapsuleCollider>(root, true);
    c->center = {0, 2.0f, 0};
    c->radius = 0.4f;
    c->height = 4.0f;
    root.AddComponent<SpikedPoleObstacle>();
}

void BuildDeathObstacle(Object& root) {
    World& w = *root.GetWorld();
    Part(root, "Mine", P::Sphere, Paint(w, "Mine", kMineColor), {0, 1.2f, 0}, glm::vec3(1.0f));
    engine::Material* red = Paint(w, "MineSpike", kDangerRed);
    // `dirs` and `eulers` go together by index: angles i turn a cone, which points up by default,
    // towards direction i. For example, -90 about z turns up into +x for entry 0. A new spike
    // needs an entry in both lists and a higher loop count.
    const glm::vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const glm::vec3 eulers[] = {{0, 0, -90}, {0, 0, 90}, {0, 0, 0}, {180, 0, 0}, {90, 0, 0}, {-90, 0, 0}};
    for (int i = 0; i < 6; ++i)
        Part(root, "Spike" + std::to_string(i), P::Cone, red, glm::vec3(0, 1.2f, 0) + dirs[i] * 0.6f, {0.25f, 0.35f, 0.25f},
             eulers[i]);
    // A radius of 0.7 goes past the ball (0.5) and the middle of the spikes (0.6), so the spikes
    // count as part of the mine.
    auto* c = Volume<engine::SphereCollider>(root, true);
    c->center = {0, 1.2f, 0};
    c->radius = 0.7f;
    root.AddComponent<DeathObstacle>();
}

// The pit under a gap, one unit long and wide: the level file stretches it.
void BuildDeathZone(Object& root) {
    World& w = *root.GetWorld();
    // The plate is 0.1 thick and centred 0.05 below kPitTop, which puts its visible top exactly at
    // -1.
    Part(root, "Pit", P::Box, Paint(w, "Pit", kPitColor), {0, kPitTop - 0.05f, 0}, {1.0f, 0.1f, 1.0f});
    // Centred at -1 - 3 = -4 and 6 tall, the trigger spans y -7 to -1. Length and width are 1 so
    // that the root's x and z scale give the gap's size. A y scale other than 1 would also move
    // the top away from kPitTop.
    BoxVolume(root, {0, kPitTop - kPitDepth * 0.5f, 0}, {1.0f, kPitDepth, 1.0f}, true);
    root.AddComponent<DeathZone>();
}

// --- Moving parts ---------------------------------------------------------------------------------

void BuildJumpPad(Object& root) {
    World& w = *root.GetWorld();
    Part(root, "Base", P::Box, Paint(w, "PadBase", kDarkSteelColor), {0, 0.05f, 0}, {2.0f, 0.1f, 2.0f});
    // The spring's local z points up: stretching its z scale lifts it.
    Object* spring = w.CreateObject("Spring", root.transform());
    spring->transform()->SetLocalPosition({0, 0.1f, 0});
    spring->transform()->SetLocalEulerAngles({-90, 0, 0});
    // The cylinder is turned to lie along the spring's z axis and shifted by its half length,
    // 0.01, so its lower end rests on the spring's origin. Stretching z then grows it upwards
    // only: a scale of 10 makes it reach 0.2 instead of 0.02.
    Part(*spring, "Coil", P::Cylinder, Paint(w, "PadSpring", kSteelColor), {0, 0, 0.01f}, {0.6f, 0.01f, 0.6f}, {90, 0, 0});
    // The platform is a sibling of the spring, not its child, so stretching the spring doesn't
    // distort it. The pad component therefore gets both transforms.
    Object* platform = Part(root, "Platform", P::Box, Paint(w, "Pad", kPadColor), {0, 0.2f, 0}, {1.8f, 0.12f, 1.8f});
    BoxVolume(root, {0, 0.5f, 0}, {1.8f, 1.0f, 1.8f}, true);
    auto* pad = root.AddComponent<JumpPadObstacle>();
    pad->JumpPlatform = platform->transform();
    pad->Spring = spring->transform();
}

// Two doorways side by side, each a lane wide; the doorway that is shut blocks like
// a wall.
void BuildDoors(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* leaf = Paint(w, "Door", kDoorColor);
    engine::Material* frame = Paint(w, "DoorFrame", kFrameColor);
    constexpr float kWay = 2.0f, kHeight = 2.6f;
    Part(root, "Lintel", P::Box, frame, {0, kHeight + 0.15f, 0}, {2 * kWay + 0.6f, 0.3f, 0.4f});
    // The posts stand at the outer edges and in the middle, -2, 0 and 2, so the two doorways share
    // the middle one.
    for (float x : {-kWay, 0.0f, kWay})
        Part(root, "Post" + std::to_string(static_cast<int>(x)), P::Box, frame, {x, kHeight * 0.5f, 0}, {0.2f, kHeight, 0.4f});
    auto* doors = root.AddComponent<Doors>();
    doors->Interval = kDoorInterval;
    // A leaf turns about its hinge; its panel reaches half a doorway along its local x.
    auto makeLeaf = [&](const char* name, float hingeX, float yaw) {
        // The hinge is an empty node at the edge of the doorway, so that turning it swings the
        // panel about that edge and not about the panel's centre.
        Object* hinge = w.CreateObject(name, root.transform());
        hinge->transform()->SetLocalPosition({hingeX, 0, 0});
        hinge->transform()->SetLocalEulerAngles({0, yaw, 0});
        Part(*hinge, std::string(name) + "Panel", P::Box, leaf, {kWay * 0.25f, kHeight * 0.5f, 0},
             {kWay * 0.5f - 0.05f, kHeight - 0.1f, 0.12f});
        return hinge->transform();
    };
    // A yaw of 180 makes the right-hand leaf of a pair reach back towards -x. In the left doorway,
    // the leaf hinged at -2 covers about -1.98 to -1.03 and the one hinged at 0 covers -0.03 to
    // -0.98, so together they close it.
    doors->LeftDoorLeft = makeLeaf("LeftDoorLeft", -kWay, 0);
    doors->LeftDoorRight = makeLeaf("LeftDoorRight", 0, 180);
    doors->RightDoorLeft = makeLeaf("RightDoorLeft", 0, 0);
    doors->RightDoorRight = makeLeaf("RightDoorRight", kWay, 180);
    // The leaves have no colliders; these separate boxes do the blocking. The object stays at the
    // root's origin and the offset is in the collider's centre: with x = -1 and a width of 2, the
    // left box fills -2 to 0.
    auto blocker = [&](const char* name, float x) {
        Object* o = w.CreateObject(name, root.transform());
        o->tag = "Ground";
        return BoxVolume(*o, {x, kHeight * 0.5f, 0}, {kWay, kHeight, 0.3f}, false);
    };
    doors->LeftCollider = blocker("LeftDoorway", -kWay * 0.5f);
    doors->RightCollider = blocker("RightDoorway", kWay * 0.5f);
}

void BuildMover(Object& root, MoveLinear::Direction dir, const glm::vec3& size) {
    World& w = *root.GetWorld();
    // The solid body and its stripe are children of the root that carries MoveLinear, so moving
    // the root takes the look and the collider along together.
    Object* body = Part(root, "MoverBody", P::Box, Paint(w, "Mover", kMoverColor), {0, size.y * 0.5f, 0}, size);
    body->tag = "Ground";
    BoxVolume(*body, glm::vec3(0.0f), glm::vec3(1.0f), false);
    Part(root, "MoverStripe", P::Box, Paint(w, "MoverStripe", kWallCapColor), {0, size.y * 0.5f, -size.z * 0.5f - 0.01f},
         {size.x, 0.15f, 0.02f});
    auto* m = root.AddComponent<MoveLinear>();
    // The direction comes from the caller, while distance and duration are the same for both
    // movers, so changing those constants affects the wall and the block alike.
    m->dir = dir;
    m->movementHeight = kMoverHeight;
    m->duration = kMoverSeconds;
}

// Invisible, across the road: on the first level the character waits here for the
// player's first touch.
void BuildTutorialTrigger(Object& root) {
    // Has a collider but no shape, which is why it can't be seen. It stands on the road, 12 wide
    // and 3 tall, to catch the racer in whichever lane it runs.
    BoxVolume(root, {0, 1.5f, 0}, {12.0f, 3.0f, 0.5f}, true);
    root.AddComponent<TutorialTrigger>();
}

// A secret level's own scenery: the ordinary backdrop goes away while it exists
// (SecretLevel) and towering violet crystals stand far off both sides of the road
// under the bare night-blue sky. Nothing here can be touched.
void BuildSecretLevel(Object& root) {
    World& w = *root.GetWorld();
    engine::Material* crystal = Paint(w, "SecretCrystal", {0.55f, 0.25f, 0.95f, 1});
    engine::Material* glow = Paint(w, "SecretGlow", {0.95f, 0.55f, 1.0f, 1});
    // Spires alternate between left and right and follow the road from z 20 to 400. `x` keeps them
    // at least 24 from the middle, and `turn` is a yaw in degrees that varies their look.
    const struct {
        float x, z, height, width, turn;
    } spires[] = {{-26, 20, 38, 5, 20},   {28, 60, 46, 6, -15},  {-34, 120, 52, 7, 35}, {30, 170, 34, 5, 10},
                  {-24, 220, 44, 6, -25}, {36, 280, 56, 8, 30},  {-30, 340, 40, 5, 5},  {26, 400, 48, 6, -30}};
    int i = 0;
    for (const auto& s : spires) {
        const std::string n = std::to_string(i++);
        // The foot is sunk 4 units below the root so that no gap shows under it. The first spire,
        // 38 tall, is centred at 15 and spans -4 to 34.
        Part(root, "Spire" + n, P::Box, crystal, {s.x, s.height / 2 - 4, s.z}, {s.width, s.height, s.width}, {0, s.turn, 0});
        // The tip is a cube centred half its side above the spire's top: for the first, side 3.5
        // and centre 34 + 1.75. Tilted onto a corner it reaches lower than half its side, so it
        // sinks into the spire and leaves no gap.
        Part(root, "Tip" + n, P::Box, glow, {s.x, s.height - 4 + s.width * 0.35f, s.z}, {s.width * 0.7f, s.width * 0.7f, s.width * 0.7f},
             {45, s.turn, 45});
    }
    root.AddComponent<SecretLevel>();
}

} // namespace

// The strings are the names by which pieces are asked for, so renaming one here also means
// changing whatever uses it, level files included. The registered functions take the root alone.
void RegisterWorldPieces() {
    engine::Assets::Register("Pieces/SecretLevel", BuildSecretLevel);
    engine::Assets::Register("Pieces/TutorialTrigger", BuildTutorialTrigger);
    engine::Assets::Register("Pieces/Ground", BuildGround);
    engine::Assets::Register("Pieces/Wall", BuildWall);
    engine::Assets::Register("Pieces/Helium", BuildHelium);
    engine::Assets::Register("Pieces/Gem", BuildGem);
    engine::Assets::Register("Pieces/KeyCollectible", BuildKey);
    engine::Assets::Register("Pieces/LightningBolt", BuildBolt);
    engine::Assets::Register("Pieces/Saw", BuildSaw);
    engine::Assets::Register("Pieces/Lava", BuildLava);
    engine::Assets::Register("Pieces/FanGround", BuildFanGround);
    engine::Assets::Register("Pieces/SpikedPole", BuildSpikedPole);
    engine::Assets::Register("Pieces/DeathObstacle", BuildDeathObstacle);
    engine::Assets::Register("Pieces/DeathZone", BuildDeathZone);
    engine::Assets::Register("Pieces/JumpPad", BuildJumpPad);
    engine::Assets::Register("Pieces/Doors", BuildDoors);
    // BuildMover needs a direction and a size as well, so these two entries wrap it in lambdas
    // that fix both. This one is a lane-wide wall, 1.2 tall, that moves with Direction::Up.
    engine::Assets::Register("Pieces/MovingWall", [](Object& root) {
        BuildMover(root, MoveLinear::Direction::Up, {kWallSize.x, 1.2f, kWallSize.z});
    });
    // Narrower than a lane (1.4 against 3.2) but as tall as a wall, and moved with
    // Direction::Right.
    engine::Assets::Register("Pieces/MovingBlock", [](Object& root) {
        BuildMover(root, MoveLinear::Direction::Right, {1.4f, kWallSize.y, kWallSize.z});
    });
}

} // namespace game::content
