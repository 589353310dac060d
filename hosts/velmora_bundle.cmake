# velmora_add_bundle(<target> BUNDLE <dir> SUFFIX <suffix> EXPORTS <version script>
#                    SOURCES <files...> LIBRARIES <targets...>)
#
# A plug-in module laid out as hosts find it: <dir>/Contents/Linux-x86-64/
# <target><suffix>, with the resource lattices in <dir>/Contents/Resources.
# Only the names of the version script are exported, whichever object or
# static library they come from (its "local: *" keeps every other symbol of
# the archives in, so nothing clashes with a host's own libraries).
function(velmora_add_bundle target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BUNDLE;SUFFIX;EXPORTS" "SOURCES;LIBRARIES")
  add_library(${target} MODULE ${arg_SOURCES} ${arg_EXPORTS})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX "${arg_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY ${arg_BUNDLE}/Contents/Linux-x86-64
    LINK_DEPENDS ${arg_EXPORTS}
  )
  target_link_options(${target} PRIVATE -Wl,--version-script=${arg_EXPORTS} -Wl,--no-undefined)
  velmora_copy_resource_luts(${target} ${arg_BUNDLE}/Contents/Resources)
endfunction()
