# Tests of the web edition: the model tests and the transcripts under node,
# and the page in a real Chromium.

# emcmake's emulator passes node an option that node 20 refuses.
find_program(QUENDRAVO_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(QUENDRAVO_HOST_TRANSCRIPT_TESTS "" CACHE FILEPATH "transcript_tests of a native build, to run on quendravo.js")

target_link_libraries(model_tests PRIVATE quendravo_web_flags)
target_link_options(model_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
set_target_properties(model_tests PROPERTIES CROSSCOMPILING_EMULATOR ${QUENDRAVO_NODE})
add_test(NAME model COMMAND model_tests)

# The native runner drives quendravo.js under node, as it drives the native
# program: in a session of its own, byte for byte, exit status included.
if(QUENDRAVO_HOST_TRANSCRIPT_TESTS)
  add_test(NAME transcripts COMMAND ${QUENDRAVO_HOST_TRANSCRIPT_TESTS} ${QUENDRAVO_NODE}
                                    $<TARGET_FILE:quendravo>)
else()
  message(STATUS "Transcript tests left out: set QUENDRAVO_HOST_TRANSCRIPT_TESTS to a native transcript_tests")
endif()

# The page, served from 127.0.0.1 and driven in Chromium by playwright-core
# (npm ci at the top of the source tree).
find_program(QUENDRAVO_CHROMIUM NAMES chromium chromium-browser)
if(EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core AND QUENDRAVO_CHROMIUM)
  add_test(NAME page COMMAND ${QUENDRAVO_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page.test.mjs
                                  ${CMAKE_CURRENT_SOURCE_DIR}/web/page_lab.test.mjs)
  set_tests_properties(
    page PROPERTIES ENVIRONMENT
                    "QUENDRAVO_PAGE_DIR=${CMAKE_BINARY_DIR}/web;QUENDRAVO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/page-test;QUENDRAVO_CHROMIUM=${QUENDRAVO_CHROMIUM};QUENDRAVO_TRANSCRIPTS_DIR=${CMAKE_CURRENT_SOURCE_DIR}/transcripts")
else()
  message(STATUS "Page tests left out: they need chromium and playwright-core (npm ci)")
endif()
