# The web build's tests (label web). The adapters' unit tests run on Node
# over the stand-in browser of fakes/web_browser.js; the pages' tests run
# in headless Chromium (tests/web/pages_test.js, driven by puppeteer-core
# from the lockfile beside it, which scripts/test.sh installs into
# build/web/npm), reading screenshots with the end-to-end tests' decoder
# built for this machine. Included by tests/CMakeLists.txt.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(web_adapter_tests ${web_dir}/adapters_test.cpp)
target_link_libraries(web_adapter_tests PRIVATE vexo_web vexo_core GTest::gtest_main)
target_link_options(web_adapter_tests PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                    --pre-js ${PROJECT_SOURCE_DIR}/fakes/web_browser.js)
set_property(TARGET web_adapter_tests APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/fakes/web_browser.js)
vexo_test(web_adapters web COMMAND web_adapter_tests ENVIRONMENT TZ=Asia/Kolkata)
