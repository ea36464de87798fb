// The replaced global operator new and delete of test_shell: malloc and
// free, with the switch of FailingAllocation.h. Every form is replaced, so
// that each allocation and its release meet in one pair.
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

bool Armed = false;
long FailFrom = 0;
long Requests = 0;

// Returns null when the switch fails this request.
void *Allocate(std::size_t size) noexcept {
    if (Armed && Requests++ >= FailFrom) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void *AllocateOrThrow(std::size_t size) {
    void *block = Allocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

void ArmAllocationFailure(long failFrom) {
    Requests = 0;
    FailFrom = failFrom;
    Armed = true;
}

long DisarmAllocationFailure() {
    Armed = false;
    return Requests;
}

void *operator new(std::size_t size) { return AllocateOrThrow(size); }
void *operator new[](std::size_t size) { return AllocateOrThrow(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }
