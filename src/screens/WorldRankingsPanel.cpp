/*
 * Runs the world rankings scene: rows of made-up players scroll down while the player's rank and
 * gem total count to their new values, then the rows part and the player's row drops into the gap.
 * FindEntries collects the rows and their height, from which Initialize derives the speed along
 * with the size of the climb. Animate builds the list of players, stores the new place and starts
 * the scroll. Update moves and recycles rows, drawing lines through GetNextData, until enough have
 * passed, and OnMoveCompleted plays the landing. The calls depend on that order, as each reads
 * fields set by the one before.
 */
#include "screens/WorldRankingsPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITweens.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "util/Logs.h"
#include "util/MathUtils.h"

namespace game {
namespace {

// Rows that fall this far below the board's middle have left the mask: they go
// back to the top with the next player on them.
constexpr float kRecycleBelowY = -760.0f;
// Shortest gap in game time between two tick sounds, so fast scrolling gives at most ten a second
// however many rows pass.
constexpr float kTickInterval = 0.1f;
constexpr float kRankCountTime = 3.4f;
constexpr float kGemCountTime = 2.7f;
// Counted from Animate, like the two count times above, and not from the moment the rows stop.
constexpr float kSlowDownAt = 1.8f;
constexpr float kSlowDownTime = 0.3f;
constexpr float kCloseRanksTime = 0.5f;
constexpr float kDropLift = 30.0f;
constexpr float kDropTime = 0.7f;
constexpr float kLandTime = 0.3f;
// Counted from the moment the rows stop. The drop starts at 0.5, reaches its highest point over
// the slot at 1.2 and lands at 1.5, so the burst at 1.3 falls within the landing.
constexpr float kBurstAt = 1.3f;
constexpr int kBurstParticles = 35;
// Ranks at or below which the earnings buy few places, whatever they are.
constexpr int kTopBoardFrom = 20001;
// Matters only to the formula without new levels, where it holds the climb to 40 + 260 * 5 = 1340
// rows; the other two reach their own maximum at 3000 gems.
constexpr std::int64_t kEarningsCap = 5000;

// Totals below 10000 are written out in plain digits; from 10000 on FormatNumber does it.
std::string Gems(std::int64_t gems) {
    return gems < 10000 ? std::to_string(gems) : MathUtils::FormatNumber(gems);
}

} // namespace

// Writes a number with a comma between groups of three digits, the sign kept apart so that it
// never counts as a digit.
std::string WorldRankingsPanel::Grouped(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 that
        // is before the 2 (six left) and before the 5 (three left), giving 1,234,567. The i > 0
        // test stops 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void WorldRankingsEntry::ApplyData(const FakeEntryData& d) {
    // The copy is kept because OnMoveCompleted later reads the row's position from it to find the
    // player's slot.
    data = d;
    if (engine::ui::Text* t = positionText.Get()) t->text = WorldRankingsPanel::Grouped(d.position);
    if (engine::ui::Text* t = nicknameText.Get()) {
        // Names are shown as they are spelled, never as markup.
        t->richText = false;
        t->text = engine::ui::LiteralText(d.nickname);
    }
    if (engine::ui::Text* t = gemsText.Get()) t->text = Gems(d.gems);
    if (engine::ui::Image* flag = flagIcon.Get()) {
        const std::vector<std::string>& flags = Const::Sprites().flags;
        // The sprite stays as it is when the flag list is empty, since there is nothing to index.
        if (!flags.empty()) flag->SetSprite(flags[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(flags.size())))]);
    }
}

// One record for the whole process, shared by every panel and overwritten on each Animate.
WorldRankingsPanel::BoardRecord& WorldRankingsPanel::LastBoard() {
    static BoardRecord record;
    return record;
}

// Number of rows the player climbs past, growing with the round's gems. With 1500 gems it is 430
// without new levels, 60 from place 20001 down the board, and 9 for better places. Fractions are
// cut off by the cast.
int WorldRankingsPanel::RankingsToAchieveFor(int position, std::int64_t gems, bool newLevels) {
    const float x = static_cast<float>(std::min(gems, kEarningsCap));
    if (!newLevels) return static_cast<int>(40.0f + 260.0f * x / 1000.0f);
    if (position >= kTopBoardFrom) return static_cast<int>(std::min(100.0f, 20.0f + 80.0f * x / 3000.0f));
    return static_cast<int>(std::min(15.0f, 3.0f + 12.0f * x / 3000.0f));
}

// Places that one climbed row is worth, larger far down the board so that the rank there moves in
// big jumps.
int WorldRankingsPanel::PositionMultiplierFor(int position, bool newLevels) {
    struct Row {
        int above;
        int on, off;
    };
    // Must stay sorted from the highest bound down, because the first match wins. Bounds are
    // exclusive: place 50000 is not above 50000, so it takes the 30000 row, 20 with new levels and
    // 70 without.
    static constexpr Row kRows[] = {
        {180000, 300, 100}, {140000, 200, 100}, {100000, 120, 100}, {70000, 60, 70}, {50000, 40, 70},
        {30000, 20, 70},    {25000, 20, 30},    {13000, 15, 30},    {10000, 8, 30},  {8000, 8, 5},
        {5000, 4, 5},       {4000, 2, 5},       {1000, 2, 2},
    };
    for (const Row& r : kRows)
        if (position > r.above) return newLevels ? r.on : r.off;
    return 1;
}

void WorldRankingsPanel::FindEntries() {
    entries.clear();
    if (engine::Transform* parent = entriesParent.Get()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::Object* child = parent->GetChild(i)->GetObject();
            // Inactive children are left out, so they neither scroll nor add to the wrap distance
            // in Update.
            if (!child->ActiveSelf()) continue;
            if (auto* e = child->GetComponent<WorldRankingsEntry>()) entries.emplace_back(e);
        }
    }
    // The first row's height stands for all of them; speed, wrap distance and slot spacing are
    // built on it.
    if (!entries.empty() && entries.front()->rt) entryHeight = entries.front()->rt->Height();
}

std::string WorldRankingsPanel::PlayerFlag() {
    const std::vector<std::string>& flags = Const::Sprites().flags;
    if (flags.empty()) return {};
    // The country of the player's locale ("en_GB.UTF-8"), when the board has its flag.
    for (const char* var : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(var);
        if (value == nullptr) continue;
        const std::string locale(value);
        const std::size_t sep = locale.find('_');
        // Needs two characters after the underscore, so a value such as "C" is passed over and the
        // next variable is tried. "en_GB.UTF-8" gives "flag_gb".
        if (sep == std::string::npos || sep + 3 > locale.size()) continue;
        std::string name = "flag_";
        for (std::size_t k = sep + 1; k < sep + 3; ++k)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[k])));
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) return name;
    }
    return flags.front();
}

void WorldRankingsPanel::Initialize(std::int64_t g) {
    // Set without notifying, so filling the field does not count as an edit by the player.
    if (engine::ui::InputField* field = playerNicknameInputField.Get()) field->SetTextWithoutNotify(Storage::PlayerNickname.Value());
    if (WorldRankingsEntry* player = playerEntry.Get(); player != nullptr && player->flagIcon) {
        if (const std::string flag = PlayerFlag(); !flag.empty()) player->flagIcon->SetSprite(flag);
    }
    Nicknames = Const::FixedValues().GenerateNicknames();
    // A round's earnings are never negative; the board counts only what was won.
    gemsCollectedThisRound = std::max<std::int64_t>(g, 0);
    SetRankingsPositionMultiplier(1);

    const int p = Storage::WorldRankingsPosition.Value();
    const bool newLevels = Storage::AB_34_NewLevels.Value();
    SetRankingsToAchieve(RankingsToAchieveFor(p, g, newLevels));
    SetRankingsPositionMultiplier(PositionMultiplierFor(p, newLevels));
    // At this speed the whole climb would scroll by in three seconds: 300 rows means 100 rows a
    // second. It needs the climb set just above.
    DefaultStartMoveSpeed = moveSpeed = entryHeight * static_cast<float>(RankingsToAchieve()) / 3.0f;
}

// Builds the board from best place to worst: index 0 is the top line and the last one stands at
// the player's old place. It reads the stored position as the old place, so it has to run before
// Animate stores the new one.
std::vector<FakeEntryData> WorldRankingsPanel::GenerateFakeEntries(int n) {
    Logs::I("Num: " + std::to_string(n));
    const std::int64_t p = Storage::WorldRankingsPosition.Value();
    const std::int64_t lifetime = Storage::PlayerGemsCollectedTotal.Value();
    const int e = ExtraEntriesAbovePlayer;
    const std::int64_t t = PlayerTargetRanking();
    // Gems between neighbouring rows: the round's earnings spread over the rows climbed, so 3000
    // gems over 100 rows gives steps of 30. Zero when there are no rows to climb, which also
    // avoids dividing by zero.
    const std::int64_t a = n - e <= 0 ? 0 : gemsCollectedThisRound / (n - e);
    std::int64_t b = SaturatingAdd(lifetime, -a);
    int c = 1;

    std::vector<FakeEntryData> out;
    out.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        FakeEntryData d;
        // Names repeat from the start when the board is longer than the list.
        if (!Nicknames.empty()) d.nickname = Nicknames[static_cast<std::size_t>(i) % Nicknames.size()];
        const int r = engine::Random::Range(-1, 2);
        std::int64_t position = 0;
        // Rows ahead of the player's new place, with more gems than the player's total the higher
        // they stand.
        if (i <= e - 2) {
            d.gems = SaturatingAdd(SaturatingAdd(lifetime, a * (e - i)), std::int64_t{r});
            position = t + i - 3;
        } else if (i <= 8) {
            // Starts at t + 1, leaving place t itself for the player's own row.
            position = t + c;
            ++c;
            d.gems = SaturatingAdd(b, std::int64_t{r});
        } else {
            // The remaining rows count back from the old place in steps of the multiplier. From
            // 50000 with a multiplier of 70 the last three read 49860, 49930 and 50000.
            position = p + static_cast<std::int64_t>(i - n + 1) * RankingsPositionMultiplier();
            d.gems = SaturatingAdd(b, std::int64_t{r});
        }
        // Near the top t + i - 3 can fall below 1, so several rows may then share place 1.
        d.position = static_cast<int>(std::clamp<std::int64_t>(position, 1, Storage::kMaxRankingsPosition));
        d.gems = std::max<std::int64_t>(d.gems, 0);
        out.push_back(std::move(d));
        // Lowered on every pass, also for the top rows that do not use it, so the total depends
        // only on the row's index.
        b = SaturatingAdd(b, -a);
    }
    return out;
}

FakeEntryData WorldRankingsPanel::GetNextData() {
    if (fakeEntryDatas.empty()) return {};
    const int count = static_cast<int>(fakeEntryDatas.size());
    // Reads the list from its end, so the places get better as the board scrolls. Once the list
    // runs out the top line is repeated.
    const int index = std::max(count - 1 - FakeEntryDataIndex, 0);
    ++FakeEntryDataIndex;
    return fakeEntryDatas[static_cast<std::size_t>(index)];
}

void WorldRankingsPanel::Animate() {
    const int p = Storage::WorldRankingsPosition.Value();
    // From place 50000 with 300 rows at 70 places each the target is 50000 - 21000 = 29000. It is
    // held at 1 below, for climbs that would pass the top.
    const std::int64_t target = static_cast<std::int64_t>(p) -
                                static_cast<std::int64_t>(RankingsToAchieve()) * RankingsPositionMultiplier();
    SetPlayerTargetRanking(static_cast<int>(std::max<std::int64_t>(target, 1)));

    fakeEntryDatas = GenerateFakeEntries(RankingsToAchieve() + ExtraEntriesAbovePlayer);
    FakeEntryDataIndex = 0;
    entriesMoved = 0;
    // Filled from the last row to the first, so the last row gets the old place and the rows
    // before it better ones.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (WorldRankingsEntry* row = it->Get()) row->ApplyData(GetNextData());

    const std::int64_t lifetime = Storage::PlayerGemsCollectedTotal.Value();
    WorldRankingsEntry* player = playerEntry.Get();
    if (player != nullptr) {
        player->data.position = PlayerTargetRanking();
        player->data.gems = lifetime;
        player->data.nickname = Storage::PlayerNickname.Value();
        if (engine::ui::Text* rank = player->positionText.Get()) {
            rank->text = Grouped(p);
            engine::Tweens::To(rank, [start = p] { return start; }, [rank](const int& v) { rank->text = Grouped(v); },
                               PlayerTargetRanking(), kRankCountTime)
                .SetEase(engine::Ease::Linear);
        }
    }
    Logs::I("Total: " + std::to_string(lifetime));
    Logs::I("Thisround: " + std::to_string(gemsCollectedThisRound));
    if (player != nullptr) {
        if (engine::ui::Text* gems = player->gemsText.Get()) {
            // The lifetime total already contains this round's gems, so the count starts from the
            // total without them.
            const std::int64_t start = std::max<std::int64_t>(SaturatingAdd(lifetime, -gemsCollectedThisRound), 0);
            gems->text = Grouped(start);
            engine::Tweens::To(gems, [start] { return start; }, [gems](const std::int64_t& v) { gems->text = Gems(v); }, lifetime,
                               kGemCountTime)
                .SetEase(engine::Ease::Linear);
        }
    }

    // Update reads moveSpeed every frame, so easing the field itself slows the rows, for instance
    // from 100 a second to 25.
    const float slowTo = moveSpeed / 4.0f;
    engine::Tweens::To(this, &moveSpeed, slowTo, kSlowDownTime).SetDelay(kSlowDownAt).SetEase(engine::Ease::OutSine);

    SetMoveStopped(false);
    // Stored as soon as the scroll starts, so the new place holds even if the animation is never
    // finished. From here on the old place survives only in p and in LastBoard.
    Storage::WorldRankingsPosition.Set(PlayerTargetRanking());
    LastBoard() = {p, PlayerTargetRanking(), RankingsToAchieve(), RankingsPositionMultiplier(), gemsCollectedThisRound,
                   fakeEntryDatas};
}

void WorldRankingsPanel::Update() {
    if (MoveStopped()) return;
    const float step = moveSpeed * engine::Time::DeltaTime();
    const float wrap = entryHeight * static_cast<float>(entries.size());
    for (engine::Ref<WorldRankingsEntry>& ref : entries) {
        WorldRankingsEntry* row = ref.Get();
        engine::ui::RectTransform* rt = row != nullptr ? row->rt.Get() : nullptr;
        if (rt == nullptr) continue;
        glm::vec2 at = rt->AnchoredPosition();
        at.y -= step;
        rt->SetAnchoredPosition(at);
        if (at.y >= kRecycleBelowY) continue;
        // Lifted by the full height of the stack rather than set to a fixed top, which keeps the
        // overshoot and so the even spacing. With ten rows of 100, a row at -765 goes to 235.
        rt->SetAnchoredPosition({at.x, at.y + wrap});
        row->ApplyData(GetNextData());
        if (engine::Time::GameTime() >= nextTickSound) {
            nextTickSound = engine::Time::GameTime() + kTickInterval;
            AudioManager::Play(FxType::HIGHSCORE_TICK, FxPlayMode::FRAME, 1.0f, 1.0f);
            VibrationMgr::Vibrate(VibrationType::LightImpact);
        }
        // Once the goal is met within this loop, the remaining rows still finish their step, but
        // are no longer counted, so OnMoveCompleted runs once.
        if (MoveStopped()) continue;
        ++entriesMoved;
        // At least: with next to no earnings the goal is below one row, and the
        // board still has to come to rest.
        if (entriesMoved >= RankingsToAchieve() - ExtraEntriesAbovePlayer - 1) {
            SetMoveStopped(true);
            OnMoveCompleted();
        }
    }
}

// Height on a scale shared by the list's rows and the player's row, which may have different
// parents. A row under entriesParent gets the parent's own y added: at -100 under a parent at 40
// it is -60.
float WorldRankingsPanel::BoardHeight(const WorldRankingsEntry& row) const {
    const engine::Transform* parent = entriesParent.Get();
    const float offset = parent != nullptr && row.transform()->Parent() == parent ? parent->LocalPosition().y : 0.0f;
    return row.rt ? row.rt->AnchoredPosition().y + offset : 0.0f;
}

void WorldRankingsPanel::OnMoveCompleted() {
    std::vector<WorldRankingsEntry*> sorted;
    for (engine::Ref<WorldRankingsEntry>& ref : entries)
        if (WorldRankingsEntry* row = ref.Get(); row != nullptr && row->rt) sorted.push_back(row);
    if (sorted.empty()) return;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const WorldRankingsEntry* a, const WorldRankingsEntry* b) {
        return BoardHeight(*a) > BoardHeight(*b);
    });
    // The slot opens under the last row that ranks above the player's new place, so
    // the row lands between the players it passed and the ones still ahead of it.
    std::size_t slot = 0;
    while (slot < sorted.size() && sorted[slot]->data.position < PlayerTargetRanking()) ++slot;
    const glm::vec2 top = sorted.front()->rt->AnchoredPosition();
    const float topHeight = BoardHeight(*sorted.front());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Rows from the slot on go one place further down, leaving one row's height free.
        const float rowsDown = static_cast<float>(i) + (i >= slot ? 1.0f : 0.0f);
        engine::ui::UITweens::AnchorPos(sorted[i]->rt.Get(), {top.x, top.y - rowsDown * entryHeight}, kCloseRanksTime);
    }

    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(this);
    // Height of the gap on the shared scale. With the top row at 300, rows of 100 and slot 3, the
    // rows above settle at 300, 200 and 100 and the gap is at 0.
    const float m = topHeight - static_cast<float>(slot) * entryHeight;
    s.InsertCallback(kCloseRanksTime, [this, m] {
        // Looked up again when the callback runs, since the row may be gone by then.
        WorldRankingsEntry* player = playerEntry.Get();
        if (player == nullptr || !player->rt) return;
        // Turns the shared height back into the player row's own anchored position, which is what
        // the tween sets.
        const float offset = BoardHeight(*player) - player->rt->AnchoredPosition().y;
        engine::ui::RectTransform* rt = player->rt.Get();
        engine::Sequence drop = engine::Tweens::NewSequence().SetTarget(this);
        drop.Append(engine::ui::UITweens::AnchorPosY(rt, m + kDropLift - offset, kDropTime).SetEase(engine::Ease::OutExpo));
        drop.Append(engine::ui::UITweens::AnchorPosY(rt, m - offset, kLandTime).SetEase(engine::Ease::OutBack));
        drop.AppendCallback([] {
            AudioManager::Play(FxType::HIGHSCORES_WIN, FxPlayMode::FRAME, 1.0f, 1.0f);
            VibrationMgr::Vibrate(VibrationType::HeavyImpact);
        });
    });
    s.InsertCallback(kBurstAt, [this] {
        WorldRankingsEntry* player = playerEntry.Get();
        if (player == nullptr) return;
        // Taken when the burst fires, while the row is landing, so the particles appear at its
        // current height; each system keeps its own x.
        const float y = player->transform()->Position().y;
        for (engine::Ref<engine::ParticleSystem>& ref : playerParticles) {
            engine::ParticleSystem* ps = ref.Get();
            if (ps == nullptr) continue;
            ps->transform()->SetPosition({ps->transform()->Position().x, y, 0.0f});
            ps->Emit(kBurstParticles);
        }
        engine::Transform* t = player->transform();
        engine::Sequence pop = engine::Tweens::NewSequence().SetTarget(this);
        pop.Append(engine::Tweens::Scale(t, 1.1f, 0.3f));
        pop.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    });
}

// Stores the text just as typed. Initialize and Animate read the name from storage, so the next
// board shows it.
void WorldRankingsPanel::OnPlayerNicknameEdited() {
    if (engine::ui::InputField* field = playerNicknameInputField.Get()) Storage::PlayerNickname.Set(field->GetText());
}

} // namespace game
