// The bundle registers its editor when it is loaded: the effect components
// it makes hand out the editor view.

#include <gtest/gtest.h>

#include <memory>

#include "ae_test_support.h"
#include "tests/support/editor_view_check.h"

namespace hv1::test {
namespace {

TEST(ae_editor_view, components_of_the_bundle_hand_out_the_editor_view)
{
    const ae_host host(host_kind::after_effects);
    expect_editor_view_from(reinterpret_cast<create_component>(host.symbol("create_ccomponent")));
}

} // namespace
} // namespace hv1::test
