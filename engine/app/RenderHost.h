#pragma once
#include <string>

namespace engine {

class Display;
class World;
struct AppOptions;

// Connects the renderer to the program: the GLES window as the display, a
// RenderSystem in the world, --screenshot FILE at --screenshot-frame N (also in
// --headless runs, through an offscreen EGL context) and --stats at exit.
class RenderHost {
public:
    // Makes the GLES window the program's display, unless a factory is already set.
    static void Install();
    // After the display is open and the world exists. Empty on success, otherwise why
    // the renderer cannot run as asked (no GLES context for a headless screenshot).
    static std::string Attach(World& world, const AppOptions& options, Display* display);
    // Before the world and the display go away: prints --stats, releases GL.
    // False when an asked-for screenshot was not written.
    static bool Detach();
};

} // namespace engine
