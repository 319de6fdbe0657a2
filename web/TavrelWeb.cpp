// The page's entry points: the converter's and the generator's cores over the font file the
// user gives, which the page has put into the module's in-memory file system. Every answer is
// an object the page reads; a failure is its "error", the message the desktop would show.
#include "codepage/CodePage.h"
#include "codepage/Utf8.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellPreview.h"
#include "converter/core/CellSide.h"
#include "converter/core/GlyphCells.h"
#include "gdfont/GdFontCodes.h"
#include "generator/core/FontFileGeneration.h"
#include "generator/core/PreviewPicture.h"
#include "text/FontFamilies.h"
#include "text/TBitmap.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

using emscripten::val;
using namespace gdf::codepage;
using namespace gdf::converter;
using namespace gdf::generator;
using namespace gdf::text;

namespace {

// Where a file's bytes are written before they are downloaded.
const char* const OutputFile = "/output.gdf";

struct Converter {
    TCellList Cells = CreateCells();
    TBitmap Preview;
    TBitmap Sheet;
    std::vector<uint8_t> Rgba;
    std::string FontFile; // the font file whose faces are listed
};

Converter& State() {
    static Converter state;
    return state;
}

val Failure(const std::string& message) {
    val answer = val::object();
    answer.set("error", message);
    return answer;
}

// Every mention of the file's place in memory as the user's own name of it.
std::string Named(std::string message, const std::string& path, const std::string& name) {
    for (size_t at = message.find(path); at != std::string::npos;
         at = message.find(path, at + name.size())) {
        message.replace(at, path.size(), name);
    }
    return message;
}

val PictureOf(const TBitmap& bitmap, const uint8_t* rgba, size_t size) {
    val picture = val::object();
    picture.set("width", bitmap.Width());
    picture.set("height", bitmap.Height());
    picture.set("pixels", val(emscripten::typed_memory_view(size, rgba)));
    return picture;
}

// The picture's pixels as the canvas takes them, red, green, blue, alpha, with the picture's
// size: a view into memory that the next call overwrites.
val Picture(const TBitmap& bitmap) {
    std::vector<uint8_t>& rgba = State().Rgba;
    const TPixels& pixels = bitmap.Pixels();
    rgba.resize(size_t(bitmap.Width()) * size_t(bitmap.Height()) * 4);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = pixels.Line(y);
        uint8_t* out = rgba.data() + size_t(y) * size_t(bitmap.Width()) * 4;
        if (pixels.Gray()) {
            for (int x = 0; x < bitmap.Width(); ++x, out += 4) {
                out[0] = out[1] = out[2] = row[x];
                out[3] = 255;
            }
            continue;
        }
        // 0xFFRRGGBB in the module's little-endian order is B, G, R, A: red and blue swap.
        for (int x = 0; x < bitmap.Width(); ++x, out += 4) {
            uint32_t value;
            std::memcpy(&value, row + x * 4, 4);
            value = (value & 0xFF00FF00u) | (value >> 16 & 0xFFu) | (value & 0xFFu) << 16;
            std::memcpy(out, &value, 4);
        }
    }
    return PictureOf(bitmap, rgba.data(), rgba.size());
}

// The pixels of a 32-bit picture drawn in greys alone, whose red and blue are equal, so that
// its B, G, R, A are the canvas's R, G, B, A as they are: a view of the picture's own memory.
val GreyPicture(const TBitmap& bitmap) {
    const TPixels& pixels = bitmap.Pixels();
    if (pixels.Gray() || pixels.Stride != ptrdiff_t(pixels.Width) * 4) {
        return Picture(bitmap);
    }
    return PictureOf(bitmap, pixels.Bits, size_t(pixels.Stride) * size_t(pixels.Height));
}

val FileBytes() {
    std::ifstream file(OutputFile, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::remove(OutputFile);
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// The faces of the font file at path, which replace those of the file before; the file before
// stays when this one is no font. name is the user's name of the file, for the messages.
val OpenFontFile(const std::string& path, const std::string& name) {
    Converter& state = State();
    // Each file is read once: the faces before are dropped first and read again only when
    // this file is no font, which leaves them as they were.
    ForgetFontFiles();
    std::vector<std::string> added;
    try {
        added = AddFontFile(path);
    } catch (const std::exception& error) {
        try {
            if (!state.FontFile.empty()) {
                AddFontFile(state.FontFile);
            }
        } catch (const std::exception&) {
            state.FontFile.clear();
        }
        return Failure(Named(error.what(), path, name));
    }
    state.FontFile = path;
    val faces = val::array();
    std::vector<std::string> listed;
    for (const std::string& face : added) {
        if (std::find(listed.begin(), listed.end(), face) == listed.end()) {
            listed.push_back(face);
            faces.call<void>("push", face);
        }
    }
    val answer = val::object();
    answer.set("faces", faces);
    return answer;
}

// Tavrel's rebuild: the cells from the controls, then the preview of width x height pixels;
// "save" says whether "Save to File" is enabled.
val Rebuild(const std::string& face, const std::string& heightText, const std::string& widthText,
            int styles, int codePage, const std::string& testText, int width, int height) {
    Converter& state = State();
    CellSettings settings;
    const std::optional<int> cellHeight = ParseCellSide(heightText);
    const std::optional<int> cellWidth = ParseCellSide(widthText);
    settings.Face = face;
    settings.Height = cellHeight.value_or(0);
    settings.Width = cellWidth.value_or(0);
    settings.Bold = styles & 1;
    settings.Italic = styles & 2;
    settings.Underline = styles & 4;
    settings.Strikeout = styles & 8;
    settings.CodePage = codePage;
    try {
        RenderCells(settings, state.Cells);
        const std::string codes = CodePage::Get(codePage).Encode(DecodeUtf8(testText));
        PaintPreview(state.Preview, state.Cells, codes, width, height);
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
    // The preview is grey cells on white.
    val answer = GreyPicture(state.Preview);
    answer.set("save", cellHeight.has_value() && cellWidth.has_value());
    return answer;
}

// The GD font file of the last rebuild, as "Save to File" writes it.
val SavedFile() {
    try {
        WriteFontFile(State().Cells, OutputFile);
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
    val answer = val::object();
    answer.set("bytes", FileBytes());
    return answer;
}

TFont FontOf(const std::string& face, int points, int styles, int codePage, int color) {
    TFont font;
    font.Name = face;
    font.SetSize(points);
    font.Style.Set(TFontStyle::fsBold, styles & 1);
    font.Style.Set(TFontStyle::fsItalic, styles & 2);
    font.Style.Set(TFontStyle::fsUnderline, styles & 4);
    font.Style.Set(TFontStyle::fsStrikeOut, styles & 8);
    font.CodePage = codePage;
    font.Color = TColor(color);
    return font;
}

// Ondrix's preview of the font at a size in points: the sheet in the colour (0x00BBGGRR) on its
// complement, and the cell the file would have.
val Sheet(const std::string& face, int points, int styles, int codePage, int color, int width,
          int height) {
    Converter& state = State();
    try {
        const TFont font = FontOf(face, points, styles, codePage, color);
        TCanvas& canvas = state.Sheet.Canvas();
        canvas.Font = font;
        const TCellSize cell = MeasureCell(canvas, gdf::gdfont::AllCodes());
        CheckCellSize(cell);
        RenderPreviewPicture(state.Sheet, font, gdf::gdfont::AllCodes(), width, height);
        val answer = Picture(state.Sheet);
        answer.set("cellWidth", cell.Width);
        answer.set("cellHeight", cell.Height);
        return answer;
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
}

// The file "Generate fontfile" writes for the font at that size.
val GeneratedFile(const std::string& face, int points, int styles, int codePage) {
    try {
        const TFont font = FontOf(face, points, styles, codePage, int(clBlack));
        WriteGeneratedCells(OutputFile, GenerateFontCells(font, gdf::gdfont::AllCodes()));
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
    val answer = val::object();
    answer.set("bytes", FileBytes());
    return answer;
}

} // namespace

EMSCRIPTEN_BINDINGS(tavrel) {
    emscripten::function("openFontFile", &OpenFontFile);
    emscripten::function("rebuild", &Rebuild);
    emscripten::function("savedFile", &SavedFile);
    emscripten::function("sheet", &Sheet);
    emscripten::function("generatedFile", &GeneratedFile);
    emscripten::function("ansiCodePage", &AnsiCodePageOfLocale);
}
