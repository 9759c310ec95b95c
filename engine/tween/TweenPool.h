#pragma once
// The process-wide store of tween records (an object pool). Records are never freed,
// only reset and reused, so a stale handle can always look at the record it points
// to and compare generations.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

struct Pool {
    std::vector<std::unique_ptr<Core>> all;
    std::vector<Core*> freeTweeners;
    std::vector<Core*> freeSequences;
    std::size_t tweenerCapacity = 0;
    std::size_t sequenceCapacity = 0;
    std::size_t tweeners = 0;
    std::size_t sequences = 0;
    bool warned = false;

    std::vector<Core*>& FreeList(Kind kind) { return kind == Kind::Sequence ? freeSequences : freeTweeners; }
};

Pool& ThePool();

// A fresh record of `kind`, unlisted and not alive. Grows the pool (warning once when
// it outgrows the capacity asked for) when no free record is left.
Core* TakeRecord(Kind kind);
// Resets a record nothing can be using any more and puts it back on its free list.
void ReturnRecord(Core& c);
// Makes records until the pool holds the capacity asked for.
void FillPool(std::size_t tweeners, std::size_t sequences);

} // namespace engine::tween_detail
