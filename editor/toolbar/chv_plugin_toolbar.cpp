#include "editor/toolbar/chv_plugin_toolbar.h"

#include "gui/cframe.h"

namespace hv1 {

CHVPluginToolbar::CHVPluginToolbar(const VSTGUI::CRect& size, VSTGUI::CFrame* frame_, std::weak_ptr<icomponent_v1> component_,
                                   std::weak_ptr<hv1::window> window_)
    : CAutoLayoutContainerView(size), preset_manager(component_), frame(frame_), component(std::move(component_)),
      window(std::move(window_))
{
    if (frame != nullptr)
        frame->remember();
}

CHVPluginToolbar::~CHVPluginToolbar()
{
    if (frame != nullptr)
        frame->forget();
}

VSTGUI::CMessageResult CHVPluginToolbar::notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message)
{
    return CAutoLayoutContainerView::notify(sender, message);
}

void CHVPluginToolbar::layoutViews() {}
void CHVPluginToolbar::valueChanged(VSTGUI::CControl*) {}
void CHVPluginToolbar::parameter_changed(std::shared_ptr<iparameter_v1>, bool) {}
void CHVPluginToolbar::enable_delete_button() {}
void CHVPluginToolbar::wait_while_busy() {}

} // namespace hv1
