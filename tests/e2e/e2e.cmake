# End-to-end tests: the real Vexo32.scr under Wine, on the X display and in
# the Wine prefix that scripts/with-display.sh provides:
#
#   scripts/with-display.sh ctest --preset win32 -L e2e
#
# Built by the Windows builds only: the screenshot decoder and the preview
# host are Windows programs, run through the cross build's emulator.
# Included by tests/CMakeLists.txt.

set(VEXO_E2E_SETTINGS "default" CACHE STRING
    "The settings the saver draws with in the end-to-end tests: default (the stored defaults) or initial (nothing loaded)")
set_property(CACHE VEXO_E2E_SETTINGS PROPERTY STRINGS initial default)

set(e2e_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
add_executable(clockshot ${e2e_dir}/clockshot.cpp)
add_executable(previewhost ${e2e_dir}/previewhost.cpp)
target_link_libraries(previewhost PRIVATE user32 gdi32)
target_include_directories(previewhost PRIVATE ${PROJECT_SOURCE_DIR})
foreach(tool clockshot previewhost)
  target_link_options(${tool} PRIVATE ${VEXO_WINDOWS_TEST_LINK})
endforeach()

set(e2e_tools
    --wine ${CMAKE_CROSSCOMPILING_EMULATOR}
    --scr $<TARGET_FILE:Vexo32>
    --clockshot $<TARGET_FILE:clockshot>
    --previewhost $<TARGET_FILE:previewhost>
    --artifacts ${PROJECT_BINARY_DIR}/Testing/e2e)

vexo_test(e2e.clockshot e2e TIMEOUT 120
          COMMAND bash ${e2e_dir}/clockshot_test.sh ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:clockshot>)

# These drive the one display and the pointer, and two savers in one Wine
# prefix close each other: they run alone.
foreach(case fullscreen input jump monitors preview)
  vexo_test(e2e.${case} e2e SERIAL TIMEOUT 240
            COMMAND bash ${e2e_dir}/${case}_test.sh ${e2e_tools} --settings ${VEXO_E2E_SETTINGS})
endforeach()
# Skipped (77) where Wine shows no picture behind the preview (it says so).
vexo_test(e2e.preview_picture e2e SERIAL TIMEOUT 240 SKIP_CODE 77
          COMMAND bash ${e2e_dir}/preview_picture_test.sh ${e2e_tools} --settings ${VEXO_E2E_SETTINGS})

# Stored settings on the screen, measured by the decoder.
vexo_test(e2e.settings e2e SERIAL TIMEOUT 240 COMMAND bash ${e2e_dir}/settings_test.sh ${e2e_tools})
# The prefix's DPI at 96, 144 and 192: the sizes on the screen, and the dialog.
vexo_test(e2e.scaled e2e SERIAL TIMEOUT 300 COMMAND bash ${e2e_dir}/scaled_test.sh ${e2e_tools} --settings default)
