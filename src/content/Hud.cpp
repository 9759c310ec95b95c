/*
 * Builds the in-game HUD in code: one screen shown before a level starts, one shown during it, and
 * a gem icon shared by both. Small helpers make text, pictures and buttons; the two screen
 * builders place them and store pointers to the parts in UIMgr, which later code uses to reach
 * them. BuildHud needs a UIMgr on the hud object and runs the screen builders first, because its
 * last steps hang more pieces under the screen that UIMgr then points to. Siblings made later draw
 * on top, so creation order matters throughout. A separate dump section reads the same UIMgr
 * fields back as JSON.
 */
#include "content/Hud.h"
#include "content/SkyFinishPieces.h"

#include "content/MetaScreens.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/EndScreens.h"
#include "engine/app/Dump.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"
#include "player/TapToHitHand.h"
#include "ui/BannerSafeArea.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonBaseEventTrigger.h"
#include "ui/CurrencyMainPanel.h"
#include "ui/GameProgressPanel.h"
#include "ui/KeyPanel.h"
#include "ui/ScreenTextAnimation.h"
#include "ui/UIMgr.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;

constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
// Dark enough that a billboard or a bright sky behind never shows through the numbers.
constexpr glm::vec4 kPillColor{0.05f, 0.12f, 0.25f, 0.8f};
// The edge colors are darker shades of their faces and show as a rim around them.
constexpr glm::vec4 kAffordableColor{0.30f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kAffordableEdge{0.16f, 0.50f, 0.12f, 1.0f};
constexpr glm::vec4 kUnaffordableColor{0.55f, 0.58f, 0.62f, 1.0f};
constexpr glm::vec4 kUnaffordableEdge{0.36f, 0.38f, 0.42f, 1.0f};
constexpr glm::vec4 kShopColor{1.0f, 0.62f, 0.15f, 1.0f};
constexpr glm::vec4 kQuestsColor{0.55f, 0.40f, 0.95f, 1.0f};
constexpr glm::vec4 kBarBack{0.05f, 0.12f, 0.25f, 0.45f};
constexpr glm::vec4 kLevelBadge{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kHeliumColor{1.0f, 0.45f, 0.65f, 1.0f};
constexpr glm::vec4 kKeyColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// The top right corner: the gem icon that flying gems aim at, and the balance to its left.
constexpr glm::vec2 kGemIconPos{-95, -95};
// This is the right edge of the number, not its middle, since the balance labels set their pivot
// there. The icon is 90 wide around -95, so its left side is at -140 and the number ends 25 short
// of it.
constexpr glm::vec2 kGemLabelPos{-165, -95};
constexpr float kBarWidth = 600.0f;
constexpr float kBarTop = -250.0f;
// The start prompt's hand swings from +x to -x.
constexpr float kArrowSwing = 140.0f;
// Sizes and offsets are in canvas units.
constexpr glm::vec2 kPromptHandSize{120, 120};
constexpr glm::vec2 kUpgradeSize{430, 280};
// The upgrades sit on the bottom edge; the prompt keeps its height as a share of
// the screen, as the racers at the start line do on any screen shape.
constexpr float kUpgradeY = 170.0f;
// The upgrade panel's one-time presentation lifts it this far.
constexpr float kPresentationLift = 60.0f;
// Shares of the parent's height, counted from the bottom and used as anchors. In a parent 2000
// high the text sits at 588 and the hand at 474, below it.
constexpr float kPromptY = 0.294f;
constexpr float kArrowY = 0.237f;
constexpr glm::vec4 kShadow{0.1f, 0.1f, 0.35f, 0.45f};
// Distance of each upgrade's middle from the panel's middle. With buttons 430 wide they span -465
// to -35 and 35 to 465, which leaves 70 between them and fits the 1000 wide panel.
constexpr float kUpgradeGap = 250.0f;

// Reuses the RectTransform an object already has and adds one only if it is missing, so callers
// can go through this for every setting without ending up with a second one.
RectTransform* Rect(Object* o) {
    auto* r = o->GetComponent<RectTransform>();
    return r != nullptr ? r : o->AddComponent<RectTransform>();
}

// Anchored to a corner or an edge of the screen; pivot on the same point.
void Anchor(Graphic* g, glm::vec2 anchor) {
    RectTransform* r = g->Rect();
    // Read before the anchors change and written back after, so the offset given at creation keeps
    // its numbers but now counts from the new anchor.
    const glm::vec2 at = r->AnchoredPosition();
    r->SetAnchors(anchor, anchor);
    // Offsets run to the middle of the graphic. The gem icon at {-95, -95} is 90 wide, so it keeps
    // 50 clear of both screen edges. A caller that wants another pivot must set it after this
    // call.
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(at);
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
            TextAnchor align = TextAnchor::MiddleCenter, glm::vec4 color = kWhite) {
    Text* t = CreateText(parent, name, text, size, color, box, at, align, FontStyle::Bold);
    // Text lies over buttons and the start area; as a raycast target it would be what a press
    // hits.
    t->raycastTarget = false;
    return t;
}

// For decoration only: it takes no presses, so whatever is to be pressed must be made with
// CreateImage instead.
Image* Picture(Transform* parent, const std::string& name, const char* sprite, glm::vec4 color, glm::vec2 size, glm::vec2 at) {
    Image* i = CreateImage(parent, name, sprite, color, size, at);
    i->raycastTarget = false;
    return i;
}

// The dark pill behind the balance and the gem icon, top right; wide enough for seven digits.
void GemPill(Transform* root) {
    Image* pill = Picture(root, "GemPill", "Circle", kPillColor, {480, 110}, {-250, -95});
    Anchor(pill, {1, 1});
}

// A game button: a clickable image with the filtering trigger and the press feel.
template <class M>
ButtonBase* MakeButton(Transform* parent, const std::string& name, const char* sprite, glm::vec4 color, glm::vec2 size,
                       glm::vec2 at, UIMgr* ui, M method) {
    // Not made with Picture, which would turn off the raycast target that the button needs to
    // receive presses.
    Image* bg = CreateImage(parent, name, sprite, color, size, at);
    Object* o = bg->GetObject();
    auto* trigger = o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    // Scaling the whole object carries the icon and labels along with the background, while
    // greying is given the background image alone.
    button->gobToScale = o;
    button->imageToGrey = bg;
    // Acts on release, unlike the start area, which acts on press.
    trigger->Add(EventTriggerType::PointerUp, ui, method);
    return button;
}

// One upgrade: its affordable and unaffordable looks under a common title and price.
struct UpgradeRefs {
    // The two looks fill the same rectangle and are meant to be shown one at a time. The dump
    // section takes this one being switched on to mean the upgrade is affordable.
    Object* active;
    Object* inactive;
    Text* level;
    Text* cost;
};

// Stacks both looks inside one button, then puts the shared icon, caption and price over them, so
// switching looks leaves the texts untouched. The returned pointers are for the caller to store in
// UIMgr.
template <class M>
UpgradeRefs BuildUpgrade(Transform* parent, const std::string& name, const std::string& caption, const char* icon,
                         glm::vec4 iconColor, float x, UIMgr* ui, M method) {
    // The button's own image is fully transparent and serves as the press area; the visible color
    // comes from the looks inside it.
    ButtonBase* button = MakeButton(parent, name, "RoundedRect", {1, 1, 1, 0}, kUpgradeSize, {x, 0}, ui, method);
    Transform* t = button->transform();
    UpgradeRefs refs{};
    const auto look = [&](const char* lookName, glm::vec4 edge, glm::vec4 face) {
        // The face is 16 narrower and 26 shorter than the edge and sits 5 higher, so the rim is 8
        // at the sides and top but 18 at the bottom, like a raised key.
        Image* e = Picture(t, lookName, "RoundedRect", edge, kUpgradeSize, {0, 0});
        Picture(e->transform(), "Face", "RoundedRect", face, kUpgradeSize - glm::vec2(16, 26), {0, 5});
        return e->GetObject();
    };
    refs.active = look("Active", kAffordableEdge, kAffordableColor);
    // Made second, so it covers the affordable look while both are switched on.
    refs.inactive = look("Inactive", kUnaffordableEdge, kUnaffordableColor);
    Picture(t, "Icon", icon, iconColor, {72, 72}, {-150, 95});
    Label(t, "Caption", caption, 40, {260, 60}, {40, 95}, TextAnchor::MiddleLeft);
    refs.level = Label(t, "Level", "", 54, {400, 80}, {0, 10});
    Picture(t, "PriceBack", "Circle", {0, 0, 0, 0.25f}, {300, 84}, {0, -85});
    Picture(t, "PriceGem", "Gem", kGemColor, {60, 60}, {-80, -85});
    // The box spans -30 to 130 and the text is left aligned, so the price starts 20 to the right
    // of the gem, whatever its length.
    refs.cost = Label(t, "Cost", "", 56, {160, 80}, {50, -85}, TextAnchor::MiddleLeft);
    return refs;
}

// Fills the screen from back to front. The start area has to be the first child, because the shop
// and quests buttons lie within it and must win the press.
void BuildBeforeBattle(engine::World& w, Object* hud, UIMgr* ui) {
    Object* before = w.CreateObject("BeforeBattleUI", hud->transform());
    Rect(before)->Stretch();
    // The upgrades and the prompt sit above the banner on phones.
    before->AddComponent<BannerSafeArea>();
    Transform* root = before->transform();

    // A press anywhere below the top bar starts the level; the buttons sit above it.
    Object* area = w.CreateObject("StartArea", root);
    Rect(area)->Stretch();
    // Lowers the top edge by 260. The gem pill ends 150 below the top, so presses on or just under
    // it do not start the level.
    Rect(area)->SetOffsetMax({0, -260});
    // Invisible, but it gives the press something to hit.
    area->AddComponent<Image>()->color = {1, 1, 1, 0};
    // Starts on the press itself, so a player can keep holding the same touch, as the prompt asks.
    // The callback outlives this function, so it holds a Ref and does nothing if that is empty.
    area->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown, [ui = engine::Ref<UIMgr>(ui)](PointerEventData&) {
        if (ui) ui->OnDragToMoveClick();
    });

    GemPill(root);
    Text* balance = Label(root, "CurrencyText", "0", 60, {360, 100}, kGemLabelPos, TextAnchor::MiddleRight);
    // A balance too long for the box runs on past it instead of wrapping to a second line.
    balance->horizontalOverflow = HorizontalWrapMode::Overflow;
    Anchor(balance, {1, 1});
    // Must follow Anchor, which centers the pivot.
    balance->Rect()->SetPivot({1, 0.5f});
    ui->currencyText = balance;

    // Under the racers at the start line, above the upgrades.
    Anchor(Label(root, "HoldToFlyShadow", "HOLD TO FLY", 96, {1000, 140}, {4, -6}, TextAnchor::MiddleCenter, kShadow),
           {0.5f, kPromptY});
    // Made after its shadow, which shows 4 to the right and 6 below.
    Anchor(Label(root, "HoldToFly", "HOLD TO FLY", 96, {1000, 140}, {0, 0}), {0.5f, kPromptY});
    // A pulsing hand, not a bare arrow: it says "press here and keep pressing".
    Image* hand = Picture(root, "DragToMoveArrow", "Hand", kWhite, kPromptHandSize, {kArrowSwing, 0});
    hand->GetObject()->AddComponent<TapToHitHand>();
    // Anchor keeps the x offset, so the hand starts 140 right of the middle, at one end of its
    // swing.
    Anchor(hand, {0.5f, kArrowY});
    ui->dragToMoveArrow = hand->transform();

    ButtonBase* shop = MakeButton(root, "ShopButton", "Circle", kShopColor, {170, 170}, {110, -420}, ui,
                                  &UIMgr::ShopButtonClicked);
    Anchor(shop->GetComponent<Image>(), {0, 1});
    Picture(shop->transform(), "Icon", "Star", kWhite, {90, 90}, {0, 15});
    Label(shop->transform(), "Label", "SHOP", 34, {170, 50}, {0, -50});
    ui->shopButton = shop->GetObject();
    // Sits 200 below the shop button; both are 170 high, which leaves 30 between them.
    ButtonBase* quests = MakeButton(root, "QuestsButton", "Circle", kQuestsColor, {170, 170}, {110, -620}, ui,
                                    &UIMgr::QuestsButtonClicked);
    Anchor(quests->GetComponent<Image>(), {0, 1});
    Picture(quests->transform(), "Icon", "Check", kWhite, {80, 80}, {0, 15});
    Label(quests->transform(), "Label", "QUESTS", 30, {170, 50}, {0, -50});
    Image* mark = Picture(quests->transform(), "CompletedMark", "Circle", {1, 0.25f, 0.25f, 1}, {50, 50}, {60, 60});
    mark->GetObject()->SetActive(false);
    ui->questsButton = quests->GetObject();
    ui->questsCompletedMark = mark->GetObject();

    Object* panel = w.CreateObject("NewIncrementalWrapper", root);
    // This is the panel's full size because both anchors are the same point; with stretched
    // anchors it would be added to the parent's size.
    Rect(panel)->SetSizeDelta({1000, 320});
    Rect(panel)->SetAnchors({0.5f, 0}, {0.5f, 0});
    Rect(panel)->SetAnchoredPosition({0, kUpgradeY});
    Object* normal = w.CreateObject("IncrementalWrapperNormal", panel->transform());
    Rect(normal)->Stretch();
    Object* ab = w.CreateObject("IncrementalWrapperAB", panel->transform());
    Rect(ab)->Stretch();
    // Both upgrades go under the AB wrapper; the normal wrapper gets no children here.
    const UpgradeRefs balloon = BuildUpgrade(ab->transform(), "BalloonUpgradeButton", "BALLOON", "Circle", kHeliumColor,
                                             -kUpgradeGap, ui, &UIMgr::OnBalloonClicked);
    const UpgradeRefs passive = BuildUpgrade(ab->transform(), "PassiveUpgradeButton", "INCOME", "Arrow", {1, 0.9f, 0.3f, 1},
                                             kUpgradeGap, ui, &UIMgr::OnPassiveIncomeClicked);
    ui->newIncrementalWrapper = panel;
    ui->incrementalWrapperNormal = normal;
    ui->incrementalWrapperAB = ab;
    ui->abBalloonWrapperActive = balloon.active;
    ui->abBalloonWrapperInactive = balloon.inactive;
    ui->abBalloonLevelText = balloon.level;
    ui->abBalloonCostText = balloon.cost;
    ui->abPassiveWrapperActive = passive.active;
    ui->abPassiveWrapperInactive = passive.inactive;
    ui->abPassiveLevelText = passive.level;
    ui->abPassiveCostText = passive.cost;
    // Where the panel slides to when first offered: a little higher, into view.
    Object* present = w.CreateObject("NewIncrementalPresentationPos", root);
    // Uses the same anchors as the panel, so the two positions compare directly: the panel rests
    // at 170 and this point is at 230.
    Rect(present)->SetAnchors({0.5f, 0}, {0.5f, 0});
    Rect(present)->SetAnchoredPosition({0, kUpgradeY + kPresentationLift});
    ui->newIncrementalWrapperPresentationPos = present->transform();
    ui->beforeBattleUI = before;
}

// Has its own pill and balance, since the ones made for the other screen are hidden along with it.
// The same position constants keep the number in the same corner.
void BuildDuringBattle(engine::World& w, Object* hud, UIMgr* ui) {
    Object* during = w.CreateObject("DuringBattleUI", hud->transform());
    Rect(during)->Stretch();
    Transform* root = during->transform();

    GemPill(root);
    Text* gems = Label(root, "CurrencyDuringGameText", "0", 60, {360, 100}, kGemLabelPos, TextAnchor::MiddleRight);
    gems->horizontalOverflow = HorizontalWrapMode::Overflow;
    Anchor(gems, {1, 1});
    gems->Rect()->SetPivot({1, 0.5f});
    ui->currencyDuringGameText = gems;

    // The race bar, with the level badges at its ends.
    Object* progress = w.CreateObject("GameProgressPanel", root);
    Rect(progress)->SetAnchors({0.5f, 1}, {0.5f, 1});
    Rect(progress)->SetSizeDelta({kBarWidth + 260, 140});
    Rect(progress)->SetAnchoredPosition({0, kBarTop});
    auto* panel = progress->AddComponent<GameProgressPanel>();
    Transform* p = progress->transform();
    // Extends 20 past the bar at both ends and 12 above and below, which makes the dark border.
    Picture(p, "BarEdge", "Circle", kBarBack, {kBarWidth + 40, 56}, {0, 0});
    Image* bar = Picture(p, "MarkersParent", "Circle", {1, 1, 1, 0.85f}, {kBarWidth, 32}, {0, 0});
    panel->markersParent = bar;
    // Filled by index while the loop runs backwards, so markers[0] is still the player's.
    Image* markers[3] = {};
    const char* names[3] = {"Marker1", "Marker2", "Marker3"};
    // Drawn rivals first, so the player's marker stays on top when they meet.
    for (int i = 2; i >= 0; --i) {
        Image* m = Picture(bar->transform(), names[i], "Circle", kWhite, i == 0 ? glm::vec2(66) : glm::vec2(52), {0, 0});
        // Anchored to the bar's left end, so an x of 0 is the start of the track and kBarWidth its
        // finish.
        m->Rect()->SetAnchors({0, 0.5f}, {0, 0.5f});
        m->Rect()->SetAnchoredPosition({0, 0});
        markers[i] = m;
    }
    // A child of the player's marker, so it moves along with it.
    Picture(markers[0]->transform(), "Ring", "Ring", kWhite, {66, 66}, {0, 0});
    panel->marker1 = markers[0];
    panel->marker2 = markers[1];
    panel->marker3 = markers[2];
    panel->marker1RT = markers[0]->Rect();
    panel->marker2RT = markers[1]->Rect();
    panel->marker3RT = markers[2]->Rect();
    // Comes to 375. A badge is 120 wide, so its inner side is at 315, 15 past the end of the bar
    // at 300.
    const float badgeX = kBarWidth / 2 + 75;
    Picture(p, "CurrentBadge", "Circle", kLevelBadge, {120, 120}, {-badgeX, 0});
    panel->levelTextCurrent = Label(p, "LevelTextCurrent", "1", 56, {120, 120}, {-badgeX, 0});
    Picture(p, "NextBadge", "Circle", kBarBack, {120, 120}, {badgeX, 0});
    panel->levelTextNext = Label(p, "LevelTextNext", "2", 56, {120, 120}, {badgeX, 0});

    // The helium counter under the bar.
    Picture(p, "HeliumPill", "Circle", kPillColor, {250, 96}, {0, -125});
    // Made before the balloon, whose bottom is at -156. The knot reaches up to -148, so its top 8
    // are hidden behind the balloon and the two look joined.
    Picture(p, "HeliumKnot", "Triangle", kHeliumColor, {26, 20}, {-70, -158});
    Picture(p, "HeliumIcon", "Circle", kHeliumColor, {62, 72}, {-70, -120});
    panel->scoreText = Label(p, "ScoreText", "0", 60, {150, 90}, {40, -125}, TextAnchor::MiddleLeft);
    ui->gameProgresPanel = panel;

    // The keys, top left.
    Object* keys = w.CreateObject("KeyPanel", root);
    Rect(keys)->SetAnchors({0, 1}, {0, 1});
    Rect(keys)->SetSizeDelta({300, 100});
    Rect(keys)->SetAnchoredPosition({200, -400});
    auto* keyPanel = keys->AddComponent<KeyPanel>();
    for (int i = 0; i < KeyPanel::kMaxIcons; ++i) {
        // Centers the row on the second icon: indexes 0, 1 and 2 land at -95, 0 and 95, with 15
        // between icons 80 wide.
        const glm::vec2 at{static_cast<float>(i - 1) * 95.0f, 0};
        Picture(keys->transform(), "KeySlot" + std::to_string(i), "Key", {0, 0, 0, 0.25f}, {80, 80}, at);
        // Lies exactly over its dark slot, so the slot shows through when the key is hidden. The
        // order of the list is the order from left to right.
        keyPanel->keys.emplace_back(Picture(keys->transform(), "Key" + std::to_string(i), "Key", kKeyColor, {80, 80}, at));
    }
    ui->duringBattleKeyPanel = keyPanel;
    // Left on: its panels must wake with the scene to hear the first level load,
    // and the level load hides the screen until the level begins.
    ui->duringBattleUI = during;
}

} // namespace

// The hud object must already carry a UIMgr, as both screen builders write into it.
void BuildHud(engine::World& w, Object* hud) {
    UIMgr* ui = hud->GetComponent<UIMgr>();
    BuildBeforeBattle(w, hud, ui);
    BuildDuringBattle(w, hud, ui);
    // Shared by both screens, above them: the icon the flying gems land on.
    Image* gem = Picture(hud->transform(), "GemCountImage", "Gem", kGemColor, {90, 90}, kGemIconPos);
    Anchor(gem, {1, 1});
    ui->GemCountImage = gem;
    BuildSkyFinishHud(w, hud);
    // This and the strip below read beforeBattleUI, so they must come after BuildBeforeBattle has
    // set it. As children of that screen they hide with it.
    BuildSettingsButton(w, ui->beforeBattleUI.Get());
    BuildProgressionStrip(ui->beforeBattleUI->transform(), {0, -250});
}

// Registers a callback and reads nothing yet; the values are taken from UIMgr when the callback
// runs. Every reference is tested first, so a HUD that is partly built still gives a result.
void AddHudDumpSection() {
    engine::Dump::AddSection("hud", [] {
        // Starts as an empty object, so without a UIMgr the section is {} and not null.
        nlohmann::json j = nlohmann::json::object();
        const UIMgr* ui = UIMgr::Instance();
        if (ui == nullptr) return j;
        // Counts hidden parents too, so a screen under a switched-off HUD is not reported as
        // showing.
        const bool before = ui->beforeBattleUI && ui->beforeBattleUI->ActiveInHierarchy();
        const bool during = ui->duringBattleUI && ui->duringBattleUI->ActiveInHierarchy();
        // If both screens are on, the one before the battle is reported.
        j["screen"] = before ? "beforeBattle" : during ? "duringBattle" : "none";
        // A missing label gives null, while a label that exists but is blank gives an empty
        // string.
        const auto text = [](const engine::Ref<Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(); };
        j["balance"] = text(ui->currencyText);
        j["duringGameGems"] = text(ui->currencyDuringGameText);
        // Affordable reads the look's own switch, so it keeps its value while the panel or the
        // screen around it is hidden. It is false when the look is missing.
        j["balloonUpgrade"] = {{"level", text(ui->abBalloonLevelText)},
                               {"price", text(ui->abBalloonCostText)},
                               {"affordable", ui->abBalloonWrapperActive && ui->abBalloonWrapperActive->ActiveSelf()}};
        j["passiveUpgrade"] = {{"level", text(ui->abPassiveLevelText)},
                               {"price", text(ui->abPassiveCostText)},
                               {"affordable", ui->abPassiveWrapperActive && ui->abPassiveWrapperActive->ActiveSelf()}};
        // Also the panel's own switch: it can be true while the screen that holds the panel is
        // hidden.
        j["upgradesShown"] = ui->newIncrementalWrapper && ui->newIncrementalWrapper->ActiveSelf();
        // Zero means either no keys or no key panel.
        j["keys"] = ui->duringBattleKeyPanel ? ui->duringBattleKeyPanel->Count() : 0;
        const ScreenTextAnimation* line = ScreenTextAnimation::Instance();
        // The message is reported only while its object is really visible; otherwise it is null,
        // so a line left over from earlier does not appear.
        const bool showing = line != nullptr && line->messageText && line->GetObject()->ActiveInHierarchy();
        j["message"] = showing ? nlohmann::json(line->messageText->text) : nlohmann::json();
        return j;
    });
}

} // namespace game::content
