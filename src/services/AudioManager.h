#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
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

enum class FxPlayMode { SINGLE = 0, FRAME = 1 };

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

    static void Play(FxType fxType, FxPlayMode mode = FxPlayMode::FRAME, float volume = 1, float pitch = 1);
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
