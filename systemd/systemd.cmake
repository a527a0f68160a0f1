# The fine-tuning service and its hourly timer (Linux), installed with the
# saver (component x11saver, and so in the Debian package) under the
# systemd unit folder of the install prefix, chosen when installing: the
# service starts that prefix's bin/vexo32 --fine-tune. Included by
# cmake/linux.cmake, after the X11 saver's install (GNUInstallDirs).
set(VEXO32_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING "Folder of systemd's system units, under the install prefix")
if(IS_ABSOLUTE "${VEXO32_SYSTEMD_UNIT_DIR}")
  message(FATAL_ERROR "VEXO32_SYSTEMD_UNIT_DIR is a folder under the install prefix, not the absolute ${VEXO32_SYSTEMD_UNIT_DIR}")
endif()

# The service names the command by the prefix of the install at hand. It
# is read by everyone and written by root alone, whatever the mode of its
# source in the checkout at hand.
install(CODE "
  set(VEXO32_FINETUNE_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vexo32\")
  set(unit \"\${CMAKE_INSTALL_PREFIX}/${VEXO32_SYSTEMD_UNIT_DIR}/vexo32-finetune.service\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${unit}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.service.in\" \"\$ENV{DESTDIR}\${unit}\" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")
" COMPONENT x11saver)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.timer DESTINATION ${VEXO32_SYSTEMD_UNIT_DIR} COMPONENT x11saver)
