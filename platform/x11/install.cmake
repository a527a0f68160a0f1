# Installing the X11 saver, and its Debian package (cpack -G DEB in the
# build folder; debian/ builds the same package from the source). Every
# path lies under the install prefix, chosen when installing (cmake
# --install --prefix, or CMAKE_INSTALL_PREFIX):
#
#   bin/vexo32                                  the saver, stripped
#   libexec/vexo32/vexo32-wayland               its Wayland front end
#   libexec/xscreensaver/vexo32                 a link to it, among
#                                               xscreensaver's savers
#   share/xscreensaver/config/vexo32.xml        its settings for the tool
#   share/applications/screensavers/vexo32.desktop   MATE's entry
#   share/man/man6/vexo32.6x.gz                 the manual page
#   share/doc/vexo32/copyright, changelog.gz    debian/copyright (the
#                                               licence), debian/changelog
#
# but the fine-tuning units (systemd/systemd.cmake), which go where systemd
# keeps them for the prefix: /lib/systemd/system for /usr. With the prefix
# /usr the xscreensaver folders are Debian's own, where the daemon and its
# settings tool look. What an install put in place, the target uninstall
# removes (cmake/install_record.cmake). Included by x11.cmake.
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/install_record.cmake)

set(VEXO32_SAVER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver CACHE STRING
    "Folder of xscreensaver's savers, under the install prefix")
set(VEXO32_SETTINGS_DIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config CACHE STRING
    "Folder of xscreensaver's settings descriptions, under the install prefix")
set(VEXO32_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vexo32)
foreach(dir VEXO32_SAVER_DIR VEXO32_SETTINGS_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} is a folder under the install prefix, not the absolute ${${dir}}")
  endif()
endforeach()
set(VEXO32_SYSTEMD_SYSTEM_UNIT_DIR "" CACHE STRING
    "Folder of systemd's system units; empty for /lib/systemd/system with the prefix /usr, else lib/systemd/system under the prefix")

# The package as debian/control describes it, for cpack: its maintainer,
# section, priority, suggestions and description.
file(READ ${PROJECT_SOURCE_DIR}/debian/control x11_control)
foreach(field Maintainer Section Priority Suggests)
  if(NOT x11_control MATCHES "\n${field}: ([^\n]+)")
    message(FATAL_ERROR "debian/control has no ${field}")
  endif()
  set(x11_${field} "${CMAKE_MATCH_1}")
endforeach()
# The description: its summary line and the lines after it that start
# with a blank, to the end of the paragraph.
if(NOT x11_control MATCHES "\nDescription: ([^\n]+)((\n [^\n]+)+)")
  message(FATAL_ERROR "debian/control has no Description with a long description")
endif()
set(x11_summary "${CMAKE_MATCH_1}")
# cpack takes the long description as text, its paragraphs parted by an
# empty line, and writes each line after a blank, an empty one as " .".
string(REPLACE "\n .\n" "\n\n" x11_description "${CMAKE_MATCH_2}\n")
string(REPLACE "\n " "\n" x11_description "${x11_description}")
string(SUBSTRING "${x11_description}" 1 -1 x11_description)

# Which folders the install makes: its own, and systemd's folder for the
# prefix at hand, worked out here for the units' install.
install(CODE "
  set(vexo32_unit_dir \"${VEXO32_SYSTEMD_SYSTEM_UNIT_DIR}\")
  if(vexo32_unit_dir STREQUAL \"\" AND CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(vexo32_unit_dir /lib/systemd/system)
  elseif(vexo32_unit_dir STREQUAL \"\")
    set(vexo32_unit_dir lib/systemd/system)
  endif()
  if(NOT IS_ABSOLUTE \"\${vexo32_unit_dir}\")
    set(vexo32_unit_dir \"\${CMAKE_INSTALL_PREFIX}/\${vexo32_unit_dir}\")
  endif()
" COMPONENT x11saver)
vexo_install_record_begin(x11saver ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/vexo32 ${VEXO32_SAVER_DIR} ${VEXO32_SETTINGS_DIR}
                          ${CMAKE_INSTALL_DATADIR}/applications/screensavers ${CMAKE_INSTALL_MANDIR}/man6
                          ${VEXO32_DOC_DIR} "\${vexo32_unit_dir}")

# The manual page names the version. Compressed as Debian keeps them,
# reproducibly (no name or time inside).
find_program(VEXO32_GZIP gzip REQUIRED)
set(VEXO32_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/vexo32.6x)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexo32.6x ${VEXO32_MAN_PAGE} @ONLY)
set(x11_page ${CMAKE_CURRENT_BINARY_DIR}/vexo32.6x.gz)
add_custom_command(OUTPUT ${x11_page}
                   COMMAND ${VEXO32_GZIP} -9nc ${VEXO32_MAN_PAGE} > ${x11_page}
                   DEPENDS ${VEXO32_MAN_PAGE} VERBATIM)
set(x11_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${x11_changelog}
                   COMMAND ${VEXO32_GZIP} -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${x11_changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
add_custom_target(vexo32_docs ALL DEPENDS ${x11_page} ${x11_changelog})

# Stripped unless the install is told otherwise (-DCMAKE_INSTALL_DO_STRIP=0).
install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()"
        COMPONENT x11saver)
install(TARGETS vexo32 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT x11saver)
# Its Wayland front end, where vexo32 --wayland finds it (wayland_route.h).
install(TARGETS vexo32-wayland RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vexo32 COMPONENT x11saver)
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
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${x11_changelog} DESTINATION ${VEXO32_DOC_DIR}
        COMPONENT x11saver)
# The units of the clock's fine tuning: systemd/systemd.cmake.

# The Debian package: what the install puts under /usr, described as
# debian/control describes it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexo32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Omba, Hamburg")
set(CPACK_PACKAGE_CONTACT "${x11_Maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${x11_summary}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${x11_description}")
set(CPACK_DEBIAN_PACKAGE_SECTION "${x11_Section}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "${x11_Priority}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${x11_Suggests}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL x11saver)
# Dated by the commit, not by the packing (cpack_project.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
set(CPACK_VEXO32_SOURCE_DATE_EPOCH_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/source-date-epoch.sh)
# Its folders rwxr-xr-x whatever the umask (cpack_folders.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_folders.cmake)
include(CPack)
