# Run by `cmake --install` for each bundle: installs the module stripped of
# its debug information and symbol table, with a .gnu_debuglink to the debug
# file the build keeps. Set by the caller: velmora_objcopy, velmora_module
# (the built module), velmora_debug_file, velmora_module_dir (the module's
# folder as given to install(), absolute or under the install prefix).
if(NOT velmora_objcopy)
  message(FATAL_ERROR "objcopy was not found when the build was configured: cannot install ${velmora_module} stripped")
endif()
if(IS_ABSOLUTE "${velmora_module_dir}")
  set(folder "$ENV{DESTDIR}${velmora_module_dir}")
else()
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${velmora_module_dir}")
endif()
get_filename_component(name "${velmora_module}" NAME)
set(installed "${folder}/${name}")

message(STATUS "Installing (stripped): ${installed}")
file(MAKE_DIRECTORY "${folder}")
execute_process(
  COMMAND "${velmora_objcopy}" --strip-unneeded "--add-gnu-debuglink=${velmora_debug_file}"
          "${velmora_module}" "${installed}"
  RESULT_VARIABLE result
  ERROR_VARIABLE failure)
if(NOT result EQUAL 0)
  file(REMOVE "${installed}")
  message(FATAL_ERROR "cannot install ${installed} stripped: ${failure}")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
