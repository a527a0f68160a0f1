# Fuzz targets: the libFuzzer entry point LLVMFuzzerTestOneInput over the
# core on the fakes. In the native build each is linked to a small driver
# of ours (driver.cpp), under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs in the test command for a bounded time: the committed corpus
# (corpus/TARGET), then generated inputs. tests/fuzz/run-libfuzzer.sh builds
# the same targets with clang's libFuzzer to grow the corpus.

if(NOT WIN32)
  find_package(GTest REQUIRED)
  set(VEXO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
  set(VEXO_FUZZ_FAKES
      ${PROJECT_SOURCE_DIR}/tests/fake/fake_platform.cpp
      ${PROJECT_SOURCE_DIR}/tests/fake/fake_store.cpp
      ${PROJECT_SOURCE_DIR}/tests/fake/fake_dialog.cpp)
  # Seconds of generated inputs per target in the test command.
  set(VEXO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs generated inputs in the test command")

  set(VEXO_FUZZ_TARGETS parse_tune geometry_movement load_settings command_line)
  set(fuzz_sources_parse_tune ${VEXO_FUZZ_FAKES})
  set(fuzz_sources_geometry_movement ${VEXO_FUZZ_FAKES})
  set(fuzz_sources_load_settings ${VEXO_FUZZ_FAKES})
  set(fuzz_sources_command_line ${PROJECT_SOURCE_DIR}/platform/win32/command_line.cpp)

  # The native saver's settings files, where that platform is built.
  if(EXISTS ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)
    list(APPEND VEXO_FUZZ_TARGETS reg_text)
    set(fuzz_sources_reg_text ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)
  endif()

  foreach(target ${VEXO_FUZZ_TARGETS})
    add_executable(fuzz_${target} ${VEXO_FUZZ_DIR}/driver.cpp ${VEXO_FUZZ_DIR}/fuzz_${target}.cpp
                                  ${fuzz_sources_${target}})
    target_include_directories(fuzz_${target} PRIVATE ${PROJECT_SOURCE_DIR})
    # The fakes report through GoogleTest; nothing here runs a test of it.
    target_link_libraries(fuzz_${target} PRIVATE vexo_core_sanitized GTest::gtest)
    add_test(NAME fuzz.${target}
             COMMAND fuzz_${target} --seconds ${VEXO_FUZZ_SECONDS} --runs 1000000 ${VEXO_FUZZ_DIR}/corpus/${target}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 180
                         ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endforeach()

  # What the fuzzers found, as plain tests.
  add_executable(fuzz_findings ${VEXO_FUZZ_DIR}/findings_test.cpp ${VEXO_FUZZ_FAKES})
  target_include_directories(fuzz_findings PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_findings PRIVATE vexo_core GTest::gtest_main)
  if(EXISTS ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)
    target_sources(fuzz_findings PRIVATE ${PROJECT_SOURCE_DIR}/platform/posix/reg_text.cpp)
    target_compile_definitions(fuzz_findings PRIVATE VEXO_FUZZ_REG_TEXT)
  endif()
  add_test(NAME fuzz.findings COMMAND fuzz_findings)
  set_tests_properties(fuzz.findings PROPERTIES LABELS fuzz)
endif()
