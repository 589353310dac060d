#pragma once

#include "ae_api/ae_suites.h"
#include "hosts/ae/suite_handler.h"

namespace hv1 {

// A new effect handle for this effect from the host, disposed of through
// the effect suite of the given version when it goes out of scope, so that a
// suite found missing half-way through a command strands no handle.
template <typename EffectSuite>
class scoped_effect_ref {
public:
    explicit scoped_effect_ref(suite_handler& suites) : suites_(suites) {}
    ~scoped_effect_ref()
    {
        try {
            dispose();
        } catch (int) {
            // The effect suite itself is missing: the handle cannot be given back.
        }
    }
    scoped_effect_ref(const scoped_effect_ref&) = delete;
    scoped_effect_ref& operator=(const scoped_effect_ref&) = delete;

    // Whether the host offers effect handles at all ("AEGP PF Interface Suite").
    bool offered() { return suites_.get<AEGP_PFInterfaceSuite1>().AEGP_GetNewEffectForEffect != nullptr; }

    // Asks the host for the handle (which it must offer); the host's result.
    A_Err acquire(PF_ProgPtr effect_ref)
    {
        const A_Err error =
            suites_.get<AEGP_PFInterfaceSuite1>().AEGP_GetNewEffectForEffect(0, effect_ref, &effect_);
        if (error != 0)
            effect_ = nullptr;
        return error;
    }

    // Disposes of the handle now; the effect suite's result, 0 without a handle.
    A_Err dispose()
    {
        if (effect_ == nullptr)
            return 0;
        const AEGP_EffectRefH effect = effect_;
        effect_ = nullptr;
        return suites_.get<EffectSuite>().AEGP_DisposeEffect(effect);
    }

    AEGP_EffectRefH get() const { return effect_; }

private:
    suite_handler& suites_;
    AEGP_EffectRefH effect_ = nullptr;
};

} // namespace hv1
