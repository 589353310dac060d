#pragma once

// Builds the composed lattice for a set of look settings from the resource
// lattices in a folder, and renders frames through it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/lattice.h"
#include "engine/look_model.h"
#include "engine/resource_luts.h"
#include "setting_text/setting_text.h"
#include "shared/image.h"

namespace hv1::look_sheet {

class look_renderer {
public:
    // Loads the 18 resource lattices from `resources_dir`; a missing or
    // unusable file leaves that direction as the identity, as in the plug-in.
    explicit look_renderer(const std::string& resources_dir);

    // Resource files that were missing or unusable.
    const std::vector<std::string>& unusable_resources() const { return unusable_; }

    // The lattice the effect would compose for these settings.
    lattice compose(const look_settings& settings) const;

    // A new float ARGB frame: `source` (any format) mapped through `lut`.
    static std::shared_ptr<image> render(const lattice& lut, const image& source);

private:
    std::unique_ptr<velmora_luts> luts_;
    std::vector<std::string> unusable_;
};

// Applies one "Name=value" setting (a parameter name as the effect shows it)
// to `settings`, limiting the value to the parameter's range as the effect's
// parameters do, and gives the name and the value applied ("Sky
// Strength=100" for "Sky Strength=1e400", "Global Bypass=on" for "Global
// Bypass=1"). Empty, with the reason in `error`, for an unknown name or a
// value that is not a number; `note` says when the value was limited.
std::optional<tools::setting_text> apply_setting_text(const std::string& text, look_settings& settings,
                                                      std::string& error, std::string& note);

} // namespace hv1::look_sheet
