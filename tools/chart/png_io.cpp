/*
 * Converts between the tools' frames and PNG files through libpng, in two ways. The first pair
 * uses libpng's simplified png_image API: write_png turns any known pixel format into packed 8-bit
 * RGBA with to_8bit, and read_png asks libpng for 8-bit RGBA and spreads it into a new float ARGB
 * frame. The second group drives libpng's low-level API under setjmp, keeping 8- or 16-bit samples
 * as stored, and routes libpng's errors through on_png_error into a png_failure buffer. Both paths
 * encode into memory and hand the bytes to write_whole_file, and both turn any libpng message
 * mentioning memory into std::bad_alloc.
 */
#include "chart/png_io.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "chart/colour_chart.h"
#include "whole_file/whole_file.h"

namespace hv1::chart {

namespace {

// Frees libpng's state however the read or write ends.
class png_image_guard {
public:
    // The record must be zeroed with its version set before any png_image call; the destructor
    // then frees whatever libpng attached to it, on every return path.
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

// libpng says so in its message when its memory ran out ("Out of memory",
// "insufficient memory"): that is the program's memory, thrown as such.
void throw_if_memory(const char* message)
{
    // A lower-cased copy is searched, so "Out of memory" and "insufficient memory" both match; any
    // other message mentioning memory also throws.
    std::string text(message);
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.find("memory") != std::string::npos)
        throw std::bad_alloc();
}

} // namespace

std::uint8_t to_8bit(float value) noexcept
{
    // Written as !(value > 0) so that NaN and negatives both take this branch.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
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

    // The frame's pixels are read through read_pixel, so every format and byte layout is handled
    // by the same loop; row(y) supplies each row's start.
    const std::size_t pixel_bytes = bytes_per_pixel(picture.format);
    // Packed 8-bit RGBA, top row first, the layout PNG_FORMAT_RGBA with a row stride of 0 expects
    // below.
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

    // Encoded in memory first: the file is then written in one piece.
    png_image_guard png;
    png.record.width = static_cast<png_uint_32>(picture.width);
    png.record.height = static_cast<png_uint_32>(picture.height);
    png.record.format = PNG_FORMAT_RGBA;
    // An upper bound for the encoded size; png_image_write_to_memory overwrites `size` with the
    // bytes actually used, and the vector is trimmed to it after success.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.record);
    std::vector<std::uint8_t> encoded(size);
    // The zeros ask for no 8-bit conversion of the input and packed rows; there is no colour map.
    if (png_image_write_to_memory(&png.record, encoded.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw_if_memory(png.record.message);
        error = "cannot write " + path + ": " + png.record.message;
        return false;
    }
    encoded.resize(size);
    return tools::write_whole_file(path, encoded, error);
}

std::shared_ptr<image> read_png(const std::string& path, std::string& error)
{
    png_image_guard png;
    // Reads only the header, filling width and height; the pixels come with png_image_finish_read.
    if (png_image_begin_read_from_file(&png.record, path.c_str()) == 0) {
        throw_if_memory(png.record.message);
        error = "cannot read " + path + ": " + png.record.message;
        return nullptr;
    }
    // Setting the format after the header makes libpng convert every kind of PNG to 8-bit RGBA on
    // the finishing read.
    png.record.format = PNG_FORMAT_RGBA;
    // libpng reads at most 4 GiB into one buffer; saying so here keeps a
    // hostile header from asking for more before libpng checks.
    const std::uint64_t size = std::uint64_t{png.record.width} * png.record.height * 4;
    if (size > std::numeric_limits<png_uint_32>::max()) {
        error = "cannot read " + path + ": the picture is too large";
        return nullptr;
    }
    // Only reached once width × height × 4 fits in 32 bits.
    std::vector<std::uint8_t> rgba(size);
    if (png_image_finish_read(&png.record, nullptr, rgba.data(), 0, nullptr) == 0) {
        throw_if_memory(png.record.message);
        error = "cannot read " + path + ": " + png.record.message;
        return nullptr;
    }

    // The brace order of `pixel` below puts alpha (in[3]) first, followed by red, green and blue,
    // each code / 255; the pixel is copied in whole by memcpy at x × sizeof pixel along the row.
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

// ---- samples as stored ----------------------------------------------------------

namespace hv1::chart {

namespace {

// libpng reports errors by longjmp; the functions that call setjmp below hold
// no object with a destructor, and everything they fill belongs to the caller.
struct png_failure {
    // Starts empty: an empty message after a failure means libpng never called on_png_error, which
    // the callers take as its structures not having been made.
    char message[256] = "";
};

// The error pointer is the caller's png_failure; snprintf truncates long messages to 255
// characters, and png_longjmp returns control to the setjmp in read_samples or write_samples.
void on_png_error(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<png_failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; they never stop a read or a write.
void on_png_warning(png_structp, png_const_charp) {}

class file_handle {
public:
    // A failed fopen leaves a null handle, which the caller checks while errno still describes the
    // failure.
    file_handle(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
    ~file_handle()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    file_handle(const file_handle&) = delete;
    file_handle& operator=(const file_handle&) = delete;
    std::FILE* get() const noexcept { return file_; }

private:
    std::FILE* file_;
};

// The largest decoded picture read_samples accepts: 4 GiB of samples.
constexpr std::uint64_t max_sample_bytes = std::uint64_t{1} << 32;

bool read_samples(png_structp png, png_infop info, std::FILE* file, png_samples& picture,
                  std::vector<png_bytep>& rows, std::string& error)
{
    // Nonzero only when on_png_error jumps back here; `error` is then left empty and the caller
    // reports failure.message instead.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    // Expands palettes, grey below 8 bits and a tRNS chunk into 8-bit samples with alpha; 16-bit
    // files stay 16-bit.
    png_set_expand(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Files with a tRNS chunk already gain alpha from png_set_expand, so only those without get a
    // filler, 0xffff (opaque, truncated to 0xff at 8 bits) after blue.
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
    if (depth == 16)
        png_set_swap(png); // the file is big-endian
    // Makes png_read_image deliver whole deinterlaced rows for Adam7 files.
    png_set_interlace_handling(png);
    // Applies the transformations, so the depth and row size read below describe the output rather
    // than the file.
    png_read_update_info(png, info);

    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.bit_depth = png_get_bit_depth(png, info);
    // Four channels of one or two bytes: a 100-pixel-wide 16-bit row is 100 × 4 × 2 = 800 bytes. A
    // libpng row size that differs means the output is not the RGBA layout this code fills.
    const std::uint64_t row_bytes = std::uint64_t{picture.width} * 4 * (picture.bit_depth == 16 ? 2 : 1);
    if (png_get_rowbytes(png, info) != row_bytes || row_bytes * picture.height > max_sample_bytes) {
        error = "the picture is too large or of an unexpected layout";
        return false;
    }
    picture.bytes.resize(row_bytes * picture.height);
    // The row pointers live in the caller's vector, so a longjmp from png_read_image skips no
    // destructor.
    rows.resize(picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        rows[y] = picture.bytes.data() + y * row_bytes;
    png_read_image(png, rows.data());
    // Reads the chunks after the image data, so a damaged end of file still fails here.
    png_read_end(png, nullptr);
    return true;
}

// libpng's output callback: no exception may cross libpng, so a failed
// allocation becomes libpng's own error (a longjmp, once nothing here holds
// anything to destroy).
void append_to_memory(png_structp png, png_bytep data, png_size_t size)
{
    auto* encoded = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        encoded->insert(encoded->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory");
}

// Output goes to memory, so there is nothing to flush.
void flush_nothing(png_structp) {}

bool write_samples(png_structp png, png_infop info, std::vector<std::uint8_t>& encoded, const png_samples& picture,
                   std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &encoded, append_to_memory, flush_nothing);
    // The samples are always written as 8- or 16-bit RGBA without interlacing, with libpng's
    // default compression and filtering.
    png_set_IHDR(png, info, picture.width, picture.height, picture.bit_depth, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (picture.bit_depth == 16)
        png_set_swap(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool read_png_samples(const std::string& path, png_samples& picture, std::string& error)
{
    // Closed by the handle on every return below, after libpng is done with it.
    const file_handle file(path, "rb");
    if (file.get() == nullptr) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // Checking the signature first gives a plain "not a PNG file" for anything else;
    // png_set_sig_bytes below tells libpng these 8 bytes are already consumed.
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = "cannot read " + path + ": not a PNG file";
        return false;
    }
    png_failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    std::string layout_error;
    bool ok = false;
    if (info != nullptr) {
        png_set_sig_bytes(png, sizeof signature);
        ok = read_samples(png, info, file.get(), picture, rows, layout_error);
    }
    // Recorded before png_destroy_read_struct, which resets png and info.
    const bool made = info != nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    // A failure with no layout error and no libpng message means libpng ran out of memory before
    // reporting anything.
    if (!ok && layout_error.empty() && (!made || failure.message[0] == 0))
        throw std::bad_alloc(); // libpng's structures could not be made
    if (!ok) {
        throw_if_memory(failure.message);
        error = "cannot read " + path + ": " + (!layout_error.empty() ? layout_error : failure.message);
        // Clears any width, height or samples left by a failed read.
        picture = {};
    }
    return ok;
}

bool encode_png_samples(const png_samples& picture, const std::string& path, std::vector<std::uint8_t>& encoded,
                        std::string& error)
{
    // The expected packed size, as in read_samples: for example 2 × 1 pixels at 16 bits must hold
    // 2 × 4 × 2 = 16 bytes.
    const std::uint64_t row_bytes = std::uint64_t{picture.width} * 4 * (picture.bit_depth == 16 ? 2 : 1);
    if ((picture.bit_depth != 8 && picture.bit_depth != 16) || picture.width == 0 || picture.height == 0 ||
        picture.width > png_max_edge || picture.height > png_max_edge || picture.bytes.size() != row_bytes * picture.height) {
        error = "cannot write " + path + ": the samples do not make a picture";
        return false;
    }
    std::vector<png_bytep> rows(picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.bytes.data() + y * row_bytes);
    // Cleared so the result holds only this encoding; the reservation is a first guess, and
    // append_to_memory still grows the vector as needed.
    encoded.clear();
    encoded.reserve(picture.bytes.size() / 2);
    png_failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool ok = info != nullptr && write_samples(png, info, encoded, picture, rows);
    const bool made = info != nullptr;
    png_destroy_write_struct(&png, &info);
    if (!ok && (!made || failure.message[0] == 0))
        throw std::bad_alloc(); // libpng's structures could not be made
    if (!ok) {
        throw_if_memory(failure.message);
        error = "cannot write " + path + ": " + failure.message;
        return false;
    }
    return true;
}

bool write_png_samples(const png_samples& picture, const std::string& path, std::string& error)
{
    // Encoded in memory first: the file is then written in one piece.
    std::vector<std::uint8_t> encoded;
    // The file is only touched when encoding succeeded.
    return encode_png_samples(picture, path, encoded, error) && tools::write_whole_file(path, encoded, error);
}

} // namespace hv1::chart
