// The bundle registers its editor when it is loaded: the effect components
// it makes hand out the editor view.

#include <gtest/gtest.h>

#include <memory>

#include "ofx_fixtures.h"
#include "tests/support/editor_view_check.h"

namespace hv1::test::ofx {
namespace {

TEST(OfxEditorView, ComponentsOfTheBundleHandOutTheEditorView)
{
    const loaded_module bundle(test_host::default_bundle());
    expect_editor_view_from(bundle.function<create_component>("create_ccomponent"));
}

} // namespace
} // namespace hv1::test::ofx
