#pragma once

// What the file of a bundle's module says of itself before the loader maps
// it: whether it can be a module of this program at all, and how much
// address space its segments take. Read where loading failed, to tell a
// file that is no module from a load that had no room.

#include <cstddef>
#include <filesystem>
#include <string>

namespace hv1::tools {

struct module_file {
    // Why the file is no module of this program, path included ("cannot
    // read PATH: No such file or directory", "PATH is not a shared object",
    // "PATH is built for another machine"); empty when its headers are those
    // of a shared object this program can load.
    std::string fault;
    // The address space its loadable segments span once mapped (0 with a
    // fault).
    std::size_t mapped_bytes = 0;
};

// Reads the file's ELF header and program headers: a few hundred bytes, no
// mapping. Throws std::bad_alloc where the system had no memory to open or
// read it.
module_file read_module_file(const std::filesystem::path& path);

} // namespace hv1::tools
