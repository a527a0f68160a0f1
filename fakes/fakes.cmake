# The fakes: the test instrument behind the ports (a framebuffer window,
# settable clocks and screen, a store that can refuse, a dialog with
# controls), one library beside each variant of the core, for the tests
# and the benchmarks. They report misuse through GoogleTest.
vexo_twin_library(vexo_fakes ${CMAKE_CURRENT_LIST_DIR}/fake_platform.cpp ${CMAKE_CURRENT_LIST_DIR}/fake_store.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/fake_dialog.cpp)
foreach(core ${VEXO_CORE_VARIANTS})
  string(REPLACE vexo_core vexo_fakes fakes ${core})
  target_link_libraries(${fakes} PUBLIC GTest::gtest)
endforeach()

# The clock port of the commands' test build (vexo32_fakeclock, in
# tests/posix): a clock in files, for driving vexo32 --fine-tune without
# any clock being set. Natively only; it needs no GoogleTest.
if(NOT WIN32)
  add_library(vexo_fake_file_clock OBJECT ${CMAKE_CURRENT_LIST_DIR}/file_clock.cpp)
  target_link_libraries(vexo_fake_file_clock PUBLIC vexo_core)
endif()
