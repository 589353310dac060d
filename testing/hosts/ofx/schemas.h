#pragma once

// The properties each kind of object of the test host offers, with the
// standard's defaults. A plug-in may read or write only these.

#include <string>

#include "testing/hosts/ofx/params.h"
#include "testing/hosts/ofx/property_set.h"

namespace hv1::test::ofx {

void define_host_properties(property_set& set);
void define_effect_descriptor_properties(property_set& set, const std::string& bundle_path);
// Added to a copy of the in-context descriptor's properties.
void define_instance_properties(property_set& set);
void define_clip_descriptor_properties(property_set& set, const std::string& name);
// Added to a copy of the clip descriptor's properties.
void define_clip_instance_properties(property_set& set);
void define_image_properties(property_set& set);
void define_param_properties(property_set& set, param_kind kind, const std::string& type, const std::string& name);
void define_param_set_properties(property_set& set);

} // namespace hv1::test::ofx
