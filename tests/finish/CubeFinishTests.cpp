/*
 * Checks the cube finish from the fan to the win, then the rainbow material and the level file
 * fields that set the finish up. In the main scene the player runs into the fan, the balloon count
 * picks a cube in the row, the cube's multiplier sets the flight time, and landing starts the
 * dance, the confetti and the win. CubeFinish loads a fresh level with PlayCubeLevel before
 * RunIntoTheFan and UntilArrival, which must be called in that order. The rainbow tests need only
 * a world and a material, and the file tests only the parser.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "../world/WorldFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "finish/AB34Finish.h"
#include "finish/FinishCubeRainbowAnimator.h"
#include "finish/FinishTrigger.h"
#include "finish/NewFinishCube.h"
#include "finish/NewFinishFlyTrigger.h"
#include "game/LevelFile.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"

namespace test {
namespace {

using game::AB34Finish;
using game::NewFinishCube;
using game::NewFinishFlyTrigger;

constexpr float kDt = 1.0f / 60.0f;

// The main scene on a short straight level that ends in the cube finish: the fan
// stands 12 units ahead of the racers' start.
class CubeFinish : public WorldFixture {
protected:
    // The level is written as text with the cube and player counts put in, and both counts go into
    // its name so that different levels do not share one. cubes has to be a number the parser
    // accepts, 27 to 97.
    void PlayCubeLevel(int cubes, int players = 1) {
        PlayLevel("cube_finish_" + std::to_string(cubes) + "_" + std::to_string(players),
                  R"({ "players": )" + std::to_string(players) +
                      R"(, "track": [[0, 0, 0], [0, 0, 80]], "finish": { "distance": 20, "type": "cube", "cubes": )" +
                      std::to_string(cubes) + " } }");
        // A failed ASSERT inside PlayLevel only leaves PlayLevel. Without this check the code
        // would go on to use a current level that may not exist.
        if (HasFatalFailure()) return;
        engine::Object* level = game::LevelMgr::Instance()->CurrentLevel->GetObject();
        row_ = level->GetComponentInChildren<AB34Finish>(true);
        fan_ = level->GetComponentInChildren<NewFinishFlyTrigger>(true);
        ASSERT_NE(row_, nullptr);
        ASSERT_NE(fan_, nullptr);
        // UntilArrival waits for the first arrival sound on record. One left over from an earlier
        // level, as in a test that plays several, would end that wait at once.
        game::AudioManager::ClearRequests();
    }
    void Tap() {
        engine::Input::QueueTouchDown(0, {540, 800});
        // Press and release are queued on either side of a frame, so the game sees the finger down
        // before it goes up.
        Frames(1);
        engine::Input::QueueTouchUp(0, {540, 800});
        Frames(1);
    }
    // Begins the level and runs until the fan has lifted the character; the frames taken.
    int RunIntoTheFan() {
        Tap();
        int n = 0;
        // 600 frames are ten seconds; a fan that is not reached then fails the expectation below
        // instead of hanging the test.
        while (!fan_->Activated && n < 600) {
            Frames(1);
            ++n;
        }
        EXPECT_TRUE(fan_->Activated);
        return n;
    }
    // Frames until the arrival sound, which the flight plays when it is over.
    int UntilArrival(int max = 600) {
        int n = 0;
        // Counts frames from the moment of the call, so it measures the flight only when called
        // straight after RunIntoTheFan. If the sound does not come, the result is max.
        while (game::AudioManager::RequestCount(game::FxType::PROGRESSION_NEW_WORLD_UNLOCKED) == 0 && n < max) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // Does not check the index, which has to be below the number of cubes the level was given.
    NewFinishCube& Cube(int i) { return *row_->finishCubes[static_cast<std::size_t>(i)]; }
    // Positions in the row's own axes, with z along the row, y up and x across it, so the checks
    // hold wherever the track has put the finish.
    glm::vec3 InRow(const engine::Transform* t) const { return row_->ToRow(t->Position()); }

    AB34Finish* row_ = nullptr;
    NewFinishFlyTrigger* fan_ = nullptr;
};

TEST_F(CubeFinish, TheRowCountsUpByATenthAndCyclesTheCubeColours) {
    PlayCubeLevel(97);
    ASSERT_EQ(row_->finishCubes.size(), 97u);
    const auto& colours = game::Const::Materials().newFinishCubes;
    ASSERT_FALSE(colours.empty());
    const struct {
        int cube;
        const char* label;
    } cases[] = {{0, "x1.0"}, {1, "x1.1"}, {12, "x2.2"}, {19, "x2.9"}, {26, "x3.6"}, {96, "x10.6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NewFinishCube& cube = Cube(c.cube);
        EXPECT_NEAR(cube.Multiplier, 1.0f + 0.1f * static_cast<float>(c.cube), 1e-5f);
        ASSERT_FALSE(cube.faceLabels.empty());
        for (const auto& face : cube.faceLabels) EXPECT_EQ(face->text, c.label);
        EXPECT_EQ(cube.multiplierText->text, c.label);
        EXPECT_FALSE(cube.multiplierText->GetObject()->ActiveSelf());
        // The colours repeat along the row: cube i takes colour i modulo the number of colours,
        // which is read from the configuration and not assumed here.
        EXPECT_EQ(cube.meshRenderer->sharedMaterial(), colours[static_cast<std::size_t>(c.cube) % colours.size()].Get());
        EXPECT_EQ(cube.ab34Finish.Get(), row_);
    }
    // Each cube stands a step above and beyond the one before it.
    for (int i = 1; i < 97; ++i) {
        const glm::vec3 a = InRow(Cube(i - 1).transform()), b = InRow(Cube(i).transform());
        ASSERT_GT(b.z, a.z);
        ASSERT_GT(b.y, a.y);
        ASSERT_NEAR(b.x, 0.0f, 1e-4f);
    }
}

TEST_F(CubeFinish, TheBalloonCountPicksTheCubeAndTheCubeTheFlightTime) {
    PlayCubeLevel(97);
    struct Case {
        int balloons;
        int cube;
        float flight;
    };
    // No cube below 12 or above 96 is chosen: 0 to 13 balloons share cube 12 and 200 end on 96.
    // Between these the cube rises with the count, as with 24 balloons for cube 19. Its
    // multiplier, 1 + 1.9 = 2.9, then gives the 2.5 s flight.
    const Case cases[] = {{0, 12, 2.0f},  {12, 12, 2.0f}, {13, 12, 2.0f}, {24, 19, 2.5f},
                          {30, 22, 2.5f}, {36, 26, 3.0f}, {200, 96, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balloons << " balloons");
        player_->CollectedBalloonsOnNewAB34 = c.balloons;
        // Without this, the message of an earlier case with the same cube would satisfy the log
        // check.
        engine::Log::ClearCaptured();
        NewFinishCube* target = row_->GetTargetCube();
        ASSERT_EQ(row_->IndexOf(target), c.cube);
        EXPECT_TRUE(engine::Log::Contains("CubeToSelect: " + std::to_string(c.cube)));
        EXPECT_FLOAT_EQ(NewFinishFlyTrigger::FlightTime(target->Multiplier), c.flight);
    }
    // The thresholds sit on the cubes' own numbers: x2.6 and x3.5 are not above them.
    const struct {
        // Cube 16 is x2.6 and cube 25 is x3.5; the longer flight starts one cube further on, at
        // x2.7 and x3.6.
        int cube;
        float flight;
    } edges[] = {{15, 2.0f}, {16, 2.0f}, {17, 2.5f}, {25, 2.5f}, {26, 3.0f}};
    for (const auto& e : edges) {
        SCOPED_TRACE(NewFinishCube::Label(Cube(e.cube).Multiplier));
        EXPECT_FLOAT_EQ(NewFinishFlyTrigger::FlightTime(Cube(e.cube).Multiplier), e.flight);
    }
}

TEST(CubeChoice, AShortRowEndsTheLongestFlightsOnItsLastCube) {
    // The second argument is the number of cubes in the row. The result is held to its last index,
    // so 27 cubes give 26 at most, while 200 cubes still give 96. A negative balloon count is
    // treated like none and gives 12.
    EXPECT_EQ(AB34Finish::TargetIndexFor(200, 97), 96);
    EXPECT_EQ(AB34Finish::TargetIndexFor(200, 200), 96);
    EXPECT_EQ(AB34Finish::TargetIndexFor(200, 27), 26);
    EXPECT_EQ(AB34Finish::TargetIndexFor(36, 27), 26);
    EXPECT_EQ(AB34Finish::TargetIndexFor(-5, 27), 12);
}

TEST_F(CubeFinish, TheFanFliesTheCharacterToItsCubeInTheCubesTimeAndTheDropAfter) {
    struct Case {
        int balloons;
        int cube;
        // 0.6 s more than the flight time of the cube: 2.0 + 0.6 = 2.6 for cube 12.
        float seconds; // flight and drop
    };
    for (const Case c : {Case{0, 12, 2.6f}, Case{24, 19, 3.1f}, Case{36, 26, 3.6f}}) {
        SCOPED_TRACE(testing::Message() << c.balloons << " balloons");
        // A new level for each case, because a fan or row that has been activated does not start
        // over.
        PlayCubeLevel(97);
        player_->CollectedBalloonsOnNewAB34 = c.balloons;
        RunIntoTheFan();
        EXPECT_TRUE(player_->IsFlyingOnFinish);
        EXPECT_FALSE(player_->MovementEnabled);
        const float rodeTo = player_->splineController->absolutePosition;
        const int frames = UntilArrival();
        // The tolerance of two and a half frames, about 0.04 s, allows for flight, drop and sound
        // each starting on a frame boundary.
        EXPECT_NEAR(static_cast<float>(frames) * kDt, c.seconds, 2.5f * kDt);
        // The track follower stood still; the character itself flew.
        EXPECT_FLOAT_EQ(player_->splineController->absolutePosition, rodeTo);
        const auto& sound = game::AudioManager::Recent(game::AudioManager::RecentCount() - 1);
        EXPECT_FLOAT_EQ(sound.pitch, 1.3f);
        EXPECT_EQ(row_->IndexOf(row_->LandedCube.Get()), c.cube);
        // Landing glides the last bit onto the top, begun as the cube's volume was entered.
        Frames(20);
        const glm::vec3 at = InRow(player_->transform()), cube = InRow(Cube(c.cube).transform());
        EXPECT_NEAR(at.z, cube.z, 1e-3f);
        // The character stands one unit above the cube's own position, which is the height of its
        // top.
        EXPECT_NEAR(at.y, cube.y + 1.0f, 1e-3f);
    }
}

TEST_F(CubeFinish, LandingStopsTheCharacterToDanceOnARainbowCubeAndWinsWithItsMultiplier) {
    PlayCubeLevel(27);
    RunIntoTheFan();
    auto* gm = game::GMgr::Instance();
    // Set after the run and before the landing, so that gems picked up on the way do not disturb
    // the sum checked at the end.
    gm->SetCollectedGems(16);
    const int wins = game::Storage::LevelTotal.Value();
    UntilArrival();
    ASSERT_TRUE(row_->Activated);
    NewFinishCube& cube = Cube(12);
    EXPECT_EQ(row_->LandedCube.Get(), &cube);
    EXPECT_EQ(cube.meshRenderer->sharedMaterial(), game::Const::Materials().finishCubeRainbow.Get());
    // Only the landed cube changes its material; its neighbour keeps the colour it was given.
    EXPECT_NE(Cube(11).meshRenderer->sharedMaterial(), game::Const::Materials().finishCubeRainbow.Get());
    const glm::vec3 top = InRow(cube.transform()) + glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(InRow(row_->confetti1->transform()).x, -2.75f, 1e-3f);
    EXPECT_NEAR(InRow(row_->confetti2->transform()).x, 2.75f, 1e-3f);
    for (const engine::ParticleSystem* ps : {row_->confetti1.Get(), row_->confetti2.Get()}) {
        EXPECT_NEAR(InRow(ps->transform()).y, top.y, 1e-3f);
        EXPECT_NEAR(InRow(ps->transform()).z, top.z, 1e-3f);
        EXPECT_TRUE(ps->IsAlive());
    }
    Frames(20); // the short move onto the middle of the cube
    EXPECT_NEAR(InRow(player_->transform()).x, 0.0f, 1e-3f);
    engine::Animator* animator = player_->Animator.Get();
    EXPECT_TRUE(animator->GetBool("Dance"));
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    // Turned round to face back down the row, towards the camera that filmed the flight.
    EXPECT_GT(glm::dot(animator->transform()->Forward(), -row_->transform()->Forward()), 0.999f);
    // Landing alone does not win: 20 frames after the arrival the level total is unchanged, and it
    // goes up only within the following second.
    EXPECT_EQ(game::Storage::LevelTotal.Value(), wins);

    Frames(static_cast<int>(1.0f / kDt)); // the finish trigger's moment
    EXPECT_EQ(gm->CollectedGems(), 35); // 16 x 2.2 = 35.2
    EXPECT_EQ(game::Storage::LevelTotal.Value(), wins + 1);
    EXPECT_EQ(CountHook("OnLevelWin"), 1u);
}

TEST_F(CubeFinish, ASecondLandingOnAnotherCubeChangesNothing) {
    PlayCubeLevel(27);
    RunIntoTheFan();
    game::GMgr::Instance()->SetCollectedGems(10);
    UntilArrival();
    ASSERT_EQ(row_->LandedCube.Get(), &Cube(12));
    engine::Material* before = Cube(20).meshRenderer->sharedMaterial();
    const glm::vec3 confetti = row_->confetti1->transform()->Position();
    // Put the character down on cube 20: its volume sees it, the row ignores it.
    engine::Tweens::Kill(player_->transform());
    player_->transform()->SetPosition(row_->ToWorld(InRow(Cube(20).transform()) + glm::vec3(0, 1, 0)));
    // Passes the new position on to the colliders before the frames run, so that the cube's volume
    // can notice the character.
    engine::Physics::SyncTransforms();
    Frames(3);
    // Calls the row directly with a third cube, so the rule is tested both through a trigger and
    // without one.
    row_->OnPlayerTriggered(&Cube(21));
    Frames(90);
    EXPECT_EQ(row_->LandedCube.Get(), &Cube(12));
    EXPECT_EQ(Cube(20).meshRenderer->sharedMaterial(), before);
    EXPECT_NE(Cube(21).meshRenderer->sharedMaterial(), game::Const::Materials().finishCubeRainbow.Get());
    EXPECT_EQ(row_->confetti1->transform()->Position(), confetti);
    // 10 x 2.2 = 22, applied once. Had cube 20, which is x3.0, counted as well, the result would
    // be 30 or 66. The 90 frames above reach past the win, so a second one would show.
    EXPECT_EQ(game::GMgr::Instance()->CollectedGems(), 22);
    EXPECT_EQ(CountHook("OnLevelWin"), 1u);
}

TEST_F(CubeFinish, RivalsRunThroughTheFanAndTheCubesWithoutUsingThemUp) {
    PlayCubeLevel(27, 3);
    engine::Collider& rival = *Rival(0)->GetComponent<engine::Collider>();
    // The triggers are called by hand because a rival need not reach the fan by itself within the
    // test.
    fan_->OnTriggerEnter(rival);
    Cube(12).OnTriggerEnter(rival);
    EXPECT_FALSE(fan_->Activated);
    EXPECT_FALSE(row_->Activated);
    EXPECT_FALSE(Rival(0)->IsFlyingOnFinish);
    RunIntoTheFan();
    UntilArrival();
    EXPECT_EQ(row_->LandedCube.Get(), &Cube(12));
}

TEST_F(CubeFinish, TheFanTurnsTwoFullCirclesASecond) {
    PlayCubeLevel(27);
    engine::Transform* rotor = fan_->fanObject->transform();
    const glm::vec3 before = rotor->Forward();
    Frames(15); // a quarter of a second: half a turn
    // Two turns a second are 720 degrees, so 15 frames make 180 and the direction is reversed. Six
    // turns a second would pass this check as well, with 540 degrees.
    EXPECT_NEAR(glm::dot(rotor->Forward(), before), -1.0f, 1e-3f);
    Frames(8); // a further 96 degrees
    // 8 frames add 96 degrees, 276 in all, whose cosine is about 0.105. Together with the half
    // turn this pins down the speed, though not the sense of rotation.
    EXPECT_NEAR(glm::dot(rotor->Forward(), before), std::cos(glm::radians(276.0f)), 1e-3f);
}

// --- The rainbow ------------------------------------------------------------------

class Rainbow : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<engine::World>();
        // The world owns the material; material_ is only a pointer into it and is valid as long as
        // world_ is.
        material_ = world_->AddAsset(std::make_unique<engine::Material>("Rainbow"));
        rainbow_ = world_->CreateObject("Rainbow")->AddComponent<game::FinishCubeRainbowAnimator>();
        rainbow_->rainbowCubeMaterial = material_;
        rainbow_->colors = {kRed, kGreen, kBlue};
        rainbow_->changeSpeed = 2.0f; // half a second per colour
    }
    glm::vec4 Colour() const { return material_->GetColor("_Color"); }
    // At the default 0.05 s and a changeSpeed of 2, one step moves the blend on by a tenth.
    void Step(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    static void ExpectColour(const glm::vec4& got, const glm::vec4& want) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "channel " << i;
    }

    static constexpr glm::vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
    std::unique_ptr<engine::World> world_;
    engine::Material* material_ = nullptr;
    game::FinishCubeRainbowAnimator* rainbow_ = nullptr;
};

TEST_F(Rainbow, BlendsIntoEachColourInTurnAndStartsOverAfterTheLast) {
    Step(1);
    // The first change: from the starting white towards red, a tenth of the way.
    ExpectColour(Colour(), glm::mix(kWhite, kRed, 0.1f));
    // index already points to the colour after the one being blended in, so it is 1 while red is
    // the target.
    EXPECT_EQ(rainbow_->index, 1);
    Step(4);
    ExpectColour(Colour(), glm::mix(kWhite, kRed, 0.5f));
    // Red and green come a second time so that the step from the last colour back to the first is
    // covered.
    const std::vector<glm::vec4> order = {kRed, kGreen, kBlue, kRed, kGreen};
    for (std::size_t i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        // The loop below ends on the frame that changes the index, and that frame has already
        // blended a tenth. Four more steps therefore make 0.5, not 0.4.
        const int changes = rainbow_->index;
        // Run to the frame that starts the next colour, then half way into it.
        while (rainbow_->index == changes) Step(1);
        ExpectColour(rainbow_->currentColor, order[i - 1]);
        ExpectColour(rainbow_->targetColor, order[i]);
        Step(4);
        ExpectColour(Colour(), glm::mix(order[i - 1], order[i], 0.5f));
    }
}

TEST_F(Rainbow, ALongFrameStopsOnTheTargetColourRatherThanPastIt) {
    Step(1);
    rainbow_->nextColorChange = 1e9f; // hold this colour: the blend runs on to 1.3
    // 0.1 from the first step plus 2 x 0.3 x 2 = 1.2 makes 1.3. Unlimited, the green channel would
    // go from 1 to 1 - 1.3 = -0.3 instead of stopping at 0.
    Step(2, 0.3f);
    ExpectColour(Colour(), kRed);
}

// --- Level files --------------------------------------------------------------------

std::string ParseError(const std::string& finish) {
    // Returns one string for either outcome, the type and cube count on success or the parser's
    // message on failure, so that a single comparison covers both kinds of case.
    game::LevelData d;
    std::string error;
    std::string inner = finish;
    // Puts a distance right after the opening brace, so the cases need to name only the fields
    // they are about.
    inner.insert(1, R"( "distance": 50,)");
    // An empty object is left with a comma before its closing brace, which is not valid JSON; it
    // is taken out here.
    if (inner.find(", }") != std::string::npos) inner.replace(inner.find(", }"), 3, " }");
    const std::string doc = R"({ "track": [[0, 0, 0], [0, 0, 100]], "finish": )" + inner + " }";
    if (game::LevelFile::Parse(nlohmann::json::parse(doc), "f.json", &d, &error)) {
        return d.finishType + " " + std::to_string(d.finishCubes);
    }
    return error;
}

TEST(CubeFinishLevelFile, TheTypeAndTheCubeCountAreReadOrRefusedClearly) {
    // Without a type the finish is sky, and without a count it has 27 cubes. Both ends of the
    // range are tried from outside, 26 and 98. At 27 the row just reaches index 26, x3.6, the
    // first cube with the longest flight; at 97 it reaches 96, the furthest cube chosen. The type
    // is case-sensitive, and fields belonging to the other type are refused, not ignored.
    const struct {
        const char* finish;
        const char* result;
    } cases[] = {
        {R"({ })", "sky 27"},
        {R"({ "type": "sky" })", "sky 27"},
        {R"({ "type": "cube" })", "cube 27"},
        {R"({ "type": "cube", "cubes": 97 })", "cube 97"},
        {R"({ "type": "cube", "cubes": 26 })",
         "f.json: field 'finish.cubes': expected a whole number of cubes from 27 to 97, not 26"},
        {R"({ "type": "cube", "cubes": 98 })",
         "f.json: field 'finish.cubes': expected a whole number of cubes from 27 to 97, not 98"},
        {R"({ "type": "cube", "cubes": 30.5 })",
         "f.json: field 'finish.cubes': expected a whole number of cubes from 27 to 97, not 30.5"},
        {R"({ "cubes": 40 })", "f.json: field 'finish.cubes': expected no cube count on a finish whose type is not \"cube\""},
        {R"({ "type": "Cube" })", "f.json: field 'finish.type': expected \"sky\" or \"cube\", not \"Cube\""},
        {R"({ "type": 1 })", "f.json: field 'finish.type': expected \"sky\" or \"cube\", not 1"},
        {R"({ "type": "cube", "multipliers": 8 })",
         "f.json: field 'finish.multipliers': expected no multiplier blocks on a finish whose type is \"cube\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseError(c.finish), c.result) << c.finish;
}

} // namespace
} // namespace test
