/*
 * Builds the game's scenes in code and registers the templates that their pools and levels are
 * made from. RegisterScenes gives the SceneManager one builder function per scene name, and
 * RegisterTemplates gives engine::Assets builders that fill a bare root object. Scene builders
 * mostly follow one pattern: make an object inactive, add its components, set their references,
 * then switch it on. Order matters most in the main scene, where the camera, the background, the
 * level parent and the rivals are made early and handed to LevelMgr and GMgr further down.
 */
#include "content/Scenes.h"

#include <cmath>

#include "content/Dialogs.h"
#include "content/EndScreens.h"
#include "content/Hud.h"
#include "content/SkyFinishPieces.h"
#include "content/MetaScreens.h"
#include "content/ShopDialogTemplate.h"
#include "content/WorldPieces.h"
#include "content/CubeFinishPieces.h"

#include "engine/assets/Assets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UITweens.h"
#include "engine/tween/Tween.h"
#include "game/BalloonPile.h"
#include "game/Clonable.h"
#include "game/Decorations.h"
#include "game/GMgr.h"
#include "game/GamePool.h"
#include "game/HudPoolEffects.h"
#include "game/LevelMgr.h"
#include "game/MenuPool.h"
#include "game/TimedPoolEffects.h"
#include "persistence/Const.h"
#include "player/PlayerController.h"
#include "player/Controls.h"
#include "player/PumpController.h"
#include "player/TapToHitHand.h"
#include "content/MetaWidgets.h"
#include "content/Characters.h"
#include "engine/ui/EventTrigger.h"
#include "finish/CrownAnimation.h"
#include "rivals/EnemyController.h"
#include "services/AdManager.h"
#include "content/Audio.h"
#include "startup/AppMgr.h"
#include "startup/AspectRatioScaler.h"
#include "startup/BrelokGARemoteConfig.h"
#include "startup/Boot.h"
#include "startup/DeveloperTools.h"
#include "startup/FBMgr.h"
#include "startup/GAMgr.h"
#include "startup/GameSettings.h"
#include "startup/InitialScript.h"
#include "startup/LoadingCanvas.h"
#include "startup/LoadingSpinner.h"
#include "startup/ResolutionScript.h"
#include "startup/ScreenLoadTransition.h"
#include "ui/DialogMgr.h"
#include "ui/KeyPanel.h"
#include "ui/UIMgr.h"
#include "world/Obstacles.h"
#include "world/Pickups.h"

namespace game::content {
namespace {

using engine::Object;
using engine::World;

// The HUD's gem colour: the gem counter and the gem icons flying into it.
constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
// The sky behind the gradient (seen only when the gradient is off).
constexpr glm::vec4 kSkyColor{0.56f, 0.83f, 1.0f, 1.0f};
// Behind and above the character.
constexpr glm::vec3 kMainCameraOffset{0.0f, 6.0f, -11.0f};
// The fly tutorial's prompt, on the 1080 x 1920 canvas: the words over the sky, the
// hand and its hold bar on the empty road below the runner, clear of the wall ahead.
constexpr glm::vec2 kFlyTutorialSize{1000, 1700};
constexpr glm::vec2 kFlyTutorialAt{0, 0};
constexpr glm::vec2 kTutorialTextAt{0, 280};
// The fingertip offset below scales with this. At 230 the tip lies 18.4 left of the hand's middle
// and 98.9 above it, at (-18.4, -441.1), which is where the touch ring goes.
constexpr glm::vec2 kHandSize{230, 230};
constexpr glm::vec2 kHandAt{0, -540};
// The hand sprite's fingertip, from its middle.
constexpr glm::vec2 kFingertipAt{kHandAt.x - 0.08f * kHandSize.x, kHandAt.y + 0.43f * kHandSize.y};
constexpr glm::vec2 kHoldBarSize{320, 60};
// The bar reaches 30 units above this point, to y = -710, while the hand ends at -540 - 115 =
// -655, so 55 units stay free between them.
constexpr glm::vec2 kHoldBarAt{0, -740};
constexpr float kHoldBarSeconds = 1.2f;
// The developer panel's buttons: loud, so nobody ships them by mistake.
constexpr glm::vec4 kDeveloperColor{0.9f, 0.25f, 0.6f, 1.0f};

// Objects are made inactive, filled in, then switched on, so that a component's
// Awake already sees the references the scene data gives it.
Object* Make(World& w, const char* name, engine::Transform* parent = nullptr) {
    // The caller has to switch the object on once its fields are set. An object that is left off
    // on purpose, such as the developer panel, needs some other component to hold a pointer to it.
    Object* o = w.CreateObject(name, parent);
    o->SetActive(false);
    return o;
}

// Finds the component or adds it, so repeated calls on one object return the same rectangle. The
// builders rely on this when they set a size and then a position through two calls.
engine::ui::RectTransform* Rect(Object* o) {
    auto* r = o->GetComponent<engine::ui::RectTransform>();
    return r != nullptr ? r : o->AddComponent<engine::ui::RectTransform>();
}

// Returns the canvas still inactive, like Make, so the caller can add its own components first.
// The sorting orders used here are 10 for the HUD, 50 for the screen cover, 100 for loading, 200
// for the developer panel and 210 for its confirm button. A new canvas needs a number that fits
// between the right neighbours.
Object* MakeCanvas(World& w, const char* name, int sortingOrder) {
    Object* o = Make(w, name);
    Rect(o);
    auto* canvas = o->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<engine::ui::GraphicRaycaster>();
    return o;
}

// The root stays off until the last line, because LoadingCanvas needs its fill image and text set
// before it wakes. The children are created in back-to-front order, with the full-screen
// background first.
void BuildLoadingCanvas(World& w) {
    Object* root = MakeCanvas(w, "LoadingCanvas", 100);
    auto* loading = root->AddComponent<LoadingCanvas>();
    Object* bg = w.CreateObject("Background", root->transform());
    Rect(bg)->Stretch();
    bg->AddComponent<engine::ui::Image>()->color = {0.16f, 0.55f, 0.95f, 1.0f};

    Object* barBack = w.CreateObject("BarBack", root->transform());
    Rect(barBack)->SetSizeDelta({700, 50});
    Rect(barBack)->SetAnchoredPosition({0, -500});
    barBack->AddComponent<engine::ui::Image>()->color = {1, 1, 1, 0.35f};
    Object* fill = w.CreateObject("Fill", barBack->transform());
    Rect(fill)->Stretch();
    auto* fillImage = fill->AddComponent<engine::ui::Image>();
    // The fill amount only shows on an image of the Filled type; with another type the bar would
    // stand at full width whatever the progress. It starts at 0, so the bar is empty when the
    // canvas appears.
    fillImage->type = engine::ui::Image::Type::Filled;
    fillImage->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    loading->fill = fillImage;

    Object* text = w.CreateObject("Text", root->transform());
    Rect(text)->SetSizeDelta({800, 80});
    Rect(text)->SetAnchoredPosition({0, -420});
    auto* label = text->AddComponent<engine::ui::Text>();
    label->fontSize = 54;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    loading->text = label;

    Object* spinner = w.CreateObject("Spinner", root->transform());
    Rect(spinner)->SetSizeDelta({90, 90});
    Rect(spinner)->SetAnchoredPosition({0, -640});
    spinner->AddComponent<engine::ui::Image>()->color = {1, 1, 1, 0.9f};
    spinner->AddComponent<LoadingSpinner>();
    root->SetActive(true);
}

constexpr glm::vec2 kDeveloperButtonSize{130, 90};

// Both anchors sit at the middle of the parent's left edge, so the position is an offset from that
// point and the button keeps to the edge on a screen of any width. This replaces the position
// given to CreateButton.
void AnchorLeft(engine::ui::Button* b, glm::vec2 at) {
    auto* r = b->GetObject()->GetComponent<engine::ui::RectTransform>();
    r->SetAnchors({0, 0.5f}, {0, 0.5f});
    r->SetAnchoredPosition(at);
    // One line that shrinks to the narrow button: "Delete all" never breaks inside a word.
    for (auto* label : b->GetObject()->GetComponentsInChildren<engine::ui::Text>())
        label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
}

void BuildFirstScene(World& w) {
    Object* camera = Make(w, "Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<engine::Camera>();
    camera->SetActive(true);

    // The canvas may still be alive from an earlier load of this scene, and the check keeps a
    // second one from being stacked on it.
    if (LoadingCanvas::Instance() == nullptr) BuildLoadingCanvas(w);

    // The developer panel stays off in the scene data; the stored flag switches it on.
    Object* panel = MakeCanvas(w, "DeveloperTools", 200);
    auto* tools = panel->AddComponent<DeveloperTools>();
    // Holds the buttons that can be folded away. The toggle is made on the panel beside this
    // wrapper, not inside it, so switching the wrapper off leaves the toggle on screen to bring it
    // back.
    Object* buttons = w.CreateObject("Buttons", panel->transform());
    Rect(buttons)->Stretch();
    // On the left edge at mid-height, narrow: the corners hold the settings gear, the
    // shop's close button and the balances, and the dialogs' controls start further in.
    const glm::vec2 edge{kDeveloperButtonSize.x * 0.5f + 8.0f, 40.0f};
    engine::ui::Button* toggle = engine::ui::CreateButton(panel->transform(), "ToggleButton", "DEV", kDeveloperColor,
                                                          kDeveloperButtonSize, {0, 0});
    // The x offset is half of 130 plus 8, which is 73. Measured to the button's middle, that
    // leaves a gap of 8 units between its left side and the screen edge.
    AnchorLeft(toggle, edge);
    toggle->onClick.AddListener(tools, &DeveloperTools::ToggleButtonsWrapper);
    engine::ui::Button* deleteAll = engine::ui::CreateButton(buttons->transform(), "DeleteAllButton", "Delete all",
                                                             kDeveloperColor, kDeveloperButtonSize, {0, 0});
    // One button height plus a gap of 16 lower than the toggle: 40 - 106 puts it at y = -66. A
    // change to the button size moves it along.
    AnchorLeft(deleteAll, edge - glm::vec2(0, kDeveloperButtonSize.y + 16.0f));
    deleteAll->onClick.AddListener(tools, &DeveloperTools::DeleteAllPrefs);
    Object* events = w.CreateObject("EventSystem", panel->transform());
    tools->buttonsWrapper = buttons;
    tools->eventSystem = events;

    // Left inactive, like the panel above. ResolutionScript receives pointers to both, so neither
    // may be dropped without changing that script's fields as well.
    Object* confirm = MakeCanvas(w, "DeveloperConfirmationButton", 210);
    engine::ui::Button* confirmButton =
        engine::ui::CreateButton(confirm->transform(), "ConfirmButton", "Start", kDeveloperColor, {500, 160}, {0, -200});

    // Made last because it refers to the camera, the panel and the confirm button. It is switched
    // on only after all three are set and the button's click is connected.
    Object* script = Make(w, "ResolutionScript");
    auto* resolution = script->AddComponent<ResolutionScript>();
    resolution->developerPanel = panel;
    resolution->developerConfirmationButton = confirm;
    resolution->currentCamera = cam;
    confirmButton->onClick.AddListener(resolution, &ResolutionScript::SetDeveloperConfirmed);
    script->SetActive(true);
}

// Gives each service an object of its own and switches it on before the next one is made.
// InitialScript comes last, so the services above it already exist when it wakes; keep new
// services above it.
void BuildSecondScene(World& w) {
    Object* camera = Make(w, "Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->SetActive(true);
    Make(w, "EventSystem")->SetActive(true);

    Object* remote = Make(w, "BrelokGARemoteConfig");
    remote->AddComponent<BrelokGARemoteConfig>();
    remote->SetActive(true);
    Object* ga = Make(w, "GameAnalytics");
    ga->AddComponent<GAMgr>();
    ga->SetActive(true);
    Object* fb = Make(w, "FBMgr");
    fb->AddComponent<FBMgr>();
    fb->SetActive(true);
    Object* app = Make(w, "AppMgr");
    app->AddComponent<AppMgr>();
    app->SetActive(true);
    // An ad manager can already exist when this scene is built, and then it is kept instead of
    // being doubled.
    if (AdManager::Instance() == nullptr) {
        Object* ads = Make(w, "AdManager");
        ads->AddComponent<AdManager>();
        ads->SetActive(true);
    }
    BuildAudioManager(w);
    Object* initial = Make(w, "InitialScript");
    initial->AddComponent<InitialScript>();
    initial->SetActive(true);
}

// A null material is allowed and leaves the renderer with what it has by default. A given material
// is shared, not copied here, so a later change to its colour shows on each mesh that uses it.
engine::MeshRenderer* AddMesh(Object* o, engine::PrimitiveType type, engine::Material* material = nullptr) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    if (material != nullptr) r->SetSharedMaterial(material);
    return r;
}

// The HUD's screens, and the first level's fly tutorial waiting hidden beside them:
// the words, and a hand that shows what they mean: it presses (the pulse) and
// stays down while the bar beside it fills (the hold).
void BuildStartControl(World& w, Object* hud) {
    // The canvas must carry its UIMgr before this call, since the pointer is used at the end
    // without a check. BuildHud runs first, which makes the tutorial a later child of the canvas
    // than the HUD's own screens.
    UIMgr* ui = hud->GetComponent<UIMgr>();
    BuildHud(w, hud);

    Object* tutorial = w.CreateObject("FlyTutorial", hud->transform());
    auto* rect = tutorial->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta(kFlyTutorialSize);
    rect->SetAnchoredPosition(kFlyTutorialAt);
    engine::Transform* t = tutorial->transform();
    using meta::Label;
    using meta::Picture;
    using meta::kWhite;
    // The shadow is the same text, 4 units right and 4 down. It has to be created before the
    // bright copy, or it would be drawn over it; the hand and its shadow below follow the same
    // order.
    Label(t, "TextShadow", "Hold to fly over the wall!", 70, {1000, 140}, kTutorialTextAt + glm::vec2(4, -4),
          {0, 0, 0, 0.35f});
    Label(t, "Text", "Hold to fly over the wall!", 70, {1000, 140}, kTutorialTextAt, {1, 1, 0.6f, 1});
    // The press: a ring where the fingertip touches, under a hand that pulses on it.
    Picture(t, "TouchRing", "Ring", {1, 1, 1, 0.9f}, {130, 130}, kFingertipAt);
    engine::ui::Image* shadow = Picture(t, "HandShadow", "Hand", {0, 0, 0, 0.35f}, kHandSize, kHandAt + glm::vec2(8, -8));
    engine::ui::Image* hand = Picture(t, "Hand", "Hand", kWhite, kHandSize, kHandAt);
    hand->GetObject()->AddComponent<TapToHitHand>();
    // The shadow gets the same pulse component as the hand, so the two move together. Without it
    // the hand would swell and shrink over a shadow that stands still.
    shadow->GetObject()->AddComponent<TapToHitHand>();
    // The hold: a bar that fills while the finger stays down, again and again.
    Picture(t, "HoldBarBack", "Circle", {0, 0, 0, 0.55f}, kHoldBarSize, kHoldBarAt);
    // 16 units smaller each way than the back, so 304 x 44 on the same middle point. That leaves a
    // dark rim of 8 units around the fill.
    engine::ui::Image* fill = Picture(t, "HoldBar", "Circle", {1, 0.85f, 0.3f, 1}, kHoldBarSize - glm::vec2(16, 16), kHoldBarAt);
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    // A loop count of -1 repeats without end, and Restart jumps back to empty instead of draining
    // the bar. Linear easing keeps the pace even, so the bar is half full after 0.6 of its 1.2
    // seconds.
    engine::ui::UITweens::FillAmount(fill, 1.0f, kHoldBarSeconds).SetLoops(-1, engine::LoopType::Restart).SetEase(engine::Ease::Linear);
    Label(t, "HoldLabel", "HOLD", 44, {200, 70}, kHoldBarAt);
    // Hidden until it is wanted. UIMgr keeps the pointer, as an inactive object is easily missed
    // by a search.
    tutorial->SetActive(false);
    ui->flyTutorial = tutorial;
}

// Builds from the ground up: camera, light and background, then the runners, the HUD and dialogs,
// the pools, and last the managers that tie them together. Several local pointers from the first
// half are passed to LevelMgr and GMgr in the second, so moving a block usually means checking who
// uses its pointer.
void BuildMainScene(World& w) {
    const Const::MaterialsRecord& materials = Const::Materials();
    Object* camera = Make(w, "Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->backgroundColor = kSkyColor;
    camera->transform()->SetLocalPosition(kMainCameraOffset);
    // The tilt of 20 degrees from a height of 6 aims the middle of the picture at the ground about
    // 16.5 units ahead, near z = 5.5. This is only the starting pose, before the brain takes over.
    camera->transform()->SetLocalEulerAngles({20, 0, 0});
    // Films through the gameplay virtual cameras made below.
    camera->AddComponent<engine::CameraBrain>();
    camera->SetActive(true);

    Object* sun = Make(w, "Directional Light");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    sun->SetActive(true);

    Object* settings = Make(w, "GameSettings");
    settings->AddComponent<GameSettings>();
    settings->SetActive(true);

    Object* bg = Make(w, "BG");
    Object* gradient = w.CreateObject("BGQuadGradient", bg->transform());
    gradient->AddComponent<engine::GradientBackground>()->material = materials.bgGradientMat;
    // The sea the track runs over.
    Object* water = w.CreateObject("Water", bg->transform());
    water->transform()->SetLocalPosition({0, -4, 100});
    water->transform()->SetLocalScale({400, 1, 400});
    AddMesh(water, engine::PrimitiveType::Plane, materials.water.Get());
    bg->SetActive(true);

    // An empty parent at the origin. LevelMgr receives its transform below as the place to put
    // levels under.
    Object* levelParent = Make(w, "Level");
    levelParent->SetActive(true);

    Object* controls = Make(w, "Controls");
    controls->AddComponent<Controls>();
    controls->SetActive(true);

    PlayerController* pc = BuildPlayer(w);
    pc->GetObject()->AddComponent<GemHarvester>();
    EnemyController* rivals[2] = {};
    const char* names[2][2] = {{"Rival1Track", "Rival1"}, {"Rival2Track", "Rival2"}};
    for (int i = 0; i < 2; ++i) {
        rivals[i] = BuildRival(w, names[i][0], names[i][1]);
        rivals[i]->GetObject()->AddComponent<EnemyGemHarvester>();
        // A rival hangs under a track object, and it is the track that gets switched on, after the
        // harvester has been added. Switching on the rival alone would leave it hidden under an
        // inactive parent.
        rivals[i]->transform()->Parent()->GetObject()->SetActive(true);
    }
    (void)pc;

    Object* hud = MakeCanvas(w, "MainCanvas", 10);
    // Must come before BuildStartControl, which looks this component up on the canvas to store the
    // tutorial in it.
    hud->AddComponent<UIMgr>()->MainCanvas = hud;
    BuildStartControl(w, hud);
    hud->SetActive(true);

    Object* hazards = Make(w, "GroundObstacleMgr");
    hazards->AddComponent<GroundObstacleMgr>()->Delay = WorldTuning::kGroundHazardPulse;
    hazards->SetActive(true);
    BuildDialogLayer(w, 20);

    Object* cover = MakeCanvas(w, "ScreenLoadTransition", 50);
    Object* coverImage = w.CreateObject("Cover", cover->transform());
    Rect(coverImage)->Stretch();
    // The same blue as the background of the loading canvas. The two values are written out
    // separately, so change both if they are to stay alike.
    coverImage->AddComponent<engine::ui::Image>()->color = {0.16f, 0.55f, 0.95f, 1.0f};
    auto* transition = cover->AddComponent<ScreenLoadTransition>();
    transition->canvasGroup = cover->AddComponent<engine::ui::CanvasGroup>();
    cover->SetActive(true);

    // Both pools are switched on ahead of LevelMgr and GMgr, so they are awake by the time those
    // managers start.
    Object* pools = Make(w, "GamePool");
    pools->AddComponent<GamePool>();
    pools->SetActive(true);
    Object* menuPool = Make(w, "MenuPool");
    menuPool->AddComponent<MenuPool>();
    menuPool->SetActive(true);

    Object* levels = Make(w, "LevelMgr");
    auto* lm = levels->AddComponent<LevelMgr>();
    lm->levelParent = levelParent->transform();
    lm->BGParent = bg;
    lm->enemyController1 = rivals[0];
    lm->enemyController2 = rivals[1];
    // The key is optional: when no such template is registered the field stays unset, and the
    // scene is still built.
    if (engine::Assets::Exists("Pieces/KeyCollectible")) lm->keyCollectiblePrefab = engine::Assets::Get("Pieces/KeyCollectible");
    // Turns level names into references and silently leaves out a name that has no template, or
    // whose template has no Level component. The order is kept but the list can be shorter: from
    // A, B and C with B missing, C ends up at index 1. An index into the result is therefore not
    // always an index into the names.
    auto levelRefs = [](const std::vector<std::string>& names) {
        std::vector<engine::Ref<Level>> out;
        for (const std::string& n : names)
            if (Object* t = engine::Assets::Find("Levels/" + n))
                if (Level* l = t->GetComponent<Level>()) out.emplace_back(l);
        return out;
    };
    lm->Levels = levelRefs(LevelLists().levels);
    lm->LoopedLevels = levelRefs(LevelLists().looped);
    levels->SetActive(true);

    // The crown over the race's leader, gold whatever the level's colours are.
    Object* crown = Make(w, "Crown");
    // The model is a child so that it can be hidden alone. It starts switched off while the
    // CrownAnimation on the parent stays active and can show it later.
    Object* crownModel = w.CreateObject("CrownModel", crown->transform());
    // The world takes ownership of the material through the unique pointer. The raw pointer
    // returned here is only for use and must not be deleted.
    engine::Material* crownGold = w.AddAsset(std::make_unique<engine::Material>("CrownGold"));
    crownGold->SetColor("_Color", {1.0f, 0.8f, 0.15f, 1.0f});
    engine::Material* crownJewel = w.AddAsset(std::make_unique<engine::Material>("CrownJewel"));
    crownJewel->SetColor("_Color", {0.9f, 0.15f, 0.3f, 1.0f});
    // A band with five points and a jewel: a crown at a glance, not a yellow drum.
    Object* band = w.CreateObject("Band", crownModel->transform());
    band->transform()->SetLocalScale({0.55f, 0.1f, 0.55f});
    AddMesh(band, engine::PrimitiveType::Cylinder, crownGold);
    for (int i = 0; i < 5; ++i) {
        // Spaces the five points 72 degrees apart on a circle of radius 0.23. Point 0 lies at z =
        // 0.23, and point 1 at about x = 0.219, z = 0.071.
        const float a = static_cast<float>(i) * 6.2831853f / 5.0f;
        Object* point = w.CreateObject("Point" + std::to_string(i), crownModel->transform());
        point->transform()->SetLocalPosition({0.23f * std::sin(a), 0.2f, 0.23f * std::cos(a)});
        point->transform()->SetLocalScale({0.14f, 0.22f, 0.14f});
        AddMesh(point, engine::PrimitiveType::Cone, crownGold);
    }
    Object* jewel = w.CreateObject("Jewel", crownModel->transform());
    // Negative z is the side the main camera starts on. The jewel sits at 180 degrees, midway
    // between point 2 at 144 and point 3 at 216, so no point stands directly above it.
    jewel->transform()->SetLocalPosition({0.0f, 0.02f, -0.28f});
    jewel->transform()->SetLocalScale(glm::vec3(0.1f));
    AddMesh(jewel, engine::PrimitiveType::Sphere, crownJewel);
    crownModel->SetActive(false);
    crown->AddComponent<CrownAnimation>()->model = crownModel;
    crown->SetActive(true);

    Object* gm = Make(w, "GMgr");
    auto* gmgr = gm->AddComponent<GMgr>();
    gmgr->bgQuadGradient = gradient;
    gmgr->mainCamera = cam;
    gm->SetActive(true);
    // These last pieces are built with GMgr already switched on. Keep them below it unless you
    // have checked that they do not need it.
    BuildFinishTrigger(w);
    BuildQuestManager(w);
    BuildEndScreensInScene(w);
    BuildShopPreviewPlatform(w);
}

} // namespace

// Only stores the builders under their names; no scene is built here. The names are the keys for
// loading, so renaming one means changing the code that asks for it too.
void RegisterScenes() {
    engine::SceneManager::Register(kFirstSceneName, BuildFirstScene);
    engine::SceneManager::Register("Brelok_SecondScene", BuildSecondScene);
    engine::SceneManager::Register("Brelok_MainScene", BuildMainScene);
}

// The templates written out here capture nothing. They read the shared materials when they run,
// not when they are registered, so a template picks up the material record as it is at that
// moment.
void RegisterTemplates() {
    // Level pieces that level files place along the track.
    engine::Assets::Register("Pieces/BalloonPile", [](Object& root) {
        auto* pile = root.AddComponent<BalloonPile>();
        const auto& balloons = Const::Materials().balloons;
        // With an empty balloon list this is null, and AddMesh then leaves the balloons with the
        // default material instead of failing.
        engine::Material* first = balloons.empty() ? nullptr : balloons.front().Get();
        for (int i = 0; i < 3; ++i) {
            Object* b = root.GetWorld()->CreateObject("Balloon" + std::to_string(i), root.transform());
            // Indices 0, 1 and 2 give x = -0.4, 0 and 0.4, a row centred on the root.
            b->transform()->SetLocalPosition({(static_cast<float>(i) - 1.0f) * 0.4f, 0.5f, 0});
            b->transform()->SetLocalScale(glm::vec3(0.45f));
            pile->mrs.emplace_back(AddMesh(b, engine::PrimitiveType::Sphere, first));
        }
    });
    RegisterRivalTriggerTemplates();
    engine::Assets::Register("Pieces/Block", [](Object& root) {
        AddMesh(&root, engine::PrimitiveType::Box, Const::Materials().groundNormal.Get());
    });
    // The finish line: two posts and a banner across the road.
    engine::Assets::Register("Pieces/Finish", [](Object& root) {
        World& w = *root.GetWorld();
        engine::Material* posts = Const::Materials().groundNormal.Get();
        // Each post is 5 high with its middle at 2.5, so a unit box stands with its foot on y = 0
        // and its top at 5. The sign of x also picks the post's name.
        for (float x : {-5.5f, 5.5f}) {
            Object* post = w.CreateObject(x < 0 ? "PostL" : "PostR", root.transform());
            post->transform()->SetLocalPosition({x, 2.5f, 0});
            post->transform()->SetLocalScale({0.5f, 5.0f, 0.5f});
            AddMesh(post, engine::PrimitiveType::Box, posts);
        }
        Object* banner = w.CreateObject("Banner", root.transform());
        // One unit high around 5.2, the banner spans 4.7 to 5.7 and overlaps the post tops by 0.3.
        // Its width of 11.5 reaches 5.75 to each side, flush with the outer faces of the posts at
        // 5.5 + 0.25. Move the posts and these numbers have to follow.
        banner->transform()->SetLocalPosition({0, 5.2f, 0});
        banner->transform()->SetLocalScale({11.5f, 1.0f, 0.3f});
        AddMesh(banner, engine::PrimitiveType::Box, Const::Materials().finishCubeRainbow.Get());
    });
    RegisterWorldPieces();
    RegisterSkyFinishPieces();

    // Pooled world effects.
    engine::Assets::Register("GamePoolPrefabs/PopParticlePool", [](Object& root) {
        root.AddComponent<PopParticlePool>()->LifeTime = 1.0f;
    });
    engine::Assets::Register("GamePoolPrefabs/SmokeExplosionPool", [](Object& root) {
        root.AddComponent<SmokeExplosionPool>()->LifeTime = 1.0f;
    });

    // Pooled HUD effects.
    engine::Assets::Register("MenuPoolPrefabs/ScoreTextPlusOne", [](Object& root) {
        Rect(&root)->SetSizeDelta({160, 80});
        auto* label = root.AddComponent<engine::ui::Text>();
        label->text = "+1";
        label->fontSize = 56;
        label->alignment = engine::ui::TextAnchor::MiddleCenter;
        // The label floats over the HUD, so it must not catch touches meant for a button beneath
        // it. The other two HUD effects switch this off for the same reason.
        label->raycastTarget = false;
        root.AddComponent<ScoreTextPlusOne>()->text = label;
    });
    engine::Assets::Register("MenuPoolPrefabs/CollectTextPool", [](Object& root) {
        Rect(&root)->SetSizeDelta({400, 90});
        auto* label = root.AddComponent<engine::ui::Text>();
        label->fontSize = 60;
        label->alignment = engine::ui::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
        // The label is given no text here, unlike the fixed +1 above, so the words have to be set
        // when the effect is used.
        auto* effect = root.AddComponent<CollectTextPool>();
        effect->Text = label;
        effect->_transform = Rect(&root);
        effect->LifeTime = 0.7f;
    });
    engine::Assets::Register("MenuPoolPrefabs/GemCollectPool", [](Object& root) {
        Rect(&root)->SetSizeDelta({90, 90});
        auto* icon = root.AddComponent<engine::ui::Image>();
        icon->color = kGemColor;
        icon->raycastTarget = false;
        // Rect returns the rectangle made at the top of this template, so the effect moves the
        // same one that was sized to 90 x 90.
        root.AddComponent<GemCollectPool>()->_transform = Rect(&root);
    });

    RegisterDialogTemplates();
    RegisterCubeFinishPieces();
}

} // namespace game::content
