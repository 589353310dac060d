#pragma once

// A locale with a decimal comma for tests of text that must not depend on the
// process locale: de_DE.UTF-8, compiled into the build folder at build time
// (so the tests do not depend on what the machine has generated), else the
// system's.

namespace hv1::test {

// Switches the C library to de_DE.UTF-8; false when no such locale exists.
// Leaves LOCPATH pointing at the build's locales when those are used, so the
// C++ library's std::locale("de_DE.UTF-8") finds the same one.
bool use_german_locale();

// Back to the "C" locale (and the classic C++ global locale).
void use_c_locale();

} // namespace hv1::test
