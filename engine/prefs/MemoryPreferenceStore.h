#pragma once
#include <map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// A store that lives only as long as the process: for tests and simulations.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<Value> Find(std::string_view key) const override;
    void SetInt64(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;

protected:
    void BeginStep() override { before_ = values_; }
    void CommitStep() override { before_.clear(); }
    void AbandonStep() override { values_ = std::move(before_); }

private:
    std::map<std::string, Value, std::less<>> values_;
    // What the store held when the current step began, to put back if it is abandoned.
    std::map<std::string, Value, std::less<>> before_;
};

} // namespace engine
