/*
 * Plans and plays the sky finish's flight. Fly fixes the distance, duration and fog once, then Hop
 * builds one timed sequence whose callbacks move the state from Hop through Rise and Fall to
 * EndStep, which starts the delayed win. Tweens own the character's position throughout, while
 * Update follows its height to colour the sky, move the side panel and activate the billboards it
 * passes. SidePanelUpdate and ColorBGColorUpdate switch parts of that work on and off. OnDestroy
 * stops the tweens and restores the sky.
 */
#include "finish/AB52_FlyTrigger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camera/CameraTweens.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "finish/AB52Finish.h"
#include "finish/FinishEntryCanvas.h"
#include "finish/FinishFlyButton.h"
#include "game/GMgr.h"
#include "game/GamePool.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/UIMgr.h"
#include "util/Logs.h"
#include "util/MathUtils.h"

namespace game {
namespace {

engine::ui::RectTransform* RectOf(engine::Object* o) { return o != nullptr ? o->GetComponent<engine::ui::RectTransform>() : nullptr; }
engine::ui::RectTransform* RectOf(engine::Transform* t) { return t != nullptr ? RectOf(t->GetObject()) : nullptr; }

void SetActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

engine::Camera* MainCamera() {
    GMgr* gm = GMgr::Instance();
    return gm != nullptr ? gm->mainCamera.Get() : nullptr;
}

} // namespace

// Ten balloons from multipliers, level total 3 and 5 upgrades give 6 + 60 + 5 = 71.
float AB52_FlyTrigger::BalloonCount(int collectedOnMultipliers, int levelTotal, int upgrades) {
    return static_cast<float>(collectedOnMultipliers) * kMultiplierShare +
           static_cast<float>(static_cast<float>(levelTotal) * kBalloonsPerLevel + static_cast<float>(upgrades));
}

float AB52_FlyTrigger::DistanceFactor(int upgrades) {
    // A stronger balloon climbs further per balloon, in steps.
    struct Step {
        int below;
        float factor;
    };
    // Kept in ascending order because the first match wins. The bounds are exclusive: 4 upgrades
    // give 10, 5 give 12, and 100 or more fall through to 50.
    static constexpr Step kSteps[] = {{5, 10}, {15, 12}, {30, 15}, {50, 20}, {70, 30}, {100, 40}};
    for (const Step& s : kSteps)
        if (upgrades < s.below) return s.factor;
    return 50;
}

// The bounds belong to the longer flight: exactly 15 balloons take 4 seconds and exactly 30 take
// 5.
float AB52_FlyTrigger::DurationFor(float balloons) { return balloons < 15 ? 3.0f : balloons < 30 ? 4.0f : 5.0f; }

glm::vec2 AB52_FlyTrigger::FogFor(float flyDistance) { return flyDistance < kHighFlight ? kLowFog : kHighFog; }

std::string AB52_FlyTrigger::Metres(float distance) {
    // Large enough for any finite float: at most 39 digits, a sign, the point with two decimals,
    // the m and the terminator.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2fm", static_cast<double>(distance));
    return buf;
}

bool AB52_FlyTrigger::RecordBest(float travelled) {
    // Equalling the best is not enough. The fraction is cut on storing, so a flight of 50.5 is
    // kept as 50.
    if (!(travelled > static_cast<float>(Storage::SkyFinishBestScore.Value()))) return false;
    Storage::SkyFinishBestScore.Set(static_cast<int>(travelled));
    return true;
}

std::string AB52_FlyTrigger::NewBestText(float travelled) {
    return "NEW BEST!\n<color=#FAFF08>" + Metres(travelled) + "</color>";
}

const char* AB52_FlyTrigger::StateName(FlightState state) {
    switch (state) {
    case FlightState::Idle: return "idle";
    case FlightState::Hop: return "hop";
    case FlightState::Rise: return "rise";
    case FlightState::Fall: return "fall";
    case FlightState::DelayedWin: return "delayedWin";
    case FlightState::Won: return "won";
    }
    return "idle";
}

void AB52_FlyTrigger::Awake() {
    // The count is static and outlives a finish, so it is cleared here to keep an earlier level's
    // balloons out of this plan.
    AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(0);
    finishEntriesNicknames = Const::FixedValues().GenerateNicknames();
    const std::vector<std::string>& flags = Const::Sprites().flags;
    for (std::size_t i = 0; i < finishEntryCanvases.size(); ++i) {
        FinishEntryCanvas* entry = finishEntryCanvases[i].Get();
        if (entry == nullptr) continue;
        // Names repeat in order when there are more billboards than names.
        if (entry->nickname && !finishEntriesNicknames.empty())
            entry->nickname->text = finishEntriesNicknames[i % finishEntriesNicknames.size()];
        if (entry->flag && !flags.empty())
            entry->flag->SetSprite(flags[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(flags.size())))]);
    }
    ShowEntries(false);
}

void AB52_FlyTrigger::ShowEntries(bool on) {
    for (const auto& entry : finishEntryCanvases)
        if (entry) entry->GetObject()->SetActive(on);
}

// Killing the flight also stops its pending callbacks, such as EndStep. The sky is restored only
// if UpdateSkyColour saved it; otherwise skyBefore_ is still all zeros and would blank the
// background.
void AB52_FlyTrigger::OnDestroy() {
    flight_.Kill();
    fogStart_.Kill();
    fogEnd_.Kill();
    // The sky the flight coloured goes back to the level's own for the next level.
    if (ColorBGColorUpdateActivated)
        if (engine::Camera* cam = MainCamera()) cam->backgroundColor = skyBefore_;
}

void AB52_FlyTrigger::Fly(FinishFlyButton* /*button*/) {
    if (activated_) return;
    PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return;
    // Set only once a player is found, so a call without one does not use up the single launch.
    activated_ = true;
    // Stops the spline from steering the character, whose position now belongs to the flight's
    // tweens.
    if (player->splineController) player->splineController->SetEnabled(false);
    ColorBGColorUpdate = true;
    ShowEntries(true); // the entrance showed them already, unless the flight began without it

    const int collected = AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers();
    const int upgrades = Storage::IncrementalBalloons.Value();
    const float balloons = BalloonCount(collected, Storage::LevelTotal.Value(), upgrades);
    const float factor = DistanceFactor(upgrades);
    // Continuing the example, 71 balloons at 5 upgrades plan 71 × 12 + 50 = 902, and the 5% spread
    // then moves that to between about 857 and 947. Everything that depends on the distance must
    // come after the spread, so that fog, billboards and tweens agree on the same top.
    FLY_DISTANCE = PlannedDistance(balloons, upgrades);
    FLY_DISTANCE += engine::Random::Range(-kSpread * FLY_DISTANCE, kSpread * FLY_DISTANCE);
    Logs::I("Collected on multipliers: " + std::to_string(collected));
    Logs::I("BalloonCount: " + std::to_string(balloons));
    Logs::I("StorageBCount: " + std::to_string(upgrades));
    Logs::I("Multiplier: " + std::to_string(factor));
    Logs::I("FlyDistance: " + std::to_string(FLY_DISTANCE));
    const glm::vec2 fog = FogFor(FLY_DISTANCE);
    fogMin = fog.x;
    fogMax = fog.y;
    // Depends on the balloons, not the distance, so the random spread changes the climbing speed
    // rather than the time.
    FlightDuration = DurationFor(balloons);

    const float y0 = player->transform()->Position().y;
    RaiseTopEntries(y0 + FLY_DISTANCE);
    player->StopMovement();
    player->IsFlyingOnFinish = true;

    if (UIMgr* ui = UIMgr::Instance()) {
        engine::ui::RectTransform* side = RectOf(ui->ab52SidePanel.Get());
        // The panel's vertical scale runs from minus half its height to plus half. The best marker
        // starts at the top and the player's mark at the bottom.
        sidePanelHeight = side != nullptr ? side->Height() : 0.0f;
        halfSidePanelHeight = sidePanelHeight * 0.5f;
        bestPanelRT = RectOf(ui->ab52FinishBestScorePanel.Get());
        if (bestPanelRT) bestPanelRT->SetAnchoredPosition({bestPanelRT->AnchoredPosition().x, halfSidePanelHeight});
        bestPanelInitialPosY = halfSidePanelHeight;
        if (engine::ui::RectTransform* mark = RectOf(ui->ab52PlayerMark.Get()))
            mark->SetAnchoredPosition({mark->AnchoredPosition().x, -halfSidePanelHeight});
    }
    // Taken at the launch, so the panel measures the whole climb against one fixed value.
    previousBestDistance = static_cast<float>(Storage::SkyFinishBestScore.Value());
    JumpStartY = y0;
    state_ = FlightState::Hop;
    Hop(*player, y0);
}

// All heights are absolute, measured from y0, and the moves on one axis follow each other without
// overlapping. With a duration of 5, the launch comes at 1.3 seconds, the fast climb ends at 4.8,
// the top is reached at 6.3 and EndStep runs at 6.8.
void AB52_FlyTrigger::Hop(PlayerController& player, float y0) {
    engine::Transform* self = player.transform();
    // Without a platform the character hops on the spot, swinging one unit forward in z and back.
    const glm::vec3 pad = jumpPlatform ? jumpPlatform->transform()->Position() : self->Position();
    const float z = self->Position().z;
    const float d = FlightDuration;
    // The callbacks run long after this call returns, so they hold Refs and test them before use.
    const engine::Ref<AB52_FlyTrigger> me(this);
    const engine::Ref<PlayerController> who(&player);
    auto followLine = [me, who] {
        if (me && who) me->FollowBalloonLine(*who);
    };
    auto measure = [me] {
        if (me) me->UpdateUIDistance();
    };

    engine::Sequence s = engine::Tweens::NewSequence();
    // The hop lasts 0.8 + 0.45 = 1.25 seconds and so is back at y0 before the launch at 1.3 begins
    // its own move on y.
    s.Insert(0, engine::Tweens::MoveX(self, pad.x, kHopSideTime).SetEase(engine::Ease::OutSine));
    s.Insert(0, engine::Tweens::MoveZ(self, (z + pad.z) * 0.5f + 1.0f, kHopUpTime).SetEase(engine::Ease::OutCubic));
    s.Insert(0, engine::Tweens::MoveY(self, y0 + kHopHeight, kHopUpTime).SetEase(engine::Ease::OutSine));
    s.Insert(kHopUpTime, engine::Tweens::MoveZ(self, pad.z, kHopDownTime).SetEase(engine::Ease::InCirc));
    s.Insert(kHopUpTime, engine::Tweens::MoveY(self, y0, kHopDownTime).SetEase(engine::Ease::InExpo));
    s.InsertCallback(kLaunchAt, [me] {
        if (me) me->LaunchStep();
    });
    s.InsertCallback(kLaunchAt, [me] {
        if (me) me->PanelStep();
    });
    // The first 70% of the time covers 80% of the height at a constant speed; the later move eases
    // out over the rest, so the climb slows towards the top.
    s.Insert(kLaunchAt, engine::Tweens::MoveY(self, y0 + kRiseShare * FLY_DISTANCE, kRiseTimeShare * d)
                            .SetEase(engine::Ease::Linear)
                            .OnUpdate([followLine, measure] {
                                followLine();
                                measure();
                            }));
    // The pump drains over the whole climb and reaches zero just as the character reaches the top.
    if (PumpController* pump = PumpController::Instance())
        s.Insert(kLaunchAt, engine::Tweens::To(pump, [pump] { return pump->Amount(); }, [pump](const float& v) { pump->SetAmount(v); },
                                               0.0f, d)
                                .SetEase(engine::Ease::Linear));
    s.InsertCallback(kLaunchAt, [who] {
        if (who && who->balloonPS2) who->balloonPS2->Play();
    });
    if (player.mainBalloon) s.Insert(kLaunchAt, engine::Tweens::Scale(player.mainBalloon->transform(), kBalloonEndScale, d));
    s.Insert(kLaunchAt + kRiseTimeShare * d,
             engine::Tweens::MoveY(self, y0 + FLY_DISTANCE, (1.0f - kRiseTimeShare) * d).SetEase(engine::Ease::OutSine).OnUpdate(measure));
    s.InsertCallback(kLaunchAt + d, [me] {
        if (me) me->state_ = FlightState::Fall;
    });
    // This move does not call measure, so the drop does not reduce the distance that EndStep
    // compares with the best.
    s.Insert(kLaunchAt + d, engine::Tweens::MoveY(self, y0 + FLY_DISTANCE - kFallDistance, kFallTime).SetEase(engine::Ease::InCubic));
    s.InsertCallback(kLaunchAt + kEndAfterTop + d, [me] {
        if (me) me->EndStep();
    });
    // Kept in flight_ so that OnDestroy can kill the whole sequence.
    s.SetTarget(this);
    flight_ = s;
}

void AB52_FlyTrigger::FollowBalloonLine(PlayerController& player) {
    if (player.balloonLine && player.balloonLineStartPos && player.balloonLineEndPos) {
        player.balloonLine->SetPosition(0, player.balloonLineStartPos->Position());
        player.balloonLine->SetPosition(1, player.balloonLineEndPos->Position());
    }
}

// The three top billboards gather around the planned top, so the last moments of
// every flight pass other players, whatever its height.
void AB52_FlyTrigger::RaiseTopEntries(float top) {
    const std::size_t n = finishEntryCanvases.size();
    auto place = [&](std::size_t fromEnd, glm::vec2 range) {
        // The index is unsigned, so a row with too few billboards must stop here before n -
        // fromEnd wraps round. With 5 billboards, fromEnd 1 is index 4.
        if (n < fromEnd) return;
        FinishEntryCanvas* entry = finishEntryCanvases[n - fromEnd].Get();
        if (entry == nullptr) return;
        glm::vec3 p = entry->transform()->Position();
        p.y = top + engine::Random::Range(range.x, range.y);
        entry->transform()->SetPosition(p);
    };
    place(1, kLastEntry);
    place(2, kSecondLastEntry);
    // The third from the end moves only on a draw above 0.7; otherwise it stays where it was
    // placed.
    if (engine::Random::Value() > kThirdLastChance) place(3, kThirdLastEntry);
}

void AB52_FlyTrigger::LaunchStep() {
    state_ = FlightState::Rise;
    if (GMgr* gm = GMgr::Instance(); gm != nullptr && gm->bgQuadGradient) gm->bgQuadGradient->SetActive(false);
    // The platform and the spring move relative to where they are now, so this step should run
    // once per flight.
    if (jumpPlatform)
        engine::Tweens::MoveY(jumpPlatform->transform(), jumpPlatform->transform()->Position().y + kPlatformRise, kLaunchTime)
            .SetEase(engine::Ease::OutExpo);
    if (spring)
        engine::Tweens::ScaleZ(spring->transform(), spring->transform()->LocalScale().z + kSpringStretch, kLaunchTime)
            .SetEase(engine::Ease::OutExpo);
    AudioManager::Play(FxType::SPRING_JUMP, FxPlayMode::FRAME, 1, 1);
    // The fog tweens are not part of the flight sequence, so each has its own handle for OnDestroy
    // to kill.
    fogStart_ = engine::CameraTweens::FogStartDistance(fogMin, kFogTime);
    fogEnd_ = engine::CameraTweens::FogEndDistance(fogMax, kFogTime);
}

void AB52_FlyTrigger::PanelStep() {
    UIMgr* ui = UIMgr::Instance();
    PlayerController* player = PlayerController::Instance();
    if (ui != nullptr) {
        if (ui->powerGreatMark) ui->powerGreatMark->SetLocalScale(glm::vec3(0.0f));
        SidePanelUpdate = true;
        SetActive(ui->powerPanel, false);
        SetActive(ui->ab52SidePanel, true);
        const int best = Storage::SkyFinishBestScore.Value();
        if (ui->ab52FinishBestScoreText) ui->ab52FinishBestScoreText->text = Metres(static_cast<float>(best));
        // With no best yet there is nothing to compare with, and UpdateSidePanel leaves the marks
        // alone for the same reason.
        SetActive(ui->ab52FinishBestScorePanel, best > 0);
        SetActive(ui->ab52FinishCurrentScorePanel, true);
    } else {
        // The flag matters without a UI too: UpdateSidePanel calls VibrateHelium before it looks
        // for one.
        SidePanelUpdate = true;
    }
    if (player != nullptr) {
        if (player->finishAB52Trail) player->finishAB52Trail->GetObject()->SetActive(true);
        if (player->finishAB52PS) player->finishAB52PS->Play(true);
    }
}

void AB52_FlyTrigger::EndStep() {
    SidePanelUpdate = false;
    // Freezes the sky at its last colour while the character falls. ColorBGColorUpdateActivated
    // stays set, so OnDestroy still knows to restore the original.
    ColorBGColorUpdate = false;
    PlayerController* player = PlayerController::Instance();
    if (player != nullptr) {
        if (player->balloonPS2) player->balloonPS2->Stop();
        if (player->mainBalloon) {
            if (GamePool* pool = GamePool::Instance())
                pool->Spawn("PopParticlePool", player->mainBalloon->transform()->Position(), glm::vec3(0.0f));
            player->mainBalloon->SetActive(false);
        }
        if (player->balloonLine) player->balloonLine->GetObject()->SetActive(false);
        if (player->finishJumpVirtualCamera) {
            // With both targets cleared, the camera no longer tracks the character down.
            player->finishJumpVirtualCamera->Follow.Reset();
            player->finishJumpVirtualCamera->LookAt.Reset();
        }
    }
    AudioManager::Play(FxType::BALLOONPOP, FxPlayMode::FRAME, kPopVolume, 1);
    VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    // Uses the height last measured during the climb, which is why the result is settled here and
    // not at the win.
    if (RecordBest(DistanceTravelled)) {
        newBest_ = true;
        if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->ab52FinishNewBest) {
            engine::Transform* banner = ui->ab52FinishNewBest.Get();
            if (auto* label = banner->GetObject()->GetComponentInChildren<engine::ui::Text>(true))
                label->text = NewBestText(DistanceTravelled);
            engine::Tweens::Scale(banner, 1.0f, kNewBestTime).SetEase(engine::Ease::OutElastic);
        }
    }
    // Passes on the planned distance with its spread, not the measured DistanceTravelled.
    if (GMgr* gm = GMgr::Instance()) gm->FlyDistanceThisRound = FLY_DISTANCE;
    state_ = FlightState::DelayedWin;
    // The wait of 1.5 seconds after a pop 0.5 seconds into the fall adds up to the fall's own 2
    // seconds, so the win comes about when the fall ends.
    StartRoutine(DelayWin(kWinDelay));
}

engine::Routine AB52_FlyTrigger::DelayWin(float delay) {
    co_await engine::Seconds(delay);
    // Looked up after the wait, since the game may have changed meanwhile. If it is no longer
    // running, nothing is won and the state stays DelayedWin.
    GMgr* gm = GMgr::Instance();
    if (gm == nullptr || !gm->Game_Running) co_return;
    if (Storage::LevelTotal.Value() > 0) AdManager::ShowInterstitial();
    if (UIMgr* ui = UIMgr::Instance()) {
        SetActive(ui->ab52SidePanel, false);
        SetActive(ui->ab52FinishBestScorePanel, false);
        SetActive(ui->ab52FinishCurrentScorePanel, false);
        if (ui->ab52FinishNewBest) ui->ab52FinishNewBest->GetObject()->SetActive(false);
    }
    for (const auto& entry : finishEntryCanvases)
        if (entry) entry->GetObject()->SetActive(false);
    state_ = FlightState::Won;
    gm->OnWin(0, false);
}

void AB52_FlyTrigger::UpdateUIDistance() {
    const PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return;
    // Height above the launch point, not path length, so the hop's sideways movement counts for
    // nothing.
    DistanceTravelled = player->transform()->Position().y - JumpStartY;
    if (UIMgr* ui = UIMgr::Instance(); ui != nullptr && ui->ab52FinishCurrentScoreText)
        ui->ab52FinishCurrentScoreText->text = Metres(DistanceTravelled);
}

void AB52_FlyTrigger::Update() {
    const PlayerController* player = PlayerController::Instance();
    if (player == nullptr) return;
    const float y = player->transform()->Position().y;
    UpdateSkyColour(y);
    if (SidePanelUpdate) UpdateSidePanel();
    // A billboard is activated once, when the player's height first passes its own; Activated()
    // keeps later frames from repeating it.
    for (const auto& entry : finishEntryCanvases)
        if (entry && !entry->Activated() && entry->transform()->Position().y < y) entry->Activate();
}

void AB52_FlyTrigger::UpdateSkyColour(float y) {
    engine::Camera* cam = MainCamera();
    if (cam == nullptr) return;
    if (!ColorBGColorUpdateActivated && y > kSkyFrom) {
        ColorBGColorUpdateActivated = true;
        skyBefore_ = cam->backgroundColor;
        if (!CameraColorGradient.keys.empty()) {
            // The gradient's first key takes the camera's current colour, so the blend starts
            // without a jump. Only the key's own alpha is kept.
            ColorGradient::Key& first = CameraColorGradient.keys.front();
            first.time = 0;
            first.color = {skyBefore_.r, skyBefore_.g, skyBefore_.b, first.color.a};
        }
    }
    // Heights from 300 to 10000 map to 0 to 1, so a height of 5150 gives 4850 / 9700 = 0.5.
    if (ColorBGColorUpdateActivated && ColorBGColorUpdate)
        cam->backgroundColor = CameraColorGradient.Evaluate((y - kSkyFrom) / (kSkyTo - kSkyFrom));
}

void AB52_FlyTrigger::UpdateSidePanel() {
    GMgr::VibrateHelium();
    UIMgr* ui = UIMgr::Instance();
    // Also protects the division below from a best of zero.
    if (ui == nullptr || !(previousBestDistance > 0)) return;
    // With a panel 400 high and a best of 200, a climb of 100 gives r = 0.5 and puts the mark at
    // 0, the middle. At 200, r = 1 and the mark is at 200, the top, where it stays.
    const float r = DistanceTravelled / previousBestDistance;
    const float m = -halfSidePanelHeight + r * 2.0f * halfSidePanelHeight;
    if (r <= 1.0f)
        if (engine::ui::RectTransform* mark = RectOf(ui->ab52PlayerMark.Get()))
            mark->SetAnchoredPosition({mark->AnchoredPosition().x, m});
    // Past the best, the best marker sinks instead. In the same panel, r = 1.5 puts it at 200 -
    // 0.3 × 0.5 × 400 = 140, and the clamp stops it at the bottom edge, -200.
    if (m > bestPanelInitialPosY && bestPanelRT) {
        const float y = std::clamp(bestPanelInitialPosY - kBestPanelDrift * (r - 1.0f) * sidePanelHeight, -0.5f * sidePanelHeight,
                                   sidePanelHeight);
        bestPanelRT->SetAnchoredPosition({bestPanelRT->AnchoredPosition().x, y});
    }
}

} // namespace game
