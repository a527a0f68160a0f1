# Undoes the last cmake --install of a build folder (the target uninstall;
# cmake/install_record.cmake says what the install records):
#
#   [DESTDIR=STAGE] cmake -DBUILD_DIR=BUILD [-DCOMPONENT=NAME] -P cmake/uninstall.cmake
#
# removes every file and link that BUILD/install_manifest.txt lists, then
# every folder of BUILD/install_folders.txt that is empty by then; nothing
# else. With DESTDIR the paths are taken under it, as the install took
# them. A file already gone is told and passed over; a line that is no
# absolute path is refused. Ends with an error when there is no record of
# an install, or something listed could not be removed; otherwise the
# records go too.
if(NOT BUILD_DIR)
  message(FATAL_ERROR "uninstall: BUILD_DIR, the build folder, is not given")
endif()
if(COMPONENT)
  set(manifest "${BUILD_DIR}/install_manifest_${COMPONENT}.txt")
  set(folder_record "${BUILD_DIR}/install_folders_${COMPONENT}.txt")
else()
  set(manifest "${BUILD_DIR}/install_manifest.txt")
  set(folder_record "${BUILD_DIR}/install_folders.txt")
endif()
# CMake wraps a FATAL_ERROR's text at a width that depends on its length,
# so the reason goes first on a line of its own, as it stands, for the
# callers that look for it; the error only ends the run.
if(NOT EXISTS "${manifest}")
  message(NOTICE "uninstall: nothing was installed from this build folder: there is no ${manifest}")
  message(FATAL_ERROR "uninstall: nothing was installed")
endif()

set(destdir "$ENV{DESTDIR}")
set(failed 0)

# The paths a record lists, one a line, after its comments; a line that
# is no plain absolute path (one with . or .. in it) is refused, and the
# uninstall fails.
function(read_paths file out)
  set(paths "")
  if(EXISTS "${file}")
    file(STRINGS "${file}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^#")  # the DESTDIR the install was made with
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${line}" OR line MATCHES "(^|/)\\.\\.?(/|$)")
        message(NOTICE "uninstall: ${file} lists '${line}', which is no plain absolute path: left alone")
        set(failed 1 PARENT_SCOPE)
        continue()
      endif()
      list(APPEND paths "${line}")
    endforeach()
  endif()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

read_paths("${manifest}" files)
foreach(file IN LISTS files)
  set(path "${destdir}${file}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      message(NOTICE "uninstall: ${path} is a folder now: left alone")
      set(failed 1)
      continue()
    endif()
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(NOTICE "uninstall: cannot remove ${path}")
      set(failed 1)
    endif()
  else()
    message(STATUS "Not there: ${path}")
  endif()
endforeach()

read_paths("${folder_record}" folders)
foreach(folder IN LISTS folders)
  set(path "${destdir}${folder}")
  if(NOT IS_DIRECTORY "${path}" OR IS_SYMLINK "${path}")
    continue()
  endif()
  # rmdir removes a folder only while it is empty.
  execute_process(COMMAND rmdir -- "${path}" RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    message(STATUS "Removing: ${path}/")
  else()
    message(STATUS "Kept, not empty: ${path}/")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "uninstall: not all that the install put in place could be removed")
endif()
# Undone: nothing of the install is left to remove.
file(REMOVE "${manifest}" "${folder_record}")
