/*
 * Draws a text with a GD font into a PNG picture, one cell for each byte, side by side. Render
 * settles the options and the text's bytes first, then reads only the font's header to compute and
 * check the picture's size. The cells are loaded after that, just for the range of bytes in use,
 * and the PNG is written last, so an error on the way leaves the output unwritten.
 */
#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"
#include "cli/core/FontInput.h"
#include "cli/core/FontOptions.h"
#include "cli/core/GdDrawing.h"
#include "cli/core/OptionValues.h"
#include "cli/core/Picture.h"
#include "codepage/CodePage.h"
#include "codepage/Utf8.h"

#include <algorithm>
#include <ostream>

using namespace gdf::gdfont;
using namespace gdf::codepage;

namespace gdf::cli {

namespace {

// TEXT as the bytes imagestring() would get: as given with --raw, else encoded in the code
// page. Characters the code page lacks become '?', with a warning.
std::string TextBytes(const TArguments& arguments, TConsole& console) {
    const std::string text = arguments.Required("--text");
    if (arguments.Has("--raw")) {
        if (arguments.Has("--codepage")) {
            throw EUsageError("--raw and --codepage exclude each other");
        }
        // The bytes go on unchanged, without being decoded as UTF-8, so that invalid UTF-8 can be
        // drawn too.
        return text;
    }
    const int number = CodePageOption(arguments, SystemAnsiCodePage());
    const std::u32string given = DecodeUtf8(text);
    const std::string bytes = CodePage::Get(number).Encode(given);
    int missing = 0;
    for (size_t i = 0; i < bytes.size() && i < given.size(); ++i) {
        missing += bytes[i] == '?' && given[i] != U'?';
    }
    if (missing > 0) {
        console.Err << "gdfont render: warning: " << missing
                    << " character(s) of --text are not in code page " << number
                    << " and are drawn as '?'\n";
    }
    return bytes;
}

int Render(const TArguments& arguments, TConsole& console) {
    const auto [output, scale, ink, paper] = PictureOptions(arguments);
    // The bytes are copied into a string of their own, as the temporary that TextBytes returns is
    // gone after this statement. The check for an empty text comes after DrawnPart, so it applies
    // to what is really drawn, and minmax_element below can count on at least one byte.
    const std::string bytes(DrawnPart(TextBytes(arguments, console)));
    if (bytes.empty()) {
        throw EUsageError("--text is empty");
    }

    const std::string& file = arguments.Positionals()[0];
    RequireNoInputReplaced({output}, {file});
    const GdFontHeader header = LoadFontHeader(file);
    // Widening the first factor makes the whole product 64-bit, so an excessive size reaches
    // CheckPictureSize as it is and not wrapped around. Cells 9 wide at scale 2 make 100 bytes
    // 1800 pixels wide.
    const int64_t width = int64_t{header.w} * scale * std::ssize(bytes);
    const int64_t height = int64_t{header.h} * scale;
    CheckPictureSize(width, height);
    // Only the cells of the text's bytes are read.
    const auto [low, high] = std::minmax_element(bytes.begin(), bytes.end(), [](char a, char b) {
        // Where char is signed, byte 0xE0 would be -32 and sort below 'A'. Compared as unsigned,
        // the bytes 41 7A E0 give the range 0x41 to 0xE0.
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
    const GdFont font =
        LoadFontFile(file, static_cast<unsigned char>(*low), static_cast<unsigned char>(*high));
    TPicture picture = NewPicture(width, height, paper);
    DrawString(picture, font, 0, 0, bytes, ink, scale);
    SavePng(picture, output);
    return 0;
}

std::vector<TOption> RenderOptions() {
    std::vector<TOption> options{{"--text", "", "TEXT", "the text to draw (required)"}};
    const std::vector<TOption> picture = PictureOptionsHelp("ink colour");
    options.insert(options.end(), picture.begin(), picture.end());
    options.push_back(
        {"--codepage", "", "N", "the Windows code page TEXT is encoded in, e.g. 1251"});
    options.push_back({"--raw", "", "", "draw the bytes of TEXT as given, in no code page"});
    return options;
}

} // namespace

const TCommand& RenderCommand() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TCommand command{
        "render",
        "FILE --text TEXT -o OUT.png [options]",
        "draw a text with a GD font file into a PNG picture",
        "Draws TEXT as PHP's imagestring() does: each byte's cell side by side from the\n"
        "top-left corner, a byte the font has no cell for as a blank step of one cell\n"
        "width, every non-zero cell byte as ink. The picture is exactly as wide as the\n"
        "text and as high as one cell, times the scale.\n"
        "\n"
        "TEXT is turned into bytes as a PHP script in that code page would hold it: it is\n"
        "read as UTF-8 and encoded in the code page of --codepage (default: the system's\n"
        "ANSI code page, from LC_ALL, LC_CTYPE or LANG); characters the code page lacks\n"
        "become '?'. With --raw, the bytes of TEXT are drawn as they are given.\n",
        RenderOptions(),
        1,
        1,
        Render,
    };
    return command;
}

} // namespace gdf::cli
