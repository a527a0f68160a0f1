// The core's costs on the null platform, where drawing costs nothing: what
// the saver itself computes per tick, per second and per leg. Each
// benchmark also reports the allocations its loop made, per iteration.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/core_setup.h"
#include "fakes/settings_builder.h"

namespace {

using bench::createSaver;
using bench::freshProcess;
using bench::window;

// Allocations per iteration of the loop just run.
struct AllocationCounter {
    benchmark::State& state;
    uint64_t before = alloc::count();
    explicit AllocationCounter(benchmark::State& s) : state(s) {}
    ~AllocationCounter() {
        state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(alloc::count() - before), benchmark::Counter::kAvgIterations);
    }
};

// A timer tick between two changes of the second: the movement's step,
// the scroll of the group rectangle and the strips it uncovers.
void Tick(benchmark::State& state) {
    createSaver();
    const long scrolls = null::platform.scrolls;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            null::platform.milliseconds += 30;
            saverTick(window());
        }
    }
    state.counters["steps/iter"] = benchmark::Counter(static_cast<double>(null::platform.scrolls - scrolls),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(Tick);

// The movement alone.
void AdvanceMovement(benchmark::State& state) {
    createSaver();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        null::platform.milliseconds += 30;
        advanceMovement();
        displayPosition.left += moveStep.stepX;
        displayPosition.bottom += moveStep.stepY;
    }
}
BENCHMARK(AdvanceMovement);

// A tick at which the second changes: the tick and the per-second update,
// going through the seconds of the day.
void TickWithPerSecondUpdate(benchmark::State& state) {
    createSaver();
    const long copies = null::platform.copies, fills = null::platform.fills;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            null::platform.milliseconds += 30;
            bench::nextSecond(null::platform.local);
            saverTick(window());
        }
    }
    state.counters["blocks/iter"] = benchmark::Counter(static_cast<double>(null::platform.copies - copies),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["fills/iter"] = benchmark::Counter(static_cast<double>(null::platform.fills - fills),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(TickWithPerSecondUpdate);

// A leg's planning: four draws per target tried, the clamps, the leg's
// speed; and the first move on it.
void PlanLeg(benchmark::State& state) {
    createSaver();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        movement.progress = movement.legLength;  // the leg is done: plan the next
        null::platform.milliseconds += 30;
        advanceMovement();
        displayPosition.left += moveStep.stepX;
        displayPosition.bottom += moveStep.stepY;
    }
}
BENCHMARK(PlanLeg);

void R250Seed(benchmark::State& state) {
    createSaver();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        ++null::platform.milliseconds;
        r250Seed();
        benchmark::DoNotOptimize(r250.r250Words[0]);
    }
}
BENCHMARK(R250Seed);

// normaliseGeometry on three records: the defaults, which stay as they
// are; the initial record (all zero); and all six layout values at 1000
// on 640 x 480, which takes many shrink passes.
void NormaliseGeometry(benchmark::State& state) {
    struct Case {
        Settings s;
        int32_t w, h;
    };
    const Case cases[] = {
        {defaultSettings, 1024, 768},
        {initialSettings, 1024, 768},
        {{1000, 1000, 1000, 1000, 1000, 1000, 0, 14, -2, 0x800080, 0, 0, 0, 0, 0}, 640, 480},
    };
    const Case& c = cases[state.range(0)];
    null::platform.screenWidth = c.w;
    null::platform.screenHeight = c.h;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        settings = c.s;
        normaliseGeometry();
        benchmark::DoNotOptimize(geometry);
    }
}
BENCHMARK(NormaliseGeometry)->Arg(0)->Arg(1)->Arg(2)->ArgName("defaults|initial|shrinking");

// A room one row high (layout values that nearly fill the screen's
// height): nearly every target drawn lies where the group stands, so a
// tick often tries the planning's whole bound of targets.
void TickInARoomOneRowHigh(benchmark::State& state) {
    freshProcess();
    null::platform.screenWidth = 640;
    null::platform.screenHeight = 480;
    settings = Settings(settingsFrom(defaultSettings).ySize(1).ySpace(52).ySpace5(51));
    normaliseGeometry();
    placeGroup();
    restartMovementClock();
    advanceMovement();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        null::platform.milliseconds += 30;
        advanceMovement();
        displayPosition.left += moveStep.stepX;
        displayPosition.bottom += moveStep.stepY;
    }
    state.counters["freeY"] = geometry.freeY;
}
BENCHMARK(TickInARoomOneRowHigh);

// The physical limit of a tick: moving the pixels of the largest group
// rectangle of the defaults (234 x 209 at 32 bits a pixel) within a
// framebuffer, and blackening a one-pixel strip on two sides.
void MemmoveOfTheGroupRectangle(benchmark::State& state) {
    constexpr int kWidth = 1024, kHeight = 768, kRectW = 234, kRectH = 209;
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0);
    int x = 100, y = 100, dx = 1;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        // Row by row, as a blit does, in the order that keeps the source
        // intact; then the strips.
        for (int row = kRectH - 1; row >= 0; --row) {
            uint32_t* line = &screen[static_cast<size_t>(y + row) * kWidth + x];
            std::memmove(line + dx + kWidth, line, kRectW * sizeof(uint32_t));
        }
        for (int row = 0; row < kRectH; ++row) screen[static_cast<size_t>(y + row) * kWidth + x] = 0;
        std::memset(&screen[static_cast<size_t>(y) * kWidth + x], 0, kRectW * sizeof(uint32_t));
        x += dx;
        ++y;
        if (x > 600 || y > 500) x = y = 100;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRectW * kRectH * 4);
}
BENCHMARK(MemmoveOfTheGroupRectangle);

}  // namespace

BENCHMARK_MAIN();
