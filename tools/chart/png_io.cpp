#include "chart/png_io.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <vector>

#include "chart/colour_chart.h"

namespace hv1::chart {

namespace {

// Frees libpng's state however the read or write ends.
class png_image_guard {
public:
    png_image_guard()
    {
        std::memset(&record, 0, sizeof record);
        record.version = PNG_IMAGE_VERSION;
    }
    ~png_image_guard() { png_image_free(&record); }
    png_image_guard(const png_image_guard&) = delete;
    png_image_guard& operator=(const png_image_guard&) = delete;

    png_image record;
};

constexpr std::uint64_t png_max_edge = 0x7fffffff; // the format's limit

} // namespace

std::uint8_t to_8bit(float value) noexcept
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

bool write_png(const image& picture, const std::string& path, std::string& error)
{
    if (picture.format > image_format_rgba_float || picture.data == nullptr) {
        error = "cannot write " + path + ": no picture in a known pixel format";
        return false;
    }
    if (picture.width == 0 || picture.height == 0 || picture.width > png_max_edge || picture.height > png_max_edge) {
        error = "cannot write " + path + ": a PNG cannot hold a picture of this size";
        return false;
    }

    const std::size_t pixel_bytes = bytes_per_pixel(picture.format);
    std::vector<std::uint8_t> rgba(picture.width * picture.height * 4);
    std::uint8_t* out = rgba.data();
    for (std::uint64_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.row(y);
        for (std::uint64_t x = 0; x < picture.width; ++x, in += pixel_bytes, out += 4) {
            const argb_float pixel = read_pixel(picture.format, in);
            out[0] = to_8bit(pixel.r);
            out[1] = to_8bit(pixel.g);
            out[2] = to_8bit(pixel.b);
            out[3] = to_8bit(pixel.a);
        }
    }

    png_image_guard png;
    png.record.width = static_cast<png_uint_32>(picture.width);
    png.record.height = static_cast<png_uint_32>(picture.height);
    png.record.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&png.record, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        error = "cannot write " + path + ": " + png.record.message;
        return false;
    }
    return true;
}

std::shared_ptr<image> read_png(const std::string& path, std::string& error)
{
    png_image_guard png;
    if (png_image_begin_read_from_file(&png.record, path.c_str()) == 0) {
        error = "cannot read " + path + ": " + png.record.message;
        return nullptr;
    }
    png.record.format = PNG_FORMAT_RGBA;
    // libpng reads at most 4 GiB into one buffer; saying so here keeps a
    // hostile header from asking for more before libpng checks.
    const std::uint64_t size = std::uint64_t{png.record.width} * png.record.height * 4;
    if (size > std::numeric_limits<png_uint_32>::max()) {
        error = "cannot read " + path + ": the picture is too large";
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(size);
    if (png_image_finish_read(&png.record, nullptr, rgba.data(), 0, nullptr) == 0) {
        error = "cannot read " + path + ": " + png.record.message;
        return nullptr;
    }

    auto frame = make_argb_float_image(png.record.width, png.record.height);
    const std::uint8_t* in = rgba.data();
    for (std::uint64_t y = 0; y < frame->height; ++y) {
        std::uint8_t* row = frame->row(y);
        for (std::uint64_t x = 0; x < frame->width; ++x, in += 4) {
            const argb_float pixel{in[3] / 255.0f, in[0] / 255.0f, in[1] / 255.0f, in[2] / 255.0f};
            std::memcpy(row + x * sizeof pixel, &pixel, sizeof pixel);
        }
    }
    return frame;
}

} // namespace hv1::chart
