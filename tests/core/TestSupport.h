/*
 * Shared helpers for the core tests: a component that writes its lifecycle calls into a journal
 * several components can share, and a function that steps a world by a number of equal frames.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace test {

// Records lifecycle calls as "name:Event" lines into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
    // Compares whole lines, so "r:Update" does not match "r:LateUpdate".
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

class Recorder : public engine::Behaviour<Recorder> {
public:
    // Not owned, and must outlive the component. While it is null, calls go unrecorded, but
    // updates still counts.
    Journal* journal = nullptr;
    std::string label = "r";
    bool destroySelfInUpdate = false;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        // The note after Destroy shows that the call returns and that label and journal are still
        // usable.
        if (destroySelfInUpdate) {
            engine::Destroy(GetObject());
            Note("AfterDestroyCall"); // still running safely inside its own Update
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal != nullptr) journal->Add(label, what);
    }
};

inline void Frames(engine::World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.Step(dt);
}

} // namespace test
