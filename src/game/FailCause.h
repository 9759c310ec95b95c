#pragma once

namespace game {

// What lost a level, for the failed dialog to say. NONE: a developer key failed it.
enum class FailCause { NONE, GAP, EMPTY_BALLOON_WALL, HAZARD, RIVAL_FIRST };

} // namespace game
