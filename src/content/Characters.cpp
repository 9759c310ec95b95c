#include "content/Characters.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "content/SkinLooks.h"
#include "player/CameraBalloonOffset.h"
#include "player/CameraFollow.h"
#include "player/FrontWallChecker.h"
#include "player/GroundChecker.h"
#include "player/LaneFraming.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "rivals/EnemyController.h"
#include "rivals/EnemyFrontWallChecker.h"
#include "rivals/EnemyGroundChecker.h"
#include "rivals/EnemyMovementTrigger.h"
#include "rivals/EnemyPumpController.h"

namespace game::content {
namespace {

using engine::Object;
using engine::World;
using P = engine::PrimitiveType;

// --- Tuning -------------------------------------------------------------------------
// A level of 170 units takes about twenty seconds at these speeds; a full second of
// holding lifts the character well over any wall, and a balloon of one helium
// pickup clears a low one.
constexpr float kForwardSpeed = 9.0f;
constexpr float kForwardSpeedInAir = 8.0f;
constexpr float kFlySpeedUp = 9.0f;
constexpr float kFlySpeedDown = 7.0f;

// Balloon size at an empty and at a full balloon, and its colour from empty to full.
constexpr glm::vec3 kBalloonMinScale{0.55f, 0.6f, 0.55f};
constexpr glm::vec3 kBalloonMaxScale{2.1f, 2.3f, 2.1f};
const ColorGradient kBalloonGradient{{{0.0f, {0.96f, 0.26f, 0.34f, 1.0f}},
                                      {0.25f, {1.0f, 0.52f, 0.2f, 1.0f}},
                                      {0.5f, {1.0f, 0.84f, 0.22f, 1.0f}},
                                      {1.0f, {0.36f, 0.86f, 0.46f, 1.0f}}}};

// Where the balloon floats, above and beside the right hand.
constexpr glm::vec3 kBalloonAnchor{0.55f, 3.1f, -0.2f};

// Rivals run a little slower than the player, so a player who flies well pulls
// ahead; the catch-up rule keeps them in sight of one who does not.
constexpr float kRivalForwardSpeed = 8.6f;
constexpr float kRivalForwardSpeedInAir = 7.6f;
// Rivals' balloons go from lilac to violet, so they never read as the player's.
const ColorGradient kRivalBalloonGradient{{{0.0f, {0.8f, 0.7f, 0.98f, 1.0f}}, {1.0f, {0.5f, 0.25f, 0.9f, 1.0f}}}};
// A rival's balloon swells this far while the player runs the finish.
constexpr glm::vec3 kRivalBalloonMaxScaleFinish{2.6f, 2.85f, 2.6f};

// The gameplay camera: behind and above, a little wide, so that in a three-lane
// level the two rivals beside the player stay on a portrait screen. It films a
// point that follows the player only part of the way out to its lane.
constexpr glm::vec3 kMainCameraFollowOffset{0.0f, 7.0f, -12.5f};
constexpr glm::vec3 kMainCameraLookOffset{0.0f, 1.5f, 7.0f};
constexpr float kMainCameraFieldOfView = 70.0f;
// Far enough towards the lane that a player in an outer lane runs well inside the
// frame on a 20:9 screen too, with the view just wide enough that on a 9:16 screen
// the rival in the far lane stays in the picture.
constexpr float kLaneFollow = 0.4f;
constexpr glm::vec4 kCountOutline{0.08f, 0.08f, 0.2f, 0.85f};
// The ring on the road under the player: which runner is yours, in every lane.
constexpr glm::vec4 kPlayerRingColor{0.2f, 1.0f, 0.45f, 0.9f};

// Character colours that do not change with the level.
constexpr glm::vec4 kSkinColor{1.0f, 0.82f, 0.66f, 1.0f};
constexpr glm::vec4 kTrousersColor{0.2f, 0.24f, 0.36f, 1.0f};
constexpr glm::vec4 kStringColor{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kShoeColor{0.12f, 0.12f, 0.14f, 1.0f};

struct RacerLook {
    engine::Material* skin = nullptr;
    engine::Material* trousers = nullptr;
    engine::Material* shoes = nullptr;
    engine::Material* string = nullptr;
    engine::Material* sparkle = nullptr;
};

engine::Material* NewMaterial(World& w, const char* name, const glm::vec4& color,
                              engine::Material::Shader shader = engine::Material::Shader::Lit) {
    auto* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    m->shader = shader;
    return m;
}

RacerLook MakeLook(World& w) {
    RacerLook look;
    look.skin = NewMaterial(w, "RacerSkin", kSkinColor);
    look.trousers = NewMaterial(w, "RacerTrousers", kTrousersColor);
    look.shoes = NewMaterial(w, "RacerShoes", kShoeColor);
    look.string = NewMaterial(w, "BalloonString", kStringColor, engine::Material::Shader::Unlit);
    look.sparkle = NewMaterial(w, "BalloonSparkle", {1, 1, 1, 1}, engine::Material::Shader::Unlit);
    look.sparkle->transparent = true;
    return look;
}

Object* Make(World& w, const char* name, engine::Transform* parent = nullptr) {
    Object* o = w.CreateObject(name, parent);
    o->SetActive(false);
    return o;
}

engine::MeshRenderer* AddMesh(Object* o, P type, engine::Material* material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    if (material != nullptr) r->SetSharedMaterial(material);
    return r;
}

Object* MakeMesh(World& w, const std::string& name, engine::Transform* parent, P type, const glm::vec3& at,
                 const glm::vec3& scale, engine::Material* material, const glm::vec3& euler = glm::vec3(0.0f)) {
    Object* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    AddMesh(o, type, material);
    return o;
}

// A limb or head: a pivot at the joint (the pose turns it) with its mesh hanging from it.
Object* MakePart(World& w, const char* name, engine::Transform* parent, const glm::vec3& joint, P type,
                 const glm::vec3& meshOffset, const glm::vec3& meshScale, engine::Material* material) {
    Object* pivot = w.CreateObject(name, parent);
    pivot->transform()->SetLocalPosition(joint);
    MakeMesh(w, std::string(name) + "Mesh", pivot->transform(), type, meshOffset, meshScale, material);
    return pivot;
}

struct Character {
    Object* racer = nullptr;
    Object* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Renderer* body = nullptr;
    engine::Transform* hand = nullptr;
    SkinPreview_ActiveInactive* helmet = nullptr; // the worn-look switch, when it wears skins
};

// The character, standing on its track follower. The model below the racer carries
// the animator and the pose, so tweens that knock it about leave the racer's own
// placement (lane, height) alone.
void MakeModel(World& w, const RacerLook& look, engine::Transform* parent, bool wearsSkins, Character& c);

// The player wears the looks of the shop (every helmet under the head, the worn one
// shown); a rival always wears the first.
Character MakeCharacter(World& w, const RacerLook& look, const char* trackName, const char* name, bool wearsSkins) {
    Object* track = Make(w, trackName);
    track->AddComponent<engine::SplineFollower>()->SetEnabled(false);
    Character c;
    c.racer = w.CreateObject(name, track->transform());
    c.racer->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* collider = c.racer->AddComponent<engine::CapsuleCollider>();
    collider->center = {0.0f, 0.95f, 0.0f};
    collider->radius = 0.35f;
    collider->height = 1.9f;
    MakeModel(w, look, c.racer->transform(), wearsSkins, c);
    return c;
}

// The model below a racer or a showcase: animator, pose, body, head and limbs.
void MakeModel(World& w, const RacerLook& look, engine::Transform* parent, bool wearsSkins, Character& c) {
    c.model = w.CreateObject("Model", parent);
    c.animator = c.model->AddComponent<engine::Animator>();
    c.animator->SetBool("Grounded", true);
    c.animator->SetBool("Idle", true);
    c.model->AddComponent<engine::ProceduralPose>()->animator = c.animator;

    Object* bodyPivot = w.CreateObject("Body", c.model->transform());
    bodyPivot->transform()->SetLocalPosition({0.0f, 0.95f, 0.0f});
    Object* shirt = w.CreateObject("BodyMesh", bodyPivot->transform());
    shirt->transform()->SetLocalPosition({0.0f, 0.32f, 0.0f});
    shirt->transform()->SetLocalScale({0.62f, 0.42f, 0.46f});
    auto* r = shirt->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = engine::Mesh::Primitive(P::Capsule);
    r->sharedMaterials.resize(3);
    c.body = r;
    // A belt where shirt meets trousers.
    MakeMesh(w, "Belt", bodyPivot->transform(), P::Cylinder, {0.0f, 0.02f, 0.0f}, {0.6f, 0.06f, 0.44f}, look.trousers);

    engine::Transform* torso = bodyPivot->transform();
    Object* head = MakePart(w, "Head", torso, {0.0f, 0.74f, 0.0f}, P::Sphere, {0.0f, 0.26f, 0.0f}, glm::vec3(0.5f), look.skin);
    if (wearsSkins) c.helmet = BuildLooks(w, SkinType::PLAYER_HELMET, head->transform(), "HelmetLooks");
    else BuildLook(w, SkinType::PLAYER_HELMET, 0, head->transform());

    MakePart(w, "ArmL", torso, {-0.38f, 0.62f, 0.0f}, P::Capsule, {0.0f, -0.3f, 0.0f}, {0.16f, 0.3f, 0.16f}, look.skin);
    Object* armR =
        MakePart(w, "ArmR", torso, {0.38f, 0.62f, 0.0f}, P::Capsule, {0.0f, -0.3f, 0.0f}, {0.16f, 0.3f, 0.16f}, look.skin);
    Object* hand = w.CreateObject("Hand", armR->transform());
    hand->transform()->SetLocalPosition({0.0f, -0.58f, 0.0f});
    c.hand = hand->transform();

    for (const auto& [legName, x] : {std::pair{"LegL", -0.15f}, std::pair{"LegR", 0.15f}}) {
        Object* leg = MakePart(w, legName, c.model->transform(), {x, 0.95f, 0.0f}, P::Capsule, {0.0f, -0.46f, 0.0f},
                               {0.21f, 0.46f, 0.21f}, look.trousers);
        MakeMesh(w, std::string(legName) + "Shoe", leg->transform(), P::Box, {0.0f, -0.88f, 0.07f}, {0.2f, 0.12f, 0.32f},
                 look.shoes);
    }
}

engine::ParticleSystem* MakeParticles(World& w, const RacerLook& look, const char* name, engine::Transform* parent, const glm::vec3& at,
                                      const glm::vec4& color, float rate, int burst, bool looping) {
    Object* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(at);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = looping;
    ps->duration = 1.0f;
    ps->startLifetime = 0.6f;
    ps->startSpeed = 1.6f;
    ps->startSpeedRandom = 0.6f;
    ps->startSize = 0.22f;
    ps->startSizeRandom = 0.08f;
    ps->startColor = color;
    ps->colorOverLifetime = true;
    ps->endColor = {color.r, color.g, color.b, 0.0f};
    ps->rateOverTime = rate;
    ps->burstCount = burst;
    ps->maxParticles = 64;
    ps->shapeRadius = 0.3f;
    ps->material = look.sparkle;
    return ps;
}

struct Balloon {
    Object* root = nullptr;    // scaled by the pump
    Object* top = nullptr;     // where the string meets the balloon
    engine::LineRenderer* line = nullptr;
    engine::ui::Text* label = nullptr;
    engine::Material* material = nullptr;
};

// The balloon on its string, with the balloon count floating on it: the shop's looks
// for the player, the classic one for a rival; the classic body takes the fill colour.
Balloon MakeBalloon(World& w, const RacerLook& look, Character& c, const char* materialName, const glm::vec4& color, bool wearsSkins) {
    Balloon b;
    b.material = NewMaterial(w, materialName, color);
    b.root = w.CreateObject("MainBalloon", c.racer->transform());
    b.root->transform()->SetLocalPosition(kBalloonAnchor);
    b.root->transform()->SetLocalScale(kBalloonMinScale);
    if (wearsSkins) BuildLooks(w, SkinType::BALLOON, b.root->transform(), "BalloonLooks", b.material);
    else BuildLook(w, SkinType::BALLOON, 0, b.root->transform(), b.material);
    b.top = w.CreateObject("LineTopPoint", b.root->transform());
    b.top->transform()->SetLocalPosition({0.0f, -0.1f, 0.0f});

    Object* string = w.CreateObject("BalloonLine", c.racer->transform());
    b.line = string->AddComponent<engine::LineRenderer>();
    b.line->SetPositionCount(2);
    b.line->startWidth = 0.035f;
    b.line->endWidth = 0.03f;
    b.line->material = look.string;

    // The count: world-space text on the balloon's face, towards the camera behind.
    Object* canvasObject = w.CreateObject("BalloonLabel", b.root->transform());
    canvasObject->transform()->SetLocalPosition({0.0f, 0.55f, -0.56f});
    canvasObject->transform()->SetLocalScale(glm::vec3(0.006f));
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::RenderMode::WorldSpace;
    canvas->dynamicPixelsPerUnit = 2.0f;
    auto* rect = canvasObject->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({200.0f, 120.0f});
    Object* textObject = w.CreateObject("Count", canvasObject->transform());
    textObject->AddComponent<engine::ui::RectTransform>()->Stretch();
    b.label = textObject->AddComponent<engine::ui::Text>();
    b.label->text.assign(1, '1'); // not = "1": GCC 12 flags that copy in a release build
    b.label->fontSize = 90;
    b.label->fontStyle = engine::ui::FontStyle::Bold;
    b.label->alignment = engine::ui::TextAnchor::MiddleCenter;
    b.label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    // A dark rim, so the white count reads on a white, yellow or pale balloon as on a red one.
    b.label->outlineColor = kCountOutline;
    b.label->outlineWidth = 5.0f;
    return b;
}

engine::VirtualCamera* MakeVirtualCamera(World& w, const char* name, int priority, engine::Transform* follow,
                                         engine::Transform* lookAt, const glm::vec3& followOffset,
                                         const glm::vec3& lookAtOffset) {
    Object* o = Make(w, name);
    auto* vc = o->AddComponent<engine::VirtualCamera>();
    vc->Priority = priority;
    vc->Follow = follow;
    vc->LookAt = lookAt;
    vc->followOffset = followOffset;
    vc->lookAtOffset = lookAtOffset;
    o->SetActive(true);
    return vc;
}

// The movement and balloon wiring the player and a rival share: both controllers
// carry the same fields, filled from the same character parts.
template <class Racer>
void WireRacer(Racer& r, const Character& c, float forward, float inAir) {
    r.splineController = c.racer->transform()->Parent()->GetObject()->template GetComponent<engine::SplineFollower>();
    r.bodyMeshRenderer = c.body;
    r.AnimatorDefault = c.animator;
    r.Animator = c.animator;
    r.ForwardSpeed = forward;
    r.ForwardSpeedInAir = inAir;
    r.flySpeedUp = kFlySpeedUp;
    r.flySpeedDown = kFlySpeedDown;
}

template <class Racer>
void WireBalloonLine(Racer& r, const Character& c, const Balloon& b) {
    r.mainBalloon = b.root;
    r.balloonLine = b.line;
    r.lineBottomPoint = c.hand->GetObject();
    r.lineTopPoint = b.top;
    r.balloonLineStartPos = c.hand;
    r.balloonLineEndPos = b.top->transform();
}

// The sensors sit a little above the soles (ground) and at the knees in front (walls),
// so a step the height of a shin already counts as a wall.
constexpr glm::vec3 kGroundProbeLocal{0.0f, 0.15f, 0.0f};
constexpr glm::vec3 kWallProbeLocal{0.0f, 0.45f, 0.3f};

} // namespace

PlayerController* BuildPlayer(World& w) {
    const RacerLook look = MakeLook(w);
    Character c = MakeCharacter(w, look, "PlayerTrack", "Player", true);
    Object* racer = c.racer;
    engine::Transform* rt = racer->transform();
    auto* pc = racer->AddComponent<PlayerController>();
    WireRacer(*pc, c, kForwardSpeed, kForwardSpeedInAir);

    engine::Material* ringPaint = NewMaterial(w, "PlayerRing", kPlayerRingColor, engine::Material::Shader::Unlit);
    ringPaint->transparent = true;
    MakeMesh(w, "PlayerRing", rt, P::Cylinder, {0.0f, 0.03f, 0.0f}, {1.5f, 0.01f, 1.5f}, ringPaint);

    Object* ground = w.CreateObject("GroundChecker", rt);
    ground->transform()->SetLocalPosition(kGroundProbeLocal);
    pc->GroundChecker = ground->AddComponent<GroundChecker>();
    Object* front = w.CreateObject("FrontWallChecker", rt);
    front->transform()->SetLocalPosition(kWallProbeLocal);
    front->AddComponent<FrontWallChecker>();

    Balloon b = MakeBalloon(w, look, c, "PlayerBalloon", kBalloonGradient.Evaluate(0.0f), true);
    WireBalloonLine(*pc, c, b);
    Object* offset = w.CreateObject("CameraBalloonOffset", b.root->transform());
    offset->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    offset->AddComponent<CameraBalloonOffset>();

    auto* pump = racer->AddComponent<PumpController>();
    pump->balloon = b.root;
    pump->balloonMaterial = b.material;
    pump->balloonGradient = kBalloonGradient;
    pump->balloonMinScale = kBalloonMinScale;
    pump->balloonMaxScale = kBalloonMaxScale;
    pump->balloonHpText = b.label;

    // Effects: helium puffs while the touch inflates, the upgrade bursts, the bolt's
    // crackle around the body and the sky-finish flight's streak.
    engine::Transform* balloonRoot = b.root->transform();
    pc->balloonPS1 = MakeParticles(w, look, "BalloonPS1", balloonRoot, {0.0f, -0.1f, 0.0f}, {1, 1, 1, 0.9f}, 18, 0, true);
    pc->balloonPS2 = MakeParticles(w, look, "BalloonPS2", balloonRoot, {0.0f, 0.6f, 0.0f}, {0.8f, 0.95f, 1, 0.8f}, 10, 0, true);
    pc->balloonUpgradePS1 = MakeParticles(w, look, "BalloonUpgradePS1", balloonRoot, {0, 0.5f, 0}, {1, 0.9f, 0.3f, 1}, 0, 30, false);
    pc->balloonUpgradePS2 = MakeParticles(w, look, "BalloonUpgradePS2", rt, {0, 1, 0}, {0.5f, 1, 0.6f, 1}, 0, 24, false);
    pc->lightningBoltPS = MakeParticles(w, look, "LightningBoltPS", rt, {0, 1, 0}, {1, 0.95f, 0.3f, 1}, 40, 0, true);
    pc->finishAB52PS = MakeParticles(w, look, "FinishAB52PS", rt, {0, 0.3f, 0}, {1, 1, 1, 0.9f}, 30, 0, true);
    Object* trailObject = w.CreateObject("FinishAB52Trail", rt);
    trailObject->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->time = 0.6f;
    trail->startWidth = 0.6f;
    trail->startColor = {1, 1, 1, 0.8f};
    trail->material = look.sparkle;
    pc->finishAB52Trail = trail;
    trailObject->SetActive(false);

    // What the gameplay camera films: beside the racer, on its track follower.
    Object* framing = w.CreateObject("CameraFollow", rt->Parent());
    auto* lane = framing->AddComponent<LaneFraming>();
    lane->character = rt;
    lane->laneFollow = kLaneFollow;
    framing->AddComponent<CameraFollow>();
    engine::Transform* ft = framing->transform();

    // The main camera leads; the finish cameras wait at 0 and the upgrade close-up
    // takes over for a moment when an upgrade is bought.
    pc->mainVirtualCamera =
        MakeVirtualCamera(w, "MainVirtualCamera", 1, ft, ft, kMainCameraFollowOffset, kMainCameraLookOffset);
    pc->mainVirtualCamera->fieldOfView = kMainCameraFieldOfView;
    pc->finishEntranceVirtualCamera =
        MakeVirtualCamera(w, "FinishEntranceVirtualCamera", 0, rt, rt, {5.0f, 3.5f, -6.0f}, {0, 1.2f, 2});
    // Given its targets on every level load (and dropped when the character dies).
    pc->finishJumpVirtualCamera = MakeVirtualCamera(w, "FinishJumpVirtualCamera", 0, nullptr, nullptr, {0, 2, -12}, {0, 0, 0});
    pc->upgradeVirtualCamera = MakeVirtualCamera(w, "UpgradeVirtualCamera", 0, rt, rt, {1.5f, 2.2f, 4.0f}, {0, 1.4f, 0});

    rt->Parent()->GetObject()->SetActive(true);
    return pc;
}

EnemyController* BuildRival(World& w, const char* trackName, const char* name) {
    const RacerLook look = MakeLook(w);
    Character c = MakeCharacter(w, look, trackName, name, false);
    Object* racer = c.racer;
    engine::Transform* rt = racer->transform();
    auto* rival = racer->AddComponent<EnemyController>();
    WireRacer(*rival, c, kRivalForwardSpeed, kRivalForwardSpeedInAir);

    // The player's sensors, in the same places.
    Object* ground = w.CreateObject("EnemyGroundChecker", rt);
    ground->transform()->SetLocalPosition(kGroundProbeLocal);
    auto* groundChecker = ground->AddComponent<EnemyGroundChecker>();
    groundChecker->enemyController = rival;
    rival->enemyGroundChecker = groundChecker;
    Object* front = w.CreateObject("EnemyFrontWallChecker", rt);
    front->transform()->SetLocalPosition(kWallProbeLocal);
    front->AddComponent<EnemyFrontWallChecker>()->enemyController = rival;

    const std::string balloonName = std::string(name) + "Balloon";
    Balloon b = MakeBalloon(w, look, c, balloonName.c_str(), kRivalBalloonGradient.Evaluate(0.0f), false);
    // Only the player's balloon counts out loud.
    b.label->GetObject()->SetActive(false);
    WireBalloonLine(*rival, c, b);

    auto* pump = racer->AddComponent<EnemyPumpController>();
    pump->balloon = b.root;
    pump->balloonMaterial = b.material;
    pump->balloonGradient = kRivalBalloonGradient;
    pump->balloonMinScale = kBalloonMinScale;
    pump->balloonMaxScale = kBalloonMaxScale;
    pump->balloonMaxScaleFinish = kRivalBalloonMaxScaleFinish;
    pump->balloonHpText = b.label;
    rival->enemyPumpController = pump;

    engine::Transform* balloonRoot = b.root->transform();
    rival->balloonPS1 = MakeParticles(w, look, "BalloonPS1", balloonRoot, {0.0f, -0.1f, 0.0f}, {1, 1, 1, 0.9f}, 18, 0, true);
    rival->balloonPS2 = MakeParticles(w, look, "BalloonPS2", balloonRoot, {0.0f, 0.6f, 0.0f}, {0.9f, 0.85f, 1, 0.8f}, 10, 0, true);
    rival->lightningBoltPS = MakeParticles(w, look, "LightningBoltPS", rt, {0, 1, 0}, {1, 0.95f, 0.3f, 1}, 40, 0, true);
    rival->finishAB52PS = MakeParticles(w, look, "FinishAB52PS", rt, {0, 0.3f, 0}, {1, 1, 1, 0.9f}, 30, 0, true);
    Object* trailObject = w.CreateObject("FinishAB52Trail", rt);
    trailObject->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->time = 0.6f;
    trail->startWidth = 0.6f;
    trail->startColor = {1, 1, 1, 0.8f};
    trail->material = look.sparkle;
    rival->finishAB52Trail = trail;
    trailObject->SetActive(false);
    return rival;
}

ShowcaseCharacter BuildShowcaseCharacter(World& w, engine::Transform* parent, engine::Material* shirt) {
    const RacerLook look = MakeLook(w);
    Character c;
    MakeModel(w, look, parent, true, c);
    auto* body = static_cast<engine::SkinnedMeshRenderer*>(c.body);
    for (auto& slot : body->sharedMaterials) slot = shirt != nullptr ? shirt : look.trousers;
    return ShowcaseCharacter{c.model, c.animator, c.helmet};
}

void RegisterRivalTriggerTemplates() {
    // A lane's worth of volume, tall enough to catch a rival in the air; level
    // files place them as lane elements so each rival meets its own.
    struct Kind {
        const char* name;
        EnemyMovementTriggerType type;
        float dragTime;
        bool skippable;
    };
    static constexpr Kind kKinds[] = {
        {"Pieces/EnemyDrag", EnemyMovementTriggerType::DRAG, 0.6f, false},
        {"Pieces/EnemyDragLong", EnemyMovementTriggerType::DRAG, 1.1f, false},
        {"Pieces/EnemyDragSkippable", EnemyMovementTriggerType::DRAG, 0.6f, true},
        {"Pieces/EnemyRelease", EnemyMovementTriggerType::TOUCH_UP, 0.0f, false},
    };
    for (const Kind& k : kKinds) {
        engine::Assets::Register(k.name, [k](Object& root) {
            auto* box = root.AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->center = {0.0f, 4.0f, 0.0f};
            box->size = {3.0f, 8.0f, 1.0f};
            auto* trigger = root.AddComponent<EnemyMovementTrigger>();
            trigger->type = k.type;
            trigger->dragTime = k.dragTime;
            trigger->RandomlyDisabled = k.skippable;
        });
    }
}

} // namespace game::content
