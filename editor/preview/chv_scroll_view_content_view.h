#pragma once

#include <string>
#include <vector>

#include "gui/crect.h"

namespace hv1 {

// What a content view shows in place of its picture when it has none to
// show: a title and lines under it, in the editor's language.
struct content_notice {
    std::string title;
    std::vector<std::string> lines;
};

// What CHVScrollView expects of the view it zooms: the size of the picture
// at zoom 1, and a switch for the monitor-profile conversion (off while the
// pixel probe is on, so that the probe reads unconverted colours).
class CHVScrollViewContentView {
public:
    // The content's natural size as (0, 0, width, height).
    virtual VSTGUI::CRect get_content_size() = 0;
    virtual void set_use_monitor_profile(bool use) = 0;
    // The notice to show in place of the picture; null while there is a
    // picture to show, or before the first one.
    virtual const content_notice* get_missing_notice() const = 0;

protected:
    // Never deleted through this interface: the views are owned by their
    // VSTGUI containers.
    ~CHVScrollViewContentView() = default;
};

} // namespace hv1
