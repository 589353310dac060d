# Fuzz targets: programs that define LLVMFuzzerTestOneInput.
include_guard(GLOBAL)

# velmora_add_fuzz_target(<name> SOURCES <files...> LIBRARIES <targets...>
#                         [ENVIRONMENT <VAR=value...>] [LABELS <labels...>])
#
# With VELMORA_LIBFUZZER the target is linked with libFuzzer, for open-ended
# runs (tools/fuzz.sh). Otherwise it is linked with a small driver that feeds
# it the files named on its command line and then FUZZ_ITERATIONS seeded random
# inputs, and runs as a test with ENVIRONMENT and LABELS. The target
# `fuzz_targets` builds them all.
function(velmora_add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(VELMORA_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${name} PRIVATE VELMORA_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/random_driver.cpp)
    add_test(NAME ${name} COMMAND ${name})
    if(arg_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  endif()

  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${name})
  set_property(GLOBAL APPEND PROPERTY velmora_fuzz_target_files "$<TARGET_FILE:${name}>")
endfunction()

# Writes ${CMAKE_BINARY_DIR}/fuzz_targets.txt: every fuzz target's program,
# one path a line (what tools/fuzz.sh runs). Called once all are added.
function(velmora_list_fuzz_targets)
  get_property(files GLOBAL PROPERTY velmora_fuzz_target_files)
  list(JOIN files "\n" listing)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${listing}\n")
endfunction()
