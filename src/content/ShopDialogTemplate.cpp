/*
 * Builds the shop dialog, the 3D preview stage behind it and two debug dump sections. One table of
 * pages drives the tabs, the pager pages, their skin buttons and the dump, so an index means the
 * same page in all of them. The dialog builder creates plain widgets, wires their presses to
 * ShopDialog, ShopPageTab or ShopSkinButton, and stores the pieces those components need in their
 * fields. The stage is built separately, straight into a world, and stays inactive until its
 * controller has all its references. The dump sections read saved skins and the open dialog, if
 * there is one.
 */
#include "content/ShopDialogTemplate.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Characters.h"
#include "content/SkinLooks.h"
#include "engine/app/Dump.h"
#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIBuild.h"
#include "persistence/Storage.h"
#include "screens/PlayerShopPreviewPlatform.h"
#include "screens/ShopDialog.h"
#include "screens/ShopPage.h"
#include "screens/ShopSkinButton.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonBaseEventTrigger.h"
#include "ui/ColorButton.h"
#include "ui/DialogMgr.h"
#include "ui/UICoinsAnimation.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;

// --- The pages and their prices ----------------------------------------------------
// A level pays about 40 to 100 gems (twice its gems plus the height and balloon
// lines, more with the video multiplier), so the first look of a page costs two to
// four levels and each roll after it a level or two more; the video looks and the
// free 350 gems every quarter of an hour keep a player who spends nothing moving.
constexpr ShopPageSetup kPages[] = {
    {"BALLOONS", static_cast<int>(SkinType::BALLOON), 0, 250, 150, 75, {4, -1}},
    {"HELMETS", static_cast<int>(SkinType::PLAYER_HELMET), 0, 350, 200, 100, {5, -1}},
    {"LEGENDARY", static_cast<int>(SkinType::PLAYER_HELMET), 9, 700, 400, 150, {4, 6}},
};
// Runs parallel to kPages: the tab loop counts the pages and indexes this array with the same
// number, so a new page needs a label here as well. The texts are separate from the page names,
// which lets the third tab use a shorter word than its title.
constexpr const char* kTabLabels[] = {"BALLOONS", "HELMETS", "LEGENDS"};
// A grid of three by three. The two helmet pages share one skin type and the second starts at
// index 9, right after the nine looks of the first, so changing this count also means changing
// that start.
constexpr int kButtonsPerPage = 9;

// --- Look ---------------------------------------------------------------------------
constexpr glm::vec4 kPanelColor{0.11f, 0.13f, 0.27f, 0.98f};
constexpr glm::vec4 kPanelEdge{0.3f, 0.4f, 0.8f, 1.0f};
constexpr glm::vec4 kCardColor{0.22f, 0.28f, 0.54f, 1.0f};
constexpr glm::vec4 kLockedCard{0.16f, 0.19f, 0.36f, 1.0f};
constexpr glm::vec4 kSelectedColor{0.36f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 kRollColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kTitleColor{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kGemColor{0.36f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kBuyColor{0.3f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 kBuyDisabled{0.45f, 0.48f, 0.55f, 1.0f};
constexpr glm::vec4 kVideoColor{0.98f, 0.55f, 0.16f, 1.0f};
constexpr glm::vec4 kCloseColor{0.88f, 0.28f, 0.34f, 1.0f};
constexpr glm::vec4 kPillColor{0.05f, 0.1f, 0.24f, 0.75f};
constexpr glm::vec4 kLockColor{0.62f, 0.66f, 0.8f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

constexpr float kPanelHeight = 1080.0f;
constexpr float kButtonSize = 226.0f;
// With buttons of 226 this leaves 24 between neighbours, which is the room the selection and roll
// frames spread into.
constexpr float kButtonStep = 250.0f;
constexpr float kTopBarY = -95.0f;
constexpr float kTabsY = -235.0f;
constexpr int kBurstImages = 40;

// A rounded frame with a clear middle, sliced so it keeps its line at any size.
void AddFrameSprite() {
    constexpr int kSize = 96;
    // The inner outline is inset by kLine and its radius is smaller by the same amount, 30 - 11 =
    // 19. Both outlines therefore round their corners about the same centres, and the line stays
    // 11 thick through the curve.
    constexpr float kCorner = 30.0f, kLine = 11.0f;
    // All channels start at 255, so the sprite is white and takes the colour of the image that
    // uses it. The loop below rewrites the alpha alone.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 255);
    // Tests a rounded square by clamping the point to the square shrunk by r and measuring the
    // distance to the result. Along the sides this is a plain edge test; near a corner it becomes
    // a circle of radius r.
    const auto inside = [](float x, float y, float lo, float hi, float r) {
        const float cx = std::clamp(x, lo + r, hi - r), cy = std::clamp(y, lo + r, hi - r);
        return std::hypot(x - cx, y - cy) <= r;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            // Sixteen sample points in a 4 by 4 grid per pixel smooth the edge. In pixel 0 they
            // lie at 0.125, 0.375, 0.625 and 0.875 on each axis.
            for (int s = 0; s < 16; ++s) {
                const float px = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4.0f;
                const float py = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4.0f;
                if (inside(px, py, 0.0f, kSize, kCorner) && !inside(px, py, kLine, kSize - kLine, kCorner - kLine)) ++hits;
            }
            // Alpha is the share of samples on the line: 16 hits give 255, 8 give 127 and 0 gives
            // a clear pixel. Pixel (48, 10) is fully on the line, while (48, 11) is already in the
            // clear middle.
            rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] = static_cast<std::uint8_t>(hits * 255 / 16);
        }
    // The slice border is 34, a little more than the corner radius of 30, so the whole curve lies
    // in the corner slices and is not stretched.
    Sprites::Add("ShopFrame", kSize, kSize, rgba, glm::vec4(kCorner + 4.0f));
}

Image* Picture(Transform* parent, const std::string& name, std::string_view sprite, glm::vec4 color, glm::vec2 size,
               glm::vec2 at = {0, 0}) {
    Image* i = CreateImage(parent, name, sprite, color, size, at);
    // Decoration must not catch the pointer, or a press on an icon would stop there instead of
    // reaching the button under it. Label does the same for text.
    i->raycastTarget = false;
    return i;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
            glm::vec4 color = kWhite, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = CreateText(parent, name, text, size, color, box, at, align, FontStyle::Bold);
    t->raycastTarget = false;
    return t;
}

void AnchorTo(Graphic* g, glm::vec2 anchor) {
    RectTransform* r = g->Rect();
    // The position is read before the anchors change and written back after, so the same numbers
    // now count from the new anchor. The close button's (95, -95) becomes 95 right of and 95 below
    // the top left corner.
    const glm::vec2 at = r->AnchoredPosition();
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(at);
}

// A game button whose press goes through the filtering trigger to `method`.
template <class T>
ButtonBase* GameButton(Transform* parent, const std::string& name, std::string_view sprite, glm::vec4 color,
                       glm::vec2 size, glm::vec2 at, T* target, void (T::*method)()) {
    Image* bg = CreateImage(parent, name, sprite, color, size, at);
    Object* o = bg->GetObject();
    auto* trigger = o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    // The button scales its whole object, icons and labels included, but greys its background
    // image alone.
    button->gobToScale = o;
    button->imageToGrey = bg;
    trigger->Add(EventTriggerType::PointerUp, target, method);
    return button;
}

ShopSkinButton* MakeSkinButton(Transform* parent, int position, bool isAd) {
    const int col = position % 3, row = position / 3;
    // Positions count from the top left, row by row. Position 0 lands at (-250, 250), 4 in the
    // centre, and 5, which is column 2 of row 1, at (250, 0).
    const glm::vec2 at{(static_cast<float>(col) - 1.0f) * kButtonStep, (1.0f - static_cast<float>(row)) * kButtonStep};
    Image* card = CreateImage(parent, "SkinButton" + std::to_string(position), "RoundedRect", kCardColor,
                              glm::vec2(kButtonSize), at);
    Object* o = card->GetObject();
    o->AddComponent<Button>();
    auto* skinButton = o->AddComponent<ShopSkinButton>();
    o->GetComponent<Button>()->onClick.AddListener(skinButton, &ShopSkinButton::OnButtonClick);

    // A darker well under the icon, so every look sits on the same ground.
    Picture(card->transform(), "Well", "Circle", {0.1f, 0.12f, 0.28f, 0.55f}, glm::vec2(kButtonSize - 40.0f));
    // The icon sits in its own wrapper so that ShopSkinButton can handle it apart from the card,
    // padlock and frames.
    Object* wrapper = CreateUIObject(*o->GetWorld(), "IconWrapper", card->transform(), glm::vec2(kButtonSize));
    Image* icon = Picture(wrapper->transform(), "Icon", "White", kWhite, glm::vec2(kButtonSize - 24.0f));
    icon->preserveAspect = true;
    Image* padlock = Picture(card->transform(), "Padlock", "Lock", kLockColor, {96, 96});
    // At 240 this frame stands 7 outside the card on each side, and the roll frame below, at 248,
    // stands 11 outside. Both stay under the step of 250, so frames of neighbouring buttons do not
    // overlap.
    Image* selected = Picture(card->transform(), "SelectedFrame", "ShopFrame", kSelectedColor, glm::vec2(kButtonSize + 14.0f));
    selected->type = Image::Type::Sliced;
    // The badge is a child of the selection frame, so it appears and disappears with it and needs
    // no field of its own.
    Image* check = Picture(selected->transform(), "Badge", "Circle", kSelectedColor, {62, 62}, {78, 78});
    Picture(check->transform(), "Check", "Check", kWhite, {46, 46});
    Image* roll = Picture(card->transform(), "RollFrame", "ShopFrame", kRollColor, glm::vec2(kButtonSize + 22.0f));
    roll->type = Image::Type::Sliced;

    skinButton->iconWrapper = wrapper;
    skinButton->icon = icon;
    skinButton->padlock = padlock;
    skinButton->selectedFrame = selected;
    skinButton->rollFrame = roll;
    skinButton->isAdButton = isAd;
    if (isAd) {
        // The mark is centred 8 above the card's bottom edge, at y -105, so it hangs over the edge
        // by 21. That still fits into the gap of 24 to the row below.
        Image* mark = Picture(card->transform(), "AdMark", "Circle", kVideoColor, {150, 58}, {0, -kButtonSize * 0.5f + 8.0f});
        Picture(mark->transform(), "Play", "Arrow", kWhite, {34, 34}, {-40, 0});
        Label(mark->transform(), "Label", "FREE", 32, {100, 50}, {18, 0});
        skinButton->adMark = mark->GetObject();
    }
    // Both frames start hidden, so a new button shows neither a selection nor a roll until
    // something turns them on.
    selected->GetObject()->SetActive(false);
    roll->GetObject()->SetActive(false);
    return skinButton;
}

void BuildShop(Object& root) {
    // This has to come before the skin buttons are made, since their two frames look up the sprite
    // by the name it is added under.
    AddFrameSprite();
    RegisterSkinIcons();
    engine::World& w = *root.GetWorld();
    auto* dialog = root.AddComponent<ShopDialog>();
    // Takes the rect the root already has and adds one if it has none, so the dialog can be built
    // on either kind of object.
    RectTransform* rootRect = RectOf(&root) != nullptr ? RectOf(&root) : root.AddComponent<RectTransform>();
    rootRect->Stretch();
    root.AddComponent<CanvasGroup>();
    Transform* r = root.transform();

    // The top: close, the balance, and one tab per page.
    Image* topShade = Picture(r, "TopShade", "White", {0.05f, 0.08f, 0.2f, 0.55f}, {0, 320});
    // With the anchors spread over the full width, the size of 0 means no difference from the
    // parent's width. The pivot at the top makes the shade hang 320 down from the upper edge.
    topShade->Rect()->SetAnchors({0, 1}, {1, 1});
    topShade->Rect()->SetPivot({0.5f, 1});
    topShade->Rect()->SetAnchoredPosition({0, 0});
    ButtonBase* close = GameButton(r, "CloseButton", "Circle", kCloseColor, {120, 120}, {95, kTopBarY}, dialog,
                                   &ShopDialog::ContinueClicked);
    AnchorTo(close->GetComponent<Image>(), {0, 1});
    Picture(close->transform(), "Cross", "Cross", kWhite, {64, 64});
    Label(r, "Heading", "SHOP", 84, {500, 120}, {0, kTopBarY}, kTitleColor)->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});

    Image* pill = Picture(r, "GemPanel", "Circle", kPillColor, {360, 110}, {-210, kTopBarY});
    AnchorTo(pill, {1, 1});
    Image* gem = Picture(pill->transform(), "GemIcon", "Gem", kGemColor, {80, 80}, {130, 0});
    // The box ends at x 90, exactly at the gem icon's left edge. The text is aligned right and may
    // overflow, so a long balance grows to the left, away from the icon.
    dialog->coinsText = Label(pill->transform(), "Balance", "0", 54, {270, 90}, {-45, 0}, kWhite, TextAnchor::MiddleRight);
    dialog->coinsText->horizontalOverflow = HorizontalWrapMode::Overflow;
    dialog->uiGemsAnimationTarget = gem->transform();

    // Tabs of 320 stand 340 apart, at -340, 0 and 340. The subtraction of 1 centres exactly three
    // of them, so another page count needs a different offset.
    for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
        Image* tab = CreateImage(r, std::string("Tab") + std::to_string(i), "RoundedRect", kCardColor, {320, 104},
                                 {(static_cast<float>(i) - 1.0f) * 340.0f, kTabsY});
        AnchorTo(tab, {0.5f, 1});
        Object* t = tab->GetObject();
        t->AddComponent<ButtonBaseEventTrigger>();
        auto* tb = t->AddComponent<ButtonBase>();
        tb->gobToScale = t;
        // The press handler takes no arguments, so each tab carries its page number in a component
        // of its own.
        auto* pageTab = t->AddComponent<ShopPageTab>();
        pageTab->page = i;
        t->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, pageTab, &ShopPageTab::OnClick);
        Label(tab->transform(), "Label", kTabLabels[i], 44, {300, 90}, {0, 0});
        dialog->pageTabs.emplace_back(tab);
    }

    // The bottom panel: the page's name, the pages of looks, and the two buttons.
    Image* edge = Picture(r, "PanelEdge", "RoundedRect", kPanelEdge, {-24, kPanelHeight + 14});
    edge->Rect()->SetAnchors({0, 0}, {1, 0});
    edge->Rect()->SetPivot({0.5f, 0});
    edge->Rect()->SetAnchoredPosition({0, -30});
    Image* panel = CreateImage(r, "Panel", "RoundedRect", kPanelColor, {-40, kPanelHeight});
    panel->Rect()->SetAnchors({0, 0}, {1, 0});
    panel->Rect()->SetPivot({0.5f, 0});
    // The lowest 30 units hang below the parent's bottom edge, which hides the rounded lower
    // corners. Anything placed near the panel's bottom loses that much room.
    panel->Rect()->SetAnchoredPosition({0, -30});
    Transform* p = panel->transform();
    const float top = kPanelHeight * 0.5f;
    dialog->title = Label(p, "Title", "", 62, {900, 90}, {0, top - 62}, kTitleColor);

    // Here top is 540, so the centre is 540 - 112 - 375 = 53. With a height of 760 the pager
    // reaches from -327 to 433, and 433 is also where the title's box ends.
    HorizontalScrollSnap* pager = CreatePager(p, "Pager", {1020, 3 * kButtonStep + 10}, {0, top - 112 - 1.5f * kButtonStep});
    dialog->pager = pager;
    Transform* content = pager->content->transform();
    for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
        const ShopPageSetup& setup = kPages[i];
        // A page is exactly as large as the pager's view, so one page fills it at a time.
        Object* pageObject = CreateUIObject(w, std::string("Page") + std::to_string(i), content, {1020, 3 * kButtonStep + 10});
        auto* page = pageObject->AddComponent<ShopPage>();
        page->skinType = static_cast<SkinType>(setup.skinType);
        page->PageName = setup.name;
        page->Cost = setup.cost;
        page->StartIndex = setup.startIndex;
        page->BaseCostAB34 = setup.baseCostAB34;
        page->IncrementCostAB34 = setup.incrementCostAB34;
        Object* buttons = CreateUIObject(w, "Buttons", pageObject->transform(), {1020, 3 * kButtonStep});
        page->buttonsParent = buttons->transform();
        // An unused ad slot holds -1, which no button position equals. BALLOONS with {4, -1}
        // therefore gets one video button in the centre, and LEGENDARY with {4, 6} also gets the
        // lower left one.
        for (int b = 0; b < kButtonsPerPage; ++b)
            MakeSkinButton(buttons->transform(), b, b == setup.adButtons[0] || b == setup.adButtons[1]);
        // Pages are appended in table order, so the index in this list matches both kPages and the
        // number stored in the tabs.
        dialog->shopPages.emplace_back(page);
    }

    // This gives -418. Buttons of 140 then span -488 to -348, which is 21 below the pager and 22
    // above the parent's bottom edge once the panel's 30 hidden units are taken off.
    const float rowY = -top + 122;
    // The roll: green with its price while affordable, grey without.
    Object* unlock = CreateUIObject(w, "UnlockButton", p, {600, 140}, {-165, rowY});
    auto* color = unlock->AddComponent<ColorButton>();
    // The faces below do not take the pointer, so this invisible image is what gives the button an
    // area to press, whichever face is showing.
    unlock->AddComponent<Image>()->color = glm::vec4(0.0f);
    unlock->AddComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, dialog, &ShopDialog::UnlockSkinClicked);
    auto* unlockBase = unlock->AddComponent<ButtonBase>();
    unlockBase->gobToScale = unlock;
    // Builds two complete faces, one per state, and ColorButton receives each in its own field.
    // Both price labels go into the same list, so the price can be set on both and is right
    // whichever face is up.
    for (bool active : {true, false}) {
        Image* face = Picture(unlock->transform(), active ? "Active" : "Inactive", "RoundedRect",
                              active ? kBuyColor : kBuyDisabled, {600, 140});
        Label(face->transform(), "Caption", "UNLOCK RANDOM", 40, {560, 60}, {0, 32});
        Picture(face->transform(), "Gem", "Gem", kGemColor, {56, 56}, {-70, -30});
        color->texts.emplace_back(Label(face->transform(), "Price", "0", 52, {200, 70}, {70, -30}, kWhite, TextAnchor::MiddleLeft));
        (active ? color->wrapperActive : color->wrapperInactive) = face->GetObject();
    }
    dialog->unlockButton = unlock;
    dialog->unlockButtonBase = unlockBase;
    dialog->unlockButtonColor = color;

    ButtonBase* extra = GameButton(p, "ExtraGemsButton", "RoundedRect", kVideoColor, {350, 140}, {325, rowY}, dialog,
                                   &ShopDialog::GetExtraGemsClicked);
    Picture(extra->transform(), "Play", "Arrow", kWhite, {54, 54}, {-125, 0});
    Label(extra->transform(), "Caption", "FREE", 36, {200, 50}, {20, 35});
    Picture(extra->transform(), "Gem", "Gem", kGemColor, {48, 48}, {-40, -28});
    // The amount comes from the dialog's constant, so the label follows when the reward changes.
    Label(extra->transform(), "Amount", "+" + std::to_string(ShopDialog::kExtraGems), 48, {170, 60}, {55, -28});
    dialog->extraGemsButton = extra->GetObject();

    // The gems of the free-gems video burst from its button and fly to the balance.
    Object* burst = CreateUIObject(w, "GemBurst", p, {10, 10}, {325, rowY});
    auto* coins = burst->AddComponent<UICoinsAnimation>();
    // A fixed pool of images, created hidden and at the burst's centre, which is the same point as
    // the free gems button. Nothing has to be created when the animation starts.
    for (int i = 0; i < kBurstImages; ++i) {
        Image* c = Picture(burst->transform(), "BurstGem" + std::to_string(i), "Gem", kGemColor, {64, 64});
        c->GetObject()->SetActive(false);
        coins->coins.emplace_back(c->GetObject());
    }
    dialog->uiGemsAnimation = coins;
}

engine::Material* NewMaterial(engine::World& w, const char* name, const glm::vec4& color,
                              engine::Material::Shader shader = engine::Material::Shader::Lit) {
    // The world takes ownership of the material. The returned pointer is for use alone and must
    // not be deleted.
    auto* m = w.AddAsset(std::make_unique<engine::Material>(name));
    m->SetColor("_Color", color);
    m->shader = shader;
    return m;
}

Object* Mesh(engine::World& w, const char* name, Transform* parent, engine::PrimitiveType type, glm::vec3 at,
             glm::vec3 scale, engine::Material* material, glm::vec3 euler = glm::vec3(0.0f)) {
    Object* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // The qualifier is needed because the helper itself is called Mesh and would hide the engine's
    // class.
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(material);
    return o;
}

// Where the stage stands: beside and behind the start, above the sea, so no
// gameplay camera sees it and the cut back to the runner crosses nothing.
constexpr glm::vec3 kStagePosition{-40.0f, 20.0f, -30.0f};
constexpr glm::vec3 kStageCameraOffset{0.0f, 1.0f, -15.5f};
constexpr float kStageCameraPitch = 6.6f;
constexpr float kStageFieldOfView = 40.0f;
constexpr int kStageCameraPriority = 100;

} // namespace

// Returns the static table itself, so the pointer stays valid for the whole run and the caller
// must not free it. The count is the number of pages, not of skins.
const ShopPageSetup* ShopPages(int& count) {
    count = static_cast<int>(std::size(kPages));
    return kPages;
}

void RegisterShopDialogTemplate() { engine::Assets::Register("Dialogs/ShopDialog", BuildShop); }

void BuildShopPreviewPlatform(engine::World& w) {
    Object* root = w.CreateObject("PlayerShopPreviewPlatform");
    // The root stays inactive until the last line of the function, so the stage does not come
    // alive with parts or references still unset.
    root->SetActive(false);
    root->transform()->SetLocalPosition(kStagePosition);
    Transform* r = root->transform();

    // The backdrop fills the stage camera's view; a lighter disc behind the look.
    Mesh(w, "Backdrop", r, engine::PrimitiveType::Quad, {0, 2, 12}, {60, 60, 1},
         NewMaterial(w, "StageBackdrop", {0.36f, 0.42f, 0.86f, 1.0f}, engine::Material::Shader::Unlit), {0, 180, 0});
    // Turning the flat cylinder by 90 degrees about x points its round face along z, at the
    // camera. At z 11.5 it stands half a unit in front of the backdrop and is not hidden by it.
    Mesh(w, "Spotlight", r, engine::PrimitiveType::Cylinder, {0, 1.6f, 11.5f}, {7.5f, 0.01f, 7.5f},
         NewMaterial(w, "StageSpot", {0.5f, 0.58f, 0.98f, 1.0f}, engine::Material::Shader::Unlit), {90, 0, 0});
    Mesh(w, "Pedestal", r, engine::PrimitiveType::Cylinder, {0, -0.3f, 0}, {2.8f, 0.3f, 2.8f},
         NewMaterial(w, "StagePedestal", {0.98f, 0.78f, 0.3f, 1.0f}));
    // Narrower than the pedestal, 2.5 against 2.8, so a darker rim stays visible around it.
    Mesh(w, "PedestalTop", r, engine::PrimitiveType::Cylinder, {0, 0.0f, 0}, {2.5f, 0.02f, 2.5f},
         NewMaterial(w, "StagePedestalTop", {1.0f, 0.92f, 0.6f, 1.0f}));

    // The dancer, turned three quarters towards the camera.
    Object* dancer = w.CreateObject("Dancer", r);
    dancer->transform()->SetLocalEulerAngles({0, 200, 0});
    const ShowcaseCharacter character =
        BuildShowcaseCharacter(w, dancer->transform(), NewMaterial(w, "StageShirt", {0.98f, 0.55f, 0.18f, 1.0f}));

    // The balloon on its string; the bob moves the looks' parent, the string follows.
    Object* balloonStage = w.CreateObject("BalloonStage", r);
    balloonStage->transform()->SetLocalPosition({0, 0.75f, 0});
    balloonStage->transform()->SetLocalScale(glm::vec3(0.95f));
    SkinPreview_ActiveInactive* balloon =
        BuildLooks(w, SkinType::BALLOON, balloonStage->transform(), "BalloonLooks",
                   NewMaterial(w, "StageBalloon", {0.96f, 0.26f, 0.34f, 1.0f}));
    Object* string = w.CreateObject("BalloonString", balloonStage->transform());
    auto* line = string->AddComponent<engine::LineRenderer>();
    // The points are local to the balloon stage, so the string moves and scales with it. Its lower
    // end lies at 0.75 - 0.6 * 0.95 = 0.18 above the root's origin.
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(0, {0, -0.6f, 0});
    line->SetPosition(1, {0, 0, 0});
    line->startWidth = 0.03f;
    line->endWidth = 0.03f;
    line->material = NewMaterial(w, "StageString", {0.95f, 0.95f, 0.95f, 1.0f}, engine::Material::Shader::Unlit);
    // The controller is given the looks and the string but not this parent. The parent therefore
    // stays active while its two children are switched off separately, or turning them on later
    // would show nothing.
    balloonStage->SetActive(true);
    balloon->GetObject()->SetActive(false);
    string->SetActive(false);

    Object* cam = w.CreateObject("StageCamera", r);
    cam->transform()->SetLocalPosition(kStageCameraOffset);
    cam->transform()->SetLocalEulerAngles({kStageCameraPitch, 0, 0});
    auto* vc = cam->AddComponent<engine::VirtualCamera>();
    vc->Priority = kStageCameraPriority;
    vc->fieldOfView = kStageFieldOfView;
    // No blend and no damping: the view cuts straight to the stage and stays fixed to its object
    // instead of drifting into place.
    vc->blendInTime = 0.0f;
    vc->positionDamping = 0.0f;
    vc->rotationDamping = 0.0f;
    // Off until the preview is wanted, so the stage camera does not compete with the gameplay
    // cameras. The controller receives the object rather than the camera component.
    cam->SetActive(false);

    auto* stage = root->AddComponent<PlayerShopPreviewPlatform>();
    stage->animatorDefault = character.animator;
    stage->cam = cam;
    stage->skinPreviewActiveInactiveHelmetDefault = character.helmet;
    // One dancer serves both A/B models.
    stage->skinPreviewActiveInactiveHelmetWoman = character.helmet;
    stage->skinPreviewActiveInactiveBalloon = balloon;
    stage->previewBalloonLineRenderer = line;
    root->SetActive(true);
}

void AddShopDumpSections() {
    // Both sections are functions without captures that look everything up when they run, so a
    // dump shows the state at that moment and not at registration.
    engine::Dump::AddSection("skins", [] {
        nlohmann::json j = nlohmann::json::object();
        for (Skin* skin : Storage::AllSkins) {
            nlohmann::json unlocked = nlohmann::json::array();
            // Lists indices, not flags: with looks 0 and 4 unlocked the result is [0, 4].
            for (int i = 0; i < skin->SkinCount(); ++i)
                if (skin->Unlocked.Get(i)) unlocked.push_back(i);
            const auto& looks = LookDefs(skin->Type());
            // The worn index is checked against both ends of the look list before it is used. A
            // value such as -1 is still reported under worn, while wornName becomes null.
            const int worn = skin->Selected();
            j[std::string(EnumName(skin->Type()))] = {
                {"unlocked", unlocked},
                {"worn", worn},
                {"wornName", worn >= 0 && static_cast<std::size_t>(worn) < looks.size()
                                 ? nlohmann::json(std::string(looks[static_cast<std::size_t>(worn)].name))
                                 : nlohmann::json()}};
        }
        return j;
    });
    engine::Dump::AddSection("shop", [] {
        nlohmann::json pages = nlohmann::json::array();
        for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
            // The count is read through the page's storage key and not from a ShopPage, so it is
            // reported while the shop is closed too.
            const IntProperty bought(ShopPage::BoughtSkinsKey(i), 0, 0, ShopPage::kMaxBoughtSkins);
            pages.push_back({{"name", kPages[i].name}, {"bought", bought.Value()}});
        }
        nlohmann::json j{{"pages", pages}};
        const DialogMgr* mgr = DialogMgr::Instance();
        // Stays null when there is no manager, when no dialog is open, or when the current dialog
        // has no ShopDialog component, as with the settings. In each case open is reported as
        // false.
        const ShopDialog* open = mgr != nullptr && mgr->currentDialog ? mgr->currentDialog->GetComponent<ShopDialog>() : nullptr;
        j["open"] = open != nullptr;
        // These keys exist only while the shop is open, so a reader of the dump has to check open
        // first. The balance is the text on the label, which may differ from the stored amount.
        if (open != nullptr) {
            j["page"] = open->CurrentPageIndex();
            j["balanceLabel"] = open->coinsText ? open->coinsText->text : "";
            j["rolling"] = open->IsRolling();
            j["extraGemsShown"] = open->extraGemsButton && open->extraGemsButton->ActiveSelf();
        }
        return j;
    });
}

} // namespace game::content
