/*
 * Switches the C library to de_DE.UTF-8, trying the build's compiled locales first, and back to C.
 */
#include "german_locale.h"

#include <clocale>
#include <cstdlib>
#include <locale>

namespace hv1::test {

bool use_german_locale()
{
    ::setenv("LOCPATH", HV_TEST_LOCALES, 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr)
        return true;
    ::unsetenv("LOCPATH");
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

void use_c_locale()
{
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

} // namespace hv1::test
