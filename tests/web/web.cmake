# Tests of the web edition: the model tests, the replay and the transcripts
# under node (added for every platform), the page's own modules under node,
# and the page in a real Chromium.

foreach(program IN LISTS test_programs)
  target_link_libraries(${program} PRIVATE quendravo_web_flags)
  target_link_options(${program} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endforeach()

# The page's modules that touch no page, each tested under node alone.
file(GLOB web_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/unit/*.test.mjs)
foreach(file IN LISTS web_unit_tests)
  get_filename_component(name ${file} NAME_WE)
  add_test(NAME web-unit-${name} COMMAND ${QUENDRAVO_NODE} --test ${file})
  set_tests_properties(web-unit-${name} PROPERTIES LABELS web-unit)
endforeach()

# The page, served from 127.0.0.1 and driven in Chromium by playwright-core
# (npm ci at the top of the source tree), one entry for each area.
# Without either, the page would go untested while the build still passed,
# so configuring stops instead.
find_program(QUENDRAVO_CHROMIUM NAMES chromium chromium-browser)
if(NOT QUENDRAVO_CHROMIUM)
  message(FATAL_ERROR "The page's tests need Chromium: apt-get install chromium")
endif()
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core)
  message(FATAL_ERROR "The page's tests need playwright-core: npm ci --no-audit --no-fund in ${PROJECT_SOURCE_DIR}")
endif()
foreach(area_file IN ITEMS dialogue:page laboratory:page_lab picture:page_picture audit:page_audit exercises:page_exercises
                       screen:page_screen
                       curve:page_curve
                       robust:page_robust
                       moodle:page_moodle
                       sheets:page_sheets
                       rails:page_rails
                       class:page_class)
  string(REPLACE ":" ";" area_file ${area_file})
  list(GET area_file 0 area)
  list(GET area_file 1 file)
  set(file ${file}.test.mjs)
  add_test(NAME page-${area} COMMAND ${QUENDRAVO_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/${file})
  set_tests_properties(
    page-${area}
    PROPERTIES
      ENVIRONMENT
      "QUENDRAVO_PAGE_DIR=${CMAKE_BINARY_DIR}/web;QUENDRAVO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/page-test;QUENDRAVO_CHROMIUM=${QUENDRAVO_CHROMIUM};QUENDRAVO_TRANSCRIPTS_DIR=${CMAKE_CURRENT_SOURCE_DIR}/transcripts"
      LABELS "browser;slow")
endforeach()
# Its bounds are times on this machine: it runs alone, not beside the other browsers.
set_tests_properties(page-robust PROPERTIES RUN_SERIAL TRUE)
