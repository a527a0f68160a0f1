// The saver on the fake framebuffer of the tests, which does the pixel
// work a plain framebuffer does (scrolls move the pixels, blocks are
// copied): a tick and a per-second update at 1024 x 768 with the defaults.
#include <benchmark/benchmark.h>

#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/saver_window.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"

namespace {

fake::Window screen;

void createOnTheFake() {
    fake::reset();
    screen.resize(1024, 768);
    fake::storeSettings(defaultSettings);
    fake::state.calendar = 1766232000;
    fake::state.milliseconds = 1000000;
    fake::state.local = TimeOfDay{2026, 12, 0, 20, 18, 49, 58, 0};  // 9 rows
    saverCreate(fake::handleOf(screen));
    fake::state.milliseconds += 30;
    fake::state.local.second = 59;
    saverTick(fake::handleOf(screen));
}

void nextSecond(TimeOfDay& t) {
    if (++t.second < 60) return;
    t.second = 0;
    if (++t.minute < 60) return;
    t.minute = 0;
    t.hour = static_cast<uint16_t>((t.hour + 1) % 24);
}

void TickOnTheFake(benchmark::State& state) {
    createOnTheFake();
    const int scrolls = fake::state.scrolls;
    for (auto _ : state) {
        fake::state.milliseconds += 30;
        saverTick(fake::handleOf(screen));
    }
    state.counters["steps/iter"] =
        benchmark::Counter(fake::state.scrolls - scrolls, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = saverWindow.maxRows;
}
BENCHMARK(TickOnTheFake);

void TickWithPerSecondUpdateOnTheFake(benchmark::State& state) {
    createOnTheFake();
    for (auto _ : state) {
        fake::state.milliseconds += 30;
        nextSecond(fake::state.local);
        saverTick(fake::handleOf(screen));
    }
}
BENCHMARK(TickWithPerSecondUpdateOnTheFake);

}  // namespace

BENCHMARK_MAIN();
