# The native build and its quick tiers from a tree elsewhere (label
# portable): a clone of the commit at a long path of spaces and letters
# beyond ASCII, and the commit's source archive unpacked under one. Each
# builds the linux preset there (a few minutes of all the CPUs); both are
# started early. Skipped outside a git checkout, and in their own runs.
# Included by tests/CMakeLists.txt in the native build.
foreach(mode clone archive)
  vexo_test(portable_${mode} portable TIMEOUT 1500 COST 50000 SKIP_CODE 77
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/portable_test.sh ${mode} ${PROJECT_SOURCE_DIR})
endforeach()
