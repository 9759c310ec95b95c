/*
 * Answers platform questions from the engine's current platform value and sorts screen shapes into
 * named ratios. Nothing is cached, so each call reflects the platform and screen measures at that
 * moment.
 */
#include "util/PlatformUtils.h"

#include <cmath>

#include "engine/core/Application.h"
#include "util/TransformUtils.h"

namespace game {

using engine::Application;
using engine::Platform;

bool PlatformUtils::isAndroid() { return Application::platform() == Platform::Android; }
bool PlatformUtils::isApple() { return Application::platform() == Platform::IPhone; }
bool PlatformUtils::isWindows() {
    return Application::platform() == Platform::WindowsPlayer || Application::platform() == Platform::WindowsEditor;
}
bool PlatformUtils::isMac() {
    return Application::platform() == Platform::MacPlayer || Application::platform() == Platform::MacEditor;
}
bool PlatformUtils::isLinux() { return Application::platform() == Platform::LinuxPlayer; }
// ScreenUtils uses this to choose between live and captured camera measures. The editors also
// count as Windows or Mac above.
bool PlatformUtils::IsEditorPlatform() {
    return Application::platform() == Platform::WindowsEditor || Application::platform() == Platform::MacEditor;
}
bool PlatformUtils::isDesktopPlatform() { return isWindows() || isMac() || isLinux(); }

AspectRatio PlatformUtils::AspectRatioOf(float r) {
    struct Shape {
        float ratio;
        AspectRatio value;
    };
    // First match wins, in this order.
    static constexpr Shape kShapes[] = {
        {1.77f, AspectRatio::RATIO_9_16}, {1.66f, AspectRatio::RATIO_3_5},    {1.33f, AspectRatio::RATIO_3_4},
        {1.5f, AspectRatio::RATIO_2_3},   {1.6f, AspectRatio::RATIO_5_8},     {2.16f, AspectRatio::RATIO_19x5_9},
        {1.43f, AspectRatio::RATIO_IPADPRO11}, {2.22f, AspectRatio::RATIO_20_9},
    };
    for (const Shape& s : kShapes)
        if (std::fabs(r - s.ratio) < 0.01f) return s.value;
    // Any other shape ends here, including landscape screens, whose height over width is below 1.
    return AspectRatio::RATIO_2_2;
}

AspectRatio PlatformUtils::GetAspectRatio() {
    return AspectRatioOf(TransformUtils::ScreenHeight() / TransformUtils::ScreenWidth());
}

} // namespace game
