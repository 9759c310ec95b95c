/*
 * Stages pickups and deaths on an empty level and checks which sounds are requested, how often and
 * how loud, by reading AudioManager's request log. The log is static, so each test empties it
 * again after loading its level and counts only what the staged piece causes.
 */
#include "services/AudioManager.h"
#include "world/WorldFixture.h"

using game::AudioManager;
using game::FxType;

namespace {

// What the racers and pieces ask the sound manager for, heard through its request log.
class WorldSoundTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AudioManager::ClearRequests();
    }
    // Searches from the newest request back. The index is tested before it is decremented, so an
    // empty log skips the loop and gives null, and three entries are visited as 2, 1, 0.
    static const AudioManager::Request* Last(FxType type) {
        for (std::size_t i = AudioManager::RecentCount(); i-- > 0;)
            if (AudioManager::Recent(i).type == type) return &AudioManager::Recent(i);
        return nullptr;
    }
};

TEST_F(WorldSoundTest, AGemChimesOnceWhenTaken) {
    PlayEmptyLevel();
    AudioManager::ClearRequests();
    engine::Object* gem = Place("Gem", Feet(player_));
    Frames(3);
    EXPECT_EQ(AudioManager::RequestCount(FxType::COINPICKUP), 1u);
    gem->transform()->SetPosition(Feet(player_));
    Frames(3);
    EXPECT_EQ(AudioManager::RequestCount(FxType::COINPICKUP), 1u);
}

// Both ways of dying ring the fail sting half a second later, in real time.
TEST_F(WorldSoundTest, ADeathPopsTheBalloonSoftlyAndTheFailStingFollows) {
    PlayEmptyLevel();
    AudioManager::ClearRequests();
    Place("DeathObstacle", Feet(player_) - glm::vec3(0, 0.4f, 0));
    Frames(3);
    ASSERT_TRUE(player_->IsDead);
    ASSERT_NE(Last(FxType::BALLOONPOP), nullptr);
    EXPECT_FLOAT_EQ(Last(FxType::BALLOONPOP)->volume, 0.35f);
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 0u);
    Frames(30); // 0.5 s
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 1u);
    // A further second with the count still at 1 shows that the sting is not repeated while the
    // racer stays dead.
    Frames(60);
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 1u);
}

TEST_F(WorldSoundTest, FallingIntoADeathZoneRingsTheFailSting) {
    PlayEmptyLevel();
    AudioManager::ClearRequests();
    Place("DeathZone", Feet(player_) + glm::vec3(0, 3, 0));
    Frames(3);
    ASSERT_EQ(CountHook("OnLevelFail"), 1u);
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 0u);
    Frames(30);
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 1u);
    EXPECT_EQ(AudioManager::RequestCount(FxType::BALLOONPOP), 0u) << "the balloon is not popped by a fall";
}

} // namespace
