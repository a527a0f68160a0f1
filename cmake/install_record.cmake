# What an install made, so that it can be undone: cmake --install writes
# the files it put in place to install_manifest.txt in the build folder;
# beside it, install_folders.txt lists the folders that did not exist
# before and hold what it put there, deepest first, after a line naming
# the DESTDIR. An install again with the same DESTDIR keeps the folders
# an earlier one made in the list. The folders an install makes are
# rwxr-xr-x, whatever the umask. The target uninstall
# (cmake/uninstall.cmake) removes those files, then those folders where
# they are empty: DESTDIR=STAGE cmake --build BUILD --target uninstall
# undoes DESTDIR=STAGE cmake --install BUILD. A component's install
# (--component NAME) writes install_manifest_NAME.txt and
# install_folders_NAME.txt, as cmake names its manifest.
#
#   vexo_install_record_begin(COMPONENT FOLDER...)
#       before the first install(): notes which of the folders (under the
#       prefix, or absolute; a folder may be a variable of the install
#       script, as "\${name}"), and of the folders above them, are missing
#   vexo_install_record_end(COMPONENT)
#       after the last install(): writes install_folders.txt

# The record's name, as cmake names the manifest beside it.
set(VEXO_INSTALL_RECORD_NAME "
  if(CMAKE_INSTALL_COMPONENT)
    set(vexo_folder_record \"${CMAKE_BINARY_DIR}/install_folders_\${CMAKE_INSTALL_COMPONENT}.txt\")
  else()
    set(vexo_folder_record \"${CMAKE_BINARY_DIR}/install_folders.txt\")
  endif()")

function(vexo_install_record_begin component)
  set(folders "")
  foreach(folder ${ARGN})
    string(APPEND folders " \"${folder}\"")
  endforeach()
  install(CODE "${VEXO_INSTALL_RECORD_NAME}
    set(vexo_missing_folders \"\")
    set(vexo_new_folders \"\")
    if(EXISTS \"\${vexo_folder_record}\")
      file(STRINGS \"\${vexo_folder_record}\" earlier)
      list(POP_FRONT earlier destdir)
      if(destdir STREQUAL \"# DESTDIR: \$ENV{DESTDIR}\")
        set(vexo_missing_folders \"\${earlier}\")
      endif()
    endif()
    foreach(folder${folders})
      if(NOT IS_ABSOLUTE \"\${folder}\")
        set(folder \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
      endif()
      # Up to the first that is there; the root (or DESTDIR) is not made.
      while(NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${folder}\" AND NOT folder STREQUAL \"/\" AND NOT folder STREQUAL \"\")
        list(APPEND vexo_missing_folders \"\${folder}\")
        list(APPEND vexo_new_folders \"\${folder}\")
        get_filename_component(folder \"\${folder}\" DIRECTORY)
      endwhile()
    endforeach()
  " COMPONENT ${component})
endfunction()

function(vexo_install_record_end component)
  install(CODE "${VEXO_INSTALL_RECORD_NAME}
    set(made \"\")
    foreach(folder IN LISTS vexo_missing_folders)
      if(IS_DIRECTORY \"\$ENV{DESTDIR}\${folder}\")
        list(APPEND made \"\${folder}\")
      endif()
    endforeach()
    # A folder's name is the start of the names of those inside it: in
    # descending order they come first.
    list(REMOVE_DUPLICATES made)
    list(SORT made ORDER DESCENDING)
    # The folders this install made are open to all to read (rwxr-xr-x),
    # as Debian's are, whatever the umask of the one who installs or
    # packages: cmake makes a missing folder with the umask's mode.
    foreach(folder IN LISTS vexo_new_folders)
      if(IS_DIRECTORY \"\$ENV{DESTDIR}\${folder}\")
        file(CHMOD \"\$ENV{DESTDIR}\${folder}\" PERMISSIONS
             OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()
    list(PREPEND made \"# DESTDIR: \$ENV{DESTDIR}\")
    string(REPLACE \";\" \"\\n\" made \"\${made}\")
    file(WRITE \"\${vexo_folder_record}\" \"\${made}\\n\")
  " COMPONENT ${component})
endfunction()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing what cmake --install put in place"
  VERBATIM)
