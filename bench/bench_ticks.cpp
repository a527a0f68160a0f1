// The core's work counted in instructions: runs one of the saver's
// operations N times on the null platform and says how many calls it made,
// for valgrind's callgrind to count the instructions of that function
// alone (bench/run.sh toggles collection on it):
//
//   valgrind --tool=callgrind --toggle-collect='saverTick*' bench_ticks tick 100000
//
//   tick       saverTick between changes of the second    saverTick
//   second     the per-second update, every second         *perSecondUpdate*
//   move       advanceMovement, every 30 ms                advanceMovement
//   plan       a leg's planning                            *planLeg*
//   normalise  normaliseGeometry on the defaults           normaliseGeometry
//   seed       r250Seed                                    r250Seed
//
// A third argument, a DPI, runs them on a display of that DPI: a screen of
// 1024 x 768 96-DPI pixels, with as many more of its own pixels.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/alloc_count.h"
#include "bench/core_setup.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s tick|second|move|plan|normalise|seed N [DPI]\n", argv[0]);
        return 2;
    }
    const char* what = argv[1];
    const long n = std::atol(argv[2]);
    const int32_t dpi = argc == 4 ? static_cast<int32_t>(std::atol(argv[3])) : kBaseDpi;
    if (dpi < 48 || dpi > 480) {
        std::fprintf(stderr, "%s: a DPI of 48 to 480, please\n", argv[0]);
        return 2;
    }
    null::platform.screenDpi = dpi;
    bench::createSaver();  // 1024 x 768 of 96-DPI pixels, at any DPI
    long calls = 0;
    const uint64_t allocationsBefore = alloc::count();
    for (long i = 0; i < n; ++i) {
        null::platform.milliseconds += 30;
        if (std::strcmp(what, "tick") == 0) {
            saverTick(bench::window());
            ++calls;
        } else if (std::strcmp(what, "second") == 0) {
            bench::nextSecond(null::platform.local);
            saverTick(bench::window());
            ++calls;
        } else if (std::strcmp(what, "move") == 0) {
            advanceMovement();
            displayPosition.left += moveStep.stepX;
            displayPosition.bottom += moveStep.stepY;
            ++calls;
        } else if (std::strcmp(what, "plan") == 0) {
            movement.progress = movement.legLength;
            advanceMovement();
            displayPosition.left += moveStep.stepX;
            displayPosition.bottom += moveStep.stepY;
            ++calls;
        } else if (std::strcmp(what, "normalise") == 0) {
            settings = defaultSettings;
            normaliseGeometry();
            ++calls;
        } else if (std::strcmp(what, "seed") == 0) {
            r250Seed();
            ++calls;
        } else {
            std::fprintf(stderr, "%s: no such operation: %s\n", argv[0], what);
            return 2;
        }
    }
    const uint64_t allocations = alloc::count() - allocationsBefore;
    std::printf("calls %ld allocations %llu\n", calls, static_cast<unsigned long long>(allocations));
    return 0;
}
