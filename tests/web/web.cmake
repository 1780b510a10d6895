# Tests of the web edition: the model tests, the replay and the transcripts
# under node (added for every platform), and the page in a real Chromium.

foreach(program IN LISTS test_programs)
  target_link_libraries(${program} PRIVATE quendravo_web_flags)
  target_link_options(${program} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endforeach()

# The page, served from 127.0.0.1 and driven in Chromium by playwright-core
# (npm ci at the top of the source tree).
find_program(QUENDRAVO_CHROMIUM NAMES chromium chromium-browser)
if(EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core AND QUENDRAVO_CHROMIUM)
  add_test(NAME page COMMAND ${QUENDRAVO_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page.test.mjs
                                  ${CMAKE_CURRENT_SOURCE_DIR}/web/page_lab.test.mjs)
  set_tests_properties(
    page
    PROPERTIES
      ENVIRONMENT
      "QUENDRAVO_PAGE_DIR=${CMAKE_BINARY_DIR}/web;QUENDRAVO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/page-test;QUENDRAVO_CHROMIUM=${QUENDRAVO_CHROMIUM};QUENDRAVO_TRANSCRIPTS_DIR=${CMAKE_CURRENT_SOURCE_DIR}/transcripts"
      LABELS "browser;slow")
else()
  message(STATUS "Page tests left out: they need chromium and playwright-core (npm ci)")
endif()
