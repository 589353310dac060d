# Installs the build into a scratch folder (DESTDIR) and checks each bundle's
# module there: stripped (no debug sections, no symbol table), named after its
# debug file in .gnu_debuglink, with the build id of the debug file the build
# keeps; and, where gdb is installed, that gdb follows the link (it checks the
# checksum) and finds the source line of the exported create_ccomponent.
# Run by ctest (tests/link).
#
#   cmake -DBUILD_DIR=<dir> -DSCRATCH=<dir> -DMODULES=<m1,m2> -DREADELF=<path> [-DGDB=<path>]
#         -P check_installed_bundles.cmake
#     MODULES: the built modules; each has <module>.debug beside its bundle.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${SCRATCH}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr/local
  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

function(build_id file out)
  execute_process(COMMAND "${READELF}" -n "${file}" OUTPUT_VARIABLE notes RESULT_VARIABLE result)
  if(result EQUAL 0 AND notes MATCHES "Build ID: ([0-9a-f]+)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "," ";" modules "${MODULES}")
set(failures "")
foreach(module IN LISTS modules)
  get_filename_component(name "${module}" NAME)
  # <bundle>/Contents/Linux-x86-64/<name>: the debug file sits beside <bundle>.
  get_filename_component(bundle_parent "${module}/../../../.." ABSOLUTE)
  set(debug_file "${bundle_parent}/${name}.debug")
  file(GLOB_RECURSE installed LIST_DIRECTORIES false "${SCRATCH}/*/${name}")
  list(LENGTH installed copies)
  if(NOT copies EQUAL 1)
    string(APPEND failures "${name}: installed ${copies} times: ${installed}\n")
    continue()
  endif()

  execute_process(COMMAND "${READELF}" -S -W "${installed}" OUTPUT_VARIABLE sections)
  string(REGEX MATCHALL "\\.debug_[a-z_]+|\\.symtab" kept "${sections}")
  if(kept)
    list(REMOVE_DUPLICATES kept)
    string(APPEND failures "${installed}: not stripped, holds ${kept}\n")
  endif()
  execute_process(COMMAND "${READELF}" --string-dump=.gnu_debuglink "${installed}" OUTPUT_VARIABLE link)
  if(NOT link MATCHES "\\] +${name}\\.debug\n")
    string(APPEND failures "${installed}: its .gnu_debuglink does not name ${name}.debug: ${link}\n")
  endif()
  build_id("${installed}" installed_id)
  build_id("${debug_file}" debug_id)
  if(installed_id STREQUAL "" OR NOT installed_id STREQUAL debug_id)
    string(APPEND failures "${installed}: build id '${installed_id}', ${debug_file}: '${debug_id}'\n")
  endif()
  file(SIZE "${module}" built_size)
  file(SIZE "${installed}" installed_size)
  message(STATUS "${name}: built ${built_size} bytes, installed ${installed_size} bytes")

  if(GDB)
    # gdb looks for the linked file beside the module and checks its checksum.
    get_filename_component(installed_dir "${installed}" DIRECTORY)
    file(CREATE_LINK "${debug_file}" "${installed_dir}/${name}.debug" SYMBOLIC)
    execute_process(
      COMMAND "${GDB}" -batch -nx -ex "info line create_ccomponent" "${installed}"
      OUTPUT_VARIABLE answer ERROR_VARIABLE warnings)
    if(NOT answer MATCHES "Line [0-9]+ of \"[^\"]+\\.cpp\"")
      string(APPEND failures "${installed}: gdb finds no source line through ${name}.debug: ${answer}${warnings}\n")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
