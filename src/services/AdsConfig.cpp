/*
 * Reads the ad configuration from JSON text, checks it strictly and keeps the result in one
 * process-wide object. Load turns a file into text and hands it to LoadText, which does the
 * checking; Get and Reset work on the same shared object.
 */
#include "services/AdsConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {
namespace {

AdsConfig& Current() {
    static AdsConfig config;
    return config;
}

bool IsAppKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

} // namespace

bool AdsConfig::LoadText(const std::string& text, const std::string& source, std::string* error) {
    // With exceptions turned off, a syntax error yields a discarded value, handled below like any
    // other non-object.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(error, source + ": expected a JSON object");
    for (const auto& [key, value] : doc.items())
        if (key != "IS_AppKey") return Fail(error, source + ": " + key + ": unknown field");
    if (!doc.contains("IS_AppKey")) return Fail(error, source + ": IS_AppKey: missing");
    const nlohmann::json& key = doc["IS_AppKey"];
    // The value is never echoed: a wrong key may still be most of the right one.
    if (!key.is_string() || !IsAppKey(key.get<std::string>()))
        return Fail(error, source + ": IS_AppKey: expected 9 lowercase hexadecimal characters");
    // Stored only after every check has passed, so a failed load leaves the earlier key in place.
    Current().IS_AppKey = key.get<std::string>();
    return true;
}

bool AdsConfig::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) return Fail(error, path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

// Callers get a reference to the shared object, so a later load or Reset shows through it.
const AdsConfig& AdsConfig::Get() { return Current(); }
void AdsConfig::Reset() { Current() = AdsConfig{}; }

} // namespace game
