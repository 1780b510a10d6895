# Installed as a zip to unpack anywhere: the program and what goes with it,
# side by side at the top.
install(TARGETS quendravo RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/LEGGIMI.txt ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
