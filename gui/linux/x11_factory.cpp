/*
 * Implements the X11 factory: only frames opened in an X11 window get a native Frame, and the
 * others fall back to the cairo factory's headless frames.
 */
#include "gui/linux/x11_factory.h"

#include <cstdint>

#include "gui/linux/x11_file_selector.h"
#include "gui/linux/x11_frame.h"

namespace VSTGUI::X11 {

SharedPointer<IPlatformFrame> Factory::createFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                                   PlatformType parentType, IPlatformFrameConfig* config) const
{
    if (parentType != PlatformType::kX11EmbedWindowID)
        return Cairo::Factory::createFrame(frame, size, parent, parentType, config);
    // The window ID travels in the void* parent and is cast back through uintptr_t.
    return Frame::create(frame, size, static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent)));
}

std::unique_ptr<IPlatformFileSelector> Factory::createFileSelector() const
{
    return std::make_unique<FileSelector>();
}

void useX11PlatformFactory()
{
    // A factory that is already an X11 Factory, or derives from it, is kept.
    if (dynamic_cast<const Factory*>(&getPlatformFactory()) == nullptr)
        setPlatformFactory(std::make_unique<Factory>());
}

} // namespace VSTGUI::X11

namespace VSTGUI {

// Native windows on Linux are X11 windows.
void useNativePlatformFactory()
{
    X11::useX11PlatformFactory();
}

} // namespace VSTGUI
