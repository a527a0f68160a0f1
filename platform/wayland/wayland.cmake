# The Wayland saver `vexo32-wayland`, started by `vexo32 --wayland`: the
# client library, and the protocols' code made by wayland-scanner from
# the XML files of Debian's wayland-protocols (xdg-shell, xdg-output,
# viewporter, fractional-scale) and
# of this folder (the layer shell, which no Debian 12 package carries).
# Included by cmake/linux.cmake.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "vexo32-wayland needs wayland-protocols")
endif()

set(wayland_generated ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${wayland_generated})
set(wayland_protocol_code)
foreach(xml ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
            ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
            ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml
            ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml
            ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-layer-shell-unstable-v1.xml)
  get_filename_component(base ${xml} NAME_WE)
  add_custom_command(
    OUTPUT ${wayland_generated}/${base}-client-protocol.h ${wayland_generated}/${base}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${wayland_generated}/${base}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${wayland_generated}/${base}-protocol.c
    DEPENDS ${xml} VERBATIM)
  list(APPEND wayland_protocol_code ${wayland_generated}/${base}-protocol.c
       ${wayland_generated}/${base}-client-protocol.h)
endforeach()

set(VEXO_WAYLAND_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/saver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp
    ${PROJECT_SOURCE_DIR}/platform/common/pixel_canvas.cpp
    ${PROJECT_SOURCE_DIR}/platform/common/scroll_source.cpp
    ${PROJECT_SOURCE_DIR}/platform/common/block_pixels.cpp
    ${wayland_protocol_code})
add_executable(vexo32-wayland ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${VEXO_WAYLAND_SOURCES})
target_include_directories(vexo32-wayland PRIVATE ${wayland_generated})
target_link_libraries(vexo32-wayland PRIVATE PkgConfig::WAYLAND_CLIENT vexo_posix vexo_posix_clock vexo_core)
target_compile_options(vexo32-wayland PRIVATE -ffunction-sections -fdata-sections)
target_link_options(vexo32-wayland PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed)
# The generated C code is the scanner's, built without the house's warnings.
set_source_files_properties(${wayland_protocol_code} PROPERTIES COMPILE_OPTIONS "-w")
