#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

template <class T, class D>
T Read(const std::map<std::string, PreferenceStore::Value, std::less<>>& values, std::string_view key, D fallback) {
    auto it = values.find(key);
    if (it == values.end()) return T(fallback);
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(fallback);
}

} // namespace

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(values_, key, defaultValue);
}
float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(values_, key, defaultValue);
}
std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(values_, key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::vector<PreferenceStore::Entry> MemoryPreferenceStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(Entry{k, v});
    return out;
}

} // namespace engine
