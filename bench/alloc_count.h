// Counts every allocation of the process (operator new and malloc), so
// that a benchmark can say how many its loop made.
#pragma once

#include <cstdint>

namespace alloc {
uint64_t count();
}
