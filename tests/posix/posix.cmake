# Unit tests of the native platform's adapters that need no X server: the
# settings files and the store over them, --show and --set, the clocks'
# arithmetic, telling the user, and the X11 saver's command line and
# scroll arithmetic; plain and sanitized. Included by tests/CMakeLists.txt.
set(VEXO_PLATFORM_UNIT_TEST_SOURCES
    posix/reg_text_test.cpp
    posix/file_store_test.cpp
    posix/file_replace_test.cpp
    posix/settings_command_test.cpp
    posix/clock_test.cpp
    posix/tell_user_test.cpp
    posix/temp_folder.cpp
    x11/invocation_test.cpp
    x11/scroll_source_test.cpp
    x11/event_loop_test.cpp
    x11/clock_area_test.cpp
)
foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core platform_unit_tests target ${core})
  string(REPLACE vexo_core vexo_posix posix ${core})
  string(REPLACE vexo_core vexo_x11 x11 ${core})
  add_executable(${target} ${VEXO_PLATFORM_UNIT_TEST_SOURCES})
  target_link_libraries(${target} PRIVATE ${x11} ${posix} ${core} GTest::gtest_main)
endforeach()
vexo_test(platform_unit_tests unit COMMAND platform_unit_tests)
vexo_test(platform_unit_tests_sanitized unit COMMAND platform_unit_tests_sanitized
          ENVIRONMENT ${VEXO_SANITIZER_ENVIRONMENT}
                      LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/posix/lsan.supp)
