# The Debian source package (label package): built with dpkg-buildpackage
# in a copy of the tree, checked by lintian, its maintainer scripts run,
# and its binary package compared with cpack's (which writes
# install_manifest files as the install tests do, and so takes turns with
# them). Included by tests/CMakeLists.txt in the native build.
vexo_test(source_package package LOCK install TIMEOUT 900
          COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/source_package_test.sh ${PROJECT_SOURCE_DIR}
                  ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
