/*
 * Exercises the object model from end to end: copying hierarchies, callback order, delayed
 * destruction, transforms, one-per-scene managers and named templates. Tests build a World, change
 * it and step it with Frames, because Start, the updates and requested destruction happen only
 * when a frame runs. Callback order is read from a Journal that recorders write to, while Ref
 * handles show when an object has gone. The later tests register scene builders and templates by
 * name and then load or instantiate them through those names.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TestSupport.h"
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Ref.h"
#include "persistence/DDOL.h"
#include "persistence/SceneSingleton.h"

using namespace engine;
using test::Frames;
using test::Journal;
using test::Recorder;

namespace {

// A component that points at things: inside its own hierarchy and outside it.
class Linker : public Behaviour<Linker> {
public:
    // The inner references cover an object, a transform and a component, since a copy has to
    // redirect each of these to its own counterpart. The list mixes inner and outer targets to
    // check that elements are decided one by one.
    Ref<Object> inside;
    Ref<Transform> insideTransform;
    Ref<Linker> insideComponent;
    Ref<Object> outside;
    std::vector<Ref<Object>> list;
    int value = 0;
};

TEST(Instantiate, CopiesHierarchyAndRemapsInnerReferencesOnly) {
    World w;
    Object* outside = w.CreateObject("Outside");
    Object* root = w.CreateTemplate("Lane");
    // Parenting under the template's transform makes the child part of the template, so it is
    // copied along with the root and stays out of scene queries.
    Object* child = w.CreateObject("Pile", root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    child->tag = "Ground";
    auto* childLinker = child->AddComponent<Linker>();
    childLinker->value = 7;
    auto* l = root->AddComponent<Linker>();
    l->inside = child;
    l->insideTransform = child->transform();
    l->insideComponent = childLinker;
    l->outside = outside;
    l->list = {Ref<Object>(child), Ref<Object>(outside)};

    // In the copy, references to Pile or its components must lead to the copied Pile, while those
    // to Outside must still lead to the original. Without the redirection, changing a copy through
    // its references would alter the template.
    Object* copy = w.Instantiate(*root);
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    Object* copiedChild = copy->transform()->Find("Pile")->GetObject();
    ASSERT_NE(copiedChild, child);
    EXPECT_EQ(cl->inside.Get(), copiedChild);
    EXPECT_EQ(cl->insideTransform.Get(), copiedChild->transform());
    EXPECT_EQ(cl->insideComponent.Get(), copiedChild->GetComponent<Linker>());
    EXPECT_EQ(cl->outside.Get(), outside);
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].Get(), copiedChild);
    EXPECT_EQ(cl->list[1].Get(), outside);
    EXPECT_EQ(copiedChild->GetComponent<Linker>()->value, 7);
    EXPECT_EQ(copiedChild->tag, "Ground");
    EXPECT_EQ(copiedChild->transform()->LocalPosition(), glm::vec3(1, 2, 3));
    // The template itself is untouched and stays out of the scene.
    EXPECT_EQ(l->inside.Get(), child);
    // The two are the copied root's linker and the copied child's; the template's own pair is not
    // counted.
    EXPECT_TRUE(w.FindObjectsOfType<Linker>().size() == 2u);
}

TEST(Instantiate, CopyOfALiveObjectKeepsCurrentValuesAndParent) {
    World w;
    Object* level = w.CreateObject("Level");
    Object* element = w.CreateObject("Gem", level->transform());
    element->transform()->SetLocalPosition({0, 1, 5});
    element->AddComponent<Linker>()->value = 3;
    element->GetComponent<Linker>()->value = 4; // changed at run time
    // The source is an object in the scene rather than a template, so the copy must take the value
    // 4 held now, not the 3 set first. The parent is passed explicitly, and the local position is
    // carried over unchanged.
    Object* copy = w.Instantiate(*element, level->transform());
    EXPECT_EQ(copy->transform()->Parent(), level->transform());
    EXPECT_EQ(copy->GetComponent<Linker>()->value, 4);
    EXPECT_EQ(copy->transform()->LocalPosition(), glm::vec3(0, 1, 5));
}

TEST(Lifecycle, OrderFromInstantiationToDestruction) {
    Journal j; // outlives the world, which reports the last OnDestroy calls into it
    World w;
    Object* tmpl = w.CreateTemplate("T");
    auto* r = tmpl->AddComponent<Recorder>();
    r->journal = &j;
    EXPECT_TRUE(j.lines.empty()) << "templates never wake";

    Object* o = w.Instantiate(*tmpl);
    // Awake and OnEnable run inside Instantiate, before it returns. Start waits for the next
    // frame, where it comes ahead of the first Update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Frames(w, 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
    j.lines.clear();
    o->SetActive(false);
    Frames(w, 1);
    // OnDisable comes from SetActive itself, and the frame that follows adds nothing for an
    // inactive object.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:OnDisable"}));
    j.lines.clear();
    // Waking up again gives OnEnable alone: Awake and Start are not repeated for an object that
    // has had them.
    o->SetActive(true);
    w.Destroy(o);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:OnEnable"})) << "destruction waits for the end of the frame";
    Frames(w, 1);
    // A requested destruction still lets the object have its Update and LateUpdate for that frame.
    // OnDisable then comes before OnDestroy.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:OnEnable", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Journal j; // outlives the world, which reports the last OnDestroy calls into it
    World w;
    Object* o = w.CreateObject("Sleeper");
    o->SetActive(false);
    // Adding to an inactive object runs no callback, so the journal is in place before Awake. On
    // an active object Awake would already have run inside AddComponent.
    o->AddComponent<Recorder>()->journal = &j;
    Frames(w, 2);
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST(Destruction, ComponentDestroyingItselfMidUpdateFinishesTheCall) {
    Journal j; // outlives the world, which reports the last OnDestroy calls into it
    World w;
    Object* o = w.CreateObject("Doomed");
    auto* r = o->AddComponent<Recorder>();
    r->journal = &j;
    r->destroySelfInUpdate = true;
    Ref<Object> ref(o);
    Frames(w, 1);
    // This entry shows that the code after the Destroy call inside Update still ran on a living
    // component.
    EXPECT_TRUE(j.Has("r:AfterDestroyCall"));
    EXPECT_TRUE(j.Has("r:OnDestroy"));
    EXPECT_FALSE(ref) << "gone at the end of the frame";
    // The count is taken after the object is gone, so two more frames must leave it unchanged.
    const auto before = j.lines.size();
    Frames(w, 2);
    EXPECT_EQ(j.lines.size(), before);
}

TEST(Destruction, RefReadsEmptyForObjectsComponentsAndChildren) {
    World w;
    Object* parent = w.CreateObject("P");
    Object* child = w.CreateObject("C", parent->transform());
    Ref<Object> parentRef(parent);
    Ref<Recorder> childComp(child->AddComponent<Recorder>());
    Ref<Transform> childTransform(child->transform());
    // Only the parent is named, yet the child, its component and its transform must go with it.
    // The references are read without touching the dead objects, so they can be tested after the
    // frame.
    w.Destroy(parent);
    EXPECT_TRUE(parentRef && childComp) << "still there until the frame ends";
    Frames(w, 1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComp);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(w.Find("P"), nullptr);
}

TEST(Destruction, DestroyingOneComponentKeepsTheObject) {
    Journal j; // outlives the world, which reports the last OnDestroy calls into it
    World w;
    Object* o = w.CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    r->journal = &j;
    // Destroying a component takes away that component alone; the object can still be found by
    // name afterwards.
    w.Destroy(r);
    Frames(w, 1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(j.Has("r:OnDestroy"));
    EXPECT_EQ(w.Find("O"), o);
}

TEST(Transform, WorldAndLocalPlacementThroughParents) {
    World w;
    Object* a = w.CreateObject("A");
    Object* b = w.CreateObject("B", a->transform());
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    // The parent's turn takes the child's offset (0,0,1) to (1,0,0), and adding the parent's
    // position (10,0,0) gives (11,0,0).
    b->transform()->SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about up makes forward point along +X.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform()->Position(), glm::vec3(11, 0, 0), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform()->Forward(), glm::vec3(1, 0, 0), 1e-4f)));
    // Passing true keeps the world placement while the parent is dropped. The position stays
    // (11,0,0), and the 90 degree turn that came from the parent becomes the child's own.
    b->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform()->Position(), glm::vec3(11, 0, 0), 1e-4f)));
    EXPECT_NEAR(b->transform()->EulerAngles().y, 90.0f, 1e-3f);
}

TEST(Transform, EulerRoundTripAndSiblingOrder) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 0, 45}, {80, 10, 5}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat q1 = EulerToQuat(e), q2 = EulerToQuat(back);
        // One rotation can be written with different angles, and q and -q stand for the same
        // rotation. Comparing the absolute dot product with 1 accepts both, where comparing the
        // angles directly could fail on a correct result.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    World w;
    Object* p = w.CreateObject("P");
    Object* c1 = w.CreateObject("1", p->transform());
    Object* c2 = w.CreateObject("2", p->transform());
    EXPECT_EQ(c2->transform()->SiblingIndex(), 1);
    c1->transform()->SetAsLastSibling();
    // The children start as 1, 2 and become 2, 1, so index 1 now holds the object named 1. The
    // lookup below goes by name along the path, so the new order does not affect it.
    EXPECT_EQ(p->transform()->GetChild(1), c1->transform());
    EXPECT_EQ(w.Find("P/1"), c1);
}

// A manager that exists once per scene.
class Manager : public Behaviour<Manager, game::SceneSingleton<Manager>> {
public:
    int awakeCount = 0;
    void Awake() override {
        // The base part has to run first, because the duplicate check below relies on what was
        // registered. A duplicate leaves before the counter, so awakeCount counts only real
        // starts.
        SceneSingleton<Manager>::Awake();
        if (IsDuplicate()) return;
        ++awakeCount;
    }
};

TEST(SceneSingleton, SecondInstanceDestroysItsObjectAndNextSceneTakesOver) {
    World w;
    // Registering stores the builder under a name; the manager comes into being when that scene is
    // loaded.
    SceneManager::Register("SingletonA", [](World& world) { world.CreateObject("GameA")->AddComponent<Manager>(); });
    SceneManager::Register("SingletonB", [](World& world) { world.CreateObject("GameB")->AddComponent<Manager>(); });
    w.Scenes().LoadSceneNow("SingletonA");
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    Object* dup = w.CreateObject("Duplicate");
    // The child makes the duplicate a small hierarchy, so the removal concerns the object as a
    // whole and not just its extra manager.
    w.CreateObject("DupChild", dup->transform());
    dup->AddComponent<Manager>();
    // The duplicate still exists at this point but must not have replaced the first instance. It
    // goes at the end of the frame below.
    EXPECT_EQ(Manager::Instance(), first);
    Frames(w, 1);
    EXPECT_EQ(w.Find("Duplicate"), nullptr) << "the whole scene object goes";
    EXPECT_EQ(Manager::Instance(), first);

    w.Scenes().LoadSceneNow("SingletonB");
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    // The new scene's manager has to take the place of the old one instead of being treated as its
    // duplicate.
    EXPECT_EQ(second->GetObject()->name, "GameB");
    EXPECT_EQ(second->awakeCount, 1);
}

// Registration does not rest on the subclass calling its base's Awake.
class Forgetful : public Behaviour<Forgetful, game::SceneSingleton<Forgetful>> {
public:
    int awakeCount = 0;
    // Leaves out the base call on purpose, so registration has to happen by some route other than
    // this override.
    void Awake() override { ++awakeCount; }
};

TEST(SceneSingleton, RegistersWithoutTheBaseAwakeAndADuplicateNeverAwakes) {
    World w;
    Forgetful* first = w.CreateObject("F1")->AddComponent<Forgetful>();
    EXPECT_EQ(Forgetful::Instance(), first);
    Forgetful* dup = w.CreateObject("F2")->AddComponent<Forgetful>();
    EXPECT_TRUE(dup->IsDuplicate());
    // AddComponent wakes a component on an active object at once, so zero here means that Awake
    // was held back for the duplicate, not merely delayed.
    EXPECT_EQ(dup->awakeCount, 0);
    EXPECT_EQ(Forgetful::Instance(), first);
    Frames(w, 1);
    EXPECT_EQ(w.Find("F2"), nullptr);
    EXPECT_EQ(first->awakeCount, 1);
}

// The body is compiled only when NDEBUG is not defined; otherwise the test is empty and passes.
// Each death check runs its statement in a child process, so the test carries on after it.
TEST(Contracts, BrokenOnesStopInDebugBuilds) {
#ifndef NDEBUG
    // Has to come before the world below is created, since the expected stop depends on there
    // being none.
    EXPECT_DEATH(World::Get(), "no world exists");
    World w;
    Object* o = w.CreateObject("O");
    EXPECT_DEATH(w.Destroy(o->transform()), "a Transform cannot be destroyed");
    EXPECT_DEATH(o->AddComponentCopy(nullptr), "a null component");
#endif
}

TEST(SceneSingleton, DestroyedInstanceCountsAsAbsent) {
    World w;
    Object* o = w.CreateObject("M");
    o->AddComponent<Manager>();
    w.Destroy(o);
    Frames(w, 1);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // If the destroyed manager still held the place, this one would be taken for a duplicate.
    Manager* fresh = w.CreateObject("M2")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), fresh);
}

TEST(Templates, RegistryBuildsOnceAndListsFoldersInNameOrder) {
    World w;
    int builds = 0;
    // Zeta is registered before Alpha so that the sorted result cannot come from registration
    // order. The builder captures the local counter by reference, so it must not run after this
    // test has returned.
    Assets::Register("TestPool/Zeta", [&](Object& root) {
        ++builds;
        root.AddComponent<Linker>()->value = 26;
    });
    Assets::Register("TestPool/Alpha", [](Object& root) { root.AddComponent<Linker>()->value = 1; });
    Assets::Register("TestPool/Deeper/Nested", [](Object&) {});
    const auto all = Assets::LoadAll("TestPool");
    // Nested lies one folder deeper and is left out, which leaves two entries.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "Alpha");
    EXPECT_EQ(all[1]->name, "Zeta");
    Object* a = Assets::Instantiate("TestPool/Zeta");
    Object* b = Assets::Instantiate("TestPool/Zeta");
    // Listing the folder and making two instances share a single build; each instance is a copy of
    // the stored template.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetComponent<Linker>()->value, 26);
    EXPECT_EQ(Assets::Find("TestPool/Missing"), nullptr) << "a name from outside: an error, not a stop";
#ifndef NDEBUG
    EXPECT_DEATH(Assets::Get("TestPool/Missing"), "broken contract");
#endif
}

TEST(Templates, DataTemplateErrorsNameTheFileAndField) {
    World w;
    // Ties the type name used in the JSON to code that adds the component and reads its fields. A
    // missing value field gives 0.
    Assets::RegisterComponentType("Linker", [](Object& o, const nlohmann::json& j) {
        o.AddComponent<Linker>()->value = j.value("value", 0);
    });
    struct Case {
        const char* text;
        // Empty marks a row that must load; otherwise it is a piece of text the error has to
        // contain, such as the path to the bad field with its index.
        const char* expectInError;
    };
    const Case cases[] = {
        {R"({"components":[{"type":"Linker","value":5}],"children":[{"name":"Kid","position":[1,2,3]}]})", ""},
        {R"({"position":[1,2]})", "field 'position': expected an array of three numbers"},
        {R"({"components":[{"type":"Nope"}]})", "template.components[0].type"},
        {R"({"children":[{"position":[0,0,0]}]})", "template.children[0].name"},
        {R"({"active":"yes"})", "template.active"},
        {R"({not json)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The third argument is the source name to report. The text itself comes from the row, so
        // no such file is read here.
        const bool ok = Assets::RegisterJson("DataT/Thing", c.text, "levels/thing.json", &error);
        if (std::string(c.expectInError).empty()) {
            EXPECT_TRUE(ok) << error;
            Object* o = Assets::Instantiate("DataT/Thing");
            ASSERT_NE(o, nullptr);
            // The 5 comes from the row's JSON and not from the default, so the component reader
            // was called with its own entry.
            EXPECT_EQ(o->GetComponent<Linker>()->value, 5);
            EXPECT_EQ(o->transform()->Find("Kid")->LocalPosition(), glm::vec3(1, 2, 3));
        } else {
            EXPECT_FALSE(ok) << c.text;
            // Both parts are needed: the source name tells which data is wrong, and the field text
            // tells where in it.
            EXPECT_NE(error.find("levels/thing.json"), std::string::npos) << error;
            EXPECT_NE(error.find(c.expectInError), std::string::npos) << error;
        }
    }
}

} // namespace
