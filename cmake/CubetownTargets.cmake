# One static library per source folder: every .cpp in the folder is part of it.
# ct_folder_library(<target> <folder> [MORE_FOLDERS <folders...>] [DEPS <targets...>]
#                   [PRIVATE_DEPS <targets...>])
# MORE_FOLDERS joins folders whose code calls each other both ways into one library.
# PRIVATE_DEPS are linked but their headers stay inside the library: the third-party libraries
# only one engine folder may use.
function(ct_folder_library target folder)
  cmake_parse_arguments(ARG "" "" "MORE_FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(f IN ITEMS ${folder} ${ARG_MORE_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${f}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    # A folder with headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
  ct_warnings(${target})
endfunction()

function(ct_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CUBETOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's flow-based checks misfire inside the standard library's inlined containers in
    # optimised builds (a vector in a table of cases "may be used uninitialised"); they stay
    # warnings there, shown but not stopping the build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized -Wno-error=array-bounds)
    endif()
  endif()
endfunction()
