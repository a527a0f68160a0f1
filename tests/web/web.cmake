# The web build's tests (label web). The adapters' unit tests run on Node
# over the stand-in browser of fakes/web_browser.js; the pages' tests run
# in headless Chromium (tests/web/pages_test.js, driven by puppeteer-core
# from the lockfile beside it, which scripts/test.sh installs into
# build/web/npm), reading screenshots with the end-to-end tests' decoder
# built for this machine. Included by tests/CMakeLists.txt.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(web_adapter_tests ${web_dir}/adapters_test.cpp ${PROJECT_SOURCE_DIR}/platform/web/pages.cpp)
target_link_libraries(web_adapter_tests PRIVATE vexo_web vexo_core GTest::gtest_main)
target_link_options(web_adapter_tests PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                    --pre-js ${PROJECT_SOURCE_DIR}/fakes/web_browser.js)
set_property(TARGET web_adapter_tests APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/fakes/web_browser.js)
vexo_test(web_adapters web COMMAND web_adapter_tests ENVIRONMENT TZ=Asia/Kolkata)

# The decoder of the end-to-end tests, built for this machine with its own
# compiler.
set(web_clockshot ${CMAKE_CURRENT_BINARY_DIR}/clockshot)
add_custom_command(OUTPUT ${web_clockshot}
                   COMMAND c++ -std=c++17 -O2 -Wall -Wextra -Werror -o ${web_clockshot}
                           ${CMAKE_CURRENT_SOURCE_DIR}/e2e/clockshot.cpp
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/clockshot.cpp
                   COMMENT "Building the screenshot decoder for this machine")
add_custom_target(web_clockshot ALL DEPENDS ${web_clockshot})

# The pages in headless Chromium, one browser a case.
set(web_npm ${CMAKE_BINARY_DIR}/npm/node_modules)
foreach(case clock screen settings storage overlap resize app wakelock scaled)
  vexo_test(web_pages_${case} web TIMEOUT 180
            COMMAND ${VEXO_NODE} ${web_dir}/pages_test.js ${case} --site ${VEXO_SITE_DIR}
                    --clockshot ${web_clockshot} --modules ${web_npm})
endforeach()
