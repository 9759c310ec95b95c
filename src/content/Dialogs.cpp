/*
 * Builds the canvas layer that dialogs appear on, registers the builders that fill each dialog's
 * bare root object, and sets up a developer scene to try them. A template builder creates the
 * widgets and stores references to them in the dialog component; Initialize then writes texts and
 * amounts, and RequestShow asks for the dialog to appear. Templates and layer must exist before
 * the first dialog is created, which is why the sample scene activates its driver last. Button
 * presses reach the dialog through handlers added to each button's trigger.
 */
#include "content/Dialogs.h"
#include "content/EndScreens.h"
#include "content/LevelCompletedDialogTemplate.h"

#include "content/ChestsDialogTemplate.h"
#include "content/QuestsDialogTemplate.h"
#include "content/SettingsDialogTemplate.h"

#include "content/ShopDialogTemplate.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIBuild.h"
#include "game/LevelMgr.h"
#include "persistence/Const.h"
#include "ui/AdUnavailableButtonPanel.h"
#include "ui/DialogBackground.h"
#include "ui/DialogMgr.h"
#include "ui/MaskButtonGlow.h"
#include "ui/ScaleShakeAnimation.h"
#include "ui/ScreenTextAnimation.h"

namespace game::content {
namespace {

// "+12": appended, not built as literal + temporary, which GCC 12's optimiser
// misreads as an out-of-bounds copy (-Warray-bounds, -Wstringop-overflow) in a
// release build.
std::string Plus(long long n) {
    std::string s = "+";
    s += std::to_string(n);
    return s;
}

using engine::Object;
using engine::Transform;
using engine::World;
using namespace engine::ui;

constexpr glm::vec4 kPanelColor{0.11f, 0.13f, 0.25f, 0.97f};
constexpr glm::vec4 kPanelEdgeColor{0.27f, 0.36f, 0.72f, 1.0f};
constexpr glm::vec4 kTitleColor{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kClaimColor{0.27f, 0.78f, 0.35f, 1.0f};
constexpr glm::vec4 kVideoColor{0.96f, 0.55f, 0.18f, 1.0f};
constexpr glm::vec4 kCoverColor{0.32f, 0.33f, 0.40f, 1.0f};
constexpr glm::vec4 kCloseColor{0.86f, 0.27f, 0.32f, 1.0f};
constexpr glm::vec4 kMessageColor{1.0f, 0.93f, 0.45f, 1.0f};
// Gem images each burst owns: a large payout shows this many.
constexpr int kBurstImages = 14;
constexpr float kBurstRadius = 170.0f;
// The claim closes its dialog once the burst has landed.
constexpr float kClaimHideDelay = 1.2f;

// A game button: its image, the filtering trigger (whose entries carry the actions)
// and the pressed-down feel on the button itself.
ButtonBase* MakeButton(Transform* parent, const std::string& name, const std::string& label, glm::vec4 color,
                       glm::vec2 size, glm::vec2 position, int fontSize) {
    Image* bg = CreateImage(parent, name, "RoundedRect", color, size, position);
    Object* o = bg->GetObject();
    o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    button->gobToScale = o;
    button->imageToGrey = bg;
    // An empty label adds no text child at all, which leaves the close button free for its cross.
    // With a label, that text is the button's first child, and the claim button's reordering
    // counts on this.
    if (!label.empty()) {
        Text* t = CreateText(bg->transform(), "Label", label, fontSize, glm::vec4(1.0f), size, {0, 0}, TextAnchor::MiddleCenter,
                             FontStyle::Bold);
        t->Rect()->Stretch();
    }
    return button;
}

// Needs a button that carries a ButtonBaseEventTrigger, as MakeButton's do, because the component
// is fetched and used without a null check. The action runs when the pointer is released, not when
// it goes down.
template <class T, class M>
void OnClick(ButtonBase* button, T* target, M method) {
    button->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, target, method);
}

// The dialog's own rectangle fills the canvas; its panel sits in the middle.
Image* DialogRoot(Object& root, glm::vec2 panelSize) {
    RectTransform* rect = RectOf(&root) != nullptr ? RectOf(&root) : root.AddComponent<RectTransform>();
    rect->Stretch();
    root.AddComponent<CanvasGroup>();
    // Made before the panel, so it draws beneath it. Being 16 units larger each way, it shows as
    // an 8-unit rim: an 880 x 1060 panel gets an 896 x 1076 edge.
    Image* edge = CreateImage(root.transform(), "PanelEdge", "RoundedRect", kPanelEdgeColor, panelSize + glm::vec2(16.0f));
    edge->raycastTarget = false;
    return CreateImage(root.transform(), "Panel", "RoundedRect", kPanelColor, panelSize);
}

// Leaves title and amount empty, because the same template serves several dialogs and Initialize
// writes them afterwards. Siblings draw in the order they are made, so each backdrop comes before
// what sits on it.
void BuildSampleDialog(Object& root) {
    auto* dialog = root.AddComponent<SampleDialog>();
    Image* panel = DialogRoot(root, {880, 1060});
    Transform* p = panel->transform();
    World& w = *root.GetWorld();

    dialog->titleText = CreateText(p, "Title", "", 88, kTitleColor, {800, 130}, {0, 410}, TextAnchor::MiddleCenter,
                                   FontStyle::Bold);
    CreateText(p, "Subtitle", "Your gems for today's races", 44, {0.82f, 0.86f, 1.0f, 1.0f}, {780, 80},
               {0, 300}, TextAnchor::MiddleCenter);

    Image* glow = CreateImage(p, "GemGlow", "Circle", {0.36f, 0.85f, 0.95f, 0.18f}, {330, 330}, {0, 95});
    glow->raycastTarget = false;
    glow->type = Image::Type::Simple; // a disc, not a pill
    Image* gem = CreateImage(p, "Gem", "Gem", kGemColor, {210, 210}, {0, 95});
    gem->raycastTarget = false;
    gem->GetObject()->AddComponent<ScaleShakeAnimation>();
    dialog->amountText = CreateText(p, "Amount", "", 80, glm::vec4(1.0f), {500, 110}, {0, -100}, TextAnchor::MiddleCenter,
                                    FontStyle::Bold);

    // The burst starts at the gem and owns a fixed set of images.
    Object* burst = CreateUIObject(w, "GemBurst", p, {10, 10}, {0, 95});
    auto* coins = burst->AddComponent<UICoinsAnimation>();
    // The images stay inactive and wait in the animation's list. Their number is fixed, so a claim
    // of 40 gems and one of 120 draw on the same 14.
    for (int i = 0; i < kBurstImages; ++i) {
        Image* c = CreateImage(burst->transform(), "BurstGem" + std::to_string(i), "Gem", kGemColor, {72, 72});
        c->raycastTarget = false;
        c->GetObject()->SetActive(false);
        coins->coins.emplace_back(c->GetObject());
    }
    dialog->coins = coins;

    ButtonBase* claim = MakeButton(p, "ClaimButton", "CLAIM", kClaimColor, {560, 150}, {0, -260}, 66);
    claim->GetObject()->AddComponent<Mask>();
    // The glint sweeps under the label, clipped to the button.
    // Short enough, and kept off the rounded ends, that the clip rectangle never shows.
    Image* glint = CreateImage(claim->transform(), "Glint", "White", {1, 1, 1, 0.35f}, {70, 128}, {-225, 0});
    glint->raycastTarget = false;
    glint->transform()->SetLocalEulerAngles({0, 0, -22});
    glint->GetObject()->AddComponent<MaskButtonGlow>();
    // Child 0 is the label because MakeButton created it before the glint was added. Given an
    // empty label, this line would pick the glint instead and leave the order unchanged.
    claim->transform()->GetChild(0)->SetAsLastSibling(); // the label above the glint
    OnClick(claim, dialog, &SampleDialog::ClaimClicked);
    dialog->claimButton = claim;

    ButtonBase* video = MakeButton(p, "VideoButton", "x3  VIDEO", kVideoColor, {560, 130}, {0, -430}, 56);
    OnClick(video, dialog, &SampleDialog::VideoClicked);
    Image* cover = CreateImage(video->transform(), "AdUnavailable", "RoundedRect", kCoverColor, {560, 130});
    CreateText(cover->transform(), "Label", "NO VIDEO READY", 44, {0.85f, 0.86f, 0.9f, 1.0f}, {540, 120}, {0, 0},
               TextAnchor::MiddleCenter, FontStyle::Bold);
    video->GetObject()->AddComponent<AdUnavailableButtonPanel>()->wrapper = cover->GetObject();

    // Centred at (400, 490) on a panel whose half size is 440 x 530, the 110-unit button reaches
    // 455 and 545, so it overhangs the corner by 15 units each way.
    ButtonBase* close = MakeButton(p, "CloseButton", "", kCloseColor, {110, 110}, {400, 490}, 0);
    close->GetComponent<Image>()->SetSprite("Circle");
    Image* cross = CreateImage(close->transform(), "Cross", "Cross", glm::vec4(1.0f), {56, 56});
    cross->raycastTarget = false;
    OnClick(close, dialog, &SampleDialog::CloseClicked);
}

// The caller adds components and sets their fields while the object is off, then activates it, so
// no component starts with half its references unset.
Object* MakeInactive(World& w, const std::string& name, Transform* parent = nullptr) {
    Object* o = w.CreateObject(name, parent);
    o->SetActive(false);
    return o;
}

// Starts the sample: two dialogs (the second waits for the first) and a message.
class DialogSampleDriver : public engine::Behaviour<DialogSampleDriver> {
public:
    engine::Ref<Transform> gemCounter;
    void Start() override {
        if (auto* first = DialogMgr::Create<SampleDialog>()) {
            first->Initialize("DAILY REWARD", 120, gemCounter.Get());
            first->RequestShow();
        }
        if (auto* second = DialogMgr::Create<SampleDialog>()) {
            second->Initialize("BONUS CHEST", 40, gemCounter.Get());
            second->RequestShow();
        }
        ScreenTextAnimation::Animate("Not enough gems!", {0.5f, 0.17f});
    }
    void Update() override {
        // M: another message, to see it replace the one on screen.
        if (engine::Input::GetKeyDown(engine::Key::M)) ScreenTextAnimation::Animate("There is no internet connection!", {0.5f, 0.5f});
    }
};

} // namespace

// Call it between creating the dialog and requesting its show, or the texts stay blank. The amount
// is kept as well as printed, because the claim needs it again for the burst and the message.
void SampleDialog::Initialize(const std::string& title, int gemAmount, Transform* flyTo) {
    gems = gemAmount;
    gemTarget = flyTo;
    if (auto* t = titleText.Get()) t->text = title;
    if (auto* t = amountText.Get()) t->text = Plus(gemAmount);
}

// The button is disabled first, because the dialog stays open for another 1.2 seconds and a second
// tap would start the burst again. The hide runs on its own timer rather than at the burst's end,
// so it comes even when there is no burst component.
void SampleDialog::ClaimClicked() {
    if (ButtonBase* b = claimButton.Get()) b->SetButtonEnabled(false);
    if (UICoinsAnimation* c = coins.Get()) c->Animate(gemTarget.Get(), gems, kBurstRadius);
    ScreenTextAnimation::Animate(Plus(gems) + " gems!", {0.5f, 0.81f});
    engine::Tweens::DelayedCall(kClaimHideDelay, [this] { Hide(false); }).SetTarget(this);
}

void SampleDialog::VideoClicked() { ScreenTextAnimation::Animate("Ad is loading. Please wait...", {0.5f, 0.5f}); }

void SampleDialog::CloseClicked() { Hide(false); }

// The canvas is assembled while inactive, so the manager wakes with its canvas, raycaster and
// background already assigned. Both canvases are created without a parent, and the caller gets
// only the manager back.
DialogMgr* BuildDialogLayer(World& w, int sortingOrder) {
    Object* root = MakeInactive(w, "DialogCanvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* raycaster = root->AddComponent<GraphicRaycaster>();
    // Switched on by the first dialog; until then the layer takes no touch.
    raycaster->SetEnabled(false);

    // Starts fully transparent and with no size of its own, as Stretch fits it to the canvas. It
    // must remain a raycast target, unlike the decorative images, because a tap on it has to reach
    // OnBackgroundClicked.
    Image* dim = CreateImage(root->transform(), "DialogBackground", "", glm::vec4(0.0f), {0, 0});
    dim->Rect()->Stretch();
    auto* background = dim->GetObject()->AddComponent<DialogBackground>();
    auto* trigger = dim->GetObject()->AddComponent<ButtonBaseEventTrigger>();
    trigger->Add(EventTriggerType::PointerUp, background, &DialogBackground::OnBackgroundClicked);
    background->background = dim;
    background->buttonBaseEventTrigger = trigger;

    auto* mgr = root->AddComponent<DialogMgr>();
    mgr->currentCanvas = canvas;
    mgr->currentGraphicRaycaster = raycaster;
    mgr->dialogBackground = background;
    root->SetActive(true);

    // The message line draws above every dialog.
    Object* messages = MakeInactive(w, "MessageCanvas");
    messages->AddComponent<RectTransform>();
    // Five above the dialogs: the sample's layer at 20 puts messages at 25. This canvas gets no
    // raycaster, so a message on screen takes no tap from the dialog below.
    messages->AddComponent<Canvas>()->sortingOrder = sortingOrder + 5;
    Text* line = CreateText(messages->transform(), "ScreenText", "", 76, kMessageColor, {1000, 120}, {0, 0},
                            TextAnchor::MiddleCenter, FontStyle::Bold);
    line->GetObject()->AddComponent<ScreenTextAnimation>()->messageText = line;
    messages->SetActive(true);
    return mgr;
}

// Run this before any dialog is created. The sample's key is "Dialogs/" followed by its
// kTemplateName, so the two have to be renamed together.
void RegisterDialogTemplates() {
    engine::Assets::Register("Dialogs/SampleDialog", BuildSampleDialog);
    RegisterChestsDialogTemplate();
    RegisterQuestsDialogTemplate();
    RegisterSettingsDialogTemplate();
    RegisterLevelCompletedDialogTemplate();
    RegisterLevelFailedDialogTemplate();
    RegisterShopDialogTemplate();
}

// The configuration is loaded only when none is present yet; a failed load is logged and the scene
// is still built. The order matters: templates first, then the dialog layer, then the driver whose
// Start creates the dialogs.
void BuildDialogSampleScene(World& w) {
    if (Const::Instance() == nullptr) {
        std::string error;
        if (Const::Load(Const::DefaultPath(), &error, &w) == nullptr)
            engine::Log::Error("DialogSample: the configuration could not be read: " + error);
    }
    RegisterDialogTemplates();

    // A bright main screen underneath, so the dimming shows.
    Object* hud = MakeInactive(w, "SampleHud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>()->sortingOrder = 0;
    hud->AddComponent<GraphicRaycaster>();
    Image* sky = CreateImage(hud->transform(), "Sky", "", {0.45f, 0.76f, 1.0f, 1.0f}, {0, 0});
    sky->Rect()->Stretch();
    // Zero width is enough because the anchors span the canvas from side to side. The pivot at the
    // bottom then keeps the 520-unit strip resting on the lower edge.
    Image* ground = CreateImage(hud->transform(), "Ground", "", {0.42f, 0.78f, 0.36f, 1.0f}, {0, 520});
    ground->Rect()->SetAnchors({0, 0}, {1, 0});
    ground->Rect()->SetPivot({0.5f, 0});
    ground->Rect()->SetAnchoredPosition({0, 0});
    CreateText(hud->transform(), "Logo", "HELIUM DASH", 120, glm::vec4(1.0f), {1000, 180}, {0, 640},
               TextAnchor::MiddleCenter, FontStyle::Bold);
    Image* pill = CreateImage(hud->transform(), "GemPanel", "Circle", {0.1f, 0.15f, 0.3f, 0.6f}, {330, 110});
    // Anchors and pivot both sit at the top right corner, so the offset means 40 units in from the
    // right and 60 down, whatever the screen size.
    pill->Rect()->SetAnchors({1, 1}, {1, 1});
    pill->Rect()->SetPivot({1, 1});
    pill->Rect()->SetAnchoredPosition({-40, -60});
    Image* counter = CreateImage(pill->transform(), "GemCountImage", "Gem", kGemColor, {84, 84}, {-110, 0});
    CreateText(pill->transform(), "Balance", "1250", 60, glm::vec4(1.0f), {200, 90}, {40, 0}, TextAnchor::MiddleLeft,
               FontStyle::Bold);
    Image* balloon = CreateImage(hud->transform(), "Balloon", "Circle", {1.0f, 0.35f, 0.45f, 1.0f}, {260, 300}, {0, -150});
    balloon->raycastTarget = false;
    CreateText(hud->transform(), "Start", "TAP TO START", 72, glm::vec4(1.0f), {900, 120}, {0, -800},
               TextAnchor::MiddleCenter, FontStyle::Bold);
    hud->SetActive(true);

    BuildDialogLayer(w, 20);

    Object* driver = MakeInactive(w, "DialogSampleDriver");
    driver->AddComponent<DialogSampleDriver>()->gemCounter = counter->transform();
    driver->SetActive(true);
}

} // namespace game::content
