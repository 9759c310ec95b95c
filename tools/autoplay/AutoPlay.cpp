#include "autoplay/AutoPlay.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <CLI/CLI.hpp>
#include <glm/geometric.hpp>

#include "autoplay/Casual.h"
#include "autoplay/Pilot.h"
#include "engine/camera/Camera.h"
#include "engine/app/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/EventSystem.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/Controls.h"
#include "player/GroundChecker.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "services/AdStandIn.h"
#include "startup/ScreenLoadTransition.h"
#include "ui/ButtonBase.h"
#include "ui/DialogMgr.h"
#include "ui/UIMgr.h"

namespace autoplay {
namespace {

// Where the bot puts its finger: the middle of the screen, below the top bar, as
// a player holding the phone does.
constexpr glm::vec2 kTouchAt{0.5f, 0.4f};
// A level is ready for the start tap once it has stood uncovered this long.
constexpr int kSettleFrames = 10;
// The start tap is given this long to begin the level before it is tried again.
constexpr int kStartTapFrames = 60;
// After a level ends its screen comes within this long; without one the bot does
// what the screen's button would.
constexpr float kDialogWaitSeconds = 4.0f;
constexpr float kDialogSettleSeconds = 0.8f;
// Past the finish line with nothing ending the level: a level that cannot be won.
// (The sky finish's run-up, hop, climb and fall take about fifteen seconds.)
constexpr float kNoFinishSeconds = 40.0f;
constexpr std::size_t kKeptErrorLines = 20;
// A full-screen ad is closed once it has run to its end, as a player taps its close
// button; one that stands longer than this (it never ends, or nothing closes it)
// ends the run, as does a level that nothing ends: from one level's end (or the
// start) to the next, the bot waits at most Options::patience seconds of the
// game's unscaled clock (an ad freezes the scaled one).
constexpr float kAdGiveUpSeconds = 120.0f;
// The casual driver judges the road from the picture: the track ahead counts as seen
// while its middle, at the racer's own height, still lies inside the frame and short
// of the fog. Looked for in steps of this much, out to the pilot's own reach.
constexpr float kSightStep = 1.0f;
constexpr float kSightHeight = 1.0f;

Options gOptions;
std::vector<LevelResult> gResults;
std::vector<std::string> gErrorLines;
int gErrorCount = 0;
bool gGaveUp = false;
double gBotSeconds = 0;

// Names of end-screen buttons, best answer first: the ones that go on without a
// video, then the ones that close.
constexpr const char* kDeclineNames[] = {"NoThanks", "Decline", "Retry", "Claim", "Continue", "Next", "Close", "Chest"};
constexpr const char* kVideoNames[] = {"Video", "RV", "Ad", "Skip", "Multiply", "Double", "XMoney", "BuyMore"};

bool NameHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

class Bot {
public:
    explicit Bot(std::uint64_t seed) {
        casual_.Seed(seed);
        engine::App::OnFrameEnd.Add(this, &Bot::OnFrame);
        engine::App::OnShutdown.Add(this, &Bot::OnShutdown);
        game::GMgr::OnLevelBegin.Add(this, &Bot::OnBegin);
        game::GMgr::OnLevelWin.Add(this, &Bot::OnWin);
        game::GMgr::OnLevelFail.Add(this, &Bot::OnFail);
        tty_ = ::isatty(2) != 0;
        // Level authors: HD_AUTOPLAY_TRACE=1 prints the bot's view and choice every frame.
        trace_ = std::getenv("HD_AUTOPLAY_TRACE") != nullptr;
        logSeen_ = engine::Log::CapturedTotal();
        if (!gOptions.quiet)
            std::printf("autoplay: level  template          result     tries    time    gems  flight\n");
    }
    ~Bot() { Unhook(); }

    void Unhook() {
        engine::App::OnFrameEnd.Remove(this, &Bot::OnFrame);
        engine::App::OnShutdown.Remove(this, &Bot::OnShutdown);
        game::GMgr::OnLevelBegin.Remove(this, &Bot::OnBegin);
        game::GMgr::OnLevelWin.Remove(this, &Bot::OnWin);
        game::GMgr::OnLevelFail.Remove(this, &Bot::OnFail);
    }

private:
    enum class State { WaitLevel, Starting, Racing, Ended, Done };

    void OnBegin() { began_ = true; }
    void OnWin() { outcome_ = Outcome::Won; }
    void OnFail() { outcome_ = Outcome::Failed; }

    static void Touch(engine::ScriptEvent::Type type) {
        engine::ScriptEvent e;
        e.type = type;
        e.at = kTouchAt;
        engine::ScriptPlayer::Fire(e);
    }
    void Press() {
        if (holding_) return;
        Touch(engine::ScriptEvent::Type::TouchDown);
        holding_ = true;
    }
    void Release() {
        if (!holding_) return;
        Touch(engine::ScriptEvent::Type::TouchUp);
        holding_ = false;
    }

    void WatchLog() {
        // Copying the ring every frame would be most of the bot's own allocations.
        if (engine::Log::CapturedTotal() == logSeen_) return;
        const auto& lines = engine::Log::Captured();
        const std::size_t total = lines.size() + engine::Log::DroppedCount();
        const std::size_t dropped = engine::Log::DroppedCount();
        for (std::size_t n = std::max(logSeen_, dropped); n < total; ++n) {
            const engine::LogLine& l = lines[n - dropped];
            if (l.level != engine::LogLevel::Error) continue;
            ++gErrorCount;
            if (gErrorLines.size() < kKeptErrorLines) gErrorLines.push_back(l.text);
        }
        logSeen_ = total;
    }

    static bool LevelReady() {
        game::GMgr* gm = game::GMgr::Instance();
        game::LevelMgr* lm = game::LevelMgr::Instance();
        game::PlayerController* p = game::PlayerController::Instance();
        game::UIMgr* ui = game::UIMgr::Instance();
        if (gm == nullptr || lm == nullptr || p == nullptr || !gm->Game_Running || lm->Building() || !lm->CurrentLevel ||
            p->MovementEnabled)
            return false;
        if (game::ScreenLoadTransition* cover = game::ScreenLoadTransition::Instance();
            cover != nullptr && cover->GetObject()->ActiveInHierarchy() && cover->Alpha() > 0.01f)
            return false;
        if (game::DialogMgr* d = game::DialogMgr::Instance(); d != nullptr && d->AreThereActiveDialogs) return false;
        return ui == nullptr || !ui->beforeBattleUI || ui->beforeBattleUI->ActiveInHierarchy();
    }

    void OnFrame(int frame) {
        const auto started = std::chrono::steady_clock::now();
        Step(frame);
        gBotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    void Step(int /*frame*/) {
        WatchLog();
        const float now = static_cast<float>(engine::Time::UnscaledTimeExact());
        if (state_ == State::Done) return;
        if (lastLevelEndAt_ < 0) lastLevelEndAt_ = now;
        if (now - lastLevelEndAt_ > gOptions.patience) {
            GiveUp(now, "nothing ended the level or its screens for " + std::to_string(static_cast<int>(gOptions.patience)) +
                            " s");
            return;
        }
        if (AnswerAd(now)) return;
        switch (state_) {
        case State::WaitLevel:
            if (AnswerDialog(now)) {
                settle_ = 0;
                break;
            }
            settle_ = LevelReady() ? settle_ + 1 : 0;
            if (settle_ >= kSettleFrames && gOptions.Casual() && BuyUpgrade()) settle_ = 0;
            if (settle_ >= kSettleFrames) StartTry();
            break;
        case State::Starting:
            Release();
            if (began_) BeginRace(now);
            else if (++startFrames_ > kStartTapFrames) state_ = State::WaitLevel;
            break;
        case State::Racing: Race(now); break;
        case State::Ended: AnswerEnd(now); break;
        case State::Done: break;
        }
    }

    void StartTry() {
        game::LevelMgr* lm = game::LevelMgr::Instance();
        const std::int64_t number = static_cast<std::int64_t>(game::Storage::LevelTotal.Value()) + 1;
        const std::string name = lm->CurrentLevel->GetObject()->name;
        if (number != levelNumber_ || name != levelName_) {
            levelNumber_ = number;
            levelName_ = name;
            tries_ = 0;
        }
        ++tries_;
        Progress(0.0f, 0.0f, true);
        began_ = false;
        outcome_ = Outcome::None;
        startFrames_ = 0;
        settle_ = 0;
        Press(); // on the start area: the level begins at the end of this frame
        state_ = State::Starting;
    }

    // A player spends gems on the start screen's upgrades as soon as one lights up,
    // the cheaper first. True when a purchase was tapped.
    bool BuyUpgrade() {
        game::UIMgr* ui = game::UIMgr::Instance();
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        if (ui == nullptr || events == nullptr) return false;
        struct Offer {
            engine::Ref<engine::Object> lit;
            bool affordable;
            std::int64_t cost;
        };
        Offer offers[] = {{ui->abBalloonWrapperActive, game::UIMgr::CanBuyBalloon(), game::UIMgr::GetBalloonCost()},
                          {ui->abPassiveWrapperActive, game::UIMgr::CanBuyPassiveIncome(),
                           game::UIMgr::GetPassiveIncomeCost()}};
        if (offers[1].cost < offers[0].cost) std::swap(offers[0], offers[1]);
        for (const Offer& o : offers) {
            if (!o.affordable || !o.lit || !o.lit->ActiveInHierarchy()) continue;
            engine::Transform* button = o.lit->transform()->Parent();
            if (button == nullptr) continue;
            const bool ok = events->ScriptClick(*button->GetObject());
            if (trace_)
                std::fprintf(stderr, "autoplay-trace: buy %s for %lld: %s\n", button->GetObject()->name.c_str(),
                             static_cast<long long>(o.cost), ok ? "taken" : "refused");
            if (ok) return true;
        }
        return false;
    }

    // How far ahead of the racer the screen shows its lane.
    float Sight(const game::PlayerController& p, float distance) const {
        const engine::Camera* cam = engine::Camera::Main();
        const engine::Spline* spline = p.splineController ? p.splineController->spline.Get() : nullptr;
        if (cam == nullptr || spline == nullptr) return Pilot::kLookAhead;
        const float lane = p.transform()->LocalPosition().x;
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        float seen = 0;
        for (float d = kSightStep; d <= Pilot::kLookAhead; d += kSightStep) {
            const float s = std::min(distance + d, spline->Length());
            const glm::vec3 at = spline->PositionAtDistance(s);
            const glm::vec3 fwd = spline->TangentAtDistance(s);
            const glm::vec3 flat(fwd.x, 0.0f, fwd.z);
            const glm::vec3 right =
                glm::length(flat) > 1e-6f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat)) : glm::vec3(1, 0, 0);
            const glm::vec3 sp = cam->WorldToScreenPoint(at + right * lane + glm::vec3(0, kSightHeight, 0));
            if (sp.z <= cam->nearClipPlane || sp.z > engine::RenderSettings::fogEndDistance || sp.x < 0 || sp.x > w || sp.y < 0 ||
                sp.y > h)
                break;
            seen = d;
        }
        return seen;
    }

    void BeginRace(float now) {
        game::LevelMgr* lm = game::LevelMgr::Instance();
        game::PlayerController* p = game::PlayerController::Instance();
        game::Level* level = lm->CurrentLevel.Get();
        pilot_.StartLevel(level->spline.Get(), p->transform()->LocalPosition().x, now);
        finishAt_ = level->finish && level->spline ? level->spline->ClosestDistance(level->finish->transform()->Position())
                                                   : level->spline ? level->spline->Length() : 0.0f;
        pastFinishSince_ = -1;
        flight_ = 0;
        casual_.StartLevel();
        model_.runSpeed = p->ForwardSpeed;
        model_.airSpeed = p->ForwardSpeedInAir;
        model_.riseSpeed = p->flySpeedUp;
        model_.sinkSpeed = p->flySpeedDown;
        state_ = State::Racing;
    }

    void Race(float now) {
        game::PlayerController* p = game::PlayerController::Instance();
        game::GMgr* gm = game::GMgr::Instance();
        if (outcome_ != Outcome::None || p == nullptr || gm == nullptr) {
            EndTry(now);
            return;
        }
        const float distance = p->splineController ? p->splineController->absolutePosition : 0.0f;
        // The flight that counts is the one the level asks for, up to its finish; the
        // finish's own flight shows in its own score.
        if (distance < finishAt_) flight_ = std::max(flight_, p->HeightOverTrack());
        if (distance >= finishAt_) {
            // The finish plays itself out: its run-up holds the racer down and the
            // fly button is run into, not touched.
            Release();
            if (pastFinishSince_ < 0) pastFinishSince_ = now;
            if (now - pastFinishSince_ > kNoFinishSeconds) {
                outcome_ = Outcome::NoFinish;
                EndTry(now);
            }
            return;
        }
        if (p->FlyTutorialActive && !gOptions.Casual()) {
            // The character waits for the first touch: give it one.
            if (holding_) Release();
            else Press();
            return;
        }
        RacerState r;
        r.distance = distance;
        r.height = p->HeightOverTrack();
        r.lane = p->transform()->LocalPosition().x;
        game::PumpController* pump = game::PumpController::Instance();
        r.amount = pump != nullptr ? pump->Amount() : 0.0f;
        r.sinkSpeed = p->_flySpeedDownActual;
        r.speedFactor = p->LightningBoltSpeedMultiplier * p->IncrementalSpeedMultiplier;
        r.runTime = gm->GameRunningTime;
        r.grounded = p->GroundChecker && p->GroundChecker->IsGrounded;
        r.holding = holding_;
        r.stunned = p->IsStunned;
        model_.stunSpeed = p->ForwardSpeedInStun;
        bool hold = false;
        float sight = Pilot::kLookAhead;
        if (!gOptions.Casual()) {
            hold = pilot_.Decide(r, model_, engine::Time::DeltaTime(), now);
        } else if (p->FlyTutorialActive) {
            // Released by the prompt's hold: a new press is what the tutorial waits for.
            hold = casual_.DecideTutorial(pilot_, r, model_, now);
        } else {
            sight = Sight(*p, distance);
            hold = casual_.Decide(pilot_, r, model_, engine::Time::DeltaTime(), now, sight);
        }
        if (trace_)
            std::fprintf(stderr,
                         "autoplay-trace: s=%.2f y=%.2f fill=%.3f grounded=%d hold=%d stunned=%d sight=%.0f t=%.3f\n",
                         r.distance, r.height, r.amount, r.grounded, hold, r.stunned, sight, now);
        if (hold) Press();
        else Release();

        if (static_cast<int>(now * 2) != lastProgress_) {
            lastProgress_ = static_cast<int>(now * 2);
            const float length = p->splineController && p->splineController->spline ? finishAt_ : 1.0f;
            Progress(std::clamp(distance / std::max(1.0f, length), 0.0f, 1.0f), gm->GameRunningTime, false);
        }
    }

    void EndTry(float now) {
        Release();
        game::GMgr* gm = game::GMgr::Instance();
        LevelResult r;
        r.number = levelNumber_;
        r.templateName = levelName_;
        r.won = outcome_ == Outcome::Won;
        r.result = outcome_ == Outcome::Won ? "won" : outcome_ == Outcome::NoFinish ? "no finish" : "failed";
        r.tries = tries_;
        r.seconds = gm != nullptr ? gm->GameRunningTime : 0.0f;
        r.gems = gm != nullptr ? gm->CollectedGems() : 0;
        // The sky finish's flight when the level had one, else the highest hop.
        r.flight = gm != nullptr && gm->FlyDistanceThisRound > 0 ? gm->FlyDistanceThisRound : flight_;
        r.hopelessFrames = pilot_.HopelessFrames();
        last_ = r;
        endedAt_ = now;
        lastLevelEndAt_ = now;
        dialogSeenAt_ = -1;
        clickedAt_ = -1;
        state_ = State::Ended;
        if (!r.won && r.result != "no finish" && tries_ < gOptions.tries) return; // tried again below
        Finish(r);
    }

    // A full-screen ad stands over everything and freezes the game: the player waits
    // for it to finish and taps its close button. True while one stands.
    bool AnswerAd(float now) {
        const engine::AdScreen ad = engine::AdMediationSdk::Get().Screen();
        if (ad.kind == engine::AdKind::None) {
            adSince_ = -1;
            return false;
        }
        Release();
        if (adSince_ < 0) adSince_ = now;
        const float adPatience = std::min(kAdGiveUpSeconds, gOptions.patience);
        if (now - adSince_ > adPatience) {
            GiveUp(now, "an ad (" + ad.placement + ") stood for " + std::to_string(static_cast<int>(adPatience)) +
                            " s and could not be closed");
            return true;
        }
        if (!ad.watchedToEnd || now - clickedAt_ <= kDialogSettleSeconds) return true;
        clickedAt_ = now;
        // Its close button, through the event system, as a tap; without the stand-in
        // (a build that draws no ads) the SDK's own close.
        bool tapped = false;
        if (engine::World* world = engine::World::Current()) {
            const std::vector<game::AdStandIn*> standIns = world->FindObjectsOfType<game::AdStandIn>();
            engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
            if (!standIns.empty() && standIns.front()->close && events != nullptr)
                tapped = events->ScriptClick(*standIns.front()->close->GetObject());
        }
        if (!tapped) engine::AdMediationSdk::Get().Close();
        if (trace_) std::fprintf(stderr, "autoplay-trace: closed the %s ad (%s)\n", ad.placement.c_str(), tapped ? "tap" : "sdk");
        return true;
    }

    // Ends the run with the bot's give-up code, saying why, instead of waiting for ever.
    void GiveUp(float now, const std::string& why) {
        (void)now;
        std::fprintf(stderr, "autoplay: giving up on level %lld: %s\n", static_cast<long long>(levelNumber_), why.c_str());
        LevelResult r = last_;
        r.number = levelNumber_ > 0 ? levelNumber_ : static_cast<std::int64_t>(game::Storage::LevelTotal.Value()) + 1;
        r.templateName = levelName_;
        r.won = false;
        r.result = "stuck";
        r.tries = tries_;
        Finish(r);
    }

    void Finish(const LevelResult& r) {
        gResults.push_back(r);
        if (tty_) std::fprintf(stderr, "\r\033[K");
        if (!gOptions.quiet) {
            std::printf("autoplay: %5lld  %-16s  %-9s  %5d  %5.1f s  %6lld  %4.1f m\n", static_cast<long long>(r.number),
                        r.templateName.c_str(), r.result.c_str(), r.tries, r.seconds, static_cast<long long>(r.gems),
                        r.flight);
            std::fflush(stdout);
        }
        // A level the bot keeps losing, or one that nothing ends, ends the run.
        if (!r.won) {
            gGaveUp = true;
            Stop();
            return;
        }
        if (gOptions.levels > 0 && static_cast<int>(gResults.size()) >= gOptions.levels) Stop();
    }

    void Stop() {
        state_ = State::Done;
        engine::Application::quitRequested() = true;
    }

    // The end screen's own buttons answer it, as a player's tap would; until one
    // shows, or when none does, the bot does what that button does.
    // Any screen standing over the game (an end screen, the chest round that a
    // third key arms) is answered through its own buttons. True while one stands.
    bool AnswerDialog(float now) {
        game::DialogMgr* dm = game::DialogMgr::Instance();
        game::BaseDialog* dialog = dm != nullptr ? dm->currentDialog.Get() : nullptr;
        if (dialog == nullptr || !dialog->IsActive()) {
            standingSince_ = -1;
            return false;
        }
        if (standingSince_ < 0) standingSince_ = now;
        // Let it finish coming in, then tap; tap again should a tap go unheard.
        if (now - standingSince_ > kDialogSettleSeconds && now - clickedAt_ > kDialogSettleSeconds) {
            clickedAt_ = now;
            ClickAnswer(*dialog);
        }
        return true;
    }

    void AnswerEnd(float now) {
        if (state_ == State::Done) return;
        if (AnswerDialog(now)) {
            if (dialogSeenAt_ < 0) dialogSeenAt_ = now;
            return;
        }
        if (dialogSeenAt_ >= 0) {
            state_ = State::WaitLevel; // answered: the screen's button carries on
            return;
        }
        if (now - endedAt_ < kDialogWaitSeconds) return;
        game::LevelMgr* lm = game::LevelMgr::Instance();
        if (lm == nullptr) return;
        if (last_.won) lm->LoadNextLevel();
        else lm->StartRoutine(lm->LoadLevelCr(false));
        state_ = State::WaitLevel;
    }

    // Taps the best answer on the screen; should the same screen still stand at the
    // next tap, the next answer in line is tried, so a button that does nothing
    // (a chest without a key, say) never holds the run up.
    bool ClickAnswer(game::BaseDialog& dialog) {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        if (events == nullptr) return false;
        const std::vector<game::ButtonBase*> buttons = dialog.GetObject()->GetComponentsInChildren<game::ButtonBase>();
        std::vector<game::ButtonBase*> answers;
        auto take = [&](const char* part, bool wantVideo) {
            for (game::ButtonBase* b : buttons) {
                const std::string& n = b->GetObject()->name;
                if (!NameHas(n, part) || !b->GetObject()->ActiveInHierarchy()) continue;
                bool video = false;
                for (const char* v : kVideoNames) video = video || NameHas(n, v);
                if (video != wantVideo) continue;
                if (std::find(answers.begin(), answers.end(), b) == answers.end()) answers.push_back(b);
            }
        };
        if (gOptions.videos)
            for (const char* v : kVideoNames) take(v, true);
        for (const char* name : kDeclineNames) take(name, false);
        if (answers.empty()) return false;
        // A new screen, or a new page of it, starts again with its best answer.
        if (&dialog != lastDialog_ || answers.front() != lastFirst_ || answers.size() != lastCount_) {
            lastDialog_ = &dialog;
            lastFirst_ = answers.front();
            lastCount_ = answers.size();
            attempt_ = 0;
        }
        game::ButtonBase* chosen = answers[static_cast<std::size_t>(attempt_++) % answers.size()];
        const bool ok = events->ScriptClick(*chosen->GetObject());
        if (trace_) std::fprintf(stderr, "autoplay-trace: tap %s on %s: %s\n", chosen->GetObject()->name.c_str(), dialog.GetObject()->name.c_str(), ok ? "taken" : "refused");
        return ok;
    }

    void Progress(float done, float seconds, bool newTry) {
        if (gOptions.quiet) return;
        const std::string of = gOptions.levels > 0 ? "/" + std::to_string(gOptions.levels) : "";
        const int won = static_cast<int>(gResults.size());
        if (tty_) {
            std::fprintf(stderr, "\r\033[Kautoplay: level %d%s (%s), try %d: %3.0f%% of the track, %.1f s", won + 1,
                         of.c_str(), levelName_.c_str(), tries_, done * 100.0f, seconds);
        } else if (newTry) {
            std::fprintf(stderr, "autoplay: level %d%s (%s), try %d\n", won + 1, of.c_str(), levelName_.c_str(), tries_);
        }
    }

    void OnShutdown() {
        Release();
        if (tty_) std::fprintf(stderr, "\r\033[K");
        if (!gOptions.quiet) {
            const int won = static_cast<int>(std::count_if(gResults.begin(), gResults.end(), [](const LevelResult& r) { return r.won; }));
            int tries = 0;
            float seconds = 0;
            for (const LevelResult& r : gResults) {
                tries += r.tries;
                seconds += r.seconds;
            }
            std::printf("autoplay: %d of %zu levels won in %d tries, %.1f s of play, %d errors logged\n", won,
                        gResults.size(), tries, seconds, gErrorCount);
        }
        Unhook();
    }

    enum class Outcome { None, Won, Failed, NoFinish };
    State state_ = State::WaitLevel;
    Outcome outcome_ = Outcome::None;
    Pilot pilot_;
    CasualDriver casual_;
    FlightModel model_;
    LevelResult last_;
    std::string levelName_;
    std::int64_t levelNumber_ = -1;
    int tries_ = 0;
    int settle_ = 0;
    int startFrames_ = 0;
    int lastProgress_ = -1;
    bool began_ = false;
    bool holding_ = false;
    bool tty_ = false;
    bool trace_ = false;
    float finishAt_ = 0;
    float pastFinishSince_ = -1;
    float endedAt_ = 0;
    float dialogSeenAt_ = -1;
    float clickedAt_ = -1;
    float standingSince_ = -1;
    float adSince_ = -1;
    float lastLevelEndAt_ = -1;
    const game::BaseDialog* lastDialog_ = nullptr;
    const game::ButtonBase* lastFirst_ = nullptr;
    std::size_t lastCount_ = 0;
    int attempt_ = 0;
    float flight_ = 0;
    std::size_t logSeen_ = 0;
};

std::unique_ptr<Bot> gBot;

} // namespace

Options& CommandLine() { return gOptions; }
const std::vector<LevelResult>& Results() { return gResults; }
const std::vector<std::string>& ErrorLines() { return gErrorLines; }
int ErrorCount() { return gErrorCount; }
double BotSeconds() { return gBotSeconds; }

engine::App::Game WithAutoPlay(engine::App::Game game) {
    auto addGame = game.addOptions;
    game.addOptions = [addGame](CLI::App& app) {
        if (addGame) addGame(app);
        Options& o = gOptions;
        // The command line sets everything but quiet, which only a caller in the
        // same process (a test, the benchmark) asks for.
        const bool quiet = o.quiet;
        o = Options{};
        o.quiet = quiet;
        CLI::Option* on = app.add_flag("--autoplay", o.enabled,
                                       "Let the built-in bot play: it sees the track ahead and its balloon, and touches "
                                       "the screen as a player does; it retries lost levels and declines videos");
        app.add_option("--levels", o.levels, "With --autoplay: win this many levels from the current save, then quit")
            ->check(CLI::Range(1, 100000))
            ->needs(on);
        app.add_flag("--autoplay-videos", o.videos, "With --autoplay: accept the rewarded videos the end screens offer")
            ->needs(on);
        app.add_option("--autoplay-style", o.style,
                       "With --autoplay: expert (default) plans every frame; casual plays as a newcomer: sees only "
                       "the screen, presses 0.25-0.35 s late, holds its judged time +-30 %, follows the tutorial, "
                       "buys affordable upgrades")
            ->check(CLI::IsMember({"expert", "casual"}))
            ->needs(on);
        app.add_option("--autoplay-tries", o.tries,
                       "With --autoplay: tries per level before the bot gives up (exit code 8); default 5")
            ->check(CLI::Range(1, 1000))
            ->needs(on);
        app.add_option("--autoplay-patience", o.patience,
                       "With --autoplay: real seconds to wait for a level, its screens or an ad (at most 120 for an "
                       "ad) to end before giving up (exit code 8); default 300")
            ->check(CLI::Range(1.0f, 100000.0f))
            ->needs(on);
        if (CLI::Option* script = app.get_option_no_throw("--script")) on->excludes(script);
    };
    auto startGame = game.start;
    game.start = [startGame](engine::World& world, const engine::AppOptions& options) {
        gResults.clear();
        gErrorLines.clear();
        gErrorCount = 0;
        gGaveUp = false;
        gBotSeconds = 0;
        gBot.reset();
        if (startGame && !startGame(world, options)) return false;
        if (gOptions.enabled) gBot = std::make_unique<Bot>(options.seed);
        return true;
    };
    return game;
}

int ExitCode(int appCode) {
    gBot.reset();
    // A level file found bad as its level was built ends the run as a bad start does.
    if (appCode == 0 && game::LevelMgr::LevelBuildFailed()) return 4;
    if (appCode == 0 && gGaveUp) return kGaveUpExitCode;
    return appCode;
}

} // namespace autoplay
