#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "../game/GameFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/LevelFile.h"
#include "game/LevelMgr.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "rivals/EnemyController.h"
#include "services/VibrationMgr.h"

namespace test {

// The main scene on a small level of our own: a straight road and only the pieces
// a test puts there. The racers stand at the start, the level's clock running.
class WorldFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A phone whose haptics play (Android has none), so the pieces' pulses show.
        engine::Application::platform() = engine::Platform::IPhone;
    }
    void TearDown() override {
        game::LevelMgr::CommandLine() = {};
        GameFixture::TearDown();
    }

    // Registers a level from its JSON text as "Levels/<name>" and plays it.
    void PlayLevel(const std::string& name, const std::string& json) {
        game::LevelData data;
        std::string error;
        ASSERT_TRUE(game::LevelFile::Parse(nlohmann::json::parse(json), name + ".json", &data, &error)) << error;
        engine::Assets::Register("Levels/" + name, [data](engine::Object& root) { game::LevelFile::Build(data, root); });
        game::LevelMgr::CommandLine().testLevel = name;
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        player_ = game::PlayerController::Instance();
        ASSERT_NE(player_, nullptr);
        ASSERT_TRUE(game::LevelMgr::Instance()->CurrentLevel);
        game::VibrationMgr::ClearRecorded();
    }
    void PlayEmptyLevel(int players = 1) {
        PlayLevel("world_empty_" + std::to_string(players),
                  R"({ "players": )" + std::to_string(players) + R"(, "track": [[0, 0, 0], [0, 0, 200]] })");
    }

    // A piece of the level, placed with its origin at `at`.
    engine::Object* Place(const std::string& piece, const glm::vec3& at) {
        engine::Object* o =
            engine::Assets::Instantiate("Pieces/" + piece, game::LevelMgr::Instance()->CurrentLevel->transform());
        EXPECT_NE(o, nullptr) << piece;
        if (o != nullptr) o->transform()->SetPosition(at);
        return o;
    }
    // Where a piece stands so that the racer is inside its volume.
    static glm::vec3 Feet(const engine::Component* racer) { return racer->transform()->Position(); }
    static void MoveAway(engine::Object* o) { o->transform()->SetPosition({500, -500, 500}); }

    game::EnemyController* Rival(int i) const {
        game::LevelMgr* lm = game::LevelMgr::Instance();
        return i == 0 ? lm->enemyController1.Get() : lm->enemyController2.Get();
    }
    static int Pulses(game::VibrationType type) {
        int n = 0;
        for (const auto& p : game::VibrationMgr::Recorded())
            if (!p.transient && p.type == type) ++n;
        return n;
    }
    float Fill() const { return game::PumpController::Instance()->Amount(); }

    game::PlayerController* player_ = nullptr;
};

} // namespace test
