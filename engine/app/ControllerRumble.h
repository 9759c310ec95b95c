#pragma once

namespace engine {

// Plays haptic pulses on a connected game controller's rumble motors. Installed
// with the window (SDL is up then) and removed before SDL shuts down.
void InstallControllerRumble();
void RemoveControllerRumble();

} // namespace engine
