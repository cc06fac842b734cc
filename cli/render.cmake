# opalwing-render: a voice of a DX7/DX9 dump to a WAV file, installed with the CLI.
add_executable(opalwing-render render_main.cpp render_options.cpp wav_encoding.cpp standard_streams.cpp)
target_link_libraries(opalwing-render PRIVATE opalwing_synthesis opalwing_translation opalwing_platform opalwing_version
  opalwing_warnings)
if(MINGW)
  target_link_options(opalwing-render PRIVATE -municode)  # wmain: arguments as UTF-16
endif()
install(TARGETS opalwing-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT opalwing)
