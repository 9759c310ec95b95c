#include "engine/app/ControllerRumble.h"

#include <cstdint>

#include <SDL.h>

#include "engine/services/Haptics.h"

namespace engine {
namespace {

SDL_GameController* gController = nullptr;
bool gSubsystem = false;

// The first attached controller that can rumble; looked up again after an unplug,
// so a controller connected mid-game is picked up by the next pulse.
SDL_GameController* Controller() {
    if (gController != nullptr && SDL_GameControllerGetAttached(gController)) return gController;
    if (gController != nullptr) {
        SDL_GameControllerClose(gController);
        gController = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c == nullptr) continue;
        if (SDL_GameControllerHasRumble(c)) {
            gController = c;
            return c;
        }
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

Uint16 Motor(float strength) { return static_cast<Uint16>(strength * 65535.0f); }

} // namespace

void InstallControllerRumble() {
    if (gSubsystem) return;
    // No controller support on this machine is fine: pulses are still recorded.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    gSubsystem = true;
    Haptics::SetRumble([](float low, float high, int milliseconds) {
        if (SDL_GameController* c = Controller())
            SDL_GameControllerRumble(c, Motor(low), Motor(high), static_cast<Uint32>(milliseconds));
    });
}

void RemoveControllerRumble() {
    if (!gSubsystem) return;
    Haptics::ClearRumble();
    if (gController != nullptr) SDL_GameControllerClose(gController);
    gController = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gSubsystem = false;
}

} // namespace engine
