# Every library the build looks up, found once from the top level so that no
# folder depends on another having been added first. Targets from pkg-config
# are GLOBAL: any folder may link them.
include_guard(GLOBAL)

find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

# libsodium goes into the OpenFX bundle as a static archive: hosts rarely
# carry it. The shared library's pkg-config entry gives the headers.
pkg_check_modules(hv_sodium REQUIRED IMPORTED_TARGET GLOBAL libsodium)
find_library(VELMORA_SODIUM_ARCHIVE NAMES libsodium.a HINTS ${hv_sodium_LIBRARY_DIRS} REQUIRED)
add_library(hv_sodium_static STATIC IMPORTED GLOBAL)
set_target_properties(hv_sodium_static PROPERTIES
  IMPORTED_LOCATION ${VELMORA_SODIUM_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES "${hv_sodium_INCLUDE_DIRS}"
  INTERFACE_LINK_LIBRARIES Threads::Threads)

# rapidjson (header-only) reads preset files.
find_path(VELMORA_RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# PNG files of the chart tools.
pkg_check_modules(hv_png REQUIRED IMPORTED_TARGET GLOBAL libpng)

# The Linux platform: drawing with cairo and fontconfig, windows on X11.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  pkg_check_modules(hv_cairo REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-ft fontconfig)
  pkg_check_modules(hv_cairo_xlib REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-xlib)
  pkg_check_modules(hv_x11 REQUIRED IMPORTED_TARGET GLOBAL x11 x11-xcb xcb xrandr)
  # Tests and benchmarks that move the pointer on the X server.
  pkg_check_modules(hv_xtst QUIET IMPORTED_TARGET GLOBAL xtst)
endif()

# The benchmarks compare against OpenColorIO when it is installed.
pkg_check_modules(hv_ocio QUIET IMPORTED_TARGET GLOBAL OpenColorIO)
