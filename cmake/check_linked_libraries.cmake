# Checks which shared libraries built programs and modules depend on; run by
# ctest through velmora_add_link_check (cmake/velmora_link_checks.cmake).
#
#   cmake -DFILES=<f1,f2,...> -DFORBID=<regex> -P check_linked_libraries.cmake
#     every library each file loads, directly or through another (ldd), must
#     not match FORBID.
#   cmake -DFILES=<f1,f2,...> -DALLOW=<regex> -P check_linked_libraries.cmake
#     each file's own NEEDED entries (readelf -d) must all match ALLOW, and
#     its dynamic symbol table must define nothing of the C++ runtime.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" files "${FILES}")
if(NOT files)
  message(FATAL_ERROR "no files to check")
endif()

set(failures "")
foreach(file IN LISTS files)
  if(NOT EXISTS "${file}")
    string(APPEND failures "${file}: not built\n")
    continue()
  endif()

  if(DEFINED FORBID)
    execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      string(APPEND failures "${file}: ldd failed: ${errors}\n")
      continue()
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(REGEX REPLACE " .*" "" library "${line}")
      if(library MATCHES "${FORBID}")
        string(APPEND failures "${file}: loads ${library}\n")
      endif()
    endforeach()
    message(STATUS "${file}: ${listing}")
  endif()

  if(DEFINED ALLOW)
    execute_process(COMMAND readelf -d -W "${file}" OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      string(APPEND failures "${file}: readelf failed: ${errors}\n")
      continue()
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" entries "${dynamic}")
    set(needed "")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE ".*\\[(.*)\\].*" "\\1" library "${entry}")
      list(APPEND needed "${library}")
      if(NOT library MATCHES "${ALLOW}")
        string(APPEND failures "${file}: needs ${library}\n")
      endif()
    endforeach()
    message(STATUS "${file}: NEEDED ${needed}")

    # A bundle exports its entry points only: a copy of the C++ runtime it
    # carries must stay hidden, or it would stand in for the host's.
    execute_process(COMMAND nm -D -C --defined-only "${file}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      string(APPEND failures "${file}: nm failed\n")
      continue()
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
      if(line MATCHES "std::|__cxa_|__gxx_|operator new|operator delete")
        string(APPEND failures "${file}: exports ${line}\n")
      endif()
    endforeach()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
