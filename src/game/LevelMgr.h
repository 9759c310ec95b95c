#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Level.h"
#include "persistence/Const.h"
#include "persistence/SceneSingleton.h"
#include "rivals/EnemyController.h"

namespace game {

// Builds the playable level: chooses the template from the saved level count, puts
// the player and the rivals side by side on its track, places the key, clones the
// lane elements per racer, colours the world and announces the loaded level. The
// build runs over several frames behind the screen cover, so that destroying the old
// level, attaching the racers and placing them happen on separate frames.
class LevelMgr : public engine::Behaviour<LevelMgr, SceneSingleton<LevelMgr>> {
public:
    std::vector<engine::Ref<Level>> Levels;
    std::vector<engine::Ref<Level>> LoopedLevels;
    engine::Ref<engine::Transform> levelParent;
    engine::Ref<Level> CurrentLevel;
    engine::Ref<engine::Object> BGParent;
    engine::Ref<engine::Object> keyCollectiblePrefab;
    engine::Ref<EnemyController> enemyController1;
    engine::Ref<EnemyController> enemyController2;

    static inline const std::vector<float> X_POSITIONS_1_PLAYER{0.0f};
    static inline const std::vector<float> X_POSITIONS_2_PLAYERS{1.5f, -1.5f};
    static inline const std::vector<float> X_POSITIONS_3_PLAYERS{3.5f, 0.0f, -3.5f};
    // Lane copies sit this far apart along their clone direction.
    static constexpr float kLaneSpacing = 3.5f;
    // Where the key sits relative to the balloon pile it replaces.
    static constexpr glm::vec3 kKeyOffset{0.0f, 0.3f, -1.5f};
    // The racers wait here, out of sight, while the old level goes and the new one comes.
    static constexpr glm::vec3 kParkingPosition{99999.0f, 99999.0f, 99999.0f};
    // Distance along the new track at which the racers are put on it.
    static constexpr float kStartDistance = 10.0f;

    bool firstLoad = true;
    Const::BGVariant CurrentBGVariant;
    int CurrentBGVariantIndex = 0;
    float LastControlPointAbsolutePos = 0;

    // Developer options (off in a normal build; the command line can set them).
    bool runTestLevel = false;
    engine::Ref<Level> testLevel;
    bool startFromSpecificLevelIndex = false;
    int startSpecificLevelIndex = 0;
    bool overrideLevelTotal = false;
    int levelTotalOverride = 0;

    struct DeveloperOptions {
        std::string testLevel; // template name under "Levels/"
        std::optional<int> startSpecificLevelIndex;
        std::optional<int> levelTotalOverride;
    };
    // Set by the command line before the main scene loads; applied in Awake.
    static DeveloperOptions& CommandLine();

    void Awake() override;

    // Both start a build of the level that the saved level count names: at start-up,
    // and after a win has raised the count.
    void LoadLevel();
    void LoadNextLevel();
    // The build itself, also started directly on this component (retry and skip).
    // A secret build hides the ordinary backdrop (BGParent) while its level stands;
    // the next ordinary build shows it again. One build runs at a time: a request
    // made while one runs waits for it, and of several waiting the last one wins.
    engine::Routine LoadLevelCr(bool secret);

    // The rules of the build, on their own so they can be checked. The counts are
    // 64-bit so that no saved or developer value can overflow in them.
    Level* ChooseLevel(std::int64_t levelTotal) const;
    // A copy of the chosen template under levelParent; a listed level's file is read
    // and built here, when it is played. nullptr (and error) for a bad file.
    engine::Object* Place(const Level& chosen, std::string* error);
    // Set when a listed level's file turned out bad as it was built; the program then
    // ends as a failed start does (exit code 4).
    static bool& LevelBuildFailed() {
        static bool failed = false;
        return failed;
    }
    static int BackgroundVariantIndex(std::int64_t levelTotal);
    static bool IsKeyLevel(std::int64_t levelTotal);
    static const std::vector<float>& LanePositions(int numOfPlayers);

    // Builds started and builds finished (a waiting request only counts once it runs).
    int BuildCount() const { return buildCount_; }
    int BuildsFinished() const { return buildsFinished_; }
    bool Building() const { return building_; }
    // The secret flag of the request waiting for the running build, if any.
    std::optional<bool> PendingBuild() const { return pending_; }

private:
    engine::Routine BuildCr(bool secret);
    // The level count the build works from: a negative saved count is played as 0.
    std::int64_t BuildLevelTotal();
    void PlaceKey(Level& level);
    void PlaceRacer(engine::Transform* racer, const Level& level, float laneX);
    void ColourWorld(const Const::BGVariant& variant);
    void BuildLanes(Level& level, const Const::BGVariant& variant);
    int buildCount_ = 0;
    int buildsFinished_ = 0;
    bool building_ = false;
    std::optional<bool> pending_;
    bool backdropHiddenBySecret_ = false;
    bool negativeTotalLogged_ = false;
};

} // namespace game
