#pragma once

#include "gui/crect.h"

namespace hv1 {

// What CHVScrollView expects of the view it zooms: the size of the picture
// at zoom 1, and a switch for the monitor-profile conversion (off while the
// pixel probe is on, so that the probe reads unconverted colours).
class CHVScrollViewContentView {
public:
    // The content's natural size as (0, 0, width, height).
    virtual VSTGUI::CRect get_content_size() = 0;
    virtual void set_use_monitor_profile(bool use) = 0;

protected:
    // Never deleted through this interface: the views are owned by their
    // VSTGUI containers.
    ~CHVScrollViewContentView() = default;
};

} // namespace hv1
