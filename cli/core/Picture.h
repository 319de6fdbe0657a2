#pragma once

#include "files/ReplacingFile.h"
#include "text/TPixels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gdf::cli {

// The most pixels a picture gdfont draws may have (512 MB of 32-bit pixels).
constexpr int64_t MaxPicturePixels = int64_t{1} << 27;

// A pixel 0xFFRRGGBB, as the text layer's 32-bit pictures hold it.
using TRgb = uint32_t;

constexpr TRgb Rgb(int red, int green, int blue) {
    return 0xFF000000u | uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 |
           uint32_t(blue & 0xFF);
}
constexpr int RedOf(TRgb rgb) {
    return int(rgb >> 16 & 0xFF);
}
constexpr int GreenOf(TRgb rgb) {
    return int(rgb >> 8 & 0xFF);
}
constexpr int BlueOf(TRgb rgb) {
    return int(rgb & 0xFF);
}

// A picture of 32-bit pixels that a canvas can draw on (Pixels()).
class TPicture {
public:
    TPicture(int width, int height, TRgb fill);

    int Width() const { return FPixels.Width; }
    int Height() const { return FPixels.Height; }
    TRgb* Line(int y) { return FData.data() + size_t(y) * size_t(FPixels.Width); }
    const TRgb* Line(int y) const { return FData.data() + size_t(y) * size_t(FPixels.Width); }
    const gdf::text::TPixels& Pixels() const { return FPixels; }

private:
    std::vector<TRgb> FData;
    gdf::text::TPixels FPixels;
};

// A picture of that size filled with one colour. A size of 0 or beyond
// MaxPicturePixels is an error that gives the size.
TPicture NewPicture(int64_t width, int64_t height, TRgb fill);
// NewPicture's error for a size it refuses, before anything is read for the picture.
void CheckPictureSize(int64_t width, int64_t height);

// Writes the picture as 8-bit RGB PNG through a ReplacingFile, at any size the format holds;
// an error names the file.
void SavePng(const TPicture& picture, const gdf::files::OutputFile& output);

} // namespace gdf::cli
