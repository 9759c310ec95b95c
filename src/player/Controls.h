#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/Physics2D.h"
#include "persistence/SceneSingleton.h"

namespace engine {
class Object;
}

namespace game {

enum class SwipeDirection { LEFT = 0, UP = 1, RIGHT = 2, DOWN = 3 };

struct Swipe {
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};
    SwipeDirection Direction = SwipeDirection::LEFT;
};

// The pointer as three per-frame flags: a touch began, a touch ended, a touch is
// held. Only the first touch counts; a desktop's left mouse button (or Space) stands
// in for it. Scripted touches feed both, so a script drives either platform.
class Controls : public engine::Behaviour<Controls, SceneSingleton<Controls>> {
public:
    using SwipeHandler = std::function<void(const Swipe&)>;

    bool InputLocked = false;
    bool TouchDown = false;
    bool TouchUp = false;
    bool IsDragging = false;

    engine::RaycastHit2D hit;
    engine::RaycastHit2D hit2;
    bool touching = false;
    glm::vec2 touchPos{0.0f};
    Swipe swipe;
    glm::vec2 tmp{0.0f};
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};

    void Awake() override;
    void Update() override;

    bool Multitouch() const;
    glm::vec2 TouchPosition() const;

    // Subscribers are kept by id; the list is swapped whole, so a handler may add or
    // remove others while a swipe is being raised.
    int AddOnSwipe(SwipeHandler handler);
    void RemoveOnSwipe(int id);
    void ClearOnSwipeListeners();

    engine::RaycastHit2D Raycast(const glm::vec2& worldPoint);
    engine::Object* Raycast3D();
    bool Is3DObjectClicked(const engine::Object* gob);
    bool IsAny3DObjectClicked();
    bool IsSceneObjectClicked(const engine::Object* gob, bool flag);

    // Direction of a normalised swipe, keeping `previous` for a diagonal.
    static SwipeDirection DirectionOf(const glm::vec2& normalised, SwipeDirection previous);

private:
    struct Subscriber {
        int id;
        SwipeHandler handler;
    };
    using SubscriberList = std::vector<Subscriber>;
    void ReadDesktop();
    void ReadMobile();
    void CheckSwipe();
    bool RayUnderPointer(engine::Object** hitObject) const;
    std::shared_ptr<const SubscriberList> onSwipe_ = std::make_shared<SubscriberList>();
    int nextSwipeId_ = 1;
};

} // namespace game
