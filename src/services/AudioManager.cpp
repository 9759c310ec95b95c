#include "services/AudioManager.h"

namespace game {
namespace {

struct RequestLog {
    std::array<std::size_t, kFxTypeCount + 1> counts{};
    std::array<AudioManager::Request, AudioManager::kRecentCapacity> ring{};
    std::size_t total = 0;
};

RequestLog& Log() {
    static RequestLog log;
    return log;
}

constexpr std::array<std::string_view, kFxTypeCount> kNames = {
    "NONE", "SAMPLE_1", "DOUBLE_COINS", "FAIL", "MONEY_COUNTER", "PROGRESS_TICK", "SHOP_TICK", "SHOP_WIN",
    "SKIN_UNLOCK_LEVELCOMPLETED", "WHOOSH", "WIN", "GIFT_PROGRESS_COMPLETE", "CHEST_OPEN", "CHEST_OPEN_BIGPRIZE",
    "OPEN_CHEST_DIALOG", "COLLECT_COIN", "BALLOONPOP", "COLLECT", "POP2", "COINPICKUP", "GROUNDTOUCHSOUND",
    "GLASS_BREAK", "BOMB_MISSILE", "MONEY_COUNTER_SHORT", "BUILDER_COLLECT_COIN", "BUILDER_BUILD_BUILDING",
    "BOMB_HIT", "SPLAT", "PUNCH1", "PUNCH2", "PUNCH3", "MAN_GRUNT", "HIGHSCORE_TICK", "HIGHSCORES_WIN",
    "QUEST_NEW", "PROGRESSION_NEW_WORLD_UNLOCKED", "SPRING_JUMP", "INFLATE_BALLOON",
};

std::size_t Slot(FxType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kFxTypeCount ? i : kFxTypeCount;
}

} // namespace

std::string_view EnumName(FxType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kFxTypeCount ? kNames[i] : std::string_view("?");
}

void AudioManager::Play(FxType fxType, FxPlayMode mode, float volume, float pitch) {
    RequestLog& log = Log();
    log.counts[Slot(fxType)] += 1;
    log.ring[log.total % kRecentCapacity] = Request{fxType, mode, volume, pitch};
    log.total += 1;
}

void AudioManager::PlayBalloonInflate() {}
void AudioManager::ToggleBalloonDeflate(bool) {}

std::size_t AudioManager::RequestCount(FxType type) { return Log().counts[Slot(type)]; }
std::size_t AudioManager::TotalRequests() { return Log().total; }
std::size_t AudioManager::RecentCount() { return Log().total < kRecentCapacity ? Log().total : kRecentCapacity; }

const AudioManager::Request& AudioManager::Recent(std::size_t i) {
    const RequestLog& log = Log();
    std::size_t first = log.total < kRecentCapacity ? 0 : log.total - kRecentCapacity;
    return log.ring[(first + i) % kRecentCapacity];
}

void AudioManager::ClearRequests() { Log() = RequestLog{}; }

} // namespace game
