# Unit tests of the native platform's adapters that need no X server: the
# settings files and the store over them, --show and --set, the clocks'
# arithmetic and the right to set them, telling the user, the X colour
# database, the X11 saver's command line and scroll arithmetic, and the
# drawing in memory and the outputs' scales of the Wayland saver; plain and
# sanitized.
# Included by tests/CMakeLists.txt.
set(VEXO_PLATFORM_UNIT_TEST_SOURCES
    posix/reg_text_test.cpp
    posix/file_store_test.cpp
    posix/settings_files_test.cpp
    posix/settings_command_test.cpp
    posix/clock_test.cpp
    posix/tell_user_test.cpp
    posix/colour_names_test.cpp
    posix/temp_folder.cpp
    posix/invocation_test.cpp
    x11/scroll_source_test.cpp
    x11/event_loop_test.cpp
    x11/clock_area_test.cpp
    x11/display_dpi_test.cpp
    x11/reported_monitors_test.cpp
    common/pixel_canvas_test.cpp
    wayland/output_scale_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/common/pixel_canvas.cpp
    x11/xscreensaver_list_test.cpp
)
foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core platform_unit_tests target ${core})
  string(REPLACE vexo_core vexo_posix posix ${core})
  string(REPLACE vexo_core vexo_posix_clock posix_clock ${core})
  string(REPLACE vexo_core vexo_x11 x11 ${core})
  add_executable(${target} ${VEXO_PLATFORM_UNIT_TEST_SOURCES})
  target_link_libraries(${target} PRIVATE ${x11} ${posix} ${posix_clock} ${core} GTest::gtest_main)
endforeach()
vexo_test(platform_unit_tests unit COMMAND platform_unit_tests)
# A sanitizer's option value ends at a space or a colon unless quoted;
# the checkout's path may hold either.
set(lsan_suppressions "${CMAKE_CURRENT_SOURCE_DIR}/posix/lsan.supp")
if(lsan_suppressions MATCHES "\"")
  message(FATAL_ERROR "the leak suppressions' path ${lsan_suppressions} holds a double quote, which a sanitizer's options cannot give")
endif()
vexo_test(platform_unit_tests_sanitized unit COMMAND platform_unit_tests_sanitized
          ENVIRONMENT ${VEXO_SANITIZER_ENVIRONMENT}
                      "LSAN_OPTIONS=suppressions=\"${lsan_suppressions}\"")

# The commands over real files in a temporary folder: vexo32 --set, --show
# and, in a test build whose clock is kept in files (fakes/file_clock.cpp),
# --fine-tune through every path of the check; no clock is set.
add_executable(vexo32_fakeclock ${PROJECT_SOURCE_DIR}/platform/x11/main.cpp)
target_link_libraries(vexo32_fakeclock PRIVATE vexo_x11 vexo_posix vexo_fake_file_clock vexo_core)
vexo_test(commands unit TIMEOUT 240 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/posix/commands_test.sh
          $<TARGET_FILE:vexo32> $<TARGET_FILE:vexo32_fakeclock>)
