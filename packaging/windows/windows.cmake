# The Windows zip: the two programs, README.txt and LICENSE.txt at its top, so that
# Explorer's "Extract All" gives one folder that holds everything.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "Opalwing-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# Notepad of older Windows shows LF-only text as one line.
set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/windows)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_texts}/LICENSE.txt @ONLY
  NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${windows_texts}/README.txt
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DOUTPUT=${windows_texts}/README.txt -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/readme_txt.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/windows/readme_txt.cmake
  COMMENT "Writing README.txt for the Windows zip")
add_custom_target(opalwing_windows_texts ALL DEPENDS ${windows_texts}/README.txt)

install(FILES ${windows_texts}/README.txt ${windows_texts}/LICENSE.txt DESTINATION .
  COMPONENT opalwing)
