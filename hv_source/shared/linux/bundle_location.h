#pragma once

#include <string>
#include <string_view>

namespace hv1 {

// Where a plug-in module sits. A module inside a bundle
// ("<name>.ofx.bundle/Contents/Linux-x86-64/<module>" or
// "<name>.plugin/Contents/Linux-x86-64/<module>") has its resources in the
// bundle's "Contents/Resources" folder.
struct bundle_location {
    std::string resources_dir; // without trailing "/"; empty outside a bundle
    std::string name;          // the bundle's name, else the module's file name without extension
};

bundle_location locate_bundle(std::string_view module_path);

// The absolute path of the module (shared library or executable) that holds
// this code, found with dladdr; empty when the loader cannot tell.
std::string this_module_path();

} // namespace hv1
