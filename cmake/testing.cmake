# Every test of every build is registered through vexo_test, which gives it
# one of the tiers' labels, so that a tier runs alone:
#
#   ctest --preset linux -L unit     the quick loop: the unit tests
#
#   unit   unit tests of the core on the fakes and of the POSIX adapters,
#          natively (plain and sanitized), and the house's own rules
#   x11    the native X11 saver on private Xvfb displays, and its install
#   wayland  the Wayland saver on a headless compositor of its own (sway)
#   wine   the Windows builds' unit and Win32 layer tests under Wine
#   e2e    the real Vexo32.scr under Wine on the X display
#   res    the resources of Vexo32.scr and its imports
#   fuzz   the fuzz targets for a bounded time, and their findings
#   long   long runs on the fakes, and the saver started and ended many times
#   web    the web build: its adapters on Node, and its pages in headless
#          Chromium
#   repro  the release built three times (two fresh clones and the source
#          archive), compared byte for byte
#   signing  the Windows downloads signed with a throw-away certificate,
#          verified, and the signed setup installed under Wine
#   release  what a release rests on: the one version in every artefact
#   package  the Debian source package, built in a copy of the tree
#   portable  the native build and its quick tiers in a clone at a long
#          path of spaces and letters beyond ASCII, and from the source
#          archive
#
#   vexo_test(NAME LABEL COMMAND... [TIMEOUT s] [SERIAL] [LOCK name]
#             [SKIP_CODE n] [COST n] [ALSO label...] [ENVIRONMENT var=value...])
#
# SERIAL runs the test alone (it drives the one display or the pointer);
# LOCK names a resource that tests sharing it take in turn; COST starts a
# long test early; ALSO gives labels of a group beside the tier's (the
# setup's tests: installer).

set(VEXO_TEST_LABELS unit x11 wayland wine e2e res fuzz long web repro signing release package portable)

function(vexo_test name label)
  if(NOT label IN_LIST VEXO_TEST_LABELS)
    message(FATAL_ERROR "test ${name}: label '${label}' is not one of ${VEXO_TEST_LABELS}")
  endif()
  cmake_parse_arguments(T "SERIAL" "TIMEOUT;LOCK;SKIP_CODE;COST;WORKING_DIRECTORY" "COMMAND;ENVIRONMENT;ALSO" ${ARGN})
  if(NOT T_COMMAND)
    message(FATAL_ERROR "test ${name}: no COMMAND")
  endif()
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "test ${name}: unknown arguments ${T_UNPARSED_ARGUMENTS}")
  endif()
  if(T_WORKING_DIRECTORY)
    add_test(NAME ${name} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  else()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${label};${T_ALSO}")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(T_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_LOCK})
  endif()
  if(T_COST)
    set_tests_properties(${name} PROPERTIES COST ${T_COST})
  endif()
  if(T_SKIP_CODE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${T_SKIP_CODE})
  endif()
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
endfunction()

# The environment of every sanitized test: stop at the first finding.
set(VEXO_SANITIZER_ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
