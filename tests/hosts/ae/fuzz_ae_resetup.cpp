// Sequence data of any shape handed back to the plug-in through sequence
// re-set-up in a simulated After Effects: raw bytes, headers with arbitrary
// sizes, magics and ids over state blobs of current, legacy and unknown
// records, and mutations of real flattened data. Re-set-up must answer 0 or
// 512; after 0 the handle holds the header and the current state under the
// stored id and the effect renders, flattens and sets down; after 512 the
// handle is untouched, and flattening and setting the effect down stay inside
// it. The host must see every suite released and no misuse.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ae_test_support.h"

namespace {

using namespace hv1::test;

const char* const record_names[] = {"Global Bypass", "Master Hue",      "Master Chroma", "Sky Strength",
                                    "Skin Angle",    "Mids Saturation", "Sky",           "Film Contrast",
                                    "Greenery Kind", "Boost Skin Tones", "Skin Tone Hue", "Unknown"};

// Reads the input front to back; past its end every read gives 0.
class input_reader {
public:
    input_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    template <typename T>
    T value()
    {
        T v{};
        for (std::size_t i = 0; i < sizeof v; ++i)
            reinterpret_cast<std::uint8_t*>(&v)[i] = byte();
        return v;
    }

    std::vector<std::uint8_t> rest() { return {data_ + std::min(at_, size_), data_ + size_}; }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct fuzz_session {
    ae_host host{host_kind::after_effects};
    std::vector<std::uint8_t> flattened; // a real effect's sequence data
    std::uint64_t known_id = 0;

    fuzz_session()
    {
        ae_effect& effect = host.apply_effect();
        host.set_param(effect, "Sky Strength", 30.0);
        host.flatten(effect);
        flattened = *host.handle_bytes(effect.sequence_data());
        known_id = sequence_id(flattened);
    }
};

std::unique_ptr<fuzz_session> current;
long inputs_in_session = 0;

fuzz_session& session()
{
    // A fresh host now and then keeps the registry and the effect list small.
    if (!current || ++inputs_in_session > 100) {
        current.reset();
        current = std::make_unique<fuzz_session>();
        inputs_in_session = 0;
        // The host unloads the bundle before the process ends, as hosts do:
        // a handler registered after this load runs before the exit
        // handlers of the bundle's statics.
        std::atexit([] { current.reset(); });
#ifdef VELMORA_LIBFUZZER
        // libFuzzer keeps the coverage counters of every module it has seen
        // and clears them before each input: the bundle must stay mapped
        // when a host unloads it. A handle of our own, never closed, keeps it.
        static void* const pinned =
            ::dlopen(current->host.bundle().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        if (pinned == nullptr)
            std::abort();
#endif
    }
    return *current;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_ae_resetup: %s\n", what);
    std::abort();
}

// An id the session knows, a fixed stranger, or one from the input.
std::uint64_t pick_id(input_reader& in, const fuzz_session& s)
{
    switch (in.byte() % 3) {
    case 0: return s.known_id;
    case 1: return 0x0123456789abcdefull;
    default: return in.value<std::uint64_t>();
    }
}

std::vector<std::uint8_t> built_sequence(input_reader& in, const fuzz_session& s)
{
    const std::uint8_t shape = in.byte();
    const std::uint32_t magic = shape & 1 ? sequence_magic_1xea : in.value<std::uint32_t>();
    const std::uint64_t id = pick_id(in, s);

    // A state blob: records of current, legacy and unknown names with values
    // straight from the input, under a count that may not match.
    const int records = in.byte() % 40;
    hv1::component_state state = hv1::make_state(records);
    for (int i = 0; i < records && !in.done(); ++i) {
        hv1::param_value v = hv1::make_param_value(in.byte() % 5);
        for (std::uint8_t& b : v.value.bytes)
            b = in.byte();
        v.min.i = in.value<std::int32_t>();
        v.max.i = in.value<std::int32_t>();
        const char* name = record_names[in.byte() % std::size(record_names)];
        hv1::write_state_record(state, static_cast<std::size_t>(i), {v, hv1::uid(name)});
    }
    if (shape & 2) {
        const std::int32_t count = static_cast<std::int8_t>(in.byte());
        std::memcpy(state.data() + 4, &count, 4);
    }
    if (shape & 4)
        state.resize(in.byte() % (state.size() + 1));

    std::int32_t n = static_cast<std::int32_t>(state.size());
    if (shape & 8)
        n = in.value<std::int32_t>() % 4000;
    return sequence_bytes(magic, n, id, state);
}

std::vector<std::uint8_t> mutated_sequence(input_reader& in, const fuzz_session& s)
{
    std::vector<std::uint8_t> bytes = s.flattened;
    const int edits = 1 + in.byte() % 8;
    for (int e = 0; e < edits && !in.done(); ++e) {
        // Mostly the header and the first records, where the meaning is.
        const std::size_t at = in.byte() % 2 ? in.byte() % 80 : in.value<std::uint16_t>() % bytes.size();
        bytes[at] = in.byte();
    }
    if (in.byte() % 4 == 0)
        bytes.resize(in.value<std::uint16_t>() % (bytes.size() + 16));
    return bytes;
}

void check_host(const ae_host& host)
{
    if (!host.violations().empty())
        fail(host.violations().front().what.c_str());
    if (host.outstanding_suites() != 0 || !host.unbalanced_commands().empty())
        fail("a suite was not released");
    if (host.object_counts().locked_handles != 0)
        fail("a handle was left locked");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_session& s = session();
    ae_host& host = s.host;
    input_reader in(data, size);

    std::vector<std::uint8_t> bytes;
    switch (in.byte() % 3) {
    case 0: bytes = in.rest(); break;
    case 1: bytes = built_sequence(in, s); break;
    default: bytes = mutated_sequence(in, s); break;
    }

    ae_effect& effect = host.resetup_with(&bytes);
    const PF_Err err = host.last_result().err;
    const std::vector<std::uint8_t> after = host.handle_bytes(effect.sequence_data()).value_or(std::vector<std::uint8_t>{});
    if (err == PF_Err_NONE) {
        // A larger handle than the header needs is the host's and stays so.
        if (after.size() < full_sequence_size || sequence_state_size(after) != 8 + 48 * 33)
            fail("accepted sequence data does not hold the current state");
        if (sequence_id(after) != sequence_id(bytes))
            fail("accepted sequence data lost its id");
        ae_frame input = random_frame(4, 2, (size & 1) != 0, static_cast<unsigned>(size));
        ae_frame output(4, 2, (size & 1) != 0);
        if (!host.render(effect, input, output).ok() || host.flatten(effect).err != PF_Err_NONE ||
            host.remove_effect(effect).err != PF_Err_NONE)
            fail("an accepted effect does not render, flatten and set down");
    } else if (err == PF_Err_INTERNAL_STRUCT_DAMAGED) {
        if (after != bytes)
            fail("refused sequence data was changed");
        // A host may still flatten and set down the effect; neither may
        // reach past the handle (AddressSanitizer watches).
        const PF_Handle handle = effect.sequence_data();
        const PF_Err flattened = host.flatten(effect).err;
        if (flattened != PF_Err_NONE && flattened != PF_Err_INTERNAL_STRUCT_DAMAGED)
            fail("flatten of refused sequence data answered neither 0 nor 512");
        const PF_Err removed = host.remove_effect(effect).err;
        if (removed == PF_Err_INTERNAL_STRUCT_DAMAGED) {
            host.dispose_handle(handle);
            host.set_sequence_data(effect, nullptr);
        } else if (removed != PF_Err_NONE) {
            fail("set-down of refused sequence data answered neither 0 nor 512");
        }
    } else {
        fail("re-set-up answered neither 0 nor 512");
    }
    check_host(host);
    host.clear_records();
    return 0;
}
