# The fine-tuning service and its hourly timer (Linux), installed with the
# saver (component x11saver, and so in the Debian package) into systemd's
# folder of system units for the install prefix, which the X11 saver's
# install works out when installing (vexo32_unit_dir, platform/x11/
# install.cmake): /lib/systemd/system for the prefix /usr, where Debian 12
# keeps the units of its packages and debhelper finds them, else
# lib/systemd/system under the prefix, unless VEXO32_SYSTEMD_SYSTEM_UNIT_DIR
# names another. The service starts that prefix's bin/vexo32 --fine-tune;
# it is made for the install at hand in the build folder first. Included
# by cmake/linux.cmake, after the X11 saver's install.
install(CODE "
  set(VEXO32_FINETUNE_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vexo32\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.service.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/installed/vexo32-finetune.service\" @ONLY)
  file(INSTALL DESTINATION \"\${vexo32_unit_dir}\" TYPE FILE
       FILES \"${CMAKE_CURRENT_BINARY_DIR}/installed/vexo32-finetune.service\"
             \"${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.timer\")
" COMPONENT x11saver)
