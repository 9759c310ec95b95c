/*
 * Builds in code what the player sees around the end of a level: the rankings board, the failed
 * dialog and its red fade, the scene where balloons gather above a dancer's platform, and the
 * strip of level squares. The builders create the objects and store references to them in the
 * component that runs each screen; the failed dialog is registered as a template instead of being
 * placed in the scene. Several of those links rest on child order and object names set in the
 * small helpers, so a change there reaches the panels too.
 */
#include "content/EndScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/SkyFinishPieces.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIBuild.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "screens/FailPanel.h"
#include "screens/LevelFailedDialog.h"
#include "screens/ProgressionPanel.h"
#include "screens/ProgressionRender.h"
#include "screens/WorldRankingsPanel.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonBaseEventTrigger.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using engine::World;
using P = engine::PrimitiveType;
using namespace engine::ui;

// --- Rankings board -------------------------------------------------------------
constexpr glm::vec4 kBoardColor{0.09f, 0.11f, 0.22f, 0.96f};
constexpr glm::vec4 kBoardEdge{0.27f, 0.36f, 0.72f, 1.0f};
constexpr glm::vec4 kRowColor{0.17f, 0.21f, 0.40f, 1.0f};
constexpr glm::vec4 kRowAltColor{0.14f, 0.17f, 0.34f, 1.0f};
constexpr glm::vec4 kPlayerRowColor{1.0f, 0.74f, 0.18f, 1.0f};
constexpr glm::vec4 kPlayerRowEdge{1.0f, 0.95f, 0.70f, 1.0f};
constexpr glm::vec4 kRankColor{0.72f, 0.78f, 1.0f, 1.0f};
constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kTitleColor{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kDarkText{0.22f, 0.13f, 0.02f, 1.0f};
// Nine rows put row 4 at the centre of the list. At 150 units each they take 1350 units, and
// whatever exceeds the viewport is clipped.
constexpr int kBoardRows = 9;
constexpr float kRowHeight = 150.0f;
// Taken out of the row height, not added to it: rows step by 150 units and their backgrounds are
// 150 - 14 = 136 tall.
constexpr float kRowGap = 14.0f;
constexpr float kHeaderHeight = 120.0f;
// The longest nickname a player can type, in characters.
constexpr int kNicknameLimit = static_cast<int>(Storage::kMaxNicknameLength);

// --- Failed dialog ----------------------------------------------------------------
constexpr glm::vec4 kPanelColor{0.11f, 0.13f, 0.25f, 0.97f};
constexpr glm::vec4 kFailTitle{1.0f, 0.42f, 0.40f, 1.0f};
constexpr glm::vec4 kVideoColor{0.96f, 0.55f, 0.18f, 1.0f};
constexpr glm::vec4 kRetryColor{0.42f, 0.46f, 0.58f, 1.0f};

// --- Progression scene ------------------------------------------------------------
// Far from every track, so the level never shows in its camera and it never shows
// in the level's.
constexpr glm::vec3 kSceneOrigin{4000.0f, 0.0f, 0.0f};
constexpr int kBalloonPool = 110;
constexpr float kBalloonSize = 1.15f;
constexpr float kTopHeight = 9.0f;
// Relative to the wrapper. The camera stands 27 units in front of the platform, and the scenery
// lies beyond the platform at positive Z, ending in the wall at 26.
constexpr glm::vec3 kCameraOffset{0.0f, 5.5f, -27.0f};

// --- Level strip ------------------------------------------------------------------
constexpr int kStripEntries = 5;
constexpr float kSquare = 86.0f;
constexpr float kSquareGap = 108.0f;

RectTransform* Rect(Object* o) {
    auto* r = o->GetComponent<RectTransform>();
    return r != nullptr ? r : o->AddComponent<RectTransform>();
}

// For decoration only: with raycasts off, an icon or backdrop can't take the tap meant for a
// button under it. Anything that must be pressed goes through CreateImage instead.
Image* Picture(Transform* parent, const std::string& name, const char* sprite, glm::vec4 color, glm::vec2 size,
               glm::vec2 at = {0, 0}) {
    Image* i = CreateImage(parent, name, sprite, color, size, at);
    i->raycastTarget = false;
    return i;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, glm::vec4 color, glm::vec2 box,
            glm::vec2 at, TextAnchor align = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Bold) {
    Text* t = CreateText(parent, name, text, size, color, box, at, align, style);
    t->raycastTarget = false;
    return t;
}

// The name takes what rank and flag (on the left) and the gems (on the right) leave.
constexpr float kNameFrom = 340.0f;
constexpr float kGemsSpace = 250.0f;
// A row 1000 units wide leaves 1000 - 340 - 250 = 410 for the name. Rows must be wider than 590,
// or nothing is left for it.
float NameWidth(float rowWidth) { return rowWidth - kNameFrom - kGemsSpace; }
// Measured from the row's middle: for a width of 1000 it is -500 + 340 + 205 = 45, so the name
// runs from -160 to 250 and stops where the gem space begins.
float NameCentre(float rowWidth) { return -rowWidth / 2 + kNameFrom + NameWidth(rowWidth) / 2; }

// A row's pieces, left to right: rank, flag, name, gems. The player's row takes its
// name from the input field instead of a label of its own.
WorldRankingsEntry* MakeRow(Transform* parent, const std::string& name, float width, float y, bool player) {
    World& w = *parent->GetWorld();
    Object* row = CreateUIObject(w, name, parent, {width, kRowHeight}, {0, y});
    auto* entry = row->AddComponent<WorldRankingsEntry>();
    entry->rt = Rect(row);
    Transform* t = row->transform();
    const glm::vec4 back = player ? kPlayerRowColor : kRowColor;
    // Made first so that it lies behind the background, 6 units larger on each side. It also
    // shifts the children by one: child 0 is the glow in the player's row, but the background in a
    // plain row.
    if (player) Picture(t, "Glow", "RoundedRect", kPlayerRowEdge, {width + 12, kRowHeight - kRowGap + 12});
    Picture(t, "Background", "RoundedRect", back, {width, kRowHeight - kRowGap});
    const float left = -width / 2;
    const glm::vec4 textColor = player ? kDarkText : glm::vec4(1.0f);
    // The box covers 30 to 230 units from the row's left edge, clear of the flag's rim at 246. A
    // long rank shrinks towards size 26 rather than running into the flag.
    entry->positionText = Label(t, "Position", "", 46, player ? kDarkText : kRankColor, {200, 100}, {left + 130, 0});
    entry->positionText->resizeTextForBestFit = true;
    entry->positionText->resizeTextMinSize = 26;
    entry->positionText->resizeTextMaxSize = 46;
    Picture(t, "FlagEdge", "White", {0, 0, 0, 0.35f}, {78, 54}, {left + 285, 0});
    entry->flagIcon = Picture(t, "Flag", "White", glm::vec4(1.0f), {72, 48}, {left + 285, 0});
    if (!player) {
        Text* nick = Label(t, "Nickname", "", 42, textColor, {NameWidth(width), 56}, {NameCentre(width), 0}, TextAnchor::MiddleLeft,
                           FontStyle::Normal);
        nick->richText = false;
        nick->resizeTextForBestFit = true;
        nick->resizeTextMinSize = 24;
        nick->resizeTextMaxSize = 42;
        entry->nicknameText = nick;
    }
    Picture(t, "GemIcon", "Gem", kGemColor, {54, 54}, {width / 2 - 60, 0});
    // Right-aligned, the number ends 90 units from the row's right edge, just short of the icon
    // that starts at 87. Its box begins at 240, within the 250 that kGemsSpace keeps free.
    entry->gemsText = Label(t, "Gems", "", 44, textColor, {150, 100}, {width / 2 - 165, 0}, TextAnchor::MiddleRight);
    return entry;
}

// The background comes from CreateImage because it must receive the tap, while the text is made
// through Label and lets it pass. No action is attached; the caller adds one to the trigger. An
// empty label leaves the face bare for the caller to fill.
ButtonBase* MakeButton(Transform* parent, const std::string& name, const std::string& label, glm::vec4 color, glm::vec2 size,
                       glm::vec2 at, int fontSize) {
    Image* bg = CreateImage(parent, name, "RoundedRect", color, size, at);
    Object* o = bg->GetObject();
    o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    button->gobToScale = o;
    button->imageToGrey = bg;
    if (!label.empty()) Label(bg->transform(), "Label", label, fontSize, glm::vec4(1.0f), size, {0, 0});
    return button;
}

// The world takes ownership of the material; the returned pointer is for wiring only and must not
// be deleted.
engine::Material* NewMaterial(World& w, const std::string& name, glm::vec4 color) {
    engine::Material* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    return m;
}

// Sets the material as shared, so meshes given the same one change together when it is recoloured.
// The material may be null, which is what the balloon pool passes when a colour list is
// configured.
Object* Mesh(World& w, const std::string& name, Transform* parent, P type, glm::vec3 at, glm::vec3 scale, engine::Material* m,
             glm::vec3 euler = glm::vec3(0.0f)) {
    Object* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(m);
    return o;
}

// The dancer: a racer built from primitives with the parts the pose layer moves.
engine::Animator* MakeDancer(World& w, Transform* parent) {
    engine::Material* skin = NewMaterial(w, "DancerSkin", {1.0f, 0.80f, 0.64f, 1});
    engine::Material* shirt = NewMaterial(w, "DancerShirt", {0.20f, 0.55f, 0.95f, 1});
    engine::Material* trousers = NewMaterial(w, "DancerTrousers", {0.18f, 0.20f, 0.32f, 1});
    engine::Material* helmet = NewMaterial(w, "DancerHelmet", {1.0f, 0.35f, 0.35f, 1});
    Object* model = w.CreateObject("Dancer", parent);
    model->transform()->SetLocalEulerAngles({0, 180, 0}); // facing the camera
    auto* animator = model->AddComponent<engine::Animator>();
    model->AddComponent<engine::ProceduralPose>()->animator = animator;
    // Body, head and limbs are empty pivots placed at the joints, with the visible meshes hung off
    // them. Turning a pivot therefore swings the part about its joint instead of about its own
    // middle.
    Object* body = w.CreateObject("Body", model->transform());
    body->transform()->SetLocalPosition({0, 0.95f, 0});
    Mesh(w, "BodyMesh", body->transform(), P::Capsule, {0, 0.32f, 0}, {0.62f, 0.42f, 0.46f}, shirt);
    Object* head = w.CreateObject("Head", body->transform());
    head->transform()->SetLocalPosition({0, 0.74f, 0});
    Mesh(w, "HeadMesh", head->transform(), P::Sphere, {0, 0.26f, 0}, glm::vec3(0.5f), skin);
    Mesh(w, "Helmet", head->transform(), P::Sphere, {0, 0.36f, -0.02f}, {0.58f, 0.42f, 0.6f}, helmet);
    for (const auto& [name, x] : {std::pair{"ArmL", -0.38f}, std::pair{"ArmR", 0.38f}}) {
        Object* arm = w.CreateObject(name, body->transform());
        arm->transform()->SetLocalPosition({x, 0.62f, 0});
        Mesh(w, std::string(name) + "Mesh", arm->transform(), P::Capsule, {0, -0.3f, 0}, {0.16f, 0.3f, 0.16f}, skin);
    }
    // Legs hang from the model, not from the body, so the torso can bob or lean without dragging
    // the feet along. Their pivots share the body's height of 0.95.
    for (const auto& [name, x] : {std::pair{"LegL", -0.15f}, std::pair{"LegR", 0.15f}}) {
        Object* leg = w.CreateObject(name, model->transform());
        leg->transform()->SetLocalPosition({x, 0.95f, 0});
        Mesh(w, std::string(name) + "Mesh", leg->transform(), P::Capsule, {0, -0.46f, 0}, {0.21f, 0.46f, 0.21f}, trousers);
    }
    return animator;
}

// One world's scenery in front of the coloured wall: hills, towers, dunes, peaks
// or clouds, so each world reads differently at a glance.
Object* MakeBackdrop(World& w, Transform* parent, int world) {
    Object* bg = w.CreateObject("BG" + std::to_string(world), parent);
    Transform* t = bg->transform();
    auto mat = [&](const char* n, glm::vec4 c) { return NewMaterial(w, std::string("Progression") + n + std::to_string(world), c); };
    // Worlds 0 to 3 have cases of their own and any other index gets the sky scenery, so a world
    // added later shows clouds until it has a case.
    switch (world) {
    case 0: { // meadow hills
        engine::Material* hill = mat("Hill", {0.36f, 0.74f, 0.36f, 1});
        engine::Material* far = mat("FarHill", {0.55f, 0.84f, 0.52f, 1});
        for (int i = 0; i < 5; ++i)
            Mesh(w, "FarHill" + std::to_string(i), t, P::Sphere, {-40.0f + 20.0f * i, -9, 22}, {26, 14, 4}, far);
        for (int i = 0; i < 4; ++i)
            Mesh(w, "Hill" + std::to_string(i), t, P::Sphere, {-30.0f + 20.0f * i, -11, 16}, {24, 12, 4}, hill);
        break;
    }
    case 1: { // city towers
        engine::Material* tower = mat("Tower", {0.42f, 0.46f, 0.62f, 1});
        engine::Material* lit = mat("Window", {1.0f, 0.92f, 0.55f, 1});
        const float heights[] = {14, 22, 10, 26, 16, 12, 20, 9};
        for (int i = 0; i < 8; ++i) {
            // The centre is raised by half the height so that every tower stands on -8: a height
            // of 14 is centred at -1 and spans -8 to 6.
            const float h = heights[i], x = -35.0f + 10.0f * static_cast<float>(i);
            Mesh(w, "Tower" + std::to_string(i), t, P::Box, {x, -8 + h / 2, 20}, {7, h, 3}, tower);
            // One row of light per full 4 units: a height of 14 gives three, at -6, -2 and 2. They
            // sit at Z 18.4 because the tower's front face is at 18.5, and further back they would
            // vanish inside it.
            for (int k = 0; k < static_cast<int>(h / 4); ++k)
                Mesh(w, "Window" + std::to_string(i) + "_" + std::to_string(k), t, P::Box, {x, -6.0f + 4.0f * k, 18.4f},
                     {4, 1.2f, 0.2f}, lit);
        }
        break;
    }
    case 2: { // desert dunes and a pyramid
        engine::Material* sand = mat("Sand", {0.93f, 0.76f, 0.45f, 1});
        engine::Material* stone = mat("Stone", {0.82f, 0.62f, 0.36f, 1});
        Mesh(w, "Pyramid", t, P::Box, {-16, -8, 23}, {11, 11, 6}, stone, {0, 0, 45});
        for (int i = 0; i < 4; ++i) Mesh(w, "Dune" + std::to_string(i), t, P::Sphere, {-34.0f + 22.0f * i, -11, 17}, {28, 9, 4}, sand);
        break;
    }
    case 3: { // snowy peaks
        engine::Material* rock = mat("Rock", {0.55f, 0.60f, 0.72f, 1});
        engine::Material* snow = mat("Snow", {0.96f, 0.98f, 1.0f, 1});
        for (int i = 0; i < 4; ++i) {
            const float x = -30.0f + 20.0f * static_cast<float>(i), h = i % 2 == 0 ? 16.0f : 22.0f;
            Mesh(w, "Peak" + std::to_string(i), t, P::Box, {x, -10, 22}, {h, h, 4}, rock, {0, 0, 45});
            // The cap is a smaller box turned the same way and set 0.5 nearer the camera. For h =
            // 16 its tip reaches about 1.9 and covers the rock's tip at about 1.3.
            Mesh(w, "Cap" + std::to_string(i), t, P::Box, {x, -10 + h * 0.52f, 21.5f}, {h * 0.32f, h * 0.32f, 4}, snow, {0, 0, 45});
        }
        break;
    }
    default: { // sky high: clouds and a moon
        engine::Material* cloud = mat("Cloud", {1, 1, 1, 1});
        engine::Material* moon = mat("Moon", {1.0f, 0.96f, 0.80f, 1});
        Mesh(w, "Moon", t, P::Sphere, {20, 14, 22}, glm::vec3(7), moon);
        const glm::vec3 clouds[] = {{-26, -6, 18}, {-10, -9, 18}, {10, -7, 18}, {28, -10, 18}, {-18, 10, 20}};
        for (int i = 0; i < 5; ++i) {
            Mesh(w, "Cloud" + std::to_string(i), t, P::Sphere, clouds[i], {12, 5, 3}, cloud);
            Mesh(w, "CloudTop" + std::to_string(i), t, P::Sphere, clouds[i] + glm::vec3(2, 2, 0), {7, 5, 3}, cloud);
        }
        break;
    }
    }
    return bg;
}

// Where the i-th balloon settles: a round bunch that grows outwards as balloons
// are added, the first ones at its heart. Directions come from a fixed hash of the
// index, so the bunch looks the same every time.
glm::vec3 ClusterSpot(int i) {
    // Scrambles the bits of its input and scales the low 24 of them to 0..1, both ends included. A
    // float holds 24-bit integers exactly, so the conversion before the division loses nothing.
    auto unit = [](std::uint32_t x) {
        x ^= x >> 16;
        x *= 0x7FEB352Du;
        x ^= x >> 15;
        x *= 0x846CA68Bu;
        x ^= x >> 16;
        return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
    };
    const auto k = static_cast<std::uint32_t>(i);
    // Using 3i + 1 and 3i + 2 gives each balloon two inputs that no other balloon shares. Evenly
    // spread heights combined with evenly spread angles cover a sphere evenly, without crowding at
    // the poles.
    const float y = 2.0f * unit(k * 3 + 1) - 1.0f;
    const float a = 6.2831853f * unit(k * 3 + 2);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    // The cube root lets the volume grow in step with the number of balloons, which keeps the
    // bunch about equally dense: the radius is 1.09 for the first, 2.19 for the eighth and 5.23
    // for the last of the pool. Adding 1 avoids a radius of zero.
    const float r = kBalloonSize * 0.95f * std::cbrt(static_cast<float>(i + 1));
    // The ball is squeezed in height and depth and lifted by 0.3 r, so it reaches from -0.5 r to
    // 1.1 r and sits mostly above the point it is centred on.
    return {std::cos(a) * ring * r, y * r * 0.8f + r * 0.3f, std::sin(a) * ring * r * 0.7f};
}

void BuildFailedDialog(Object& root) {
    auto* dialog = root.AddComponent<LevelFailedDialog>();
    Rect(&root)->Stretch();
    root.AddComponent<CanvasGroup>();
    Transform* r = root.transform();
    Picture(r, "PanelEdge", "RoundedRect", {0.86f, 0.30f, 0.32f, 1}, {896, 1076});
    Image* panel = CreateImage(r, "Panel", "RoundedRect", kPanelColor, {880, 1060});
    Transform* p = panel->transform();
    Label(p, "Title", "LEVEL FAILED", 96, kFailTitle, {820, 140}, {0, 410});
    // The popped balloon: a limp grey skin on its string, with the burst around it.
    Picture(p, "Burst", "Star", {1.0f, 0.42f, 0.40f, 0.30f}, {360, 360}, {0, 130});
    Picture(p, "String", "White", {0.85f, 0.85f, 0.9f, 1}, {8, 150}, {0, 20});
    // A simple image stretches the whole disc to 170 x 200, which gives an oval instead of a pill
    // with straight sides.
    Picture(p, "Balloon", "Circle", {0.62f, 0.64f, 0.72f, 1}, {170, 200}, {0, 150})->type = Image::Type::Simple;
    Picture(p, "Tear", "Cross", {0.11f, 0.13f, 0.25f, 1}, {80, 80}, {0, 160});
    dialog->messageText = Label(p, "Message", "Skip this level or try again.", 48, {0.86f, 0.88f, 1.0f, 1}, {800, 150},
                                {0, -110}, TextAnchor::MiddleCenter, FontStyle::Normal);

    ButtonBase* skip = MakeButton(p, "SkipLevelButton", "", kVideoColor, {600, 160}, {0, -280}, 0);
    Picture(skip->transform(), "VideoIcon", "RoundedRectSmall", glm::vec4(1.0f), {90, 64}, {-200, 0});
    Picture(skip->transform(), "PlayMark", "Triangle", kVideoColor, {34, 34}, {-197, 0})->transform()->SetLocalEulerAngles({0, 0, -90});
    Label(skip->transform(), "Label", "SKIP LEVEL", 62, glm::vec4(1.0f), {420, 150}, {60, 0});
    skip->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, dialog, &LevelFailedDialog::SkipLevelClicked);

    ButtonBase* retry = MakeButton(p, "NoThanksButton", "TRY AGAIN", kRetryColor, {420, 110}, {0, -440}, 50);
    retry->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, dialog, &LevelFailedDialog::NoThanksClicked);
    dialog->noThanksButton = retry->GetObject();
}

} // namespace

WorldRankingsPanel* BuildWorldRankingsBoard(Transform* parent, glm::vec2 size, glm::vec2 position, bool withTitle) {
    RegisterFlagSprites();
    World& w = *parent->GetWorld();
    Object* board = CreateUIObject(w, "WorldRankingsPanel", parent, size, position);
    Transform* b = board->transform();
    Picture(b, "BoardEdge", "RoundedRect", kBoardEdge, size + glm::vec2(14.0f));
    Picture(b, "Board", "RoundedRect", kBoardColor, size);
    const float header = withTitle ? kHeaderHeight : 0.0f;
    if (withTitle) Label(b, "Title", "WORLD RANKING", 64, kTitleColor, {size.x - 60, header}, {0, size.y / 2 - header / 2 - 10});

    // A titled board of 900 x 1200 gets a viewport of 860 x 1040 centred at -50, so it spans -570
    // to 470. The title's box fills 470 to 590 right above it, and 30 units stay free at the foot.
    // Without a title the margin is 20 all round.
    const glm::vec2 viewSize{size.x - 40, size.y - header - 40};
    const float viewY = withTitle ? -header / 2 + 10 : 0.0f;
    Object* view = CreateUIObject(w, "Viewport", b, viewSize, {0, viewY});
    view->AddComponent<RectMask2D>();
    Object* list = CreateUIObject(w, "Entries", view->transform(), viewSize, {0, 0});
    const float rowWidth = viewSize.x - 30;
    auto* panel = board->AddComponent<WorldRankingsPanel>();
    // Only the plain rows go under this list. The player's row becomes a child of the viewport, so
    // moving the list doesn't carry it along, and being made later it draws over the other rows.
    panel->entriesParent = list->transform();
    for (int i = 0; i < kBoardRows; ++i) {
        // Row 0 is at the top: y is 600 for i = 0, 0 for i = 4 and -600 for i = 8.
        const float y = (static_cast<float>(kBoardRows - 1) / 2.0f - static_cast<float>(i)) * kRowHeight;
        WorldRankingsEntry* row = MakeRow(list->transform(), "Entry" + std::to_string(i), rowWidth, y, false);
        // Darkens every second row. Child 0 is the background only because plain rows have no
        // glow; another picture added before it in MakeRow would be tinted instead.
        if (i % 2 == 1) row->GetObject()->transform()->GetChild(0)->GetObject()->GetComponent<Image>()->color = kRowAltColor;
    }

    // The player's row starts at the foot of the board and climbs into its slot.
    WorldRankingsEntry* player = MakeRow(view->transform(), "PlayerEntry", rowWidth, -viewSize.y / 2 + kRowHeight / 2 + 6, true);
    InputField* field = CreateInputField(player->transform(), "NicknameInput", {NameWidth(rowWidth) + 10, 100},
                                         {NameCentre(rowWidth), 0},
                                         "Your name", 42);
    field->characterLimit = kNicknameLimit;
    field->GetComponent<Image>()->color = {1, 1, 1, 0.35f};
    if (Text* t = field->textComponent.Get()) {
        t->color = kDarkText;
        t->fontStyle = FontStyle::Bold;
        // A long name shrinks to stay on its line inside the field.
        t->horizontalOverflow = HorizontalWrapMode::Wrap;
        t->Rect()->SetSizeDelta({NameWidth(rowWidth) - 20, 44});
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 16;
        t->resizeTextMaxSize = 42;
    }
    // Connected to the end of editing, so the panel handles a finished name rather than every
    // keystroke.
    field->onEndEdit.AddListener(panel, &WorldRankingsPanel::OnPlayerNicknameEdited);
    // The entry's nickname label is the field's own text component, so the row and the field draw
    // the name in one place.
    player->nicknameText = field->textComponent.Get();
    panel->playerEntry = player;
    panel->playerNicknameInputField = field;
    // Looked up by the name MakeRow gives the icon, so the two strings have to change together.
    panel->gemsAnimationTarget = player->transform()->Find("GemIcon");

    // Bursts at both ends of the player's row when it lands.
    for (const float x : {-rowWidth / 2 + 40, rowWidth / 2 - 40}) {
        // Parented to the board rather than to the player's row or the viewport, so the bursts
        // stay at the board's mid height while the row climbs, and the viewport's mask doesn't
        // enclose them.
        Object* burst = w.CreateObject(x < 0 ? "PlayerParticlesL" : "PlayerParticlesR", b);
        burst->transform()->SetLocalPosition({x, 0, 0});
        auto* ps = burst->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->startColor = kPlayerRowColor;
        ps->startSpeed = 300.0f;
        ps->startSize = 18.0f;
        ps->startLifetime = 0.6f;
        ps->gravityModifier = 40.0f;
        panel->playerParticles.emplace_back(ps);
    }
    // Called last, once entriesParent is set and all the rows exist under it.
    panel->FindEntries();
    return panel;
}

// The root stays inactive until every reference is assigned. All that is visible, the camera
// included, hangs under the wrapper, so hiding the wrapper removes the whole scene at once while
// the ProgressionRender component on the root stays active and can show it again.
ProgressionRender* BuildProgressionScene(World& w) {
    Object* root = w.CreateObject("ProgressionRender");
    root->SetActive(false);
    root->transform()->SetLocalPosition(kSceneOrigin);
    Object* wrapper = w.CreateObject("Wrapper", root->transform());
    Transform* wt = wrapper->transform();

    engine::Material* wall = NewMaterial(w, "ProgressionBgColor", {0.45f, 0.76f, 1.0f, 1});
    Mesh(w, "BgWall", wt, P::Box, {0, 5, 26}, {140, 90, 1}, wall);
    std::vector<engine::Ref<Object>> bgs;
    for (int i = 0; i < ProgressionRender::kWorldCount; ++i) bgs.emplace_back(MakeBackdrop(w, wt, i));

    engine::Material* grass = NewMaterial(w, "ProgressionGrass", {0.40f, 0.80f, 0.36f, 1});
    engine::Material* earth = NewMaterial(w, "ProgressionEarth", {0.55f, 0.38f, 0.24f, 1});
    engine::Material* rope = NewMaterial(w, "ProgressionRope", {0.95f, 0.95f, 0.95f, 1});
    rope->shader = engine::Material::Shader::Unlit;

    Object* platform = w.CreateObject("Platform", wt);
    platform->transform()->SetLocalPosition({0, 0, 0});
    Mesh(w, "Turf", platform->transform(), P::Cylinder, {0, -0.15f, 0}, {6.5f, 0.3f, 6.5f}, grass);
    Mesh(w, "Rock", platform->transform(), P::Sphere, {0, -1.3f, 0}, {6.0f, 2.8f, 6.0f}, earth);
    Mesh(w, "Tip", platform->transform(), P::Sphere, {0, -2.6f, 0}, {2.8f, 2.2f, 2.8f}, earth);
    Object* bottom = w.CreateObject("BottomPoint", platform->transform());
    bottom->transform()->SetLocalPosition({1.6f, 0.0f, 0.6f});
    Mesh(w, "Stake", bottom->transform(), P::Cylinder, {0, 0.25f, 0}, {0.16f, 0.5f, 0.16f}, earth);
    engine::Animator* dancer = MakeDancer(w, platform->transform());

    Object* top = w.CreateObject("TopPoint", wt);
    top->transform()->SetLocalPosition({0.8f, kTopHeight, 0.3f});
    // Sits on the wrapper so the rope hides with the scene. No points are set here; its two ends
    // are handed over as topPoint and bottomPoint.
    auto* line = wrapper->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = 0.08f;
    line->material = rope;

    auto* render = root->AddComponent<ProgressionRender>();
    render->wrapper = wrapper;
    render->platform = platform;
    render->lineRenderer = line;
    render->topPoint = top;
    render->bottomPoint = bottom;
    render->playerAnimator = dancer;
    render->bgs = std::move(bgs);
    render->bgColorMat = wall;
    render->bgColors = {{0.50f, 0.80f, 1.0f, 1}, {0.98f, 0.70f, 0.52f, 1}, {1.0f, 0.70f, 0.60f, 1},
                        {0.70f, 0.80f, 0.98f, 1}, {0.28f, 0.22f, 0.52f, 1}};

    const Const::MaterialList& colours = Const::Materials().balloonsAndAdditionalBallons;
    // Made only when the configured list is empty, and then all balloons share this one pink
    // material. Otherwise it stays null and the balloons are built without a material.
    engine::Material* fallback = colours.empty() ? NewMaterial(w, "ProgressionBalloon", {1, 0.35f, 0.45f, 1}) : nullptr;
    for (int i = 0; i < kBalloonPool; ++i) {
        Object* spot = w.CreateObject("Spot" + std::to_string(i), top->transform());
        // Spots are children of the top point, while the balloons are separate bodies under the
        // wrapper. If the top point moves, the targets move with it and the balloons are left to
        // follow.
        spot->transform()->SetLocalPosition(ClusterSpot(i));
        Object* b = Mesh(w, "Balloon" + std::to_string(i), wt, P::Sphere, {0, kTopHeight, 0},
                         {kBalloonSize, kBalloonSize * 1.15f, kBalloonSize}, fallback);
        auto* balloon = b->AddComponent<ProgressionBalloon>();
        balloon->meshRenderer = b->GetComponent<engine::MeshRenderer>();
        balloon->rb = b->AddComponent<engine::Rigidbody>();
        balloon->targetPoint = spot->transform();
        balloon->targetRotationPoint = top->transform();
        b->SetActive(false);
        render->balloons.emplace_back(balloon);
    }

    // Films the scene while the wrapper shows, and only then.
    Object* cam = w.CreateObject("ProgressionCamera", wt);
    cam->transform()->SetLocalPosition(kCameraOffset);
    auto* vcam = cam->AddComponent<engine::VirtualCamera>();
    vcam->Priority = 1000;
    // Cuts to this camera at once. The scene lies 4000 units from the world's origin, so a blend
    // from a level camera would sweep across that whole distance.
    vcam->blendInTime = 0.0f;
    vcam->fieldOfView = 50.0f;
    vcam->LookAt = platform->transform();
    vcam->lookAtOffset = {0, 5.0f, 0};
    vcam->positionDamping = 0.0f;
    vcam->rotationDamping = 0.0f;
    root->SetActive(true);
    return render;
}

ProgressionPanel* BuildProgressionStrip(Transform* parent, glm::vec2 position) {
    World& w = *parent->GetWorld();
    Object* strip = CreateUIObject(w, "ProgressionPanel", parent, {kSquareGap * kStripEntries + 40, 220}, position);
    Rect(strip)->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Set again after the anchors change, because an anchored position is measured from the
    // anchors: the offset now counts from the top centre of the parent.
    Rect(strip)->SetAnchoredPosition(position);
    Transform* s = strip->transform();
    Picture(s, "Back", "Circle", {0.05f, 0.12f, 0.25f, 0.45f}, {kSquareGap * kStripEntries + 30, 124}, {0, -40});
    Text* level = Label(s, "LevelNumber", "Level 1", 58, glm::vec4(1.0f), {500, 80}, {0, 62});
    Image* icon = Picture(s, "ProgressionIcon", "Star", {1, 0.85f, 0.3f, 1}, {60, 60}, {220, 62});
    for (int i = 0; i < kStripEntries; ++i) {
        // Centres the strip on its middle square: the five positions are -216, -108, 0, 108 and
        // 216.
        const float x = (static_cast<float>(i) - (kStripEntries - 1) / 2.0f) * kSquareGap;
        Object* cell = CreateUIObject(w, "Entry" + std::to_string(i), s, {kSquare, kSquare}, {x, -40});
        auto* entry = cell->AddComponent<ProgressionPanelEntry>();
        entry->square = Picture(cell->transform(), "Square", "RoundedRectSmall", glm::vec4(1.0f), {kSquare, kSquare});
        entry->skull = Picture(cell->transform(), "Skull", "Cross", {0.2f, 0.2f, 0.25f, 1}, {48, 48})->GetObject();
        entry->key = Picture(cell->transform(), "Key", "Key", {0.55f, 0.36f, 0.05f, 1}, {56, 56})->GetObject();
        entry->levelText = Label(cell->transform(), "LevelText", "", 44, {0.12f, 0.14f, 0.25f, 1}, {kSquare, kSquare}, {0, 0});
        if (i == kStripEntries - 1) {
            // The world's goal: a bigger mark in its own little grid.
            Object* house = CreateUIObject(w, "House", cell->transform(), {kSquare, kSquare}, {0, 0});
            auto* grid = house->AddComponent<GridLayoutGroup>();
            grid->cellSize = {50, 50};
            grid->childAlignment = TextAnchor::MiddleCenter;
            Picture(house->transform(), "HouseIcon", "Star", {0.85f, 0.35f, 0.15f, 1}, {50, 50});
        }
    }
    auto* panel = strip->AddComponent<ProgressionPanel>();
    panel->levelNumber = level;
    panel->progressionIcon = icon;
    // Needs the label and icon references assigned above, and gives the strip its first content
    // without waiting for an event.
    panel->Refresh();
    return panel;
}

void BuildEndScreensInScene(World& w) {
    BuildProgressionScene(w);
    Canvas* canvas = CreateCanvas(w, "FailPanelCanvas", RenderMode::ScreenSpaceOverlay, 15);
    Object* fade = canvas->GetObject();
    Image* bg = CreateImage(fade->transform(), "Bg", "White", {0.55f, 0.08f, 0.10f, 0.55f}, {0, 0});
    bg->raycastTarget = false;
    bg->Rect()->Stretch();
    auto* group = fade->AddComponent<CanvasGroup>();
    // Starts invisible and lets touches through, so the canvas can stay in the scene during play
    // without covering or blocking anything until the fail panel is used.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* panel = fade->AddComponent<FailPanel>();
    panel->bg = bg;
    panel->CanvasGroup = group;
}

// The key is built from the dialog's own kTemplateName, so renaming the template there changes the
// registration with it. Call this before the dialog is first created.
void RegisterLevelFailedDialogTemplate() {
    engine::Assets::Register(std::string("Dialogs/") + LevelFailedDialog::kTemplateName, BuildFailedDialog);
}

} // namespace game::content
