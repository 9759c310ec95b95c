#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The state dump written at exit by --dump FILE: one JSON object whose sections
// are contributed by subsystems (frames, time and log here; the game adds its own).
class Dump {
public:
    using Section = std::function<nlohmann::json()>;
    static void AddSection(std::string name, Section section);
    static void RemoveSection(const std::string& name);
    static nlohmann::json Collect();
    // The dump as written: indented JSON in which text that is not valid UTF-8 has
    // each bad byte replaced by U+FFFD, so odd bytes never stop a dump.
    static std::string Text(const nlohmann::json& dump);
    static bool Write(const std::string& path, std::string* error);
};

} // namespace engine
