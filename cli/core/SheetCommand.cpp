/*
 * Draws all cells of a GD font in a grid of sixteen columns with hexadecimal labels, and saves it
 * as PNG. Sheet first lays everything out in 64-bit numbers, from the font's header and from label
 * sizes measured on a scrap canvas. Only when the size has passed the check does it read the cells
 * and draw. The canvas for the labels and the direct writes of Fill and DrawChar share the same
 * pixels, so what is drawn later covers what was there.
 */
#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/FontInput.h"
#include "cli/core/GdDrawing.h"
#include "cli/core/OptionValues.h"
#include "cli/core/Picture.h"
#include "text/FontFamilies.h"
#include "text/TCanvas.h"

#include <algorithm>
#include <string_view>

using namespace gdf::text;
using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

// Tied to the hexadecimal labels: with 16 columns a column's number is the last digit of its
// codes, and it indexes HexDigits, which has no more than 16 entries.
constexpr int Columns = 16;
constexpr int Pad = 4;
constexpr int LabelHeight = 12;
constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Rounds down, also for negative codes, so that rows start at multiples of 16.
int64_t RowStart(int64_t code) {
    // Division truncates towards zero, so a negative code is moved down by 15 first: 35 gives 32,
    // -1 becomes -16 and gives -16, and -16 becomes -31 and gives -16 as well.
    return (code >= 0 ? code : code - (Columns - 1)) / Columns * Columns;
}

std::string Hex(int64_t value) {
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    // Digits come out last first and are put in front of each other. The loop runs at least once,
    // so 0 gives "0", which the padding makes "00"; 10 gives "0A" and -16 gives "-10".
    do {
        digits.insert(digits.begin(), HexDigits[magnitude % 16]);
        magnitude /= 16;
    } while (magnitude > 0);
    if (digits.size() < 2) {
        digits.insert(digits.begin(), '0');
    }
    return (value < 0 ? "-" : "") + digits;
}

TColor ToColor(TRgb rgb) {
    return RGBColor(static_cast<uint8_t>(RedOf(rgb)), static_cast<uint8_t>(GreenOf(rgb)),
                    static_cast<uint8_t>(BlueOf(rgb)));
}

// Averages each channel by itself, as halving the sum of whole pixels would carry bits from one
// channel into the next. Black and white give 127 in each channel.
TRgb Between(TRgb a, TRgb b) {
    return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
               (BlueOf(a) + BlueOf(b)) / 2);
}

// Does no clipping: the rectangle must lie within the picture, or the writes go past its lines.
void Fill(TPicture& picture, int x, int y, int width, int height, TRgb colour) {
    for (int row = y; row < y + height; ++row) {
        TRgb* line = picture.Line(row);
        std::fill(line + x, line + x + width, colour);
    }
}

int Sheet(const TArguments& arguments, TConsole&) {
    LoadFontConfiguration();
    const auto [output, scale, ink, paper] = PictureOptions(arguments);

    const std::string& file = arguments.Positionals()[0];
    RequireNoInputReplaced({output}, {file});
    const GdFontHeader header = LoadFontHeader(file);
    const int64_t cellWidth = int64_t{header.w} * scale;
    const int64_t cellHeight = int64_t{header.h} * scale;
    // An offset of 32 with 96 cells gives first 32 and last 127, whose row starts at 112, so (112
    // - 32) / 16 + 1 = 6 rows.
    const int64_t first = RowStart(header.offset);
    const int64_t last = int64_t{header.offset} + header.nchars - 1;
    const int64_t rows = (RowStart(last) - first) / Columns + 1;

    // Labels are measured on a scrap picture before the sheet's size is known.
    const TPicture scrap(1, 1, Rgb(255, 255, 255));
    TCanvas measure(scrap.Pixels());
    measure.Font.Name = "sans-serif";
    measure.Font.Height = LabelHeight;
    int digitWidth = 0;
    for (char digit : HexDigits) {
        digitWidth = std::max(digitWidth, measure.TextWidth(std::string_view(&digit, 1)));
    }
    const int labelHeight = measure.TextHeight("0");
    // Labels get longer away from zero, so the longest one is in the first or the last row. Rows
    // from -16 to 112 are labelled "-10" to "70", which makes the length 3.
    const size_t labelLength = std::max(Hex(first).size(), Hex(RowStart(last)).size());
    const int64_t labelWidth = static_cast<int64_t>(labelLength) * digitWidth;

    const int64_t columnWidth = std::max<int64_t>(cellWidth, digitWidth);
    const int64_t rowHeight = std::max<int64_t>(cellHeight, labelHeight);
    const int64_t left = Pad + labelWidth + Pad;
    const int64_t top = Pad + labelHeight + Pad;
    // One grid line comes before the first column and one after each column, hence the two ones;
    // columns 8 pixels wide take 1 + 16 * 9 = 145 pixels.
    const int64_t width = left + 1 + Columns * (columnWidth + 1);
    const int64_t height = top + 1 + rows * (rowHeight + 1);
    // Every cell shows, so a font too large for the picture is refused before it is read.
    CheckPictureSize(width, height);
    const GdFont font = LoadFontFile(file);
    TPicture picture = NewPicture(width, height, paper);
    // The picture fits its pixel limit, so every coordinate below fits an int.
    const int cw = static_cast<int>(columnWidth);
    const int rh = static_cast<int>(rowHeight);
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(top);

    // The grid shows through between the cells and where a row has no cell.
    Fill(picture, x0, y0, picture.Width() - x0, picture.Height() - y0, Between(ink, paper));
    TCanvas canvas(picture.Pixels());
    canvas.Font = measure.Font;
    canvas.Font.Color = ToColor(ink);
    canvas.Brush.Style = TBrushStyle::bsClear;
    for (int column = 0; column < Columns; ++column) {
        const std::string label(1, HexDigits[size_t(column)]);
        const int x = x0 + 1 + column * (cw + 1);
        canvas.TextOut(x + (cw - canvas.TextWidth(label)) / 2, Pad, label);
    }
    for (int row = 0; row < rows; ++row) {
        const int y = y0 + 1 + row * (rh + 1);
        const int64_t rowStart = first + int64_t{row} * Columns;
        const std::string label = Hex(rowStart);
        // Right-aligned, so that labels of different lengths end Pad pixels before the grid.
        canvas.TextOut(x0 - Pad - canvas.TextWidth(label), y + (rh - labelHeight) / 2, label);
        for (int column = 0; column < Columns; ++column) {
            const int64_t code = rowStart + column;
            // The first and last rows may be partly empty: with an offset of 33, the place of code
            // 32 keeps the grid colour.
            if (code < header.offset || code > last) {
                continue;
            }
            const int x = x0 + 1 + column * (cw + 1);
            // The paper has to be filled in before DrawChar, as it would cover the cell. A cell
            // smaller than its place, which labels can widen, is centred: 6 pixels in 9 leave 1 on
            // the left and 2 on the right.
            Fill(picture, x, y, cw, rh, paper);
            DrawChar(picture, font, x + (cw - static_cast<int>(cellWidth)) / 2,
                     y + (rh - static_cast<int>(cellHeight)) / 2, code, ink, scale);
        }
    }
    SavePng(picture, output);
    return 0;
}

} // namespace

const TCommand& SheetCommand() {
    static const TCommand command{
        "sheet",
        "FILE -o OUT.png [options]",
        "draw every cell of a GD font file in a labelled grid (PNG)",
        "Sixteen cells a row, as imagestring() draws them, on a grid. Columns are\n"
        "labelled with the last hexadecimal digit of the code, rows with the code of\n"
        "their first column in hexadecimal; places with no cell in the font show the\n"
        "grid colour.\n",
        PictureOptionsHelp("ink and label colour"),
        1,
        1,
        Sheet,
    };
    return command;
}

} // namespace gdf::cli
