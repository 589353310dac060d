#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace hv1::test {

// A plug-in module opened with dlopen the way a host opens it (RTLD_NOW |
// RTLD_LOCAL) and closed with dlclose when the object goes. Throws
// std::runtime_error with dlerror's text when the module cannot be opened.
class loaded_module {
public:
    explicit loaded_module(const std::filesystem::path& path);
    ~loaded_module();

    loaded_module(const loaded_module&) = delete;
    loaded_module& operator=(const loaded_module&) = delete;
    loaded_module(loaded_module&& other) noexcept;
    loaded_module& operator=(loaded_module&& other) noexcept;

    // The address of an exported symbol, null when the module has none.
    void* symbol(const char* name) const;

    // The exported function name as a pointer of type F; throws when missing.
    template <typename F>
    F function(const char* name) const
    {
        void* address = symbol(name);
        if (address == nullptr)
            throw std::runtime_error(std::string("module exports no ") + name);
        return reinterpret_cast<F>(address);
    }

    // dlclose now (idempotent). After it, is_resident tells whether the
    // loader really dropped the module.
    void close();

    const std::filesystem::path& path() const noexcept { return path_; }

    // True while some handle keeps the module at path in the process.
    static bool is_resident(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
    void* handle_ = nullptr;
};

} // namespace hv1::test
