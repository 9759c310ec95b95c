/*
 * These tests play the skin shop as a player would: they store a balance and unlocked looks, load
 * the main scene, open the shop from the HUD button and step frames until animations have
 * finished. Results are checked both on screen and in the stored values, since the two are allowed
 * to differ for a while. Stored values set before loading are in place when the scene starts. The
 * shop's wall clock is a variable the tests move by hand, separate from the game time that
 * stepping frames advances.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "screens/PlayerShopPreviewPlatform.h"
#include "screens/ShopDialog.h"
#include "screens/ShopPage.h"
#include "screens/ShopSkinButton.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/DialogMgr.h"
#include "ui/UIMgr.h"

namespace {

using game::AudioManager;
using game::FxType;
using game::ShopDialog;
using game::ShopPage;
using game::ShopSkinButton;
using game::SkinType;
using game::Storage;

constexpr int kBalloonPage = 0;
constexpr int kHelmetPage = 1;
// Shares the PLAYER_HELMET skin type with the helmet page. Its looks carry on the numbering, so
// position 0 here is look 9 and position 8 is look 17.
constexpr int kLegendPage = 2;
// Length of one stepped frame, used to turn seconds into a number of frames.
constexpr float kFrame = 1.0f / 60.0f;

// The local clock the shop reads, moved by the tests.
game::DateTime gNow = *game::DateTime::FromDate(2026, 3, 14, 12, 0, 0, game::DateTimeKind::Local);
// The shop holds a pointer to this function, so a change to gNow counts from its next call on.
game::DateTime TestNow() { return gNow; }

// A counter with a plain function, so the same function pointer can be given to both Add and
// Remove.
int gColourPicked = 0;
void CountColourPicked() { ++gColourPicked; }

// The main scene on its second level (the shop button shows from there), with the
// shop opened by its HUD button.
class ShopTest : public test::GameFixture {
protected:
    // The base fixture is set up first; then the clock is replaced and recorded sounds and
    // vibrations are cleared, so counts start at zero.
    void SetUp() override {
        GameFixture::SetUp();
        ShopDialog::LocalNow = &TestNow;
        AudioManager::ClearRequests();
        game::VibrationMgr::ClearRecorded();
    }
    // Puts the real clock back, as the pointer is static and would otherwise stay in force for
    // other tests.
    void TearDown() override {
        ShopDialog::LocalNow = &game::DateTime::Now;
        GameFixture::TearDown();
    }
    // Stores the level and the balance before the scene loads, so the HUD starts with them.
    // Returns once the level is ready to be used.
    void Load(std::int64_t gems) {
        Storage::LevelTotal.SetValue(1);
        Storage::SetCurrencyMain(gems);
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
    }
    // Goes through the HUD handler and returns the shop only if exactly one is open. Opening none
    // or two gives null.
    ShopDialog* Open() {
        game::UIMgr::Instance()->ShopButtonClicked();
        auto shops = world_->FindObjectsOfType<ShopDialog>(false);
        return shops.size() == 1 ? shops[0] : nullptr;
    }
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, and 0.135 s, which is 8.1 frames,
    // gives 8.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    static ShopPage* Page(ShopDialog* shop, int i) { return shop->shopPages[static_cast<std::size_t>(i)].Get(); }
    // Takes a position on the page, not a look's number; the two differ on the legend page.
    static ShopSkinButton* Button(ShopDialog* shop, int page, int position) {
        return Page(shop, page)->buttons[static_cast<std::size_t>(position)].Get();
    }
    // An object counts as shown only if its parents are active too. Null counts as not shown, so a
    // destroyed object needs no separate check.
    static bool Shown(const engine::Object* o) { return o != nullptr && o->ActiveInHierarchy(); }
    // Returns the numbers of the looks whose roll frame is lit, in button order. More than one
    // entry would mean the roll marks several looks at once.
    static std::vector<int> RollFramesShown(ShopPage* page) {
        std::vector<int> shown;
        for (const auto& b : page->buttons)
            if (Shown(b->rollFrame->GetObject())) shown.push_back(b->ButtonSkinIndex);
        return shown;
    }
    static std::string PriceLabel(ShopDialog* shop) { return shop->unlockButtonColor->texts[0]->text; }
    // Writes every entry of the type, including the locked one, so earlier state does not matter.
    static void UnlockAllBut(SkinType type, int locked) {
        game::Skin& skin = Storage::FindSkinByType(type);
        for (int i = 0; i < skin.SkinCount(); ++i) skin.Unlocked.Set(i, i != locked);
    }
};

// Walks through opening, changing page and closing, and checks that the preview stage follows at
// each step.
TEST_F(ShopTest, TheHudButtonOpensTheShopOnTheFirstPageOverTheStage) {
    Load(500);
    ShopDialog* shop = Open();
    ASSERT_NE(shop, nullptr);
    Seconds(0.5f);
    EXPECT_EQ(game::DialogMgr::Instance()->currentDialog.Get(), shop);
    EXPECT_EQ(shop->CurrentPageIndex(), 0);
    EXPECT_EQ(shop->title->text, "BALLOONS");
    EXPECT_EQ(shop->coinsText->text, "500");
    auto* stage = game::PlayerShopPreviewPlatform::Instance();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->CameraShown());
    EXPECT_TRUE(stage->BalloonShown());
    // Every button has its look; the first look of the first pages is worn.
    EXPECT_EQ(Button(shop, kLegendPage, 0)->ButtonSkinIndex, 9);
    EXPECT_EQ(Button(shop, kLegendPage, 8)->ButtonSkinIndex, 17);
    EXPECT_TRUE(Shown(Button(shop, kBalloonPage, 0)->selectedFrame->GetObject()));
    EXPECT_FALSE(Shown(Button(shop, kBalloonPage, 1)->selectedFrame->GetObject()));
    EXPECT_TRUE(Shown(Button(shop, kBalloonPage, 1)->padlock->GetObject()));

    shop->GoToPage(kHelmetPage);
    Seconds(0.5f);
    EXPECT_EQ(shop->title->text, "HELMETS");
    EXPECT_FALSE(stage->BalloonShown()) << "a helmet page films the dancer";

    shop->ContinueClicked();
    Seconds(0.5f);
    // The dialog must be gone altogether, not merely hidden.
    EXPECT_TRUE(world_->FindObjectsOfType<ShopDialog>(true).empty());
    EXPECT_FALSE(stage->CameraShown());
    EXPECT_TRUE(Shown(game::UIMgr::Instance()->beforeBattleUI.Get())) << "the main screen is back";
}

// With one locked look left the random roll has a single possible result, so every tick and the
// prize can be predicted.
TEST_F(ShopTest, ARollWithOneLockedLookLeftShowsAndGrantsExactlyThatLook) {
    struct Case {
        int page;
        SkinType type;
        int locked;
    };
    for (const Case c : {Case{kBalloonPage, SkinType::BALLOON, 6}, Case{kLegendPage, SkinType::PLAYER_HELMET, 12}}) {
        SCOPED_TRACE(c.locked);
        // Rebuilds the fixture by hand to give each case a fresh world. The pair stays balanced:
        // the first SetUp and the last TearDown are the framework's own.
        TearDown();
        SetUp();
        UnlockAllBut(c.type, c.locked);
        Load(5000);
        ShopDialog* shop = Open();
        Seconds(0.5f);
        shop->GoToPage(c.page);
        Seconds(0.5f);
        // Read before the roll, because buying a look raises the price of the next one.
        const std::int64_t price = ShopDialog::RollCost(*Page(shop, c.page));
        // Changing page plays the same tick sound as the roll, so earlier requests are dropped
        // before counting.
        AudioManager::ClearRequests();
        shop->UnlockSkinClicked();
        EXPECT_TRUE(shop->IsRolling());
        for (int tick = 0; tick < ShopDialog::kRollTicks; ++tick) {
            // Steps 8 frames, about 0.133 s, to look once during each tick of the roll.
            Seconds(0.135f);
            EXPECT_EQ(RollFramesShown(Page(shop, c.page)), std::vector<int>{c.locked}) << "tick " << tick;
        }
        // The look is granted a moment after the last tick, and rolling ends with it.
        Seconds(0.6f);
        EXPECT_FALSE(shop->IsRolling());
        const game::Skin& skin = Storage::FindSkinByType(c.type);
        EXPECT_TRUE(skin.Unlocked.Get(c.locked));
        EXPECT_EQ(skin.Selected(), c.locked);
        EXPECT_TRUE(skin.AllSkinsUnlocked());
        EXPECT_EQ(Storage::CurrencyMain(), 5000 - price);
        EXPECT_EQ(AudioManager::RequestCount(FxType::SHOP_TICK), static_cast<std::size_t>(ShopDialog::kRollTicks));
        EXPECT_EQ(AudioManager::RequestCount(FxType::SHOP_WIN), 1u);
        EXPECT_TRUE(RollFramesShown(Page(shop, c.page)).empty());
        EXPECT_FALSE(Shown(shop->unlockButton.Get())) << "nothing left to roll for on the page";
        const int gemsBefore = static_cast<int>(Storage::CurrencyMain());
        // Calls the handler directly although the button is hidden. Three seconds is longer than a
        // whole roll, so a charge or a grant would have shown.
        shop->UnlockSkinClicked(); // a tap that still arrives
        Seconds(3.0f);
        EXPECT_EQ(Storage::CurrencyMain(), gemsBefore);
    }
}

// The price is the page's base plus one increment for each look already bought there. New-price
// balloons start at 150 and cost 375 after three, so the increment is 75; helmets go from 200 to
// 800 after six, so theirs is 100.
TEST_F(ShopTest, TheKthRollOfAPageCostsItsBaseAndOneIncrementPerLookBought) {
    struct Case {
        bool newPrices;
        int page;
        int bought;
        const char* price;
    };
    const Case cases[] = {
        {true, kBalloonPage, 0, "150"}, {true, kBalloonPage, 3, "375"}, {true, kHelmetPage, 0, "200"},
        {true, kHelmetPage, 6, "800"},  {true, kLegendPage, 1, "550"},  {false, kBalloonPage, 3, "250"},
        {false, kHelmetPage, 0, "350"}, {false, kLegendPage, 5, "700"},
    };
    Load(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " bought " + std::to_string(c.bought));
        Storage::AB_34_NewLevels.SetValue(c.newPrices);
        // A property built on the page's key writes the same stored value the shop reads, which
        // sets the count without buying anything.
        game::IntProperty(ShopPage::BoughtSkinsKey(c.page), 0).SetValue(c.bought);
        ShopDialog* shop = Open();
        Seconds(0.5f);
        shop->GoToPage(c.page);
        Seconds(0.5f);
        EXPECT_EQ(PriceLabel(shop), c.price);
        shop->ContinueClicked();
        Seconds(0.5f);
    }

    // A roll bought moves the price on by one increment.
    Storage::AB_34_NewLevels.SetValue(true);
    game::IntProperty(ShopPage::BoughtSkinsKey(kHelmetPage), 0).SetValue(0);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    shop->GoToPage(kHelmetPage);
    Seconds(0.5f);
    for (const char* price : {"200", "300", "400"}) {
        EXPECT_EQ(PriceLabel(shop), price);
        shop->UnlockSkinClicked();
        // Long enough for a roll to finish and grant its look; the next price is read only after
        // that.
        Seconds(2.6f);
    }
    // The cases above only looked at prices, so the three rolls are all that was spent: 900 gems,
    // leaving 99100.
    EXPECT_EQ(Storage::CurrencyMain(), 100000 - 200 - 300 - 400);
    EXPECT_EQ(game::IntProperty(ShopPage::BoughtSkinsKey(kHelmetPage), 0).Value(), 3);
}

// A look paid for by video is unlocked and worn at once. It must not count as bought, since that
// count is what raises the page's price.
TEST_F(ShopTest, AVideoLookIsUnlockedByItsVideoAndLeavesThePriceAlone) {
    Load(1000);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    shop->GoToPage(kHelmetPage);
    Seconds(0.5f);
    ShopSkinButton* cowboy = Button(shop, kHelmetPage, 5);
    ASSERT_TRUE(cowboy->isAdButton);
    EXPECT_TRUE(Shown(cowboy->adMark.Get()));
    EXPECT_FALSE(Shown(cowboy->padlock->GetObject())) << "a video look shows its silhouette, no padlock";
    EXPECT_LT(cowboy->icon->color.a, 0.1f);
    const std::string price = PriceLabel(shop);

    // On a phone with no video ready nothing changes; on a desktop the video pays at once.
    struct Step {
        engine::Platform platform;
        bool unlocked;
    };
    // The order matters: the phone step has to leave the look locked for the desktop step to
    // unlock it.
    for (const Step s : {Step{engine::Platform::Android, false}, Step{engine::Platform::LinuxPlayer, true}}) {
        engine::Application::platform() = s.platform;
        ASSERT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*cowboy->GetObject()));
        Seconds(0.2f);
        EXPECT_EQ(Storage::SkinHelmet.Unlocked.Get(5), s.unlocked);
        EXPECT_EQ(Storage::SkinHelmet.Selected(), s.unlocked ? 5 : 0);
        EXPECT_EQ(Shown(cowboy->adMark.Get()), !s.unlocked);
        EXPECT_EQ(Shown(cowboy->selectedFrame->GetObject()), s.unlocked);
    }
    EXPECT_EQ(cowboy->icon->color, glm::vec4(1.0f));
    // Still 0, which is why the price label below has not moved.
    EXPECT_EQ(game::IntProperty(ShopPage::BoughtSkinsKey(kHelmetPage), 0).Value(), 0);
    EXPECT_EQ(PriceLabel(shop), price);
    EXPECT_EQ(Storage::CurrencyMain(), 1000);
}

// The purchase is stored at the tap, and the HUD shows it from the first probe. The shop keeps the
// old figure until the look is granted, somewhere between 2.3 s and 2.5 s.
TEST_F(ShopTest, TheShopsBalanceKeepsItsValueUntilTheLookIsGrantedWhileTheHudFollowsAtOnce) {
    Storage::AB_34_NewLevels.SetValue(true);
    Load(1000);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    shop->UnlockSkinClicked(); // 150 on the balloon page
    struct Probe {
        float after; // seconds since the tap
        const char* shop;
    };
    float elapsed = 0.0f;
    for (const Probe p : {Probe{0.05f, "1000"}, Probe{1.0f, "1000"}, Probe{2.3f, "1000"}, Probe{2.5f, "850"}}) {
        // The probe times count from the tap, so only the difference is stepped: 0.05, 0.95, 1.3
        // and 0.2 s.
        Seconds(p.after - elapsed);
        elapsed = p.after;
        EXPECT_EQ(shop->coinsText->text, p.shop) << "at " << p.after << " s";
        EXPECT_EQ(game::UIMgr::Instance()->currencyText->text, "850") << "at " << p.after << " s";
    }
}

// 100 gems are less than the cheapest roll. The tap has to leave the balance alone, start no roll
// and only colour the label.
TEST_F(ShopTest, TooFewGemsSpendNothingAndFlashTheBalanceRed) {
    Load(100);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    EXPECT_FALSE(shop->unlockButtonColor->wrapperActive->ActiveSelf()) << "shown as unaffordable";
    shop->UnlockSkinClicked();
    Seconds(0.2f);
    EXPECT_GT(shop->coinsText->color.r, 0.9f);
    EXPECT_LT(shop->coinsText->color.g, 0.15f);
    // Half a second after the tap the label must be exactly white again, so the flash leaves no
    // tint behind.
    Seconds(0.3f);
    EXPECT_EQ(shop->coinsText->color, glm::vec4(1.0f));
    EXPECT_EQ(Storage::CurrencyMain(), 100);
    EXPECT_FALSE(shop->IsRolling());
}

// The waits stand on both sides of the half second: 0.45 s is still silent and 0.6 s is heard.
TEST_F(ShopTest, SwipingWithinHalfASecondOfOpeningPlaysNoTick) {
    struct Case {
        float wait;
        std::size_t ticks;
    };
    for (const Case c : {Case{0.1f, 0}, Case{0.45f, 0}, Case{0.6f, 1}, Case{1.5f, 1}}) {
        SCOPED_TRACE(c.wait);
        TearDown();
        SetUp();
        Load(0);
        ShopDialog* shop = Open();
        Seconds(c.wait);
        // Cleared after the wait, so only sounds caused by the page change are counted.
        AudioManager::ClearRequests();
        shop->GoToPage(kLegendPage);
        Frames(2);
        EXPECT_EQ(AudioManager::RequestCount(FxType::SHOP_TICK), c.ticks);
    }
}

TEST_F(ShopTest, FreeGemsAreOfferedOnlyMoreThanAQuarterHourAfterTheLastClaim) {
    Load(0);
    struct Case {
        double minutesSinceClaim; // negative: never claimed
        bool shown;
    };
    for (const Case c : {Case{-1, true}, Case{14.9, false}, Case{15.0, false}, Case{15.1, true}, Case{120, true}}) {
        SCOPED_TRACE(c.minutesSinceClaim);
        // An empty DateTime stands for never having claimed. The other cases move the stamp back
        // and leave the clock where it is.
        Storage::PreviousExtraGemsUsedTime.SetValue(c.minutesSinceClaim < 0 ? game::DateTime()
                                                                            : gNow.AddSeconds(-c.minutesSinceClaim * 60));
        ShopDialog* shop = Open();
        Seconds(0.3f);
        EXPECT_EQ(Shown(shop->extraGemsButton.Get()), c.shown);
        shop->ContinueClicked();
        Seconds(0.5f);
    }

    // A claim pays 350, counts the shop's balance up, and starts the wait again.
    engine::Application::platform() = engine::Platform::LinuxPlayer;
    Storage::PreviousExtraGemsUsedTime.SetValue(game::DateTime());
    ShopDialog* shop = Open();
    Seconds(0.5f);
    shop->GetExtraGemsClicked();
    EXPECT_EQ(Storage::CurrencyMain(), 350);
    EXPECT_FALSE(Shown(shop->extraGemsButton.Get()));
    // Stepping frames does not move gNow, so the stamp can be compared exactly.
    EXPECT_EQ(Storage::PreviousExtraGemsUsedTime.Value(), gNow);
    EXPECT_EQ(shop->coinsText->text, "0") << "the count-up waits for the gems to fly";
    Seconds(1.6f);
    EXPECT_EQ(shop->coinsText->text, "350");
    shop->ContinueClicked();
    Seconds(0.5f);
    for (const Case c : {Case{14.0, false}, Case{16.0, true}}) {
        const game::DateTime claimed = gNow;
        // This time the clock moves and the stamp stays, as it does for a returning player.
        gNow = claimed.AddSeconds(c.minutesSinceClaim * 60);
        ShopDialog* again = Open();
        Seconds(0.3f);
        EXPECT_EQ(Shown(again->extraGemsButton.Get()), c.shown) << c.minutesSinceClaim;
        again->ContinueClicked();
        Seconds(0.5f);
        // Undone at the end of each turn, both for the next case and because gNow outlives the
        // test.
        gNow = claimed;
    }
}

// A clock set back, or a damaged save, leaves the last claim in the future: it counts
// as taken now, so the free gems come back a quarter of an hour later, not in that year.
TEST_F(ShopTest, AFreeGemsStampInTheFutureCountsAsNow) {
    Load(0);
    // Kept as the fixed reference, since gNow is moved forward on every turn.
    const game::DateTime now = gNow;
    const struct {
        const char* name;
        game::DateTime stamp;
    } cases[] = {
        {"a minute ahead", now.AddSeconds(60)},
        {"a year ahead", now.AddSeconds(365.0 * 24 * 3600)},
        {"year 9999", *game::DateTime::FromDate(9999, 12, 31, 23, 0, 0, game::DateTimeKind::Local)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous turn left the clock 16 minutes ahead, so it is set back before the next
        // stamp is stored.
        gNow = now;
        Storage::PreviousExtraGemsUsedTime.SetValue(c.stamp);
        ShopDialog* shop = Open();
        Seconds(0.3f);
        EXPECT_FALSE(Shown(shop->extraGemsButton.Get())) << "just taken, as far as anyone can tell";
        // Opening the shop rewrites a future stamp to the present. Without that, the year 9999
        // stamp would hide the button for good.
        EXPECT_EQ(Storage::PreviousExtraGemsUsedTime.Value(), now);
        shop->ContinueClicked();
        Seconds(0.5f);
        gNow = now.AddSeconds(16 * 60);
        ShopDialog* later = Open();
        Seconds(0.3f);
        EXPECT_TRUE(Shown(later->extraGemsButton.Get())) << "a quarter of an hour on";
        later->ContinueClicked();
        Seconds(0.5f);
    }
    // gNow is a global, so the other tests would otherwise start 16 minutes later.
    gNow = now;
}

// Clicks unlocked looks on all three pages. Only a balloon look clears the random colour and
// announces it; either kind plays one quiet tick.
TEST_F(ShopTest, WearingABalloonLookDropsTheRandomColourAndAHelmetLookKeepsIt) {
    struct Case {
        int page;
        int position;
        // The look's number, which equals the position except on the legend page, where position 0
        // is look 9.
        int index;
        bool resets;
    };
    const Case cases[] = {{kBalloonPage, 3, 3, true}, {kHelmetPage, 2, 2, false}, {kLegendPage, 0, 9, false},
                          {kBalloonPage, 0, 0, true}};
    for (int i = 0; i < Storage::SkinHelmet.SkinCount(); ++i) Storage::SkinHelmet.Unlocked.Set(i, true);
    for (int i = 0; i < Storage::SkinBalloon.SkinCount(); ++i) Storage::SkinBalloon.Unlocked.Set(i, true);
    Load(0);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    game::GMgr::OnRandomBalloonColorPicked.Add(&CountColourPicked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Stored again on each turn, so a colour cleared by one case does not carry over into the
        // next. A value of -1 means no random colour.
        Storage::RandomBalloonColorIndex.SetValue(2);
        gColourPicked = 0;
        AudioManager::ClearRequests();
        shop->OnSkinButtonClicked(Button(shop, c.page, c.position));
        EXPECT_EQ(Storage::FindSkinByType(Page(shop, c.page)->skinType).Selected(), c.index);
        EXPECT_EQ(Storage::RandomBalloonColorIndex.Value(), c.resets ? -1 : 2);
        EXPECT_EQ(gColourPicked, c.resets ? 1 : 0);
        // Fatal, because Recent(0) below needs an entry to read. It also rules out a second sound.
        ASSERT_EQ(AudioManager::RecentCount(), 1u);
        EXPECT_EQ(AudioManager::Recent(0).type, FxType::SHOP_TICK);
        EXPECT_FLOAT_EQ(AudioManager::Recent(0).volume, 0.3f);
        EXPECT_TRUE(Shown(Button(shop, c.page, c.position)->selectedFrame->GetObject()));
    }
    // The event is static, so the handler has to be taken off again or it would go on counting in
    // other tests.
    game::GMgr::OnRandomBalloonColorPicked.Remove(&CountColourPicked);
}

// Rolls with two balloons left and accepts either, since the draw is random. What must hold is
// that the stored progress and target fit the balloon that was won.
TEST_F(ShopTest, ARolledBalloonLookIsCountedAndMovesTheNextBalloonTargetWhenItWasTheTarget) {
    // Two balloons are left: the level-completed dialog's target (5) and another.
    for (int i = 0; i < 9; ++i) Storage::SkinBalloon.Unlocked.Set(i, i != 5 && i != 7);
    Storage::UnlockedBalloonsSkins.SetValue(6);
    Storage::NextBalloonProgress.SetValue(40);
    Storage::RandomBalloonColorIndex.SetValue(1);
    Load(1000);
    ShopDialog* shop = Open();
    Seconds(0.5f);
    shop->UnlockSkinClicked();
    Seconds(2.5f);
    const bool target = Storage::SkinBalloon.Unlocked.Get(5);
    EXPECT_NE(target, Storage::SkinBalloon.Unlocked.Get(7)) << "exactly one of the two is won";
    EXPECT_EQ(Storage::SkinBalloon.Selected(), target ? 5 : 7);
    EXPECT_EQ(Storage::UnlockedBalloonsSkins.Value(), 7);
    // Winning 5, the target, resets the progress from 40 to 0 and makes 7 the next target. Winning
    // 7 leaves the progress at 40 and the target at 5.
    EXPECT_EQ(Storage::NextBalloonProgress.Value(), target ? 0 : 40);
    EXPECT_EQ(Storage::NextBalloonIndexToUnlock.Value(), target ? 7 : 5);
    EXPECT_EQ(Storage::RandomBalloonColorIndex.Value(), -1);
}

} // namespace
