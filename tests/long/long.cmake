# Long runs on the fakes, part of the test command in every build: natively
# (plain and under AddressSanitizer and UndefinedBehaviorSanitizer) and, in
# the Windows builds, cross-built and run under Wine. Plus, in the Windows
# builds, the real saver started and ended many times under Wine.
# Included by tests/CMakeLists.txt.
set(long_dir ${CMAKE_CURRENT_SOURCE_DIR}/long)

foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core long_run target ${core})
  string(REPLACE vexo_core vexo_fakes fakes ${core})
  add_executable(${target} ${long_dir}/long_run_test.cpp)
  target_link_libraries(${target} PRIVATE ${fakes} ${core} GTest::gtest_main)
  target_link_options(${target} PRIVATE ${VEXO_WINDOWS_TEST_LINK})
  # The test's own loops (a fresh render and a comparison every simulated
  # second) are worth optimising also in the size-first Windows builds.
  target_compile_options(${target} PRIVATE -O2)
endforeach()
vexo_test(long_run long TIMEOUT 600 COMMAND long_run)
if(NOT WIN32)
  vexo_test(long_run_sanitized long TIMEOUT 600 COMMAND long_run_sanitized ENVIRONMENT ${VEXO_SANITIZER_ENVIRONMENT})
endif()

# Under Wine, on the X display that scripts/with-display.sh provides: the
# real saver started and ended 50 times in full screen and 50 times in the
# preview leaves no process and no window.
if(WIN32)
  add_executable(preview_cycles ${long_dir}/preview_cycles.cpp)
  target_link_libraries(preview_cycles PRIVATE user32 gdi32)
  target_include_directories(preview_cycles PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(preview_cycles PRIVATE ${VEXO_WINDOWS_TEST_LINK})
  vexo_test(long.start_stop long SERIAL LOCK wine_display TIMEOUT 300
            COMMAND bash ${long_dir}/start_stop_test.sh --wine ${CMAKE_CROSSCOMPILING_EMULATOR}
                    --scr $<TARGET_FILE:Vexo32> --host $<TARGET_FILE:preview_cycles> --times 50 --limit 240)
endif()
