/*
 * Owns one dlopen handle per object. The constructor opens the module or throws, and symbol looks
 * names up through that handle. close, the destructor and move assignment each release it at most
 * once, because every release swaps the handle to null first. is_resident asks the loader about a
 * path without keeping the module loaded.
 */
#include "testing/hosts/common/loaded_module.h"

#include <dlfcn.h>

#include <utility>

namespace hv1::test {

loaded_module::loaded_module(const std::filesystem::path& path) : path_(path)
{
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* error = ::dlerror();
        // dlerror may return null, so the message then falls back to one naming the path.
        throw std::runtime_error(error != nullptr ? error : "dlopen failed: " + path.string());
    }
}

loaded_module::~loaded_module()
{
    close();
}

loaded_module::loaded_module(loaded_module&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr))
{
}

loaded_module& loaded_module::operator=(loaded_module&& other) noexcept
{
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void* loaded_module::symbol(const char* name) const
{
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void loaded_module::close()
{
    if (handle_ != nullptr)
        ::dlclose(std::exchange(handle_, nullptr));
}

bool loaded_module::is_resident(const std::filesystem::path& path)
{
    // RTLD_NOLOAD only succeeds for a module that is already in the process, and the extra
    // reference it takes is dropped at once.
    void* probe = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (probe == nullptr)
        return false;
    ::dlclose(probe);
    return true;
}

} // namespace hv1::test
