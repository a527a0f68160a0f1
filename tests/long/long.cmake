# Long runs on the fakes, part of the test command in every build: natively
# (plain and under AddressSanitizer and UndefinedBehaviorSanitizer) and, in
# the Windows builds, cross-built and run under Wine. Plus, in the Windows
# builds, the real saver started and ended many times under Wine.

set(VEXO_LONG_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/long_run_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/fake/fake_platform.cpp
    ${PROJECT_SOURCE_DIR}/tests/fake/fake_store.cpp
    ${PROJECT_SOURCE_DIR}/tests/fake/fake_dialog.cpp
)

if(WIN32)
  add_executable(long_run ${VEXO_LONG_SOURCES})
  target_link_libraries(long_run PRIVATE vexo_core GTest::gtest_main)
  target_link_options(long_run PRIVATE -static -static-libgcc -static-libstdc++)
  set(VEXO_LONG_TARGETS long_run)
else()
  find_package(GTest REQUIRED)
  add_executable(long_run ${VEXO_LONG_SOURCES})
  target_link_libraries(long_run PRIVATE vexo_core GTest::gtest_main)
  add_executable(long_run_sanitized ${VEXO_LONG_SOURCES})
  target_link_libraries(long_run_sanitized PRIVATE vexo_core_sanitized GTest::gtest_main)
  set(VEXO_LONG_TARGETS long_run long_run_sanitized)
endif()

foreach(target ${VEXO_LONG_TARGETS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # The test's own loops (a fresh render and a comparison every simulated
  # second) are worth optimising also in the size-first Windows builds.
  target_compile_options(${target} PRIVATE -O2)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS long TIMEOUT 600)
endforeach()
if(NOT WIN32)
  set_tests_properties(long_run_sanitized PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# Under Wine, on the X display that scripts/with-display.sh provides: the
# real saver started and ended 50 times in full screen and 50 times in the
# preview leaves no process and no window.
if(WIN32)
  add_executable(preview_cycles ${CMAKE_CURRENT_LIST_DIR}/preview_cycles.cpp)
  target_link_libraries(preview_cycles PRIVATE user32 gdi32)
  target_link_options(preview_cycles PRIVATE -static -static-libgcc -static-libstdc++)
  add_test(NAME long.start_stop
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/start_stop_test.sh --wine ${CMAKE_CROSSCOMPILING_EMULATOR}
                   --scr $<TARGET_FILE:Vexo32> --host $<TARGET_FILE:preview_cycles> --times 50 --limit 240)
  set_tests_properties(long.start_stop PROPERTIES LABELS long RUN_SERIAL TRUE RESOURCE_LOCK wine_display
                       TIMEOUT 300)
endif()
