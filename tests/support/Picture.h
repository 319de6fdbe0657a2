#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// A picture as the tests read and compare it, without Qt: each pixel 0xFFRRGGBB, row by row.
struct Picture {
    int Width = 0;
    int Height = 0;
    bool Gray = false; // taken from 8-bit grey pixels, so red, green and blue are equal
    std::vector<uint32_t> Pixels;

    bool Null() const { return Width <= 0 || Height <= 0; }
    uint32_t Pixel(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    // The part of w x h at (x, y), which lies inside the picture.
    Picture Copy(int x, int y, int w, int h) const;

    friend bool operator==(const Picture&, const Picture&) = default;
};

// What a failed comparison shows of a picture: its size and where its ink lies.
void PrintTo(const Picture& picture, std::ostream* out);

// The PNG at path, of any size, read by libpng with its colours expanded to 8-bit RGB and
// alpha dropped; a null picture when it cannot be read.
Picture ReadPng(const std::string& path);

// The number of pixels that are not white.
int InkPixels(const Picture& picture);

// Every pixel value the picture holds.
std::set<uint32_t> PixelValues(const Picture& picture);

// The picture as one line of '0' and '1' per row, '1' where a pixel is black.
std::vector<std::string> InkRows(const Picture& picture);
