/*
 * Checks the game's sound manager and its vibration helper on top of the engine's haptics. Sound
 * tests fill the manager's clips or queue, step the world and read the state of its audio sources;
 * haptics tests call static functions and read back the recorded pulses. Sound requests, recorded
 * pulses, the remove-haptics flag and the platform outlive a world, so the fixture resets them for
 * each test. Stored switches have to be written before the manager is activated, because it reads
 * them then.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/Haptics.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "startup/GameSettings.h"
#include "support/CountingNew.h"

using game::AudioManager;
using game::FxType;
using game::VibrationMgr;
using game::VibrationType;

namespace {

// Shared by the sound and the haptics tests. The platform is a phone on which all three kinds of
// pulse pass, so a test that wants them blocked has to change something itself.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Log::SetEnabled(true);
        engine::Log::ClearCaptured();
        engine::Application::platform() = engine::Platform::IPhone;
        game::Storage::ABTestingRemoveHapticsCached = false;
        AudioManager::ClearRequests();
        VibrationMgr::ClearRecorded();
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // Destroying the world first ends its components and routines before the state they rely
        // on is reset.
        world_.reset();
        game::Storage::ABTestingRemoveHapticsCached = false;
        // The rumble handler a test installs captures local variables by reference, so it must not
        // live on into the next test.
        engine::Haptics::ClearRumble();
        engine::Application::platform() = engine::Platform::LinuxPlayer;
        engine::Prefs::Reset();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    // The clips must be in place before the object is activated, since activation is when the
    // manager matches them to effect types. Added afterwards they would be missing from
    // fxAudioClips. No frame has to run for the matching.
    AudioManager* MakeAudio(std::vector<std::string> clipNames = {}) {
        engine::Object* o = world_->CreateObject("AudioManager");
        o->SetActive(false);
        auto* audio = o->AddComponent<AudioManager>();
        for (auto& name : clipNames) audio->clips.push_back(game::AudioClip{name});
        o->SetActive(true);
        return audio;
    }
    std::unique_ptr<engine::World> world_;
};

// ---- sounds ----------------------------------------------------------------------

using AudioTest = ServicesFixture;

// Matching ignores case because the clip name is put in upper case first, while the clip keeps its
// own spelling. Of the four names, not_a_sound fits no type: it is logged in upper case and left
// out, and three entries remain.
TEST_F(AudioTest, ClipsAreMatchedToTypesByTheirUpperCaseNameAndStrangersAreSkipped) {
    AudioManager* audio = MakeAudio({"collect_coin", "Win", "not_a_sound", "SPRING_JUMP"});
    ASSERT_EQ(audio->fxAudioClips.size(), 3u);
    EXPECT_EQ(audio->fxAudioClips.at(FxType::COLLECT_COIN)->name, "collect_coin");
    EXPECT_EQ(audio->fxAudioClips.at(FxType::WIN)->name, "Win");
    EXPECT_EQ(audio->fxAudioClips.at(FxType::SPRING_JUMP)->name, "SPRING_JUMP");
    EXPECT_TRUE(engine::Log::Contains("NOT FOUND: NOT_A_SOUND"));
    // The flag arrays hold one slot more than there are effect types.
    EXPECT_EQ(audio->_inPlayingTimeFlags.size(), game::kFxTypeCount + 1);
    EXPECT_EQ(audio->_inPlayingFrameFlags.size(), game::kFxTypeCount + 1);
}

// The music follows the sound switch: 0 under the sound key silences both.
struct SwitchCase {
    const char* name;
    int storedSound; // -1: nothing stored
    int storedMusic;
    bool sources;
    bool music;
};

// GoogleTest does not let plain and parameterized tests share one fixture class, so the
// table-driven tests get their own.
class SoundSwitchTest : public ServicesFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, TheSourcesAreOnExactlyWhenSoundIs) {
    const SwitchCase& c = GetParam();
    // A negative value skips the write, which leaves the key absent and tests the default: both
    // switches on.
    if (c.storedSound >= 0) engine::Prefs::Store().SetInt("PLAYER_SOUND_ENABLED", c.storedSound);
    if (c.storedMusic >= 0) engine::Prefs::Store().SetInt("PLAYER_MUSIC_ENABLED", c.storedMusic);
    AudioManager* audio = MakeAudio();
    // Both audio sources follow the sound switch, but the music flag keeps its own value. With
    // sound stored as 0 and music as 1, both sources are disabled while _musicEnabled stays true.
    EXPECT_EQ(audio->fxAudioSource.enabled, c.sources);
    EXPECT_EQ(audio->musicAudioSource.enabled, c.sources);
    EXPECT_EQ(audio->_soundEnabled, c.sources);
    EXPECT_EQ(audio->_musicEnabled, c.music);
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitchTest,
                         ::testing::Values(SwitchCase{"NothingStored", -1, -1, true, true},
                                           SwitchCase{"SoundOff", 0, -1, false, true},
                                           SwitchCase{"SoundOffMusicOn", 0, 1, false, true},
                                           SwitchCase{"MusicOffOnly", 1, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading back with a default of -1 tells a stored 0 from a key that was not written. Music is
// switched on while sound is off and still counts as playing: isPlaying follows the music switch
// alone.
TEST_F(AudioTest, TheSwitchesAreStoredAndTheMusicFollowsItsOwn) {
    AudioManager* audio = MakeAudio();
    audio->SetSoundEnabled(false);
    EXPECT_EQ(engine::Prefs::Store().GetInt("PLAYER_SOUND_ENABLED", -1), 0);
    EXPECT_FALSE(audio->SoundEnabled());
    audio->SetMusicEnabled(true);
    EXPECT_TRUE(audio->musicAudioSource.isPlaying);
    audio->SetMusicEnabled(false);
    EXPECT_FALSE(audio->musicAudioSource.isPlaying);
    EXPECT_EQ(engine::Prefs::Store().GetInt("PLAYER_MUSIC_ENABLED", -1), 0);
    EXPECT_FALSE(audio->MusicEnabled());
}

// Entries are put straight into the queue as clip, type, volume and pitch. One frame plays both,
// and the source keeps the values of the last: volume 0.8 and pitch 0.9 belong to the second
// entry, which shows the order.
TEST_F(AudioTest, WaitingEffectsPlayLateInTheFrameInOrderThenTheQueueEmpties) {
    AudioManager* audio = MakeAudio({"win", "pop2"});
    const game::AudioClip* win = audio->fxAudioClips.at(FxType::WIN);
    const game::AudioClip* pop = audio->fxAudioClips.at(FxType::POP2);
    audio->fxQueue.push_back({win, FxType::WIN, 0.5f, 1.2f});
    audio->fxQueue.push_back({pop, FxType::POP2, 0.8f, 0.9f});
    Frames(1);
    EXPECT_TRUE(audio->fxQueue.empty());
    EXPECT_EQ(audio->fxAudioSource.oneShots, 2u);
    EXPECT_EQ(audio->fxAudioSource.lastOneShot, pop);
    EXPECT_FLOAT_EQ(audio->fxAudioSource.lastOneShotVolume, 0.8f);
    EXPECT_FLOAT_EQ(audio->fxAudioSource.pitch, 0.9f);

    // Muted until a time: the queue is emptied without playing.
    audio->fxMutesIn = engine::Time::GameTime() + 1.0f;
    audio->fxQueue.push_back({win, FxType::WIN, 1, 1});
    Frames(1);
    EXPECT_TRUE(audio->fxQueue.empty());
    // Still two: an effect that comes up while muted is dropped, not kept for later.
    EXPECT_EQ(audio->fxAudioSource.oneShots, 2u);
}

// Five entries, WIN, POP2, WIN, COLLECT, WIN, shrink to POP2, COLLECT, so matches at the start, in
// the middle and at the end are all removed. The clips can be null because no frame runs to play
// them.
TEST_F(AudioTest, FilteringTheQueueDropsOneTypeAndKeepsTheOrderOfTheRest) {
    AudioManager* audio = MakeAudio();
    for (FxType t : {FxType::WIN, FxType::POP2, FxType::WIN, FxType::COLLECT, FxType::WIN})
        audio->fxQueue.push_back({nullptr, t, 1, 1});
    audio->FilterFxQueue(FxType::WIN);
    ASSERT_EQ(audio->fxQueue.size(), 2u);
    EXPECT_EQ(audio->fxQueue[0].type, FxType::POP2);
    EXPECT_EQ(audio->fxQueue[1].type, FxType::COLLECT);
}

// Play only takes note of a request: it raises a count per type and writes to a list of fixed
// capacity, which is how a thousand calls manage without allocating.
TEST_F(AudioTest, RequestsAreAcceptedSilentlyCountedAndCostNoAllocation) {
    AudioManager* audio = MakeAudio({"win"});
    // Made before the allocation counter is reset, so anything done on first use is not counted.
    AudioManager::Play(FxType::WIN);
    test::ResetAllocations();
    for (int i = 0; i < 1000; ++i) AudioManager::Play(FxType::COINPICKUP, game::FxPlayMode::FRAME, 1, 1.1f);
    EXPECT_EQ(test::Allocations(), 0);
    EXPECT_EQ(AudioManager::RequestCount(FxType::WIN), 1u);
    EXPECT_EQ(AudioManager::RequestCount(FxType::COINPICKUP), 1000u);
    // With 1001 requests made, the list is full and stays at its capacity. Both of its ends are
    // checked below, and both hold the repeated effect, not the earlier WIN.
    EXPECT_EQ(AudioManager::RecentCount(), AudioManager::kRecentCapacity);
    EXPECT_EQ(AudioManager::Recent(AudioManager::kRecentCapacity - 1).type, FxType::COINPICKUP);
    EXPECT_FLOAT_EQ(AudioManager::Recent(0).pitch, 1.1f);
    Frames(2);
    EXPECT_TRUE(audio->fxQueue.empty());
    EXPECT_EQ(audio->fxAudioSource.oneShots, 0u) << "requests play nothing";
    // Without a manager too.
    world_.reset();
    // Play is static and the counts belong to no instance, so a request is accepted even after the
    // world and its manager are gone.
    AudioManager::Play(FxType::FAIL);
    EXPECT_EQ(AudioManager::RequestCount(FxType::FAIL), 1u);
}

// ---- haptics ---------------------------------------------------------------------

using HapticsTest = ServicesFixture;

// Which pulses pass which gate: presets and continuous pulses need all three,
// transient ones ignore the remove-haptics flag.
struct GateCase {
    const char* name;
    engine::Platform platform;
    bool removeFlag;
    bool setting;
    // How many pulses of each kind are recorded after one call of each: 1 if it passed, 0 if it
    // was stopped.
    std::size_t presets, transients, continuous;
};

class HapticsGateTest : public ServicesFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HapticsGateTest, EachPulseKindPassesItsGates) {
    const GateCase& c = GetParam();
    engine::Application::platform() = c.platform;
    game::Storage::ABTestingRemoveHapticsCached = c.removeFlag;
    engine::Object* o = world_->CreateObject("Settings");
    // Attached while inactive, so the settings come alive on the next activation and Instance()
    // can be used straight after it.
    o->SetActive(false);
    o->AddComponent<game::GameSettings>();
    o->SetActive(true);
    // Set after activation, so that nothing the component does on waking can overwrite the value
    // under test.
    game::GameSettings::Instance()->VibrationEnabled = c.setting;
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    VibrationMgr::VibrateTransient(0.4f, 0.6f);
    VibrationMgr::ContinousHaptic(0.5f, 0.5f, 1.0f);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Kind::Preset), c.presets);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Kind::Transient), c.transients);
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Kind::Continuous), c.continuous);
}

// Each gate is closed on its own, and the last case closes two. Android and the switched-off
// setting stop all three kinds; the remove flag leaves the transient pulse, giving 0, 1, 0. The
// desktop behaves like the phone.
INSTANTIATE_TEST_SUITE_P(
    Gates, HapticsGateTest,
    ::testing::Values(GateCase{"Phone", engine::Platform::IPhone, false, true, 1, 1, 1},
                      GateCase{"Desktop", engine::Platform::LinuxPlayer, false, true, 1, 1, 1},
                      GateCase{"Android", engine::Platform::Android, false, true, 0, 0, 0},
                      GateCase{"RemoveFlag", engine::Platform::IPhone, true, true, 0, 1, 0},
                      GateCase{"SettingOff", engine::Platform::IPhone, false, false, 0, 0, 0},
                      GateCase{"AndroidWithFlag", engine::Platform::Android, true, true, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Values the enum does not know, such as 8, -1 or 100, are turned into Failure instead of being
// passed on. None, 7, is a known value and is still recorded as a call.
TEST_F(HapticsTest, PresetsMapToTheLibraryAndStrangeValuesToFailure) {
    const std::vector<std::pair<int, VibrationType>> cases = {
        {0, VibrationType::Selection},    {3, VibrationType::Failure},      {4, VibrationType::LightImpact},
        {6, VibrationType::HeavyImpact},  {7, VibrationType::None},         {8, VibrationType::Failure},
        {9, VibrationType::Failure},      {-1, VibrationType::Failure},     {100, VibrationType::Failure},
    };
    for (const auto& [value, expected] : cases) {
        // Clearing in each round makes entry 0 the pulse just sent, both in the game's record and
        // in the engine's.
        VibrationMgr::ClearRecorded();
        VibrationMgr::Vibrate(static_cast<VibrationType>(value));
        ASSERT_EQ(VibrationMgr::Recorded().size(), 1u) << value;
        EXPECT_EQ(VibrationMgr::Recorded()[0].type, expected) << value;
        // The game's and the engine's preset enums have to agree number for number, since one is
        // cast to the other.
        EXPECT_EQ(engine::Haptics::Recorded()[0].preset, static_cast<engine::HapticPreset>(static_cast<int>(expected)));
    }
}

// A component with nothing in it, needed because a routine must be started by one.
struct Host : engine::Behaviour<Host> {};

TEST_F(HapticsTest, ABurstFiresItsCountApartAfterTheInitialDelay) {
    // The burst skips the platform test: it fires on Android too.
    engine::Application::platform() = engine::Platform::Android;
    auto* host = world_->CreateObject("Host")->AddComponent<Host>();
    // Arguments are the type, the count, the gap and the initial delay. Pulses are due at 0.5,
    // 0.7, 0.9 and 1.1 s. The checks at 0.45, 0.55 and 0.75 s lie between those times, so they see
    // 0, 1 and 2.
    host->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::MediumImpact, 4, 0.2f, 0.5f));
    Frames(9, 0.05f); // 0.45 s
    EXPECT_EQ(engine::Haptics::PresetCount(engine::HapticPreset::MediumImpact), 0u);
    Frames(2, 0.05f); // 0.55 s
    EXPECT_EQ(engine::Haptics::PresetCount(engine::HapticPreset::MediumImpact), 1u);
    Frames(4, 0.05f); // 0.75 s
    EXPECT_EQ(engine::Haptics::PresetCount(engine::HapticPreset::MediumImpact), 2u);
    // Two more seconds would leave room for many further pulses, so a count of 4 shows that the
    // burst ended.
    Frames(40, 0.05f);
    EXPECT_EQ(engine::Haptics::PresetCount(engine::HapticPreset::MediumImpact), 4u);
}

TEST_F(HapticsTest, ABurstOfNoneOrUnderTheFlagFiresNothing) {
    auto* host = world_->CreateObject("Host")->AddComponent<Host>();
    auto zero = host->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::HeavyImpact, 0, 0.2f, 0.3f));
    Frames(4, 0.05f);
    EXPECT_TRUE(world_->Routines().IsRunning(zero)) << "it still waits out its initial delay";
    Frames(4, 0.05f);
    EXPECT_FALSE(world_->Routines().IsRunning(zero));
    game::Storage::ABTestingRemoveHapticsCached = true;
    host->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::HeavyImpact, 5, 0.1f, 0));
    Frames(40, 0.05f);
    EXPECT_TRUE(engine::Haptics::Recorded().empty());
}

// Six pulses 0.2 s apart would last until about 1 s. The object is destroyed after 0.25 s, and two
// more seconds add nothing, so the routine ended with its component.
TEST_F(HapticsTest, ABurstStopsWithTheComponentThatRunsIt) {
    engine::Object* o = world_->CreateObject("Host");
    o->AddComponent<Host>()->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::LightImpact, 6, 0.2f, 0));
    Frames(5, 0.05f);
    const std::size_t fired = engine::Haptics::Recorded().size();
    // Without at least one pulse before the destruction, the final comparison would also hold for
    // a burst that had not started.
    EXPECT_GE(fired, 1u);
    engine::Destroy(o);
    Frames(40, 0.05f);
    EXPECT_EQ(engine::Haptics::Recorded().size(), fired);
}

// The handler gets the low motor's strength, the high motor's strength and a time in milliseconds.
// Five calls give four entries, since None makes no rumble: heavy impact, transient, continuous,
// stop. The transient's full sharpness puts its whole 0.8 on the high motor, 2.0 s becomes 2000
// ms, and stopping sends zeros.
TEST_F(HapticsTest, PulsesReachAControllersRumbleMotors) {
    std::vector<std::tuple<float, float, int>> rumbles;
    engine::Haptics::SetRumble([&](float low, float high, int ms) { rumbles.emplace_back(low, high, ms); });
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    VibrationMgr::Vibrate(VibrationType::None); // no pulse, nothing to play
    VibrationMgr::VibrateTransient(0.8f, 1.0f);
    VibrationMgr::ContinousHaptic(0.5f, 0.0f, 2.0f);
    VibrationMgr::StopContinousHaptic();
    ASSERT_EQ(rumbles.size(), 4u);
    EXPECT_GT(std::get<0>(rumbles[0]), std::get<0>(rumbles[1])) << "heavy impact: the heavy motor";
    EXPECT_FLOAT_EQ(std::get<1>(rumbles[1]), 0.8f) << "a sharp pulse: the light motor";
    EXPECT_EQ(std::get<2>(rumbles[2]), 2000);
    EXPECT_EQ(rumbles[3], std::make_tuple(0.0f, 0.0f, 0));
    EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Kind::Stop), 1u);
}

} // namespace
