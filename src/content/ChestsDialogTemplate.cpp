/*
 * Builds the chest round's screen entirely in code and registers the builder under the name the
 * dialog is loaded by. BuildChestsDialog adds ChestsDialog to the root, lays out the panel from
 * top to bottom and stores in the dialog's fields the parts it has to change later. BuildChest
 * does the same on a smaller scale for each cell, filling a ChestButton. Most fields are plain
 * pointers into the tree built here, so moving or renaming a widget is harmless while its field
 * still gets assigned.
 */
#include "content/ChestsDialogTemplate.h"

#include <string>

#include "content/MetaWidgets.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "screens/ChestButton.h"
#include "screens/ChestsDialog.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;
using namespace meta;

constexpr glm::vec4 kWood{0.62f, 0.36f, 0.18f, 1.0f};
constexpr glm::vec4 kWoodDark{0.45f, 0.24f, 0.11f, 1.0f};
constexpr glm::vec4 kInside{0.22f, 0.11f, 0.05f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
constexpr glm::vec4 kGlow{1.0f, 0.9f, 0.35f, 0.35f};
// The grid steps are 20 larger than the cell each way: 310 against 290 across, 280 against 260
// down. Enlarge the cell and the steps must grow too, or neighbouring tap areas overlap.
constexpr glm::vec2 kCell{290, 260};
constexpr float kGridX = 310.0f;
constexpr float kGridTop = 215.0f;
constexpr float kGridStep = 280.0f;
// Gem images each chest's burst owns; the biggest prize asks for more and shows these.
constexpr int kBurstImages = 30;

// The closed chest: a wooden box whose lid, gold band and lock ride on its body, so
// the wobble moves the whole chest.
Image* ClosedChest(Transform* parent) {
    Image* body = Picture(parent, "ClosedChest", "RoundedRect", kWood, {210, 130}, {0, -30});
    // Positions from here on are relative to the body. The lid is 80 high around 90, so its lower
    // edge is at 50, where the trim (10 high around 55) begins.
    Picture(body->transform(), "Lid", "RoundedRect", kWoodDark, {230, 80}, {0, 90});
    Picture(body->transform(), "LidTrim", "White", kGold, {230, 10}, {0, 55});
    Picture(body->transform(), "BandL", "White", kGold, {16, 200}, {-70, 30});
    Picture(body->transform(), "BandR", "White", kGold, {16, 200}, {70, 30});
    Image* lockPlate = Picture(body->transform(), "LockPlate", "RoundedRectSmall", kGold, {60, 70}, {0, 50});
    Picture(lockPlate->transform(), "Lock", "Lock", kWoodDark, {40, 40}, {0, -5});
    return body;
}

// The opened chest: the lid thrown back, the dark inside, the front of the box.
void OpenChest(Transform* parent) {
    Image* lid = Picture(parent, "OpenLid", "RoundedRect", kWoodDark, {230, 90}, {0, 40});
    lid->transform()->SetLocalEulerAngles({0, 0, 8});
    Picture(parent, "Inside", "RoundedRect", kInside, {200, 60}, {0, 0});
    Image* front = Picture(parent, "Front", "RoundedRect", kWood, {210, 110}, {0, -60});
    // Flush with the upper edge of the front: 110 high gives an edge at 55, and the trim covers 45
    // to 55.
    Picture(front->transform(), "Trim", "White", kGold, {210, 10}, {0, 50});
}

// Makes one cell with its three looks stacked in the same place: closed, opened with gems, opened
// with a helmet. Only the closed one starts active, and ChestButton gets each wrapper so it can
// swap them.
ChestButton* BuildChest(Transform* parent, int index, glm::vec2 at) {
    const std::string name = "Chest" + std::to_string(index);
    // No caption and zero alpha: the button spans the whole cell while the pictures under it
    // supply everything visible.
    ButtonBase* b = Button(parent, name, "", {1, 1, 1, 0}, kCell, at);
    Transform* t = b->transform();
    auto* chest = b->GetObject()->AddComponent<ChestButton>();
    chest->button = b;

    Image* glow = Picture(t, "Glow", "Circle", kGlow, {300, 300}, {0, -10});
    glow->type = Image::Type::Simple;
    glow->GetObject()->SetActive(false);
    chest->glow = glow->GetObject();

    // The wrapper and the chest body are handed over separately, so hiding the chest and moving it
    // don't interfere.
    Object* closed = CreateUIObject(*t->GetObject()->GetWorld(), "WrapperClosed", t, kCell);
    chest->closedChest = ClosedChest(closed->transform());
    chest->wrapperClosed = closed;

    Object* gems = CreateUIObject(*t->GetObject()->GetWorld(), "WrapperOpenedGems", t, kCell);
    OpenChest(gems->transform());
    Picture(gems->transform(), "Gem", "Gem", kGem, {110, 110}, {0, 25});
    chest->gemsCountText = Label(gems->transform(), "GemsCount", "0", 64, {200, 80}, {0, -62});
    gems->SetActive(false);
    chest->wrapperOpenedGems = gems;

    Object* skin = CreateUIObject(*t->GetObject()->GetWorld(), "WrapperOpenedSkin", t, kCell);
    OpenChest(skin->transform());
    chest->skinImage = Picture(skin->transform(), "SkinImage", "Helmet", kTitle, {130, 130}, {0, 35});
    Label(skin->transform(), "NewLook", "NEW LOOK!", 40, {260, 60}, {0, -60}, kTitle);
    skin->SetActive(false);
    chest->wrapperOpenedSkin = skin;

    // Parented to the button and not to a wrapper, so the burst doesn't vanish when the wrappers
    // are switched.
    Object* burst = CreateUIObject(*t->GetObject()->GetWorld(), "GemBurst", t, {10, 10}, {0, 20});
    auto* coins = burst->AddComponent<UICoinsAnimation>();
    // The images are made up front and left inactive. With nine chests that is 270 objects per
    // dialog, which is the cost to weigh before raising kBurstImages.
    for (int i = 0; i < kBurstImages; ++i) {
        Image* c = Picture(burst->transform(), "BurstGem" + std::to_string(i), "Gem", kGem, {56, 56});
        c->GetObject()->SetActive(false);
        coins->coins.emplace_back(c->GetObject());
    }
    chest->uiGemsAnimation = coins;
    OnClick(b, chest, &ChestButton::OnButtonClick);
    return chest;
}

void BuildChestsDialog(Object& root) {
    EnsureIcons();
    auto* dialog = root.AddComponent<ChestsDialog>();
    // Raised a little: a phone's banner covers the bottom of the screen.
    Image* panel = DialogPanel(root, {1000, 1680}, {0, 40});
    Transform* p = panel->transform();
    engine::World& w = *root.GetWorld();

    Label(p, "Title", "OPEN THE CHESTS", 84, {940, 120}, {0, 745}, kTitle);

    // The keys left in this round, each over its empty slot.
    for (int i = 0; i < ChestsDialog::kKeysPerRound; ++i) {
        // Keys run left to right from -380 in steps of 115: -380, -265, -150. More keys per round
        // would move the row towards the gem balance at 300.
        const glm::vec2 at{-380.0f + 115.0f * static_cast<float>(i), 620};
        Picture(p, "KeySlot" + std::to_string(i), "Key", {0, 0, 0, 0.35f}, {100, 100}, at);
        // Same spot and size as the slot, so hiding a key uncovers the dark shape beneath it.
        dialog->keys.emplace_back(Picture(p, "Key" + std::to_string(i), "Key", kKey, {100, 100}, at)->GetObject());
    }
    Text* balance = nullptr;
    // GemBalance returns the widget and writes its count text through the pointer, so balance may
    // be read only after this call.
    dialog->diamondsAnimationTarget = GemBalance(p, {300, 620}, &balance, false)->transform();
    dialog->diamondsCountText = balance;

    Image* prize = Picture(p, "SkinPanel", "RoundedRect", kCard, {900, 170}, {0, 465});
    dialog->skinImage = Picture(prize->transform(), "SkinImage", "Helmet", kTitle, {130, 130}, {-355, 0});
    Label(prize->transform(), "Caption", "GRAND PRIZE", 54, {640, 70}, {60, 30}, kTitle, TextAnchor::MiddleLeft);
    Label(prize->transform(), "Hint", "One chest holds a new helmet", 36, {640, 60}, {60, -35}, kSoftText,
          TextAnchor::MiddleLeft);
    dialog->skinPanel = prize->GetObject();

    Object* grid = CreateUIObject(w, "ChestButtons", p, {3 * kCell.x, 3 * kCell.y});
    int index = 0;
    // Filled row by row from the top left: index 0 lands at (-310, 215), index 4 at (0, -65) and
    // index 8 at (310, -345).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            BuildChest(grid->transform(), index++,
                       {kGridX * static_cast<float>(col - 1), kGridTop - kGridStep * static_cast<float>(row)});
    dialog->chestButtonsParent = grid->transform();

    ButtonBase* more = Button(p, "BuyMoreKeysButton", "", kOrange, {640, 150}, {0, -565});
    Image* play = Picture(more->transform(), "VideoBadge", "Circle", {1, 1, 1, 0.25f}, {100, 100}, {-220, 0});
    play->type = Image::Type::Simple;
    Picture(play->transform(), "Play", "Play", kWhite, {56, 56}, {4, 0});
    // The amount is fixed text, so a change to the number of keys granted has to be repeated here.
    Label(more->transform(), "Label", "+3", 68, {140, 120}, {-80, 0});
    Picture(more->transform(), "Key", "Key", kKey, {90, 90}, {10, 0});
    Label(more->transform(), "Keys", "KEYS", 60, {200, 120}, {160, 0});
    OnClick(more, dialog, &ChestsDialog::BuyMoreKeysClicked);
    dialog->buyMoreKeysButton = more->GetObject();

    ButtonBase* no = Button(p, "NoThanksButton", "NO, THANKS", {1, 1, 1, 0}, {460, 100}, {0, -710}, 50);
    // Relies on Button making its caption the first child; a different child order there would
    // break this line.
    no->GetObject()->transform()->GetChild(0)->GetObject()->GetComponent<Text>()->color = kSoftText;
    OnClick(no, dialog, &ChestsDialog::NoThanksClicked);
    dialog->buyMoreKeysNoThanksButton = no->GetObject();
}

} // namespace

void RegisterChestsDialogTemplate() { engine::Assets::Register("Dialogs/ChestsDialog", BuildChestsDialog); }

} // namespace game::content
