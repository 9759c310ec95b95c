#include "game/LevelMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/BalloonPile.h"
#include "game/Clonable.h"
#include "game/GMgr.h"
#include "game/LevelFile.h"
#include "game/TrackAccess.h"
#include "engine/assets/Assets.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "startup/ScreenLoadTransition.h"

namespace game {
namespace {

// An index past the end of the list leaves the renderer as it is. The slot list only grows, so a
// renderer with more than three slots keeps its extra ones.
void SetBodyMaterial(engine::Renderer* renderer, const Const::MaterialList& materials, std::size_t index) {
    if (renderer == nullptr || index >= materials.size()) return;
    // Bodies have three slots (skin, clothes, helmet); all take the lane's colour.
    if (renderer->sharedMaterials.size() < 3) renderer->sharedMaterials.resize(3);
    for (std::size_t slot = 0; slot < 3; ++slot) renderer->sharedMaterials[slot] = materials[index];
}

// Only the element itself is searched for a pile. Elements without one, and lanes beyond the
// material list, keep the material they came with.
void SetPileMaterial(engine::Object& element, const Const::MaterialList& materials, std::size_t index) {
    BalloonPile* pile = element.GetComponent<BalloonPile>();
    if (pile == nullptr || index >= materials.size()) return;
    pile->SetMaterial(materials[index].Get());
}

} // namespace

LevelMgr::DeveloperOptions& LevelMgr::CommandLine() {
    // Created on the first call, so the command line can fill it before any LevelMgr exists.
    static DeveloperOptions options;
    return options;
}

void LevelMgr::Awake() {
    SceneSingleton<LevelMgr>::Awake();
    if (IsDuplicate()) return;
    const DeveloperOptions& dev = CommandLine();
    if (!dev.testLevel.empty()) {
        engine::Object* t = engine::Assets::Find("Levels/" + dev.testLevel);
        if (t != nullptr && t->GetComponent<Level>() != nullptr) {
            runTestLevel = true;
            testLevel = t->GetComponent<Level>();
        } else {
            engine::Log::Error("--test-level: no level template named '" + dev.testLevel + "'");
        }
    }
    if (dev.startSpecificLevelIndex) {
        startFromSpecificLevelIndex = true;
        startSpecificLevelIndex = *dev.startSpecificLevelIndex;
    }
    if (dev.levelTotalOverride) {
        overrideLevelTotal = true;
        levelTotalOverride = *dev.levelTotalOverride;
    }
}

// The win has already raised the level count, so the next level is simply the one
// the count names: both entry points are one request.
void LevelMgr::LoadLevel() { StartRoutine(LoadLevelCr(false)); }
void LevelMgr::LoadNextLevel() { LoadLevel(); }

namespace {

// (a + b) mod count in 0..count-1 for any pair of 64-bit values; no sum can overflow.
std::size_t Wrap(std::int64_t a, std::int64_t b, std::size_t count) {
    const auto c = static_cast<std::int64_t>(count);
    // Both operands are reduced first, so their sum stays below twice the count in size. C++
    // remainders keep the sign of the dividend: Wrap(0, -2, 5) gives -2 here and becomes 3 below.
    // The count must not be zero.
    const std::int64_t r = ((a % c) + (b % c)) % c;
    return static_cast<std::size_t>(r < 0 ? r + c : r);
}

// Clears the running flag however the build ends: finished, or stopped with its component.
struct BuildingFlag {
    engine::Ref<LevelMgr> owner;
    bool* flag;
    std::optional<bool>* pending;
    ~BuildingFlag() {
        // flag and pending point into the manager, so they may only be touched while it still
        // exists.
        if (!owner) return;
        *flag = false;
        // After a normal end this is already empty. When the routine is stopped early, it drops
        // the waiting request so that a later build does not pick it up.
        pending->reset();
    }
};

} // namespace

engine::Object* LevelMgr::Place(const Level& chosen, std::string* error) {
    engine::World& world = *GetWorld();
    if (chosen.levelFile.empty()) return world.Instantiate(*chosen.GetObject(), levelParent.Get());
    // Built as a template and copied, as every template is, so the pieces wake up
    // with their fields set; the template goes once the copy stands.
    engine::Object* full = world.CreateTemplate(chosen.GetObject()->name);
    engine::Object* made = nullptr;
    if (LevelFile::BuildFromFile(chosen.levelFile, *full, error)) made = world.Instantiate(*full, levelParent.Get());
    world.DestroyImmediate(full);
    return made;
}

// The test level wins over the specific start index, which wins over the ordinary order. With
// start index 4 and three Levels, a count of 1 gives entry (1 + 4) mod 3 = 2. Returns null when
// the needed list is too short.
Level* LevelMgr::ChooseLevel(std::int64_t n) const {
    if (runTestLevel) return testLevel.Get();
    if (n < 0) n = 0;
    if (startFromSpecificLevelIndex) {
        if (Levels.empty()) return nullptr;
        return Levels[Wrap(n, startSpecificLevelIndex, Levels.size())].Get();
    }
    // Counts 0 and 1 play the introductory levels. From 2 on the looped list repeats: with three
    // entries, counts 2, 3, 4 and 5 give entries 0, 1, 2 and 0.
    if (n < 2) return static_cast<std::size_t>(n) < Levels.size() ? Levels[static_cast<std::size_t>(n)].Get() : nullptr;
    if (LoopedLevels.empty()) return nullptr;
    return LoopedLevels[Wrap(n, -2, LoopedLevels.size())].Get();
}

int LevelMgr::BackgroundVariantIndex(std::int64_t n) {
    if (n <= 0) return 0;
    // A cycle of five: counts 1, 2 and 3 give variant 2, count 4 gives 1, count 5 gives 0, and
    // count 6 starts again with 2.
    const std::int64_t m = Wrap(n, 1, 5);
    if (m == 0) return 1;
    if (m == 1) return 0;
    return 2;
}

bool LevelMgr::IsKeyLevel(std::int64_t n) {
    // The count starts at 0, so n + 1 is the level's ordinal. A frequency of 3 would make counts
    // 2, 5 and 8 key levels. The first level is excluded whatever the frequency.
    return n >= 1 && Wrap(n, 1, static_cast<std::size_t>(Storage::KEYS_LEVEL_FREQUENCY)) == 0;
}

std::int64_t LevelMgr::BuildLevelTotal() {
    const std::int64_t n = Storage::LevelTotal.Value();
    if (n >= 0) return n;
    // Logged once per manager, as each build asks again. The saved value itself is not corrected.
    if (!negativeTotalLogged_) {
        negativeTotalLogged_ = true;
        engine::Log::Error("Saved level count " + std::to_string(n) + " is negative; playing it as 0");
    }
    return 0;
}

// Any count other than 1 or 2 gets the three-lane list, so lanes[0] exists even for an odd count.
// The lists are static, so BuildCr can hold the reference across its waits.
const std::vector<float>& LevelMgr::LanePositions(int numOfPlayers) {
    if (numOfPlayers == 2) return X_POSITIONS_2_PLAYERS;
    if (numOfPlayers == 1) return X_POSITIONS_1_PLAYER;
    return X_POSITIONS_3_PLAYERS;
}

void LevelMgr::PlaceKey(Level& level) {
    std::vector<BalloonPile*> piles = level.GetObject()->GetComponentsInChildren<BalloonPile>();
    if (piles.empty() || !keyCollectiblePrefab) return;
    BalloonPile* first = piles.front();
    engine::Object* key = GetWorld()->Instantiate(*keyCollectiblePrefab, level.transform());
    // A pile at (0, 1, 40) puts the key at (0, 1.3, 38.5). The pile is then switched off, not
    // destroyed.
    key->transform()->SetPosition(first->transform()->Position() + kKeyOffset);
    first->GetObject()->SetActive(false);
}

void LevelMgr::PlaceRacer(engine::Transform* racer, const Level& level, float laneX) {
    if (racer == nullptr) return;
    // The world height is set first, and the local position below then keeps the resulting local y
    // while fixing x and z. In the other order, a rotated parent could let the world move disturb
    // the lane position.
    if (level.playerStartingYTransform) {
        glm::vec3 p = racer->Position();
        p.y = level.playerStartingYTransform->Position().y;
        racer->SetPosition(p);
    }
    racer->SetLocalPosition({laneX, racer->LocalPosition().y, 0.0f});
}

// Writes into the shared materials, so the colours stay until another build changes them.
void LevelMgr::ColourWorld(const Const::BGVariant& v) {
    const Const::MaterialsRecord& m = Const::Materials();
    if (m.water) m.water->SetColor("_Color", v.waterColor);
    if (m.bgGradientMat) {
        m.bgGradientMat->SetColor("_Color", v.bgGradient1);
        m.bgGradientMat->SetColor("_Color2", v.bgGradient2);
    }
    if (m.ground) m.ground->SetColor("_Color", v.ground);
}

void LevelMgr::BuildLanes(Level& level, const Const::BGVariant& variant) {
    // Collected once: the copies made below are never copied again.
    const std::vector<Clonable*> sources = level.GetObject()->GetComponentsInChildren<Clonable>();
    std::vector<engine::Ref<Clonable>> elements(sources.begin(), sources.end());
    for (auto& e : elements)
        if (e) SetPileMaterial(*e->GetObject(), variant.balloonMaterials, 0);
    // The originals serve as lane 0. With three players, copies 1 and 2 land 3.5 and 7 units along
    // the clone direction and take materials 1 and 2.
    for (int i = 1; i < level.NumOfPlayers; ++i) {
        for (auto& e : elements) {
            if (!e) continue;
            engine::Object* copy = GetWorld()->Instantiate(*e->GetObject(), level.transform());
            copy->transform()->SetLocalPosition(e->transform()->LocalPosition());
            copy->transform()->SetPosition(copy->transform()->Position() +
                                           e->GetCloneDirectionVector() * (static_cast<float>(i) * kLaneSpacing));
            SetPileMaterial(*copy, variant.balloonMaterials, static_cast<std::size_t>(i));
        }
    }
}

engine::Routine LevelMgr::LoadLevelCr(bool secret) {
    if (building_) {
        // Interleaving two builds would destroy and place racers on half-built levels.
        pending_ = secret;
        co_return;
    }
    building_ = true;
    // Lives in the coroutine's frame, so its destructor runs when the routine returns or is
    // stopped.
    const BuildingFlag flag{this, &building_, &pending_};
    co_await BuildCr(secret);
    while (pending_) {
        const bool next = *pending_;
        // Cleared before the build starts, so a request arriving during that build is kept for the
        // next round.
        pending_.reset();
        co_await BuildCr(next);
    }
}

engine::Routine LevelMgr::BuildCr(bool secret) {
    ++buildCount_;
    if (overrideLevelTotal) Storage::LevelTotal.SetValue(levelTotalOverride);
    if (ScreenLoadTransition* cover = ScreenLoadTransition::Instance()) {
        if (firstLoad) cover->ShowImmediately();
        else cover->Show();
    }
    co_await engine::Seconds(0.1f);
    co_await engine::EndOfFrame();

    // Tear down the old level and bring in the new one.
    if (CurrentLevel) engine::Destroy(CurrentLevel->GetObject());
    CurrentLevel.Reset();
    if (backdropHiddenBySecret_) {
        if (BGParent) BGParent->SetActive(true);
        backdropHiddenBySecret_ = false;
    }
    PlayerController* player = PlayerController::Instance();
    EnemyController* rivals[2] = {enemyController1.Get(), enemyController2.Get()};
    if (player != nullptr) player->transform()->SetPosition(kParkingPosition);
    for (EnemyController* r : rivals)
        if (r != nullptr) r->transform()->SetPosition(kParkingPosition);

    const std::int64_t n = BuildLevelTotal();
    Level* chosen = ChooseLevel(n);
    HD_ASSERT(chosen != nullptr, "the level lists need two introductory levels and one looped level");
    if (chosen == nullptr) {
        engine::Log::Error("No level template for level total " + std::to_string(n) +
                           " (the level lists need two introductory levels and one looped level)");
        if (ScreenLoadTransition* cover = ScreenLoadTransition::Instance()) cover->Hide();
        co_return;
    }
    std::string error;
    engine::Object* made = Place(*chosen, &error);
    if (made == nullptr) {
        // A level file is checked when it is played; a bad one (the level checker
        // would have said so) is reported and leaves the screen covered, not a broken level.
        // Nothing can be played without it: the run ends, with the file's fault on
        // stderr and the program's exit code (see LevelBuildFailed).
        engine::Log::Error("The level could not be built: " + error);
        LevelBuildFailed() = true;
        engine::Application::quitRequested() = true;
        if (ScreenLoadTransition* cover = ScreenLoadTransition::Instance()) cover->Hide();
        co_return;
    }
    engine::Ref<Level> level = made->GetComponent<Level>();
    CurrentLevel = level;
    if (secret && BGParent) {
        BGParent->SetActive(false);
        backdropHiddenBySecret_ = true;
    }
    const std::vector<float>& lanes = LanePositions(level->NumOfPlayers);
    if (IsKeyLevel(n)) PlaceKey(*level);
    if (level->finish) level->finish->GetObject()->SetActive(false);
    if (player != nullptr) {
        track::SetEnabled(player->splineController, true);
        track::Attach(player->splineController, level->spline);
    }
    for (EnemyController* r : rivals) {
        if (r == nullptr) continue;
        track::SetEnabled(r->splineController, true);
        track::Attach(r->splineController, level->spline);
    }
    co_await engine::EndOfFrame();
    if (!level) co_return;

    // Put the racers on the new track; the followers have taken it by now.
    auto onTrack = [](const track::FollowerRef& follower, engine::Transform* racer) {
        track::SetDistance(follower, kStartDistance);
        if (racer != nullptr) racer->SetLocalPosition({0.0f, racer->LocalPosition().y, 0.0f});
    };
    player = PlayerController::Instance();
    if (player != nullptr) onTrack(player->splineController, player->transform());
    for (EnemyController* r : {enemyController1.Get(), enemyController2.Get()})
        if (r != nullptr) onTrack(r->splineController, r->transform());
    co_await engine::EndOfFrame();
    if (!level) co_return;

    // Place, colour and announce.
    if (level->finish) level->finish->GetObject()->SetActive(true);
    player = PlayerController::Instance();
    if (player != nullptr) {
        PlaceRacer(player->transform(), *level, lanes[0]);
        player->ResetState();
    }
    EnemyController* rival1 = enemyController1.Get();
    EnemyController* rival2 = enemyController2.Get();
    if (level->NumOfPlayers > 1 && rival1 != nullptr) {
        PlaceRacer(rival1->transform(), *level, lanes[1]);
        rival1->ResetState();
    }
    if (level->NumOfPlayers > 2 && rival2 != nullptr) {
        PlaceRacer(rival2->transform(), *level, lanes[2]);
        rival2->ResetState();
    }
    for (EnemyController* r : {rival1, rival2})
        if (r != nullptr && r->enemyPumpController) r->enemyPumpController->SetAmount(0.1f);

    CurrentBGVariantIndex = BackgroundVariantIndex(n);
    const auto& variants = Const::Colors().bgVariants;
    if (static_cast<std::size_t>(CurrentBGVariantIndex) < variants.size()) {
        CurrentBGVariant = variants[static_cast<std::size_t>(CurrentBGVariantIndex)];
        ColourWorld(CurrentBGVariant);
    }
    if (rival1 != nullptr) rival1->GetObject()->SetActive(level->NumOfPlayers >= 2);
    if (rival2 != nullptr) rival2->GetObject()->SetActive(level->NumOfPlayers >= 3);
    if (player != nullptr) SetBodyMaterial(player->bodyMeshRenderer.Get(), CurrentBGVariant.bodyMaterials, 0);
    if (rival1 != nullptr) SetBodyMaterial(rival1->bodyMeshRenderer.Get(), CurrentBGVariant.bodyMaterials, 1);
    if (rival2 != nullptr) SetBodyMaterial(rival2->bodyMeshRenderer.Get(), CurrentBGVariant.bodyMaterials, 2);
    BuildLanes(*level, CurrentBGVariant);

    if (player != nullptr) player->StartingAbsolutePos = track::Distance(player->splineController);
    for (EnemyController* r : {rival1, rival2})
        if (r != nullptr) r->StartingAbsolutePos = track::Distance(r->splineController);
    LastControlPointAbsolutePos = level->spline ? track::Length(level->spline) : LevelFile::TrackLength(level->trackPoints);

    GMgr::NoteHook("OnBeforeLevelLoaded");
    GMgr::OnBeforeLevelLoaded.Raise();
    GMgr::NoteHook("OnLevelLoaded");
    GMgr::OnLevelLoaded.Raise();
    GMgr::NoteHook("AfterLevelLoad");
    GMgr::AfterLevelLoad.Raise();
    firstLoad = false;
    co_await engine::EndOfFrame();
    ++buildsFinished_;
    // A waiting request builds next behind the same cover, so the level in between
    // is never uncovered.
    if (pending_) co_return;
    if (ScreenLoadTransition* cover = ScreenLoadTransition::Instance()) cover->Hide();
}

} // namespace game
