#pragma once

#include <cairo.h>

#include <string>

#include "gui/cstring.h"
#include "gui/platform/iplatformfont.h"

namespace VSTGUI::Cairo {

// Matches now, with room to spare, the faces of the layer's shared fonts
// (kSystemFont and the others): their families plain, bold, italic and
// both. A font of one of those families made later, of any size, takes the
// face matched here and never asks fontconfig, which crashes where memory
// runs out in the middle of a lookup. A frame in a window calls it when it
// opens, before anything is drawn. Throws std::bad_alloc when there is not
// room.
void prepareFontFaces();

// A font resolved through fontconfig ("Arial" gives the metric-compatible
// Liberation Sans when that is what fontconfig maps it to). Any text can be
// drawn and measured: what cairo would refuse (invalid UTF-8,
// noncharacters) shows as U+FFFD, since a refused text would leave the font
// and the context it was drawn in in an error state that draws nothing.
//
// Each family, weight and slant is matched once in the process, with room
// to spare, and its face kept for every size. A face or font cairo put in an
// error state (FreeType could not open the face's file where memory ran
// out) draws and measures nothing; each use makes it again until it works.
class CachedFace;

class Font : public IPlatformFont {
public:
    // Throws std::bad_alloc when its face is not matched yet and there is
    // not room to match it.
    Font(const UTF8String& name, CCoord size, std::int32_t style);
    ~Font() noexcept override;

    double getAscent() const override { return metrics().ascent; }
    double getDescent() const override { return metrics().descent; }
    double getLeading() const override { return metrics().leading; }
    double getCapHeight() const override { return metrics().capHeight; }
    void drawString(CDrawContext* context, UTF8StringPtr string, const CPoint& point,
                    bool antialias = true) const override;
    CCoord getStringWidth(CDrawContext* context, UTF8StringPtr string, bool antialias = true) const override;

    // The family fontconfig chose.
    const std::string& getFamily() const { return family; }

private:
    struct Metrics {
        double ascent = 0.;
        double descent = 0.;
        double leading = 0.;
        double capHeight = 0.;
    };

    cairo_scaled_font_t* createScaledFont() const;
    // The scaled font, made anew when the one held has reported an error
    // (cairo keeps such a font in that state for good), from the face made
    // anew first when that is in an error state too; the metrics are taken
    // from a font made anew that works.
    cairo_scaled_font_t* usableScaledFont() const;
    // All zero while no working font could be made.
    const Metrics& metrics() const;

    CachedFace* cached; // lives as long as the process
    mutable cairo_font_face_t* face = nullptr;
    mutable cairo_scaled_font_t* scaledFont = nullptr;
    std::string family;
    double size;
    std::int32_t style;
    mutable Metrics measured;
};

} // namespace VSTGUI::Cairo
