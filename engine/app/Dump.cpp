#include "engine/app/Dump.h"

#include <fstream>
#include <map>

namespace engine {
namespace {
std::map<std::string, Dump::Section>& Sections() {
    static std::map<std::string, Dump::Section> sections;
    return sections;
}
} // namespace

void Dump::AddSection(std::string name, Section section) { Sections()[std::move(name)] = std::move(section); }
void Dump::RemoveSection(const std::string& name) { Sections().erase(name); }

nlohmann::json Dump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, section] : Sections()) out[name] = section ? section() : nlohmann::json();
    return out;
}

bool Dump::Write(const std::string& path, std::string* error) {
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        if (error != nullptr) *error = "cannot write the dump file " + path;
        return false;
    }
    file << Collect().dump(2) << '\n';
    if (!file.good()) {
        if (error != nullptr) *error = "writing the dump file " + path + " failed";
        return false;
    }
    return true;
}

} // namespace engine
