# Benchmarks of the core (native build only; not part of the test command):
# run them with bench/run.sh, which also measures the builds' sizes and the
# running savers' CPU time and memory, and fills in BENCHMARKS.md's figures.
# Included by cmake/linux.cmake.

find_package(benchmark REQUIRED)
set(VEXO_BENCH_DIR ${PROJECT_SOURCE_DIR}/bench)

# The core on the null platform: Google Benchmark, with a count of
# allocations.
add_executable(bench_core ${VEXO_BENCH_DIR}/bench_core.cpp ${VEXO_BENCH_DIR}/null_platform.cpp
                          ${VEXO_BENCH_DIR}/alloc_count.cpp)
target_link_libraries(bench_core PRIVATE vexo_core benchmark::benchmark)

# The core on the tests' fake framebuffer: the fakes are an instrument the
# benchmarks use as they stand.
add_executable(bench_fake ${VEXO_BENCH_DIR}/bench_fake.cpp)
target_link_libraries(bench_fake PRIVATE vexo_fakes vexo_core benchmark::benchmark)

# The driver callgrind counts the instructions of.
add_executable(bench_ticks ${VEXO_BENCH_DIR}/bench_ticks.cpp ${VEXO_BENCH_DIR}/null_platform.cpp
                           ${VEXO_BENCH_DIR}/alloc_count.cpp)
target_link_libraries(bench_ticks PRIVATE vexo_core)

# What a saver ticking every 30 ms costs at the least: measured beside the
# running savers.
add_executable(bench_floor ${VEXO_BENCH_DIR}/floor_savers.cpp)
target_link_libraries(bench_floor PRIVATE X11::X11)
