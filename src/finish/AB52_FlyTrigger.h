#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "player/ColorGradient.h"

namespace game {

class AB52Finish;
class FinishEntryCanvas;
class FinishFlyButton;
class PlayerController;

// The sky finish's flight. Its height is planned at the launch from the level, the
// balloon upgrade and the balloons won on the run-up; the character then hops onto
// the spring platform, is shot up while the HUD's side panel measures the climb
// against the best, pops at the top and the level is won a moment later.
class AB52_FlyTrigger : public engine::Behaviour<AB52_FlyTrigger> {
public:
    enum class FlightState { Idle, Hop, Rise, Fall, DelayedWin, Won };

    // --- Tuning ---------------------------------------------------------------------
    static constexpr float kMultiplierShare = 0.6f;
    static constexpr float kBalloonsPerLevel = 20.0f;
    static constexpr float kBaseHeight = 50.0f;
    static constexpr float kSpread = 0.05f;
    // Below this planned height the sky keeps its near fog.
    static constexpr float kHighFlight = 300.0f;
    static constexpr glm::vec2 kLowFog{150.0f, 1200.0f};
    static constexpr glm::vec2 kHighFog{600.0f, 7000.0f};
    static constexpr float kFogTime = 5.0f;
    // The sky colour follows the height between these two.
    static constexpr float kSkyFrom = 300.0f;
    static constexpr float kSkyTo = 10000.0f;
    static constexpr float kHopHeight = 5.0f;
    static constexpr float kHopSideTime = 0.4f;
    static constexpr float kHopUpTime = 0.8f;
    static constexpr float kHopDownTime = 0.45f;
    static constexpr float kLaunchAt = 1.3f;
    static constexpr float kRiseShare = 0.8f;
    static constexpr float kRiseTimeShare = 0.7f;
    static constexpr float kBalloonEndScale = 0.4f;
    static constexpr float kFallDistance = 20.0f;
    static constexpr float kFallTime = 2.0f;
    // The pop comes half a second into the fall.
    static constexpr float kEndAfterTop = 0.5f;
    static constexpr float kPlatformRise = 4.0f;
    static constexpr float kSpringStretch = 85.0f;
    static constexpr float kLaunchTime = 0.35f;
    static constexpr float kWinDelay = 1.5f;
    static constexpr float kNewBestTime = 0.7f;
    // Where the top billboards are put around the planned top.
    static constexpr glm::vec2 kLastEntry{-5.0f, -2.0f};
    static constexpr glm::vec2 kSecondLastEntry{3.0f, 5.0f};
    static constexpr glm::vec2 kThirdLastEntry{5.0f, 10.0f};
    static constexpr float kThirdLastChance = 0.7f;
    static constexpr float kPopVolume = 0.35f;
    static constexpr float kBestPanelDrift = 0.3f;

    // --- Scene values -----------------------------------------------------------------
    engine::Ref<engine::Object> spring;
    engine::Ref<engine::Object> jumpPlatform;
    engine::Ref<AB52Finish> finish;
    engine::AnimationCurve jumpPlatformYCurve;
    ColorGradient CameraColorGradient;
    std::vector<engine::Ref<FinishEntryCanvas>> finishEntryCanvases;

    // --- State ------------------------------------------------------------------------
    bool Activated() const { return activated_; }
    float JumpStartY = 0;
    float DistanceTravelled = 0;
    bool SidePanelUpdate = false;
    float sidePanelHeight = 0;
    float halfSidePanelHeight = 0;
    engine::Ref<engine::ui::RectTransform> bestPanelRT;
    float bestPanelInitialPosY = 0;
    float previousBestDistance = 0;
    bool ColorBGColorUpdateActivated = false;
    bool ColorBGColorUpdate = false;
    std::vector<std::string> finishEntriesNicknames;

    // The plan of the flight, fixed at the launch.
    float FLY_DISTANCE = 0;
    float fogMin = 0;
    float fogMax = 0;
    float FlightDuration = 0;
    FlightState State() const { return state_; }
    // The best the flight set, if it set one.
    bool NewBestThisFlight() const { return newBest_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Fly(FinishFlyButton* button);
    void UpdateUIDistance();
    // The billboards hang in the sky above the finish. Seen from the start of the track
    // they are specks of text over the horizon, so they wait hidden until the player
    // reaches the finish entrance.
    void ShowEntries(bool on);

    // --- The rules, on their own ------------------------------------------------------
    static float BalloonCount(int collectedOnMultipliers, int levelTotal, int upgrades);
    static float DistanceFactor(int upgrades);
    // Before the random spread.
    static float PlannedDistance(float balloons, int upgrades) { return balloons * DistanceFactor(upgrades) + kBaseHeight; }
    static float DurationFor(float balloons);
    static glm::vec2 FogFor(float flyDistance);
    // "50.50m"
    static std::string Metres(float distance);
    static const char* StateName(FlightState state);
    // A flight above the stored best stores its whole metres; true when it did.
    static bool RecordBest(float travelled);
    // "NEW BEST!" over the height in yellow.
    static std::string NewBestText(float travelled);

private:
    void Hop(PlayerController& player, float y0);
    void LaunchStep();
    void PanelStep();
    void EndStep();
    void RaiseTopEntries(float top);
    void FollowBalloonLine(PlayerController& player);
    void UpdateSkyColour(float y);
    void UpdateSidePanel();
    engine::Routine DelayWin(float delay);

    bool activated_ = false;
    bool newBest_ = false;
    FlightState state_ = FlightState::Idle;
    glm::vec4 skyBefore_{0.0f};
    engine::Sequence flight_;
    engine::Tween fogStart_, fogEnd_;
};

} // namespace game
