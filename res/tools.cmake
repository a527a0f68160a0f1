# The programs of the resource build that run on the build machine itself
# (res/tools: icon_compiler, its tests, the readers of a built
# Vexo32.scr's resources and version), built with the machine's own
# compiler as an external project: the Windows and web builds are cross
# builds. Included by
# res/resources.cmake and platform/web/web.cmake; VEXO_RES_TOOL_TESTS
# (BUILD_TESTING unless set) builds the tests and pe_version too.

include(ExternalProject)

find_program(VEXO_HOST_CXX NAMES c++ g++ clang++ REQUIRED
             DOC "The build machine's own C++ compiler, for the programs of the resource build")

if(NOT DEFINED VEXO_RES_TOOL_TESTS)
  set(VEXO_RES_TOOL_TESTS ${BUILD_TESTING})
endif()
set(VEXO_RES_TOOLS_DIR ${PROJECT_BINARY_DIR}/res-tools)
set(VEXO_ICON_COMPILER ${VEXO_RES_TOOLS_DIR}/icon_compiler)
set(VEXO_RES_TOOL_BYPRODUCTS ${VEXO_ICON_COMPILER})
if(VEXO_RES_TOOL_TESTS)
  list(APPEND VEXO_RES_TOOL_BYPRODUCTS ${VEXO_RES_TOOLS_DIR}/icon_compiler_tests ${VEXO_RES_TOOLS_DIR}/scr_resources_test
                                       ${VEXO_RES_TOOLS_DIR}/pe_version)
endif()
ExternalProject_Add(vexo_res_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/res/tools
  BINARY_DIR ${VEXO_RES_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${VEXO_HOST_CXX}
             -DVEXO_RESOURCE_TESTS=${VEXO_RES_TOOL_TESTS}
  BUILD_ALWAYS ON  # its own build knows what is up to date
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VEXO_RES_TOOL_BYPRODUCTS})
