# The fuzzer's seeds, gathered at build time: the input of every transcript
# and the few inputs under seeds/ that are not one, so that no copy of a
# transcript's input is kept in the sources. QUENDRAVO_CORPUS_FILES lists
# them for the replay.
include_guard(GLOBAL)

file(GLOB transcript_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/transcripts/*.in)
file(GLOB other_seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/seeds/*)
set(QUENDRAVO_CORPUS_DIR ${PROJECT_BINARY_DIR}/fuzz-seeds)
set(QUENDRAVO_CORPUS_FILES "")
foreach(seed IN LISTS transcript_inputs other_seeds)
  get_filename_component(name ${seed} NAME)
  list(APPEND QUENDRAVO_CORPUS_FILES ${QUENDRAVO_CORPUS_DIR}/${name})
endforeach()
# Emptied first, so that a seed taken out of the sources leaves no copy behind.
add_custom_command(
  OUTPUT ${QUENDRAVO_CORPUS_FILES}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUENDRAVO_CORPUS_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUENDRAVO_CORPUS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${transcript_inputs} ${other_seeds} ${QUENDRAVO_CORPUS_DIR}
  DEPENDS ${transcript_inputs} ${other_seeds}
  COMMENT "Gathering the fuzzer's seeds"
  VERBATIM)
add_custom_target(dialogue_seeds ALL DEPENDS ${QUENDRAVO_CORPUS_FILES})
