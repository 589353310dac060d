// localize must accept any text; its result is never longer than the input.

#include <cstdlib>
#include <string>

#include "shared/localize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Map bytes onto an alphabet rich in markup so blocks actually form.
    static constexpr char alphabet[] = "{}:ende{x}:de{en:}ab";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        text += (data[i] & 0x80) ? static_cast<char>(data[i]) : alphabet[data[i] % (sizeof alphabet - 1)];

    for (const hv1::language_id language : {0, 1, 7})
        if (hv1::localize(language, text).size() > text.size())
            std::abort();
    return 0;
}
