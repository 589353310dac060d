# Tests of what built programs and bundles link, read from the files
# themselves (ldd, readelf, nm), so that nothing pulled in indirectly slips by.
include_guard(GLOBAL)

# velmora_add_link_check(<name> TARGETS <targets...> FORBID <regex>)
#   none of the targets loads a library whose file name matches FORBID, not
#   even through another library.
# velmora_add_link_check(<name> TARGETS <targets...> ALLOW <regex>)
#   every NEEDED entry of each target matches ALLOW, and no target exports
#   C++ runtime symbols.
function(velmora_add_link_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FORBID;ALLOW" "TARGETS")
  set(files "")
  foreach(target IN LISTS arg_TARGETS)
    list(APPEND files "$<TARGET_FILE:${target}>")
  endforeach()
  list(JOIN files "," files)
  set(mode "")
  if(DEFINED arg_FORBID)
    list(APPEND mode "-DFORBID=${arg_FORBID}")
  endif()
  if(DEFINED arg_ALLOW)
    list(APPEND mode "-DALLOW=${arg_ALLOW}")
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" ${mode} -P ${PROJECT_SOURCE_DIR}/cmake/check_linked_libraries.cmake)
endfunction()
