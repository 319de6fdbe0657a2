#include "cli/core/Commands.h"

#include "cli/core/BatchOptions.h"
#include "cli/core/FontInput.h"
#include "cli/core/GdDrawing.h"
#include "cli/core/OptionValues.h"
#include "cli/core/Picture.h"

#include <algorithm>
#include <vector>

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

constexpr int Columns = 8;
constexpr int FirstLetter = 'A';
constexpr TRgb Ink = Rgb(0, 0, 0);
constexpr TRgb Paper = Rgb(255, 255, 255);

// The picture shrunk to width x height (each at most the picture's own), each pixel the
// average of the source area it covers, weighted by how much of each source pixel it covers.
TPicture Shrunk(const TPicture& source, int width, int height) {
    TPicture shrunk = NewPicture(width, height, Paper);
    const int64_t sw = source.Width();
    const int64_t sh = source.Height();
    // Source pixel edges and target pixel edges meet on a grid of sw * width by sh * height.
    std::vector<int64_t> sums(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int64_t top = y * sh;
        const int64_t bottom = (y + 1) * sh;
        for (int64_t sy = top / height; sy * height < bottom; ++sy) {
            const int64_t rowWeight =
                std::min(bottom, (sy + 1) * height) - std::max(top, sy * height);
            const TRgb* line = source.Line(static_cast<int>(sy));
            for (int x = 0; x < width; ++x) {
                const int64_t left = x * sw;
                const int64_t right = (x + 1) * sw;
                for (int64_t sx = left / width; sx * width < right; ++sx) {
                    const int64_t weight = rowWeight * (std::min(right, (sx + 1) * width) -
                                                        std::max(left, sx * width));
                    const TRgb pixel = line[sx];
                    sums[size_t(x) * 3] += weight * RedOf(pixel);
                    sums[size_t(x) * 3 + 1] += weight * GreenOf(pixel);
                    sums[size_t(x) * 3 + 2] += weight * BlueOf(pixel);
                }
            }
        }
        const int64_t area = sw * sh;
        TRgb* out = shrunk.Line(y);
        for (int x = 0; x < width; ++x) {
            out[x] = Rgb(int((sums[size_t(x) * 3] + area / 2) / area),
                         int((sums[size_t(x) * 3 + 1] + area / 2) / area),
                         int((sums[size_t(x) * 3 + 2] + area / 2) / area));
        }
    }
    return shrunk;
}

// The cells from the letter A on, or from the font's first code when it holds no A, in rows
// of up to eight (as many as fit at scale 1) with one font pixel between them, and as many
// rows as the square holds inside a margin of a sixteenth of its side. The cells are drawn at
// the largest whole scale that fits, so that they stay crisp; a cell too large even for one
// column is drawn at scale 1 and shrunk. All of it follows from the header.
struct ThumbnailLayout {
    int64_t First = 0; // the code of the first cell drawn
    int64_t Shown = 0; // how many cells are drawn
    int64_t Columns = 0;
    int64_t Rows = 0;
    int64_t Scale = 1;
    double Shrink = 1.0; // how far the sheet at that scale is shrunk to fit
    int64_t SheetWidth = 0;
    int64_t SheetHeight = 0;
};

ThumbnailLayout LayoutOf(const GdFontHeader& header, int size) {
    ThumbnailLayout layout;
    const int64_t last = int64_t{header.offset} + header.nchars - 1;
    const bool hasLetter = FirstLetter >= header.offset && FirstLetter <= last;
    layout.First = hasLetter ? FirstLetter : header.offset;
    const int64_t count = last - layout.First + 1;
    const int64_t w = header.w;
    const int64_t h = header.h;
    const int64_t room = size - 2 * (size / 16);
    layout.Columns =
        std::clamp<int64_t>((room + 1) / (w + 1), 1, std::min<int64_t>(Columns, count));

    const int64_t rowWidth = layout.Columns * (w + 1) - 1;
    layout.Scale = std::max<int64_t>(1, std::min(room / rowWidth, room / h));
    layout.Shrink = std::min({1.0, double(room) / double(rowWidth * layout.Scale),
                              double(room) / double(h * layout.Scale)});
    const int64_t roomRows =
        static_cast<int64_t>(double(room) / layout.Shrink + double(layout.Scale)) /
        ((h + 1) * layout.Scale);
    layout.Rows = std::clamp<int64_t>(roomRows, 1, (count + layout.Columns - 1) / layout.Columns);
    layout.Shown = std::min(layout.Rows * layout.Columns, count);
    layout.SheetWidth = rowWidth * layout.Scale;
    layout.SheetHeight = (layout.Rows * (h + 1) - 1) * layout.Scale;
    return layout;
}

TPicture Thumbnail(const GdFont& font, const ThumbnailLayout& layout, int size) {
    const GdFontHeader& header = font.Header();
    const int64_t w = header.w;
    const int64_t h = header.h;
    const int64_t scale = layout.Scale;
    TPicture sheet = NewPicture(layout.SheetWidth, layout.SheetHeight, Paper);
    const int s = static_cast<int>(scale);
    for (int64_t i = 0; i < layout.Shown; ++i) {
        DrawChar(sheet, font, static_cast<int>((i % layout.Columns) * (w + 1) * scale),
                 static_cast<int>((i / layout.Columns) * (h + 1) * scale),
                 static_cast<int>(layout.First + i), Ink, s);
    }
    if (layout.Shrink < 1.0) {
        sheet = Shrunk(sheet, std::max(1, static_cast<int>(double(sheet.Width()) * layout.Shrink)),
                       std::max(1, static_cast<int>(double(sheet.Height()) * layout.Shrink)));
    }

    TPicture picture = NewPicture(size, size, Paper);
    const int left = std::max(0, (size - sheet.Width()) / 2);
    const int top = std::max(0, (size - sheet.Height()) / 2);
    for (int y = 0; y < std::min(sheet.Height(), size); ++y) {
        std::copy_n(sheet.Line(y), std::min(sheet.Width(), size), picture.Line(top + y) + left);
    }
    return picture;
}

int Run(const TArguments& arguments, TConsole&) {
    const int size = NumberOption(arguments, "--size", 128, 1, 1024);
    const std::string& file = arguments.Positionals()[0];
    RequireNoInputReplaced({arguments.Positionals()[1]}, {file});
    // File managers run this on whatever they find: the sheet's size is known from the header,
    // and only the cells it shows are read.
    const ThumbnailLayout layout = LayoutOf(LoadFontHeader(file), size);
    CheckPictureSize(layout.SheetWidth, layout.SheetHeight);
    const GdFont font = LoadFontFile(file, layout.First, layout.First + layout.Shown - 1);
    SavePng(Thumbnail(font, layout, size), arguments.Positionals()[1]);
    return 0;
}

} // namespace

const TCommand& ThumbnailCommand() {
    static const TCommand command{
        "thumbnail",
        "[--size N] FILE OUT.png",
        "draw a GD font file's thumbnail for file managers (PNG)",
        "A square picture of N x N pixels, black on white: the cells from the letter A on\n"
        "(from the first code when the font holds no A) in rows of up to eight, each font\n"
        "pixel drawn as the largest whole number of pixels that fits. A file that PHP's\n"
        "imageloadfont() would refuse is an error, and then no picture is written. File\n"
        "managers run it through gdfont.thumbnailer as\n"
        "'gdfont thumbnail --size %s %i %o'.\n",
        {
            {"--size", "", "N", "the side of the picture in pixels, 1 to 1024 (default 128)"},
        },
        2,
        2,
        Run,
    };
    return command;
}

} // namespace gdf::cli
