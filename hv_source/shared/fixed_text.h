#pragma once

#include <string>

namespace hv1 {

// A float in fixed notation with the given number of decimals ("0.000000",
// "-12.500000", "0.0625", "nan", "inf"): the text printf gives in the "C"
// locale, whatever locale the process or the C++ library runs under. Files we
// write are read on machines with other locales, so a decimal comma must
// never reach them.
std::string fixed_text(float value, int decimals);

// Appends the same text to out without a temporary string.
void append_fixed(std::string& out, float value, int decimals);

} // namespace hv1
