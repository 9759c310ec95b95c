/*
 * Keeps the game's sound requests, its on/off preferences and the table from sound types to clips.
 * Play is static and writes to a process-wide log, so it needs no manager instance; the log's
 * counts and ring serve the query methods. An instance reads the preferences and matches clips to
 * types in Initialize, and in LateUpdate sends the queued effects to one shared source.
 */
#include "services/AudioManager.h"

#include <cctype>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {
namespace {

// The extra last count collects values outside FxType. total is never wrapped: the ring position
// is derived from it, so the three fields must be reset together.
struct RequestLog {
    std::array<std::size_t, kFxTypeCount + 1> counts{};
    std::array<AudioManager::Request, AudioManager::kRecentCapacity> ring{};
    std::size_t total = 0;
};

RequestLog& Log() {
    static RequestLog log;
    return log;
}

// Indexed by the numeric value of FxType, so the order must match the enum exactly: WHOOSH is 9
// and stands at index 9.
constexpr std::array<std::string_view, kFxTypeCount> kNames = {
    "NONE", "SAMPLE_1", "DOUBLE_COINS", "FAIL", "MONEY_COUNTER", "PROGRESS_TICK", "SHOP_TICK", "SHOP_WIN",
    "SKIN_UNLOCK_LEVELCOMPLETED", "WHOOSH", "WIN", "GIFT_PROGRESS_COMPLETE", "CHEST_OPEN", "CHEST_OPEN_BIGPRIZE",
    "OPEN_CHEST_DIALOG", "COLLECT_COIN", "BALLOONPOP", "COLLECT", "POP2", "COINPICKUP", "GROUNDTOUCHSOUND",
    "GLASS_BREAK", "BOMB_MISSILE", "MONEY_COUNTER_SHORT", "BUILDER_COLLECT_COIN", "BUILDER_BUILD_BUILDING",
    "BOMB_HIT", "SPLAT", "PUNCH1", "PUNCH2", "PUNCH3", "MAN_GRUNT", "HIGHSCORE_TICK", "HIGHSCORES_WIN",
    "QUEST_NEW", "PROGRESSION_NEW_WORLD_UNLOCKED", "SPRING_JUMP", "INFLATE_BALLOON",
};

// A negative value turns into a huge unsigned number, so this single comparison catches both ends
// of the range.
std::size_t Slot(FxType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kFxTypeCount ? i : kFxTypeCount;
}

} // namespace

std::string_view EnumName(FxType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kFxTypeCount ? kNames[i] : std::string_view("?");
}

// Leaves *type untouched when no name matches.
bool ParseFxType(std::string_view name, FxType* type) {
    for (std::size_t i = 0; i < kFxTypeCount; ++i)
        if (kNames[i] == name) {
            *type = static_cast<FxType>(i);
            return true;
        }
    return false;
}

void AudioSource::Play() {
    if (enabled) isPlaying = true;
}
void AudioSource::Stop() { isPlaying = false; }
void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!enabled) return;
    ++oneShots;
    lastOneShot = oneShot;
    lastOneShotVolume = volumeScale;
}

void AudioManager::Awake() {
    engine::DontDestroyOnLoad(GetObject());
    Initialize();
}

void AudioManager::Initialize() {
    _soundEnabled = SoundEnabled();
    _musicEnabled = MusicEnabled();
    // The music follows the sound switch too: one switch silences the game.
    fxAudioSource.enabled = _soundEnabled;
    musicAudioSource.enabled = _soundEnabled;
    _inPlayingTimeFlags.assign(kFxTypeCount + 1, 0.0f);
    _inPlayingFrameFlags.assign(kFxTypeCount + 1, 0);
    // The map points into clips, so adding or removing clips afterwards can leave its pointers
    // dangling; run Initialize again after such a change.
    fxAudioClips.clear();
    for (const AudioClip& clip : clips) {
        std::string upper = clip.name;
        // The cast to unsigned char is required, since toupper is undefined for negative char
        // values.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        FxType type = FxType::NONE;
        if (!ParseFxType(upper, &type)) {
            engine::Log::Info("NOT FOUND: " + upper);
            continue;
        }
        HD_ASSERT(fxAudioClips.count(type) == 0, "two clips in the list share one sound type");
        fxAudioClips[type] = &clip;
    }
}

void AudioManager::LateUpdate() {
    if (fxQueue.empty()) return;
    // fxMutesIn is a point in time, not a duration, and it is inclusive: at 12.5, a queue reached
    // at 12.5 is muted. Muted requests are cleared with the rest, so they are dropped rather than
    // played late.
    const bool muted = engine::Time::GameTime() <= fxMutesIn;
    for (const FxRequest& request : fxQueue) {
        if (muted) continue;
        fxAudioSource.pitch = request.pitch;
        fxAudioSource.PlayOneShot(request.clip, request.volume);
    }
    fxQueue.clear();
}

bool AudioManager::MusicEnabled() const { return engine::Prefs::Store().GetInt(MUSIC_ENABLED_KEY, 1) == 1; }

void AudioManager::SetMusicEnabled(bool enabled) {
    engine::Prefs::Store().SetInt(MUSIC_ENABLED_KEY, enabled ? 1 : 0);
    if (enabled) musicAudioSource.Play();
    else musicAudioSource.Stop();
}

bool AudioManager::SoundEnabled() const { return engine::Prefs::Store().GetInt(SOUND_ENABLED_KEY, 1) == 1; }

void AudioManager::SetSoundEnabled(bool enabled) { engine::Prefs::Store().SetInt(SOUND_ENABLED_KEY, enabled ? 1 : 0); }

void AudioManager::FilterFxQueue(FxType type) {
    // Walks backwards, so an erase shifts only entries already visited. The test before the
    // decrement ends the loop at 0 without wrapping the unsigned index.
    for (std::size_t i = fxQueue.size(); i-- > 0;)
        if (fxQueue[i].type == type) fxQueue.erase(fxQueue.begin() + static_cast<std::ptrdiff_t>(i));
}

void AudioManager::Play(FxType fxType, FxPlayMode mode, float volume, float pitch) {
    RequestLog& log = Log();
    log.counts[Slot(fxType)] += 1;
    // Uses total before it is raised: request number 513 has index 512 and overwrites slot 0, the
    // oldest.
    log.ring[log.total % kRecentCapacity] = Request{fxType, mode, volume, pitch};
    log.total += 1;
}

engine::Routine AudioManager::PlayAfterUnscaled(float seconds, FxType fxType, float volume, float pitch) {
    co_await engine::RealSeconds(seconds);
    Play(fxType, FxPlayMode::FRAME, volume, pitch);
}

void AudioManager::PlayBalloonInflate() {}
void AudioManager::ToggleBalloonDeflate(bool) {}

std::size_t AudioManager::RequestCount(FxType type) { return Log().counts[Slot(type)]; }
std::size_t AudioManager::TotalRequests() { return Log().total; }
std::size_t AudioManager::RecentCount() { return Log().total < kRecentCapacity ? Log().total : kRecentCapacity; }

// i must be below RecentCount. After 600 requests first is 88, so Recent(0) reads slot 88 and
// Recent(511) wraps to slot 87, the newest. The reference points into the ring, where later
// requests may overwrite it.
const AudioManager::Request& AudioManager::Recent(std::size_t i) {
    const RequestLog& log = Log();
    std::size_t first = log.total < kRecentCapacity ? 0 : log.total - kRecentCapacity;
    return log.ring[(first + i) % kRecentCapacity];
}

void AudioManager::ClearRequests() { Log() = RequestLog{}; }

} // namespace game
