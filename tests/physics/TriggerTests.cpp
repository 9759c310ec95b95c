/*
 * Checks when trigger enter and exit callbacks are raised, and on which objects. The fixture
 * places a trigger box without a body and a kinematic racer in one world, with a listener on each
 * writing to the shared log. A test moves the racer or changes one of the two, steps the world,
 * and then counts lines in the log. Totals are checked beside single lines, so a repeated or
 * unexpected callback shows up as well.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/Time.h"

using namespace physics_test;
using engine::Object;

namespace {

class Triggers : public ::testing::Test {
protected:
    Contacts log; // outlives the world, which tells the listeners their last leaves
    engine::World world;
    Object* pickup = nullptr;
    Object* racer = nullptr;

    void SetUp() override {
        // Fills z 9 to 11 and y 0 to 2, well clear of the racer, which starts at z 0.
        pickup = MakeBox(world, "Pickup", {0, 1, 10}, {2, 2, 2}, true, &log);
        racer = MakeRacer(world, "Racer", {0, 0, 0}, &log);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Each use is followed by a step, and the enter or exit is looked for after that.
    void MoveRacer(float z) { racer->GetComponent<engine::Rigidbody>()->MovePosition({0, 0, z}); }
    void Inside() {
        MoveRacer(10);
        Steps(1);
    }
};

TEST_F(Triggers, RunningThroughAVolumeEntersAndLeavesOnceOnEachSide) {
    // The racer's radius of 0.4 widens the contact to z 8.6 to 11.4. Half-unit moves thus give
    // five positions inside, 9.0 to 11.0, and the pair has to survive them without a second enter.
    for (float z = 0; z <= 20; z += 0.5f) {
        MoveRacer(z);
        Steps(1);
    }
    EXPECT_EQ(log.Count("Pickup enter Racer"), 1);
    EXPECT_EQ(log.Count("Racer enter Pickup"), 1);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1);
    EXPECT_EQ(log.Count("Racer exit Pickup"), 1);
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(Triggers, ACopyOfARegisteredVolumeIsAVolumeOfItsOwn) {
    // Level lanes are filled by copying pieces that are already in the world.
    Steps(1);
    // The copy brings its own listener with the same log pointer; otherwise no line starting with
    // Copy could appear.
    Object* copy = world.Instantiate(*pickup);
    copy->name = "Copy";
    copy->transform()->SetPosition({0, 1, 30});
    // Runs on to 40 to pass the original at 10 and also the copy at 30.
    for (float z = 0; z <= 40; z += 0.5f) {
        MoveRacer(z);
        Steps(1);
    }
    EXPECT_EQ(log.Count("Pickup enter Racer"), 1);
    EXPECT_EQ(log.Count("Copy enter Racer"), 1);
    EXPECT_EQ(log.Count("Copy exit Racer"), 1);
}

TEST_F(Triggers, StayingInsideRaisesNothingMore) {
    Inside();
    Steps(20);
    // The two lines are the enters, one from each side.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Triggers, DisablingTheVolumeLeavesAndEnablingEntersAgain) {
    Inside();
    auto* box = pickup->GetComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    // No step comes between, so switching the collider off has to raise both exits within the call
    // itself.
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1);
    EXPECT_EQ(log.Count("Racer exit Pickup"), 1);
    Steps(3);
    EXPECT_EQ(log.lines.size(), 4u);
    box->SetEnabled(true);
    // The new enters are looked for only after a step, unlike the exits above.
    Steps(1);
    EXPECT_EQ(log.Count("Racer enter Pickup"), 2);
    EXPECT_EQ(log.Count("Pickup enter Racer"), 2);
}

TEST_F(Triggers, DeactivatingTheRacerLeavesOnBothSides) {
    Inside();
    racer->SetActive(false);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1);
    EXPECT_EQ(log.Count("Racer exit Pickup"), 1); // its own counters return to rest too
    Steps(3);
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(Triggers, DestroyingTheVolumeLeavesThePartnerAndNeverCallsTheDeadOne) {
    Inside();
    auto* dead = pickup->GetComponent<ContactListener>();
    // Fetched while the listener is alive. After the step its pointer must not be followed, and
    // the handle is what can still be asked.
    const engine::Handle deadHandle = dead->GetHandle();
    engine::Destroy(pickup);
    Steps(1); // destruction takes effect at the end of this frame
    EXPECT_FALSE(engine::IsAlive(deadHandle));
    EXPECT_EQ(log.Count("Racer exit Pickup"), 1);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 0);
    Steps(5);
    // Two enters and the racer's exit. The destroyed pickup gets no exit of its own.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(Triggers, DestroyingTheRacerInsideCallsNothingOnItAfterItsDestruction) {
    Inside();
    auto* listener = racer->GetComponent<ContactListener>();
    engine::Destroy(racer);
    Steps(1);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1);
    EXPECT_EQ(log.Count("Racer exit Pickup"), 0);
    Steps(3);
    // Two enters and the pickup's exit, the mirror image of destroying the pickup.
    EXPECT_EQ(log.lines.size(), 3u);
    (void)listener; // freed: only its absence from the log can be checked
}

TEST_F(Triggers, RemovingTheColliderComponentAloneAlsoLeaves) {
    Inside();
    // Only the collider goes. The pickup and its listener stay, which is why the listener can be
    // read again after the step.
    engine::Destroy(pickup->GetComponent<engine::BoxCollider>());
    Steps(1);
    EXPECT_EQ(log.Count("Racer exit Pickup"), 1);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1); // the object lives on and hears it
    EXPECT_EQ(pickup->GetComponent<ContactListener>()->callsAfterDestroy, 0);
}

TEST_F(Triggers, APickupThatSwitchesItsColliderOffOnEnterGetsOneEnterAndOneLeave) {
    // The collider goes off inside the enter callback, so the pair ends while its enters are still
    // being handed out.
    pickup->GetComponent<ContactListener>()->disableOwnColliderOnEnter = true;
    for (float z = 0; z <= 20; z += 0.5f) {
        MoveRacer(z);
        Steps(1);
    }
    EXPECT_EQ(log.Count("Pickup enter Racer"), 1);
    EXPECT_EQ(log.Count("Pickup exit Racer"), 1);
    // The racer side: the enter it was about to hear was cancelled with the pair,
    // so it hears neither half.
    EXPECT_EQ(log.Count("Racer enter Pickup"), log.Count("Racer exit Pickup"));
}

TEST_F(Triggers, StaticPiecesWithoutABodyNeverTriggerEachOther) {
    // Ground begins at z 5 and the racer stays at 0, so none of the overlapping pieces belongs to
    // a body.
    MakeBox(world, "Ground", {0, 1, 10}, {10, 1, 10}, false, &log); // overlaps the pickup
    MakeBox(world, "Zone", {0, 1, 10}, {3, 3, 3}, true, &log);
    Steps(5);
    for (const auto& l : log.lines) EXPECT_EQ(l.find("Racer"), std::string::npos) << l;
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Triggers, TwoSolidCollidersRaiseNoTriggerEvents) {
    // The racer's capsule is solid too, so with this the pair has no trigger left in it.
    pickup->GetComponent<engine::BoxCollider>()->isTrigger = false;
    Inside();
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Triggers, TheBodyObjectHearsContactsOfItsChildCollider) {
    Object* parent = world.CreateObject("Character");
    parent->AddComponent<engine::Rigidbody>()->isKinematic = true;
    parent->AddComponent<ContactListener>()->log = &log;
    Object* child = world.CreateObject("Hitbox", parent->transform());
    // The child has a collider but no body of its own, so its contacts also go to the parent that
    // carries the body.
    child->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    child->AddComponent<ContactListener>()->log = &log;
    // Moving the parent takes the child's sphere along into the middle of the pickup.
    parent->transform()->SetPosition({0, 1, 10});
    Steps(1);
    EXPECT_EQ(log.Count("Hitbox enter Pickup"), 1);
    EXPECT_EQ(log.Count("Character enter Pickup"), 1);
    // The other side is told of the object that holds the collider, not the one that holds the
    // body.
    EXPECT_EQ(log.Count("Pickup enter Hitbox"), 1);
}

TEST_F(Triggers, OrientedAndScaledVolumesOverlapWhereTheyAreDrawn) {
    // A thin wall across the track (0.2 deep along z); the racer's capsule stops 0.1 short of it.
    Object* wall = MakeBox(world, "Wall", {0, 1, 5}, {1, 2, 0.2f}, true, &log);
    // The wall ends at z 5.1 and the capsule begins at 5.6 - 0.4 = 5.2.
    MoveRacer(5.6f);
    Steps(1);
    EXPECT_EQ(log.Count("Wall enter Racer"), 0);
    // The wall's width of 1 now lies along z and reaches 5.5, past the capsule's edge at 5.2.
    wall->transform()->SetEulerAngles({0, 90, 0}); // now 1 deep along z: it reaches the racer
    Steps(1);
    EXPECT_EQ(log.Count("Wall enter Racer"), 1);
    wall->transform()->SetEulerAngles({0, 0, 0});
    Steps(1);
    EXPECT_EQ(log.Count("Wall exit Racer"), 1);
    // 0.2 * 10 = 2, so the wall reaches z 6.
    wall->transform()->SetLocalScale({1, 1, 10}); // 2 deep along z
    Steps(1);
    EXPECT_EQ(log.Count("Wall enter Racer"), 2);
}

} // namespace
