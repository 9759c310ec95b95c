/*
 * Checks that components are found by class ancestry, both on one object and in the world's lists
 * of enabled components. A small class family is attached to objects and queried through its base,
 * its middle and its leaf classes, with labels showing which components came back and in what
 * order. The list tests then enable, disable, create and destroy components between walks and
 * inside a walk, and compare what was visited with what the next walk sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

using namespace engine;
using test::Frames;

namespace {

// A small family: an abstract base, two concrete classes under it, one class under
// a concrete one, and an interface that is not a component.
class Shape : public BehaviourBase<Shape> {
public:
    // Declared on the family's base so that Add and Labels can use it for every class derived from
    // Shape.
    std::string label;
};
// The second argument names the parent kind, which is what makes a Box answer a query for Shape.
// Other gives none and so stays outside the family.
class Box : public Behaviour<Box, Shape> {};
class Ball : public Behaviour<Ball, Shape> {};
class BigBall : public Behaviour<BigBall, Ball> {};
class Other : public Behaviour<Other> {};

// It has no component base, so a query for it cannot go by component kind and has to find the
// implementing object another way.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string Hello() const = 0;
};
class GreetingBox : public Behaviour<GreetingBox, Box>, public Greeter {
public:
    std::string Hello() const override { return "hi"; }
};

template <class T>
T* Add(Object* o, const char* label) {
    T* c = o->AddComponent<T>();
    c->label = label;
    return c;
}

// Reads through the enabled list, so templates and disabled or deactivated components do not
// appear in the result.
template <class T>
std::vector<std::string> Labels(World& w) {
    std::vector<std::string> out;
    for (T* c : w.Enabled<T>()) out.push_back(c->label);
    return out;
}

using Labels_t = std::vector<std::string>;

} // namespace

// The object holds its transform, Other, box, big, ball and greeting, in that order. Each expected
// answer is the first entry of that sequence that is the asked class or derives from it.
TEST(Kinds, QueriesAnswerByAncestryInObjectOrder) {
    World w;
    Object* o = w.CreateObject("O");
    o->AddComponent<Other>();
    Box* box = Add<Box>(o, "box");
    BigBall* big = Add<BigBall>(o, "big");
    Ball* ball = Add<Ball>(o, "ball");
    GreetingBox* greeting = Add<GreetingBox>(o, "greeting");

    std::vector<Shape*> shapes;
    std::vector<Ball*> balls;
    std::vector<Box*> boxes;
    o->GetComponents(shapes);
    o->GetComponents(balls);
    o->GetComponents(boxes);
    struct Case {
        const char* query;
        const Component* first;
        std::size_t all;
        const Component* expectedFirst;
        std::size_t expectedAll;
    };
    // For Ball the matches are big and ball, so the first is big although its class is the more
    // derived one. For Shape all four labelled components match, and Other is passed over.
    const Case cases[] = {
        {"Shape: the first of the family", o->GetComponent<Shape>(), shapes.size(), box, 4},
        {"Ball: a derived ball comes first", o->GetComponent<Ball>(), balls.size(), big, 2},
        {"Box: itself before its subclass", o->GetComponent<Box>(), boxes.size(), box, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.first, c.expectedFirst) << c.query;
        EXPECT_EQ(c.all, c.expectedAll) << c.query;
    }
    EXPECT_EQ(o->GetComponent<BigBall>(), big);
    // The transform is there before the first AddComponent, so it answers for the common base.
    EXPECT_EQ(o->GetComponent<Component>(), o->transform());
    // An interface a component implements is still found.
    ASSERT_NE(o->GetComponent<Greeter>(), nullptr);
    EXPECT_EQ(o->GetComponent<Greeter>()->Hello(), "hi");
    // Box and Ball are siblings under Shape, so a cast across gives null, while the cast up to
    // Shape below succeeds.
    EXPECT_EQ(ComponentCast<Ball>(static_cast<Component*>(box)), nullptr);
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(ball)), ball);
    EXPECT_NE(greeting->Kind(), box->Kind());

    // Destroyed components are skipped at once, before the frame ends.
    w.Destroy(big);
    Frames(w, 1);
    // With big gone, the plain ball is the first match left.
    EXPECT_EQ(o->GetComponent<Ball>(), ball);
}

TEST(Kinds, CopiesKeepTheirKindAndChildrenAreSearched) {
    World w;
    Object* tmpl = w.CreateTemplate("T");
    Object* child = w.CreateObject("C", tmpl->transform());
    Add<BigBall>(child, "inner");
    Object* copy = w.Instantiate(*tmpl);
    Ball* found = copy->GetComponentInChildren<Ball>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "inner");
    // The label is copied along, so only the owning object tells the copy from the template's own
    // component.
    EXPECT_NE(found->GetObject(), child);
    EXPECT_EQ(w.FindObjectsOfType<Shape>().size(), 1u) << "the template is in no scene";
}

TEST(EnabledLists, HoldEnabledComponentsOfAKindInCreationOrder) {
    World w;
    Object* a = w.CreateObject("A");
    Object* b = w.CreateObject("B");
    // B gets its component before A does, although A was created first. The expected lists
    // therefore show that components are ordered by their own creation, not by that of their
    // objects.
    Box* first = Add<Box>(b, "b-box");
    Add<Ball>(a, "a-ball");
    Object* tmpl = w.CreateTemplate("T");
    Add<Box>(tmpl, "template");
    // Asked for late: what is enabled already is found, in creation order.
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"b-box", "a-ball"}));
    Add<BigBall>(a, "a-big");
    EXPECT_EQ(Labels<Ball>(w), (Labels_t{"a-ball", "a-big"}));

    // Disabling and enabling again puts it back where it was created.
    first->SetEnabled(false);
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"a-ball", "a-big"}));
    first->SetEnabled(true);
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"b-box", "a-ball", "a-big"}));

    // Deactivating an object takes its components out; destroying them too.
    a->SetActive(false);
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"b-box"}));
    a->SetActive(true);
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"b-box", "a-ball", "a-big"}));
    w.DestroyImmediate(b);
    EXPECT_EQ(Labels<Shape>(w), (Labels_t{"a-ball", "a-big"}));
    Object* copy = w.Instantiate(*tmpl);
    EXPECT_EQ(Labels<Box>(w), (Labels_t{"template"}));
    // The three are a-ball, a-big and the copy's box; the template's own box is not counted.
    EXPECT_EQ(w.EnabledCount<Shape>(), 3u);
    w.Destroy(copy);
    Frames(w, 1);
    EXPECT_EQ(w.EnabledCount<Box>(), 0u);
}

// Each row changes the list from inside a walk over it and checks what that walk
// visited and what the next one sees.
TEST(EnabledLists, ChangesDuringAWalkFollowTheListRule) {
    struct Case {
        const char* name;
        // Index into boxes, which also matches the label of the box.
        int actor; // 0..2: the box that acts when visited
        void (*act)(World&, std::vector<Box*>&);
        Labels_t visited;
        Labels_t next;
    };
    const Case cases[] = {
        {"disable self", 1, [](World&, std::vector<Box*>& b) { b[1]->SetEnabled(false); }, {"0", "1", "2"}, {"0", "2"}},
        {"disable earlier", 1, [](World&, std::vector<Box*>& b) { b[0]->SetEnabled(false); }, {"0", "1", "2"}, {"1", "2"}},
        {"disable later", 0, [](World&, std::vector<Box*>& b) { b[2]->SetEnabled(false); }, {"0", "1"}, {"0", "1"}},
        {"destroy later at once", 0, [](World& w, std::vector<Box*>& b) { w.DestroyImmediate(b[2]->GetObject()); },
         {"0", "1"}, {"0", "1"}},
        {"destroy later at frame end", 0, [](World& w, std::vector<Box*>& b) { w.Destroy(b[2]->GetObject()); },
         {"0", "1", "2"}, {"0", "1", "2"}},
        {"add new", 0, [](World& w, std::vector<Box*>&) { Add<Box>(w.CreateObject("N"), "new"); }, {"0", "1", "2"},
         {"0", "1", "2", "new"}},
        {"disable then re-enable later", 0,
         [](World&, std::vector<Box*>& b) {
             // Leaving and rejoining counts as a new arrival: the running walk skips the box, but
             // the next walk finds it at its old place after 1.
             b[2]->SetEnabled(false);
             b[2]->SetEnabled(true);
         },
         {"0", "1"}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps one row's changes out of the next.
        World w;
        std::vector<Box*> boxes;
        for (const char* l : {"0", "1", "2"}) boxes.push_back(Add<Box>(w.CreateObject(l), l));
        Labels_t visited;
        for (Box* b : w.Enabled<Box>()) {
            // The label is noted before the action runs, which is why a box that disables itself
            // still counts as visited.
            visited.push_back(b->label);
            if (b == boxes[static_cast<std::size_t>(c.actor)]) c.act(w, boxes);
        }
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(Labels<Box>(w), c.next) << c.name;
    }
}
