/*
 * Turns the pilot's judgement into a slow, rough finger: a decision fixes a press time and a
 * release time, and later frames only play these out against the clock until the touch ends.
 * Normal play and the tutorial share that one timed plan.
 */
#include "autoplay/Casual.h"

#include <cmath>

namespace autoplay {

void CasualDriver::Plan(float now, float reaction, float judgedHold) {
    pressAt_ = now + reaction;
    // The spread scales the hold: 0.5 s judged becomes 0.35 to 0.65 s, counted from the press, not
    // from the noticing.
    releaseAt_ = pressAt_ + judgedHold * Draw(1.0f - kHoldSpread, 1.0f + kHoldSpread);
    phase_ = Phase::Reacting;
}

bool CasualDriver::Follow(float now) {
    if (phase_ == Phase::Reacting && now >= pressAt_) {
        phase_ = Phase::Holding;
        ++presses_;
    }
    if (phase_ == Phase::Holding && now >= releaseAt_) {
        phase_ = Phase::Idle;
        return false;
    }
    return phase_ == Phase::Holding;
}

bool CasualDriver::Decide(Pilot& pilot, const RacerState& racer, const FlightModel& model, float dt, float now,
                          float sight) {
    // A plan under way runs to its end without asking the pilot again, so a misjudged hold stays
    // misjudged.
    if (phase_ != Phase::Idle) return Follow(now);
    if (!(dt > 0)) return false;
    pilot.SetLookAhead(sight);
    const int noticeFrames = static_cast<int>(kAnticipation / dt);
    if (!pilot.MustPressWithin(racer, model, dt, noticeFrames)) return false;
    // Noticed: the finger follows a reaction later, for as long as it judges now.
    const float reaction = Draw(kReactionMin, kReactionMax);
    // Judged as if pressing after the reaction: 0.3 s at a dt of 0.02 is a 15-frame wait. -1 means
    // no tried hold survives.
    const int hold = pilot.ShortestHold(racer, model, dt, static_cast<int>(std::lround(reaction / dt)));
    Plan(now, reaction, hold > 0 ? static_cast<float>(hold) * dt * kJudgedOverShortest : kBlindHold);
    return Follow(now);
}

bool CasualDriver::DecideTutorial(Pilot& pilot, const RacerState& racer, const FlightModel& model, float now) {
    if (!tutorialSeen_) {
        tutorialSeen_ = true;
        // "Hold to fly over the wall!": held until the runner looks past the wall.
        const float end = pilot.WallEndAhead(racer.distance, pilot.LookAhead());
        // Aims half a unit past the wall: an end 9.5 ahead at air speed 10 gives 1 s.
        const float judged =
            end > 0 && model.airSpeed > 0 ? (end - racer.distance + 0.5f) / model.airSpeed : kTutorialHoldWithoutWall;
        Plan(now, Draw(kReactionMin, kReactionMax), judged);
    }
    return Follow(now);
}

} // namespace autoplay
