#pragma once
#include <string>

namespace game {

// The ad network's configuration, read from data/config/ads.json:
//   { "IS_AppKey": "<9 lowercase hexadecimal characters>" }
// The key identifies the game to the mediation network. It is treated as a secret:
// no message, log line or dump ever shows it, not even when it is malformed.
class AdsConfig {
public:
    std::string IS_AppKey;

    // On a bad file: false, and error says "<file>: <field>: <what was expected>".
    static bool Load(const std::string& path, std::string* error);
    static bool LoadText(const std::string& text, const std::string& source, std::string* error);
    // The loaded configuration (an empty key before any load).
    static const AdsConfig& Get();
    static void Reset();
};

} // namespace game
