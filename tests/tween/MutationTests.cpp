// Callbacks that change the tweens around them while the system walks its list follow
// the engine's one list rule (engine/core/SlotList.h): what is killed is skipped for
// the rest of the walk, what is started is first moved by the next walk, every other
// tween moves exactly once per frame, and a tween whose target dies goes silently.
//
// Three tweens A, B and C run in that order, one frame every 0.25 s. A and C drive a
// value from 0 to 8 over 2 s (1 per frame). B is the actor: a 0.5 s tween, or a 0.5 s
// sequence holding a nested tween and a step at 0.25 s. The first time the chosen
// callback of B runs, it makes one change.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Identity.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

enum class When {
    OnStart,
    OnUpdate,
    OnStepComplete,
    OnComplete,
    OnKill,
    SequenceStep,
    SequenceUpdate,
    SequenceComplete,
    SequenceKill,
    NestedUpdate,
    NestedComplete,
};

enum class Change {
    KillSelf,
    KillSelfByTarget,
    CompleteSelf,
    KillEarlier,
    KillLater,
    KillLaterByTarget,
    CompleteLater,
    KillAll,
    StartTween,
    StartSequence,
    DestroySelfTarget,
    DestroyLaterTarget,
};

const char* Name(When w) {
    static const char* const names[] = {"OnStart",        "OnUpdate",         "OnStepComplete", "OnComplete",
                                        "OnKill",         "SequenceStep",     "SequenceUpdate", "SequenceComplete",
                                        "SequenceKill",   "NestedUpdate",     "NestedComplete"};
    return names[static_cast<int>(w)];
}
const char* Name(Change c) {
    static const char* const names[] = {"KillSelf",          "KillSelfByTarget", "CompleteSelf",
                                        "KillEarlier",       "KillLater",        "KillLaterByTarget",
                                        "CompleteLater",     "KillAll",          "StartTween",
                                        "StartSequence",     "DestroySelfTarget", "DestroyLaterTarget"};
    return names[static_cast<int>(c)];
}

bool IsSequence(When w) { return w >= When::SequenceStep; }
// B starts and updates in frame 1 and ends in frame 2.
int FrameOf(When w) {
    switch (w) {
    case When::OnStart:
    case When::OnUpdate:
    case When::SequenceStep:
    case When::SequenceUpdate:
    case When::NestedUpdate:
        return 1;
    default:
        return 2;
    }
}

// A tween target the test deletes itself, so "destroyed" means freed memory.
struct Box : Identity {
    float value = 0;
    ~Box() override { Freed().push_back(this); }
    static std::vector<const Box*>& Freed() {
        static std::vector<const Box*> freed;
        return freed;
    }
    static bool IsFreed(const Box* b) { return std::find(Freed().begin(), Freed().end(), b) != Freed().end(); }
};

struct Case {
    When when;
    Change change;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << Name(c.when) << "/" << Name(c.change); }

using Log = std::vector<std::string>;

int Count(const Log& log, const std::string& what) { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
// What was logged after the change was made.
Log After(const Log& log) {
    auto mark = std::find(log.begin(), log.end(), "*");
    return mark == log.end() ? Log{} : Log(mark + 1, log.end());
}

class TweenMutation : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Box::Freed().clear(); }

    // Linear, and counting every read or write of a freed box instead of doing it.
    Tweener<float> Drive(Box* box, float to, float duration) {
        return Tweens::To(
                   box,
                   [this, box] {
                       if (!Box::IsFreed(box)) return box->value;
                       ++touchesOfFreed;
                       return 0.0f;
                   },
                   [this, box](float v) {
                       if (Box::IsFreed(box)) ++touchesOfFreed;
                       else box->value = v;
                   },
                   to, duration)
            .SetEase(Ease::Linear);
    }

    template <class H>
    void Listen(H& h, Log& log) {
        h.OnStart([&log] { log.push_back("start"); })
            .OnUpdate([&log] { log.push_back("update"); })
            .OnComplete([&log] { log.push_back("complete"); })
            .OnKill([&log] { log.push_back("kill"); });
    }

    // Makes the change once, marking the logs so the test can see what came after.
    void Fire() {
        if (firedFrame != 0) return;
        firedFrame = frame;
        bLog.push_back("*");
        nestedLog.push_back("*");
        switch (GetParam().change) {
        case Change::KillSelf:
            b.Kill();
            break;
        case Change::KillSelfByTarget:
            Tweens::Kill(boxB.get());
            break;
        case Change::CompleteSelf:
            b.Complete();
            break;
        case Change::KillEarlier:
            a.Kill();
            break;
        case Change::KillLater:
            c.Kill();
            break;
        case Change::KillLaterByTarget:
            Tweens::Kill(boxC.get());
            break;
        case Change::CompleteLater:
            c.Complete();
            break;
        case Change::KillAll:
            Tweens::KillAll();
            break;
        case Change::StartTween:
            d = Drive(boxD.get(), 8, 2);
            break;
        case Change::StartSequence:
            s = Tweens::NewSequence();
            s.InsertCallback(0, [this] { ++sequenceSteps; });
            break;
        case Change::DestroySelfTarget:
            boxB.reset();
            break;
        case Change::DestroyLaterTarget:
            boxC.reset();
            break;
        }
    }

    void BuildActor(When when) {
        auto fire = [this] { Fire(); };
        if (!IsSequence(when)) {
            Tweener<float> t = Drive(boxB.get(), 1, 0.5f);
            Listen(t, bLog);
            t.OnStepComplete([&] { bLog.push_back("step"); });
            // Replacing a callback keeps the log entry: the change runs after it.
            auto both = [this, fire](const char* what) {
                return [this, fire, what] {
                    bLog.push_back(what);
                    fire();
                };
            };
            if (when == When::OnStart) t.OnStart(both("start"));
            if (when == When::OnUpdate) t.OnUpdate(both("update"));
            if (when == When::OnStepComplete) t.OnStepComplete(both("step"));
            if (when == When::OnComplete) t.OnComplete(both("complete"));
            if (when == When::OnKill) t.OnKill(both("kill"));
            b = t;
            return;
        }
        Tweener<float> nested = Drive(boxB.get(), 1, 0.5f);
        Listen(nested, nestedLog);
        if (when == When::NestedUpdate) nested.OnUpdate([this, fire] {
                nestedLog.push_back("update");
                fire();
            });
        if (when == When::NestedComplete) nested.OnComplete([this, fire] {
                nestedLog.push_back("complete");
                fire();
            });
        Sequence seq = Tweens::NewSequence();
        seq.Append(nested).InsertCallback(0.25f, [this, when, fire] {
            bLog.push_back("step");
            if (when == When::SequenceStep) fire();
        });
        seq.SetTarget(boxB.get());
        Listen(seq, bLog);
        if (when == When::SequenceUpdate) seq.OnUpdate([this, fire] {
                bLog.push_back("update");
                fire();
            });
        if (when == When::SequenceComplete) seq.OnComplete([this, fire] {
                bLog.push_back("complete");
                fire();
            });
        if (when == When::SequenceKill) seq.OnKill([this, fire] {
                bLog.push_back("kill");
                fire();
            });
        b = seq;
    }

    World world;
    std::unique_ptr<Box> boxA = std::make_unique<Box>(), boxB = std::make_unique<Box>(),
                         boxC = std::make_unique<Box>(), boxD = std::make_unique<Box>();
    Tween a, b, c, d;
    Sequence s;
    Log bLog, nestedLog;
    int completesOfC = 0, killsOfC = 0, sequenceSteps = 0, touchesOfFreed = 0;
    int frame = 0, firedFrame = 0;
};

TEST_P(TweenMutation, FromEveryCallbackTheRestOfTheWalkFollowsTheListRule) {
    const Case k = GetParam();
    a = Drive(boxA.get(), 8, 2);
    BuildActor(k.when);
    c = Drive(boxC.get(), 8, 2).OnComplete([this] { ++completesOfC; }).OnKill([this] { ++killsOfC; });

    struct Seen {
        float a = 0, c = 0;
        bool aActive = false, bActive = false, cActive = false;
        float dElapsed = 0;
        int steps = 0;
    };
    std::vector<Seen> seen(1);
    for (frame = 1; frame <= 12; ++frame) {
        world.Step(0.25f);
        seen.push_back({boxA->value, boxC ? boxC->value : -1.0f, a.IsActive(), b.IsActive(), c.IsActive(),
                        d.Elapsed(), sequenceSteps});
    }
    const int f = FrameOf(k.when);
    ASSERT_EQ(firedFrame, f) << "the change ran once, in the frame its callback first runs";
    const Seen& at = seen[static_cast<std::size_t>(f)];
    const Seen& next = seen[static_cast<std::size_t>(f + 1)];
    EXPECT_EQ(touchesOfFreed, 0) << "nothing reads or writes a destroyed target";

    // A, updated before the change in its frame.
    const bool killsA = k.change == Change::KillEarlier || k.change == Change::KillAll;
    if (killsA) {
        EXPECT_FALSE(at.aActive);
        EXPECT_FLOAT_EQ(at.a, static_cast<float>(f));
        EXPECT_FLOAT_EQ(seen.back().a, static_cast<float>(f));
    } else {
        EXPECT_FLOAT_EQ(at.a, static_cast<float>(f));
        EXPECT_FLOAT_EQ(seen.back().a, 8.0f);
    }

    // C, after the change in the walk.
    switch (k.change) {
    case Change::KillLater:
    case Change::KillLaterByTarget:
    case Change::KillAll:
        EXPECT_FALSE(at.cActive);
        EXPECT_FLOAT_EQ(at.c, static_cast<float>(f - 1)) << "a tween killed ahead of the walk is not moved";
        EXPECT_FLOAT_EQ(seen.back().c, static_cast<float>(f - 1));
        EXPECT_EQ(completesOfC, 0);
        EXPECT_EQ(killsOfC, 1);
        break;
    case Change::CompleteLater:
        EXPECT_FALSE(at.cActive);
        EXPECT_FLOAT_EQ(at.c, 8.0f);
        EXPECT_EQ(completesOfC, 1);
        EXPECT_EQ(killsOfC, 1);
        break;
    case Change::DestroyLaterTarget:
        EXPECT_FALSE(at.cActive);
        EXPECT_EQ(completesOfC, 0) << "a tween whose target died ends silently";
        EXPECT_EQ(killsOfC, 0);
        break;
    default:
        EXPECT_FLOAT_EQ(at.c, static_cast<float>(f)) << "every other tween moves once per frame";
        EXPECT_FLOAT_EQ(seen.back().c, 8.0f);
        EXPECT_EQ(completesOfC, 1);
        EXPECT_EQ(killsOfC, 1);
        break;
    }

    // B itself.
    switch (k.change) {
    case Change::KillSelf:
    case Change::KillSelfByTarget:
    case Change::KillAll:
        EXPECT_FALSE(at.bActive);
        EXPECT_EQ(Count(bLog, "kill"), 1);
        for (const std::string& e : After(bLog)) EXPECT_EQ(e, "kill") << "nothing but OnKill after a kill";
        break;
    case Change::CompleteSelf:
        EXPECT_FALSE(at.bActive);
        EXPECT_EQ(Count(bLog, "complete"), 1);
        EXPECT_EQ(Count(bLog, "kill"), 1);
        break;
    case Change::DestroySelfTarget:
        EXPECT_FALSE(at.bActive);
        EXPECT_EQ(After(bLog), Log{}) << "no callback after the target died";
        EXPECT_EQ(After(nestedLog), Log{});
        break;
    default:
        EXPECT_FALSE(seen[2].bActive);
        EXPECT_EQ(Count(bLog, "complete"), 1);
        EXPECT_EQ(Count(bLog, "kill"), 1);
        EXPECT_FLOAT_EQ(boxB->value, 1.0f);
        break;
    }

    // What the change started waits for the next walk.
    if (k.change == Change::StartTween) {
        EXPECT_FLOAT_EQ(at.dElapsed, 0.0f);
        EXPECT_FLOAT_EQ(next.dElapsed, 0.25f);
        EXPECT_FLOAT_EQ(boxD->value, 8.0f);
    }
    if (k.change == Change::StartSequence) {
        EXPECT_EQ(at.steps, 0);
        EXPECT_EQ(next.steps, 1);
        EXPECT_EQ(sequenceSteps, 1);
    }
    Tweens::KillAll();
}

// A sequence killed mid-walk lets its started tween go on alone. The tween joins the
// running list at that moment, so the walk under way leaves it to the next one, the
// same whether or not it still had an entry from before it was nested. Everything
// runs on the physics step so that the kill happens in a frame's first walk.
TEST(TweenListRule, ATweenLetGoByAKilledSequenceMovesFromTheNextWalk) {
    for (const bool movedBeforeTheFirstFrame : {true, false}) {
        SCOPED_TRACE(movedBeforeTheFirstFrame ? "sequence moved before the first frame" : "sequence run by frames");
        World world;
        Box killer, box;
        const int killWalk = movedBeforeTheFirstFrame ? 1 : 3;
        int walks = 0;
        std::vector<int> nestedMovesAfterKill; // the walk that moved it
        Sequence seq;
        Tweens::To(&killer, &killer.value, 1.0f, 10.0f).SetUpdate(UpdateType::Fixed).OnUpdate([&] {
            if (++walks == killWalk) seq.Kill(); // the first tween of every walk
        });
        Tweener<float> nested = Tweens::To(&box, &box.value, 1.0f, 1.0f).OnUpdate([&] {
            if (!seq.IsActive()) nestedMovesAfterKill.push_back(walks);
        });
        seq = Tweens::NewSequence();
        seq.Append(nested).SetUpdate(UpdateType::Fixed);
        if (movedBeforeTheFirstFrame) seq.Goto(0.1f);
        world.Step(0.1f);
        world.Step(0.1f);
        ASSERT_GT(walks, killWalk);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_TRUE(nested.IsActive());
        ASSERT_FALSE(nestedMovesAfterKill.empty());
        EXPECT_EQ(nestedMovesAfterKill.front(), killWalk + 1);
        Tweens::KillAll();
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (int w = 0; w <= static_cast<int>(When::NestedComplete); ++w)
        for (int c = 0; c <= static_cast<int>(Change::DestroyLaterTarget); ++c)
            cases.push_back({static_cast<When>(w), static_cast<Change>(c)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, TweenMutation, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(Name(info.param.when)) + "_" + Name(info.param.change);
                         });

} // namespace
