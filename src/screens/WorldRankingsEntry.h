#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// One made-up (or the player's own) line of the world rankings board.
struct FakeEntryData {
    int position = 0;
    std::int64_t gems = 0;
    std::string nickname;
};

// A row of the rankings board: rank, flag, nickname and gem total.
class WorldRankingsEntry : public engine::Behaviour<WorldRankingsEntry> {
public:
    engine::Ref<engine::ui::RectTransform> rt;
    engine::Ref<engine::ui::Text> positionText;
    engine::Ref<engine::ui::Text> nicknameText;
    engine::Ref<engine::ui::Text> gemsText;
    engine::Ref<engine::ui::Image> flagIcon;
    FakeEntryData data;

    bool WantsTicks() const override { return false; }
    // Shows d; the flag is drawn afresh on every call.
    void ApplyData(const FakeEntryData& d);
};

} // namespace game
