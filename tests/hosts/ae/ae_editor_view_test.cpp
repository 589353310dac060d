// The bundle registers its editor when it is loaded: the effect components
// it makes hand out the editor view.

#include <gtest/gtest.h>

#include <memory>

#include "ae_test_support.h"
#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/iview.h"

namespace hv1::test {
namespace {

TEST(ae_editor_view, components_of_the_bundle_hand_out_the_editor_view)
{
    const ae_host host(host_kind::after_effects);
    using factory = ccomponent_v1* (*)();
    const auto create = reinterpret_cast<factory>(host.symbol("create_ccomponent"));
    ASSERT_NE(create, nullptr);
    const std::shared_ptr<icomponent_v1> component(create());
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
} // namespace hv1::test
