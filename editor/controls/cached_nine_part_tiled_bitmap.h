#pragma once

#include <map>
#include <utility>

#include "gui/cbitmap.h"
#include "gui/cresourcedescription.h"

namespace hv1 {

// Draws a nine-part tiled image from renderings made once per size. Each
// size must be prepared (prepare_size) before it is drawn; a size that was
// never prepared, or could not be rendered, draws an opaque magenta
// placeholder so that the omission shows.
class CCachedNinePartTiledBitmap : public VSTGUI::CBitmap {
public:
    // Keeps its own reference to source.
    explicit CCachedNinePartTiledBitmap(VSTGUI::CNinePartTiledBitmap* source);
    ~CCachedNinePartTiledBitmap() noexcept override;

    CCachedNinePartTiledBitmap(const CCachedNinePartTiledBitmap&) = delete;
    CCachedNinePartTiledBitmap& operator=(const CCachedNinePartTiledBitmap&) = delete;

    // Renders the source at width × height (points, scale factor 1) through
    // the frame's offscreen drawing, unless that size is cached already.
    void prepare_size(VSTGUI::CFrame* frame, double width, double height);

    // Draws the rendering for the size of rect, else the placeholder.
    void draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect,
              const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), float alpha = 1.f) override;

private:
    // (width, height), ordered by width and then height. An entry without
    // a bitmap is a size that was asked for and could not be rendered.
    using size_key = std::pair<double, double>;

    VSTGUI::SharedPointer<VSTGUI::CNinePartTiledBitmap> source;
    std::map<size_key, VSTGUI::SharedPointer<VSTGUI::CBitmap>> cache;
};

// The named bundle image as a nine-part source with those insets, cached.
// A missing image gives a source that draws nothing.
VSTGUI::SharedPointer<CCachedNinePartTiledBitmap> load_cached_nine_part(const VSTGUI::CResourceDescription& image,
                                                                        const VSTGUI::CNinePartTiledDescription& insets);

} // namespace hv1
