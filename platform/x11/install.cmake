# Installing the X11 saver, and its Debian package (cpack -G DEB in the
# build folder). Every path lies under the install prefix, chosen when
# installing (cmake --install --prefix, or CMAKE_INSTALL_PREFIX):
#
#   bin/vexo32                                  the saver, stripped
#   libexec/xscreensaver/vexo32                 a link to it, among
#                                               xscreensaver's savers
#   share/xscreensaver/config/vexo32.xml        its settings for the tool
#   share/applications/screensavers/vexo32.desktop   MATE's entry
#   share/man/man6/vexo32.6x.gz                 the manual page
#   share/doc/vexo32/copyright, changelog.gz
#   lib/systemd/system/vexo32-finetune.service, .timer   (systemd/)
#
# With the prefix /usr the xscreensaver folders are Debian's own, where the
# daemon and its settings tool look. Included by x11.cmake.
include(GNUInstallDirs)

set(VEXO32_SAVER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver CACHE STRING
    "Folder of xscreensaver's savers, under the install prefix")
set(VEXO32_SETTINGS_DIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config CACHE STRING
    "Folder of xscreensaver's settings descriptions, under the install prefix")
# A placeholder that a release replaces with the address that answers.
set(VEXO32_MAINTAINER "Omba Vexo32 <vexo32@omba.invalid>" CACHE STRING "The package's maintainer")
set(VEXO32_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vexo32)
foreach(dir VEXO32_SAVER_DIR VEXO32_SETTINGS_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} is a folder under the install prefix, not the absolute ${${dir}}")
  endif()
endforeach()

# Compressed as Debian keeps them, reproducibly (no name or time inside).
find_program(VEXO32_GZIP gzip REQUIRED)
set(x11_page ${CMAKE_CURRENT_BINARY_DIR}/vexo32.6x.gz)
add_custom_command(OUTPUT ${x11_page}
                   COMMAND ${VEXO32_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/vexo32.6x > ${x11_page}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vexo32.6x VERBATIM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(x11_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${x11_changelog}
                   COMMAND ${VEXO32_GZIP} -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${x11_changelog}
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(vexo32_docs ALL DEPENDS ${x11_page} ${x11_changelog})

# Stripped unless the install is told otherwise (-DCMAKE_INSTALL_DO_STRIP=0).
install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()"
        COMPONENT x11saver)
install(TARGETS vexo32 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT x11saver)
# The link among xscreensaver's savers: relative, so that it holds in a
# staging folder and in the package.
file(RELATIVE_PATH x11_link_target /${VEXO32_SAVER_DIR} /${CMAKE_INSTALL_BINDIR}/vexo32)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VEXO32_SAVER_DIR}/vexo32\")
  message(STATUS \"Installing: \${link} -> ${x11_link_target}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VEXO32_SAVER_DIR}\")
  file(CREATE_LINK \"${x11_link_target}\" \"\${link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${VEXO32_SAVER_DIR}/vexo32\")
" COMPONENT x11saver)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexo32.xml DESTINATION ${VEXO32_SETTINGS_DIR} COMPONENT x11saver)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexo32.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
        COMPONENT x11saver)
install(FILES ${x11_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT x11saver)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${x11_changelog} DESTINATION ${VEXO32_DOC_DIR}
        COMPONENT x11saver)
# The units of the clock's fine tuning: systemd/systemd.cmake.

# The Debian package: what the install puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexo32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Omba, Hamburg")
set(CPACK_PACKAGE_CONTACT "${VEXO32_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of coloured blocks, a riddle")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vexo32 (a riddle) shows six columns of coloured blocks that drift across\n"
    "a black screen. What the blocks mean is left to the viewer.\n"
    ".\n"
    "It runs under xscreensaver, whose settings tool offers its settings, and\n"
    "full screen from the idle command of other desktops. It can also correct\n"
    "a clock that gains or loses a steady amount a day.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL x11saver)
# Dated by the commit, not by the packing (cpack_project.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
set(CPACK_VEXO32_SOURCE_DATE_EPOCH_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/source-date-epoch.sh)
include(CPack)
