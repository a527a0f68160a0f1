# The Win32 layer under Wine, and the tools and scripts of the Windows
# end-to-end tests that live beside it. Included by tests/CMakeLists.txt
# in the Windows builds.

# The Win32 adapters against Wine's own registry and GDI, and the
# decoding of the window messages and the choice of the screen's DPI.
add_executable(wine_tests win32/store_wine_test.cpp win32/draw_wine_test.cpp win32/messages_test.cpp
                          win32/screen_dpi_test.cpp)
target_link_libraries(wine_tests PRIVATE vexo_core vexo_win32 GTest::gtest_main)
target_link_options(wine_tests PRIVATE ${VEXO_WINDOWS_TEST_LINK})
# The tests share one Wine prefix and its registry.
vexo_test(wine_tests wine COMMAND wine_tests LOCK wine_registry)

# The dialog's icons enlarged for scaled displays, read from the built saver.
add_executable(dialog_icons_test win32/dialog_icons_test.cpp ${PROJECT_SOURCE_DIR}/platform/win32/dialog_icons.cpp)
target_link_libraries(dialog_icons_test PRIVATE vexo_win32 GTest::gtest)
target_link_options(dialog_icons_test PRIVATE ${VEXO_WINDOWS_TEST_LINK})
vexo_test(dialog_icons_test wine COMMAND dialog_icons_test $<TARGET_FILE:Vexo32>)
# A program of the build runs from a folder of spaces and letters beyond
# ASCII in any locale.
vexo_test(wine_any_path wine
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/any_path_test.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                  $<TARGET_FILE:unit_tests>)

# Reads and answers another program's message boxes, for the end-to-end
# tests.
foreach(tool boxtool dialogtool)
  add_executable(${tool} win32/${tool}.cpp)
  target_include_directories(${tool} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${tool} PRIVATE ${VEXO_WINDOWS_TEST_LINK})
endforeach()

# Fine tuning in the running saver: the registry view it reads under
# HKEY_LOCAL_MACHINE\SOFTWARE depends on its bitness.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VEXO_REG_VIEW 32)
else()
  set(VEXO_REG_VIEW 64)
endif()
vexo_test(e2e.finetune e2e SERIAL TIMEOUT 240
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/finetune_e2e.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                  $<TARGET_FILE:Vexo32> $<TARGET_FILE:boxtool> ${VEXO_REG_VIEW})
vexo_test(e2e.dialog e2e SERIAL TIMEOUT 300
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/dialog_e2e.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                  $<TARGET_FILE:Vexo32> $<TARGET_FILE:dialogtool> $<TARGET_FILE:boxtool> ${VEXO_REG_VIEW}
                  ${PROJECT_BINARY_DIR}/Testing/e2e)

# The .scr imports system DLLs only; objdump of the cross binutils, beside
# the compiler.
string(REGEX REPLACE "g\\+\\+(-posix)?$" "objdump" VEXO_OBJDUMP ${CMAKE_CXX_COMPILER})
vexo_test(scr_imports res COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/imports_test.sh ${VEXO_OBJDUMP}
                                  $<TARGET_FILE:Vexo32>)
