#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// What every probe heard, as (frame, callback, label).
struct Note {
    int frame;
    std::string event;
    std::string label;
};
std::vector<Note> gNotes;

// One component per object that notes its callbacks and, the first time it hears
// the callback named in `when`, runs `act`.
class Probe : public Behaviour<Probe> {
public:
    std::string label;
    std::string when;
    std::function<void(Probe&)> act;

    void Awake() override { Hear("Awake"); }
    void Start() override { Hear("Start"); }
    void FixedUpdate() override { Hear("FixedUpdate"); }
    void Update() override { Hear("Update"); }
    void LateUpdate() override { Hear("LateUpdate"); }
    void OnTriggerEnter(Collider&) override { Hear("Trigger"); }

private:
    void Hear(const char* event) {
        gNotes.push_back({Time::FrameCount(), event, label});
        if (act && when == event) {
            auto fn = std::move(act);
            act = nullptr;
            fn(*this);
        }
    }
};

std::string Heard(int frame, const std::string& event) {
    std::string out;
    for (const Note& n : gNotes)
        if (n.frame == frame && n.event == event) out += n.label;
    return out;
}

constexpr const char* kNextScene = "FrameLoopNextScene";

// A, B and C, each a probe on a kinematic body sitting in one trigger zone, under a
// holder that is activated once they all exist (so their Awake calls are one walk),
// and D, a template of a probe.
struct Scene {
    World world;
    Object* holder = nullptr;
    Object* a = nullptr;
    Object* b = nullptr;
    Object* c = nullptr;
    Object* d = nullptr;

    Scene(const std::string& when, std::function<void(Scene&)> act) {
        gNotes.clear();
        SceneManager::Register(kNextScene, [](World& w) {
            Object* n = w.CreateObject("N");
            n->SetActive(false); // named before it wakes
            n->AddComponent<Probe>()->label = "N";
            n->SetActive(true);
        });
        holder = world.CreateObject("Holder");
        holder->SetActive(false);
        auto* zone = world.CreateObject("Zone", holder->transform())->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = glm::vec3(10.0f);
        for (Object** slot : {&a, &b, &c}) {
            const std::string label(1, static_cast<char>('A' + (slot == &a ? 0 : slot == &b ? 1 : 2)));
            Object* o = world.CreateObject(label, holder->transform());
            o->AddComponent<SphereCollider>();
            o->AddComponent<Rigidbody>()->isKinematic = true;
            auto* p = o->AddComponent<Probe>();
            p->label = label;
            *slot = o;
        }
        d = world.CreateTemplate("D");
        d->AddComponent<Probe>()->label = "D";
        Probe* actor = b->GetComponent<Probe>();
        actor->when = when;
        actor->act = [this, act](Probe&) { act(*this); };
        holder->SetActive(true);
    }
};

// The callbacks B acts from. Awake is the holder's activation, before the first
// frame; the others are frame 1's.
const char* const kCallbacks[] = {"Awake", "Start", "FixedUpdate", "Trigger", "Update", "LateUpdate"};

struct Mutation {
    const char* name;
    std::function<void(Scene&)> act;
    // Per callback, in kCallbacks' order: who heard that callback in the frame B
    // acted, and who heard Update in the frame after.
    std::vector<std::string> walk;
    std::vector<std::string> next;
};

} // namespace

// The one rule, seen from every callback: a destroyed, deactivated or unloaded
// object is not called after that point; destruction requested with Destroy and a
// scene loaded with LoadScene take effect at the end of the frame; whatever is
// created during a walk is first visited by a later walk (after its Start).
TEST(FrameLoop, MutationsFromEveryCallbackFollowTheFrameOrder) {
    const std::vector<Mutation> mutations = {
        {"destroy self", [](Scene& s) { s.world.Destroy(s.b); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"AC", "AC", "AC", "AC", "AC", "AC"}},
        {"destroy an earlier object", [](Scene& s) { s.world.Destroy(s.a); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"ABC", "BC", "BC", "BC", "BC", "BC"}},
        // Physics tells nothing more to an object whose destruction was requested.
        {"destroy a later object", [](Scene& s) { s.world.Destroy(s.c); },
         {"AB", "ABC", "ABC", "AB", "ABC", "ABC"}, {"AB", "AB", "AB", "AB", "AB", "AB"}},
        {"destroy self at once", [](Scene& s) { s.world.DestroyImmediate(s.b); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"AC", "AC", "AC", "AC", "AC", "AC"}},
        {"destroy an earlier object at once", [](Scene& s) { s.world.DestroyImmediate(s.a); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"BC", "BC", "BC", "BC", "BC", "BC"}},
        {"destroy a later object at once", [](Scene& s) { s.world.DestroyImmediate(s.c); },
         {"AB", "AB", "AB", "AB", "AB", "AB"}, {"AB", "AB", "AB", "AB", "AB", "AB"}},
        // D wakes inside B's Awake; made in the frame's first Start walk, it starts in
        // the second one, before Update.
        {"instantiate", [](Scene& s) { s.world.Instantiate(*s.d); },
         {"ABDC", "ABCD", "ABC", "ABC", "ABC", "ABC"}, {"ABCD", "ABCD", "ABCD", "ABCD", "ABCD", "ABCD"}},
        {"deactivate a later object", [](Scene& s) { s.c->SetActive(false); },
         {"AB", "AB", "AB", "AB", "AB", "AB"}, {"AB", "AB", "AB", "AB", "AB", "AB"}},
        {"deactivate self", [](Scene& s) { s.b->SetActive(false); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"AC", "AC", "AC", "AC", "AC", "AC"}},
        {"load a scene", [](Scene& s) { s.world.Scenes().LoadScene(kNextScene); },
         {"ABC", "ABC", "ABC", "ABC", "ABC", "ABC"}, {"ABC", "N", "N", "N", "N", "N"}},
        {"load a scene at once", [](Scene& s) { s.world.Scenes().LoadSceneNow(kNextScene); },
         {"ABN", "ABN", "AB", "AB", "AB", "AB"}, {"N", "N", "N", "N", "N", "N"}},
    };
    for (const Mutation& m : mutations)
        for (std::size_t i = 0; i < std::size(kCallbacks); ++i) {
            const std::string when = kCallbacks[i];
            const int frame = when == "Awake" ? 0 : 1;
            Scene s(when, m.act);
            s.world.Step(0.02f);
            s.world.Step(0.02f);
            EXPECT_EQ(Heard(frame, when), m.walk[i]) << m.name << " from " << when;
            EXPECT_EQ(Heard(frame + 1, "Update"), m.next[i]) << m.name << " from " << when;
        }
}

// The two faults as reported: the physics step reading a component freed by
// an immediate destruction, and an earlier immediate destruction making a later
// object miss its Update.
TEST(FrameLoop, ImmediateDestructionKeepsTheRestOfTheWalkWhole) {
    {
        Scene s("FixedUpdate", [](Scene& sc) { sc.world.DestroyImmediate(sc.c); });
        s.world.Step(0.02f);
        EXPECT_EQ(Heard(1, "FixedUpdate"), "AB");
    }
    {
        Scene s("Update", [](Scene& sc) { sc.world.DestroyImmediate(sc.a); });
        s.world.Step(0.02f);
        EXPECT_EQ(Heard(1, "Update"), "ABC");
        EXPECT_EQ(Heard(1, "LateUpdate"), "BC");
    }
}
