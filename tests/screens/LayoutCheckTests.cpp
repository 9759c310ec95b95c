// Every screen of the game, as a player sees it on a 9:16 and a 20:9 phone, with and
// without the ad banner: no label spills out of its box, no two labels (or a label
// and a button) lie on each other unless made to, and every button is on the screen,
// clear of the banner and reachable at its centre. The amounts are the largest a
// label must show (9,999,999), so a label that fits them fits every amount.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "screens/LayoutCheck.h"
#include "screens/LevelCompletedFixture.h"
#include "screens/ShopDialog.h"
#include "services/AdStandIn.h"
#include "ui/UIMgr.h"

namespace layout_check_tests {

using game::DialogMgr;
using game::GMgr;
using game::Storage;
using game::UIMgr;
using game::LevelCompletedDialog_Full;

constexpr std::int64_t kMostGems = 9'999'999;

struct Shape {
    int height; // at 1080 wide
    bool banner;
};

std::string Name(const ::testing::TestParamInfo<Shape>& info) {
    return std::string(info.param.height == 1920 ? "Phone9x16" : "Phone20x9") + (info.param.banner ? "WithBanner" : "");
}

class LayoutCheck : public screentest::LevelCompletedFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, GetParam().height);
        if (GetParam().banner) {
            // The simulated network's banner, drawn by the game's stand-in, as on a phone.
            engine::AdSdkSettings settings = engine::AdMediationSdk::DefaultSettings();
            settings.kind = engine::AdSdkSettings::Kind::Simulated;
            settings.bannerLoadSeconds = 0;
            engine::AdMediationSdk::Set(engine::MakeAdMediationSdk(settings));
            engine::AdMediationSdk& sdk = engine::AdMediationSdk::Get();
            sdk.Init("layout-check");
            sdk.LoadBanner();
            sdk.Advance(0.1);
            sdk.WaitIdle();
            sdk.DisplayBanner();
        }
        LevelCompletedFixture::SetUp();
        if (GetParam().banner) {
            game::AdStandIn::Build(*world_, nullptr);
            Frames(2);
            ASSERT_TRUE(engine::AdMediationSdk::Get().BannerVisible());
        }
    }
    void TearDown() override {
        LevelCompletedFixture::TearDown();
        engine::AdMediationSdk::Reset();
        engine::Screen::SetSize(1080, 1920);
    }

    void Expect(const std::string& screen) {
        const std::vector<std::string> faults = layout_check::Faults(*world_, screen);
        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
        checked_.push_back(screen);
    }
    engine::Object* Find(const std::string& name) const {
        for (engine::Transform* t : world_->FindObjectsOfType<engine::Transform>(false))
            if (t->GetObject()->name == name && t->GetObject()->ActiveInHierarchy()) return t->GetObject();
        return nullptr;
    }
    void ClickNamed(const std::string& name) {
        engine::Object* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(Click(o)) << name << " cannot be pressed";
    }
    // The before-battle screen of the next level, with the richest balance.
    void Reload(int levelTotal) {
        Storage::LevelTotal.Set(levelTotal);
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        if (GetParam().banner) game::AdStandIn::Build(*world_, nullptr);
        UntilLevelReady();
        Storage::SetCurrencyMain(kMostGems);
        Seconds(1.0f);
    }

    std::vector<std::string> checked_;
};

TEST_P(LayoutCheck, TheFirstLevelFromStartToFail) {
    Reload(0);
    Expect("main, level 1");
    UIMgr::Instance()->OnDragToMoveClick();
    Seconds(1.0f);
    Expect("running");
    GMgr::Instance()->OnFail(0.0f);
    Seconds(4.0f);
    Expect("failed");
    EXPECT_FALSE(UIMgr::Instance()->GemCountImage->GetObject()->ActiveInHierarchy())
        << "the HUD's gem icon stays alone in the corner over the failed dialog";
}

TEST_P(LayoutCheck, TheMenusOfALaterLevel) {
    Reload(1);
    Expect("main, level 2");

    ClickNamed("ShopButton");
    Seconds(1.0f);
    for (int tab = 0; tab < 3; ++tab) {
        ClickNamed("Tab" + std::to_string(tab));
        Seconds(1.0f);
        Expect("shop, tab " + std::to_string(tab));
    }
    ClickNamed("CloseButton");
    Seconds(1.0f);

    ClickNamed("QuestsButton");
    Seconds(1.0f);
    Expect("quests");
    if (auto* d = DialogMgr::Instance()->currentDialog.Get()) d->Hide(true);
    Seconds(1.0f);

    ClickNamed("SettingsButton");
    Seconds(1.0f);
    Expect("settings");
    if (auto* d = DialogMgr::Instance()->currentDialog.Get()) d->Hide(true);
    Seconds(1.0f);

    UIMgr::OpenChests();
    Seconds(1.5f);
    Expect("chests");
}

TEST_P(LayoutCheck, EveryPageOfTheCompletedDialog) {
    Storage::AB_50_NewLevelWin.Set(false);
    Storage::ABTestingBalloonTypes.Set(true);
    engine::Ref<LevelCompletedDialog_Full> d(Open({kMostGems / 5, 9999, 9999.0f, 5}));
    ASSERT_TRUE(d);
    Seconds(3.1f);
    Expect("completed, earnings");
    ASSERT_TRUE(Click(d->noThanksButton.Get()));
    Seconds(2.5f);
    ASSERT_STREQ(d->PageName(), "rankings");
    // The player's row climbs over the board and settles into its place.
    Seconds(6.0f);
    Expect("completed, rankings");
    ASSERT_TRUE(Click(d->worldRankingsContinueButton.Get()));
    for (int step = 0; step < 4 && Alive(d); ++step) {
        const std::string page = d->PageName();
        if (page == "closed") break;
        Seconds(3.5f);
        Expect("completed, " + page);
        if (page == "balloons") ASSERT_TRUE(Click(d->balloonNoThanksButton.Get()));
        else if (page == "gift") ASSERT_TRUE(Click(d->giftClaimButton.Get()));
        else break; // the world page closes on its own
    }
    EXPECT_GE(checked_.size(), 4u) << "the balloons, gift or world page never showed";
}

// The banner of a phone often arrives a second after the game starts: a dialog that
// is already up moves above it at once, and back down when it goes.
TEST_P(LayoutCheck, ABannerThatArrivesUnderAnOpenDialogMovesItUp) {
    if (GetParam().banner) GTEST_SKIP() << "the banner is up from the start here";
    Reload(1);
    game::AdStandIn::Build(*world_, nullptr);
    ClickNamed("ShopButton");
    Seconds(1.0f);
    engine::Object* unlock = Find("UnlockButton");
    ASSERT_NE(unlock, nullptr);
    const float before = engine::ui::RectOf(unlock)->WorldCenter().y;

    engine::AdSdkSettings settings = engine::AdMediationSdk::DefaultSettings();
    settings.kind = engine::AdSdkSettings::Kind::Simulated;
    settings.bannerLoadSeconds = 0;
    engine::AdMediationSdk::Set(engine::MakeAdMediationSdk(settings));
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Get();
    sdk.Init("layout-check");
    sdk.LoadBanner();
    sdk.Advance(0.1);
    sdk.WaitIdle();
    sdk.DisplayBanner();
    Frames(2);
    Expect("shop, banner arrived");
    const float scale = static_cast<float>(engine::Screen::Width()) / 1080.0f;
    EXPECT_NEAR(engine::ui::RectOf(unlock)->WorldCenter().y - before, game::AdStandIn::kBannerHeight * scale, 1.0f);

    sdk.HideBanner();
    Frames(2);
    EXPECT_NEAR(engine::ui::RectOf(unlock)->WorldCenter().y, before, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Phones, LayoutCheck,
                         ::testing::Values(Shape{1920, false}, Shape{2400, false}, Shape{1920, true}, Shape{2400, true}), Name);

} // namespace layout_check_tests
