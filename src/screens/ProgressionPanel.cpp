/*
 * Fills a row of level squares from the stored level counter. Awake collects the entry components
 * and hooks Refresh to the level-loaded event; OnDestroy unhooks it. Refresh works out which block
 * of levels the counter falls in, then hands each entry its level, colour state, key mark and
 * number.
 */
#include "screens/ProgressionPanel.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "game/GMgr.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "util/TransformUtils.h"

namespace game {
namespace {
// The fifth square is the world's house under the new progression: a bigger icon.
constexpr std::size_t kHouseEntry = 4;
constexpr glm::vec2 kHouseCell{70.0f, 70.0f};
constexpr glm::vec2 kPlainCell{50.0f, 50.0f};
} // namespace

// The state is kept even when there is no square image to colour.
void ProgressionPanelEntry::SetState(ProgressionPanelEntryState state) {
    state_ = state;
    engine::ui::Image* s = square.Get();
    if (s == nullptr) return;
    const Const::ColorsRecord& colors = Const::Colors();
    switch (state) {
    case ProgressionPanelEntryState::ACTIVE: s->color = colors.progressionPanelActive; break;
    case ProgressionPanelEntryState::INACTIVE: s->color = colors.progressionPanelInactive; break;
    case ProgressionPanelEntryState::CURRENT: s->color = colors.progressionPanelCurrent; break;
    }
}

void ProgressionPanel::Awake() {
    GMgr::OnLevelLoaded.Add(this, &ProgressionPanel::Refresh);
    entries.clear();
    for (ProgressionPanelEntry* e : GetObject()->GetComponentsInChildren<ProgressionPanelEntry>(true)) entries.emplace_back(e);
}

// Must mirror the Add in Awake, or the event would go on calling a destroyed panel.
void ProgressionPanel::OnDestroy() { GMgr::OnLevelLoaded.Remove(this, &ProgressionPanel::Refresh); }

void ProgressionPanel::Refresh() {
    const int v = Storage::LevelTotal.Value();
    const int n = static_cast<int>(entries.size());
    if (engine::ui::Text* label = levelNumber.Get()) label->text = "Level " + std::to_string(v + 1);
    // Guards the divisions below; the label is still written for a panel without squares.
    if (n == 0) return;
    // The counter is zero-based: with 5 squares and v = 7, start is 5 and current is 2, so the
    // squares read 6 to 10 and the third is the current one.
    const int start = n * (v / n);
    const int current = v % n;
    const bool house = Storage::AB_34_NewHouseProgression.Value();
    for (int i = 0; i < n; ++i) {
        ProgressionPanelEntry* e = entries[static_cast<std::size_t>(i)].Get();
        if (e == nullptr) continue;
        e->SetLevel(start + i);
        e->SetState(i == current ? ProgressionPanelEntryState::CURRENT
                    : i < current ? ProgressionPanelEntryState::ACTIVE
                                  : ProgressionPanelEntryState::INACTIVE);
        // Judged by the number shown, which is one above the stored level.
        const bool keyShown = e->Level() >= 1 && (e->Level() + 1) % Storage::KEYS_LEVEL_FREQUENCY == 0;
        Show(e->skull.Get(), false);
        Show(e->key.Get(), keyShown);
        if (engine::ui::Text* t = e->levelText.Get()) {
            t->text = std::to_string(start + i + 1);
            t->GetObject()->SetActive(!keyShown);
        }
        if (static_cast<std::size_t>(i) != kHouseEntry) continue;
        if (house) {
            Show(e->skull.Get(), false);
            Show(e->key.Get(), false);
            if (engine::ui::Text* t = e->levelText.Get()) t->GetObject()->SetActive(false);
        }
        // Written on every refresh for both flag values, so the cell also returns to the plain
        // size.
        for (engine::ui::GridLayoutGroup* grid : e->GetObject()->GetComponentsInChildren<engine::ui::GridLayoutGroup>(true))
            grid->cellSize = house ? kHouseCell : kPlainCell;
    }
    Show(progressionIcon ? progressionIcon->GetObject() : nullptr, false);
}

} // namespace game
