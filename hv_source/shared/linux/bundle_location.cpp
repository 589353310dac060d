/*
 * Works out from a module's path whether the module sits inside a plug-in bundle, and if so finds
 * the bundle's resources folder and name. this_module_path asks the dynamic loader which file
 * holds this code and makes that path absolute. locate_bundle peels components off the end of the
 * path, and get_bundle_name keeps the answer for the process.
 */
#include "shared/linux/bundle_location.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "shared/iutils.h"

namespace hv1 {

namespace {

constexpr std::string_view arch_folder = "Linux-x86-64";
constexpr std::string_view contents_folder = "Contents";
constexpr std::array<std::string_view, 2> bundle_suffixes = {".ofx.bundle", ".plugin"};

// Splits off the last path component: returns it and shortens path to its folder.
std::string_view pop_component(std::string_view& path)
{
    const auto slash = path.rfind('/');
    // With no slash the whole rest is the component and path becomes empty, so later pops return
    // empty too.
    if (slash == std::string_view::npos) {
        const auto last = path;
        path = {};
        return last;
    }
    const auto last = path.substr(slash + 1);
    path = path.substr(0, slash);
    return last;
}

std::string_view without_extension(std::string_view file_name)
{
    const auto dot = file_name.rfind('.');
    // A leading dot is no extension: ".so" stays whole.
    return dot == std::string_view::npos || dot == 0 ? file_name : file_name.substr(0, dot);
}

} // namespace

bundle_location locate_bundle(std::string_view module_path)
{
    std::string_view rest = module_path;
    const auto module_name = pop_component(rest);
    const auto arch = pop_component(rest);
    const auto contents = pop_component(rest);
    const auto bundle_folder = rest; // the bundle's own path, kept whole
    auto bundle_dir = bundle_folder;
    const auto bundle_name = pop_component(bundle_dir);

    // Example: "/p/Foo.ofx.bundle/Contents/Linux-x86-64/foo.so" gives resources
    // "/p/Foo.ofx.bundle/Contents/Resources" and name "Foo".
    if (arch == arch_folder && contents == contents_folder) {
        for (const auto suffix : bundle_suffixes) {
            // Strictly longer, so a folder named just ".plugin" never gives an empty name.
            if (bundle_name.size() > suffix.size() && bundle_name.ends_with(suffix)) {
                return {std::string(bundle_folder) + "/Contents/Resources",
                        std::string(bundle_name.substr(0, bundle_name.size() - suffix.size()))};
            }
        }
    }
    // Outside a bundle, "/usr/lib/foo.so" gives name "foo" and no resources folder.
    return {{}, std::string(without_extension(module_name))};
}

std::string this_module_path()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&this_module_path), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // The loader keeps the path as the module was opened, possibly relative.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : absolute.lexically_normal().string();
}

std::string get_bundle_name()
{
    // Worked out once, on the first call.
    static const std::string name = locate_bundle(this_module_path()).name;
    return name;
}

} // namespace hv1
