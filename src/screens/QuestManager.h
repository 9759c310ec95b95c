#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The daily quests. The level cycle feeds it; the quest screens come later.
class QuestManager {
public:
    enum class QuestType { COLLECT_BALLOONS = 0, WIN_X_LEVELS = 1, ACHIEVE_LEVEL_X = 2, COLLECT_X_GEMS = 3 };

    static void IncrementQuest(QuestType type, int amount);

    // What was fed, in order (the quest screens read progress from the store).
    static const std::vector<std::pair<QuestType, int>>& Increments();
    static void ClearIncrements();
};

std::string_view EnumName(QuestManager::QuestType type);

} // namespace game
