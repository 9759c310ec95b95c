#include "screens/ProgressionRender.h"

namespace game {

void ProgressionBalloon::Awake() {}
void ProgressionBalloon::FixedUpdate() {}

void ProgressionRender::Awake() {}
void ProgressionRender::Update() {}
void ProgressionRender::Initialize() {}
void ProgressionRender::AddBalloons(int) {}
void ProgressionRender::AnimateFly() {}
int ProgressionRender::WorldIndex(int) { return 0; }
int ProgressionRender::VisibleBalloonCount() const { return 0; }

} // namespace game
