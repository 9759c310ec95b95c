#pragma once
#include "persistence/SceneSingleton.h"

namespace game {

// Home of the social SDK's scene object; no behaviour of its own.
class FBMgr : public engine::Behaviour<FBMgr, SceneSingleton<FBMgr>> {};

} // namespace game
