#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The whole sound vocabulary of the game; clips are matched to these by name.
enum class FxType {
    NONE = 0,
    SAMPLE_1 = 1,
    DOUBLE_COINS = 2,
    FAIL = 3,
    MONEY_COUNTER = 4,
    PROGRESS_TICK = 5,
    SHOP_TICK = 6,
    SHOP_WIN = 7,
    SKIN_UNLOCK_LEVELCOMPLETED = 8,
    WHOOSH = 9,
    WIN = 10,
    GIFT_PROGRESS_COMPLETE = 11,
    CHEST_OPEN = 12,
    CHEST_OPEN_BIGPRIZE = 13,
    OPEN_CHEST_DIALOG = 14,
    COLLECT_COIN = 15,
    BALLOONPOP = 16,
    COLLECT = 17,
    POP2 = 18,
    COINPICKUP = 19,
    GROUNDTOUCHSOUND = 20,
    GLASS_BREAK = 21,
    BOMB_MISSILE = 22,
    MONEY_COUNTER_SHORT = 23,
    BUILDER_COLLECT_COIN = 24,
    BUILDER_BUILD_BUILDING = 25,
    BOMB_HIT = 26,
    SPLAT = 27,
    PUNCH1 = 28,
    PUNCH2 = 29,
    PUNCH3 = 30,
    MAN_GRUNT = 31,
    HIGHSCORE_TICK = 32,
    HIGHSCORES_WIN = 33,
    QUEST_NEW = 34,
    PROGRESSION_NEW_WORLD_UNLOCKED = 35,
    SPRING_JUMP = 36,
    INFLATE_BALLOON = 37,
};
inline constexpr std::size_t kFxTypeCount = 38;

std::string_view EnumName(FxType type);

// The FxType whose name is exactly name (upper case), if there is one.
bool ParseFxType(std::string_view name, FxType* type);

enum class FxPlayMode { SINGLE = 0, FRAME = 1 };

// A sound asset, known by its name. This build ships no sound files: a clip is its
// name, and playing it is silent.
struct AudioClip {
    std::string name;
};

// A sound player as the scene holds it: switched on or off, pitched, playing a loop
// or one-shots. It remembers what it was asked to play.
struct AudioSource {
    bool enabled = true;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    const AudioClip* clip = nullptr;
    bool isPlaying = false;
    std::size_t oneShots = 0;
    const AudioClip* lastOneShot = nullptr;
    float lastOneShotVolume = 0;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip* clip, float volumeScale);
};

// One effect waiting to be played at the end of the frame; a value, never changed
// once queued.
struct FxRequest {
    const AudioClip* clip = nullptr;
    FxType type = FxType::NONE;
    float volume = 1;
    float pitch = 1;
};

// The single entry point for sound. Requests are accepted from anywhere (with or
// without a manager in the scene) and remembered, so tests and the dump can see the
// game's sound rhythm even where no clip plays.
class AudioManager : public engine::Behaviour<AudioManager, SceneSingleton<AudioManager>> {
public:
    struct Request {
        FxType type = FxType::NONE;
        FxPlayMode mode = FxPlayMode::FRAME;
        float volume = 1;
        float pitch = 1;
    };

    static inline const std::string MUSIC_ENABLED_KEY = "PLAYER_MUSIC_ENABLED";
    static inline const std::string SOUND_ENABLED_KEY = "PLAYER_SOUND_ENABLED";

    AudioSource musicAudioSource, fxAudioSource;
    AudioSource balloonInflateAS, balloonDeflateAS;
    // The effect clips, each named after its FxType (in any letter case).
    std::vector<AudioClip> clips;
    std::map<FxType, const AudioClip*> fxAudioClips;
    bool _musicEnabled = true;
    bool _soundEnabled = true;
    // Effects waiting for the end of the frame; played in order, then cleared.
    std::vector<FxRequest> fxQueue;
    // Seconds of game time: effects are muted until then.
    float fxMutesIn = 0;
    std::vector<float> _inPlayingTimeFlags;
    std::vector<int> _inPlayingFrameFlags;

    void Awake() override;
    void LateUpdate() override;
    void Initialize();

    // Whether the store holds 1 (the default) under the key; setting stores 1 or 0.
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);
    bool SoundEnabled() const;
    void SetSoundEnabled(bool enabled);

    // Drops every waiting request of this type.
    void FilterFxQueue(FxType type);

    // The per-type rules: no type blocks a repeat and none is delayed; the delay of
    // a delayed type would be 0.1 s.
    static bool IsBlocking(FxType) { return false; }
    static bool IsDelayed(FxType) { return false; }
    static float Delay(FxType) { return 0.1f; }

    static void Play(FxType fxType, FxPlayMode mode = FxPlayMode::FRAME, float volume = 1, float pitch = 1);
    // Plays the effect after `seconds` of real time; the caller starts it on one of
    // its components, so it is dropped with that component.
    static engine::Routine PlayAfterUnscaled(float seconds, FxType fxType, float volume = 1, float pitch = 1);
    static void PlayBalloonInflate();
    static void ToggleBalloonDeflate(bool toggle);

    // Requests since the last ClearRequests: counts by type, and the most recent ones
    // in order (a fixed ring, so a steady frame allocates nothing).
    static constexpr std::size_t kRecentCapacity = 512;
    static std::size_t RequestCount(FxType type);
    static std::size_t TotalRequests();
    // The i-th of the remembered requests, oldest first; at most kRecentCapacity.
    static std::size_t RecentCount();
    static const Request& Recent(std::size_t i);
    static void ClearRequests();
};

} // namespace game
