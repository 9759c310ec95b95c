#pragma once
#include <cstdint>

namespace engine {

// A slot in the table of live engine objects. The generation changes every time a
// slot is reused, so a stale handle can never be mistaken for the new occupant.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at: scene objects, components and data assets.
// Copying an Identity gives the copy a fresh slot and instance id; it never shares one.
class Identity {
public:
    Identity();
    Identity(const Identity&);
    Identity& operator=(const Identity&) { return *this; }
    virtual ~Identity();

    Handle GetHandle() const { return handle_; }
    // Gives the slot up before the object is freed: every handle and Ref to it reads
    // as empty from now on. The world does this when it destroys something in the
    // middle of a frame and frees the memory only at the next safe point.
    void Retire();
    // Unique for the life of the process, like a scene engine's instance id.
    int InstanceId() const { return instanceId_; }

private:
    Handle handle_;
    int instanceId_;
};

// The live object at a handle, or nullptr once it has been destroyed.
Identity* Resolve(Handle handle);
inline bool IsAlive(Handle handle) { return Resolve(handle) != nullptr; }

// Number of live identities; tests use it to prove nothing leaked.
std::size_t LiveIdentityCount();

} // namespace engine
