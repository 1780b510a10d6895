# Tests of the Windows build, run under Wine on the build machine: the model
# and dialogue tests, the replay and the transcripts of quendravo.exe (added
# for every platform), and the key wait's tests, cross-built.

foreach(program IN LISTS test_programs)
  target_link_options(${program} PRIVATE -static)
endforeach()

add_executable(key_wait_tests key_wait_test_windows.cpp)
target_link_libraries(key_wait_tests PRIVATE quendravo_console GTest::gtest)
target_compile_definitions(key_wait_tests PRIVATE QUENDRAVO_PROGRAM="$<TARGET_FILE:quendravo>"
                           QUENDRAVO_TRANSCRIPTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/transcripts")
add_dependencies(key_wait_tests quendravo)
target_link_options(key_wait_tests PRIVATE -static)
add_test(NAME key_wait COMMAND key_wait_tests)
set_tests_properties(key_wait PROPERTIES LABELS "console;emulated")

if(QUENDRAVO_WINE)
  get_property(wine_tests DIRECTORY PROPERTY TESTS)
  # A prefix of the build's own, prepared once, and one server kept alive for
  # the whole run, so that each start of a program under Wine is quick.
  find_program(QUENDRAVO_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  set(wine_environment "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix;WINEDEBUG=-all")
  # The server that made the prefix is stopped and a fresh one started, with
  # Wine's services: kept, the first server was left with a stalled service
  # and each run took seconds rather than one. The services are started here,
  # away from ctest's output, which they would otherwise hold open from the
  # first test that starts them until the server ends. The server lingers a
  # minute after its last client, should the stop below never run.
  add_test(NAME wine_prefix
           COMMAND sh -c "mkdir -p \"$WINEPREFIX\" && '${QUENDRAVO_WINE}' wineboot -i </dev/null >/dev/null 2>&1 \
                          && { '${QUENDRAVO_WINESERVER}' -k; '${QUENDRAVO_WINESERVER}' -w; } \
                          && '${QUENDRAVO_WINESERVER}' -p60 </dev/null >/dev/null 2>&1 \
                          && '${QUENDRAVO_WINE}' wineboot </dev/null >/dev/null 2>&1")
  add_test(NAME wine_server_stop COMMAND ${QUENDRAVO_WINESERVER} -k)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}" LABELS emulated)
  set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}"
                                                   LABELS emulated)
  set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${wine_environment}")
endif()
