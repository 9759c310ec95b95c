/*
 * Builds the daily quests dialog under a given root and hands its parts to the components that run
 * it. The root gets a QuestsDialog and the panel; three cards, each with its own QuestEntry, hang
 * below a list object. Texts start as placeholders, and the reward states of a card are stacked in
 * one spot for the entry to choose from. Taps go to the entry's claim method and the dialog's
 * continue method. Registration ties the builder to the template's name.
 */
#include "content/QuestsDialogTemplate.h"

#include <string>

#include "content/MetaWidgets.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "screens/QuestEntry.h"
#include "screens/QuestsDialog.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;
using namespace meta;

constexpr glm::vec2 kCardSize{940, 300};
// Card centres sit at 330 - 340 * index, which is 330, -10 and -350. With cards 300 high that
// leaves a gap of 40, and the last one ends at -500, above the continue button's top at -570.
constexpr float kCardTop = 330.0f;
constexpr float kCardStep = 340.0f;
constexpr glm::vec4 kBarBack{0.05f, 0.07f, 0.16f, 0.9f};
constexpr glm::vec4 kBarFill{0.55f, 0.40f, 0.95f, 1.0f};
constexpr glm::vec4 kClaimed{0.3f, 0.85f, 0.45f, 1.0f};
// Gem images of the claim burst: a claim asks for more and shows these.
constexpr int kBurstImages = 40;

void BuildEntry(Transform* parent, QuestsDialog* dialog, int index) {
    Image* card = Picture(parent, "QuestEntry" + std::to_string(index), "RoundedRect", kCard, kCardSize,
                          {0, kCardTop - kCardStep * static_cast<float>(index)});
    Transform* c = card->transform();
    auto* entry = card->GetObject()->AddComponent<QuestEntry>();
    // The entry needs its dialog as well as its own widgets, so it is linked before anything can
    // be tapped.
    entry->questsDialog = dialog;

    entry->descriptionText = Label(c, "Description", "", 50, {600, 80}, {-130, 75}, kWhite, TextAnchor::MiddleLeft);
    Image* back = Picture(c, "BarBack", "Circle", kBarBack, {600, 54}, {-130, -20});
    // A plain bar: a filled image crops its sprite, and a stretched pill would not be one.
    Image* fill = Picture(back->transform(), "Fill", "White", kBarFill, {560, 34});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // Starts empty; the fill amount is the share of the 560-wide bar that shows, so 0.5 would
    // uncover 280.
    fill->fillAmount = 0;
    entry->fillImage = fill;
    entry->amountText = Label(back->transform(), "Amount", "0 / 1", 36, {580, 50});
    Label(c, "Hint", "Daily quest", 34, {600, 50}, {-130, -95}, kSoftText, TextAnchor::MiddleLeft);

    // The right side: the reward, and under it the grey button while the quest runs,
    // the claim button once it is done, or the claimed mark.
    Object* side = CreateUIObject(*c->GetObject()->GetWorld(), "Reward", c, {260, 260}, {320, 0});
    Transform* r = side->transform();
    Picture(r, "Gem", "Gem", kGem, {70, 70}, {-80, 70});
    entry->rewardAmountText = Label(r, "RewardAmount", "0", 60, {150, 80}, {42, 70}, kWhite, TextAnchor::MiddleLeft);

    // This wrapper, the claim button and the claimed mark share the same place and size, and all
    // three are left active here. The entry holds a reference to each, and one should be visible
    // at a time.
    Image* waiting = Picture(r, "IncompleteWrapper", "RoundedRect", kGrey, {240, 110}, {0, -50});
    Label(waiting->transform(), "Label", "CLAIM", 48, {240, 110}, {0, 0}, {1, 1, 1, 0.55f});
    entry->incompleteWrapper = waiting->GetObject();

    ButtonBase* claim = Button(r, "RewardWrapper", "CLAIM", kGreen, {240, 110}, {0, -50}, 50);
    // Works because Button has already put the event trigger on the object that OnClick looks at.
    OnClick(claim, entry, &QuestEntry::ClaimRewardClicked);
    entry->rewardWrapper = claim->GetObject();

    Image* claimed = Picture(r, "WrapperClaimed", "RoundedRect", {0.12f, 0.3f, 0.18f, 1.0f}, {240, 110}, {0, -50});
    Picture(claimed->transform(), "Check", "Check", kClaimed, {70, 70}, {-65, 0});
    Label(claimed->transform(), "Label", "DONE", 46, {140, 100}, {30, 0}, kClaimed)->horizontalOverflow =
        HorizontalWrapMode::Overflow;
    entry->wrapperClaimed = claimed->GetObject();

    Image* mark = Picture(c, "NewMark", "RoundedRectSmall", kRed, {120, 56}, {-410, 135});
    Label(mark->transform(), "Label", "NEW", 36, {120, 56});
    // Hidden in the template, so a card carries no mark until something switches it on.
    mark->GetObject()->SetActive(false);
    entry->NewMark = mark->GetObject();

    // An empty object at the centre of the reward column: it draws nothing and serves as a
    // position for the gem animation.
    Object* target = CreateUIObject(*c->GetObject()->GetWorld(), "GemsTarget", c, {10, 10}, {320, 0});
    entry->uiGemsAnimationTarget = target->transform();
}

void BuildQuestsDialog(Object& root) {
    EnsureIcons();
    auto* dialog = root.AddComponent<QuestsDialog>();
    Image* panel = DialogPanel(root, {1000, 1500});
    Transform* p = panel->transform();
    engine::World& w = *root.GetWorld();

    Label(p, "Title", "DAILY QUESTS", 66, {600, 120}, {-150, 650}, kTitle, TextAnchor::MiddleLeft)->horizontalOverflow =
        HorizontalWrapMode::Overflow;
    Label(p, "Subtitle", "New quests every day", 42, {600, 60}, {-150, 565}, kSoftText, TextAnchor::MiddleLeft);
    Text* balance = nullptr;
    // The returned gem icon is where flying gems land, while the balance text comes back through
    // the pointer argument.
    dialog->uiCoinsTarget = GemBalance(p, {300, 650}, &balance)->transform();
    dialog->balanceText = balance;

    // Centred on the panel, so the card positions above count from the panel's middle.
    Object* list = CreateUIObject(w, "Entries", p, {kCardSize.x, 3 * kCardStep});
    for (int i = 0; i < 3; ++i) BuildEntry(list->transform(), dialog, i);
    dialog->entriesParent = list->transform();

    // Made after the list, so the flying gems are drawn over the cards.
    Object* burst = CreateUIObject(w, "GemBurst", p, {10, 10});
    auto* coins = burst->AddComponent<UICoinsAnimation>();
    for (int i = 0; i < kBurstImages; ++i) {
        Image* c = Picture(burst->transform(), "BurstGem" + std::to_string(i), "Gem", kGem, {60, 60});
        // The images wait switched off in the animation's list, so the dialog opens without stray
        // gems at its centre.
        c->GetObject()->SetActive(false);
        coins->coins.emplace_back(c->GetObject());
    }
    dialog->uiGemsAnimation = coins;

    ButtonBase* ok = Button(p, "ContinueButton", "CONTINUE", kBlue, {520, 140}, {0, -640}, 62);
    OnClick(ok, dialog, &QuestsDialog::ContinueClicked);
}

} // namespace

void RegisterQuestsDialogTemplate() { engine::Assets::Register("Dialogs/QuestsDialog", BuildQuestsDialog); }

} // namespace game::content
