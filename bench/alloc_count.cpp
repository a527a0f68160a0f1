// Counting allocation functions: every operator new goes through malloc,
// and malloc is counted on its way to the C library's own.
#include "bench/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The C library's own entry points, called directly because a call to malloc from the malloc below
// would call itself without end.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
// Constant-initialised, so it is ready for allocations made before dynamic constructors run;
// relaxed order is enough, as only the total matters.
std::atomic<uint64_t> allocations{0};
}

uint64_t alloc::count() { return allocations.load(std::memory_order_relaxed); }

extern "C" void* malloc(size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

void* operator new(size_t n) {
    // This reaches the malloc above, so one new counts once. malloc(0) may return null, which
    // would throw here, so zero bytes become one.
    if (void* p = malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
