/*
 * Checks that with DISPLAY unset the shared window factory still hands out a window record, and
 * that a record with no native window reports closed, has no content view, ignores begin_modal and
 * tolerates close.
 */
#include <gtest/gtest.h>

#include <optional>

#include "shared/linux/test_support.h"
#include "shared/window.h"

namespace hv1 {
namespace {

TEST(window_factory, without_display_gives_a_record_without_window)
{
    const test::scoped_env no_display("DISPLAY", std::nullopt);
    auto& factory = window_factory::get_instance("hv_icon");
    EXPECT_EQ(&factory, &window_factory::get_instance("other"));

    const auto w = window_factory::create_window({0, 0, 1024, 528}, "Title", nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(w->content_view(), nullptr);
    w->begin_modal();
    EXPECT_FALSE(w->is_modal());
    EXPECT_TRUE(w->pop_pending_messages());
    w->close();
}

} // namespace
} // namespace hv1
