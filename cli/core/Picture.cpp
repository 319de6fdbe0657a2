/*
 * Holds pictures of 32-bit pixels in memory, refuses sizes beyond the pixel limit and encodes
 * pictures as PNG. NewPicture checks the size before the constructor allocates anything, so the
 * constructor itself relies on a positive size within the limit. SavePng first encodes the whole
 * picture into memory, through libpng callbacks that share one PngOutput. It creates the
 * ReplacingFile only when the encoding has succeeded.
 */
#include "cli/core/Picture.h"

#include "files/ReplacingFile.h"

#include <png.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

using namespace gdf::files;
using namespace gdf::text;

namespace gdf::cli {

namespace {

// libpng reports errors by a long jump; C++ exceptions must not cross its frames, so they
// stop here and travel on once libpng has returned.
struct PngOutput {
    std::vector<uint8_t> Bytes;
    std::exception_ptr Error;
    std::string Message;
    std::string Warning; // libpng often gives the reason as a warning before its error
};

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->Bytes.insert(out->Bytes.end(), data, data + length);
    } catch (...) {
        out->Error = std::current_exception();
        failed = true;
    }
    // png_error does not return: it reaches OnError, which jumps back into Encode. It is called
    // after the catch block has ended, because a jump out of the handler would leave the caught
    // exception unfinished.
    if (failed) {
        png_error(png, "out of memory");
    }
}

// There is nothing to flush, but the function must exist: in place of a null pointer libpng would
// use its own stdio flush, which takes the I/O pointer for a FILE.
void Flush(png_structp) {}

// The message is copied before the jump, since libpng may have built it in a frame that the jump
// leaves.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
    out->Message = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    static_cast<PngOutput*>(png_get_error_ptr(png))->Warning = message;
}

// Nothing with a destructor lives in this frame, which libpng's long jump may leave.
bool Encode(png_structp png, png_infop info, const TPicture& picture, png_bytep row) {
    // Gives 0 when called directly and 1 after OnError's jump, so an error in a libpng call below
    // comes back here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // libpng refuses pictures over 1,000,000 pixels wide or high unless told otherwise; the
    // format itself holds up to 2^31 - 1.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height(); ++y) {
        // Repacks one line from 32-bit pixels to three bytes each, dropping the top byte:
        // 0xFF112233 becomes 11 22 33. The row buffer belongs to SavePng, so it is still freed
        // after a jump.
        const TRgb* line = picture.Line(y);
        for (int x = 0; x < picture.Width(); ++x) {
            row[3 * x] = png_byte(RedOf(line[x]));
            row[3 * x + 1] = png_byte(GreenOf(line[x]));
            row[3 * x + 2] = png_byte(BlueOf(line[x]));
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

TPicture::TPicture(int width, int height, TRgb fill) {
    // Widening before the multiplication keeps the product out of int range trouble. FPixels
    // points into FData, whose buffer must therefore stay the same from here on.
    FData.assign(size_t(width) * size_t(height), fill);
    FPixels = TPixels{reinterpret_cast<uint8_t*>(FData.data()), width, height, ptrdiff_t(width) * 4,
                      TPixelFormat::pf32bit};
}

void CheckPictureSize(int64_t width, int64_t height) {
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("nothing to draw: the picture would be " + size + " pixels");
    }
    // Dividing avoids the overflow that width * height could have. With a height of 1000 the limit
    // of 134217728 allows a width of up to 134217.
    if (width > MaxPicturePixels / height) {
        throw std::runtime_error("the picture would be " + size + " pixels, more than " +
                                 std::to_string(MaxPicturePixels) + " in all");
    }
}

TPicture NewPicture(int64_t width, int64_t height, TRgb fill) {
    CheckPictureSize(width, height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    try {
        // The casts lose nothing: a size that passed the check has neither side above 2^27.
        return TPicture(static_cast<int>(width), static_cast<int>(height), fill);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("not enough memory for a picture of " + size + " pixels");
    }
}

void SavePng(const TPicture& picture, const gdf::files::OutputFile& output) {
    PngOutput out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(picture.Width()) * 3);
    bool encoded = false;
    if (info != nullptr) {
        png_set_write_fn(png, &out, AppendBytes, Flush);
        encoded = Encode(png, info, picture, row.data());
    }
    // Runs before any of the throws below, so the libpng structures are freed on success and on
    // failure; a null png is accepted.
    png_destroy_write_struct(&png, &info);
    // An exception kept by AppendBytes goes first, as it is the real cause of the error that
    // libpng then reported.
    if (out.Error) {
        std::rethrow_exception(out.Error);
    }
    // Message is still empty when a libpng structure could not be created without an error being
    // reported, hence the fallback text.
    if (!encoded) {
        const std::string reason =
            "PNG encoding failed: " + (out.Message.empty() ? "out of memory" : out.Message) +
            (out.Warning.empty() ? "" : " (" + out.Warning + ")");
        if (output.IsStandardOutput()) {
            throw EWriteError("Cannot write to the standard output. " + reason,
                              "write to the standard output", "", reason);
        }
        throw EWriteError("Cannot write file \"" + output.Name() + "\". " + reason, "write",
                          output.Name(), reason);
    }
    ReplacingFile file(output);
    file.ExpectSize(out.Bytes.size());
    file.Write(out.Bytes);
    file.Commit();
}

} // namespace gdf::cli
