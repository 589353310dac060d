#include "shared/linux/x11_visual.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace hv1 {

namespace {

// Entry i of a DirectColor subfield (mask's bits) and its intensity: a
// linear ramp from black to full, the top entry repeated past the
// subfield's end.
struct ramp_entry {
    unsigned long bits;
    unsigned short intensity;
};

ramp_entry ramp(unsigned long mask, unsigned long i)
{
    if (mask == 0)
        return {0, 0};
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    const unsigned long entry = std::min(i, top);
    return {entry << shift, static_cast<unsigned short>(top > 0 ? entry * 65535 / top : 0)};
}

// The colours of a DirectColor colormap that make its pixels mean what they
// mean in true colour.
std::vector<XColor> ramp_colours(const Visual& visual)
{
    std::vector<XColor> colours(static_cast<std::size_t>(std::max(visual.map_entries, 0)));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const ramp_entry red = ramp(visual.red_mask, i);
        const ramp_entry green = ramp(visual.green_mask, i);
        const ramp_entry blue = ramp(visual.blue_mask, i);
        colours[i].pixel = red.bits | green.bits | blue.bits;
        colours[i].red = red.intensity;
        colours[i].green = green.intensity;
        colours[i].blue = blue.intensity;
        colours[i].flags = DoRed | DoGreen | DoBlue;
    }
    return colours;
}

} // namespace

XVisualInfo x11_visual::choose(Display* display, int screen)
{
    XVisualInfo info{};
    Visual* preset = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (preset->c_class == DirectColor && XMatchVisualInfo(display, screen, depth, TrueColor, &info) != 0)
        return info;
    info.visual = preset;
    info.visualid = XVisualIDFromVisual(preset);
    info.screen = screen;
    info.depth = depth;
    info.c_class = preset->c_class;
    return info;
}

x11_visual::x11_visual(Display* display, const XVisualInfo& info)
    : display_(display)
    , visual_(info.visual)
    , depth_(info.depth)
    , colormap_(DefaultColormap(display, info.screen))
    , owns_colormap_(info.visual != DefaultVisual(display, info.screen) || info.c_class == DirectColor)
    , black_(BlackPixel(display, info.screen))
{
    if (!owns_colormap_)
        return;
    // Pixel 0 is black in true colour, and in the ramps below.
    black_ = 0;
    const bool direct = info.c_class == DirectColor;
    // Made before the colormap, so that running out of memory leaves none behind.
    std::vector<XColor> ramps;
    if (direct)
        ramps = ramp_colours(*visual_);
    colormap_ = XCreateColormap(display, RootWindow(display, info.screen), visual_, direct ? AllocAll : AllocNone);
    if (direct)
        XStoreColors(display, colormap_, ramps.data(), static_cast<int>(ramps.size()));
}

x11_visual::~x11_visual()
{
    if (owns_colormap_)
        XFreeColormap(display_, colormap_);
}

Window x11_visual::create_window(Window parent, const screen_rect& frame, unsigned long mask,
                                 XSetWindowAttributes attributes) const
{
    attributes.colormap = colormap_;
    attributes.border_pixel = black_;
    return XCreateWindow(display_, parent, frame.x, frame.y, static_cast<unsigned>(frame.width),
                         static_cast<unsigned>(frame.height), 0, depth_, InputOutput, visual_,
                         mask | CWColormap | CWBorderPixel, &attributes);
}

} // namespace hv1
