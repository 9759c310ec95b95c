#pragma once

namespace game {

enum class AspectRatio {
    RATIO_9_16 = 0,
    RATIO_3_5 = 1,
    RATIO_3_4 = 2,
    RATIO_2_3 = 3,
    RATIO_5_8 = 4,
    RATIO_2_2 = 5,
    RATIO_19x5_9 = 6,
    RATIO_IPADPRO11 = 7,
    RATIO_20_9 = 8,
};

// Questions about the running platform (engine::Application::platform(), which
// --platform overrides).
class PlatformUtils {
public:
    static bool isAndroid();
    static bool isApple();
    static bool isWindows();
    static bool isMac();
    static bool isLinux();
    static bool IsEditorPlatform();
    // Windows, macOS and also a Linux desktop: none of them is a phone.
    static bool isDesktopPlatform();
    // The screen shape from the visible world height over width of the captured camera.
    static AspectRatio GetAspectRatio();
    // The same rule for a given height / width ratio.
    static AspectRatio AspectRatioOf(float heightOverWidth);
};

} // namespace game
