/*
 * Builds the finish where a fan throws the character along a row of multiplier cubes, and
 * registers its two templates. BuildCubeFinish creates the row, the fan and the flight camera,
 * then wires them together: the fan's trigger receives the row and the camera, which BuildFan
 * leaves unset. The row holds no cubes yet, just the name of the cube template with the first
 * position and the step between cubes. Placement and cube sizes come from CubeFinishLayout, which
 * the visible blocks and their trigger volumes share.
 */
#include "content/CubeFinishPieces.h"

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "finish/AB34Finish.h"
#include "finish/FinishCubeRainbowAnimator.h"
#include "finish/FinishTrigger.h"
#include "finish/NewFinishCube.h"
#include "finish/NewFinishFlyTrigger.h"
#include "persistence/Const.h"

namespace game::content {
namespace {

using engine::Object;
using engine::World;
using P = engine::PrimitiveType;
using L = CubeFinishLayout;

constexpr glm::vec4 kFanBaseColor{0.24f, 0.26f, 0.3f, 1.0f};
constexpr glm::vec4 kFanRingColor{0.95f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kBladeColor{0.86f, 0.9f, 0.95f, 1.0f};
constexpr glm::vec4 kHubColor{0.9f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kPillarColor{0.93f, 0.93f, 0.96f, 1.0f};
// Dark numbers read on every cube colour and on the rainbow alike.
constexpr glm::vec4 kNumberColor{0.1f, 0.12f, 0.22f, 1.0f};
// One particle system is made per colour, so another entry here also adds another 14 pieces to
// every burst.
constexpr std::array<glm::vec4, 5> kConfettiColors{{{1.0f, 0.3f, 0.4f, 1.0f},
                                                    {1.0f, 0.85f, 0.2f, 1.0f},
                                                    {0.3f, 0.85f, 0.45f, 1.0f},
                                                    {0.3f, 0.65f, 1.0f, 1.0f},
                                                    {0.85f, 0.4f, 1.0f, 1.0f}}};
constexpr std::array<glm::vec4, 6> kRainbow{{{1.0f, 0.25f, 0.3f, 1.0f},
                                             {1.0f, 0.6f, 0.15f, 1.0f},
                                             {1.0f, 0.92f, 0.2f, 1.0f},
                                             {0.3f, 0.9f, 0.4f, 1.0f},
                                             {0.3f, 0.6f, 1.0f, 1.0f},
                                             {0.75f, 0.35f, 1.0f, 1.0f}}};
constexpr float kRainbowChangesPerSecond = 3.0f;
// The fan lifts anything that crosses the road in front of it, at any height.
constexpr glm::vec3 kFanVolume{14.0f, 40.0f, 1.5f};
// Sizes the plates and the blades alike, so the fan scales as one; the trigger volume has its own
// size above.
constexpr float kFanRadius = 3.2f;
constexpr int kFanBlades = 6;
// The cube's volume reaches a little over its top: a character dropped onto it is
// inside, one flying over the cubes before it is not.
constexpr float kLandingReach = 0.45f;
// Down to the sea under the level.
constexpr float kPillarDepth = 8.0f;
// Behind and above the flying character, looking ahead of it down the row.
constexpr glm::vec3 kFlightCameraOffset{0.0f, 4.5f, -8.0f};
// With the offset above, the line of sight drops 4 units over 12 forward, about 18 degrees down.
constexpr glm::vec3 kFlightCameraLook{0.0f, 0.5f, 4.0f};

// The world takes ownership of the material and the caller keeps a plain pointer. Each call makes
// a new one, so parts meant to share a material must share the returned pointer, as the blades do.
engine::Material* Paint(World& w, const std::string& name, const glm::vec4& color) {
    auto* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    return m;
}

// Adds a visible primitive under the parent, with position, angles and scale all local to it. It
// adds no collider; the trigger volumes are set up separately on the cube and fan objects.
engine::MeshRenderer* Part(Object& parent, const std::string& name, P type, engine::Material* material,
                           const glm::vec3& position, const glm::vec3& scale, const glm::vec3& euler = glm::vec3(0.0f)) {
    Object* o = parent.GetWorld()->CreateObject(name, parent.transform());
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(material);
    return r;
}

// World-space text on a cube face; euler turns the canvas (which faces -Z) onto it.
engine::ui::Text* FaceLabel(Object& cube, const char* name, const glm::vec3& at, const glm::vec3& euler, int fontSize) {
    World& w = *cube.GetWorld();
    Object* canvasObject = w.CreateObject(name, cube.transform());
    canvasObject->transform()->SetLocalPosition(at);
    canvasObject->transform()->SetLocalEulerAngles(euler);
    // At this scale 100 canvas units make one unit of the cube, so the width below matches the
    // cube's and the height of 200 comes to 2 units. Change the scale and the size and font sizes
    // must follow.
    canvasObject->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::RenderMode::WorldSpace;
    canvas->dynamicPixelsPerUnit = 2.0f;
    canvasObject->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({L::kCubeWidth * 100.0f, 200.0f});
    Object* textObject = w.CreateObject("Number", canvasObject->transform());
    textObject->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* text = textObject->AddComponent<engine::ui::Text>();
    // A placeholder; the returned pointer is stored on the cube so the real multiplier can be
    // written later.
    text->text = "x1.0";
    text->fontSize = fontSize;
    text->fontStyle = engine::ui::FontStyle::Bold;
    text->color = kNumberColor;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    // A number too wide for the cube runs past its edges instead of breaking onto a second line.
    text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    return text;
}

// Builds one cube around its centre. The root keeps its own scale and only the Block child is
// stretched, so the labels and the collider, which hang on the root, can use plain sizes without
// being distorted.
void BuildFinishCube(Object& root) {
    World& w = *root.GetWorld();
    auto* cube = root.AddComponent<NewFinishCube>();
    const Const::MaterialList& colours = Const::Materials().newFinishCubes;
    // The list may be empty, and front() on an empty vector is undefined, so the block then starts
    // without a material.
    engine::Material* first = colours.empty() ? nullptr : colours.front().Get();
    cube->meshRenderer = Part(root, "Block", P::Box, first, glm::vec3(0.0f), {L::kCubeWidth, L::kCubeHeight, L::kCubeDepth});
    // The centre lies half of both heights down, which puts the pillar's top exactly at the
    // block's underside and its foot kPillarDepth lower.
    Part(root, "Pillar", P::Box, Paint(w, "FinishCubePillar", kPillarColor),
         {0.0f, -(L::kCubeHeight + kPillarDepth) * 0.5f, 0.0f}, {L::kCubeWidth * 0.8f, kPillarDepth, L::kCubeDepth * 0.8f});
    // The root is the cube's centre, so its top is half a height up. The painted number floats
    // 0.01 above that, since two surfaces at the same height would flicker.
    const float top = L::kCubeHeight * 0.5f;
    // Painted on the top, where the camera behind the character reads it: each cube
    // hides most of the front face of the next one.
    cube->faceLabels.emplace_back(FaceLabel(root, "TopNumber", {0.0f, top + 0.01f, 0.0f}, {90.0f, 0.0f, 0.0f}, 130));
    // Upright above the cube: its canvas is 2 units high around 1.2, so it spans 0.2 to 2.2 over
    // the top.
    cube->multiplierText = FaceLabel(root, "MultiplierText", {0.0f, top + 1.2f, 0.0f}, glm::vec3(0.0f), 100);
    auto* volume = root.AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Raising the centre by half the reach while adding the whole reach to the height keeps the
    // bottom in place and lifts only the top, by 0.45.
    volume->center = {0.0f, kLandingReach * 0.5f, 0.0f};
    volume->size = {L::kCubeWidth, L::kCubeHeight + kLandingReach, L::kCubeDepth};
}

// Builds the plates, the turning rotor and the trigger volume, and returns the fan object. The
// caller must still give the trigger its finish and flight camera.
Object* BuildFan(Object& root) {
    World& w = *root.GetWorld();
    Object* fan = w.CreateObject("Fan", root.transform());
    fan->transform()->SetLocalPosition({0.0f, 0.0f, L::kFanAt});
    // A cylinder is two high: each layer's top (0.15, 0.22, 0.29) stands clear of the one
    // below, so the rings stay crisp from afar, and the pitched blades turn above them all.
    Part(*fan, "Base", P::Cylinder, Paint(w, "CubeFanBase", kFanBaseColor), {0.0f, 0.075f, 0.0f},
         {kFanRadius * 2.2f, 0.075f, kFanRadius * 2.2f});
    // Each disc is also narrower than the one below, 7.04, 6.56 and 6.08 across, so a rim of 0.24
    // stays visible around it.
    Part(*fan, "Ring", P::Cylinder, Paint(w, "CubeFanRing", kFanRingColor), {0.0f, 0.12f, 0.0f},
         {kFanRadius * 2.05f, 0.1f, kFanRadius * 2.05f});
    Part(*fan, "Well", P::Cylinder, Paint(w, "CubeFanWell", kFanBaseColor), {0.0f, 0.15f, 0.0f},
         {kFanRadius * 1.9f, 0.14f, kFanRadius * 1.9f});
    // The blades and hub hang on their own object so that turning it leaves the plates and the
    // trigger volume still.
    Object* rotor = w.CreateObject("Rotor", fan->transform());
    rotor->transform()->SetLocalPosition({0.0f, 0.45f, 0.0f});
    engine::Material* blade = Paint(w, "CubeFanBlade", kBladeColor);
    for (int i = 0; i < kFanBlades; ++i) {
        const float angle = 360.0f / kFanBlades * static_cast<float>(i);
        // The arm holds the heading and the blade its offset and pitch. Six blades stand 60
        // degrees apart, each 2.88 long and centred 1.6 out, so they reach from 0.16 to 3.04 from
        // the axis.
        Object* arm = w.CreateObject("Arm" + std::to_string(i), rotor->transform());
        arm->transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
        // Pitched like a propeller, so the turning reads even from straight above.
        Part(*arm, "Blade", P::Box, blade, {0.0f, 0.0f, kFanRadius * 0.5f}, {0.9f, 0.06f, kFanRadius * 0.9f},
             {0.0f, 0.0f, 18.0f});
    }
    Part(*rotor, "Hub", P::Cylinder, Paint(w, "CubeFanHub", kHubColor), glm::vec3(0.0f), {0.9f, 0.2f, 0.9f});

    auto* trigger = fan->AddComponent<NewFinishFlyTrigger>();
    trigger->fanObject = rotor;
    auto* volume = fan->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Centred at half its height, so the volume stands on the fan's base and reaches from 0 to 40.
    volume->center = {0.0f, kFanVolume.y * 0.5f, 0.0f};
    volume->size = kFanVolume;
    return fan;
}

// A burst of paper in five colours; the row moves it beside the landing cube.
engine::ParticleSystem* BuildConfetti(Object& root, const char* name) {
    World& w = *root.GetWorld();
    engine::ParticleSystem* main = nullptr;
    Object* holder = w.CreateObject(name, root.transform());
    for (std::size_t i = 0; i < kConfettiColors.size(); ++i) {
        // The first colour sits on the holder itself and the others are its children. They inherit
        // its upward turn, which is why only the first is rotated; turning the children too would
        // tip them away from it.
        Object* o = i == 0 ? holder : w.CreateObject(std::string(name) + "Paper" + std::to_string(i), holder->transform());
        // Its cone opens along +Z, turned here to shoot upwards.
        if (i == 0) o->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        // Nothing plays by itself: the burst waits to be started and then runs once.
        ps->playOnAwake = false;
        ps->looping = false;
        ps->shape = engine::ParticleSystem::Shape::Cone;
        ps->shapeAngle = 30.0f;
        ps->shapeRadius = 0.3f;
        ps->burstCount = 14;
        ps->startSpeed = 6.5f;
        ps->startSpeedRandom = 2.5f;
        ps->startSize = 0.12f;
        ps->startSizeRandom = 0.04f;
        ps->startLifetime = 2.2f;
        ps->gravityModifier = 0.3f;
        ps->startColor = kConfettiColors[i];
        // Room for four full bursts of 14 at once, 56 pieces, in each colour.
        ps->maxParticles = 60;
        // A different seed per colour (977, 1108, 1239 and so on) keeps the five from flying along
        // identical paths.
        ps->randomSeed = 977u + static_cast<std::uint32_t>(i) * 131u;
        if (i == 0) main = ps;
    }
    return main;
}

// Assembles the whole finish under the root. The row comes first because the fan's trigger needs a
// pointer to it.
void BuildCubeFinish(Object& root) {
    World& w = *root.GetWorld();
    Object* rowObject = w.CreateObject("Row", root.transform());
    auto* row = rowObject->AddComponent<AB34Finish>();
    // Must match the name registered at the end of this file, or the row cannot find its cubes.
    row->cubeTemplate = "Finishes/FinishCube";
    // A cube's origin is its centre, so half a height down puts the first cube's top level with
    // the row's origin.
    row->firstCube = {0.0f, -L::kCubeHeight * 0.5f, L::kFirstCubeAt};
    row->cubeStep = {0.0f, L::kCubeRise, L::kCubePitch};
    row->confetti1 = BuildConfetti(*rowObject, "ConfettiLeft");
    row->confetti2 = BuildConfetti(*rowObject, "ConfettiRight");

    Object* fan = BuildFan(root);
    auto* trigger = fan->GetComponent<NewFinishFlyTrigger>();
    trigger->finish = row;

    // No target is set here; the camera is just handed to the fan's trigger, which holds the only
    // link to it made in this function.
    Object* cameraObject = w.CreateObject("FlightCamera", root.transform());
    auto* camera = cameraObject->AddComponent<engine::VirtualCamera>();
    camera->Priority = 0;
    camera->followOffset = kFlightCameraOffset;
    camera->lookAtOffset = kFlightCameraLook;
    camera->binding = engine::FollowBinding::TargetYaw;
    camera->fieldOfView = 62.0f;
    trigger->flightCamera = camera;

    // One animator on the finish root serves the whole row, because it works on a single material
    // and not on separate cubes.
    auto* rainbow = root.AddComponent<FinishCubeRainbowAnimator>();
    rainbow->rainbowCubeMaterial = Const::Materials().finishCubeRainbow;
    rainbow->colors.assign(kRainbow.begin(), kRainbow.end());
    rainbow->changeSpeed = kRainbowChangesPerSecond;
}

} // namespace

// Creates the trigger without a parent and at the default position, so the caller has to place it.
FinishTrigger* BuildFinishTrigger(World& w) {
    Object* o = w.CreateObject("FinishTrigger");
    return o->AddComponent<FinishTrigger>();
}

// Both names are needed together: a CubeFinish refers to the FinishCube template by name, so
// register them before building a finish.
void RegisterCubeFinishPieces() {
    engine::Assets::Register("Finishes/FinishCube", BuildFinishCube);
    engine::Assets::Register("Finishes/CubeFinish", BuildCubeFinish);
}

} // namespace game::content
