#include "engine/app/Dump.h"

#include <exception>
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
    for (const auto& [name, section] : Sections()) {
        // One broken section must not cost the others: the dump is what a tester reads
        // after a run went wrong.
        try {
            out[name] = section ? section() : nlohmann::json();
        } catch (const std::exception& e) {
            out[name] = {{"error", std::string("this section could not be collected: ") + e.what()}};
        }
    }
    return out;
}

std::string Dump::Text(const nlohmann::json& dump) {
    // Saved strings and log lines are kept byte for byte and need not be UTF-8; JSON
    // text must be, so each byte that is not part of valid UTF-8 is written as U+FFFD.
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Dump::Write(const std::string& path, std::string* error) {
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        if (error != nullptr) *error = "cannot write the dump file " + path;
        return false;
    }
    file << Text(Collect()) << '\n';
    if (!file.good()) {
        if (error != nullptr) *error = "writing the dump file " + path + " failed";
        return false;
    }
    return true;
}

} // namespace engine
