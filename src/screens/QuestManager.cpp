/*
 * Draws a set of quests when the day of the month changes and tracks their progress in stored
 * properties. Awake compares the day and calls GenerateNewQuests, which switches all kinds off and
 * starts a shuffled few with new values. IncrementQuest then moves a running quest towards its
 * target and marks it completed, while the query methods read the same stored state. The log of
 * increments is held in memory and grows until ClearIncrements.
 */
#include "screens/QuestManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "persistence/Storage.h"
#include "util/DateTime.h"
#include "util/MathUtils.h"

namespace game {
namespace {

using QuestType = QuestManager::QuestType;

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
std::vector<std::pair<QuestType, int>>& Fed() {
    static std::vector<std::pair<QuestType, int>> fed;
    return fed;
}

// The field brings its own underscore: WIN_X_LEVELS with "_completed" gives
// "quest_WIN_X_LEVELS_completed".
std::string Key(QuestType type, const char* field) { return "quest_" + std::string(EnumName(type)) + field; }

// Replaces the first {0} and returns a template without one unchanged: "Win {0} levels" with 5
// becomes "Win 5 levels".
std::string Fill(const std::string& templ, int amount) {
    std::string out = templ;
    const std::size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(amount));
    return out;
}

int LocalDayOfMonth() { return DateTime::Now().Day(); }

// A reached-level quest asks for this many levels beyond the current one.
constexpr int kLevelsAhead = 5;
// The stored quest values' ranges: a target is at most a level number, a reward
// at most ten times what a draw gives, a description a line of the dialog.
constexpr int kMaxQuestAmount = Storage::kMaxLevelTotal + kLevelsAhead;
constexpr int kMaxQuestReward = 10'000;
constexpr std::size_t kMaxDescriptionLength = 64;

} // namespace

// The active flag has the kind's name at the end of its key, unlike the other properties, so it is
// not built with Key. Changing either pattern would lose saved quests.
QuestManager::Quest::Quest(QuestType type, std::string description)
    : questType(type),
      descriptionTemplate(std::move(description)),
      IsActive("quest_active_" + std::string(EnumName(type)), false),
      CollectedAmount(Key(type, "_collected_amount"), 0, 0, kMaxQuestAmount),
      RequiredAmount(Key(type, "_required_amount"), 1, 1, kMaxQuestAmount),
      Completed(Key(type, "_completed"), false),
      RewardClaimed(Key(type, "_reward_claimed"), false),
      RewardAmount(Key(type, "_reward_amount"), 1, 0, kMaxQuestReward),
      Description(Key(type, "_description"), "", kMaxDescriptionLength) {}

void QuestManager::Quest::GenerateNewValues() {
    CollectedAmount.SetValue(0);
    RequiredAmount.SetValue(GetQuestRequiredAmount(questType));
    Completed.SetValue(false);
    IsActive.SetValue(true);
    RewardClaimed.SetValue(false);
    // Reads the target back from the property, so RequiredAmount has to be set first.
    Description.SetValue(Fill(descriptionTemplate, RequiredAmount.Value()));
    RewardAmount.SetValue(GetGemsRewardAmount(questType));
}

std::array<QuestManager::Quest, QuestManager::kQuestTypeCount>& QuestManager::quests() {
    // FindQuestByType indexes this array with the enum value, so the order here must follow the
    // enum.
    static std::array<Quest, kQuestTypeCount> all{
        Quest(QuestType::COLLECT_BALLOONS, "Collect {0} Helium"),
        Quest(QuestType::WIN_X_LEVELS, "Win {0} levels"),
        Quest(QuestType::ACHIEVE_LEVEL_X, "Complete level {0}"),
        Quest(QuestType::COLLECT_X_GEMS, "Collect {0} gems"),
    };
    return all;
}

// The initial stored day of -1 matches no real day, so the first start draws a set.
void QuestManager::Awake() {
    const int today = CurrentDayOfMonth != nullptr ? CurrentDayOfMonth() : LocalDayOfMonth();
    // Only the day of the month counts: the same day of a later month draws nothing.
    if (PreviousQuestGenerationDay.Value() == today) return;
    PreviousQuestGenerationDay.SetValue(today);
    GenerateNewQuests();
}

// Range leaves out its upper end, so the targets are 450 to 940 helium in tens, 3 to 6 levels, or
// 30 to 60 gems in tens.
int QuestManager::GetQuestRequiredAmount(QuestType type) {
    switch (type) {
    case QuestType::COLLECT_BALLOONS: return 10 * engine::Random::Range(45, 95);
    case QuestType::WIN_X_LEVELS: return engine::Random::Range(3, 7);
    case QuestType::ACHIEVE_LEVEL_X: return 1; // replaced by the draw, which knows the level
    case QuestType::COLLECT_X_GEMS: return 10 * engine::Random::Range(3, 7);
    }
    return 1;
}

// Gives 90 to 150 in tens, the same for every kind.
int QuestManager::GetGemsRewardAmount(QuestType /*type*/) { return 10 * engine::Random::Range(9, 16); }

QuestManager::Quest& QuestManager::FindQuestByType(QuestType type) {
    return quests()[static_cast<std::size_t>(type)];
}

void QuestManager::GenerateNewQuests() {
    // All kinds are switched off first, so the one that is not drawn does not stay active from the
    // previous set.
    for (Quest& q : quests()) {
        q.IsActive.SetValue(false);
        q.Completed.SetValue(false);
    }
    std::vector<QuestType> kinds{QuestType::WIN_X_LEVELS, QuestType::COLLECT_X_GEMS, QuestType::ACHIEVE_LEVEL_X,
                                 QuestType::COLLECT_BALLOONS};
    // Taking the first few of a shuffled list cannot draw the same kind twice.
    MathUtils::Shuffle(kinds);
    for (int i = 0; i < kRunningQuests; ++i) {
        Quest& q = FindQuestByType(kinds[static_cast<std::size_t>(i)]);
        q.GenerateNewValues();
        // Overwrites the placeholder target and the text made from it: at a level counter of 12
        // the target is 17 and the text "Complete level 17".
        if (q.questType == QuestType::ACHIEVE_LEVEL_X) {
            const int target = SaturatingAdd(Storage::LevelTotal.Value(), kLevelsAhead);
            q.RequiredAmount.SetValue(target);
            q.Description.SetValue("Complete level " + std::to_string(target));
        }
    }
}

void QuestManager::IncrementQuest(QuestType type, int value) {
    // Logged before the checks below, so increments that change no quest are recorded too.
    Fed().emplace_back(type, value);
    if (!Storage::ABTestBigCached) return;
    Quest& q = FindQuestByType(type);
    // A completed quest takes no more progress, so it raises QuestRecentlyCompleted once per draw.
    if (!q.IsActive.Value() || q.Completed.Value()) return;
    int progress = 0;
    if (type == QuestType::ACHIEVE_LEVEL_X) {
        // Ignores value and reads the level counter, so the caller must have raised the counter
        // before calling.
        progress = Storage::LevelTotal.Value();
    } else {
        // Capped at the target: 58 collected plus 5 with a target of 60 stores 60.
        progress = std::min(SaturatingAdd(q.CollectedAmount.Value(), value), q.RequiredAmount.Value());
        q.CollectedAmount.SetValue(progress);
    }
    if (progress >= q.RequiredAmount.Value()) {
        q.Completed.SetValue(true);
        QuestRecentlyCompleted = true;
    }
}

// The pointers lead into the static array and stay valid, but a new draw can change which quests
// are active.
std::vector<QuestManager::Quest*> QuestManager::GetRunningQuests() {
    std::vector<Quest*> out;
    for (Quest& q : quests())
        if (q.IsActive.Value()) out.push_back(&q);
    return out;
}

// False while fewer than kRunningQuests are active, so a save without a draw does not count as
// finished.
bool QuestManager::AllQuestsCompletedAndClaimed() {
    int done = 0;
    for (Quest& q : quests())
        if (q.IsActive.Value() && q.Completed.Value() && q.RewardClaimed.Value()) ++done;
    return done >= kRunningQuests;
}

const std::vector<std::pair<QuestType, int>>& QuestManager::Increments() { return Fed(); }
void QuestManager::ClearIncrements() { Fed().clear(); }

std::string_view EnumName(QuestManager::QuestType type) {
    switch (type) {
    case QuestManager::QuestType::COLLECT_BALLOONS: return "COLLECT_BALLOONS";
    case QuestManager::QuestType::WIN_X_LEVELS: return "WIN_X_LEVELS";
    case QuestManager::QuestType::ACHIEVE_LEVEL_X: return "ACHIEVE_LEVEL_X";
    case QuestManager::QuestType::COLLECT_X_GEMS: return "COLLECT_X_GEMS";
    }
    return "COLLECT_BALLOONS";
}

} // namespace game
