#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// Covers a rewarded-video button while no video is ready, and uncovers it the moment
// one is.
class AdUnavailableButtonPanel : public engine::Behaviour<AdUnavailableButtonPanel> {
public:
    engine::Ref<engine::Object> wrapper;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void OnRVStateChanged(bool available);
};

} // namespace game
