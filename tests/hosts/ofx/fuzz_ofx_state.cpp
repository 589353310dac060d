// Arbitrary "binaryStateParam" texts through the create action and a render
// of the bundle: random blobs in Base64, blobs with a valid header, raw bytes
// that are not Base64, cut and mutated copies of a real state. Every instance
// must be created, render and give back its images.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/velmora_parameters.h"
#include "ofx_fixtures.h"

namespace {

using namespace hv1::test::ofx;

struct fuzz_host {
    fuzz_host()
    {
        host.start();
        auto instance = host.create_instance();
        apply_look(*instance, every_parameter_look());
        frame source(bit_depth::u8, {0, 0, 1, 1});
        frame output(bit_depth::u8, {0, 0, 1, 1});
        instance->press_open_gui();
        instance->render(source, output);
        good = instance->stored_state();
        if (good.size() != 2124)
            std::abort();
        for (const auto& p : hv1::velmora_parameters)
            effect_parameters.emplace_back(p.name);
    }

    test_host host;
    std::string good;
    std::vector<std::string> effect_parameters;
};

std::string state_text(const fuzz_host& f, const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t mode = data[0] % 5;
    const std::vector<std::uint8_t> rest(data + 1, data + size);
    switch (mode) {
    case 0:
        return encode_base64(rest);
    case 1: {
        std::vector<std::uint8_t> blob(8 + rest.size());
        std::memcpy(blob.data(), &hv1::state_magic, 4);
        const std::int32_t count = rest.empty() ? 1 : static_cast<std::int32_t>(rest[0] % 40) - 3;
        std::memcpy(blob.data() + 4, &count, 4);
        if (!rest.empty())
            std::memcpy(blob.data() + 8, rest.data(), rest.size());
        return encode_base64(blob);
    }
    case 2:
        return std::string(rest.begin(), rest.end());
    case 3: {
        std::size_t cut = 0;
        for (const std::uint8_t b : rest)
            cut = cut * 251 + b;
        return f.good.substr(0, cut % (f.good.size() + 1));
    }
    default: {
        std::vector<std::uint8_t> blob = decode_base64(f.good);
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            blob[(rest[i] * 7u + rest[i + 1] * 263u) % blob.size()] ^= rest[i + 1] | 1u;
        return encode_base64(blob);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_host f;
    if (size == 0)
        return 0;
    instance_options options;
    options.stored_state = state_text(f, data, size);
    // Half of the instances lack the host parameters, so the restored values stay.
    if (size & 1)
        options.missing_params = f.effect_parameters;

    auto instance = f.host.create_instance(std::move(options));
    if (instance->create_status() != kOfxStatOK)
        std::abort();
    frame source(bit_depth::u8, {0, 0, 3, 2});
    frame output(bit_depth::u8, {0, 0, 3, 2});
    fill_random(source, static_cast<unsigned>(size));
    if (instance->render(source, output) != kOfxStatOK || test_host::outstanding_images() != 0)
        std::abort();
    return 0;
}
