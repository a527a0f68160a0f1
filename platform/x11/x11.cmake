# The native X11 saver `vexo32`: the Xlib adapters (the display and its
# windows, drawing, the timer and the event loop) and the command line, on
# the POSIX adapters. Included by cmake/linux.cmake.
set(VEXO_X11_SOURCES
    saver_display.cpp
    draw.cpp
    window.cpp
    event_loop.cpp
    clock_area.cpp
    monitors.cpp
    display_dpi.cpp
    wayland_route.cpp
    exposure.cpp
    x11_windows.cpp
    xscreensaver_list.cpp
    xscreensaver_command.cpp
)
list(TRANSFORM VEXO_X11_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# The scroll's arithmetic and the block's pixels, shared with the web
# adapters.
list(APPEND VEXO_X11_SOURCES ${PROJECT_SOURCE_DIR}/platform/common/scroll_source.cpp
     ${PROJECT_SOURCE_DIR}/platform/common/block_pixels.cpp)
vexo_twin_library(vexo_x11 ${VEXO_X11_SOURCES})
if(NOT X11_Xrandr_FOUND OR NOT X11_Xinerama_FOUND)
  message(FATAL_ERROR "vexo32 needs the RandR and Xinerama libraries (libxrandr-dev, libxinerama-dev)")
endif()
foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core vexo_x11 target ${core})
  target_link_libraries(${target} PUBLIC X11::X11 X11::Xrandr X11::Xinerama)
endforeach()

add_executable(vexo32 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vexo32 PRIVATE vexo_x11 vexo_posix vexo_posix_clock vexo_core)
# A saver runs for hours beside everything else: the C++ runtime is linked
# in, only the parts the saver uses, so that its pages are not mapped and
# relocated at every start, and no library is loaded that it does not need.
foreach(target vexo32 vexo_x11 vexo_posix vexo_posix_clock)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
endforeach()
target_link_options(vexo32 PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed)

# Its installation and the Debian package.
include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)
