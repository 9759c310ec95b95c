#pragma once
#include "engine/core/Component.h"

namespace game {

// Base of every modal screen. A dialog is made by DialogMgr::Create<T>(), initialised
// by its opener, and then RequestShow() hands it to the manager.
class BaseDialog : public engine::Component {
public:
    bool IsActive() const { return isActive_; }
    void RequestShow();
    void Hide(bool immediate);

    virtual void OnShow() {}
    virtual void OnHide() {}

    // Called by the manager only.
    void DialogMgrShow();

private:
    bool isActive_ = false;
};

} // namespace game
