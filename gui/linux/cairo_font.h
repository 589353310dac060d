#pragma once

#include <cairo.h>

#include <string>

#include "gui/cstring.h"
#include "gui/platform/iplatformfont.h"

namespace VSTGUI::Cairo {

// A font resolved through fontconfig ("Arial" gives the metric-compatible
// Liberation Sans when that is what fontconfig maps it to). Any text can be
// drawn and measured: what cairo would refuse (invalid UTF-8,
// noncharacters) shows as U+FFFD, since a refused text would leave the font
// and the context it was drawn in in an error state that draws nothing.
class Font : public IPlatformFont {
public:
    Font(const UTF8String& name, CCoord size, std::int32_t style);
    ~Font() noexcept override;

    double getAscent() const override { return ascent; }
    double getDescent() const override { return descent; }
    double getLeading() const override { return leading; }
    double getCapHeight() const override { return capHeight; }
    void drawString(CDrawContext* context, UTF8StringPtr string, const CPoint& point,
                    bool antialias = true) const override;
    CCoord getStringWidth(CDrawContext* context, UTF8StringPtr string, bool antialias = true) const override;

    // The family fontconfig chose.
    const std::string& getFamily() const { return family; }

private:
    cairo_scaled_font_t* createScaledFont() const;
    // The scaled font, made anew when the one held has reported an error:
    // cairo keeps such a font in that state for good.
    cairo_scaled_font_t* usableScaledFont() const;

    cairo_font_face_t* face = nullptr;
    mutable cairo_scaled_font_t* scaledFont = nullptr;
    std::string family;
    double size;
    std::int32_t style;
    double ascent = 0.;
    double descent = 0.;
    double leading = 0.;
    double capHeight = 0.;
};

} // namespace VSTGUI::Cairo
