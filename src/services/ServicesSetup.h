#pragma once
#include <string>

namespace CLI {
class App;
}

namespace game {

// The ad network's command-line options: --ads, --ads-no-videos, --ads-load-seconds,
// --ads-video-seconds.
void AddServicesOptions(CLI::App& app);
// Reads <content>/config/ads.json. On a bad file: false and the reason in error.
bool LoadServicesConfig(const std::string& contentDir, std::string* error);
// Picks the ad network for this run (before the first scene makes the ad manager)
// and ends it with the run.
void ConfigureServices();
// The dump's "ads", "haptics" and "sounds" sections.
void AddServicesDumpSections();

} // namespace game
