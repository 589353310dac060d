#include "gui/linux/cairo_bitmap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "shared/linux/address_room.h"

namespace VSTGUI::Cairo {

namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// cairo's stream callbacks run inside cairo and libpng, which no exception
// may cross: they answer with a status.
// The bytes of a PNG decoded as 32-bit pixels, from the size in its header;
// none when the data does not begin like a PNG.
std::optional<std::size_t> decoded_png_bytes(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24 || std::memcmp(data, signature, sizeof signature) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto big_endian = [data](std::size_t at) {
        return (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) | (std::size_t{data[at + 2]} << 8) |
               std::size_t{data[at + 3]};
    };
    const std::size_t width = big_endian(16);
    const std::size_t height = big_endian(20);
    // Beyond cairo's limit for image surfaces the file is refused for its size.
    if (width > 32767 || height > 32767)
        return std::nullopt;
    return width * height * 4;
}

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length) noexcept
{
    auto* reader = static_cast<MemoryReader*>(closure);
    if (reader->size - reader->position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeToVector(void* closure, const unsigned char* data, unsigned int length) noexcept
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceReleaser {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
// A surface of ours until a Bitmap takes it over.
using SurfaceHold = std::unique_ptr<cairo_surface_t, SurfaceReleaser>;

// The byte order of cairo's native-endian 0xAARRGGBB words.
constexpr IPlatformBitmapPixelAccess::PixelFormat nativeFormat =
    std::endian::native == std::endian::little ? IPlatformBitmapPixelAccess::kBGRA
                                               : IPlatformBitmapPixelAccess::kARGB;
constexpr int alphaByte = std::endian::native == std::endian::little ? 3 : 0;

void unpremultiply(std::uint8_t* data, int width, int height, int stride)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            const unsigned a = p[alphaByte];
            if (a == 0 || a == 255)
                continue;
            for (int c = 0; c < 4; ++c)
                if (c != alphaByte)
                    p[c] = static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
    }
}

void premultiply(std::uint8_t* data, int width, int height, int stride)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            const unsigned a = p[alphaByte];
            if (a == 255)
                continue;
            for (int c = 0; c < 4; ++c)
                if (c != alphaByte)
                    p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
        }
    }
}

// Locked pixels; straight alpha goes back to premultiplied on release.
class PixelAccess : public IPlatformBitmapPixelAccess {
public:
    PixelAccess(SharedPointer<Bitmap> bitmap, bool premultiplied) : bitmap(std::move(bitmap)), premultiplied(premultiplied)
    {
        cairo_surface_t* surface = this->bitmap->getSurface();
        cairo_surface_flush(surface);
        if (!premultiplied)
            unpremultiply(getAddress(), cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                          cairo_image_surface_get_stride(surface));
    }
    ~PixelAccess() noexcept override
    {
        cairo_surface_t* surface = bitmap->getSurface();
        if (!premultiplied)
            premultiply(getAddress(), cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                        cairo_image_surface_get_stride(surface));
        cairo_surface_mark_dirty(surface);
    }

    std::uint8_t* getAddress() const override { return cairo_image_surface_get_data(bitmap->getSurface()); }
    std::uint32_t getBytesPerRow() const override
    {
        return static_cast<std::uint32_t>(cairo_image_surface_get_stride(bitmap->getSurface()));
    }
    PixelFormat getPixelFormat() const override { return nativeFormat; }

private:
    SharedPointer<Bitmap> bitmap;
    bool premultiplied;
};

} // namespace

Bitmap::Bitmap(cairo_surface_t* surface) : surface(surface) {}

Bitmap::~Bitmap() noexcept
{
    cairo_surface_destroy(surface);
}

SharedPointer<Bitmap> Bitmap::create(const CPoint& size)
{
    const double width = std::floor(size.x + 0.5);
    const double height = std::floor(size.y + 0.5);
    // cairo's own limit for image surfaces.
    if (!(width >= 1. && height >= 1. && width <= 32767. && height <= 32767.))
        return nullptr;
    SurfaceHold surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    auto bitmap = makeOwned<Bitmap>(surface.get());
    surface.release();
    return bitmap;
}

SharedPointer<Bitmap> Bitmap::createFromPNG(const void* data, std::uint32_t size)
{
    if (!data || size == 0)
        return nullptr;
    MemoryReader reader{static_cast<const std::uint8_t*>(data), size};
    SurfaceHold decoded(cairo_image_surface_create_from_png_stream(&readFromMemory, &reader));
    if (const cairo_status_t status = cairo_surface_status(decoded.get()); status != CAIRO_STATUS_SUCCESS) {
        // cairo says it ran out of memory also for some damaged files: a
        // picture for which there is room was damaged, one for which there
        // is none is out of memory (and not an image the editor goes without).
        if (status == CAIRO_STATUS_NO_MEMORY)
            if (const std::optional<std::size_t> bytes = decoded_png_bytes(reader.data, reader.size))
                hv1::ensure_room(2 * *bytes + (std::size_t{1} << 20));
        return nullptr;
    }
    const int width = cairo_image_surface_get_width(decoded.get());
    const int height = cairo_image_surface_get_height(decoded.get());
    if (width < 1 || height < 1)
        return nullptr;
    if (cairo_image_surface_get_format(decoded.get()) == CAIRO_FORMAT_ARGB32) {
        auto bitmap = makeOwned<Bitmap>(decoded.get());
        decoded.release();
        return bitmap;
    }
    // Every bitmap is ARGB32, whatever the PNG held (grey, RGB, ...).
    auto bitmap = create(CPoint(width, height));
    if (!bitmap)
        return nullptr;
    cairo_t* cr = cairo_create(bitmap->getSurface());
    cairo_set_source_surface(cr, decoded.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(bitmap->getSurface());
    // A copy cut short is no picture.
    if (!painted || cairo_surface_status(bitmap->getSurface()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return bitmap;
}

std::vector<std::uint8_t> Bitmap::encodePNG() const
{
    std::vector<std::uint8_t> out;
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &writeToVector, &out);
    // Out of memory (ours in writeToVector, or cairo's or libpng's) goes on
    // as the exception it is, now that cairo has returned.
    if (status == CAIRO_STATUS_NO_MEMORY)
        throw std::bad_alloc();
    if (status != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

bool Bitmap::renew()
{
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return false;
    SurfaceHold fresh(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                 cairo_image_surface_get_height(surface)));
    if (cairo_surface_status(fresh.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_destroy(std::exchange(surface, fresh.release()));
    return true;
}

CPoint Bitmap::getSize() const
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface)),
            static_cast<CCoord>(cairo_image_surface_get_height(surface))};
}

SharedPointer<IPlatformBitmapPixelAccess> Bitmap::lockPixels(bool alphaPremultiplied)
{
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(surface))
        return nullptr;
    return makeOwned<PixelAccess>(SharedPointer<Bitmap>(this), alphaPremultiplied);
}

} // namespace VSTGUI::Cairo
