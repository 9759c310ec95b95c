/*
 * Checks which sounds the main screen and the key panel request, by counting requests at the audio
 * manager instead of listening to output. The fixture starts a lone UIMgr and then clears the
 * counts, so the numbers in a test come from its own actions.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"
#include "ui/KeyPanel.h"
#include "ui/UIMgr.h"

using game::AudioManager;
using game::FxType;
using game::Storage;
using game::UIMgr;

namespace {

// What the main screen asks the sound manager for.
class HudSoundTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Object* o = world_->CreateObject("HUD");
        // The object is assembled while inactive and then switched on. Requests made during
        // start-up are cleared after one frame.
        o->SetActive(false);
        ui_ = o->AddComponent<UIMgr>();
        o->SetActive(true);
        Frames(1);
        AudioManager::ClearRequests();
    }
    UIMgr* ui_ = nullptr;
};

TEST_F(HudSoundTest, EachUpgradeBoughtRingsTheTillAndPopsButARefusalDoesNot) {
    Storage::SetCurrencyMain(1000);
    ui_->OnBalloonClicked();
    ui_->OnPassiveIncomeClicked();
    // Two purchases, one of each kind, ask for one coin sound and one pop each: 2 + 2 = 4
    // requests.
    EXPECT_EQ(AudioManager::RequestCount(FxType::BUILDER_COLLECT_COIN), 2u);
    EXPECT_EQ(AudioManager::RequestCount(FxType::POP2), 2u);
    Storage::SetCurrencyMain(0);
    ui_->OnBalloonClicked();
    // The total is still 4, so the refused purchase asked for no sound of any type, not just
    // neither of the two above.
    EXPECT_EQ(AudioManager::TotalRequests(), 4u);
}

TEST_F(HudSoundTest, TheColourRollTicksTenTimesAndLandsWithAWin) {
    engine::Object* rotator = world_->CreateObject("Rotator");
    // Giving the roll something to turn makes it play out over frames. The ticks and the winning
    // sound are spread along that spin.
    ui_->balloonColorButtonRotator = rotator->transform();
    ui_->BalloonColorClicked();
    Frames(1);
    EXPECT_EQ(AudioManager::RequestCount(FxType::HIGHSCORE_TICK), 1u) << "the first tick at once";
    Frames(60);
    // After 61 frames, about one second, the spin is still going, so the win must not have
    // sounded. By frame 131 it has ended with ten ticks in total.
    EXPECT_EQ(AudioManager::RequestCount(FxType::SHOP_WIN), 0u);
    Frames(70);
    EXPECT_EQ(AudioManager::RequestCount(FxType::HIGHSCORE_TICK), 10u);
    EXPECT_EQ(AudioManager::RequestCount(FxType::SHOP_WIN), 1u);
}

TEST_F(HudSoundTest, APoppingKeyChimesAndNoKeyIsSilent) {
    engine::Object* o = world_->CreateObject("KeyPanel");
    o->SetActive(false);
    auto* panel = o->AddComponent<game::KeyPanel>();
    for (int i = 0; i < 3; ++i) {
        engine::Object* key = world_->CreateObject("Key" + std::to_string(i), o->transform());
        key->AddComponent<engine::ui::RectTransform>();
        panel->keys.emplace_back(key->AddComponent<engine::ui::Image>());
    }
    // Activated only once the three icons are in the list, so the panel never wakes up half
    // filled.
    o->SetActive(true);
    panel->SetKeyCount(0);
    panel->Animate();
    EXPECT_EQ(AudioManager::RequestCount(FxType::COLLECT_COIN), 0u);
    panel->SetKeyCount(2);
    panel->Animate();
    // Two keys are held but one chime is expected, as only the newest key pops.
    EXPECT_EQ(AudioManager::RequestCount(FxType::COLLECT_COIN), 1u);
}

} // namespace
