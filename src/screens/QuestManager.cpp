#include "screens/QuestManager.h"

namespace game {
namespace {
std::vector<std::pair<QuestManager::QuestType, int>>& Fed() {
    static std::vector<std::pair<QuestManager::QuestType, int>> fed;
    return fed;
}
} // namespace

void QuestManager::IncrementQuest(QuestType type, int amount) { Fed().emplace_back(type, amount); }
const std::vector<std::pair<QuestManager::QuestType, int>>& QuestManager::Increments() { return Fed(); }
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
