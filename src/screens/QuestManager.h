#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/Property.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The daily quests: three of four kinds drawn each day, fed by the level cycle and
// the pickups, paid out in gems from the quests dialog. Every bit of quest state
// lives in the preference store, so the progress entry point works from anywhere,
// with or without a manager in the scene; the manager's own job is the daily draw
// when the main scene starts.
class QuestManager : public engine::Behaviour<QuestManager, SceneSingleton<QuestManager>> {
public:
    // Stored as an integer; the names are part of preference keys, so never rename them.
    enum class QuestType { COLLECT_BALLOONS = 0, WIN_X_LEVELS = 1, ACHIEVE_LEVEL_X = 2, COLLECT_X_GEMS = 3 };
    static constexpr int kQuestTypeCount = 4;
    // The dialog has a row for each of these.
    static constexpr int kRunningQuests = 3;

    // One kind of quest and its saved state (keys built from the kind's name).
    class Quest {
    public:
        Quest(QuestType type, std::string description);

        QuestType questType;
        std::string descriptionTemplate;
        BoolProperty IsActive;
        IntProperty CollectedAmount;
        IntProperty RequiredAmount;
        BoolProperty Completed;
        BoolProperty RewardClaimed;
        IntProperty RewardAmount;
        StringProperty Description;

        // A fresh quest of this kind: nothing collected, new target and reward.
        void GenerateNewValues();
    };

    // Day of the month (1..31, local clock) of the last daily draw; -1 before the first.
    static inline IntProperty PreviousQuestGenerationDay{"PreviousQuestGenerationDay", -1, -1, 31};
    // Set when a quest completes; the main screen clears it when it shows its mark.
    static inline bool QuestRecentlyCompleted = false;
    // The local clock's day of the month; tests put their own calendar here.
    static inline int (*CurrentDayOfMonth)() = nullptr;

    // The four quests, in the order of the kind values.
    static std::array<Quest, kQuestTypeCount>& quests();

    // The daily check: a new day of the month draws a new set.
    void Awake() override;

    // The progress entry point for the rest of the game; callers pass 1.
    static void IncrementQuest(QuestType type, int value);
    static void GenerateNewQuests();
    static Quest& FindQuestByType(QuestType type);
    // The active quests in kind order.
    static std::vector<Quest*> GetRunningQuests();
    static bool AllQuestsCompletedAndClaimed();
    static int GetQuestRequiredAmount(QuestType type);
    static int GetGemsRewardAmount(QuestType type);

    // What was fed, in order, whether it counted or not (tests of the feeders read it).
    static const std::vector<std::pair<QuestType, int>>& Increments();
    static void ClearIncrements();
};

std::string_view EnumName(QuestManager::QuestType type);

} // namespace game
