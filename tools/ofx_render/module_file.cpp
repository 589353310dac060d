#include "ofx_render/module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "shared/linux/unique_fd.h"

// The running program's own ELF header, which the linker maps with its first
// segment: the class, byte order and machine a module must share with it.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace hv1::tools {

namespace {

// Reads exactly `bytes` at `offset`; false at the end of the file too short
// for them (errno 0) or on a read error (errno set).
bool read_at(int fd, void* to, std::size_t bytes, off_t offset)
{
    auto* next = static_cast<char*>(to);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, next, bytes, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = 0;
            return false;
        }
        next += got;
        bytes -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

module_file unreadable(const std::filesystem::path& path, int code)
{
    if (code == ENOMEM)
        throw std::bad_alloc();
    return {"cannot read " + path.string() + ": " + std::strerror(code)};
}

module_file not_a_module(const std::filesystem::path& path, const char* what)
{
    return {path.string() + " " + what};
}

} // namespace

module_file read_module_file(const std::filesystem::path& path)
{
    const unique_fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return unreadable(path, errno);

    ElfW(Ehdr) header;
    const bool whole_header = read_at(file.get(), &header, sizeof header, 0);
    if (!whole_header && errno != 0)
        return unreadable(path, errno);
    if (!whole_header || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return not_a_module(path, "is not a shared object (no ELF header)");
    const ElfW(Ehdr)& own = __ehdr_start;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine)
        return not_a_module(path, "is built for another machine");
    if (header.e_type != ET_DYN)
        return not_a_module(path, "is not a shared object (an ELF file of another type)");
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phoff > static_cast<ElfW(Off)>(std::numeric_limits<off_t>::max()) - header.e_phnum * sizeof(ElfW(Phdr)))
        return not_a_module(path, "is a damaged shared object (no program headers)");

    // The span from the lowest loadable segment's page to the end of the
    // highest: what the loader reserves for the module.
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::uintptr_t beyond_any = std::numeric_limits<std::uintptr_t>::max() / 2;
    std::uintptr_t low = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t high = 0;
    bool loadable = false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        if (!read_at(file.get(), &segment, sizeof segment,
                     static_cast<off_t>(header.e_phoff + i * sizeof segment))) {
            if (errno != 0)
                return unreadable(path, errno);
            return not_a_module(path, "is a damaged shared object (its program headers are cut short)");
        }
        if (segment.p_type != PT_LOAD)
            continue;
        if (segment.p_vaddr > beyond_any || segment.p_memsz > beyond_any - segment.p_vaddr)
            return not_a_module(path, "is a damaged shared object (a segment beyond the address space)");
        loadable = true;
        low = std::min<std::uintptr_t>(low, segment.p_vaddr & ~(page - 1));
        high = std::max<std::uintptr_t>(high, segment.p_vaddr + segment.p_memsz);
    }
    if (!loadable)
        return not_a_module(path, "is a damaged shared object (nothing to load)");
    return {{}, static_cast<std::size_t>(((high + page - 1) & ~(page - 1)) - low)};
}

} // namespace hv1::tools
