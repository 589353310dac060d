#include "hosts/ae/pixels.h"

#include "shared/icomponent.h"

namespace hv1 {

PF_Err iterate_pixel8(void* refcon, A_long x, A_long y, PF_Pixel8* in, PF_Pixel8* out)
{
    const argb_float source = to_argb_float(*in);
    argb_float result{};
    static_cast<icomponent_v1*>(refcon)->transform_pixel(x, y, &source, &result);
    *out = to_pixel8(result);
    return PF_Err_NONE;
}

PF_Err iterate_pixel16(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out)
{
    const argb_float source = to_argb_float(*in);
    argb_float result{};
    static_cast<icomponent_v1*>(refcon)->transform_pixel(x, y, &source, &result);
    *out = to_pixel16(result);
    return PF_Err_NONE;
}

} // namespace hv1
