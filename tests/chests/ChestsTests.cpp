/*
 * Plays the chest round as a player would, and a key bubble that carries a key to the HUD. A test
 * prepares the saved state, opens the dialog, taps chests and lets time pass, then compares the
 * dialog, the save and the recorded sounds and pulses. Balance and unlocked helmets are set before
 * opening, because the round is dealt from them, while a chest's gem count can still be changed up
 * to its tap. Timed steps are checked shortly before and shortly after they are due.
 */
#include <algorithm>
#include <vector>

#include "persistence/Storage.h"
#include "screens/ChestButton.h"
#include "screens/ChestsDialog.h"
#include "screens/KeyBubble.h"
#include "engine/ui/UIBuild.h"
#include "support/MetaFixture.h"
#include "ui/UIMgr.h"

namespace {

using game::ChestButton;
using game::ChestsDialog;
using game::Storage;

// One chest round on screen, opened the way the main screen opens it.
class ChestsTest : public test::MetaFixture {
protected:
    // The result list is static and outlives a dialog, so rounds from earlier tests would spoil
    // the sizes checked here.
    void SetUp() override {
        MetaFixture::SetUp();
        ChestsDialog::Results().clear();
    }
    // Initialize has to come before RequestShow, and taps count only once the fade-in is over. The
    // dialog is also kept in the fixture, which Chest and GemChests read, so call this before
    // either of them. Returns null, with a failed check, if no dialog could be made.
    ChestsDialog* Open() {
        ChestsDialog* d = game::DialogMgr::Create<ChestsDialog>();
        EXPECT_NE(d, nullptr);
        if (d == nullptr) return nullptr;
        d->Initialize();
        d->RequestShow();
        Seconds(0.5f); // the fade-in is over; the dialog takes taps
        dialog = d;
        return d;
    }
    ChestButton* Chest(int i) const { return dialog->ChestButtons()[static_cast<std::size_t>(i)].Get(); }
    void Tap(ChestButton* c) { Click(c->GetObject()); }
    // Chests in grid order that hold gems, not the look.
    std::vector<ChestButton*> GemChests() const {
        // Read from the live dialog, so the list has to be taken after the round is dealt. The
        // chest with the helmet is left out.
        std::vector<ChestButton*> out;
        for (const auto& c : dialog->ChestButtons())
            if (!c->HasSkin) out.push_back(c.Get());
        return out;
    }
    // An empty reference in the icon list counts as not shown and is not followed.
    static int ShownKeys(const ChestsDialog* d) {
        return static_cast<int>(std::count_if(d->keys.begin(), d->keys.end(), [](const auto& k) { return k && k->ActiveSelf(); }));
    }
    // Tells whether the round is still up, unlike the overload that starts one. A closed dialog
    // may be gone, waiting to be destroyed or just inactive, so the reference is tested before it
    // is followed.
    bool Open(const engine::Ref<ChestsDialog>& d) const { return d && !d->GetObject()->IsDestroying() && d->IsActive(); }

    // A Ref instead of a raw pointer, since tests go on asking about the dialog after it has
    // closed.
    engine::Ref<ChestsDialog> dialog;
};

TEST_F(ChestsTest, ARoundStartsWithNineClosedChestsThreeKeysAndTheBalanceWhateverTheSavedKeys) {
    // No saved keys, yet the round starts with three: the dialog hands out its own and does not
    // look at the save.
    Storage::SetKeys(0);
    Storage::SetCurrencyMain(75);
    ChestsDialog* d = Open();
    ASSERT_EQ(d->ChestButtons().size(), 9u);
    EXPECT_EQ(d->KeysLeft, 3);
    EXPECT_EQ(ShownKeys(d), 3);
    EXPECT_EQ(d->diamondsCountText->text, "75");
    int looks = 0;
    for (const auto& c : d->ChestButtons()) {
        EXPECT_TRUE(Shown(c->wrapperClosed));
        EXPECT_FALSE(Shown(c->wrapperOpenedGems));
        // This holds for the helmet chest too, which has a gem count from the same table although
        // it does not pay it.
        EXPECT_NE(std::find(ChestsDialog::GEMS_COUNTS.begin(), ChestsDialog::GEMS_COUNTS.end(), c->GemsCount),
                  ChestsDialog::GEMS_COUNTS.end());
        looks += c->HasSkin ? 1 : 0;
    }
    EXPECT_EQ(looks, 1) << "one chest holds a helmet while some are locked";
    EXPECT_TRUE(Shown(d->skinPanel));
    EXPECT_FALSE(Shown(d->buyMoreKeysButton));
    EXPECT_FALSE(Shown(d->buyMoreKeysNoThanksButton));
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::OPEN_CHEST_DIALOG), 1u);
}

TEST_F(ChestsTest, ThreeOpeningsThenTheExtraKeysOfferAtHalfASecondAndItsDeclineThreeSecondsLater) {
    Storage::SetCurrencyMain(0);
    Open();
    // Helmet chests are skipped because their gem count is not paid out and would make the
    // expected sum too high.
    const std::vector<ChestButton*> gems = GemChests();
    std::int64_t paid = 0;
    for (int i = 0; i < 3; ++i) {
        Tap(gems[static_cast<std::size_t>(i)]);
        paid += gems[static_cast<std::size_t>(i)]->GemsCount;
        EXPECT_EQ(ShownKeys(dialog.Get()), 2 - i);
    }
    EXPECT_EQ(Storage::CurrencyMain(), paid) << "gems are saved the moment a chest opens";
    EXPECT_EQ(dialog->KeysLeft, 0);
    // The third tap's frames already count towards the offer's clock.
    Seconds(0.4f);
    // Counted from the third tap, the checks fall at about 0.4, 0.6, 3.4 and 3.6 s. That brackets
    // the offer at 0.5 s and its decline button at 3.5 s.
    EXPECT_FALSE(Shown(dialog->buyMoreKeysButton));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(dialog->buyMoreKeysButton));
    EXPECT_FALSE(Shown(dialog->buyMoreKeysNoThanksButton));
    Seconds(2.8f);
    EXPECT_FALSE(Shown(dialog->buyMoreKeysNoThanksButton));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(dialog->buyMoreKeysNoThanksButton));
    Seconds(10.0f);
    EXPECT_TRUE(Open(dialog)) << "the round waits for the player's choice";
    Click(dialog->buyMoreKeysNoThanksButton.Get());
    Seconds(0.5f);
    EXPECT_FALSE(Open(dialog)) << "declining closes the round";
}

TEST_F(ChestsTest, AfterTheExtraKeysTheSixthOpeningClosesTheRoundOneSecondLater) {
    Open();
    for (int i = 0; i < 3; ++i) Tap(Chest(i));
    // Late enough for the offer, which comes at 0.5 s, and early enough that the decline button is
    // still pending when the keys are taken.
    Seconds(0.6f);
    Click(dialog->buyMoreKeysButton.Get());
    EXPECT_TRUE(dialog->BuyMoreKeysUsed);
    EXPECT_EQ(dialog->KeysLeft, 3);
    EXPECT_EQ(ShownKeys(dialog.Get()), 3);
    EXPECT_FALSE(Shown(dialog->buyMoreKeysButton));
    EXPECT_FALSE(Shown(dialog->buyMoreKeysNoThanksButton)) << "the decline that was still to come never shows";
    // Runs past the moment the pending decline was due, so a timer that was not cancelled would
    // show its button here.
    Seconds(4.0f);
    EXPECT_FALSE(Shown(dialog->buyMoreKeysNoThanksButton));
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::COLLECT_COIN), 3u) << "one chime per new key";

    // Chests 0 to 2 are open already and would take no key, so the new keys go to the next three.
    for (int i = 3; i < 6; ++i) Tap(Chest(i));
    EXPECT_EQ(dialog->KeysLeft, 0);
    // The round is still open at 0.9 s, and 0.9 + 0.4 = 1.3 s lies past the close and its fade,
    // 1.2 s in all.
    Seconds(0.9f);
    EXPECT_TRUE(Open(dialog));
    EXPECT_FALSE(Shown(dialog->buyMoreKeysButton)) << "the offer comes once per round";
    Seconds(0.4f); // the close at 1 s and its 0.2 s fade
    EXPECT_FALSE(Open(dialog));
}

TEST_F(ChestsTest, ALookPrizeOpenedFirstIsWornAtOnceAndPaysNoGems) {
    Storage::SetCurrencyMain(10);
    Open();
    ChestButton* prize = nullptr;
    // The other prizes are noted before the tap, in grid order, so the comparison at the end
    // catches a reshuffle as well as a changed amount.
    std::vector<int> others;
    for (const auto& c : dialog->ChestButtons()) {
        if (c->HasSkin) prize = c.Get();
        else others.push_back(c->GemsCount);
    }
    ASSERT_NE(prize, nullptr);
    const int id = prize->skinIdToUnlock;
    EXPECT_FALSE(Storage::SkinHelmet.Unlocked[id]);
    Tap(prize);
    EXPECT_TRUE(Storage::SkinHelmet.Unlocked[id]);
    EXPECT_EQ(Storage::SkinHelmet.Selected(), id);
    EXPECT_EQ(Storage::CurrencyMain(), 10);
    EXPECT_TRUE(Shown(prize->wrapperOpenedSkin));
    EXPECT_FALSE(Shown(prize->wrapperOpenedGems));
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::CHEST_OPEN_BIGPRIZE), 1u);
    std::vector<int> after;
    for (const auto& c : dialog->ChestButtons())
        if (!c->HasSkin) after.push_back(c->GemsCount);
    EXPECT_EQ(after, others) << "the other chests keep their prizes";
    ASSERT_EQ(ChestsDialog::Results().size(), 1u);
    EXPECT_EQ(ChestsDialog::Results()[0].skinId, id);
}

TEST_F(ChestsTest, WithEveryHelmetUnlockedAllPrizesAreGemsAndThePrizePanelHides) {
    // Done before Open, so that the deal finds no locked helmet to give away.
    for (int i = 0; i < Storage::SkinHelmet.SkinCount(); ++i) Storage::SkinHelmet.Unlocked[i] = true;
    Open();
    for (const auto& c : dialog->ChestButtons()) EXPECT_FALSE(c->HasSkin);
    EXPECT_FALSE(Shown(dialog->skinPanel));
}

TEST_F(ChestsTest, TappingWithoutKeysSaysSoAndOpensNothing) {
    Open();
    for (int i = 0; i < 3; ++i) Tap(Chest(i));
    // Taken after the three paid openings, so that the refused tap alone is measured. Chest 8 is
    // still closed, so the missing key is the reason for the refusal.
    const std::int64_t balance = Storage::CurrencyMain();
    Tap(Chest(8));
    EXPECT_EQ(Message(), ChestsDialog::kNoKeys);
    // Pins the wording itself, as the check above would pass with whatever text the constant held.
    EXPECT_EQ(std::string(ChestsDialog::kNoKeys), "You don't have keys!");
    EXPECT_FALSE(Chest(8)->Activated);
    EXPECT_TRUE(Shown(Chest(8)->wrapperClosed));
    EXPECT_EQ(Storage::CurrencyMain(), balance);
    EXPECT_EQ(ChestsDialog::Results().size(), 3u);
}

TEST_F(ChestsTest, AnOpenedChestTakesNoSecondKey) {
    Open();
    Tap(Chest(0));
    const std::int64_t balance = Storage::CurrencyMain();
    // Calling the handler directly goes round the disabled button and reaches the chest's own
    // guard. One key was spent on the first opening, so 3 - 1 = 2 remain.
    Chest(0)->OnButtonClick(); // its button is off; a stray call changes nothing either
    EXPECT_EQ(dialog->KeysLeft, 2);
    EXPECT_EQ(Storage::CurrencyMain(), balance);
}

TEST_F(ChestsTest, TheKeyIconsNeverShowMoreThanThree) {
    Open();
    // Counts outside 0 to 3 are held to the nearest end: -2 shows no icon and 7 shows three.
    const struct {
        int count, shown;
    } cases[] = {{-2, 0}, {0, 0}, {1, 1}, {3, 3}, {7, 3}};
    for (const auto& c : cases) {
        dialog->SetKeyCount(c.count);
        EXPECT_EQ(ShownKeys(dialog.Get()), c.shown) << "count " << c.count;
    }
}

TEST_F(ChestsTest, TheGemBurstGrowsWithThePrize) {
    // The counts grow almost in a straight line, by about 21 images per 100 gems: 10 at 10 gems,
    // 60 at 250 and 113 at 500.
    const struct {
        int gems, images;
    } cases[] = {{10, 10}, {30, 14}, {50, 18}, {100, 29}, {250, 60}, {500, 113}};
    for (const auto& c : cases) EXPECT_EQ(ChestButton::GemImagesFor(c.gems), c.images) << c.gems << " gems";

    // On screen the burst shows as many as it asked for, up to the images it owns.
    Open();
    const std::vector<ChestButton*> gems = GemChests();
    for (int i = 0; i < 2; ++i) {
        ChestButton* chest = gems[static_cast<std::size_t>(i)];
        // Overwritten before the tap to get both ends of the range. The large prize asks for 113
        // images, and the burst is held to the size of the chest's own pool if that is smaller.
        chest->GemsCount = i == 0 ? 10 : 500;
        Tap(chest);
        const auto& images = chest->uiGemsAnimation->coins;
        const long active = std::count_if(images.begin(), images.end(), [](const auto& o) { return o->ActiveSelf(); });
        EXPECT_EQ(active, std::min<long>(ChestButton::GemImagesFor(chest->GemsCount), static_cast<long>(images.size())));
    }
}

TEST_F(ChestsTest, TheBalanceCountsUpASecondAfterTheOpening) {
    Storage::SetCurrencyMain(5);
    Open();
    ChestButton* chest = GemChests()[0];
    // A fixed prize makes the final label known: 5 + 250 = 255. The label stays at 5 through 0.9 s
    // and has finished counting by 2.1 s, although the gems are saved at the tap.
    chest->GemsCount = 250;
    Tap(chest);
    EXPECT_EQ(dialog->diamondsCountText->text, "5");
    Seconds(0.9f);
    EXPECT_EQ(dialog->diamondsCountText->text, "5");
    Seconds(1.2f);
    EXPECT_EQ(dialog->diamondsCountText->text, "255");
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::MONEY_COUNTER), 1u);
    const auto& pulses = game::VibrationMgr::Recorded();
    EXPECT_EQ(std::count_if(pulses.begin(), pulses.end(),
                            [](const auto& p) { return p.type == game::VibrationType::HeavyImpact; }),
              4)
        << "one at the opening, three under the counter";
}

// A key bubble over the HUD's key panel.
class KeyBubbleTest : public test::MetaFixture {};

// Builds a small HUD by hand and follows one key from the tap to the panel.
TEST_F(KeyBubbleTest, ATappedBubbleBanksItsKeyAsItReachesThePanel) {
    using namespace engine::ui;
    using engine::Object;
    Canvas* canvas = CreateCanvas(world, "Hud", RenderMode::ScreenSpaceOverlay, 10);
    auto* ui = canvas->GetObject()->AddComponent<game::UIMgr>();
    Object* keys = CreateUIObject(world, "KeyPanel", canvas->transform(), {300, 100}, {-300, 800});
    auto* panel = keys->AddComponent<game::KeyPanel>();
    for (int i = 0; i < game::KeyPanel::kMaxIcons; ++i)
        panel->keys.emplace_back(CreateImage(keys->transform(), "Key" + std::to_string(i), "Key", glm::vec4(1), {80, 80}));
    // The bubble is given no link to the panel; the panel is registered with the UIMgr instead.
    ui->duringBattleKeyPanel = panel;

    Image* bubbleImage = CreateImage(canvas->transform(), "KeyBubble", "Circle", glm::vec4(1), {200, 200}, {0, -200});
    Object* bubbleObject = bubbleImage->GetObject();
    bubbleObject->AddComponent<game::ButtonBaseEventTrigger>();
    auto* button = bubbleObject->AddComponent<game::ButtonBase>();
    auto* bubble = bubbleObject->AddComponent<game::KeyBubble>();
    bubble->bubble = bubbleImage;
    bubble->key = CreateImage(bubbleImage->transform(), "Key", "Key", glm::vec4(1), {100, 100});
    bubble->button = button;
    // This wiring is what makes a click reach the bubble: its handler runs when the pointer is
    // released.
    button->GetComponent<game::ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, bubble,
                                                               &game::KeyBubble::OnButtonClicked);
    Step(30);

    // Starting from one key shows that the bubble adds to the saved count: 1 becomes 2, in the
    // save and on the panel.
    Storage::SetKeys(1);
    Click(bubbleObject);
    // The button goes off with the tap, so a second tap during the flight cannot bank the key
    // twice.
    EXPECT_FALSE(button->EventTrigger()->ButtonEnabled);
    // The key is banked on arrival and not at the tap: still 1 after 0.55 s, then 2 after 0.7 s,
    // when the bubble has also hidden itself.
    Seconds(0.55f);
    EXPECT_EQ(Storage::Keys(), 1);
    EXPECT_TRUE(bubbleObject->ActiveSelf());
    Seconds(0.15f);
    EXPECT_EQ(Storage::Keys(), 2);
    EXPECT_FALSE(bubbleObject->ActiveSelf());
    EXPECT_EQ(panel->Count(), 2);
}

} // namespace
