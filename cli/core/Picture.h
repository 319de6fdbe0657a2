#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// The most pixels a picture gdfont draws may have (512 MB of RGB32).
constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;

// An RGB32 picture of that size filled with one colour. A size of 0 or beyond
// kMaxPicturePixels is an error that gives the size.
QImage NewPicture(int64_t width, int64_t height, QRgb fill);

// Writes the picture as 8-bit RGB PNG through a ReplacingFile, at any size the format holds;
// an error names the file.
void SavePng(const QImage& picture, const std::string& path);
