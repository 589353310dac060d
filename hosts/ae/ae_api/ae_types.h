#ifndef VELMORA_AE_API_AE_TYPES_H
#define VELMORA_AE_API_AE_TYPES_H

/* Scalar and handle types of the After Effects / Premiere Pro effect API, as
 * the shell and the test host share them. Plain C so that both sides of the
 * entry point read one definition. Layouts are our own: nothing here has to
 * match a binary of the real hosts. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef char A_char;
typedef uint8_t A_u_char;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int64_t A_longlong;
typedef uint64_t A_u_longlong;
typedef uint8_t A_Boolean;
typedef float A_FpShort;
typedef double A_FpLong;
typedef A_long A_Err;

typedef A_long PF_Err;
typedef A_long PF_Cmd;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef A_long PF_Fixed; /* 16.16 fixed point */
typedef A_u_char PF_Boolean;
typedef A_FpLong PF_FpLong;
typedef A_FpShort PF_FpShort;

/* A movable block of host memory: a pointer to the host's master pointer. */
typedef void** PF_Handle;

/* Opaque references handed out by the host; the shell only passes them on. */
typedef struct PF_ProgressInfo* PF_ProgPtr; /* the effect_ref of one effect */
typedef A_long AEGP_PluginID;
typedef struct AEGP_EffectRefOpaque* AEGP_EffectRefH;
typedef struct AEGP_ItemOpaque* AEGP_ItemH;
typedef struct AEGP_ItemViewOpaque* AEGP_ItemViewP;
typedef struct AEGP_WorldOpaque* AEGP_WorldH;
typedef struct AEGP_LayerRenderOptionsOpaque* AEGP_LayerRenderOptionsH;
typedef struct AEGP_FrameReceiptOpaque* AEGP_FrameReceiptH;
typedef struct AEGP_StreamRefOpaque* AEGP_StreamRefH;

/* A four-character code as the hosts compare them ("FXTC" -> 0x46585443). */
#define AE_FOUR_CHAR(a, b, c, d) \
    ((A_long)(((A_u_long)(a) << 24) | ((A_u_long)(b) << 16) | ((A_u_long)(c) << 8) | (A_u_long)(d)))

#ifdef __cplusplus
}
#endif

#endif
