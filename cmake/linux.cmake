# The native build: the POSIX adapters, the X11 saver, the benchmarks.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
endif()
find_package(X11 REQUIRED)

include(${PROJECT_SOURCE_DIR}/platform/posix/posix.cmake)
# The Wayland saver first: the X11 saver's install takes it in.
include(${PROJECT_SOURCE_DIR}/platform/wayland/wayland.cmake)
include(${PROJECT_SOURCE_DIR}/platform/x11/x11.cmake)

# Benchmarks: built with the native build, run by bench/run.sh, never part
# of the test command's pass or fail. They run on the tests' fakes.
if(BUILD_TESTING)
  include(${PROJECT_SOURCE_DIR}/bench/bench.cmake)
endif()

# The fine-tuning service and its timer.
include(${PROJECT_SOURCE_DIR}/systemd/systemd.cmake)

# After the last install(): the folders that the install made.
vexo_install_record_end(x11saver)
