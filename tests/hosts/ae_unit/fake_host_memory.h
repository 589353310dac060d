#pragma once

// Just enough of a host for the shell's handlers that touch only sequence
// handles: a basic suite offering the handle suite and a PF interface suite
// without effect handles (so parameter write-back changes records only).

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/ae/ae_api/ae_suites.h"
#include "hosts/ae/ae_api/sp_basic_suite.h"
#include "hosts/ae/sequence_header.h"

namespace hv1::test {

// A movable block as the host keeps it: the handle points at the master
// pointer. The host answers `reported` as the handle's size.
struct fake_handle {
    std::vector<std::uint8_t> bytes;
    void* master = nullptr;
    std::size_t reported = 0;
};

class fake_host_memory {
public:
    ~fake_host_memory()
    {
        for (const auto& block : owned_)
            blocks().erase(&block->master);
    }

    fake_host_memory(const fake_host_memory&) = delete;
    fake_host_memory& operator=(const fake_host_memory&) = delete;

    fake_host_memory()
    {
        in_data.pica_basicP = &basic;
        in_data.appl_id = PF_APPL_ID_AFTER_EFFECTS;
    }

    // A handle holding bytes; in_data's sequence data from now on. The host
    // gives reported_size as its size (by default the number of bytes): a
    // smaller one leaves bytes past the handle's end that must not be used.
    PF_Handle sequence(std::vector<std::uint8_t> bytes, std::optional<std::size_t> reported_size = std::nullopt)
    {
        auto block = std::make_unique<fake_handle>();
        block->reported = reported_size.value_or(bytes.size());
        block->bytes = std::move(bytes);
        block->master = block->bytes.data();
        in_data.sequence_data = &block->master;
        blocks()[in_data.sequence_data] = block.get();
        owned_.push_back(std::move(block));
        return in_data.sequence_data;
    }

    // From now on the handle suite offers no size call.
    void withhold_handle_size() { in_data.pica_basicP = &basic_without_size; }

    // The bytes of a handle made by sequence(), including those past its end.
    static const std::vector<std::uint8_t>& bytes_of(PF_Handle handle) { return block(handle).bytes; }

    // Header bytes followed by state_bytes bytes of zeros.
    static std::vector<std::uint8_t> header(std::uint32_t magic, std::int32_t state_size, std::uint64_t id,
                                            std::size_t state_bytes)
    {
        std::vector<std::uint8_t> bytes(sequence_header_size + state_bytes, 0);
        write_sequence_header(bytes.data(), {magic, state_size, id});
        return bytes;
    }

    PF_InData in_data{};
    PF_OutData out_data{};

private:
    static std::map<PF_Handle, fake_handle*>& blocks()
    {
        static std::map<PF_Handle, fake_handle*> all;
        return all;
    }
    static fake_handle& block(PF_Handle handle) { return *blocks().at(handle); }

    static PF_Handle new_handle(A_u_longlong) { return nullptr; }
    static void* lock(PF_Handle handle) { return *handle; }
    static void unlock(PF_Handle) {}
    static void dispose(PF_Handle) {}
    static A_u_longlong size(PF_Handle handle) { return block(handle).reported; }
    static PF_Err resize(A_u_longlong bytes, PF_Handle* handle)
    {
        fake_handle& b = block(*handle);
        b.bytes.resize(bytes);
        b.master = b.bytes.data();
        b.reported = b.bytes.size();
        return PF_Err_NONE;
    }

    static SPErr acquire(const char* name, A_long version, const void** suite)
    {
        static const PF_HandleSuite2 handles{new_handle, lock, unlock, dispose, size, resize};
        return acquire_with(handles, name, version, suite);
    }
    static SPErr acquire_without_size(const char* name, A_long version, const void** suite)
    {
        static const PF_HandleSuite2 handles{new_handle, lock, unlock, dispose, nullptr, resize};
        return acquire_with(handles, name, version, suite);
    }
    static SPErr acquire_with(const PF_HandleSuite2& handles, const char* name, A_long version, const void** suite)
    {
        static const AEGP_PFInterfaceSuite1 pf_interface{nullptr};
        if (std::strcmp(name, kPFHandleSuite) == 0 && version == kPFHandleSuiteVersion2) {
            *suite = &handles;
            return kSPNoError;
        }
        if (std::strcmp(name, kAEGPPFInterfaceSuite) == 0 && version == kAEGPPFInterfaceSuiteVersion1) {
            *suite = &pf_interface;
            return kSPNoError;
        }
        return kSPSuiteNotFoundError;
    }
    static SPErr release(const char*, A_long) { return kSPNoError; }

    SPBasicSuite basic{acquire, release};
    SPBasicSuite basic_without_size{acquire_without_size, release};
    std::vector<std::unique_ptr<fake_handle>> owned_;
};

} // namespace hv1::test
