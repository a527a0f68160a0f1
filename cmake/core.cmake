# The portable core: the block clock, the settings store and its text
# forms, fine tuning and the dialog's behaviour, with the port headers it
# owns (core/ports). It includes no platform header; each platform's
# adapters, the test fakes and the benchmarks' null platform implement the
# ports, chosen when linking.
set(VEXO_CORE_SOURCES
    core/records.cpp
    core/ascii.cpp
    core/saver/geometry.cpp
    core/saver/random.cpp
    core/saver/movement.cpp
    core/saver/saver_window.cpp
    core/settings/settings.cpp
    core/settings/settings_text.cpp
    core/settings/store.cpp
    core/settings/drift_text.cpp
    core/finetune/finetune.cpp
    core/config/config_dialog.cpp
)
list(TRANSFORM VEXO_CORE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)

add_library(vexo_core STATIC ${VEXO_CORE_SOURCES})
target_include_directories(vexo_core PUBLIC ${PROJECT_SOURCE_DIR})

# Natively (not in the web build) also its twin under AddressSanitizer and UndefinedBehaviorSanitizer,
# whose flags reach everything that links it, for the tests.
if(NOT WIN32 AND NOT EMSCRIPTEN AND BUILD_TESTING)
  set(VEXO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_library(vexo_core_sanitized STATIC ${VEXO_CORE_SOURCES})
  target_include_directories(vexo_core_sanitized PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(vexo_core_sanitized PUBLIC ${VEXO_SANITIZE_FLAGS})
  target_link_options(vexo_core_sanitized PUBLIC ${VEXO_SANITIZE_FLAGS})
  set(VEXO_CORE_VARIANTS vexo_core vexo_core_sanitized)
else()
  set(VEXO_CORE_VARIANTS vexo_core)
endif()

# vexo_twin_library(NAME SOURCES...): an object library of adapters (or
# fakes) for each variant of the core, NAME linking vexo_core and
# NAME_sanitized vexo_core_sanitized. Object libraries, so that the core's
# calls into them resolve whatever the order on the link line.
function(vexo_twin_library name)
  foreach(core ${VEXO_CORE_VARIANTS})
    string(REPLACE vexo_core ${name} target ${core})
    add_library(${target} OBJECT ${ARGN})
    target_link_libraries(${target} PUBLIC ${core})
  endforeach()
endfunction()
