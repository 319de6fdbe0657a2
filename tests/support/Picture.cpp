/*
 * Turns PNG files into plain pixel vectors and answers simple questions about them. ReadPng owns
 * the file, the libpng structures and the buffers, and calls the two helpers in order: the header
 * step settles size and row format, then the row step fills a buffer of that size.
 */
#include "Picture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <ostream>

namespace {

// libpng reports errors with a long jump; nothing with a destructor lives in these frames.
bool ReadPngHeader(png_structp png, png_infop info, FILE* file, png_uint_32& w, png_uint_32& h) {
    // setjmp returns 0 at first; an error in a later libpng call comes back here with another
    // value and ends the function with false.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // Readers refuse more than 1,000,000 pixels a row unless told otherwise.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);
    // Palette, low-bit grey, 16-bit and alpha forms all become three bytes a pixel. The requests
    // must come before png_read_update_info, which works the new row size out from them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    // The caller allots 3 * w bytes a row, so any other row size must be refused before rows are
    // read into that buffer.
    return png_get_rowbytes(png, info) == 3 * size_t(w);
}

bool ReadPngRows(png_structp png, png_bytep rows, size_t rowBytes, png_uint_32 h) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, rows + y * rowBytes, nullptr);
    }
    return true;
}

} // namespace

Picture Picture::Copy(int x, int y, int w, int h) const {
    // Gray is carried over because operator== compares it along with the pixels.
    Picture part{w, h, Gray, {}};
    part.Pixels.reserve(size_t(w) * size_t(h));
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            part.Pixels.push_back(Pixel(column, row));
        }
    }
    return part;
}

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.Width << " x " << picture.Height << (picture.Gray ? " grey" : " RGB")
         << " picture with " << InkPixels(picture) << " pixels that are not white";
}

Picture ReadPng(const std::string& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), fclose);
    if (!file) {
        return {};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_uint_32 w = 0, h = 0;
    Picture picture;
    if (ReadPngHeader(png, info, file.get(), w, h)) {
        // The buffer lives here and not in ReadPngRows, where a long jump would skip its
        // destructor.
        std::vector<png_byte> rows(size_t(w) * 3 * h);
        // The picture is filled only after every row has been read, so a file that breaks off
        // halfway gives a null picture, not a partial one.
        if (ReadPngRows(png, rows.data(), size_t(w) * 3, h)) {
            picture.Width = int(w);
            picture.Height = int(h);
            picture.Pixels.reserve(size_t(w) * h);
            for (size_t at = 0; at < rows.size(); at += 3) {
                // Bytes 12 34 56 (hex) become 0xFF123456.
                picture.Pixels.push_back(0xFF000000u | uint32_t(rows[at]) << 16 |
                                         uint32_t(rows[at + 1]) << 8 | rows[at + 2]);
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

int InkPixels(const Picture& picture) {
    int count = 0;
    for (const uint32_t pixel : picture.Pixels) {
        // The mask leaves the top byte out of the comparison with white.
        count += (pixel & 0xFFFFFF) != 0xFFFFFF;
    }
    return count;
}

std::set<uint32_t> PixelValues(const Picture& picture) {
    return {picture.Pixels.begin(), picture.Pixels.end()};
}

std::vector<std::string> InkRows(const Picture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height; ++y) {
        std::string row;
        for (int x = 0; x < picture.Width; ++x) {
            // Only exact black gives '1'; a dark grey pixel gives '0' although InkPixels counts
            // it.
            row += picture.Pixel(x, y) == 0xFF000000u ? '1' : '0';
        }
        rows.push_back(row);
    }
    return rows;
}
