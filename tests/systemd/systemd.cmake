# The fine-tuning service and its timer as installed, checked by systemd
# itself where it is on the machine. It writes install_manifest.txt, as
# the X11 saver's install tests do, and so takes turns with them.
# Included by tests/CMakeLists.txt.
vexo_test(systemd_units x11 SKIP_CODE 77 LOCK install
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/systemd/units_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
