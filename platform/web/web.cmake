# The browser's adapters of the ports (canvas drawing, clocks, the page's
# timer, localStorage, the language's decimal separator, alerts, the
# settings page's controls), the module vexo32.js + vexo32.wasm that both
# pages load, and the pages themselves with the app's manifest and icons,
# all in build/web/site: a folder that any static file server serves.
# Included by cmake/web.cmake.
set(VEXO_WEB_SOURCES
    screen.cpp
    clock.cpp
    draw.cpp
    window.cpp
    stored_value.cpp
    settings_store.cpp
    locale.cpp
    tell_user.cpp
    dialog.cpp
)
list(TRANSFORM VEXO_WEB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# The scroll's arithmetic and the block's pixels, shared with the X11
# adapters.
list(APPEND VEXO_WEB_SOURCES ${PROJECT_SOURCE_DIR}/platform/common/scroll_source.cpp
     ${PROJECT_SOURCE_DIR}/platform/common/block_pixels.cpp)
add_library(vexo_web OBJECT ${VEXO_WEB_SOURCES})
target_link_libraries(vexo_web PUBLIC vexo_core)
target_compile_options(vexo_web PRIVATE ${VEXO_SIZE_FLAGS})

set(VEXO_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VEXO_WEB_MODULE_FLAGS
    -Os
    -sMODULARIZE=1
    -sEXPORT_NAME=createVexo
    -sFILESYSTEM=0
    -sINITIAL_MEMORY=1048576
    -sTOTAL_STACK=65536
    -sALLOW_MEMORY_GROWTH=1
)

add_executable(vexo32_web ${CMAKE_CURRENT_LIST_DIR}/pages.cpp)
set_target_properties(vexo32_web PROPERTIES OUTPUT_NAME vexo32 SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VEXO_SITE_DIR})
target_compile_options(vexo32_web PRIVATE ${VEXO_SIZE_FLAGS})
target_link_libraries(vexo32_web PRIVATE vexo_web vexo_core)
target_link_options(vexo32_web PRIVATE ${VEXO_WEB_MODULE_FLAGS} -sENVIRONMENT=web)

# The pages, their scripts, the service worker and the app's manifest, as
# they are.
set(VEXO_SITE_FILES index.html settings.html site.css clock.js settings.js sw.js manifest.webmanifest)
foreach(file ${VEXO_SITE_FILES})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/site/${file} ${VEXO_SITE_DIR}/${file} COPYONLY)
endforeach()
# The licence goes with the site, as a text a browser shows.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VEXO_SITE_DIR}/LICENSE.txt COPYONLY)

# The app's icons: the saver's icon 100 (res/pictures/ellipses.xpm), each
# of its pixels a square of pixels, at the sizes browsers ask for: 32 for
# the pages' tab, 192 and 512 for an installed app, and 512 on black in
# the safe zone for the shapes that systems cut icons to (maskable).
set(VEXO_RES_TOOL_TESTS OFF)
include(${PROJECT_SOURCE_DIR}/res/tools.cmake)
set(VEXO_APP_PICTURE ${PROJECT_SOURCE_DIR}/res/pictures/ellipses.xpm)
set(VEXO_APP_ICONS)
foreach(icon png:32 png:192 png:512 maskable-png:512)
  string(REPLACE ":" ";" icon ${icon})
  list(GET icon 0 kind)
  list(GET icon 1 side)
  if(kind STREQUAL "png")
    set(file ${VEXO_SITE_DIR}/icon-${side}.png)
  else()
    set(file ${VEXO_SITE_DIR}/icon-maskable-${side}.png)
  endif()
  add_custom_command(OUTPUT ${file}
    COMMAND ${VEXO_ICON_COMPILER} ${kind} ${file} ${side} ${VEXO_APP_PICTURE}
    DEPENDS vexo_res_tools ${VEXO_ICON_COMPILER} ${VEXO_APP_PICTURE}
    COMMENT "App icon ${kind} ${side}"
    VERBATIM)
  list(APPEND VEXO_APP_ICONS ${file})
endforeach()
add_custom_target(vexo_app_icons ALL DEPENDS ${VEXO_APP_ICONS})
