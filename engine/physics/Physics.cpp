/*
 * Keeps a table of colliders sorted along one axis, answers ray and sphere queries from it, and
 * turns trigger overlaps into enter and leave callbacks. Refresh recomputes the world shapes, body
 * links and sorted index lists; queries then go through ForCandidates for a coarse choice and
 * through the geom functions for the exact test. FixedStep moves the bodies, refreshes, and lets
 * FindOverlaps compare this step's pairs with the last ones before DeliverExit and DeliverEnter
 * pass the changes to Tell. The index lists point into proxies_, so a change to that table must
 * set stale_ before the next query. Callbacks can re-enter this class and remove colliders, which
 * is why pairs are looked up again by key and pointers are checked through handles.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Bounds kept for queries grow by this much, so small moves between refreshes of
// colliders without a rigid body do not make them vanish from the broadphase.
constexpr float kQueryMargin = 0.25f;

// Puts the smaller id in the high 32 bits, so both argument orders give the same key: ids 7 and 3
// give (3 << 32) | 7 either way. Sorting and matching of pairs rest on this.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
    const auto ia = static_cast<std::uint32_t>(a->InstanceId());
    const auto ib = static_cast<std::uint32_t>(b->InstanceId());
    return ia < ib ? (std::uint64_t(ia) << 32) | ib : (std::uint64_t(ib) << 32) | ia;
}

// The pointer is only compared, not followed, so it may be asked about a collider that has already
// been freed.
bool Alive(Handle h, const Collider* c) { return Resolve(h) == c; }

bool Hears(const Object* o) { return o != nullptr && !o->IsDestroying(); }
} // namespace

// ---- Physics (static entry points) -------------------------------------------

int Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* buffer,
                     int capacity, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Of(World::Current());
    return w != nullptr ? w->Raycast(origin, direction, maxDistance, buffer, capacity, layerMask, triggers) : 0;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // With a capacity of one, the sorted insertion in the world's Raycast keeps just the nearest
    // hit. On a miss nothing is written to hit.
    return Raycast(origin, direction, maxDistance, &hit, 1, layerMask, triggers) > 0;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, int layerMask,
                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Of(World::Current());
    return w != nullptr ? w->OverlapSphere(center, radius, buffer, capacity, layerMask, triggers) : 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Of(World::Current())) w->SyncTransforms();
}

// ---- PhysicsWorld ---------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // Room for the contacts of a busy level, so that the steps of a level do not grow them.
    for (auto* v : {&pairs_, &found_, &previous_, &leaving_}) v->reserve(256);
    entering_.reserve(256);
}

// The world clears its systems after its objects, so no collider is left to tell.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World* world) { return world != nullptr ? &world->GetSystem<PhysicsWorld>() : nullptr; }

void PhysicsWorld::Add(Collider* c) {
    // proxy_ is both the slot in proxies_ and the mark of being registered, so a second Add does
    // nothing. The shape and body link stay empty until the next Refresh.
    if (c->proxy_ >= 0) return;
    c->proxy_ = static_cast<int>(proxies_.size());
    Proxy p;
    p.collider = c;
    p.object = c->GetObject();
    proxies_.push_back(p);
    stale_ = true;
}

// Fills the freed slot with the last proxy instead of shifting the rest, then ends the collider's
// overlaps. Slots therefore change owner, and indices held in order_, oversize_ and dynamic_ are
// void until the next Refresh.
void PhysicsWorld::Remove(Collider* c) {
    const int index = c->proxy_;
    if (index < 0 || index >= static_cast<int>(proxies_.size()) || proxies_[index].collider != c) return;
    proxies_[index] = proxies_.back();
    // Must come before proxy_ is reset below: when c is itself the last entry, this line writes
    // index into c, and the later -1 has to win.
    proxies_[index].collider->proxy_ = index;
    proxies_.pop_back();
    c->proxy_ = -1;
    stale_ = true;

    // Every overlap of this collider ends now, so no counter waits for a leave that
    // would never come. Taken out first: the callbacks may disable more colliders.
    std::vector<Pair> ended;
    // erase keeps the remaining pairs in key order, which the binary search in FindPair needs. The
    // index stays put after an erase because the next pair has moved into that place.
    for (std::size_t i = 0; i < pairs_.size();) {
        if (pairs_[i].a == c || pairs_[i].b == c) {
            ended.push_back(pairs_[i]);
            pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const Pair& p : ended) DeliverExit(p);
}

// Bodies are the world's enabled Rigidbody list; a change only makes the proxies'
// body links stale.
void PhysicsWorld::AddBody(Rigidbody* /*b*/) { stale_ = true; }

void PhysicsWorld::RemoveBody(Rigidbody* /*b*/) { stale_ = true; }

// Walks from the object up through its parents, so the nearest active and enabled body wins. The
// count test spares worlds without bodies the walk for each collider.
Object* PhysicsWorld::FindBodyObject(const Object* o) const {
    if (GetWorld().EnabledCount<Rigidbody>() == 0) return nullptr;
    for (const Transform* t = o->transform(); t != nullptr; t = t->Parent())
        for (const auto& c : t->GetObject()->Components())
            if (const Rigidbody* b = ComponentCast<Rigidbody>(c.get()); b != nullptr && b->IsActiveAndEnabled())
                return b->GetObject();
    return nullptr;
}

void PhysicsWorld::RefreshProxy(Proxy& p) {
    p.shape = p.collider->ComputeWorldShape();
    p.bodyObject = FindBodyObject(p.object);
}

// Only marks the table; the next query pays for the rebuild, so several calls in a row cost one
// Refresh.
void PhysicsWorld::SyncTransforms() { stale_ = true; }

void PhysicsWorld::RefreshIfStale() {
    // Queries within the same frame and step share one rebuild unless something has set stale_ in
    // between.
    if (stale_ || refreshedFrame_ != Time::FrameCount() || refreshedStep_ != steps_) Refresh();
}

void PhysicsWorld::Refresh() {
    stale_ = false;
    refreshedFrame_ = Time::FrameCount();
    refreshedStep_ = steps_;
    dynamic_.clear();
    oversize_.clear();
    // The percentile pick below reads an element of scratch_, so an empty table has to leave here,
    // with the old indices dropped.
    if (proxies_.empty()) {
        order_.clear();
        return;
    }
    // Starts inside out, so the first centre replaces both corners.
    glm::vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        RefreshProxy(p);
        const glm::vec3 c = p.shape.bounds.Center();
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
        if (p.bodyObject != nullptr) dynamic_.push_back(static_cast<int>(i));
    }
    // Sort along the axis the level is spread out on (a track runs mostly one way).
    const glm::vec3 spread = hi - lo;
    // Ties go to x, then to y. A spread of (200, 5, 40) picks axis 0.
    axis_ = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);

    // A few very long pieces (a ground strip) would make every search window wide;
    // they are kept aside and tested on every query instead.
    scratch_.clear();
    for (const Proxy& p : proxies_) scratch_.push_back(p.shape.bounds.max[axis_] - p.shape.bounds.min[axis_]);
    // Index of the 90th percentile span; it stays below the size for a table that is not empty.
    // With ten or fewer colliders it is the longest span, so nothing ends up oversize.
    const std::size_t nth = scratch_.size() * 9 / 10;
    std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(nth), scratch_.end());
    // Twenty colliders, nineteen of span 2 and one of 300, give nth = 18, a picked span of 2 and a
    // limit of 4, so only the long one is set aside. The floor of 1 keeps tables of tiny colliders
    // from treating modest ones as oversize.
    const float limit = std::max(2.0f * scratch_[nth], 1.0f);
    maxSpan_ = 0;
    order_.clear();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        const float span = p.shape.bounds.max[axis_] - p.shape.bounds.min[axis_];
        p.oversize = span > limit;
        if (p.oversize) {
            oversize_.push_back(static_cast<int>(i));
        } else {
            // Covers only the colliders in order_, since it sets how far back ForCandidates begins
            // its search.
            maxSpan_ = std::max(maxSpan_, span);
            order_.push_back(static_cast<int>(i));
        }
    }
    const int axis = axis_;
    // Sorts indices and leaves the proxies in place, because each collider's proxy_ refers to its
    // slot.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        return proxies_[a].shape.bounds.min[axis] < proxies_[b].shape.bounds.min[axis];
    });
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Calls fn(proxyIndex) for each collider whose bounds may reach [lo, hi] on the sort axis.
template <class Fn>
void PhysicsWorld::ForCandidates(float lo, float hi, Fn&& fn) {
    // The list is ordered by where colliders begin, and one that begins before lo may still reach
    // it, by at most maxSpan_. With lo = 10, hi = 12, a longest span of 4 and the margin of 0.25,
    // the walk starts at 5.75 and ends at the first minimum above 12.25.
    const float from = lo - maxSpan_ - kQueryMargin;
    const int axis = axis_;
    auto it = std::lower_bound(order_.begin(), order_.end(), from,
                               [&](int i, float v) { return proxies_[i].shape.bounds.min[axis] < v; });
    for (; it != order_.end(); ++it) {
        const Proxy& p = proxies_[*it];
        if (p.shape.bounds.min[axis] > hi + kQueryMargin) break;
        // Colliders with a body are skipped here and among the oversize ones, as the last loop
        // passes them; otherwise fn would see them twice and a query could report the same
        // collider twice.
        if (p.bodyObject == nullptr) fn(*it);
    }
    for (int i : oversize_)
        if (proxies_[i].bodyObject == nullptr) fn(i);
    // No range test for these: their stored bounds may date from before the body moved, so the
    // callbacks recompute the shape first.
    for (int i : dynamic_) fn(i);
}

int PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* buffer,
                          int capacity, int layerMask, QueryTriggerInteraction triggers) {
    // Written as a negated comparison so that a NaN distance is rejected too; the length test
    // below does the same for a NaN direction.
    if (buffer == nullptr || capacity <= 0 || !(maxDistance >= 0)) return 0;
    const float len = glm::length(direction);
    if (!(len > 1e-8f)) return 0;
    // A unit direction makes the hit parameter t a distance in world units, whatever length the
    // caller passed.
    const glm::vec3 dir = direction / len;
    RefreshIfStale();
    const bool hitTriggers = HitsTriggers(triggers);
    const glm::vec3 invDir = 1.0f / dir;
    // An infinite reach times a zero direction component would be NaN and spoil the search range.
    // The exact test further down still receives the caller's maxDistance.
    const float reach = std::isinf(maxDistance) ? 1e30f : maxDistance;
    const float a = origin[axis_], b = origin[axis_] + dir[axis_] * reach;
    int count = 0;
    ForCandidates(std::min(a, b), std::max(a, b), [&](int index) {
        Proxy& p = proxies_[index];
        const Collider* c = p.collider;
        // Masking the layer with 31 keeps the shift within the width of the int.
        if ((c->isTrigger && !hitTriggers) || (layerMask & (1 << (p.object->layer & 31))) == 0) return;
        if (p.bodyObject != nullptr) p.shape = c->ComputeWorldShape(); // it may have moved this frame
        // Only this coarse box is widened; geom::Ray tests the shape at its true size.
        Bounds grown = p.shape.bounds;
        grown.min -= glm::vec3(kQueryMargin);
        grown.max += glm::vec3(kQueryMargin);
        if (!geom::RayBounds(grown, origin, invDir, reach)) return;
        float t;
        glm::vec3 n;
        if (!geom::Ray(p.shape, origin, dir, maxDistance, t, n)) return;
        // In a full buffer, a hit no nearer than the farthest one kept is dropped, ties included.
        if (count == capacity && t >= buffer[count - 1].distance) return;
        // Insert keeping the buffer sorted nearest first; the farthest falls off when full.
        int at = count < capacity ? count++ : capacity - 1;
        // With distances 2, 5, 9 in a full buffer of three and t = 4, the 5 moves over the 9 and
        // the new hit lands in the middle: 2, 4, 5.
        while (at > 0 && buffer[at - 1].distance > t) {
            buffer[at] = buffer[at - 1];
            --at;
        }
        RaycastHit& h = buffer[at];
        h.point = origin + dir * t;
        h.normal = n;
        h.distance = t;
        h.collider = Ref<Collider>(p.collider);
    });
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, int layerMask,
                                QueryTriggerInteraction triggers) {
    if (buffer == nullptr || capacity <= 0 || radius < 0) return 0;
    RefreshIfStale();
    WorldShape probe;
    probe.kind = ShapeKind::Sphere;
    probe.center = center;
    probe.radius = radius;
    probe.bounds = {center - glm::vec3(radius), center + glm::vec3(radius)};
    const bool hitTriggers = HitsTriggers(triggers);
    int count = 0;
    ForCandidates(center[axis_] - radius, center[axis_] + radius, [&](int index) {
        // ForCandidates cannot be stopped early, so once the buffer is full the remaining calls
        // return at once. Which colliders are kept depends on the visiting order, not on distance.
        if (count >= capacity) return;
        Proxy& p = proxies_[index];
        if ((p.collider->isTrigger && !hitTriggers) || (layerMask & (1 << (p.object->layer & 31))) == 0) return;
        if (p.bodyObject != nullptr) p.shape = p.collider->ComputeWorldShape();
        if (geom::Overlap(probe, p.shape)) buffer[count++] = p.collider;
    });
    return count;
}

void PhysicsWorld::FixedStep() {
    // Counted before anything moves, so a Refresh from an earlier step no longer passes as
    // current. The Refresh below records the new number, and queries made from trigger callbacks
    // can reuse it.
    ++steps_;
    const float dt = Time::FixedDeltaTime();
    // Bodies first: a kinematic body's MovePosition lands before triggers are found.
    for (Rigidbody* body : GetWorld().Enabled<Rigidbody>()) body->Integrate(dt, Physics::gravity);
    Refresh();
    FindOverlaps();
}

void PhysicsWorld::FindOverlaps() {
    found_.clear();
    const int axis = axis_;
    // Applies the trigger rule with its cheap tests first and leaves the exact shape test for
    // last. Two colliders without a body are already out before the bodies are compared.
    auto consider = [&](const Proxy& p, const Proxy& q) {
        if (!p.collider->isTrigger && !q.collider->isTrigger) return;
        if (p.bodyObject == nullptr && q.bodyObject == nullptr) return;
        if (p.bodyObject != nullptr && p.bodyObject == q.bodyObject) return;
        if (p.object->IsDestroying() || q.object->IsDestroying()) return;
        if (!geom::Overlap(p.shape, q.shape)) return;
        Pair pair;
        pair.key = PairKey(p.collider, q.collider);
        // The lower id becomes a, so the sides of a pair do not depend on the order in which the
        // sweep met them.
        const bool pFirst = p.collider->InstanceId() < q.collider->InstanceId();
        pair.a = pFirst ? p.collider : q.collider;
        pair.b = pFirst ? q.collider : p.collider;
        // The handles are kept beside the pointers because a pair outlives this step, and a
        // collider may be freed before its leave is delivered.
        pair.ha = pair.a->GetHandle();
        pair.hb = pair.b->GetHandle();
        found_.push_back(pair);
    };
    // Sweep along the sorted axis; the long pieces are paired with everything.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Proxy& p = proxies_[order_[i]];
        const float end = p.shape.bounds.max[axis];
        for (std::size_t j = i + 1; j < order_.size(); ++j) {
            const Proxy& q = proxies_[order_[j]];
            // Sorted by minimum, so nothing later in the list can reach p either. If p ends at 3
            // and the next ones begin at 1, 3 and 4, the first two are tested and the third ends
            // the loop.
            if (q.shape.bounds.min[axis] > end) break;
            consider(p, q);
        }
    }
    for (std::size_t k = 0; k < oversize_.size(); ++k) {
        const Proxy& p = proxies_[oversize_[k]];
        for (int j : order_) consider(p, proxies_[j]);
        // Starting at k + 1 tests each two long pieces once and no piece against itself.
        for (std::size_t m = k + 1; m < oversize_.size(); ++m) consider(p, proxies_[oversize_[m]]);
    }
    // The merge below walks both lists in step and needs them in the same key order.
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Diff against the pairs touching since the last step.
    entering_.clear();
    leaving_.clear();
    std::vector<Pair>& merged = previous_;
    merged.swap(pairs_); // pairs_ is rebuilt in the storage of the list before last
    pairs_.clear();
    std::size_t i = 0, j = 0;
    // Old keys 2, 5, 9 against found keys 5, 7: 2 leaves, 5 stays, 7 enters, 9 leaves, and pairs_
    // becomes 5, 7, again in order.
    while (i < merged.size() || j < found_.size()) {
        if (j == found_.size() || (i < merged.size() && merged[i].key < found_[j].key)) {
            leaving_.push_back(merged[i++]);
        } else if (i == merged.size() || found_[j].key < merged[i].key) {
            pairs_.push_back(found_[j]);
            // Keys rather than positions, since a callback that removes a collider shifts the
            // entries of pairs_.
            entering_.push_back(found_[j].key);
            ++j;
        } else {
            // Keeps the old entry, not the one just found, because only the old one carries the
            // enteredA and enteredB flags that its leave depends on.
            pairs_.push_back(merged[i]);
            ++i;
            ++j;
        }
    }
    merged.clear();

    // Callbacks start only once pairs_ is complete, so a Remove made from one of them edits the
    // final list. Leaves go first: a collider passing from one trigger to another within a step
    // hears the old one end before the new one begins.
    for (std::size_t k = 0; k < leaving_.size(); ++k) DeliverExit(leaving_[k]);
    for (std::size_t k = 0; k < entering_.size(); ++k) DeliverEnter(entering_[k]);
}

// Returns pairs_.size() when the key is gone; callers compare against that.
std::size_t PhysicsWorld::FindPair(std::uint64_t key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? static_cast<std::size_t>(it - pairs_.begin()) : pairs_.size();
}

void PhysicsWorld::DeliverEnter(std::uint64_t key) {
    // Re-found before each side: the first side's callback may have ended the pair.
    std::size_t i = FindPair(key);
    if (i == pairs_.size()) return;
    Pair* p = &pairs_[i];
    if (!Alive(p->ha, p->a) || !Alive(p->hb, p->b)) return;
    Collider* a = p->a;
    Collider* b = p->b;
    // Copied out because p may point at a moved or erased entry once Tell has run callbacks.
    const Handle ha = p->ha, hb = p->hb;
    if (Hears(a->GetObject())) {
        // Set before the callbacks run: if one of them disables a collider, Remove takes the pair
        // with this flag already on, and the matching leave is still delivered.
        p->enteredA = true;
        Tell(*a, *b, true);
    }
    i = FindPair(key);
    if (i == pairs_.size() || !Alive(ha, a) || !Alive(hb, b)) return;
    p = &pairs_[i];
    if (Hears(b->GetObject())) {
        p->enteredB = true;
        Tell(*b, *a, true);
    }
}

void PhysicsWorld::DeliverExit(const Pair& pair) {
    const bool aliveA = Alive(pair.ha, pair.a);
    const bool aliveB = Alive(pair.hb, pair.b);
    if (!aliveA || !aliveB) return; // a collider freed without OnDisable: nothing safe to pass
    // A side that was not told of the enter gets no leave either, for instance when the pair ended
    // between the two halves of DeliverEnter.
    if (pair.enteredA && Hears(pair.a->GetObject())) Tell(*pair.a, *pair.b, false);
    // Checked again because the first side's callbacks may have freed either collider.
    if (!Alive(pair.ha, pair.a) || !Alive(pair.hb, pair.b)) return;
    if (pair.enteredB && Hears(pair.b->GetObject())) Tell(*pair.b, *pair.a, false);
}

void PhysicsWorld::Tell(Collider& self, Collider& other, bool enter) {
    Object* own = self.GetObject();
    const Rigidbody* body = self.AttachedRigidbody();
    // The rigid body's object hears the contacts of its child colliders too.
    Object* bodyObject = body != nullptr && body->GetObject() != own ? body->GetObject() : nullptr;
    // Taken before the first callback, while both references are known to be good; afterwards only
    // the handles can tell whether they still are.
    const Handle selfHandle = self.GetHandle();
    const Handle otherHandle = other.GetHandle();
    Object* listeners[2] = {own, bodyObject};
    for (Object* o : listeners) {
        if (o == nullptr || o->IsDestroying()) continue;
        const Handle objectHandle = o->GetHandle();
        // Handles first: a callback may add or remove components of this object.
        constexpr int kMax = 32;
        Handle handles[kMax];
        int n = 0;
        // Snapshot of at most 32 components. One added during the callbacks is not told of this
        // event.
        for (const auto& c : o->Components())
            if (n < kMax) handles[n++] = c->GetHandle();
        for (int k = 0; k < n; ++k) {
            // Losing the listening object ends only its own round, and the body's object still
            // gets its turn. Losing either collider, tested next, ends the whole delivery, as
            // there would be nothing valid to pass on.
            if (Resolve(objectHandle) != o || o->IsDestroying()) break;
            if (Resolve(otherHandle) != &other || Resolve(selfHandle) != &self) return;
            auto* c = static_cast<Component*>(Resolve(handles[k]));
            // Skips a component that an earlier callback in this round has destroyed.
            if (c == nullptr || c->GetObject() != o) continue;
            if (enter) c->OnTriggerEnter(other);
            else c->OnTriggerExit(other);
        }
    }
}

} // namespace engine
