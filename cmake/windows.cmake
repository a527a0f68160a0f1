# The Windows builds: Vexo32.scr and the tests that run under Wine.

# GoogleTest from source, built with the cross compiler, for the tests and
# the fakes.
if(BUILD_TESTING)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
# Test programs run under Wine on a stock prefix: no runtime DLLs.
set(VEXO_WINDOWS_TEST_LINK -static -static-libgcc -static-libstdc++)

# Size first: the saver is a small program that runs for hours.
set(VEXO_SIZE_FLAGS -Os -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables)
target_compile_options(vexo_core PRIVATE ${VEXO_SIZE_FLAGS})

# The Win32 adapters of the ports.
set(VEXO_WIN32_SOURCES
    platform/win32/draw.cpp
    platform/win32/clock.cpp
    platform/win32/screen.cpp
    platform/win32/window.cpp
    platform/win32/command_line.cpp
    platform/win32/settings_store.cpp
    platform/win32/locale.cpp
    platform/win32/tell_user.cpp
    platform/win32/dialog.cpp
)
add_library(vexo_win32 STATIC ${VEXO_WIN32_SOURCES})
target_include_directories(vexo_win32 PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(vexo_win32 PRIVATE ${VEXO_SIZE_FLAGS})
target_compile_definitions(vexo_win32 PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX STRICT)
target_link_libraries(vexo_win32 PUBLIC gdi32 user32 winmm advapi32 comdlg32)

enable_language(RC)
add_executable(Vexo32 WIN32
    platform/win32/scrnsave.cpp
    platform/win32/saver_proc.cpp
    platform/win32/config_proc.cpp
    platform/win32/dialog_icons.cpp
    res/vexo32.rc
)
set_target_properties(Vexo32 PROPERTIES SUFFIX ".scr" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_compile_options(Vexo32 PRIVATE ${VEXO_SIZE_FLAGS})
target_link_libraries(Vexo32 PRIVATE vexo_core vexo_win32)
# Stock Windows DLLs only: the C++ runtime is linked in, and symbols and
# unused sections are dropped. No time stamp in the file header (the linker
# writes the time of the link there otherwise, and the checksum follows it).
target_link_options(Vexo32 PRIVATE -static -static-libgcc -static-libstdc++ -s -Wl,--gc-sections
                    -Wl,--no-insert-timestamp)

# Resource build steps (icons and cursor from their text sources) and the
# tests of the resources.
include(${PROJECT_SOURCE_DIR}/res/resources.cmake)
