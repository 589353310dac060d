/*
 * Builds a float ARGB contact sheet of equally sized tiles, each under a text label. compose_sheet
 * sizes the sheet from the tile count and column count, fills it with a dark grey, copies each
 * tile into its cell with copy_tile and records where each label's baseline starts. Only after
 * every tile is placed does draw_labels render all labels at once into a one-byte cairo coverage
 * mask and blend a light grey into the sheet by it.
 */
#include "look_sheet/sheet.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "chart/colour_chart.h"

namespace hv1::look_sheet {

namespace {

// Pixels between cells and around the sheet's border.
constexpr std::uint64_t gap = 8;
constexpr std::uint64_t label_height = 24;
constexpr double label_font_size = 15;
// Grey level of the background's red, green and blue, with alpha 1.
constexpr float sheet_level = 0.2f;
constexpr float text_level = 0.95f;

struct surface_deleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_deleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Converts each tile pixel from its own format to argb_float; the caller's layout keeps the tile
// inside the sheet.
void copy_tile(image& sheet, const image& tile, std::uint64_t left, std::uint64_t top)
{
    const std::size_t tile_bytes = bytes_per_pixel(tile.format);
    for (std::uint64_t y = 0; y < tile.height; ++y) {
        const std::uint8_t* in = tile.row(y);
        std::uint8_t* out = sheet.row(top + y) + left * sizeof(argb_float);
        for (std::uint64_t x = 0; x < tile.width; ++x, in += tile_bytes, out += sizeof(argb_float)) {
            const argb_float pixel = read_pixel(tile.format, in);
            std::memcpy(out, &pixel, sizeof pixel);
        }
    }
}

// The coverage of the label texts, one byte a pixel of the sheet.
std::vector<unsigned char> label_coverage(int width, int height,
                                          const std::vector<std::pair<std::string, std::pair<double, double>>>& labels)
{
    // Cairo may pad rows past the width, so the buffer and draw_labels both step by this stride.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    {
        // The surface draws into the vector's memory, so the block destroys it before the vector
        // is returned.
        const std::unique_ptr<cairo_surface_t, surface_deleter> mask(
            cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, width, height, stride));
        const std::unique_ptr<cairo_t, context_deleter> cr(cairo_create(mask.get()));
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot draw the labels");
        cairo_select_font_face(cr.get(), "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr.get(), label_font_size);
        cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
        for (const auto& [text, origin] : labels) {
            // The point is the text's baseline start.
            cairo_move_to(cr.get(), origin.first, origin.second);
            cairo_show_text(cr.get(), text.c_str());
        }
        // Flush so every glyph has reached the buffer before it is read.
        cairo_surface_flush(mask.get());
    }
    // A one-shot tool: hand back the font caches so leak checkers see a
    // clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return coverage;
}

// Blends the text colour into the sheet by the labels' coverage.
void draw_labels(image& sheet, const std::vector<std::pair<std::string, std::pair<double, double>>>& labels)
{
    const auto width = static_cast<int>(sheet.width);
    const auto height = static_cast<int>(sheet.height);
    const std::vector<unsigned char> coverage_bytes = label_coverage(width, height, labels);
    const unsigned char* coverage = coverage_bytes.data();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    for (std::uint64_t y = 0; y < sheet.height; ++y) {
        auto* row = reinterpret_cast<argb_float*>(sheet.row(y));
        const unsigned char* alpha = coverage + static_cast<std::ptrdiff_t>(y) * stride;
        for (std::uint64_t x = 0; x < sheet.width; ++x) {
            // Uncovered pixels keep their exact background or tile value.
            if (alpha[x] == 0)
                continue;
            // Alpha stays as it is. Coverage 128 gives m ≈ 0.502, so a channel at 0.2 becomes 0.2
            // × 0.498 + 0.95 × 0.502 ≈ 0.577.
            const float m = alpha[x] / 255.0f;
            argb_float& p = row[x];
            p.r = p.r * (1.0f - m) + text_level * m;
            p.g = p.g * (1.0f - m) + text_level * m;
            p.b = p.b * (1.0f - m) + text_level * m;
        }
    }
}

} // namespace

std::shared_ptr<image> compose_sheet(const std::vector<sheet_tile>& tiles, std::size_t columns)
{
    // Zero columns would divide by zero in the row count below.
    if (tiles.empty() || columns == 0)
        throw std::invalid_argument("a sheet needs tiles and columns");
    const std::uint64_t tile_width = tiles.front().picture->width;
    const std::uint64_t tile_height = tiles.front().picture->height;
    // Fewer tiles than columns narrows the sheet: 3 tiles in 4 columns give 3 columns and 1 row.
    const std::uint64_t used_columns = std::min<std::uint64_t>(columns, tiles.size());
    // Rounds up: 5 tiles in 2 columns give 3 rows.
    const std::uint64_t rows = (tiles.size() + columns - 1) / columns;
    const std::uint64_t cell_height = label_height + tile_height;

    auto sheet = chart::make_argb_float_image(used_columns * tile_width + (used_columns + 1) * gap,
                                              rows * cell_height + (rows + 1) * gap);
    for (std::uint64_t y = 0; y < sheet->height; ++y) {
        auto* row = reinterpret_cast<argb_float*>(sheet->row(y));
        std::fill(row, row + sheet->width, argb_float{1.0f, sheet_level, sheet_level, sheet_level});
    }

    std::vector<std::pair<std::string, std::pair<double, double>>> labels;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const image& picture = *tiles[i].picture;
        // A mismatched tile throws and the partial sheet is dropped.
        if (picture.width != tile_width || picture.height != tile_height)
            throw std::invalid_argument("every tile of a sheet has the same size");
        // Tile i sits in column i % columns and row i / columns. With 2 columns, tile 5 is in
        // column 1, row 2.
        const std::uint64_t left = gap + (i % columns) * (tile_width + gap);
        const std::uint64_t top = gap + (i / columns) * (cell_height + gap);
        copy_tile(*sheet, picture, left, top + label_height);
        // The label baseline sits 7 pixels above the picture's top, 2 pixels in from its left
        // edge.
        labels.push_back({tiles[i].label, {static_cast<double>(left + 2), static_cast<double>(top + label_height - 7)}});
    }
    draw_labels(*sheet, labels);
    return sheet;
}

} // namespace hv1::look_sheet
