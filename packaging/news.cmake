# This version's entry in NEWS.md, in the forms the packages carry it:
#   release-notes.md in the build folder    the entry as it stands (the release's notes)
#   news_changelog_items                     the entry as Debian changelog lines
#   news_metainfo_items                      the entry as AppStream <li> elements
# Configuring fails when NEWS.md has no entry for the version in project(), or when
# the entry holds anything but list items ("- " and lines indented by two).
set(news_file ${PROJECT_SOURCE_DIR}/NEWS.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news_file})
file(READ ${news_file} news)
# Semicolons would split the entry as a CMake list; they are put back in each form.
string(REPLACE ";" "<semicolon>" news "${news}")

set(heading "\n## ${PROJECT_VERSION}\n")
string(FIND "${news}" "${heading}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "NEWS.md has no entry \"## ${PROJECT_VERSION}\" for the version in "
                      "project(): write what this version changes there first.")
endif()
string(LENGTH "${heading}" heading_length)
math(EXPR start "${start} + ${heading_length}")
string(SUBSTRING "${news}" ${start} -1 entry)
string(FIND "${entry}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${entry}" 0 ${end} entry)
endif()
string(STRIP "${entry}" entry)

string(REGEX MATCHALL "- [^\n]*(\n  [^\n]*)*" items "${entry}")
string(REGEX REPLACE "- [^\n]*(\n  [^\n]*)*" "" rest "${entry}")
string(STRIP "${rest}" rest)
if(NOT items OR NOT rest STREQUAL "")
  message(FATAL_ERROR "NEWS.md: the entry of ${PROJECT_VERSION} is to be a list of items "
                      "(\"- \" and continuation lines indented by two), not: ${rest}")
endif()

set(news_changelog_items "")
set(news_metainfo_items "")
foreach(item IN LISTS items)
  # Debian's changelog: "  * " and continuation lines indented by four.
  string(REGEX REPLACE "^- " "  * " lines "${item}")
  string(REPLACE "\n  " "\n    " lines "${lines}")
  string(APPEND news_changelog_items "${lines}\n")
  # AppStream: one line of plain text, the Markdown code marks dropped, XML escaped.
  string(REGEX REPLACE "^- " "" text "${item}")
  string(REGEX REPLACE "\n +" " " text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(APPEND news_metainfo_items "          <li>${text}</li>\n")
endforeach()
string(REPLACE "<semicolon>" ";" news_changelog_items "${news_changelog_items}")
string(REGEX REPLACE "\n$" "" news_changelog_items "${news_changelog_items}")
string(REGEX REPLACE "^ +|\n$" "" news_metainfo_items "${news_metainfo_items}")
string(REPLACE "<semicolon>" ";" entry "${entry}")
file(WRITE ${CMAKE_BINARY_DIR}/release-notes.md "${entry}\n")
