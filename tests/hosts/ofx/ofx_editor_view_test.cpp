// The bundle registers its editor when it is loaded: the effect components
// it makes hand out the editor view.

#include <gtest/gtest.h>

#include <memory>

#include "ofx_fixtures.h"
#include "shared/chost.h"
#include "shared/iview.h"

namespace hv1::test::ofx {
namespace {

TEST(OfxEditorView, ComponentsOfTheBundleHandOutTheEditorView)
{
    const loaded_module bundle(test_host::default_bundle());
    using factory = ccomponent_v1* (*)();
    const std::shared_ptr<ccomponent_v1> component(bundle.function<factory>("create_ccomponent")());
    component->initialize(std::make_shared<chost_v1>(component));

    const std::shared_ptr<iview_v1> view = component->create_view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(component->get_view(), view);
    iobject* receiver = nullptr;
    EXPECT_TRUE(view->query_interface("preview_receiver", &receiver));
    EXPECT_NE(receiver, nullptr);
    component->terminate();
}

} // namespace
} // namespace hv1::test::ofx
