/*
 * Builds the widget tree of the level-completed dialog in code and stores the parts the dialog
 * drives in its fields. The small helpers at the top make images, labels, cards, buttons and bars;
 * one builder per page combines them, places everything by hand and binds button releases to
 * dialog methods. Registration hands the root builder to the asset registry, which ties it to the
 * template's name. The root builder adds the dialog component first, because the page builders
 * write into it, then the pages, and last the gem balance and gem burst, which therefore lie above
 * them. Which page is showing is not decided here.
 */
#include "content/LevelCompletedDialogTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBuild.h"
#include "persistence/Storage.h"
#include "content/EndScreens.h"
#include "content/SkinLooks.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonBaseEventTrigger.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::World;
using namespace engine::ui;
using Dialog = LevelCompletedDialog_Full;

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.36f, 0.97f};
constexpr glm::vec4 kPanelEdge{0.33f, 0.45f, 0.92f, 1.0f};
constexpr glm::vec4 kRow{0.20f, 0.25f, 0.52f, 1.0f};
constexpr glm::vec4 kRibbon{1.0f, 0.62f, 0.12f, 1.0f};
constexpr glm::vec4 kRibbonEdge{0.78f, 0.36f, 0.05f, 1.0f};
constexpr glm::vec4 kWorldRibbon{0.26f, 0.58f, 0.98f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.22f, 1.0f};
constexpr glm::vec4 kGem{0.36f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 kGreen{0.30f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kGreenEdge{0.15f, 0.50f, 0.14f, 1.0f};
constexpr glm::vec4 kVideo{0.98f, 0.50f, 0.16f, 1.0f};
constexpr glm::vec4 kVideoEdge{0.70f, 0.30f, 0.06f, 1.0f};
constexpr glm::vec4 kBalloonRed{1.0f, 0.36f, 0.45f, 1.0f};
constexpr glm::vec4 kHeightGreen{0.55f, 1.0f, 0.36f, 1.0f};
constexpr glm::vec4 kBarBack{0.07f, 0.09f, 0.22f, 1.0f};
constexpr glm::vec4 kPink{1.0f, 0.42f, 0.72f, 1.0f};
// The multiplier scale: outer x2 to the x5 middle, each band's colour.
constexpr glm::vec4 kX2{0.93f, 0.30f, 0.30f, 1.0f};
constexpr glm::vec4 kX3{0.98f, 0.58f, 0.18f, 1.0f};
constexpr glm::vec4 kX4{0.98f, 0.84f, 0.20f, 1.0f};
constexpr glm::vec4 kX5{0.36f, 0.86f, 0.34f, 1.0f};
// Band edges of the needle bar, in the needle's own x range (-360..360).
constexpr float kBarEdges[] = {-360, -280, -185, -90, 90, 185, 280, 360};
// Size of the fixed pool of gem images made for the burst; the root builder creates this many
// hidden objects up front.
constexpr int kCoinImages = 50;
// Distance between the centres of two reward lines. A line is 130 tall, so 150 leaves a gap of 20;
// the three lines sit at y 135, -15 and -165.
constexpr float kRowSpacing = 150.0f;

// Plain container without a graphic, used to move, show or hide several widgets as one. The parent
// must belong to a world, since the new object is created in the parent's world.
Object* Group(Transform* parent, const std::string& name, glm::vec2 size = {100, 100}, glm::vec2 at = {0, 0}) {
    return CreateUIObject(*parent->GetWorld(), name, parent, size, at);
}

// Decoration only: switching off raycastTarget keeps the picture from catching touches meant for
// the button around or beneath it. Anything that has to be pressed is made with CreateImage
// directly instead.
Image* Img(Transform* parent, const std::string& name, std::string_view sprite, glm::vec4 color, glm::vec2 size,
           glm::vec2 at = {0, 0}) {
    Image* i = CreateImage(parent, name, sprite, color, size, at);
    i->raycastTarget = false;
    return i;
}

// Bold label that runs past its box sideways instead of wrapping, so a long number stays on one
// line. The box still matters, because the alignment is worked out against it.
Text* Lbl(Transform* parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
          TextAnchor align = TextAnchor::MiddleCenter, glm::vec4 color = kWhite) {
    Text* t = CreateText(parent, name, text, size, color, box, at, align, FontStyle::Bold);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    return t;
}

// A panel with a lighter rim, the look of every card on this dialog.
Image* Card(Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 at, glm::vec4 color = kPanel,
            glm::vec4 edge = kPanelEdge) {
    // The rim is created before the face so that the face covers its middle. It is 14 larger in
    // both directions, which leaves an edge of 7 on each side. The returned image is the face, not
    // the group, so moving it would leave the rim behind.
    Object* o = Group(parent, name, size, at);
    Img(o->transform(), "Rim", "RoundedRect", edge, size + glm::vec2(14.0f));
    Image* face = Img(o->transform(), "Face", "RoundedRect", color, size);
    return face;
}

// A chunky game button: a darker lip under the face, the pressed-down feel, and the
// filtering trigger that carries its action.
ButtonBase* Button(Transform* parent, const std::string& name, const std::string& label, glm::vec4 color, glm::vec4 edge,
                   glm::vec2 size, glm::vec2 at, int fontSize = 70) {
    // The root image serves as the touch area and the parent of the visible layers, which is why
    // it goes through CreateImage and keeps its raycast setting.
    Image* bg = CreateImage(parent, name, "RoundedRect", color, size, at);
    // The lip keeps the full size and drops by 12, while the face is 12 shorter and raised by 6.
    // On a button 170 tall the lip spans -97 to 73 and the face -73 to 85, so a strip of 24 shows
    // below the face.
    Img(bg->transform(), "Lip", "RoundedRect", edge, size, {0, -12});
    Img(bg->transform(), "Face", "RoundedRect", color, size - glm::vec2(0, 12), {0, 6});
    Img(bg->transform(), "Shine", "RoundedRect", {1, 1, 1, 0.18f}, {size.x - 40, size.y * 0.3f}, {0, size.y * 0.22f});
    Object* o = bg->GetObject();
    // The root's own colour is cleared because the layers above now draw the button. Left opaque,
    // it would fill the area behind the lip and face with a third rectangle.
    bg->color = {0, 0, 0, 0};
    o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    // The scaled object is the button's root, so lip, face, shine and labels shrink and grow
    // together.
    button->gobToScale = o;
    // An empty label means the caller puts its own content on the face, as the video buttons do
    // with an icon beside the text.
    if (!label.empty()) Lbl(bg->transform(), "Label", label, fontSize, size, {0, 4});
    return button;
}

// A text-only decline: invisible until the dialog fades its text in.
ButtonBase* TextButton(Transform* parent, const std::string& name, const std::string& label, glm::vec2 at, Text** text) {
    // A fully transparent image with no sprite gives the words a touch area of 520 by 110, larger
    // than the letters themselves. The label is returned through the last parameter, which is
    // written without a check and must not be null.
    Image* hit = CreateImage(parent, name, "", {0, 0, 0, 0}, {520, 110}, at);
    Object* o = hit->GetObject();
    o->AddComponent<ButtonBaseEventTrigger>();
    auto* button = o->AddComponent<ButtonBase>();
    button->gobToScale = o;
    *text = Lbl(hit->transform(), "Label", label, 54, {520, 110}, {0, 0}, TextAnchor::MiddleCenter, kWhite);
    return button;
}

// Connects a button to a member function of the dialog, fired on pointer release. The button's
// object must already carry a ButtonBaseEventTrigger, since the lookup result is used unchecked;
// both button helpers add one, and a button assembled by hand has to do the same.
template <class M>
void Bind(ButtonBase* b, Dialog* d, M method) {
    b->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, d, method);
}

// The "watch a video" mark on an offer button.
void VideoMark(Transform* button, glm::vec2 at) {
    Image* screen = Img(button, "VideoIcon", "RoundedRectSmall", kWhite, {96, 70}, at);
    Image* play = Img(screen->transform(), "Play", "Triangle", kVideo, {44, 44});
    // The triangle sprite points up, so a quarter turn makes it the usual play mark pointing
    // right.
    play->transform()->SetLocalEulerAngles({0, 0, -90});
}

// A progress bar: a slider the player cannot drag, without its handle.
Slider* Bar(Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 at, glm::vec4 fill) {
    // The rim is a sibling of the slider, not a child, and is made first so that it lies behind.
    // Hiding the slider alone would leave the rim on screen; hide the parent group instead.
    Img(parent, name + "Rim", "Circle", kPanelEdge, size + glm::vec2(14.0f), at);
    Slider* s = CreateSlider(parent, name, size, at, 0.0f, 1.0f, 0.1f, fill);
    // Only code moves the value; the player's touch does not.
    s->interactable = false;
    // The parts are found by the names CreateSlider gives its children. If those names changed,
    // nothing would fail here: the handle would just stay visible and the background would keep
    // its default colour.
    for (Transform* c : s->transform()->Children())
        if (c->GetObject()->name == "Handle Slide Area") c->GetObject()->SetActive(false);
        else if (c->GetObject()->name == "Background")
            if (auto* i = c->GetObject()->GetComponent<Image>()) i->color = kBarBack;
    return s;
}

// Sparkles around a won look.
Object* Sparkles(Transform* parent, const std::string& name, float radius) {
    Object* o = Group(parent, name, {radius * 2, radius * 2});
    // Positions are in units of the radius, so the ring grows with it. With radius 250 the first
    // star lands at (-250, 150). Even stars are 70 wide and odd ones 48.
    const glm::vec2 spots[] = {{-1, 0.6f}, {0.9f, 0.8f}, {-0.8f, -0.7f}, {1, -0.4f}, {0.1f, 1.05f}, {-0.2f, -1.05f}};
    for (int i = 0; i < 6; ++i)
        Img(o->transform(), "Sparkle" + std::to_string(i), "Star", kGold, glm::vec2(i % 2 == 0 ? 70.0f : 48.0f),
            spots[i] * radius);
    return o;
}

// One model per look, in index order: the preview activates exactly one. The looks
// are their shop icons, drawn from the same parts the character wears.
SkinPreview_ActiveInactive* Preview(Transform* parent, const std::string& name, SkinType type, glm::vec2 at) {
    Object* o = Group(parent, name, {320, 320}, at);
    // The object stays inactive while the looks and the preview component are added, and is
    // activated only once skinType is set. Activating it earlier would let the component start
    // without its type or its full list of looks.
    o->SetActive(false);
    const std::vector<std::string>& icons = Storage::FindSkinSpritesByType(type);
    // Look i must stay the icon at index i of the storage list, because the index is what
    // identifies a look. Skipping or reordering an entry would make the preview show the wrong
    // skin. An empty list gives a preview with no looks.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Only the shown look's icon is drawn, when it is first drawn.
        Image* look = Img(o->transform(), "Look" + std::to_string(i), "", kWhite, {340, 340});
        look->SetSpriteWhenDrawn(icons[i]);
        look->preserveAspect = true;
        // The preview picks its look on its first frame; until then only the first shows,
        // so the dialog's first frame does not draw every icon.
        look->GetObject()->SetActive(i == 0);
    }
    auto* preview = o->AddComponent<SkinPreview_ActiveInactive>();
    preview->skinType = type;
    o->SetActive(true);
    return preview;
}

// ---- Pages --------------------------------------------------------------------------

void BuildHeaders(Dialog* d, Transform* root) {
    // Both headers occupy the same place at the top. The progression one starts hidden, so the
    // ribbon of the finished level is the one seen until the dialog swaps them.
    Object* header = Group(root, "Header", {960, 200}, {0, 720});
    Img(header->transform(), "RibbonLip", "RoundedRect", kRibbonEdge, {940, 180}, {0, -10});
    Img(header->transform(), "Ribbon", "RoundedRect", kRibbon, {940, 170});
    Lbl(header->transform(), "Title", "LEVEL COMPLETE!", 92, {900, 160}, {0, 4});
    d->dialogHeader = header;

    Object* progression = Group(root, "ProgressionHeader", {960, 200}, {0, 720});
    Image* image = Img(progression->transform(), "Ribbon", "RoundedRect", kWorldRibbon, {940, 170});
    d->progressionHeaderImage = image;
    d->progressionHeaderText = Lbl(progression->transform(), "Title", "WORLD PROGRESS", 88, {900, 160}, {0, 4});
    progression->SetActive(false);
    d->progressionHeader = progression;
}

// A reward line: its icon, the label with the amount, and the reward on the right.
void RewardRow(Transform* panel, const std::string& name, float y, std::string_view icon, glm::vec4 iconColor, Ref<Text>& label,
               Ref<Text>& reward, Object** rowOut = nullptr) {
    // Fills one line of the earnings card and returns its two texts through the references. Both
    // start empty, so nothing is readable until the dialog writes the amounts. The row itself is
    // handed back only to a caller that passes rowOut.
    Object* row = Group(panel, name, {820, 130}, {0, y});
    Img(row->transform(), "Back", "RoundedRect", kRow, {820, 130});
    Img(row->transform(), "IconBack", "Circle", {0.1f, 0.12f, 0.3f, 1.0f}, {104, 104}, {-345, 0});
    Image* i = Img(row->transform(), "Icon", icon, iconColor, {72, 72}, {-345, 0});
    // The arrow sprite needs a quarter turn to serve as the height icon; the other icons are used
    // as they are.
    if (icon == "Arrow") i->transform()->SetLocalEulerAngles({0, 0, 90});
    label = Lbl(row->transform(), "Amount", "", 48, {440, 120}, {-60, 0}, TextAnchor::MiddleLeft);
    Img(row->transform(), "RewardPill", "Circle", {0.08f, 0.10f, 0.25f, 1.0f}, {210, 96}, {295, 0});
    Img(row->transform(), "Gem", "Gem", kGem, {58, 58}, {350, 0});
    // Right-aligned so that the number grows to the left, away from the gem. The box spans x 165
    // to 315 and the gem 321 to 379, so the last digit always ends just before the gem.
    reward = Lbl(row->transform(), "Reward", "", 56, {150, 96}, {240, 0}, TextAnchor::MiddleRight, kHeightGreen);
    if (rowOut != nullptr) *rowOut = row;
}

// Lays out seven multiplier bands, mirrored around the x5 in the middle, with a needle above them.
// The tables below are read by the same index, and band i lies between edges i and i + 1, so a
// change in the number of bands must reach all of them and kBarEdges.
Object* BuildNeedleBar(Dialog* d, Transform* parent, float y) {
    Object* bar = Group(parent, "MultiplierBar", {760, 220}, {0, y});
    Transform* t = bar->transform();
    Card(t, "Back", {860, 230}, {0, 0}, {0.08f, 0.10f, 0.25f, 0.92f});
    Lbl(t, "Caption", "WATCH A VIDEO TO MULTIPLY", 36, {800, 50}, {0, 85}, TextAnchor::MiddleCenter, kGold);
    Img(t, "Rim", "RoundedRect", kPanelEdge, {762, 124}, {0, -20});
    const glm::vec4 colours[] = {kX2, kX3, kX4, kX5, kX4, kX3, kX2};
    const char* names[] = {"LeftX2", "LeftX3", "LeftX4", "X5", "RightX4", "RightX3", "RightX2"};
    const char* labels[] = {"x2", "x3", "x4", "x5", "x4", "x3", "x2"};
    // Addresses of the dialog's fields, listed left to right like the bands, so the loop can store
    // each mark straight into its own field.
    Ref<Object>* marks[] = {&d->leftX2, &d->leftX3, &d->leftX4, &d->X5, &d->rightX4, &d->rightX3, &d->rightX2};
    for (int i = 0; i < 7; ++i) {
        // Edges are drawn at 97 percent of the needle's range to keep the bands within the rim,
        // and 6 is taken off each width as a gap. Band 0 runs from -349.2 to -271.6, giving a
        // width of 71.6 centred at -310.4; the middle band is 168.6 wide, centred at 0.
        const float x0 = kBarEdges[i] * 0.97f, x1 = kBarEdges[i + 1] * 0.97f;
        const float w = x1 - x0 - 6.0f;
        const float cx = (x0 + x1) * 0.5f;
        // The coloured band and the mark are separate siblings. The mark stored in the dialog
        // holds only the label, so changing it leaves the band untouched. The two end bands use a
        // rounded sprite to follow the corners of the rim.
        Img(t, std::string(names[i]) + "Band", i == 0 || i == 6 ? "RoundedRectSmall" : "White", colours[i], {w, 100}, {cx, -20});
        Object* mark = Group(t, names[i], {w, 100}, {cx, -20});
        Lbl(mark->transform(), "Label", labels[i], i == 3 ? 64 : 50, {w, 100}, {0, 0}, TextAnchor::MiddleCenter,
            {0.1f, 0.1f, 0.2f, 1.0f});
        *marks[i] = mark;
    }
    // The needle rides above the bar and points down into it.
    Object* needle = Group(t, "Needle", {80, 150}, {0, 40});
    Img(needle->transform(), "Stem", "RoundedRectSmall", {1, 1, 1, 0.85f}, {12, 120}, {0, -15});
    Image* tip = Img(needle->transform(), "Tip", "Triangle", kWhite, {70, 60}, {0, 65});
    tip->transform()->SetLocalEulerAngles({0, 0, 180});
    // The needle is a direct child of the bar, whose centre is x 0, so its local x can be compared
    // with kBarEdges as it stands. It starts at 0, in the middle of the x5 band.
    d->XCoinsArrow = needle;
    return bar;
}

// Holds two steps on one page: the earnings with the multiplier offer, and the world rankings with
// their own continue button. Both are created active and overlap, so the dialog has to choose
// between them.
void BuildEarningsPage(Dialog* d, Transform* root) {
    Object* page = Group(root, "Phase1", {1080, 1920});
    // Stretching makes the page follow the size of the dialog's root instead of keeping the fixed
    // size it was created with.
    RectOf(page)->Stretch();
    d->wrapperPhase1 = page;
    Transform* p = page->transform();

    // Three stars under the ribbon: stays on the rankings step.
    Object* stars = Group(p, "Stars", {600, 160}, {0, 565});
    Img(stars->transform(), "StarLeft", "Star", kGold, {120, 120}, {-170, -10});
    Img(stars->transform(), "StarMiddle", "Star", kGold, {160, 160}, {0, 10});
    Img(stars->transform(), "StarRight", "Star", kGold, {120, 120}, {170, -10});

    Object* rewards = Group(p, "Rewards", {900, 560}, {0, 190});
    Card(rewards->transform(), "Card", {900, 560}, {0, 0});
    Lbl(rewards->transform(), "Caption", "EARNINGS", 50, {800, 70}, {0, 235}, TextAnchor::MiddleCenter, kGold);
    Object* bonusRow = nullptr;
    RewardRow(rewards->transform(), "BalloonsLine", 135, "Circle", kBalloonRed, d->balloonsAmount, d->balloonsGemsAmount);
    RewardRow(rewards->transform(), "HeightLine", 135 - kRowSpacing, "Arrow", kHeightGreen, d->flyAmount, d->flyGemsAmount);
    RewardRow(rewards->transform(), "CollectedLine", 135 - 2 * kRowSpacing, "Gem", kGem, d->bonusAmount, d->bonusGemsAmount,
              &bonusRow);
    // Only the collected-gems line is listed here, so it can be shown or hidden apart from the
    // balloon and height lines. RewardRow has set bonusRow by this point.
    d->bonusAmountObjects = {Ref<Object>(bonusRow)};

    // The tally: each line's gems counted up beside its icon.
    Object* tally = Group(p, "EarnedTally", {900, 120}, {0, -162});
    d->currencyFirstWrapper = tally;
    Img(tally->transform(), "Back", "Circle", {0.08f, 0.10f, 0.25f, 0.85f}, {880, 110});
    // One entry per tally column; text points at the dialog field that receives the label made in
    // the loop.
    struct Slot { const char* name; std::string_view icon; glm::vec4 color; float x; Ref<Text>* text; };
    const Slot slots[] = {{"BalloonsEarned", "Circle", kBalloonRed, -280, &d->currencyMainEarnedText},
                          {"HeightEarned", "Arrow", kHeightGreen, 0, &d->currencyMainEarnedText2},
                          {"CollectedEarned", "Gem", kGem, 280, &d->currencyMainEarnedText3}};
    for (const Slot& s : slots) {
        // Icon and number straddle the column's x: for the column at -280 the icon is centred at
        // -350 and the number's box runs from -330 to -170. The number is left-aligned, so it
        // grows away from its icon.
        Image* icon = Img(tally->transform(), std::string(s.name) + "Icon", s.icon, s.color, {56, 56}, {s.x - 70, 0});
        if (s.icon == "Arrow") icon->transform()->SetLocalEulerAngles({0, 0, 90});
        *s.text = Lbl(tally->transform(), s.name, "0", 58, {160, 100}, {s.x + 30, 0}, TextAnchor::MiddleLeft);
    }

    Object* bar = BuildNeedleBar(d, p, -342);

    // Created without a label because the face carries four pieces side by side: the video mark,
    // the word, the amount and a gem.
    ButtonBase* video = Button(p, "XMoneyButton", "", kVideo, kVideoEdge, {700, 170}, {0, -565});
    Transform* vt = video->transform();
    VideoMark(vt, {-250, 6});
    Lbl(vt, "Label", "CLAIM", 66, {260, 120}, {-90, 6});
    d->XAmountText = Lbl(vt, "Amount", "0", 78, {220, 120}, {140, 6}, TextAnchor::MiddleRight);
    Img(vt, "Gem", "Gem", kGem, {76, 76}, {300, 6});
    Bind(video, d, &Dialog::XMoneyClicked);
    d->buttonPhase1 = video;

    Text* noThanksText = nullptr;
    ButtonBase* noThanks = TextButton(p, "NoThanksButton", "No, thanks", {0, -705}, &noThanksText);
    Bind(noThanks, d, &Dialog::NoThanksClicked);
    d->noThanksButton = noThanks;
    // The label is stored beside its button so the dialog can fade the words separately from the
    // touch area.
    d->noThanksButtonText = noThanksText;

    // Elements the dialog animates on this page, from top to bottom. The tally, the decline button
    // and the rankings are not among them, so they need handling of their own.
    d->animatedElements1 = {Ref<Object>(stars), Ref<Object>(rewards), Ref<Object>(bar), Ref<Object>(video->GetObject())};

    // The rankings step lives on this page: the board slides in where the lines were.
    Object* rankings = Group(p, "WorldRankings", {900, 1000}, {0, 20});
    Card(rankings->transform(), "Card", {900, 1000}, {0, 0});
    Lbl(rankings->transform(), "Title", "WORLD RANKINGS", 70, {860, 100}, {0, 430}, TextAnchor::MiddleCenter, kGold);
    Object* slot = Group(rankings->transform(), "BoardSlot", {840, 820}, {0, -40});
    // The slot wraps both the board and the gem target, so the target keeps its place relative to
    // the board when the slot moves.
    d->worldRankingsBoardSlot = slot;
    d->worldRankingsPanel = BuildWorldRankingsBoard(slot->transform(), {840, 820}, {0, 0}, /*withTitle=*/false);
    Object* gemsTarget = Group(slot->transform(), "GemsTarget", {10, 10}, {300, 0});
    d->worldRankingsGemsTarget = gemsTarget->transform();
    d->worldRankingsScaleWrapper = rankings;

    ButtonBase* cont = Button(p, "RankingsContinueButton", "CONTINUE", kGreen, kGreenEdge, {620, 170}, {0, -640});
    Bind(cont, d, &Dialog::RankingsContinueClicked);
    d->worldRankingsContinueButton = cont->GetObject();
}

// Goes through three states on one page: progress towards a helmet, the unlocked helmet with its
// equip option, and the collect offer. Each has its own group or buttons stored in the dialog, and
// all of them are created active.
void BuildGiftPage(Dialog* d, Transform* root) {
    Object* page = Group(root, "Phase2", {1080, 1920});
    RectOf(page)->Stretch();
    d->wrapperPhase2 = page;
    Transform* p = page->transform();
    Card(p, "PageCard", {920, 1240}, {0, -70});

    Object* title = Group(p, "GiftTitle", {900, 120}, {0, 470});
    Lbl(title->transform(), "Text", "MYSTERY HELMET", 76, {900, 120}, {0, 0}, TextAnchor::MiddleCenter, kGold);

    Object* show = Group(p, "GiftShowcase", {560, 560}, {0, 120});
    // Simple scales the sprite as a whole rather than slicing it, which suits a large round disc.
    // The pill shapes on this dialog leave the type alone.
    Img(show->transform(), "Glow", "Circle", {0.45f, 0.6f, 1.0f, 0.35f}, {560, 560})->type = Image::Type::Simple;
    Img(show->transform(), "Disc", "Circle", {0.2f, 0.25f, 0.55f, 1.0f}, {420, 420})->type = Image::Type::Simple;
    d->helmetPreview = Preview(show->transform(), "HelmetPreview", SkinType::PLAYER_HELMET, {0, 0});
    Object* unlockedStamp = Group(show->transform(), "SkinUnlocked", {420, 120}, {0, -250});
    Img(unlockedStamp->transform(), "Back", "RoundedRect", kGreen, {420, 110});
    Lbl(unlockedStamp->transform(), "Text", "UNLOCKED!", 62, {400, 110}, {0, 0});
    d->skinUnlockedWrapper1 = unlockedStamp;
    d->giftSmokes = Sparkles(show->transform(), "GiftSmokes", 250);

    Object* progress = Group(p, "GiftProgress", {900, 600}, {0, -400});
    // The cover, the bar and the progress buttons are all children of this group, so hiding it
    // reveals the helmet and clears the lower half of the page in one step.
    d->giftProgressWrapper = progress;
    Transform* g = progress->transform();
    // Covers the helmet until the bar is full and the player asks to see it.
    Object* mystery = Group(g, "Mystery", {420, 420}, {0, 520});
    // The group sits at y -400 and the cover's parent 520 above it, which puts the cover at page y
    // 120, exactly over the showcase. Moving either one means moving the other. The group is built
    // after the showcase, so the cover lies in front.
    Img(mystery->transform(), "Cover", "Circle", {0.1f, 0.12f, 0.3f, 1.0f}, {380, 380})->type = Image::Type::Simple;
    Lbl(mystery->transform(), "Mark", "?", 260, {380, 380}, {0, 0}, TextAnchor::MiddleCenter, kGold);
    d->newSkinProgressSlider = Bar(g, "GiftBar", {760, 80}, {0, 150}, kPink);
    d->newSkinProgressValueText = Lbl(g, "GiftPercent", "0%", 60, {300, 80}, {0, 150});
    ButtonBase* claim = Button(g, "GiftClaimButton", "CONTINUE", kGreen, kGreenEdge, {620, 170}, {0, -20});
    Bind(claim, d, &Dialog::ClaimGiftProgressClicked);
    d->giftClaimButton = claim->GetObject();
    // Takes the same place as the continue button above and is created later, so it would cover
    // that one if both were shown. The dialog holds each object separately to pick one.
    ButtonBase* dbl = Button(g, "GiftDoubleButton", "", kVideo, kVideoEdge, {620, 170}, {0, -20});
    VideoMark(dbl->transform(), {-200, 6});
    d->giftProgressAdText = Lbl(dbl->transform(), "Label", "+40%", 70, {360, 120}, {60, 6});
    Bind(dbl, d, &Dialog::GiftPhaseDoubleProgressClicked);
    d->giftDoubleButton = dbl->GetObject();
    Text* progressNoText = nullptr;
    ButtonBase* progressNo = TextButton(g, "GiftProgressNoThanksButton", "No, thanks", {0, -190}, &progressNoText);
    // This label is not stored in the dialog, so its opacity is fixed here, a little dimmer than
    // the main choices.
    progressNoText->color.a = 0.7f;
    Bind(progressNo, d, &Dialog::ContinuePhase2Clicked);
    d->giftProgressNoThanksButton = progressNo->GetObject();

    Object* unlocked = Group(p, "GiftUnlocked", {900, 300}, {0, -280});
    d->giftUnlockedWrapper = unlocked;
    Lbl(unlocked->transform(), "Text", "A NEW HELMET FOR YOU!", 60, {900, 90}, {0, 60});
    Object* equip = Group(unlocked->transform(), "AutoEquip", {520, 90}, {0, -50});
    // An invisible button as wide as the row, so a tap on the words counts as well as one on the
    // box. It is assembled by hand, including the trigger that Bind relies on.
    Image* hit = CreateImage(equip->transform(), "AutoEquipButton", "", {0, 0, 0, 0}, {520, 90});
    hit->GetObject()->AddComponent<ButtonBaseEventTrigger>();
    hit->GetObject()->AddComponent<ButtonBase>()->gobToScale = hit->GetObject();
    Toggle* toggle = CreateToggle(equip->transform(), "AutoEquipToggle", {70, 70}, {-200, 0}, true);
    // The row's button flips it, once per tap: the box itself takes no touch.
    if (auto* img = toggle->GetComponent<Image>()) img->raycastTarget = false;
    Lbl(equip->transform(), "Label", "Wear it at once", 48, {400, 80}, {40, 0}, TextAnchor::MiddleLeft);
    Bind(hit->GetObject()->GetComponent<ButtonBase>(), d, &Dialog::OnAutoEquipButtonClicked);
    d->autoEquipToggle = toggle;

    ButtonBase* collect = Button(p, "CollectGiftButton", "", kVideo, kVideoEdge, {620, 170}, {0, -500});
    VideoMark(collect->transform(), {-190, 6});
    Lbl(collect->transform(), "Label", "CLAIM", 72, {360, 120}, {50, 6});
    Bind(collect, d, &Dialog::CollectGiftAdClicked);
    d->buttonCollectGift = collect;
    Text* collectNoText = nullptr;
    ButtonBase* collectNo = TextButton(p, "GiftCollectNoThanksButton", "No, thanks", {0, -640}, &collectNoText);
    Bind(collectNo, d, &Dialog::NoThanksGiftClicked);
    d->giftCollectNoThanksButton = collectNo;
    d->giftCollectNotThanksButtonText = collectNoText;

    d->animatedElements2 = {Ref<Object>(title), Ref<Object>(show), Ref<Object>(progress)};
}

// Mirrors the helmet page with a balloon count in place of the percentage, and has no cover, so
// the balloon can be seen while it is still being collected.
void BuildBalloonPage(Dialog* d, Transform* root) {
    Object* page = Group(root, "PhaseBalloons", {1080, 1920});
    RectOf(page)->Stretch();
    d->wrapperPhaseBalloons = page;
    Transform* p = page->transform();
    Card(p, "PageCard", {920, 1240}, {0, -70});

    Object* title = Group(p, "BalloonTitle", {900, 120}, {0, 470});
    Lbl(title->transform(), "Text", "NEW BALLOON", 76, {900, 120}, {0, 0}, TextAnchor::MiddleCenter, kGold);

    Object* show = Group(p, "BalloonShowcase", {560, 560}, {0, 120});
    Img(show->transform(), "Glow", "Circle", {0.45f, 0.6f, 1.0f, 0.35f}, {560, 560})->type = Image::Type::Simple;
    Img(show->transform(), "Disc", "Circle", {0.2f, 0.25f, 0.55f, 1.0f}, {420, 420})->type = Image::Type::Simple;
    d->balloonPreview = Preview(show->transform(), "BalloonPreview", SkinType::BALLOON, {0, 10});
    Object* unlockedStamp = Group(show->transform(), "SkinUnlockedBalloons", {420, 120}, {0, -230});
    Img(unlockedStamp->transform(), "Back", "RoundedRect", kGreen, {420, 110});
    Lbl(unlockedStamp->transform(), "Text", "UNLOCKED!", 62, {400, 110}, {0, 0});
    d->skinUnlockedBalloonsWrapper = unlockedStamp;
    d->balloonsSmokes = Sparkles(show->transform(), "BalloonsSmokes", 250);

    Object* progress = Group(p, "BalloonProgress", {900, 200}, {0, -200});
    d->balloonsProgressSlider = Bar(progress->transform(), "BalloonBar", {760, 80}, {0, 0}, kBalloonRed);
    d->balloonsProgressValueText = Lbl(progress->transform(), "BalloonCount", "0 / 100", 56, {400, 80}, {0, 0});

    ButtonBase* claim = Button(p, "BalloonsClaimButton", "", kGreen, kGreenEdge, {620, 170}, {0, -420});
    // Holds the faces but not the button's background. Scaling it moves only the words and the
    // icon, and does not compete with the press effect, which scales the button's root.
    Object* shake = Group(claim->transform(), "ScaleWrapper", {620, 170});
    d->balloonClaimButtonScaleWrapper = shake;
    // Two faces for one button, lying on top of each other: a plain continue and a claim with the
    // video mark. The dialog holds both and is expected to leave one visible.
    Object* faceContinue = Group(shake->transform(), "Continue", {620, 170});
    Lbl(faceContinue->transform(), "Label", "CONTINUE", 70, {600, 120}, {0, 6});
    Object* faceAd = Group(shake->transform(), "ClaimWithAd", {620, 170});
    VideoMark(faceAd->transform(), {-190, 6});
    Lbl(faceAd->transform(), "Label", "CLAIM", 72, {360, 120}, {50, 6});
    d->balloonsClaimWrapperContinue = faceContinue;
    d->balloonsClaimWrapperClaimWithAd = faceAd;
    // Child 1 is the label because VideoMark adds exactly one direct child before it; the play
    // triangle sits under that icon. Adding anything to this face ahead of the label would shift
    // the index and fetch the wrong object.
    d->balloonClaimText = faceAd->transform()->GetChild(1)->GetObject()->GetComponent<Text>();
    Bind(claim, d, &Dialog::ClaimBalloonClicked);
    d->balloonsClaimButton = claim->GetObject();

    // Shares its place with the claim button, like the pair on the helmet page.
    ButtonBase* dbl = Button(p, "BalloonsDoubleButton", "", kVideo, kVideoEdge, {620, 170}, {0, -420});
    VideoMark(dbl->transform(), {-200, 6});
    d->balloonsAdditionalCountText = Lbl(dbl->transform(), "Label", "Add 0", 66, {380, 120}, {60, 6});
    Bind(dbl, d, &Dialog::BalloonsPhaseDoubleProgressClicked);
    d->balloonsDoubleButton = dbl->GetObject();

    Text* noText = nullptr;
    ButtonBase* no = TextButton(p, "BalloonNoThanksButton", "No, thanks", {0, -600}, &noText);
    noText->color.a = 0.7f;
    Bind(no, d, &Dialog::BalloonsPhaseNoThanksClicked);
    d->balloonNoThanksButton = no->GetObject();

    d->animatedElementsBalloons = {Ref<Object>(title), Ref<Object>(show), Ref<Object>(progress)};
}

void BuildWorldPage(Dialog* d, Transform* root) {
    Object* page = Group(root, "Progression", {1080, 1920});
    RectOf(page)->Stretch();
    d->wrapperProgression = page;
    Transform* p = page->transform();

    // The world scene draws behind this frame; the frame keeps the page readable on its own.
    Object* frame = Group(p, "WorldFrame", {900, 860}, {0, 150});
    Card(frame->transform(), "Card", {900, 860}, {0, 0}, {0.45f, 0.72f, 1.0f, 0.35f});
    // Clouds shrink from left to right and the middle one hangs lower: widths 200, 170 and 140, at
    // (-260, 250), (-10, 190) and (240, 250).
    for (int i = 0; i < 3; ++i)
        Img(frame->transform(), "Cloud" + std::to_string(i), "Circle", {1, 1, 1, 0.55f}, {200.0f - 30.0f * i, 70},
            {-260.0f + 250.0f * i, 250.0f - 60.0f * (i % 2)});
    Img(frame->transform(), "Island", "Circle", {0.42f, 0.78f, 0.36f, 1.0f}, {420, 120}, {0, -260});
    // Turned upside down so the rock tapers downwards beneath the island.
    Img(frame->transform(), "IslandRock", "Triangle", {0.55f, 0.42f, 0.30f, 1.0f}, {300, 140}, {0, -330})
        ->transform()->SetLocalEulerAngles({0, 0, 180});
    Lbl(frame->transform(), "Caption", "Five levels make a world", 46, {860, 70}, {0, 360});

    Object* progress = Group(p, "WorldProgress", {900, 200}, {0, -430});
    Card(progress->transform(), "Card", {860, 240}, {0, 30});
    Lbl(progress->transform(), "Caption", "WORLD", 50, {400, 70}, {0, 100}, TextAnchor::MiddleCenter, kGold);
    d->progressionSlider = Bar(progress->transform(), "WorldBar", {760, 90}, {0, 0}, kGold);
    d->progressionValueText = Lbl(progress->transform(), "WorldCount", "0 / 100", 60, {400, 90}, {0, 0});

    d->animatedElementsProgression = {Ref<Object>(frame), Ref<Object>(progress)};
}

// Entry point that the asset registry receives; root is the object to be filled. A RectTransform
// already present is reused and one is added only when missing, and the root's transform is read
// after that, before any child is attached.
void BuildLevelCompletedDialog(Object& root) {
    auto* d = root.AddComponent<Dialog>();
    RectTransform* rect = RectOf(&root) != nullptr ? RectOf(&root) : root.AddComponent<RectTransform>();
    rect->Stretch();
    Transform* r = root.transform();

    // Creation order is also drawing order among siblings, so headers lie lowest and the balance
    // and gem burst, made after the pages, stay on top. All builders need the dialog component to
    // exist already.
    BuildHeaders(d, r);
    BuildEarningsPage(d, r);
    BuildBalloonPage(d, r);
    BuildGiftPage(d, r);
    BuildWorldPage(d, r);

    // The balance in the top right corner, where the HUD's gem counter sits: the gems fly there.
    Image* balance = Img(r, "BalancePanel", "Circle", {0.05f, 0.12f, 0.25f, 0.85f}, {330, 110});
    // Anchored to the top right corner, so the offsets below count from there and the panel keeps
    // its distance on any screen width.
    balance->Rect()->SetAnchors({1, 1}, {1, 1});
    balance->Rect()->SetAnchoredPosition({-200, -95});
    Image* gem = Img(balance->transform(), "GemIcon", "Gem", kGem, {84, 84}, {105, 0});
    d->currencyMainUpperValue = Lbl(balance->transform(), "Value", "0", 56, {220, 90}, {-40, 0}, TextAnchor::MiddleRight);
    d->currencyMainUpperPanel = balance->GetObject();
    Object* target = Group(r, "GemsTarget", {10, 10});
    // Lands on the gem icon of the balance: the panel's centre is 200 left of the corner and the
    // icon 105 to the right of that, which gives -95. Changing the panel's position or the icon's
    // offset means changing this too. As a sibling of the panel, the target stays put when the
    // panel is scaled or hidden.
    RectOf(target)->SetAnchors({1, 1}, {1, 1});
    RectOf(target)->SetAnchoredPosition({-95, -95});
    d->currencyMainAnimationTarget = target->transform();
    (void)gem;

    // The burst starts in the middle of the rewards and owns a fixed set of gem images.
    Object* burst = Group(r, "GemBurst", {10, 10}, {0, 100});
    auto* coins = burst->AddComponent<UICoinsAnimation>();
    for (int i = 0; i < kCoinImages; ++i) {
        Image* c = Img(burst->transform(), "Gem" + std::to_string(i), "Gem", kGem, {72, 72});
        // Images wait hidden until the animation uses them, otherwise a stack of gems would sit in
        // the middle of the dialog.
        c->GetObject()->SetActive(false);
        coins->coins.emplace_back(c->GetObject());
    }
    d->currencyMainAnimation = coins;
}

} // namespace

// Must run before the dialog is first requested by name. It only registers the builder; no widget
// is created until the template is used.
void RegisterLevelCompletedDialogTemplate() {
    RegisterSkinIcons(); // the previews show the looks' icons
    engine::Assets::Register(std::string("Dialogs/") + LevelCompletedDialog_Full::kTemplateName, BuildLevelCompletedDialog);
}

} // namespace game::content
