/*
 * Every Identity takes a slot in one shared table when constructed and gives it back in Retire.
 * Its handle pairs the slot index with the slot's generation, and Resolve returns the target only
 * while the two generations agree. The table has no lock.
 */
#include "engine/core/Identity.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Identity* target = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so a default Handle is always empty
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
    int nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

Handle Allocate(Identity* target) {
    SlotTable& t = Table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        // The slot freed last is reused first, and it keeps the generation that Retire raised.
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].target = target;
    ++t.live;
    return Handle{index, t.slots[index].generation};
}

} // namespace

Identity::Identity() : handle_(Allocate(this)), instanceId_(Table().nextInstanceId++) {}

// Delegates to the default constructor and ignores the source, so the copy registers itself.
Identity::Identity(const Identity&) : Identity() {}

Identity::~Identity() { Retire(); }

void Identity::Retire() {
    // The handle is emptied below, so the destructor does nothing after an explicit Retire and the
    // slot is not freed twice.
    if (handle_.index == 0) return;
    SlotTable& t = Table();
    Slot& slot = t.slots[handle_.index];
    slot.target = nullptr;
    // If slot 5 had generation 1, its next occupant gets {5, 2} and an old {5, 1} no longer
    // resolves.
    ++slot.generation;
    t.freeList.push_back(handle_.index);
    --t.live;
    handle_ = Handle{};
}

Identity* Resolve(Handle handle) {
    const SlotTable& t = Table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
}

std::size_t LiveIdentityCount() { return Table().live; }

} // namespace engine
