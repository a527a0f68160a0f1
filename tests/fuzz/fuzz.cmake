# Fuzz targets: the libFuzzer entry point LLVMFuzzerTestOneInput over the
# core on the fakes. In the native build each is linked to a small driver
# of ours (driver.cpp), under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs in the test command for a bounded time: the committed corpus
# (corpus/TARGET), then generated inputs. tests/fuzz/run-libfuzzer.sh builds
# the same targets with clang's libFuzzer to grow the corpus.
# Included by tests/CMakeLists.txt.

if(NOT WIN32)
  set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
  # Seconds of generated inputs per target in the test command.
  set(VEXO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs generated inputs in the test command")

  # Each target and what it needs beside the sanitized core: the fakes, or
  # the one file it feeds.
  set(fuzz_needs_parse_tune vexo_fakes_sanitized)
  set(fuzz_needs_geometry_movement vexo_fakes_sanitized)
  set(fuzz_needs_load_settings vexo_fakes_sanitized)
  set(fuzz_needs_command_line ${PROJECT_SOURCE_DIR}/platform/win32/command_line.cpp)
  set(fuzz_needs_reg_text ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)

  foreach(target parse_tune geometry_movement load_settings command_line reg_text)
    set(sources ${fuzz_dir}/driver.cpp ${fuzz_dir}/fuzz_${target}.cpp)
    set(libraries vexo_core_sanitized)
    foreach(need ${fuzz_needs_${target}})
      if(TARGET ${need})
        list(PREPEND libraries ${need})
      else()
        list(APPEND sources ${need})
      endif()
    endforeach()
    add_executable(fuzz_${target} ${sources})
    target_link_libraries(fuzz_${target} PRIVATE ${libraries})
    vexo_test(fuzz.${target} fuzz TIMEOUT 180 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
              ENVIRONMENT ${VEXO_SANITIZER_ENVIRONMENT}
              COMMAND fuzz_${target} --seconds ${VEXO_FUZZ_SECONDS} --runs 1000000 ${fuzz_dir}/corpus/${target})
  endforeach()

  # What the fuzzers found, as plain tests.
  add_executable(fuzz_findings ${fuzz_dir}/findings_test.cpp ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)
  target_link_libraries(fuzz_findings PRIVATE vexo_fakes vexo_core GTest::gtest_main)
  vexo_test(fuzz.findings fuzz COMMAND fuzz_findings)
endif()
