/*
 * Tests the dialog of a won level in two layers. The rule tests call its static functions with
 * tables of numbers and need no scene; the others open the real dialog over the loaded main scene,
 * click its buttons and advance time in frames. A dialog goes from earnings to rankings, then
 * through the balloon, gift and world pages as far as flags and level allow. Progress is worked
 * out while it opens, so Storage must be prepared before Open. Buttons come alive after delays,
 * hence the waits before clicks, and LastRecord still answers once the dialog is gone.
 */
#include <set>
#include <string>
#include <vector>

#include "LevelCompletedFixture.h"

namespace {

using game::GMgr;
using game::LevelCompletedDialog_Full;
using game::Storage;
using screentest::LevelCompletedFixture;
using screentest::WonLevel;
using Dialog = LevelCompletedDialog_Full;

// A missing text yields a marker that matches no expected label, so the test fails with a readable
// message instead of following an empty reference.
std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "<none>"; }

// ---- The rules on their own ---------------------------------------------------------

TEST(LevelCompletedRules, TheNeedleReadsItsBoundsAsTheOuterMultiplier) {
    struct Case {
        float x;
        int multiplier;
        int mark;
    };
    // The bounds lie at 90, 185 and 280 on either side of the middle, and a needle exactly on one
    // gets the lower, outer multiplier: -280 pays 2, -279.9 pays 3. Marks count 0 to 6 from left
    // to right, so the two x3 fields share a multiplier but not a mark: 1 at -185, 5 at 185.
    const Case cases[] = {
        {-360.0f, 2, 0}, {-280.0f, 2, 0}, {-279.9f, 3, 1}, {-185.0f, 3, 1}, {-184.9f, 4, 2}, {-90.0f, 4, 2},
        {-89.9f, 5, 3},  {0.0f, 5, 3},    {89.9f, 5, 3},   {90.0f, 4, 4},   {185.0f, 3, 5},  {280.0f, 2, 6},
        {360.0f, 2, 6},
    };
    for (const Case& c : cases) {
        const Dialog::NeedleReading r = Dialog::ReadNeedle(c.x);
        EXPECT_EQ(r.multiplier, c.multiplier) << "x = " << c.x;
        EXPECT_EQ(r.mark, c.mark) << "x = " << c.x;
    }
}

// Any started ten counts as a whole one: 21 gives 3 and 145.6 gives 15, while 20 stays at 2 and
// 150 at 15.
TEST(LevelCompletedRules, RewardsRoundUpToWholeTensButNeverRaiseAWholeTen) {
    const std::pair<double, int> cases[] = {{0, 0}, {1, 1}, {10, 1}, {20, 2}, {21, 3}, {23, 3}, {145.6f, 15}, {150, 15}};
    for (const auto& [amount, tens] : cases) EXPECT_EQ(Dialog::BonusTens(amount), tens) << amount;
}

TEST(LevelCompletedRules, CoinsFlyTenPerMultiplierAndNeverMoreThanWasPaid) {
    struct Case {
        std::int64_t paid, earned;
        int coins;
    };
    // The count is ten times paid over earned, capped by what was paid: 168 of 42 is x4 and gives
    // 40, but 28 of 7, also x4, stops at 28. Zero of zero must give no coins although the ratio
    // has no value.
    const Case cases[] = {{42, 42, 10}, {84, 42, 20}, {126, 42, 30}, {168, 42, 40}, {210, 42, 50},
                          {7, 7, 7},    {0, 0, 0},    {28, 7, 28}};
    for (const Case& c : cases) EXPECT_EQ(Dialog::CoinsToFly(c.paid, c.earned), c.coins) << c.paid << " of " << c.earned;
}

TEST(LevelCompletedRules, TheDeclineWaitsLessOnlyForNewPlayersUnderTheFastFlag) {
    EXPECT_FLOAT_EQ(Dialog::DeclineDelay(true, 1), 1.5f);
    EXPECT_FLOAT_EQ(Dialog::DeclineDelay(true, 9), 1.5f);
    EXPECT_FLOAT_EQ(Dialog::DeclineDelay(true, 10), 3.0f);
    EXPECT_FLOAT_EQ(Dialog::DeclineDelay(false, 1), 3.0f);
    EXPECT_FLOAT_EQ(Dialog::GiftDeclineDelay(true, 9), 1.0f);
    EXPECT_FLOAT_EQ(Dialog::GiftDeclineDelay(true, 10), 2.0f);
    EXPECT_FLOAT_EQ(Dialog::GiftDeclineDelay(false, 3), 2.0f);
}

// Level 19 is the last with the step of twenty. At level 25 either switch on its own lifts the ten
// to twenty; no case here sets both.
TEST(LevelCompletedRules, GiftStepsAreTwentyThenTenDoubledByTheVideo) {
    EXPECT_EQ(Dialog::GiftProgressStep(3, false, false), 20);
    EXPECT_EQ(Dialog::GiftProgressStep(19, false, false), 20);
    EXPECT_EQ(Dialog::GiftProgressStep(20, false, false), 10);
    EXPECT_EQ(Dialog::GiftProgressStep(25, false, true), 20);
    EXPECT_EQ(Dialog::GiftProgressStep(25, true, false), 20);
    EXPECT_EQ(Dialog::GiftProgressStep(3, false, true), 40);
}

// A step has three results that must not be mixed up: added is what really fits after the cap,
// shown is where the bar ends on screen, and stored is what the next level starts from. On every
// fifth level the roll is ignored, so 30 at level 10 adds 70.
TEST(LevelCompletedRules, WorldProgressStopsAtAFullBarAndEveryFifthLevelFillsIt) {
    struct Case {
        int progress, roll, level;
        int added, shown, stored;
    };
    const Case cases[] = {
        {90, 20, 7, 10, 100, 0}, // capped at the top; a full bar starts the next world
        {40, 20, 7, 20, 60, 60},
        {0, 24, 3, 24, 24, 24},
        {30, 17, 10, 70, 100, 0}, // the fifth level fills whatever the bar held
        {0, 15, 5, 100, 100, 0},
        {80, 20, 6, 20, 100, 0}, // exactly full
    };
    for (const Case& c : cases) {
        const Dialog::WorldStep s = Dialog::StepWorldProgress(c.progress, c.roll, c.level);
        EXPECT_EQ(s.added, c.added) << c.progress << "+" << c.roll << " at " << c.level;
        EXPECT_EQ(s.shown, c.shown) << c.progress << "+" << c.roll << " at " << c.level;
        EXPECT_EQ(s.stored, c.stored) << c.progress << "+" << c.roll << " at " << c.level;
    }
}

// ---- The earnings page --------------------------------------------------------------

TEST_F(LevelCompletedFixture, TheThreeLinesShowWhatTheLevelCollectedAndAddUpToTheEarnings) {
    struct Case {
        WonLevel won;
        int collected, balloons, height;
        std::string heightLabel;
    };
    // Gems count double, while helium and height pay one per started ten: 12 gems, 23 helium and
    // 145.6 of flight give 24 + 3 + 15 = 42, the sum most later tests build on. The height label
    // cuts the fraction off where the reward rounds up, so 9.99 reads 9m yet pays 1.
    const Case cases[] = {
        {{12, 23, 145.6f, 2}, 24, 3, 15, "Height: <color=#8AFF5D>145m</color>"},
        {{0, 20, 0.0f, 2}, 0, 2, 0, "Height: <color=#8AFF5D>0m</color>"},
        {{3, 0, 9.99f, 2}, 6, 0, 1, "Height: <color=#8AFF5D>9m</color>"},
    };
    for (const Case& c : cases) {
        Dialog* d = Open(c.won);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->collectedBonusGems(), c.collected);
        EXPECT_EQ(d->balloonsBonusGems(), c.balloons);
        EXPECT_EQ(d->flyBonusGems(), c.height);
        EXPECT_EQ(d->CurrencyMainEarnedThisRound(), c.collected + c.balloons + c.height);
        EXPECT_EQ(TextOf(d->balloonsAmount), "Balloons: <color=#8AFF5D>" + std::to_string(c.won.helium) + "</color>");
        EXPECT_EQ(TextOf(d->balloonsGemsAmount), "+" + std::to_string(c.balloons));
        EXPECT_EQ(TextOf(d->flyAmount), c.heightLabel);
        EXPECT_EQ(TextOf(d->flyGemsAmount), "+" + std::to_string(c.height));
        // The Collected line only shows when the level gave gems.
        EXPECT_EQ(d->bonusAmountObjects[0]->ActiveSelf(), c.won.gems > 0);
        Seconds(1.5f);
        // The counters are not numbered in the order of the sum: the first belongs to the
        // balloons, the second to the height, the third to the collected gems.
        EXPECT_EQ(TextOf(d->currencyMainEarnedText), "+" + std::to_string(c.balloons)) << "counted up";
        EXPECT_EQ(TextOf(d->currencyMainEarnedText2), "+" + std::to_string(c.height));
        EXPECT_EQ(TextOf(d->currencyMainEarnedText3), "+" + std::to_string(c.collected));
        // The old dialog is put away and given two frames before the next case opens its own.
        d->Hide(true);
        Frames(2);
    }
    // Only a lower bound, one request for each of the three dialogs opened above.
    EXPECT_GE(game::AudioManager::RequestCount(game::FxType::MONEY_COUNTER), 3u);
}

TEST_F(LevelCompletedFixture, TheVideoAtX4PaysFourTimesTheEarningsEverywhereAndFliesFortyGems) {
    SetPlatform(engine::Platform::LinuxPlayer); // a desktop grants the video at once
    // A starting balance of 100 separates the purse from the other counters: it must end at 100 +
    // 168, while the second currency and the lifetime total show the 168 alone.
    Storage::SetCurrencyMain(100);
    Dialog* d = Open({12, 23, 145.6f, 5});
    ASSERT_NE(d, nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(d->XCoinsArrowStopped()) << "the needle swings";
    // The needle stands over the left x4 when the finger comes down.
    engine::Transform* needle = d->XCoinsArrow->transform();
    // The swing is a tween on this transform. It has to be killed before the needle is placed, or
    // it would carry the needle on during the frames of the click. At -150 the needle lies between
    // the bounds -185 and -90, which reads as x4.
    engine::Tweens::Kill(needle);
    needle->SetLocalPosition({-150.0f, needle->LocalPosition().y, 0});
    ASSERT_TRUE(Click(d->buttonPhase1.Get()));
    EXPECT_TRUE(d->XCoinsArrowStopped());
    EXPECT_TRUE(d->XCoinsAdWatched());
    EXPECT_EQ(d->RealXCoinsMultiplier(), 4);
    EXPECT_EQ(TextOf(d->XAmountText), "168");
    // The money is booked by the time the click returns, before the gems have flown, so leaving
    // during the animation would not lose it.
    EXPECT_EQ(Storage::CurrencyMain(), 268);
    EXPECT_EQ(Storage::CurrencySecond(), 168);
    EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), 168);
    EXPECT_EQ(Dialog::LastRecord().coinsFlown, 40);
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::DOUBLE_COINS), 1u);

    Seconds(0.2f);
    int flying = 0;
    for (const auto& c : d->currencyMainAnimation->coins) flying += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(flying, 40);
    Seconds(0.7f);
    // The multiplier is applied to each line and not just to the sum: 3, 15 and 24 become 12, 60
    // and 96, which again add up to 168.
    EXPECT_EQ(TextOf(d->balloonsGemsAmount), "+12");
    EXPECT_EQ(TextOf(d->flyGemsAmount), "+60");
    EXPECT_EQ(TextOf(d->bonusGemsAmount), "+96");
    Seconds(0.5f);
    EXPECT_STREQ(d->PageName(), "rankings");
}

TEST_F(LevelCompletedFixture, DecliningPaysTheEarningsOnceAtX1AndFliesTenGems) {
    Dialog* d = Open({12, 23, 145.6f, 5});
    ASSERT_NE(d, nullptr);
    // On a phone without a loaded video the offer shows nothing and pays nothing.
    ASSERT_TRUE(Click(d->buttonPhase1.Get()));
    EXPECT_EQ(Storage::CurrencyMain(), 0);
    // Just past the normal three seconds, so the decline is live with or without the shorter wait.
    Seconds(3.1f);
    ASSERT_TRUE(Click(d->noThanksButton.Get()));
    EXPECT_EQ(Storage::CurrencyMain(), 42);
    EXPECT_EQ(Storage::CurrencySecond(), 42);
    EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), 42);
    EXPECT_EQ(Dialog::LastRecord().multiplierPaid, 1);
    EXPECT_EQ(Dialog::LastRecord().coinsFlown, 10);
    EXPECT_FALSE(d->buttonPhase1->GetObject()->ActiveSelf());
    EXPECT_FALSE(d->noThanksButton->GetObject()->ActiveSelf());
    // A late second path to the payment pays nothing more.
    d->NoThanksClicked();
    d->CompletePhase1();
    // Waits long enough for a payment started by the two direct calls to show up before the
    // balance is read again.
    Seconds(2.0f);
    EXPECT_EQ(Storage::CurrencyMain(), 42);
    EXPECT_EQ(Storage::PlayerGemsCollectedTotal.Value(), 42);
}

TEST_F(LevelCompletedFixture, AVideoThatPaysAfterTheDeclineIsIgnored) {
    SetPlatform(engine::Platform::LinuxPlayer);
    Dialog* d = Open({12, 23, 145.6f, 5});
    ASSERT_NE(d, nullptr);
    Seconds(3.1f);
    ASSERT_TRUE(Click(d->noThanksButton.Get()));
    // Called directly because declining hides the button. On this platform the video would be
    // granted at once, so only the payment already made can stop it.
    d->XMoneyClicked();
    EXPECT_EQ(Storage::CurrencyMain(), 42);
    EXPECT_FALSE(d->XCoinsAdWatched());
}

TEST_F(LevelCompletedFixture, TheDeclineIsOfferedSoonerOnlyBeforeLevelTenUnderTheFastFlag) {
    struct Case {
        bool fastFlag;
        int levelTotal;
        bool offeredAt1_7;
    };
    const Case cases[] = {{true, 5, true}, {true, 9, true}, {true, 10, false}, {false, 5, false}};
    for (const Case& c : cases) {
        Storage::AB_50_NewLevelWin.Set(c.fastFlag);
        Dialog* d = Open({12, 23, 145.6f, c.levelTotal});
        ASSERT_NE(d, nullptr);
        // Reads the button afresh at each call, which lets one lambda serve all three moments
        // below.
        auto offered = [d] { return d->noThanksButton->EventTrigger()->ButtonEnabled; };
        EXPECT_EQ(d->noThanksButtonText->color.a, 0.0f) << "invisible at first";
        Seconds(1.0f);
        EXPECT_FALSE(offered()) << c.fastFlag << " level " << c.levelTotal;
        // 1.7 seconds after Open lies between the two possible delays of 1.5 and 3 seconds, so
        // this is the moment that tells them apart. The check before it comes ahead of both, the
        // one after it behind both.
        Seconds(0.7f);
        EXPECT_EQ(offered(), c.offeredAt1_7) << c.fastFlag << " level " << c.levelTotal;
        Seconds(1.5f);
        EXPECT_TRUE(offered()) << c.fastFlag << " level " << c.levelTotal;
        Seconds(1.0f);
        // The label fades in to 0.7 and not to full opacity.
        EXPECT_NEAR(d->noThanksButtonText->color.a, 0.7f, 1e-3f);
        d->Hide(true);
        Frames(2);
    }
}

// ---- Routing ------------------------------------------------------------------------

TEST_F(LevelCompletedFixture, TheRankingsLeadToTheBalloonPageThenTheGiftPageThenTheClosing) {
    struct Case {
        bool fastFlag;
        bool balloonTypes;
        int levelTotal;
        std::vector<std::string> pages; // after the rankings' continue, then each page's continue
    };
    // The flags act together with the level: balloon types are on in the second case too, but
    // level 3 still skips that page. Without the fast flag even level 2 gets the gift page, and
    // the world page takes the place of the direct closing.
    const Case cases[] = {
        {true, false, 2, {"closed"}},          // the first three levels go straight on
        {true, true, 3, {"closed"}},
        {true, false, 5, {"gift", "closed"}},
        {true, true, 5, {"balloons", "gift", "closed"}},
        {false, false, 2, {"gift", "world"}}, // the world page only shows without the fast flag
    };
    for (const Case& c : cases) {
        Storage::AB_50_NewLevelWin.Set(c.fastFlag);
        Storage::ABTestingBalloonTypes.Set(c.balloonTypes);
        Storage::GiftProgress.Set(0);
        // Held by a Ref because the dialog is destroyed within the case; a plain pointer would
        // dangle by the time Alive asks about it.
        engine::Ref<Dialog> d(Open({12, 23, 145.6f, c.levelTotal}));
        ASSERT_TRUE(d);
        Decline(d.Get());
        ASSERT_STREQ(d->PageName(), "rankings");
        Seconds(1.0f);
        ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
        std::vector<std::string> seen{d->PageName()};
        // The last two pages end by themselves and have no button to press, so the walk stops
        // there. The limit of three steps turns a page that never moves on into a wrong list
        // instead of an endless loop.
        for (int step = 0; step < 3 && Alive(d) && seen.back() != "closed" && seen.back() != "world"; ++step) {
            Seconds(3.5f);
            if (seen.back() == "balloons") {
                ASSERT_TRUE(Click(d->balloonNoThanksButton.Get()));
            } else if (seen.back() == "gift") {
                ASSERT_TRUE(Click(d->giftClaimButton.Get()));
            }
            seen.push_back(d->PageName());
        }
        EXPECT_EQ(seen, c.pages) << "flag " << c.fastFlag << ", balloons " << c.balloonTypes << ", level " << c.levelTotal;
        EXPECT_TRUE(Dialog::LastRecord().closed);
        // Covers the slowest way out, the world page, which stays for several seconds before it
        // asks for the next level.
        Seconds(5.0f);
        EXPECT_FALSE(Alive(d)) << "closed and gone";
        EXPECT_TRUE(Dialog::LastRecord().nextLevelRequested);
        // Closing has started a level load, and the next case needs a standing level to open its
        // dialog on.
        UntilLevelReady(300);
    }
}

// ---- Gift and balloon progress ------------------------------------------------------

TEST_F(LevelCompletedFixture, AGiftBarAtNinetyFillsAtLevelTwentyFiveAndStartsAfresh) {
    Storage::GiftProgress.Set(90);
    Dialog* d = Open({12, 23, 145.6f, 25});
    ASSERT_NE(d, nullptr);
    // Level 25 is past the change at 20, so the step is ten and 90 reaches exactly 100. The helmet
    // is drawn and the stored bar emptied during opening, long before the gift page is seen; the
    // page only plays back the result.
    EXPECT_EQ(d->ProgressToAddGift(), 10);
    EXPECT_EQ(d->TargetProgressGift(), 100);
    EXPECT_TRUE(d->SkinUnlocked());
    ASSERT_TRUE(d->UnlockedSkinResult().has_value());
    EXPECT_FALSE(Storage::SkinHelmet.Unlocked.Get(d->UnlockedSkinResult()->id)) << "a locked helmet is drawn";
    EXPECT_EQ(Storage::GiftProgress.Value(), 0);
    EXPECT_EQ(TextOf(d->giftProgressAdText), "+20%");
    d->Hide(true);
    Frames(2);

    // With every helmet already won the bar stays full and nothing is drawn.
    for (int i = 0; i < Storage::SkinHelmet.SkinCount(); ++i) Storage::SkinHelmet.Unlocked.Set(i, true);
    Storage::GiftProgress.Set(90);
    d = Open({12, 23, 145.6f, 25});
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->SkinUnlocked());
    EXPECT_EQ(Storage::GiftProgress.Value(), 100);
}

TEST_F(LevelCompletedFixture, TheGiftLabelsCountTwoFourUpToEighteenThenShowTheTarget) {
    Storage::AB_50_NewLevelWin.Set(false); // normal timings, and the gift page from the first level
    Storage::GiftProgress.Set(0);
    Dialog* d = Open({12, 23, 145.6f, 3});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d->newSkinProgressValueText), "0%");
    Decline(d);
    Seconds(1.0f);
    ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
    ASSERT_STREQ(d->PageName(), "gift");
    std::vector<std::string> labels;
    // Advances one frame at a time for 2.5 seconds and notes a label only when it changes, so a
    // skipped or repeated value would show in the list.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const std::string t = TextOf(d->newSkinProgressValueText);
        if (labels.empty() || labels.back() != t) labels.push_back(t);
    }
    const std::vector<std::string> expected{"0%", "2%", "4%", "6%", "8%", "10%", "12%", "14%", "16%", "18%", "20%"};
    EXPECT_EQ(labels, expected);
    // The slider never looks empty: it maps 0 to 100 percent onto 0.1 to 1.0, so 20 percent stands
    // at 0.28.
    EXPECT_NEAR(d->newSkinProgressSlider->Value(), 0.2f * 0.9f + 0.1f, 1e-4f);
    EXPECT_EQ(Storage::GiftProgress.Value(), 20);
}

TEST_F(LevelCompletedFixture, AFullGiftBarRevealsTheHelmetWhichTheVideoUnlocksAndWears) {
    SetPlatform(engine::Platform::LinuxPlayer);
    Storage::GiftProgress.Set(90);
    Dialog* d = Open({12, 23, 145.6f, 25});
    ASSERT_NE(d, nullptr);
    // The helmet is drawn on opening, so its id has to be asked from this dialog and cannot be
    // fixed in the test.
    const int won = d->UnlockedSkinResult()->id;
    Decline(d);
    Seconds(1.0f);
    ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
    Seconds(1.5f);
    EXPECT_TRUE(d->skinUnlockedWrapper1->ActiveSelf());
    // With a full bar this button does not close the page as it does otherwise; it swaps the
    // progress for the revealed helmet, which must then be collected or declined.
    ASSERT_TRUE(Click(d->giftClaimButton.Get()));
    EXPECT_TRUE(d->giftUnlockedWrapper->ActiveSelf());
    EXPECT_FALSE(d->giftProgressWrapper->ActiveSelf());
    ASSERT_TRUE(d->helmetPreview);
    // The preview's children stand in the order of the helmet ids, so the id serves as the child
    // index.
    EXPECT_TRUE(d->helmetPreview->transform()->GetChild(static_cast<std::size_t>(won))->GetObject()->ActiveSelf());
    Seconds(0.5f);
    // Only the shown look's icon is drawn; the others wait until they are shown.
    auto lookImage = [&](std::size_t i) {
        return d->helmetPreview->transform()->GetChild(i)->GetObject()->GetComponent<engine::ui::Image>();
    };
    EXPECT_NE(lookImage(static_cast<std::size_t>(won))->sprite, nullptr);
    // Neither the revealed look nor the worn one, which the preview showed first.
    std::size_t other = 0;
    while (static_cast<int>(other) == won || static_cast<int>(other) == Storage::SkinHelmet.Selected()) ++other;
    EXPECT_EQ(lookImage(other)->sprite, nullptr);
    EXPECT_FALSE(lookImage(other)->PendingSprite().empty());
    ASSERT_TRUE(Click(d->buttonCollectGift.Get()));
    EXPECT_TRUE(Storage::SkinHelmet.Unlocked.Get(won));
    EXPECT_EQ(Storage::SkinHelmet.Selected(), won) << "auto-equip is on by default";
    EXPECT_TRUE(Dialog::LastRecord().closed);
}

TEST_F(LevelCompletedFixture, DecliningTheRevealedHelmetKeepsItLockedAndTheAutoEquipSwitchIsStored) {
    Storage::GiftProgress.Set(90);
    Dialog* d = Open({12, 23, 145.6f, 25});
    ASSERT_NE(d, nullptr);
    const int won = d->UnlockedSkinResult()->id;
    // The switch is thrown before its page is shown, and the choice is stored at once without
    // waiting for a helmet to be collected.
    d->OnAutoEquipButtonClicked();
    EXPECT_FALSE(Storage::AutoEquipSkins.Value());
    EXPECT_FALSE(d->autoEquipToggle->IsOn());
    Decline(d);
    Seconds(1.0f);
    ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
    Seconds(1.5f);
    ASSERT_TRUE(Click(d->giftClaimButton.Get()));
    EXPECT_FALSE(d->giftCollectNoThanksButton->EventTrigger()->ButtonEnabled) << "offered after its delay";
    // Outlasts the two seconds that GiftDeclineDelay gives at level 25, where the fast flag no
    // longer shortens anything.
    Seconds(2.2f);
    ASSERT_TRUE(Click(d->giftCollectNoThanksButton.Get()));
    EXPECT_FALSE(Storage::SkinHelmet.Unlocked.Get(won));
    EXPECT_TRUE(Dialog::LastRecord().closed);
}

TEST_F(LevelCompletedFixture, EightyBalloonsPlusThirtyFillTheHundredAndChooseTheNextLook) {
    Storage::ABTestingBalloonTypes.Set(true);
    Storage::NextBalloonProgress.Set(80);
    // Must be set before Open, since the dialog takes the count while it opens. 80 + 30 would be
    // 110; the target is capped at 100 and the ten left over are dropped, as the stored progress
    // of 0 shows.
    game::PlayerController::Instance()->CollectedBalloonsOnFinishLine = 30;
    SetPlatform(engine::Platform::LinuxPlayer);
    Dialog* d = Open({12, 23, 145.6f, 5});
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->BalloonProgressEnabled());
    EXPECT_EQ(d->BalloonsRequiredProgress(), 100);
    EXPECT_EQ(d->StartingProgressBalloons(), 80);
    EXPECT_EQ(d->TargetProgressBalloons(), 100);
    EXPECT_TRUE(d->SkinUnlockedBalloons());
    EXPECT_EQ(d->CachedBalloonSkinToUnlock(), 5);
    EXPECT_EQ(Storage::NextBalloonProgress.Value(), 0);
    EXPECT_EQ(Storage::NextBalloonIndexToUnlock.Value(), 6) << "the next look to earn";
    // The label still starts from the old 80 although storage has moved on, because the bar has
    // yet to play its animation. The offer of 60 is twice the thirty brought in.
    EXPECT_EQ(TextOf(d->balloonsProgressValueText), "80 / 100");
    EXPECT_EQ(TextOf(d->balloonsAdditionalCountText), "Add 60");
    EXPECT_TRUE(d->balloonsClaimWrapperClaimWithAd->ActiveSelf());
    EXPECT_FALSE(d->balloonsClaimWrapperContinue->ActiveSelf());

    Decline(d);
    Seconds(1.0f);
    ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
    ASSERT_STREQ(d->PageName(), "balloons");
    Seconds(1.5f);
    EXPECT_EQ(TextOf(d->balloonsProgressValueText), "100 / 100");
    EXPECT_TRUE(d->skinUnlockedBalloonsWrapper->ActiveSelf());
    // The claim is tied to a video, which a desktop grants at once, so this one click unlocks look
    // 5, puts it on and moves to the gift page.
    ASSERT_TRUE(Click(d->balloonsClaimButton.Get()));
    EXPECT_TRUE(Storage::SkinBalloon.Unlocked.Get(5));
    EXPECT_EQ(Storage::SkinBalloon.Selected(), 5);
    EXPECT_EQ(Storage::UnlockedBalloonsSkins.Value(), 1);
    EXPECT_STREQ(d->PageName(), "gift");
}

// ---- World progress and closing -----------------------------------------------------

// The flow to the world page, which shows without the fast flag.
class WorldPageTest : public LevelCompletedFixture {
protected:
    // Declines the earnings, then leaves the rankings and the gift page by their buttons. The
    // times in the tests below count from the return of this function, when the world page has
    // just appeared.
    Dialog* OpenToWorldPage(int levelTotal, int progress) {
        Storage::AB_50_NewLevelWin.Set(false);
        Storage::ABProgressionProgress.Set(progress);
        Dialog* d = Open({12, 23, 145.6f, levelTotal});
        if (d == nullptr) return nullptr;
        Decline(d);
        Seconds(1.5f);
        // Expectations are used here because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(Click(d->worldRankingsContinueButton.Get()));
        Seconds(1.6f);
        EXPECT_TRUE(Click(d->giftClaimButton.Get()));
        EXPECT_STREQ(d->PageName(), "world");
        return d;
    }
};

// The random roll cannot disturb this test: from 90 even a roll of 15 passes 100, so ten are
// always added. Level 7 is no fifth level, so the bar fills without announcing a new world.
TEST_F(WorldPageTest, NinetyAtLevelSevenFillsTheBarStoresZeroAndShowsNoNewWorld) {
    engine::Ref<Dialog> d(OpenToWorldPage(7, 90));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->wrapperProgression->ActiveSelf());
    EXPECT_FALSE(d->wrapperPhase2->ActiveSelf());
    EXPECT_EQ(TextOf(d->progressionValueText), "90 / 100");
    Seconds(1.6f);
    EXPECT_EQ(d->ProgressionAmountToAdd(), 10);
    EXPECT_EQ(TextOf(d->progressionValueText), "100 / 100");
    EXPECT_EQ(Storage::ABProgressionProgress.Value(), 0);
    Seconds(1.8f); // 3.4 s
    EXPECT_FALSE(Dialog::LastRecord().nextLevelRequested);
    EXPECT_NE(TextOf(d->progressionHeaderText), "NEW WORLD UNLOCKED!");
    // The two checks around this wait pin the request for the next level between 3.4 and 3.6
    // seconds.
    Seconds(0.2f); // 3.6 s
    EXPECT_TRUE(Dialog::LastRecord().nextLevelRequested);
    EXPECT_FALSE(Dialog::LastRecord().newWorld);
    Seconds(0.5f);
    EXPECT_FALSE(Alive(d));
}

TEST_F(WorldPageTest, TheTenthLevelFillsTheBarShowsTheNewWorldAndLoadsAtFourSeconds) {
    engine::Ref<Dialog> d(OpenToWorldPage(10, 35));
    ASSERT_TRUE(d);
    Seconds(1.5f);
    EXPECT_NE(TextOf(d->progressionHeaderText), "NEW WORLD UNLOCKED!");
    Seconds(0.2f); // 1.7 s
    EXPECT_EQ(TextOf(d->progressionHeaderText), "NEW WORLD UNLOCKED!");
    // A tenth level fills whatever is missing, 100 - 35, whatever was rolled.
    EXPECT_EQ(d->ProgressionAmountToAdd(), 65);
    EXPECT_EQ(TextOf(d->progressionValueText), "100 / 100");
    EXPECT_EQ(Storage::ABProgressionProgress.Value(), 0);
    EXPECT_EQ(game::AudioManager::RequestCount(game::FxType::PROGRESSION_NEW_WORLD_UNLOCKED), 1u);
    Seconds(2.1f); // 3.8 s
    EXPECT_FALSE(Dialog::LastRecord().nextLevelRequested) << "a new world holds the page longer";
    Seconds(0.3f); // 4.1 s
    EXPECT_TRUE(Dialog::LastRecord().nextLevelRequested);
}

TEST_F(LevelCompletedFixture, AKeyIsBankedOnClosingAndTheThirdArmsTheChests) {
    struct Case {
        int keysBefore;
        bool collected;
        int keysAfter;
        bool armed;
    };
    // What arms the chests is the number of keys at closing and not the gain: five keys arm them
    // without a new one, two do not.
    const Case cases[] = {{0, true, 1, false}, {2, false, 2, false}, {2, true, 3, true}, {5, false, 5, true}};
    for (const Case& c : cases) {
        Storage::SetKeys(c.keysBefore);
        GMgr::Instance()->ShowChestsDialogOnNextLoad = false;
        engine::Ref<Dialog> d(Open({12, 23, 145.6f, 2}));
        ASSERT_TRUE(d);
        // Set after Open on purpose: the flag is read when the dialog closes, so a value given now
        // still counts. At level 2 the rankings' button leads straight to that closing.
        GMgr::Instance()->KeyCollectedOnThisLevel = c.collected;
        Decline(d.Get());
        Seconds(1.0f);
        ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
        EXPECT_EQ(Storage::Keys(), c.keysAfter) << c.keysBefore << (c.collected ? " + key" : "");
        EXPECT_EQ(GMgr::Instance()->ShowChestsDialogOnNextLoad, c.armed) << c.keysBefore;
        d->HideDialog(); // a second way to the closing banks nothing more
        EXPECT_EQ(Storage::Keys(), c.keysAfter);
        Seconds(1.0f);
        UntilLevelReady(300);
        // The armed chests open over the next level; they are another screen's business.
        Frames(30);
        // Without armed chests there may be no current dialog, hence the test for null. An open
        // one is hidden so that it does not stand over the next case.
        if (game::BaseDialog* chests = game::DialogMgr::Instance()->currentDialog.Get()) chests->Hide(true);
        Frames(2);
    }
}

} // namespace
