#include "gui/linux/cairo_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "gui/cfont.h"
#include "gui/linux/cairo_context.h"
#include "shared/linux/address_room.h"
#include "shared/utf8.h"

namespace VSTGUI::Cairo {

namespace {

// fontconfig's answer for a family and style; null when it has none. Throws
// std::bad_alloc when fontconfig ran out of memory.
FcPattern* matchFont(const char* name, std::int32_t style)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        throw std::bad_alloc();
    if (name && *name)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBoldFace) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalicFace) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match && result == FcResultOutOfMemory)
        throw std::bad_alloc();
    return match;
}

std::string patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value)
        return reinterpret_cast<const char*>(value);
    return {};
}

// Unhinted metrics: widths scale exactly with the size and the zoom, and
// drawing places the glyphs where measuring said they would be.
cairo_font_options_t* unhintedOptions()
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    return options;
}

struct FaceKey {
    std::string name;
    bool bold;
    bool italic;
    auto operator<=>(const FaceKey&) const = default;
};

// What fontconfig answered for a family, weight and slant, and the face made
// from it; the fallback face (cairo's own lookup by name) where it matched
// nothing.
struct Match {
    FcPattern* pattern = nullptr; // null for the fallback
    cairo_font_face_t* face = nullptr;
    std::string family;
};

cairo_font_face_t* fallbackFace(const std::string& name, bool bold, bool italic)
{
    return cairo_toy_font_face_create(name.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// Throws std::bad_alloc when the match ran out of memory.
Match matchFace(const FaceKey& key)
{
    const std::int32_t style = (key.bold ? kBoldFace : 0) | (key.italic ? kItalicFace : 0);
    if (FcPattern* pattern = matchFont(key.name.c_str(), style)) {
        std::string family;
        try {
            family = patternString(pattern, FC_FAMILY);
        } catch (...) {
            FcPatternDestroy(pattern);
            throw;
        }
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
        const cairo_status_t status = cairo_font_face_status(face);
        if (status == CAIRO_STATUS_SUCCESS)
            return {pattern, face, std::move(family)};
        cairo_font_face_destroy(face);
        FcPatternDestroy(pattern);
        if (status == CAIRO_STATUS_NO_MEMORY)
            throw std::bad_alloc();
    }
    std::string family = key.name;
    cairo_font_face_t* face = fallbackFace(key.name, key.bold, key.italic);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        throw std::bad_alloc();
    }
    return {nullptr, face, std::move(family)};
}

} // namespace

// One face of the cache. cairo keeps a face in an error state for good, and
// every font made of it: FreeType failing to open the face's file where
// memory runs out marks it so. Such a face is made again from the match at
// its next use, which asks fontconfig nothing.
class CachedFace {
public:
    // Takes the references to pattern (null for a fallback face) and face.
    CachedFace(FcPattern* pattern, cairo_font_face_t* face, std::string family, bool bold, bool italic) noexcept
        : pattern(pattern), face_(face), family_(std::move(family)), bold(bold), italic(italic)
    {
    }
    CachedFace(const CachedFace&) = delete;
    CachedFace& operator=(const CachedFace&) = delete;
    ~CachedFace() noexcept
    {
        cairo_font_face_destroy(face_);
        if (pattern)
            FcPatternDestroy(pattern);
    }

    // The family fontconfig chose (the name asked for, for the fallback).
    const std::string& family() const { return family_; }

    // A reference to the face for the caller, made again first when the one
    // held is in an error state; one in an error state while it cannot be
    // made yet.
    cairo_font_face_t* face() noexcept
    {
        const std::lock_guard lock(mutex);
        if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face_);
            face_ = pattern ? cairo_ft_font_face_create_for_pattern(pattern) : fallbackFace(family_, bold, italic);
        }
        return cairo_font_face_reference(face_);
    }

private:
    std::mutex mutex;
    FcPattern* const pattern;
    cairo_font_face_t* face_;
    const std::string family_;
    const bool bold;
    const bool italic;
};

namespace {

// The faces fontconfig chose, by the family asked for, weight and slant,
// each matched once for the whole process: the face a match names serves
// every size. A face made from a match names its font file, so drawing and
// measuring with it never ask fontconfig again; the cache's reference keeps
// a fallback face (cairo's own lookup by name, where fontconfig matched
// nothing) resolved once too. Entries live as long as the process.
class FaceCache {
public:
    // Throws std::bad_alloc when there is no room to match, or the match
    // ran out of memory.
    CachedFace& find(const char* name, std::int32_t style)
    {
        FaceKey key{name ? name : "", (style & kBoldFace) != 0, (style & kItalicFace) != 0};
        const std::lock_guard lock(mutex);
        if (const auto found = faces.find(key); found != faces.end())
            return found->second;
        // fontconfig crashes where an allocation fails in the middle of a lookup.
        hv1::ensure_room(hv1::font_lookup_room);
        Match match = matchFace(key);
        try {
            const bool bold = key.bold;
            const bool italic = key.italic;
            return faces
                .try_emplace(std::move(key), match.pattern, match.face, std::move(match.family), bold, italic)
                .first->second;
        } catch (...) {
            cairo_font_face_destroy(match.face);
            if (match.pattern)
                FcPatternDestroy(match.pattern);
            throw;
        }
    }

private:
    std::mutex mutex;
    std::map<FaceKey, CachedFace> faces;
};

FaceCache& faceCache()
{
    static FaceCache cache;
    return cache;
}

} // namespace

void prepareFontFaces()
{
    const CFontRef shared[] = {kSystemFont,      kNormalFontVeryBig, kNormalFontBig,       kNormalFont,
                               kNormalFontSmall, kNormalFontSmaller, kNormalFontVerySmall, kSymbolFont};
    constexpr std::int32_t styles[] = {kNormalFace, kBoldFace, kItalicFace, kBoldFace | kItalicFace};
    for (const CFontRef font : shared)
        for (const std::int32_t style : styles)
            faceCache().find(font->getName(), style);
}

Font::Font(const UTF8String& name, CCoord size, std::int32_t style)
    : cached(&faceCache().find(name, style)), size(size > 0. ? size : 12.), style(style)
{
    family = cached->family();
    face = cached->face();
    usableScaledFont();
}

Font::~Font() noexcept
{
    cairo_scaled_font_destroy(scaledFont);
    cairo_font_face_destroy(face);
}

cairo_scaled_font_t* Font::createScaledFont() const
{
    cairo_matrix_t fontMatrix;
    cairo_matrix_t ctm;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = unhintedOptions();
    cairo_scaled_font_t* created = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    return created;
}

cairo_scaled_font_t* Font::usableScaledFont() const
{
    if (scaledFont != nullptr && cairo_scaled_font_status(scaledFont) == CAIRO_STATUS_SUCCESS)
        return scaledFont;
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = cached->face();
    }
    // cairo's font cache drops a font in an error state, so this one is new.
    cairo_scaled_font_destroy(scaledFont);
    scaledFont = createScaledFont();
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaledFont, &extents);
    cairo_text_extents_t capital;
    cairo_scaled_font_text_extents(scaledFont, "H", &capital);
    // Measuring may have put it in an error state too.
    if (cairo_scaled_font_status(scaledFont) == CAIRO_STATUS_SUCCESS)
        measured = {extents.ascent, extents.descent, std::max(0., extents.height - extents.ascent - extents.descent),
                    -capital.y_bearing};
    return scaledFont;
}

const Font::Metrics& Font::metrics() const
{
    usableScaledFont();
    return measured;
}

void Font::drawString(CDrawContext* context, UTF8StringPtr string, const CPoint& point, bool antialias) const
{
    auto* cairoContext = dynamic_cast<Context*>(context);
    if (!cairoContext || !string || !*string)
        return;
    const std::string shown = hv1::utf8_displayable(string);
    cairoContext->drawInCurrentState([&](cairo_t* cr) {
        cairo_set_scaled_font(cr, usableScaledFont());
        cairo_font_options_t* options = unhintedOptions();
        cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairoContext->setSourceColor(context->getFontColor());
        cairo_move_to(cr, point.x, point.y);
        cairo_show_text(cr, shown.c_str());
        if (style & (kUnderlineFace | kStrikethroughFace)) {
            const double width = getStringWidth(context, shown.c_str(), antialias);
            const double thickness = std::max(1., size / 14.);
            cairo_set_line_width(cr, thickness);
            if (style & kUnderlineFace) {
                cairo_move_to(cr, point.x, point.y + thickness * 1.5);
                cairo_rel_line_to(cr, width, 0.);
            }
            if (style & kStrikethroughFace) {
                cairo_move_to(cr, point.x, point.y - measured.capHeight / 2.);
                cairo_rel_line_to(cr, width, 0.);
            }
            cairo_stroke(cr);
        }
    });
}

CCoord Font::getStringWidth(CDrawContext* /*context*/, UTF8StringPtr string, bool /*antialias*/) const
{
    if (!string || !*string)
        return 0.;
    const std::string shown = hv1::utf8_displayable(string);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(usableScaledFont(), shown.c_str(), &extents);
    return extents.x_advance;
}

} // namespace VSTGUI::Cairo
