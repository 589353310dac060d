// Draws the editor's images as PNG files:
//
//   velmora_editor_art_gen <output folder> <file name>...
//
// The file names must be exactly those of the catalogue, in its order (CMake
// passes them so that it knows the outputs). The drawing depends on nothing
// but this program, so every run writes the same pictures.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "editor_art/canvas.h"
#include "editor_art/catalogue.h"
#include "whole_file/whole_file.h"

namespace {

using hv1::editor_art::art_image;

cairo_status_t append_to_memory(void* closure, const unsigned char* data, unsigned int length)
{
    auto* png = static_cast<std::vector<std::uint8_t>*>(closure);
    try {
        png->insert(png->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// The image drawn and encoded as a PNG; empty when it could not be.
std::vector<std::uint8_t> draw_png(const art_image& image)
{
    const int w = static_cast<int>(std::lround(image.width * image.scale));
    const int h = static_cast<int>(std::lround(image.height * image.scale));
    const hv1::editor_art::surface_ptr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)};
    bool drawn = false;
    {
        const hv1::editor_art::context_ptr cr{cairo_create(surface.get())};
        cairo_scale(cr.get(), image.scale, image.scale);
        image.draw({cr.get(), image.width, image.height, image.scale});
        drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    }
    std::vector<std::uint8_t> png;
    if (!drawn || cairo_surface_write_to_png_stream(surface.get(), append_to_memory, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    return png;
}

} // namespace

int main(int argc, char** argv)
{
    const auto images = hv1::editor_art::catalogue();
    const std::vector<std::string_view> names(argv + std::min(argc, 2), argv + argc);
    if (argc < 2 || !std::ranges::equal(names, images, {}, {}, &art_image::name)) {
        std::fprintf(stderr, "usage: %s <output folder> followed by the %zu editor image names in catalogue order\n",
                     argv[0], images.size());
        return 2;
    }
    const std::string folder = argv[1];
    int status = 0;
    for (const art_image& image : images) {
        const std::string path = folder + "/" + std::string(image.name);
        const std::vector<std::uint8_t> png = draw_png(image);
        std::string error;
        if (png.empty()) {
            std::fprintf(stderr, "cannot draw %s\n", path.c_str());
            status = 1;
        } else if (!hv1::tools::write_whole_file(path, png, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    // Leaves no cached cairo state behind for leak checkers.
    cairo_debug_reset_static_data();
    return status;
}
