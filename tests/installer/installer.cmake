# Tests of the setup program and the zip, which scripts/build.sh makes from
# both Windows builds (installer/package.sh): they need both built first.
#
#   installer.win32, installer.win64   Vexo32-Setup.exe in a fresh Wine
#       prefix of the build's architecture, on a display of its own
#       (setup_test.sh); so they may run beside the other tests
#   installer.package                  the zip's contents and the setup's
#       version block and manifest (package_test.sh), in the 32-bit build
#   installer.signing                  both made again, signed with a
#       throw-away certificate and verified, and the signed setup installed
#       in a fresh 32-bit prefix (signing_test.sh), in the 32-bit build
#
# Included by tests/CMakeLists.txt in the Windows builds.
set(installer_dir ${CMAKE_CURRENT_SOURCE_DIR}/installer)

set(VEXO_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "Where scripts/build.sh leaves Vexo32-Setup.exe and the zip")
set(VEXO_WIN32_SCR ${PROJECT_SOURCE_DIR}/build/win32/Vexo32.scr CACHE FILEPATH
    "The 32-bit build's Vexo32.scr, for the tests of the setup and the zip")
set(VEXO_WIN64_SCR ${PROJECT_SOURCE_DIR}/build/win64/Vexo32.scr CACHE FILEPATH
    "The 64-bit build's Vexo32.scr, for the tests of the setup and the zip")

# What Windows reads from a program file; the pages of a setup, clicked.
add_executable(fileinfo ${installer_dir}/fileinfo.cpp)
target_link_libraries(fileinfo PRIVATE version shell32 user32 gdi32)
add_executable(setupdriver ${installer_dir}/setupdriver.cpp)
target_link_libraries(setupdriver PRIVATE user32)
target_include_directories(setupdriver PRIVATE ${PROJECT_SOURCE_DIR})
foreach(tool fileinfo setupdriver)
  target_link_options(${tool} PRIVATE ${VEXO_WINDOWS_TEST_LINK})
endforeach()

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(arch win32)
else()
  set(arch win64)
endif()
# The longest test of the build: started first, beside the others.
vexo_test(installer.${arch} e2e ALSO installer TIMEOUT 600 COST 10000
          COMMAND env -u WINEPREFIX WINEARCH=${arch}
                  bash ${PROJECT_SOURCE_DIR}/scripts/with-display.sh
                  bash ${installer_dir}/setup_test.sh --arch ${arch}
                  --setup ${VEXO_PACKAGE_DIR}/Vexo32-Setup.exe --fileinfo $<TARGET_FILE:fileinfo>
                  --setupdriver $<TARGET_FILE:setupdriver> --dialogtool $<TARGET_FILE:dialogtool>
                  --wine ${CMAKE_CROSSCOMPILING_EMULATOR} --scr $<TARGET_FILE:Vexo32>
                  --clockshot $<TARGET_FILE:clockshot> --previewhost $<TARGET_FILE:previewhost>
                  --settings default --artifacts ${PROJECT_BINARY_DIR}/Testing/installer)

if(arch STREQUAL win32)
  vexo_test(installer.package wine ALSO installer TIMEOUT 120
            COMMAND bash ${installer_dir}/package_test.sh
                    --wine ${CMAKE_CROSSCOMPILING_EMULATOR} --fileinfo $<TARGET_FILE:fileinfo>
                    --package-dir ${VEXO_PACKAGE_DIR} --scr32 ${VEXO_WIN32_SCR} --scr64 ${VEXO_WIN64_SCR})

  get_filename_component(win32_build ${VEXO_WIN32_SCR} DIRECTORY)
  get_filename_component(win64_build ${VEXO_WIN64_SCR} DIRECTORY)
  vexo_test(installer.signing signing ALSO installer TIMEOUT 600 COST 5000
            COMMAND env -u WINEPREFIX -u VEXO32_SIGN_CERT -u VEXO32_SIGN_KEY WINEARCH=win32
                    bash ${installer_dir}/signing_test.sh
                    --win32-build ${win32_build} --win64-build ${win64_build}
                    --fileinfo $<TARGET_FILE:fileinfo> --setupdriver $<TARGET_FILE:setupdriver>
                    --dialogtool $<TARGET_FILE:dialogtool> --wine ${CMAKE_CROSSCOMPILING_EMULATOR}
                    --clockshot $<TARGET_FILE:clockshot> --previewhost $<TARGET_FILE:previewhost>
                    --artifacts ${PROJECT_BINARY_DIR}/Testing/signing)
endif()
