#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace test {

// Every test starts from a fresh, empty save in memory.
class FreshStore : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        prefs = store.get();
        engine::Prefs::SetStore(std::move(store));
        engine::Random::InitState(12345);
    }
    void TearDown() override { engine::Prefs::Reset(); }
    engine::MemoryPreferenceStore* prefs = nullptr;
};

} // namespace test
