#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"

namespace engine {

// The template registry. A template is a scene object kept outside every scene and
// only ever copied; it is built in code by a builder function or read from a data
// file, on first use in each world. Paths are "Folder/Name" (resource folders such
// as "GamePoolPrefabs") or a bare "Name"; the template's object is named after the
// last part.
class Assets {
public:
    using Builder = std::function<void(Object& root)>;
    using ComponentReader = std::function<void(Object& object, const nlohmann::json& fields)>;

    static void Register(std::string path, Builder builder);
    static bool Exists(std::string_view path);
    // The template object. Asking for one that is not registered is a broken
    // contract: code names only templates it registers. For a name that comes from
    // outside (a level file, the command line) use Find.
    static Object* Get(std::string_view path);
    // The template object, or nullptr and an error on the log when none is registered.
    static Object* Find(std::string_view path);
    static Object* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Every template directly in the folder, in name order, as a resource folder lists them.
    static std::vector<Object*> LoadAll(std::string_view folder);
    static std::vector<std::string> PathsIn(std::string_view folder);

    // Data templates: components are read by their "type" through registered readers.
    static void RegisterComponentType(std::string type, ComponentReader reader);
    // Registers every *.json file of dir as "<folder>/<file name without .json>".
    // Returns the number registered; a bad file is reported (path, field, what was
    // expected) through error and the log, and skipped.
    static int LoadFolder(const std::string& dir, const std::string& folder, std::string* error = nullptr);
    // Parses one template document and registers it under path.
    static bool RegisterJson(std::string path, const std::string& text, const std::string& source, std::string* error);
};

} // namespace engine
