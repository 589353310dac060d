/* Everything of the OpenFX interface the bundle and its test host use. */
#ifndef VELMORA_OFX_API_H
#define VELMORA_OFX_API_H

#include "ofx_core.h"
#include "ofx_image_effect.h"
#include "ofx_param.h"
#include "ofx_property.h"

#endif /* VELMORA_OFX_API_H */
