# The native X11 saver on private Xvfb displays. The decoder of
# screenshots is the one the Windows end-to-end tests use, built natively;
# the host makes windows to draw into and to cover the saver with.
# Included by tests/CMakeLists.txt.
set(x11_dir ${CMAKE_CURRENT_SOURCE_DIR}/x11)

add_executable(x11_testhost ${x11_dir}/x11host.cpp)
if(NOT X11_Xfixes_FOUND)
  message(FATAL_ERROR "the X11 tests need the XFIXES library (libxfixes-dev)")
endif()
target_link_libraries(x11_testhost PRIVATE X11::X11 X11::Xfixes)
add_executable(x11_clockshot ${CMAKE_CURRENT_SOURCE_DIR}/e2e/clockshot.cpp)

# The drawing adapters on a display of their own, read back pixel by
# pixel; plain and sanitized.
foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core x11_drawing_tests target ${core})
  string(REPLACE vexo_core vexo_x11 x11 ${core})
  string(REPLACE vexo_core vexo_posix posix ${core})
  string(REPLACE vexo_core vexo_posix_clock posix_clock ${core})
  add_executable(${target} ${x11_dir}/drawing_test.cpp)
  target_link_libraries(${target} PRIVATE ${x11} ${posix} ${posix_clock} ${core} GTest::gtest_main)
endforeach()
vexo_test(x11_drawing x11 COMMAND bash ${x11_dir}/on_display.sh $<TARGET_FILE:x11_drawing_tests>)
vexo_test(x11_drawing_sanitized x11 COMMAND bash ${x11_dir}/on_display.sh $<TARGET_FILE:x11_drawing_tests_sanitized>
          ENVIRONMENT ${VEXO_SANITIZER_ENVIRONMENT})

set(x11_tools $<TARGET_FILE:vexo32> $<TARGET_FILE:x11_clockshot> $<TARGET_FILE:x11_testhost>)

# The picture of the time drawn afresh, compared with a screenshot.
add_executable(x11_picture ${x11_dir}/picture.cpp ${PROJECT_SOURCE_DIR}/platform/common/block_pixels.cpp)
target_include_directories(x11_picture PRIVATE ${PROJECT_SOURCE_DIR})
vexo_test(x11_e2e_picture x11 TIMEOUT 240 COMMAND bash ${x11_dir}/picture_test.sh ${x11_tools} $<TARGET_FILE:x11_picture>)
foreach(case root jump monitors window_id covered scaled settings own_window fullscreen daemon)
  vexo_test(x11_e2e_${case} x11 TIMEOUT 240 COMMAND bash ${x11_dir}/${case}_test.sh ${x11_tools})
endforeach()

# The installs, and the Debian package (the build's CPack configuration)
# checked by lintian and unpacked. Both write install_manifest.txt and so
# take turns.
vexo_test(x11_install x11 LOCK install
          COMMAND bash ${x11_dir}/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
vexo_test(x11_package x11 LOCK install TIMEOUT 300
          COMMAND bash ${x11_dir}/package_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                  ${PROJECT_SOURCE_DIR})

# The settings description against the settings tool's format and the
# stock descriptions, and vexo32 taking every option its controls pass.
vexo_test(x11_settings_description x11
          COMMAND bash ${x11_dir}/settings_description_test.sh $<TARGET_FILE:vexo32>
                  ${PROJECT_SOURCE_DIR}/platform/x11/vexo32.xml ${x11_dir}/settings_description.dtd
                  /usr/share/xscreensaver/config)

# xscreensaver's settings tool, driven by xdotool: its preview, and what
# its Settings window saves of the controls tabbed through or typed into.
vexo_test(x11_e2e_settings_tool x11 TIMEOUT 240 SKIP_CODE 77
          COMMAND bash ${x11_dir}/settings_tool_test.sh ${x11_tools} ${PROJECT_SOURCE_DIR}/platform/x11/vexo32.xml)

# The README's steps with the settings tool from an empty home: the saver
# added to the user's list, which the tool then shows and previews.
vexo_test(x11_e2e_add_to_xscreensaver x11 TIMEOUT 240 SKIP_CODE 77
          COMMAND bash ${x11_dir}/add_to_xscreensaver_test.sh ${x11_tools} ${PROJECT_SOURCE_DIR}/platform/x11/vexo32.xml
                  ${PROJECT_SOURCE_DIR}/README.md)

# Settings files that are no settings files, under the saver.
vexo_test(x11_e2e_unusable_settings x11 TIMEOUT 240 COMMAND bash ${x11_dir}/unusable_settings_test.sh ${x11_tools})

# The Wayland saver on a headless sway of its own, started as vexo32-wayland
# and through vexo32 --wayland.
vexo_test(wayland_e2e wayland TIMEOUT 240 SKIP_CODE 77
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/wayland_test.sh $<TARGET_FILE:vexo32>
                  $<TARGET_FILE:vexo32-wayland> $<TARGET_FILE:x11_clockshot>)
