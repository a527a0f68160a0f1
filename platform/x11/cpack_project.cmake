# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE, set
# in install.cmake): the package's files, its members and its archives are
# dated by SOURCE_DATE_EPOCH, which cpack honours; here it is the date of
# the commit the tree was built from, unless the builder gave one, so that
# two builds of one commit give the same package whenever they run.
execute_process(COMMAND bash ${CPACK_VEXO32_SOURCE_DATE_EPOCH_SCRIPT}
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot date the package: ${CPACK_VEXO32_SOURCE_DATE_EPOCH_SCRIPT} failed")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
