/*
 * Caches one offscreen rendering of a nine-part tiled image per (width, height) and draws it by
 * the exact size of the target rect. prepare_size renders a size through the frame's offscreen
 * context and stores the bitmap in the map. draw looks up the rect's size and fills the rect with
 * magenta when no bitmap is stored.
 */
#include "editor/controls/cached_nine_part_tiled_bitmap.h"

#include "gui/cdrawcontext.h"
#include "gui/coffscreencontext.h"

namespace hv1 {

using namespace VSTGUI;

namespace {

constexpr CColor placeholder_color{255, 0, 255, 255};

} // namespace

CCachedNinePartTiledBitmap::CCachedNinePartTiledBitmap(CNinePartTiledBitmap* source) : source(source) {}

CCachedNinePartTiledBitmap::~CCachedNinePartTiledBitmap() noexcept = default;

SharedPointer<CCachedNinePartTiledBitmap> load_cached_nine_part(const CResourceDescription& image,
                                                                const CNinePartTiledDescription& insets)
{
    const auto loaded = makeOwned<CBitmap>(image);
    return makeOwned<CCachedNinePartTiledBitmap>(makeOwned<CNinePartTiledBitmap>(loaded->getPlatformBitmap(), insets));
}

void CCachedNinePartTiledBitmap::prepare_size(CFrame* frame, double width, double height)
{
    const size_key key{width, height};
    auto entry = cache.find(key);
    // A size already rendered is reused. An entry left empty by an earlier failed attempt falls
    // through and is rendered again.
    if (entry != cache.end() && entry->second)
        return;
    // The empty entry is recorded before the checks below, so a size that cannot be rendered still
    // shows up in the cache.
    if (entry == cache.end())
        entry = cache.emplace(key, nullptr).first;

    if (!frame || !source || width < 1. || height < 1.)
        return;
    const auto offscreen = COffscreenContext::create(frame, width, height, 1.);
    if (!offscreen)
        return;
    offscreen->beginDraw();
    source->draw(offscreen, CRect(0., 0., width, height), CPoint(0., 0.), 1.f);
    offscreen->endDraw();
    if (CBitmap* rendering = offscreen->getBitmap())
        entry->second = rendering;
}

void CCachedNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    // The key is the exact double width and height, so a 100.5 × 40 rect does not find a rendering
    // prepared at 100 × 40.
    const auto entry = cache.find(size_key{rect.getWidth(), rect.getHeight()});
    if (entry != cache.end() && entry->second) {
        entry->second->draw(context, rect, offset, alpha);
        return;
    }
    context->saveGlobalState();
    context->setFillColor(placeholder_color);
    context->setDrawMode(kAntiAliasing);
    context->drawRect(rect, kDrawFilled);
    context->restoreGlobalState();
}

} // namespace hv1
