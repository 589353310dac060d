#pragma once

#include "shared/icomponent.h"
#include "shared/image.h"

namespace hv1 {

// Every pixel of input through the component into output, rows in one
// synchronous parallel loop: through the component's span transform when it
// offers one (the same bits as transform_pixel), else transform_pixel per
// pixel with its x and y. Both images are float ARGB and each row is read in
// its own image's row order. False, and nothing written, when a format does
// not fit, pixels are missing or output is smaller than input.
bool transform_image(icomponent_v1& component, const image& input, image& output);

} // namespace hv1
