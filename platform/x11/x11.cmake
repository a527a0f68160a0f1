# The native X11 saver `vexo32`, its unit tests (plain and under ASan and
# UBSan) and its end-to-end tests on Xvfb. Included by cmake/linux.cmake.

find_package(X11 REQUIRED)

set(VEXO_X11_DIR ${PROJECT_SOURCE_DIR}/platform/x11)
set(VEXO_X11_TESTS ${PROJECT_SOURCE_DIR}/tests/x11)

# Everything of the platform that needs no X server: the settings files,
# messages, the screen size record, the command line and the settings
# command, the clocks' arithmetic.
set(VEXO_X11_PORTABLE_SOURCES
    ${VEXO_X11_DIR}/reg_text.cpp
    ${VEXO_X11_DIR}/file_replace.cpp
    ${VEXO_X11_DIR}/settings_places.cpp
    ${VEXO_X11_DIR}/registry.cpp
    ${VEXO_X11_DIR}/message_box.cpp
    ${VEXO_X11_DIR}/screen.cpp
    ${VEXO_X11_DIR}/invocation.cpp
    ${VEXO_X11_DIR}/settings_command.cpp
    ${VEXO_X11_DIR}/clock_fields.cpp
    ${VEXO_X11_DIR}/scroll_source.cpp
    ${VEXO_X11_DIR}/clock_area.cpp
)

# Where xscreensaver looks for its savers and their settings descriptions
# (Debian's places).
set(VEXO32_HACK_DIR /usr/libexec/xscreensaver CACHE PATH "Folder of xscreensaver's savers")
set(VEXO32_CONFIG_DIR /usr/share/xscreensaver/config CACHE PATH "Folder of xscreensaver's settings descriptions")

add_executable(vexo32
    ${VEXO_X11_PORTABLE_SOURCES}
    ${VEXO_X11_DIR}/clock.cpp
    ${VEXO_X11_DIR}/draw.cpp
    ${VEXO_X11_DIR}/window.cpp
    ${VEXO_X11_DIR}/event_loop.cpp
    ${VEXO_X11_DIR}/monitors.cpp
    ${VEXO_X11_DIR}/main.cpp
)
if(NOT X11_Xrandr_FOUND OR NOT X11_Xinerama_FOUND)
  message(FATAL_ERROR "vexo32 needs the RandR and Xinerama libraries (libxrandr-dev, libxinerama-dev)")
endif()
target_link_libraries(vexo32 PRIVATE vexo_core X11::X11 X11::Xrandr X11::Xinerama)
# A saver runs for hours beside everything else: the C++ runtime is linked
# in, only the parts the saver uses, so that its pages are not mapped and
# relocated at every start, and no library is loaded that it does not need.
target_compile_options(vexo32 PRIVATE -ffunction-sections -fdata-sections)
target_link_options(vexo32 PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed)

install(TARGETS vexo32 RUNTIME DESTINATION ${VEXO32_HACK_DIR} COMPONENT x11saver)
install(FILES ${VEXO_X11_DIR}/vexo32.xml DESTINATION ${VEXO32_CONFIG_DIR} COMPONENT x11saver)

# Unit tests of the platform's logic, without X.
find_package(GTest REQUIRED)
set(VEXO_X11_UNIT_TEST_SOURCES
    ${VEXO_X11_TESTS}/reg_text_test.cpp
    ${VEXO_X11_TESTS}/file_store_test.cpp
    ${VEXO_X11_TESTS}/invocation_test.cpp
    ${VEXO_X11_TESTS}/settings_command_test.cpp
    ${VEXO_X11_TESTS}/clock_fields_test.cpp
    ${VEXO_X11_TESTS}/scroll_source_test.cpp
    ${VEXO_X11_TESTS}/clock_area_test.cpp
    ${VEXO_X11_TESTS}/message_line_test.cpp
    ${VEXO_X11_TESTS}/temp_folder.cpp
)
add_executable(x11_unit_tests ${VEXO_X11_UNIT_TEST_SOURCES} ${VEXO_X11_PORTABLE_SOURCES})
target_link_libraries(x11_unit_tests PRIVATE vexo_core GTest::gtest_main)
add_test(NAME x11_unit_tests COMMAND x11_unit_tests)

add_executable(x11_unit_tests_sanitized ${VEXO_X11_UNIT_TEST_SOURCES} ${VEXO_X11_PORTABLE_SOURCES})
target_link_libraries(x11_unit_tests_sanitized PRIVATE vexo_core_sanitized GTest::gtest_main)
add_test(NAME x11_unit_tests_sanitized COMMAND x11_unit_tests_sanitized)
set_tests_properties(x11_unit_tests_sanitized PROPERTIES ENVIRONMENT
                     "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${VEXO_X11_TESTS}/lsan.supp")

# End to end on Xvfb. The decoder of screenshots is the one the Windows
# end-to-end tests use, built natively; the host makes windows to draw
# into and to cover the saver with.
add_executable(x11_testhost ${VEXO_X11_TESTS}/x11host.cpp)
target_link_libraries(x11_testhost PRIVATE X11::X11)

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/e2e/clockshot.cpp)
  add_executable(x11_clockshot ${PROJECT_SOURCE_DIR}/tests/e2e/clockshot.cpp)
  set(VEXO_X11_E2E_TOOLS $<TARGET_FILE:vexo32> $<TARGET_FILE:x11_clockshot> $<TARGET_FILE:x11_testhost>)
  foreach(test root jump monitors window_id settings own_window daemon)
    if(EXISTS ${VEXO_X11_TESTS}/${test}_test.sh)
      add_test(NAME x11_e2e_${test} COMMAND bash ${VEXO_X11_TESTS}/${test}_test.sh ${VEXO_X11_E2E_TOOLS})
      set_tests_properties(x11_e2e_${test} PROPERTIES TIMEOUT 240)
    endif()
  endforeach()
endif()

if(EXISTS ${VEXO_X11_TESTS}/install_test.sh)
  add_test(NAME x11_install COMMAND bash ${VEXO_X11_TESTS}/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                                    ${VEXO32_HACK_DIR} ${VEXO32_CONFIG_DIR})
endif()
