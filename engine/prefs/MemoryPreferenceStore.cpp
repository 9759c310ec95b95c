/*
 * Keeps preferences in a sorted map, where each write replaces both the value and its type.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::optional<PreferenceStore::Value> MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::SetInt64(std::string_view key, std::int64_t value) {
    // The map must own its key, since the view may not outlive the call; lookups need no such copy
    // because std::less<> compares views directly.
    values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

// The map iterates in key order, which gives the order the interface promises without a sort.
std::vector<PreferenceStore::Entry> MemoryPreferenceStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(Entry{k, v});
    return out;
}

} // namespace engine
