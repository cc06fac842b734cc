# The layers of Opalwing, lowest first. A folder may include and link only folders
# of lower layers (and itself); the front ends, all on the top layer, not each other.
# Included by the top-level CMakeLists.txt for the link check, and run as a script
# (cmake -P) by the include check among the tests.
set(OPALWING_LAYERS
  "version"
  "sysex"
  "voices"
  "platform"
  "reporting"
  "synthesis"
  "conversion/translation"
  "conversion"
  "shell/common"
  "shell/win32|shell/qt|cli|web")
# The layer of a path inside the project: its index and its folder, or -1 when it is
# in no layer. The longest matching folder wins (conversion/translation over
# conversion).
function(opalwing_layer_of path out_index out_member)
  set(found -1)
  set(found_member "")
  set(index 0)
  foreach(layer IN LISTS OPALWING_LAYERS)
    string(REPLACE "|" ";" members "${layer}")
    foreach(member IN LISTS members)
      string(LENGTH "${member}" member_length)
      string(LENGTH "${found_member}" found_length)
      string(FIND "${path}/" "${member}/" at)
      if(at EQUAL 0 AND member_length GREATER found_length)
        set(found ${index})
        set(found_member "${member}")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_index} ${found} PARENT_SCOPE)
  set(${out_member} "${found_member}" PARENT_SCOPE)
endfunction()

# True when something of layer `from` (folder `from_member`) may use something of
# layer `to` (folder `to_member`).
function(opalwing_may_use from from_member to to_member out)
  if(to LESS 0 OR to LESS from OR to_member STREQUAL from_member)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The folder of a target of ours, relative to the project; empty for any other.
function(opalwing_folder_of target out)
  set(folder "")
  if(TARGET "${target}")
    get_target_property(imported "${target}" IMPORTED)
    get_target_property(aliased "${target}" ALIASED_TARGET)
    if(NOT imported AND NOT aliased)
      get_target_property(directory "${target}" SOURCE_DIR)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${directory}")
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

function(opalwing_targets_under directory out)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    opalwing_targets_under("${child}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# Configure time: every target in a layer's folder links only targets of lower layers
# (or of its own folder).
function(opalwing_check_link_layers)
  opalwing_targets_under("${PROJECT_SOURCE_DIR}" targets)
  set(problems "")
  foreach(target IN LISTS targets)
    opalwing_folder_of(${target} folder)
    opalwing_layer_of("${folder}" from from_member)
    if(from LESS 0)
      continue()
    endif()
    get_target_property(linked ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(dependencies ${linked} ${interface})
    list(REMOVE_DUPLICATES dependencies)
    foreach(dependency IN LISTS dependencies)
      opalwing_folder_of("${dependency}" dependency_folder)
      if(dependency_folder STREQUAL "")
        continue()
      endif()
      opalwing_layer_of("${dependency_folder}" to to_member)
      opalwing_may_use(${from} "${from_member}" ${to} "${to_member}" allowed)
      if(NOT allowed)
        string(APPEND problems "\n  ${target} (${folder}) links ${dependency} (${dependency_folder})")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Links against the layer order (see cmake/layers.cmake):${problems}")
  endif()
endfunction()

# Script mode: every #include "..." of the sources and of the tests that mirror them
# names a file of the same or a lower layer.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/sysex/*" "${SOURCE_DIR}/voices/*" "${SOURCE_DIR}/platform/*" "${SOURCE_DIR}/reporting/*"
    "${SOURCE_DIR}/synthesis/*" "${SOURCE_DIR}/conversion/*" "${SOURCE_DIR}/shell/*" "${SOURCE_DIR}/cli/*" "${SOURCE_DIR}/web/*"
    "${SOURCE_DIR}/tests/*")
  list(FILTER sources INCLUDE REGEX "\\.(h|cpp|rc)$")
  set(problems "")
  set(checked 0)
  foreach(source IN LISTS sources)
    # A test folder stands in the layer of the folder it mirrors.
    string(REGEX REPLACE "^tests/" "" mirrored "${source}")
    opalwing_layer_of("${mirrored}" from from_member)
    if(from LESS 0)
      continue()  # tests/support, tests/faults: they serve every layer
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      opalwing_layer_of("${included}" to to_member)
      opalwing_may_use(${from} "${from_member}" ${to} "${to_member}" allowed)
      if(NOT allowed)
        string(APPEND problems "\n  ${source} includes ${included}")
      endif()
      math(EXPR checked "${checked} + 1")
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes against the layer order (see cmake/layers.cmake):${problems}")
  endif()
  message(STATUS "${checked} includes follow the layer order")
endif()
