#ifndef VELMORA_AE_API_SP_BASIC_SUITE_H
#define VELMORA_AE_API_SP_BASIC_SUITE_H

/* The basic suite: the host's directory of suites, asked by name and
 * version. Every acquired suite is released with the same name and version. */

#include "ae_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef A_long SPErr;
enum { kSPNoError = 0, kSPSuiteNotFoundError = AE_FOUR_CHAR('S', '!', 'F', 'd') };

typedef struct SPBasicSuite {
    /* On success *suite points at the suite's function table. */
    SPErr (*AcquireSuite)(const char* name, A_long version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, A_long version);
} SPBasicSuite;

#ifdef __cplusplus
}
#endif

#endif
