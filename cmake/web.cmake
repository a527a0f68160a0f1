# The web build: the core and the browser's adapters in WebAssembly, the
# clock page and the settings page (build/web/site), and the adapters'
# unit tests on Node.

# GoogleTest from source, built with emscripten, for the adapters' tests.
if(BUILD_TESTING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Size first: every byte of the module goes over the network.
set(VEXO_SIZE_FLAGS -Os -fno-exceptions -fno-rtti)
target_compile_options(vexo_core PRIVATE ${VEXO_SIZE_FLAGS})

include(${PROJECT_SOURCE_DIR}/platform/web/web.cmake)
