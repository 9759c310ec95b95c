#include "screens/WorldRankingsPanel.h"

namespace game {

void WorldRankingsEntry::ApplyData(const FakeEntryData& d) { data = d; }

void WorldRankingsPanel::Awake() {}
void WorldRankingsPanel::Update() {}
void WorldRankingsPanel::Initialize(std::int64_t g) { gemsCollectedThisRound = g; }
void WorldRankingsPanel::Animate() {}
void WorldRankingsPanel::OnPlayerNicknameEdited() {}
std::vector<FakeEntryData> WorldRankingsPanel::GenerateFakeEntries(int) { return {}; }
FakeEntryData WorldRankingsPanel::GetNextData() { return {}; }
int WorldRankingsPanel::RankingsToAchieveFor(int, std::int64_t, bool) { return 0; }
int WorldRankingsPanel::PositionMultiplierFor(int, bool) { return 1; }
void WorldRankingsPanel::OnMoveCompleted() {}

} // namespace game
