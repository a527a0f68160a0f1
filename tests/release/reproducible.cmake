# Tests of the release's bytes (scripts/release.sh), in the native build:
#
#   release_tools   the source's date and the reproducible zip, which every
#                   release file's bytes depend on (a unit test: quick)
#   repro           the release built three times from the commit at hand,
#                   in two fresh clones and from its source archive, and
#                   compared byte for byte (a minute or two; skipped outside
#                   a git checkout)
#
# Included by tests/CMakeLists.txt.
vexo_test(release_tools unit
          COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release_tools_test.sh ${PROJECT_SOURCE_DIR})
# The longest test of the build: started first, beside the others.
vexo_test(repro repro TIMEOUT 2400 COST 100000 SKIP_CODE 77
          COMMAND env -u SOURCE_DATE_EPOCH -u VEXO32_SIGN_CERT -u VEXO32_SIGN_KEY
                  bash ${CMAKE_CURRENT_LIST_DIR}/repro_test.sh ${PROJECT_SOURCE_DIR}
                  ${PROJECT_BINARY_DIR}/Testing/repro)
