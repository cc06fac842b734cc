# Debian's hardening flags as dpkg-buildflags gives them with every feature on:
# fortified library calls, the stack protector, full RELRO and immediate binding,
# for the build that the .deb is made from. The optimisation and debug flags stay
# the build type's, and the source path is kept out of the flags (dpkg's
# -ffile-prefix-map names the folder it was asked in).
option(OPALWING_DEBIAN_HARDENING "Build with the hardening flags of dpkg-buildflags" OFF)
if(NOT OPALWING_DEBIAN_HARDENING)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(opalwing_debian_build_flags kind result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-3sg]?)$|^-ffile-prefix-map=")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

opalwing_debian_build_flags(CPPFLAGS cpp_flags)
opalwing_debian_build_flags(CXXFLAGS cxx_flags)
opalwing_debian_build_flags(LDFLAGS linker_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${linker_flags})
string(JOIN " " shown ${cpp_flags} ${cxx_flags} ${linker_flags})
message(STATUS "Debian hardening flags: ${shown}")
