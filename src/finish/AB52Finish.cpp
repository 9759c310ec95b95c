/*
 * Numbers the finish's multiplier blocks from the stored balloon upgrade, once on Awake and again
 * whenever the UI reports that the upgrade changed, until the finish is destroyed.
 */
#include "finish/AB52Finish.h"

#include "persistence/Storage.h"
#include "ui/UIMgr.h"

namespace game {

// With 10 blocks and no upgrades, block 0 gets 2 / 10 × 9 = 1.8, cut to 1, and block 9 gets 9.9,
// cut to 9.
int AB52Finish::MultiplierFor(int index, int count, int upgrades) {
    if (count <= 0) return 0;
    return static_cast<int>(static_cast<float>(index + 2) / static_cast<float>(count) * static_cast<float>(upgrades + 9));
}

void AB52Finish::Awake() {
    // Removing first keeps a single subscription if Awake runs again.
    UIMgr::OnIncrementalBalloonChanged.Remove(this, &AB52Finish::CalculateMultipliers);
    UIMgr::OnIncrementalBalloonChanged.Add(this, &AB52Finish::CalculateMultipliers);
    CalculateMultipliers();
}

void AB52Finish::OnDestroy() { UIMgr::OnIncrementalBalloonChanged.Remove(this, &AB52Finish::CalculateMultipliers); }

void AB52Finish::CalculateMultipliers() {
    const int v = Storage::IncrementalBalloons.Value();
    const int n = static_cast<int>(multipliers.size());
    for (int i = 0; i < n; ++i) {
        FinishMultiplier* block = multipliers[static_cast<std::size_t>(i)].Get();
        if (block == nullptr) continue;
        block->multiplier = MultiplierFor(i, n, v);
        block->type = FinishMultiplierType::ADD;
        block->Initialize();
    }
}

} // namespace game
