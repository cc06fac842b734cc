# Writes README.txt for the Windows zip: the README's section for Windows users, as
# plain text with CR LF line ends.
#   cmake -DREADME=README.md -DOUTPUT=README.txt -DVERSION=x.y.z -P readme_txt.cmake
file(READ ${README} readme)
string(FIND "${readme}" "\n## For Windows users\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"For Windows users\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${readme}" ${start} -1 section)
string(FIND "${section}" "\n#" end)   # up to the next heading, a subsection's too
if(NOT end EQUAL -1)
  string(SUBSTRING "${section}" 0 ${end} section)
endif()

# Markdown marks that plain text does without: headings, images, bold, code spans.
string(REGEX REPLACE "^## For Windows users\n" "" section "${section}")
string(REGEX REPLACE "!\\[[^]]*\\]\\([^)]*\\)\n\n?" "" section "${section}")
string(REPLACE "**" "" section "${section}")
string(REGEX REPLACE "\\*([^*`]+)\\*" "\\1" section "${section}")  # not a * in code
string(REPLACE "`" "" section "${section}")
string(STRIP "${section}" section)

set(title "Opalwing ${VERSION} for Windows")
string(REGEX REPLACE "." "=" underline "${title}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${title}\n${underline}\n\n${section}\n" @ONLY
  NEWLINE_STYLE CRLF)
