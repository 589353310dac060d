// Runs a fuzz target without libFuzzer: the files named on the command line
// first, then FUZZ_ITERATIONS (default 20000) seeded random inputs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }

    const char* env = std::getenv("FUZZ_ITERATIONS");
    const long iterations = env ? std::strtol(env, nullptr, 10) : 20000;
    std::mt19937 random(20261212u);
    std::vector<std::uint8_t> input;
    for (long n = 0; n < iterations; ++n) {
        // Mostly short inputs, sometimes a few hundred bytes; bytes biased
        // towards the interesting values 0, 0xff and small numbers.
        const std::size_t size = random() % 8 == 0 ? random() % 600 : random() % 64;
        input.resize(size);
        for (auto& byte : input) {
            const unsigned pick = random() % 8;
            byte = pick == 0 ? 0 : pick == 1 ? 0xff : pick == 2 ? static_cast<std::uint8_t>(random() % 4)
                                                                : static_cast<std::uint8_t>(random());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld random inputs passed\n", iterations);
    return 0;
}
