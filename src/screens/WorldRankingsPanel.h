#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Effects.h"
#include "engine/ui/InputField.h"
#include "screens/WorldRankingsEntry.h"

namespace game {

// The world rankings board of the level-completed dialog. Everybody on it is made up
// from the nickname list and the player's own totals; nothing leaves the device.
// Initialize with the level's earnings, Animate when the page slides in: the board
// scrolls past the players overtaken, slows, stops, closes ranks and drops the
// player's row into its new place.
class WorldRankingsPanel : public engine::Behaviour<WorldRankingsPanel> {
public:
    using FakeEntryData = game::FakeEntryData;

    engine::Ref<engine::Transform> entriesParent;
    std::vector<engine::Ref<WorldRankingsEntry>> entries;
    float entryHeight = 0.0f;
    engine::Ref<WorldRankingsEntry> playerEntry;
    engine::Ref<engine::ui::InputField> playerNicknameInputField;
    std::vector<engine::Ref<engine::ParticleSystem>> playerParticles;
    engine::Ref<engine::Transform> gemsAnimationTarget;

    std::vector<std::string> Nicknames;
    std::vector<FakeEntryData> fakeEntryDatas;
    int FakeEntryDataIndex = 0;
    std::int64_t gemsCollectedThisRound = 0;
    int ExtraEntriesAbovePlayer = 4;
    float moveSpeed = 0.0f;
    float DefaultStartMoveSpeed = 0.0f;
    int entriesMoved = 0;
    float nextTickSound = 0.0f;

    int RankingsToAchieve() const { return rankingsToAchieve_; }
    void SetRankingsToAchieve(int v) { rankingsToAchieve_ = v; }
    int RankingsPositionMultiplier() const { return rankingsPositionMultiplier_; }
    void SetRankingsPositionMultiplier(int v) { rankingsPositionMultiplier_ = v; }
    int PlayerTargetRanking() const { return playerTargetRanking_; }
    void SetPlayerTargetRanking(int v) { playerTargetRanking_ = v; }
    bool MoveStopped() const { return moveStopped_; }
    void SetMoveStopped(bool v) { moveStopped_ = v; }

    void Awake() override { FindEntries(); }
    void Update() override;
    // The on-creation look-up of the rows and their height; a board built in code
    // calls it again once its rows exist.
    void FindEntries();

    void Initialize(std::int64_t gemsCollectedThisRound);
    void Animate();
    void OnPlayerNicknameEdited();
    std::vector<FakeEntryData> GenerateFakeEntries(int num);
    FakeEntryData GetNextData();

    // The rules of Initialize as plain arithmetic, for the board and its tests.
    static int RankingsToAchieveFor(int position, std::int64_t gems, bool newLevels);
    static int PositionMultiplierFor(int position, bool newLevels);
    // What the last animated board showed, for the state dump (the dialog that held
    // it is gone by the time the dump is written).
    struct BoardRecord {
        int fromPosition = 0;
        int toPosition = 0;
        int rankingsToAchieve = 0;
        int positionMultiplier = 0;
        std::int64_t gemsThisRound = 0;
        std::vector<FakeEntryData> entries;
    };
    static BoardRecord& LastBoard();

    // A rank or a total with thousands separators: 207,452.
    static std::string Grouped(std::int64_t value);
    // The player's own flag: the locale's country, or the first flag of the list.
    static std::string PlayerFlag();

private:
    void OnMoveCompleted();
    // A row's height in the board's own space, whichever parent holds it.
    float BoardHeight(const WorldRankingsEntry& row) const;

    int rankingsToAchieve_ = 0;
    int rankingsPositionMultiplier_ = 1;
    int playerTargetRanking_ = 0;
    bool moveStopped_ = true;
};

} // namespace game
