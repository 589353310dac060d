#pragma once

// The skin-tone stage of the rebuild, worked out once for a look and then
// run over runs of lattice rows, which threads may do side by side.

#include "engine/lattice.h"
#include "engine/look_model.h"

namespace hv1 {

class skin_tone_pass {
public:
    // u and axis are lattices the pass works in: a run writes the entries of
    // its rows there, so runs of different rows may share them.
    skin_tone_pass(const look_settings& settings, const look_resources& resources, lattice& u, lattice& axis);

    // The stage on the entries of rows of composed, as the earlier stages left them.
    void run(lattice& composed, lattice_rows rows) const;

private:
    void chroma_axis(lattice_rows rows) const;
    void hue_axis(lattice_rows rows) const;

    float kx_;
    float ky_;
    float brightness_;
    float protection_;
    const lattice* hue_target_;        // towards red or yellow, by the sign of kx
    const lattice* brightness_target_; // darker or lighter, by the sign of the brightness
    lattice* u_;
    lattice* axis_;
};

} // namespace hv1
