#pragma once

// What both bundles' tests check of the editor a loaded bundle registers:
// the components it makes hand out the editor view, which takes previews.

#include <gtest/gtest.h>

#include <memory>

#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/iview.h"

namespace hv1::test {

using create_component = ccomponent_v1* (*)();

inline void expect_editor_view_from(create_component create)
{
    ASSERT_NE(create, nullptr);
    const std::shared_ptr<ccomponent_v1> component(create());
    component->initialize(std::make_shared<chost_v1>(component));

    const std::shared_ptr<iview_v1> view = component->create_view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(component->get_view(), view);
    iobject* receiver = nullptr;
    EXPECT_TRUE(view->query_interface("preview_receiver", &receiver));
    EXPECT_NE(receiver, nullptr);
    component->terminate();
}

} // namespace hv1::test
