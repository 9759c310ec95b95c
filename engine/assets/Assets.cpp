/*
 * Keeps a program-wide table of template builders and, through each world's cache, builds a
 * template the first time that world asks for it. Register fills the table, Find builds and
 * caches, and Get, Instantiate and LoadAll all go through Find. JSON templates join the same path:
 * RegisterJson parses the text, tries it out on a throwaway object and registers a builder that
 * replays the parsed document. Component types are looked up while a document is being built, so
 * their readers must be registered before that.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A function-local static exists from its first use, so registrations made during static
// initialisation work too. std::less<> lets a string_view be looked up without making a string.
std::map<std::string, Assets::Builder, std::less<>>& Builders() {
    static std::map<std::string, Assets::Builder, std::less<>> builders;
    return builders;
}

std::map<std::string, Assets::ComponentReader, std::less<>>& Readers() {
    static std::map<std::string, Assets::ComponentReader, std::less<>> readers;
    return readers;
}

std::string LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Thrown by the JSON readers below and caught in RegisterJson, which adds the source name. The
// field is a path such as "template.children[1].components[0].type".
struct TemplateError {
    std::string field;
    std::string expected;
};

// A missing field gives the fallback, while a field of the wrong shape throws; nothing is guessed
// from a partial array.
glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& field, glm::vec3 fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw TemplateError{field, "an array of three numbers"};
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Fills obj from j and recurses into the children, extending where at each step for error
// messages. It throws at the first bad field, leaving obj partly built, so the caller decides what
// happens to it. The root's own name is only checked for its type, because the object was already
// named from its path.
void BuildFromJson(Object& obj, const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw TemplateError{where, "an object"};
    if (j.contains("name") && !j["name"].is_string()) throw TemplateError{where + ".name", "a string"};
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) throw TemplateError{where + ".tag", "a string"};
        obj.tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        if (!j["layer"].is_number_integer()) throw TemplateError{where + ".layer", "an integer"};
        obj.layer = j["layer"].get<int>();
    }
    Transform* t = obj.transform();
    t->SetLocalPosition(ReadVec3(j, "position", t->LocalPosition()));
    t->SetLocalEulerAngles(ReadVec3(j, "rotation", glm::vec3(0.0f)));
    t->SetLocalScale(ReadVec3(j, "scale", t->LocalScale()));
    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) throw TemplateError{where + ".components", "an array"};
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const std::string at = where + ".components[" + std::to_string(i) + "]";
            if (!comps[i].is_object() || !comps[i].contains("type") || !comps[i]["type"].is_string())
                throw TemplateError{at + ".type", "a component type name"};
            const std::string type = comps[i]["type"].get<std::string>();
            auto it = Readers().find(type);
            if (it == Readers().end()) throw TemplateError{at + ".type", "a known component type, not '" + type + "'"};
            // A reader may simply use the JSON accessors: a missing or mistyped field throws there
            // and is turned into an error that names this component.
            try {
                it->second(obj, comps[i]);
            } catch (const nlohmann::json::exception& e) {
                throw TemplateError{at, std::string("valid fields for ") + type + " (" + e.what() + ")"};
            }
        }
    }
    if (j.contains("children")) {
        const auto& kids = j["children"];
        if (!kids.is_array()) throw TemplateError{where + ".children", "an array"};
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const std::string at = where + ".children[" + std::to_string(i) + "]";
            if (!kids[i].is_object() || !kids[i].contains("name") || !kids[i]["name"].is_string())
                throw TemplateError{at + ".name", "a string"};
            // The child is created under its parent before its own fields are read, so its
            // position, rotation and scale are set as local values.
            Object* child = obj.GetWorld()->CreateObject(kids[i]["name"].get<std::string>(), obj.transform());
            BuildFromJson(*child, kids[i], at);
        }
    }
    // Applied last, so components and children are added while the object still has the active
    // state it started with.
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw TemplateError{where + ".active", "true or false"};
        obj.SetActive(j["active"].get<bool>());
    }
}

} // namespace

void Assets::Register(std::string path, Builder builder) {
    // A template built from an earlier registration must not outlive it.
    if (World* world = World::Current()) {
        auto& cache = world->TemplateCache();
        if (auto it = cache.find(path); it != cache.end()) {
            Object* old = it->second;
            // The entry leaves the cache before the object is destroyed, so a lookup made during
            // destruction cannot return it.
            cache.erase(it);
            if (old != nullptr) world->DestroyImmediate(old);
        }
    }
    Builders()[std::move(path)] = std::move(builder);
}

bool Assets::Exists(std::string_view path) { return Builders().find(path) != Builders().end(); }

Object* Assets::Get(std::string_view path) {
    HD_ASSERT(Exists(path), "no template with this name is registered");
    return Find(path);
}

Object* Assets::Find(std::string_view path) {
    World& world = World::Get();
    auto& cache = world.TemplateCache();
    const std::string key(path);
    // A null entry counts as not built, and the template is built again below.
    if (auto it = cache.find(key); it != cache.end() && it->second != nullptr) return it->second;
    auto b = Builders().find(path);
    if (b == Builders().end()) {
        Log::Error("No template named '" + key + "' is registered");
        return nullptr;
    }
    Object* root = world.CreateTemplate(LastPart(path));
    // Cached before the builder runs, so a builder that asks for its own path gets the unfinished
    // root instead of recursing without end.
    cache[key] = root;
    b->second(*root);
    return root;
}

Object* Assets::Instantiate(std::string_view path, Transform* parent) {
    Object* t = Get(path);
    return t != nullptr ? World::Get().Instantiate(*t, parent) : nullptr;
}

// Lists names from the builder table without building anything. For folder "UI" the prefix is
// "UI/": "UI/Button" is listed, "UI/Icons/Star" is skipped for its second slash, and
// "UIExtra/Button" does not match. An empty folder gives the prefix "/", so bare names are not
// listed.
std::vector<std::string> Assets::PathsIn(std::string_view folder) {
    std::vector<std::string> out;
    const std::string prefix = std::string(folder) + "/";
    for (const auto& [path, builder] : Builders()) {
        if (path.rfind(prefix, 0) != 0) continue;
        if (path.find('/', prefix.size()) != std::string::npos) continue;
        out.push_back(path);
    }
    return out; // std::map keeps them in name order
}

std::vector<Object*> Assets::LoadAll(std::string_view folder) {
    std::vector<Object*> out;
    // PathsIn returns a separate list, so a builder that registers more templates while this loop
    // runs does not disturb it.
    for (const std::string& path : PathsIn(folder))
        if (Object* t = Get(path)) out.push_back(t);
    return out;
}

void Assets::RegisterComponentType(std::string type, ComponentReader reader) {
    Readers()[std::move(type)] = std::move(reader);
}

// Returns false and registers nothing on a syntax error or a failed trial build, so an earlier
// template under the same path stays in place. Without a current world the trial is skipped, and
// field errors appear in the log only when the template is first built. error may be null and is
// left untouched on success.
bool Assets::RegisterJson(std::string path, const std::string& text, const std::string& source, std::string* error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers too large for any type (1e400) alike.
        const std::string msg = source + ": not valid JSON (" + e.what() + ")";
        Log::Error(msg);
        if (error != nullptr) *error = msg;
        return false;
    }
    // Check the whole document once now, so a bad file is reported at load time
    // rather than when a level first asks for it.
    if (World* world = World::Current()) {
        Object* probe = world->CreateTemplate(LastPart(path));
        bool ok = true;
        try {
            BuildFromJson(*probe, doc, "template");
        } catch (const TemplateError& e) {
            const std::string msg = source + ": field '" + e.field + "': expected " + e.expected;
            Log::Error(msg);
            if (error != nullptr) *error = msg;
            ok = false;
        }
        // The trial object is destroyed whether or not it passed; the real template is built later
        // by Find.
        world->DestroyImmediate(probe);
        if (!ok) return false;
    }
    // The builder holds its own copy of the parsed document, so it can run again in a later world
    // without the file.
    Register(std::move(path), [doc, source](Object& root) {
        try {
            BuildFromJson(root, doc, "template");
        } catch (const TemplateError& e) {
            Log::Error(source + ": field '" + e.field + "': expected " + e.expected);
        }
    });
    return true;
}

int Assets::LoadFolder(const std::string& dir, const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    // With an error_code, a path that cannot be examined makes is_directory return false instead
    // of throwing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        const std::string msg = dir + ": not a folder of templates";
        Log::Error(msg);
        if (error != nullptr) *error = msg;
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the registration order the same on each run.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // With folder "GamePoolPrefabs", Coin.json becomes "GamePoolPrefabs/Coin"; with an empty
        // folder it is just "Coin".
        const std::string path = folder.empty() ? file.stem().string() : folder + "/" + file.stem().string();
        if (RegisterJson(path, text.str(), file.string(), error)) ++count;
    }
    return count;
}

} // namespace engine
