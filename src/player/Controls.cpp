/*
 * Turns mouse, keyboard or touch input into press flags, swipe events and picks under the pointer.
 * Update refreshes TouchDown, IsDragging and TouchUp from one input source, then CheckSwipe reads
 * them in the same frame. Raycast3D and IsSceneObjectClicked also test those flags, so their
 * answers depend on the last Update. Swipe listeners sit in a list that is replaced as a whole and
 * not edited in place, so a dispatch keeps walking the list it loaded.
 */
#include "player/Controls.h"

#include <atomic>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "util/PlatformUtils.h"
#include "util/ScreenUtils.h"

namespace game {
namespace {

constexpr float kPickDistance = 100.0f;
// Compared with a squared length, so it stands for a distance of 1e-5.
constexpr float kSameSpot = 1e-10f;

bool IsMobile() { return PlatformUtils::isAndroid() || PlatformUtils::isApple(); }

// The camera set in ScreenUtils wins over the engine's main one. Callers must handle null.
engine::Camera* PickCamera() {
    if (ScreenUtils* s = ScreenUtils::Instance(); s != nullptr && s->MainCamera) return s->MainCamera.Get();
    return engine::Camera::Main();
}

} // namespace

void Controls::Awake() {
    SceneSingleton<Controls>::Awake();
    if (IsDuplicate()) return;
    InputLocked = false;
    // A phone simulated in a desktop window (--platform android|ios) is played with
    // the mouse: its left button becomes a touch.
    if (IsMobile() && !engine::Application::isHeadless) engine::Input::MouseActsAsTouch() = true;
}

void Controls::Update() {
    // While locked, the flags keep their last values and no swipe is detected.
    if (InputLocked) return;
    if (PlatformUtils::isDesktopPlatform() || PlatformUtils::IsEditorPlatform()) ReadDesktop();
    else if (IsMobile()) ReadMobile();
    CheckSwipe();
}

void Controls::ReadDesktop() {
    // Space holds as well, for playing at a keyboard; a release counts only when
    // neither the button nor the key is still held.
    const bool down = engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::Key::Space);
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::GetKey(engine::Key::Space);
    const bool up = engine::Input::GetMouseButtonUp(0) || engine::Input::GetKeyUp(engine::Key::Space);
    TouchDown = down;
    if (down) IsDragging = true;
    if (up && !held) {
        TouchUp = true;
        IsDragging = false;
    } else {
        TouchUp = false;
    }
}

void Controls::ReadMobile() {
    // Clears a drag even when the touch vanished without an Ended phase; in that case no TouchUp
    // is reported.
    if (engine::Input::TouchCount() == 0) {
        TouchDown = false;
        TouchUp = false;
        IsDragging = false;
        return;
    }
    const engine::Touch first = engine::Input::GetTouch(0);
    if (first.phase == engine::TouchPhase::Began) {
        TouchDown = true;
        IsDragging = true;
    } else {
        TouchDown = false;
    }
    // IsDragging stays set in the frame a touch ends and clears once no touches are left, whereas
    // on desktop it clears together with the release.
    TouchUp = first.phase == engine::TouchPhase::Ended;
}

bool Controls::Multitouch() const { return engine::Input::TouchCount() > 1; }

// With no touch on a phone this is (0, 0), so check the press flags before relying on it.
glm::vec2 Controls::TouchPosition() const {
    if (PlatformUtils::isDesktopPlatform() || PlatformUtils::IsEditorPlatform()) return engine::Input::MousePosition();
    if (engine::Input::TouchCount() == 0) return glm::vec2(0.0f);
    return engine::Input::GetTouch(0).position;
}

// Expects a unit vector. Each direction covers 30 degrees either side of its axis: (0.3, 0.95) is
// UP, while a diagonal such as (0.71, 0.71) passes no test and keeps the previous direction.
SwipeDirection Controls::DirectionOf(const glm::vec2& d, SwipeDirection previous) {
    SwipeDirection out = previous;
    if (d.y > 0 && d.x > -0.5f && d.x < 0.5f) out = SwipeDirection::UP;
    if (d.y < 0 && d.x > -0.5f && d.x < 0.5f) out = SwipeDirection::DOWN;
    if (d.x < 0 && d.y > -0.5f && d.y < 0.5f) out = SwipeDirection::LEFT;
    if (d.x > 0 && d.y > -0.5f && d.y < 0.5f) out = SwipeDirection::RIGHT;
    return out;
}

void Controls::CheckSwipe() {
    const std::shared_ptr<const SubscriberList> list = std::atomic_load(&onSwipe_);
    // The press point is not recorded either, so a listener has to be registered by the time of
    // the press for its swipe to start there.
    if (list->empty()) return;
    if (TouchDown) firstPressPos = TouchPosition();
    if (!TouchUp) return;
    secondPressPos = TouchPosition();
    const glm::vec2 delta = secondPressPos - firstPressPos;
    // Normalizing a zero vector would divide by zero. A press and release in the same frame end
    // here too, since both read one position.
    if (glm::dot(delta, delta) < kSameSpot) return;
    swipe.start = firstPressPos;
    swipe.end = secondPressPos;
    tmp = glm::normalize(delta);
    swipe.Direction = DirectionOf(tmp, swipe.Direction);
    // A handler may add or remove listeners: the change goes to a new list and takes effect from
    // the next swipe, so one removed here can still be called in this round.
    for (const Subscriber& s : *list) s.handler(swipe);
}

int Controls::AddOnSwipe(SwipeHandler handler) {
    const int id = nextSwipeId_++;
    std::shared_ptr<const SubscriberList> old = std::atomic_load(&onSwipe_);
    std::shared_ptr<const SubscriberList> next;
    // A failed exchange reloads old, so each retry copies the newest list and loses no concurrent
    // change. The handler is copied, not moved, because the loop may run again.
    do {
        auto copy = std::make_shared<SubscriberList>(*old);
        copy->push_back(Subscriber{id, handler});
        next = std::move(copy);
    } while (!std::atomic_compare_exchange_weak(&onSwipe_, &old, next));
    return id;
}

// An id that is not listed leaves the listeners as they were.
void Controls::RemoveOnSwipe(int id) {
    std::shared_ptr<const SubscriberList> old = std::atomic_load(&onSwipe_);
    std::shared_ptr<const SubscriberList> next;
    do {
        auto copy = std::make_shared<SubscriberList>(*old);
        std::erase_if(*copy, [id](const Subscriber& s) { return s.id == id; });
        next = std::move(copy);
    } while (!std::atomic_compare_exchange_weak(&onSwipe_, &old, next));
}

// Stores an empty list, not null, because the other methods dereference the pointer without a
// check.
void Controls::ClearOnSwipeListeners() { std::atomic_store(&onSwipe_, std::make_shared<const SubscriberList>()); }

engine::RaycastHit2D Controls::Raycast(const glm::vec2& worldPoint) {
    // The direction is zero, so the query concerns the point itself and not a path from it.
    hit = engine::Physics2D::Raycast(worldPoint, glm::vec2(0.0f));
    return hit;
}

// The output is cleared first, so it is null whenever the result is false.
bool Controls::RayUnderPointer(engine::Object** hitObject) const {
    *hitObject = nullptr;
    engine::Camera* camera = PickCamera();
    if (camera == nullptr) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    engine::RaycastHit h;
    if (!engine::Physics::Raycast(ray, h, kPickDistance)) return false;
    *hitObject = h.GetObject();
    return *hitObject != nullptr;
}

engine::Object* Controls::Raycast3D() {
    if (!TouchDown && !IsDragging && !TouchUp) return nullptr;
    engine::Object* o = nullptr;
    if (!RayUnderPointer(&o)) return nullptr;
    engine::Log::Info(o->name);
    return o;
}

// Tests no press flag: true means only that the pointer's ray hits gob first within kPickDistance.
// A null gob gives false.
bool Controls::Is3DObjectClicked(const engine::Object* gob) {
    engine::Object* o = nullptr;
    return RayUnderPointer(&o) && o == gob;
}

bool Controls::IsAny3DObjectClicked() {
    engine::Object* o = nullptr;
    return RayUnderPointer(&o);
}

bool Controls::IsSceneObjectClicked(const engine::Object* gob, bool /*flag*/) {
    if (!TouchDown && !IsDragging) return false;
    engine::Camera* camera = PickCamera();
    if (camera == nullptr) return false;
    const glm::vec2 p = TouchPosition();
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(p, 0.0f));
    // The null test keeps a null gob from matching a hit that has no object.
    if (Raycast(glm::vec2(world)).GetObject() == gob && gob != nullptr) {
        touching = true;
        return true;
    }
    // This records the first pointer only; a match by another finger below returns true and leaves
    // it false.
    touching = false;
    if (engine::Input::TouchCount() > 1) {
        for (const engine::Touch& t : engine::Input::Touches()) {
            const glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(t.position, 0.0f));
            touchPos = glm::vec2(w);
            hit2 = engine::Physics2D::Raycast(touchPos, glm::vec2(0.0f));
            if (hit2.GetObject() == gob && gob != nullptr) return true;
        }
    }
    return false;
}

} // namespace game
