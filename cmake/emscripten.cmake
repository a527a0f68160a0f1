# The web build: the core and its browser adapters compiled to WebAssembly
# with Debian's emscripten. Its JavaScript helpers (acorn) are found only
# with NODE_PATH naming Debian's Node modules, at configure time and at
# every compile and link; programs built for Node run under node with
# --no-experimental-fetch, since the loader otherwise fetches a file path.
set(VEXO_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${VEXO_NODE_PATH})
find_program(VEXO_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXO_NODE} --no-experimental-fetch CACHE STRING "" FORCE)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
foreach(step CXX_COMPILER C_COMPILER CXX_LINKER)
  set(CMAKE_${step}_LAUNCHER env NODE_PATH=${VEXO_NODE_PATH})
endforeach()
