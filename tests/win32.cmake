# The Win32-only test programs of the Windows cross build, run under Wine: the
# platform layer's Win32 side, and the real window code driven by window messages.
if(NOT WIN32)
  return()
endif()
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/platform/win32 ${CMAKE_CURRENT_BINARY_DIR}/platform/win32)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/shell/win32 ${CMAKE_CURRENT_BINARY_DIR}/shell/win32)
