# Run by cpack once it has installed the package's files into its staging
# folder and before it packs them (CPACK_PRE_BUILD_SCRIPTS, set in
# install.cmake): every folder of the package is rwxr-xr-x, as Debian's
# are, whatever the umask of the one who packages; cpack makes the
# staging folders, /usr among them, with the umask's mode.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  message(FATAL_ERROR "cpack_folders: no staging folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(GLOB_RECURSE vexo32_entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${vexo32_entries})
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
