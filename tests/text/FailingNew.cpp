/*
 * Replaces the global operator new and delete with malloc and free, counting live blocks and
 * failing one chosen call.
 */
#include "FailingNew.h"

#include <cstdlib>
#include <new>

namespace {

bool Armed = false;
long Calls = 0;
long FailAt = 0;
long Live = 0;

} // namespace

void ArmFailingNew(long failing) {
    Armed = true;
    Calls = 0;
    FailAt = failing;
}

void DisarmFailingNew() {
    Armed = false;
}

long FailingNewCalls() {
    return Calls;
}

long LiveNewBlocks() {
    return Live;
}

void* operator new(std::size_t size) {
    // Calls grows only while armed and is at least 1 when compared, so a FailAt of 0 never
    // matches.
    if (Armed && ++Calls == FailAt) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    ++Live;
    return block;
}

// The array forms of the library come here too.
void operator delete(void* block) noexcept {
    if (block) {
        --Live;
        std::free(block);
    }
}

#if __cpp_sized_deallocation
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
#endif
