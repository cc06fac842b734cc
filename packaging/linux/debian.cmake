# The Debian package: the programs, their desktop entry, icons, AppStream metainfo,
# man pages, copyright and changelog. Dependencies come from the binaries
# (dpkg-shlibdeps), so that they follow the libraries the build really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(OPALWING_PACKAGE_MAINTAINER "the Opalwing authors <opalwing@users.noreply.github.com>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OPALWING_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION
  "Opalwing converts the voice data that Yamaha 4-operator FM synthesizers (DX100,\n\
DX21, DX27, DX11, TX81Z) dump as MIDI System Exclusive files into DX7-format\n\
data that a DX9 loads, and lists the parameters of DX7/DX9 dumps.\n\
.\n\
The package holds the desktop program (opalwing, Qt 6) and its command-line\n\
companion (opalwing-cli), which converts a list of files without a window.")

set(metainfo_id io.github.opalwing.opalwing)
set(packaging_out ${CMAKE_CURRENT_BINARY_DIR}/linux)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

# Dates of this build: that of SOURCE_DATE_EPOCH when set (scripts/package sets the
# commit's), so that a package of a given commit comes out the same.
string(TIMESTAMP build_date "%Y-%m-%d" UTC)
string(TIMESTAMP build_date_rfc2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP man_date "%B %Y" UTC)

# Text files that carry the version, made from templates beside this file.
configure_file(linux/opalwing.1.in ${packaging_out}/opalwing.1 @ONLY)
configure_file(linux/opalwing-cli.1.in ${packaging_out}/opalwing-cli.1 @ONLY)
configure_file(linux/opalwing-render.1.in ${packaging_out}/opalwing-render.1 @ONLY)
configure_file(linux/changelog.in ${packaging_out}/changelog @ONLY)
configure_file(linux/metainfo.xml.in ${packaging_out}/${metainfo_id}.metainfo.xml @ONLY)

# The copyright file in Debian's machine-readable form, with the licence text from
# LICENSE: a line of its own becomes " .", every other line is indented by one.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(REMOVE_AT license_lines 0)   # "MIT License": the form names it Expat
set(license_text "")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    string(APPEND license_text " .\n")
  else()
    string(APPEND license_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
configure_file(linux/copyright.in ${packaging_out}/copyright @ONLY)

# Debian wants man pages and changelogs compressed, without a name or time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed "")
foreach(file opalwing.1 opalwing-cli.1 opalwing-render.1 changelog)
  add_custom_command(OUTPUT ${packaging_out}/${file}.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${packaging_out}/${file} > ${packaging_out}/${file}.gz
    DEPENDS ${packaging_out}/${file} VERBATIM)
  list(APPEND compressed ${packaging_out}/${file}.gz)
endforeach()

# The icon in the sizes desktops ask for, scaled from the one 256-pixel picture.
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(icon_source ${PROJECT_SOURCE_DIR}/shell/qt/resources/opalwing.png)
set(icons "")
foreach(size 48 128)
  set(icon ${packaging_out}/icons/${size}/opalwing.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}
    COMMAND ${IMAGEMAGICK_CONVERT} ${icon_source} -resize ${size}x${size} -strip
            -define png:exclude-chunks=date,time ${icon}
    DEPENDS ${icon_source} VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    COMPONENT opalwing)
endforeach()
add_custom_target(opalwing_linux_package_files ALL DEPENDS ${compressed} ${icons})

# CPack's strip keeps the compilers' version notes (.comment); Debian's removes them.
# This runs after the programs' own install rules, which strip them first.
install(CODE "
  foreach(program opalwing opalwing-cli opalwing-render)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()" COMPONENT opalwing)

install(FILES ${packaging_out}/opalwing.1.gz ${packaging_out}/opalwing-cli.1.gz
  ${packaging_out}/opalwing-render.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT opalwing)
install(FILES ${packaging_out}/${metainfo_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT opalwing)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
  DESTINATION ${doc_dir} COMPONENT opalwing)
