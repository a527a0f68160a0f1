# What a release rests on (label release): the one version, VERSION, is
# what each artefact of this build states (tests/release/version_test.sh).
# Natively also: the version checked before anything is built
# (version_check), scripts/release.sh, which cannot half-fail
# (release_script; neither builds anything), and the Debian package that
# cpack makes, dated by the commit (package_dates).
# Included by tests/CMakeLists.txt in every build.
set(release_dir ${CMAKE_CURRENT_SOURCE_DIR}/release)
set(release_version ${release_dir}/version_test.sh --source ${PROJECT_SOURCE_DIR})

if(EMSCRIPTEN)
  vexo_test(release_version release COMMAND bash ${release_version} --site ${VEXO_SITE_DIR})
elseif(WIN32)
  # The savers, the setup and the zip, which scripts/build.sh makes from
  # both Windows builds (as the installer tests take them).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    vexo_test(release_version release ALSO installer
              COMMAND bash ${release_version} --pe-tool ${VEXO_RES_TOOLS_DIR}/pe_version
                      --saver ${VEXO_WIN32_SCR} --saver ${VEXO_WIN64_SCR}
                      --setup ${VEXO_PACKAGE_DIR}/Vexo32-Setup.exe --zip-dir ${VEXO_PACKAGE_DIR})
  endif()
else()
  vexo_test(release_version release
            COMMAND bash ${release_version} --changelog --vexo32 $<TARGET_FILE:vexo32>
                    --man-page ${CMAKE_BINARY_DIR}/vexo32.6x.gz)
  vexo_test(version_check release COMMAND bash ${release_dir}/version_check_test.sh ${PROJECT_SOURCE_DIR})
  vexo_test(release_script release
            COMMAND bash ${release_dir}/release_script_test.sh ${PROJECT_SOURCE_DIR})
  # cpack writes install_manifest.txt, as the install tests do.
  vexo_test(package_dates release LOCK install
            COMMAND bash ${release_dir}/package_dates_test.sh ${CMAKE_CPACK_COMMAND}
                    ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${PROJECT_SOURCE_DIR})
endif()
