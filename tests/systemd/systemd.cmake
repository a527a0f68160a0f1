# The fine-tuning service and its timer as installed, checked by systemd
# itself where it is on the machine. Included by tests/CMakeLists.txt.
vexo_test(systemd_units x11 SKIP_CODE 77
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/systemd/units_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                  ${CMAKE_INSTALL_PREFIX} ${VEXO32_SYSTEMD_UNIT_DIR} ${VEXO32_HACK_DIR})
