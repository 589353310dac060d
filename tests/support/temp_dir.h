/*
 * Makes a private folder under $TMPDIR (or /tmp) that lives as long as the object and is deleted
 * with all its contents when the object ends; path, / and file give paths inside it.
 */
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hv1::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class temp_dir {
public:
    temp_dir()
    {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; mkdtemp replaces the trailing XXXXXX in place, so
        // pattern becomes the new folder's path.
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hv_test_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~temp_dir()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ignored);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::string file(std::string_view name) const { return *this / name; }

private:
    std::string path_;
};

} // namespace hv1::test
