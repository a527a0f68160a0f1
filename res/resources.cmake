# Resources of Vexo32.scr and their tests (included by cmake/windows.cmake).
#
# The icons and the cursor are made from their XPM pictures in res/pictures
# by icon_compiler, a program of ours that runs on the build machine
# (res/tools.cmake). The resource script finds what it makes in
# ${PROJECT_BINARY_DIR}/res, beside the version header and the manifest
# made from res/version.h.in and res/vexo32.manifest.in.
#
# Tests (all named res_*):
#   res_icon_compiler   the icon compiler's own tests, natively
#   res_scr_resources   the resources and the module description in the
#                       built Vexo32.scr, read from the file, natively
#   res_dialog          dialog 2003 as Windows builds it, under Wine on the
#                       X display; it leaves a screenshot in
#                       ${PROJECT_BINARY_DIR}/dialog-2003.png

include(${PROJECT_SOURCE_DIR}/res/tools.cmake)

set(VEXO_RES_OUT ${PROJECT_BINARY_DIR}/res)
set(VEXO_PICTURES ${PROJECT_SOURCE_DIR}/res/pictures)
file(MAKE_DIRECTORY ${VEXO_RES_OUT})
set(VEXO_PICTURE_OUTPUTS)

# Icons: one image each, 16 colours.
foreach(icon ellipses rectangles speed spring day_night empty)
  add_custom_command(OUTPUT ${VEXO_RES_OUT}/${icon}.ico
    COMMAND ${VEXO_ICON_COMPILER} icon ${VEXO_RES_OUT}/${icon}.ico 4 ${VEXO_PICTURES}/${icon}.xpm
    DEPENDS vexo_res_tools ${VEXO_ICON_COMPILER} ${VEXO_PICTURES}/${icon}.xpm
    COMMENT "Icon ${icon}.ico"
    VERBATIM)
  list(APPEND VEXO_PICTURE_OUTPUTS ${VEXO_RES_OUT}/${icon}.ico)
endforeach()

# The crayon cursor: its images and their group directory as raw resource
# data, named by the ids of res/resource_ids.h; and crayon.cur, the same
# cursor as a file, for looking at it.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/resource_ids.h VEXO_CRAYON_IMAGE_ID
     REGEX "^#define IDC_CRAYON_IMAGE_COLOUR [0-9]+")
string(REGEX REPLACE "^#define IDC_CRAYON_IMAGE_COLOUR ([0-9]+).*" "\\1" VEXO_CRAYON_IMAGE_ID "${VEXO_CRAYON_IMAGE_ID}")
set(crayon_outputs ${VEXO_RES_OUT}/crayon.cursorgroup ${VEXO_RES_OUT}/crayon-colour.cursor
                   ${VEXO_RES_OUT}/crayon-mono.cursor)
add_custom_command(OUTPUT ${crayon_outputs} ${VEXO_RES_OUT}/crayon.cur
  COMMAND ${VEXO_ICON_COMPILER} cursor-resources ${VEXO_RES_OUT}/crayon.cursorgroup ${VEXO_CRAYON_IMAGE_ID}
          ${VEXO_RES_OUT}/crayon-colour.cursor 4 ${VEXO_PICTURES}/crayon.xpm
          ${VEXO_RES_OUT}/crayon-mono.cursor 1 ${VEXO_PICTURES}/crayon_mono.xpm
  COMMAND ${VEXO_ICON_COMPILER} cursor ${VEXO_RES_OUT}/crayon.cur
          4 ${VEXO_PICTURES}/crayon.xpm 1 ${VEXO_PICTURES}/crayon_mono.xpm
  DEPENDS vexo_res_tools ${VEXO_ICON_COMPILER} ${VEXO_PICTURES}/crayon.xpm ${VEXO_PICTURES}/crayon_mono.xpm
          ${PROJECT_SOURCE_DIR}/res/resource_ids.h
  COMMENT "Cursor crayon"
  VERBATIM)
list(APPEND VEXO_PICTURE_OUTPUTS ${crayon_outputs})

# The version, as the version block and the manifest give it: 1.2.0 is
# the numbers 1, 2, 0, 0, the text "1, 2, 0, 0" and the assembly version
# 1.2.0.0.
set(VEXO32_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." ", " VEXO32_VERSION_TEXT ${VEXO32_FILE_VERSION})
set(VEXO32_VERSION_NUMBERS ${VEXO32_VERSION_TEXT})
configure_file(${PROJECT_SOURCE_DIR}/res/version.h.in ${VEXO_RES_OUT}/version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/vexo32.manifest.in ${VEXO_RES_OUT}/vexo32.manifest @ONLY)

add_custom_target(vexo_pictures DEPENDS ${VEXO_PICTURE_OUTPUTS} ${VEXO_RES_OUT}/crayon.cur)
add_dependencies(Vexo32 vexo_pictures)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/res/vexo32.rc APPEND PROPERTY OBJECT_DEPENDS ${VEXO_PICTURE_OUTPUTS}
             ${VEXO_RES_OUT}/version.h ${VEXO_RES_OUT}/vexo32.manifest)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/res/vexo32.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${VEXO_RES_OUT})

# The module description: kept although nothing refers to it.
target_sources(Vexo32 PRIVATE ${PROJECT_SOURCE_DIR}/res/module_description.cpp)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VEXO_SYMBOL_PREFIX "_")  # 32-bit Windows decorates C names with an underscore
else()
  set(VEXO_SYMBOL_PREFIX "")
endif()
target_link_options(Vexo32 PRIVATE -Wl,--require-defined=${VEXO_SYMBOL_PREFIX}kModuleDescription)

# --- tests --------------------------------------------------------------------

if(NOT BUILD_TESTING)
  return()
endif()

vexo_test(res_icon_compiler res COMMAND ${VEXO_RES_TOOLS_DIR}/icon_compiler_tests ${VEXO_ICON_COMPILER})
vexo_test(res_scr_resources res COMMAND ${VEXO_RES_TOOLS_DIR}/scr_resources_test $<TARGET_FILE:Vexo32> ${PROJECT_VERSION})

# Shows dialog 2003 of a given module with a plain dialog procedure.
add_executable(showdialog tests/res/showdialog.cpp tests/res/dialog_template.cpp)
target_include_directories(showdialog PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(showdialog PRIVATE user32 gdi32)
target_link_options(showdialog PRIVATE ${VEXO_WINDOWS_TEST_LINK})

# It takes the display and the keyboard focus, which the other tests on
# the display must not share.
vexo_test(res_dialog res SERIAL TIMEOUT 180
          COMMAND bash ${PROJECT_SOURCE_DIR}/tests/res/dialog_test.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                  $<TARGET_FILE:showdialog> $<TARGET_FILE:Vexo32> ${PROJECT_BINARY_DIR}/dialog-2003.png)
