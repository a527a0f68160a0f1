# The native build: the platform-neutral unit tests (plain and under
# AddressSanitizer and UndefinedBehaviorSanitizer).

add_library(vexo_core STATIC ${VEXO_CORE_SOURCES})
target_include_directories(vexo_core PUBLIC ${PROJECT_SOURCE_DIR})

set(VEXO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_library(vexo_core_sanitized STATIC ${VEXO_CORE_SOURCES})
target_include_directories(vexo_core_sanitized PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(vexo_core_sanitized PUBLIC ${VEXO_SANITIZE_FLAGS})
target_link_options(vexo_core_sanitized PUBLIC ${VEXO_SANITIZE_FLAGS})

# The native X11 saver.
include(${PROJECT_SOURCE_DIR}/platform/x11/x11.cmake OPTIONAL)

# Benchmarks: built with the native build, run by bench/run.sh, never part
# of the test command's pass or fail.
include(${PROJECT_SOURCE_DIR}/bench/bench.cmake OPTIONAL)
