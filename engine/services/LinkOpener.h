#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens web links in the user's browser. Only https links are accepted, and the
// browser is started directly (SDL's link opener, or xdg-open with the link as its
// single argument on an SDL too old to have one), never through a shell, so a link
// can never run a command. Headless runs only log it.
class LinkOpener {
public:
    // True when the link is an https URL without spaces or control characters.
    static bool IsAllowed(std::string_view url);
    // Returns false (and logs why) when the link is refused or cannot be opened.
    static bool Open(std::string_view url);

    // Tests and the headless run replace the launcher; the default starts xdg-open.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
    static void ResetLauncher();
};

} // namespace engine
