# Settings of the X11 platform files (linux/x11_*), which gui/CMakeLists.txt
# builds into hv_gui: they draw through Xlib and share the framework's
# connection to the X server.
target_link_libraries(hv_gui PUBLIC PkgConfig::hv_x11 PkgConfig::hv_cairo_xlib)
