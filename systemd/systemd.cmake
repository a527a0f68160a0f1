# The fine-tuning service and its hourly timer (Linux): installed by
# cmake --install under the systemd unit folder of the prefix, the
# service starting the installed vexo32. Included by cmake/linux.cmake,
# after the X11 saver's install places.
set(VEXO32_SYSTEMD_UNIT_DIR lib/systemd/system CACHE PATH "Folder of systemd's system units, under the prefix when relative")

if(IS_ABSOLUTE "${VEXO32_HACK_DIR}")
  set(VEXO32_FINETUNE_COMMAND "${VEXO32_HACK_DIR}/vexo32")
else()
  set(VEXO32_FINETUNE_COMMAND "${CMAKE_INSTALL_PREFIX}/${VEXO32_HACK_DIR}/vexo32")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.service.in ${CMAKE_BINARY_DIR}/systemd/vexo32-finetune.service
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/systemd/vexo32-finetune.service ${CMAKE_CURRENT_LIST_DIR}/vexo32-finetune.timer
        DESTINATION ${VEXO32_SYSTEMD_UNIT_DIR} COMPONENT finetune)
