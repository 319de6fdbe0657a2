#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What one run of the gdfont program gave. exitCode is -1 when it crashed or did not finish.
struct GdfontRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built gdfont as a script would on a server: no display, no Qt platform chosen,
// and no platform plugin to be found. With an outputFile, the standard output goes into it
// and out stays empty. A run still going after the given seconds is killed and fails.
GdfontRun RunGdfont(const std::vector<std::string>& arguments, const std::string& outputFile = {},
                    int seconds = 120);

// RunGdfont with the data the process may map (RLIMIT_DATA: its heap and what it maps for
// itself, not its code) bounded to dataBytes, so that a test can show how much a command
// needs at most. Under AddressSanitizer, whose shadow memory counts too, no bound is set.
GdfontRun RunGdfontWithin(const std::vector<std::string>& arguments, uint64_t dataBytes);
// Whether RunGdfontWithin bounds the memory in this build.
bool DataBoundsApply();

// A font file written with TGdFontWriter: the header as given, then cells made by
// pixel(code, x, y) for the codes offset .. offset + cells - 1.
using PixelRule = std::function<uint8_t(int64_t code, int x, int y)>;
void WriteFont(const std::string& path, int32_t nchars, int32_t offset, int32_t w, int32_t h,
               int cells, const PixelRule& pixel);

// The hand-made pattern of the tests' fonts: every cell differs, and some ink bytes are 255.
uint8_t Pattern(int64_t code, int x, int y);

// This process's working folder for the life of the object, and then the one before; a
// failure to return fails the running case.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    bool Changed() const { return FChanged; }

private:
    std::string FBefore;
    bool FChanged = false;
};
