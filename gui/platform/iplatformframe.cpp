/*
 * Supplies the platform frame's shared defaults: offscreen contexts come from the process-wide
 * platform factory, and the option menu theme is held as a private copy that
 * getGenericOptionMenuTheme hands out.
 */
#include "gui/platform/iplatformframe.h"

#include "gui/cgenericoptionmenu.h"
#include "gui/coffscreencontext.h"
#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

IPlatformFrame::~IPlatformFrame() noexcept = default;

SharedPointer<COffscreenContext> IPlatformFrame::createOffscreenContext(CCoord width, CCoord height,
                                                                        double scaleFactor)
{
    return getPlatformFactory().createOffscreenContext(CPoint(width, height), scaleFactor);
}

void IPlatformFrame::setupGenericOptionMenu(bool use, GenericOptionMenuTheme* theme)
{
    // Either use false or a null theme drops the copy, so menus fall back to the default theme.
    if (use && theme)
        menuTheme = std::make_shared<const GenericOptionMenuTheme>(*theme);
    else
        menuTheme.reset();
}

} // namespace VSTGUI
