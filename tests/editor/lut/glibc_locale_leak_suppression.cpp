// With LOCPATH set, glibc's newlocale (behind std::locale("de_DE.UTF-8"))
// builds its search path with argz_add_sep and never frees it. The locale
// tests set LOCPATH when they compile the locale themselves; those bytes are
// not ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}
