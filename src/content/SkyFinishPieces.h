#pragma once

namespace engine {
class Object;
class World;
} // namespace engine

namespace game::content {

// The sky finish's parts that level files lay out ("SkyFinish/CameraTrigger",
// "Entrance", "Multiplier", "JumpCameraTrigger", "FlyButton", "Launch": the spring
// platform, the billboards over it and the finish cameras' placement), the balloon
// gate level files place ("Pieces/BalloonGate"), and the flag sprites the
// billboards show.
void RegisterSkyFinishPieces();

// The HUD parts the sky finish drives, on the HUD canvas `hud` (which carries the
// UIMgr): the height panel, the side panel with the player's mark and the best
// score, the "NEW BEST!" banner and the power panel.
void BuildSkyFinishHud(engine::World& w, engine::Object* hud);

// Draws the flag sprites that the configuration names (Sprites.flags) into the
// sprite atlas; names it does not know get a plain white flag with a dark border.
void RegisterFlagSprites();

} // namespace game::content
