/*
 * Drives the HUD as a player would and checks what it shows and saves. HudTest writes the save
 * first and then loads the main scene, so the panels start from the values a test sets;
 * LoneUIMgrTest hangs a single UIMgr on a bare object to test one behaviour without the scene.
 * Input goes in as clicks on named objects or as queued keys, and needs frames stepped before its
 * effects are checked.
 */
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "ui/GameProgressPanel.h"
#include "ui/KeyPanel.h"
#include "ui/ScreenTextAnimation.h"
#include "ui/UIMgr.h"

namespace {

using game::Storage;
using game::UIMgr;

TEST(UpgradeCosts, BothTablesAndTheStepsPastTheirEnd) {
    // This test has no fixture, so it installs its own store and resets it at the end.
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    struct Case {
        bool newLevels;
        int bought;
        std::int64_t balloon, passive;
    };
    // With new levels, the rows from 24 bought onwards rise by a fixed step. Balloons go 600, 660,
    // and at 40 bought 600 + 16 x 60 = 1560; passive income goes 620, 690, and at 40 bought 620 +
    // 16 x 70 = 1740.
    const Case cases[] = {
        {false, 0, 100, 120}, {false, 3, 1450, 1680}, {true, 0, 6, 4},       {true, 1, 18, 12},
        {true, 23, 540, 360}, {true, 24, 600, 620},   {true, 25, 660, 690}, {true, 40, 1560, 1740},
    };
    for (const Case& c : cases) {
        Storage::AB_34_NewLevels.SetValue(c.newLevels);
        Storage::IncrementalBalloons.SetValue(c.bought);
        Storage::PassiveIncomeTotal.SetValue(c.bought);
        EXPECT_EQ(UIMgr::GetBalloonCost(), c.balloon) << c.newLevels << " n=" << c.bought;
        EXPECT_EQ(UIMgr::GetPassiveIncomeCost(), c.passive) << c.newLevels << " n=" << c.bought;
    }
    engine::Prefs::Reset();
}

// The game's main scene with the HUD built by the content.
class HudTest : public test::GameFixture {
protected:
    void Load(int levelTotal, std::int64_t gems) {
        // Saved before the scene loads, so the level and the HUD start from these values.
        Storage::LevelTotal.SetValue(levelTotal);
        Storage::SetCurrencyMain(gems);
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        ui_ = UIMgr::Instance();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(ui_, nullptr);
    }
    // Returns the first object with that name, so a name used twice gives whichever comes first in
    // the list.
    engine::Object* Find(const std::string& name) const {
        for (engine::Transform* t : world_->FindObjectsOfType<engine::Transform>(true))
            if (t->GetObject()->name == name) return t->GetObject();
        return nullptr;
    }
    bool Click(const std::string& name) {
        engine::Object* o = Find(name);
        // A missing object makes the click fail instead of crashing the test.
        return o != nullptr && engine::ui::EventSystem::Current()->ScriptClick(*o);
    }
    // An unset reference counts as hidden, so expecting "not shown" also passes when the object
    // doesn't exist.
    static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }
    UIMgr* ui_ = nullptr;
};

TEST_F(HudTest, AnUpgradeIsBoughtWithEnoughGemsAndRefusedWithTooFew) {
    struct Case {
        const char* button;
        std::int64_t gems;
        bool bought;
        std::int64_t balanceAfter;
        const char* levelLabel; // the clicked upgrade's label afterwards
    };
    // The first prices are 6 and 4. Paying with exactly the price and with one gem less pins the
    // rule to "at least the price", and 100 - 6 = 94 shows that only the price is taken.
    const Case cases[] = {
        {"BalloonUpgradeButton", 6, true, 0, "2 Helium"},
        {"BalloonUpgradeButton", 5, false, 5, "1 Helium"},
        {"PassiveUpgradeButton", 4, true, 0, "Speed +5%"},
        {"PassiveUpgradeButton", 3, false, 3, "Speed +0%"},
        {"BalloonUpgradeButton", 100, true, 94, "2 Helium"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.gems));
        // The framework calls SetUp once per test, not per row. Rebuilding the fixture by hand
        // gives each row an empty save and a new world; the last row is torn down by the
        // framework.
        TearDown();
        SetUp();
        Load(1, c.gems);
        ASSERT_TRUE(Click(c.button));
        Frames(2);
        EXPECT_EQ(Storage::CurrencyMain(), c.balanceAfter);
        EXPECT_EQ(ui_->currencyText->text, std::to_string(c.balanceAfter));
        const bool balloon = std::string(c.button) == "BalloonUpgradeButton";
        EXPECT_EQ((balloon ? ui_->abBalloonLevelText : ui_->abPassiveLevelText)->text, c.levelLabel);
        EXPECT_EQ(balloon ? Storage::IncrementalBalloons.Value() : Storage::PassiveIncomeTotal.Value(), c.bought ? 1 : 0);
        const game::ScreenTextAnimation* line = game::ScreenTextAnimation::Instance();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetObject()->ActiveInHierarchy(), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(line->messageText->text, "Not enough gems!");
        }
        // The next price and its look follow the new balance.
        EXPECT_EQ(ui_->abBalloonCostText->text, std::to_string(UIMgr::GetBalloonCost()));
        // Exactly one of the two looks is shown. The second balloon costs 18, so after the first
        // row 0 gems give the inactive look, and after the last row 94 give the active one.
        EXPECT_EQ(Shown(ui_->abBalloonWrapperActive), Storage::CurrencyMain() >= UIMgr::GetBalloonCost());
        EXPECT_EQ(Shown(ui_->abBalloonWrapperInactive), Storage::CurrencyMain() < UIMgr::GetBalloonCost());
    }
}

TEST_F(HudTest, TheFirstLevelHidesTheUpgradesShopAndQuests) {
    // The saved level counts from zero and the labels from one, so a saved 7 shows 8 as current
    // and 9 as next.
    for (int level : {0, 1, 7}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        Load(level, 0);
        EXPECT_TRUE(Shown(ui_->beforeBattleUI));
        EXPECT_FALSE(Shown(ui_->duringBattleUI));
        EXPECT_EQ(Shown(ui_->newIncrementalWrapper), level > 0);
        EXPECT_EQ(Shown(ui_->shopButton), level > 0);
        EXPECT_EQ(Shown(ui_->questsButton), level > 0);
        EXPECT_EQ(ui_->gameProgresPanel->levelTextCurrent->text, std::to_string(level + 1));
        EXPECT_EQ(ui_->gameProgresPanel->levelTextNext->text, std::to_string(level + 2));
    }
}

TEST_F(HudTest, TheStartControlBeginsTheLevelAndSwapsTheScreens) {
    Load(0, 0);
    ASSERT_TRUE(Click("StartArea"));
    Frames(2);
    EXPECT_FALSE(Shown(ui_->beforeBattleUI));
    EXPECT_TRUE(Shown(ui_->duringBattleUI));
    bool started = false;
    // Searches the text of the whole record, so it doesn't matter which field holds the event's
    // name.
    for (const auto& line : AnalyticsLines()) started = started || line.dump().find("level_started") != std::string::npos;
    EXPECT_TRUE(started);
}

// At a keyboard Space holds like a press during the level; on the start screen it
// starts nothing: only a press on the screen does.
TEST_F(HudTest, SpaceOnTheStartScreenDoesNotStartTheLevel) {
    // Replaces the Android platform chosen by SetUp, before the scene loads.
    engine::Application::platform() = engine::Platform::LinuxPlayer;
    Load(0, 0);
    // Held for half a second and then released for as long, so neither the press nor the release
    // may start the level.
    engine::Input::QueueKey(engine::Key::Space, true);
    Frames(30);
    engine::Input::QueueKey(engine::Key::Space, false);
    Frames(30);
    EXPECT_EQ(CountHook("OnLevelBegin"), 0u);
    EXPECT_TRUE(Shown(ui_->beforeBattleUI));
    EXPECT_FALSE(Shown(ui_->duringBattleUI));
}

TEST_F(HudTest, DeveloperKeysFillTheKeysAndToggleDoubleSpeed) {
    game::DeveloperTools::CommandLineKeys = true;
    Load(1, 0);
    engine::Input::QueueKey(engine::Key::C, true);
    // The key stays down for one frame so that the game sees the press before the release is
    // queued.
    Frames(1);
    engine::Input::QueueKey(engine::Key::C, false);
    EXPECT_EQ(Storage::Keys(), 3);
    EXPECT_EQ(ui_->duringBattleKeyPanel->Count(), 3);
    // The first press doubles the speed and the second restores it. The frame after each release
    // separates the presses, so the second counts as a new one.
    for (float expected : {2.0f, 1.0f}) {
        engine::Input::QueueKey(engine::Key::T, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::T, false);
        Frames(1);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), expected);
    }
}

// A UIMgr alone, with only the parts a test gives it.
class LoneUIMgrTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Object* o = world_->CreateObject("HUD");
        // Kept inactive while it is put together, so that UIMgr starts with its text already
        // assigned.
        o->SetActive(false);
        engine::Object* label = world_->CreateObject("PowerGreatText", o->transform());
        text_ = label->AddComponent<engine::ui::Text>();
        ui_ = o->AddComponent<UIMgr>();
        ui_->powerGreatText = text_;
        o->SetActive(true);
        Frames(1);
    }
    engine::ui::Text* text_ = nullptr;
    UIMgr* ui_ = nullptr;
};

TEST_F(LoneUIMgrTest, ThePraiseTextFollowsTheLevelNumber) {
    // The praise repeats every five levels: 10 % 5 = 0 gives the same text as level 0, and 13 % 5
    // = 3 the same as level 3.
    const std::pair<int, const char*> cases[] = {{0, "AMAZING!"}, {1, "GREAT!"}, {2, "AWESOME!"}, {3, "SUPREME!"},
                                                 {4, "NICE!"},    {5, "AMAZING!"}, {10, "AMAZING!"}, {13, "SUPREME!"}};
    for (const auto& [level, praise] : cases) {
        Storage::LevelTotal.SetValue(level);
        // Raised by hand, so the text is tested without loading a level.
        game::GMgr::OnLevelLoaded.Raise();
        EXPECT_EQ(text_->text, praise) << level;
    }
}

TEST_F(LoneUIMgrTest, TheColourRollNeverPicksTheSameIndexTwiceInARow) {
    const int count = static_cast<int>(game::Const::Materials().balloonsAndAdditionalBallons.size());
    // With a single colour, a roll that must differ from the last could not succeed.
    ASSERT_GE(count, 2);
    int previous = Storage::RandomBalloonColorIndex.Value();
    for (int i = 0; i < 200; ++i) {
        // No rotator is set here, so the new index is stored before the call returns and no frames
        // are needed.
        ui_->BalloonColorClicked();
        const int picked = Storage::RandomBalloonColorIndex.Value();
        ASSERT_NE(picked, previous) << "roll " << i;
        ASSERT_GE(picked, 0);
        ASSERT_LT(picked, count);
        previous = picked;
    }
}

TEST_F(LoneUIMgrTest, TheColourRollLandsWhenItsFiveTurnsEnd) {
    engine::Object* rotator = world_->CreateObject("Rotator");
    // With a rotator the roll spins first and stores its result only at the end.
    ui_->balloonColorButtonRotator = rotator->transform();
    const int before = Storage::RandomBalloonColorIndex.Value();
    ui_->BalloonColorClicked();
    Frames(60);
    EXPECT_EQ(Storage::RandomBalloonColorIndex.Value(), before) << "still spinning after 1 s";
    // 60 + 65 = 125 frames, about 2.08 s, so the roll has to land between 1 s and that moment.
    Frames(65);
    EXPECT_NE(Storage::RandomBalloonColorIndex.Value(), before);
}

} // namespace
