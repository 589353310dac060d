#pragma once

#include <string>

namespace hv1 {

// A float as fixed-point text with six decimals ("0.000000", "-12.500000",
// "nan", "inf"): the text printf("%f") gives in the "C" locale, whatever
// locale the process or the C++ library runs under. Preset files are read on
// machines with other locales, so a decimal comma must never reach them.
std::string fixed6_text(float value);

// Appends the same text to out without a temporary string.
void append_fixed6(std::string& out, float value);

} // namespace hv1
