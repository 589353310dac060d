/*
 * Renders a view offscreen, then turns the bitmap into PNG bytes or a file. Each step returns
 * null, empty or false, so the next step can stop early and render_to_png fails as a whole.
 */
#include "gui/render.h"

#include <fstream>

#include "gui/cframe.h"
#include "gui/coffscreencontext.h"
#include "gui/platform/iplatformfactory.h"

namespace hv1::gui {

using namespace VSTGUI;

SharedPointer<CBitmap> render_view(CView* view, double scale)
{
    // Written as !(scale > 0.) so that NaN is rejected too; a plain scale <= 0 test would let NaN
    // through.
    if (!view || !(scale > 0.))
        return nullptr;
    const CRect& size = view->getViewSize();
    auto offscreen = COffscreenContext::create(CPoint(size.getWidth(), size.getHeight()), scale);
    if (!offscreen)
        return nullptr;
    offscreen->beginDraw();
    // A CFrame goes through platformDrawRect, so its zoom applies as it would in a window. Every
    // other view is drawn directly in its own coordinates.
    if (auto* frame = dynamic_cast<CFrame*>(view)) {
        // What a platform frame would draw: the tree at the frame's zoom.
        frame->platformDrawRect(offscreen, CRect(0, 0, size.getWidth(), size.getHeight()));
    } else {
        // Moves the view's top-left corner to the bitmap's origin: a view at (10,20) draws its
        // point (10,20) into pixel (0,0). The transform lasts until the end of this block.
        CDrawContext::Transform origin(*offscreen, CGraphicsTransform().translate(-size.left, -size.top));
        offscreen->setClipRect(size);
        view->drawRect(offscreen, size);
    }
    offscreen->endDraw();
    return SharedPointer<CBitmap>(offscreen->getBitmap());
}

std::vector<std::uint8_t> encode_png(CBitmap* bitmap)
{
    if (!bitmap || !bitmap->getPlatformBitmap())
        return {};
    return getPlatformFactory().createBitmapMemoryPNGRepresentation(bitmap->getPlatformBitmap());
}

bool write_png(CBitmap* bitmap, const std::string& path)
{
    const auto png = encode_png(bitmap);
    if (png.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close(); // the last bytes reach the file here: its failure counts too
    return !out.fail();
}

bool render_to_png(CView* view, const std::string& path, double scale)
{
    const auto bitmap = render_view(view, scale);
    return bitmap && write_png(bitmap, path);
}

} // namespace hv1::gui
