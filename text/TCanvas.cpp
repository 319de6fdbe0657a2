#include "text/TCanvas.h"

#include "codepage/CodePage.h"
#include "text/Charsets.h"
#include "text/FontEngine.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdf::text {

using namespace gdf::codepage;

using engine::Engine;
using engine::Glyph;
using engine::SizedFont;
using engine::Span;

namespace {

uint8_t GrayOfColor(TColor rgb) {
    return GrayOf(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// One pixel copied between the two formats we draw on.
uint32_t ConvertPixel(const uint8_t* source, bool fromGray, bool toGray) {
    if (fromGray) {
        const uint32_t gray = *source;
        return toGray ? gray : 0xFF000000u | gray * 0x010101u;
    }
    uint32_t rgb;
    std::memcpy(&rgb, source, sizeof rgb);
    return toGray ? uint32_t(GrayOf(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF))
                  : 0xFF000000u | rgb;
}

void StorePixel(uint8_t* line, int x, uint32_t value, int bytesPerPixel) {
    if (bytesPerPixel == 1) {
        line[x] = uint8_t(value);
    } else {
        reinterpret_cast<uint32_t*>(line)[x] = value;
    }
}

// The end of the run of bytes equal to row[from]: 16 bytes at a time where SSE2 is there
// (every x86-64 processor), else 8.
int RunEnd(const uint8_t* row, int from, int length) {
    const uint8_t value = row[from];
    int end = from + 1;
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(char(value));
    const auto same = [&](int at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), pattern);
    };
    // Long runs (blank rows and gaps) are passed 64 bytes at a time.
    while (end + 64 <= length && _mm_movemask_epi8(_mm_and_si128(
                                     _mm_and_si128(same(end), same(end + 16)),
                                     _mm_and_si128(same(end + 32), same(end + 48)))) == 0xFFFF) {
        end += 64;
    }
    for (; end + 16 <= length; end += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end));
        if (const unsigned other =
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern))) ^ 0xFFFFu) {
            return end + std::countr_zero(other);
        }
    }
#else
    const uint64_t pattern = 0x0101010101010101ull * value;
    for (; end + 8 <= length; end += 8) {
        uint64_t word;
        std::memcpy(&word, row + end, sizeof word);
        if (const uint64_t other = word ^ pattern) {
            return end + (std::endian::native == std::endian::little ? std::countr_zero(other)
                                                                     : std::countl_zero(other)) /
                             8;
        }
    }
#endif
    while (end < length && row[end] == value) {
        ++end;
    }
    return end;
}

// Destination columns [left, right) of an 8-bit row, each sampled from its source column.
// `firstSampling[c]` is the first destination column (counted from `left`) whose source
// column is c or more, for c from sourceColumn[0] to one past the last. A glyph row is
// background but for a few runs of ink: the row is filled with its first sample's value,
// and then only the runs of other values are sampled.
void SampleRow8(uint8_t* line, int left, int right, const uint8_t* source, const int* sourceColumn,
                const int* firstSampling) {
    const int count = right - left;
    const int first = sourceColumn[0];
    const int length = sourceColumn[count - 1] + 1; // the source columns sampled at all
    // Squeezed hard (a glyph thousands of pixels wide into a cell), the row's runs are many
    // more than its samples: sample each column instead.
    if (length - first > 16 * count) {
        for (int x = 0; x < count; ++x) {
            line[left + x] = source[sourceColumn[x]];
        }
        return;
    }
    const uint8_t base = source[first];
    std::memset(line + left, base, size_t(count));
    for (int run = RunEnd(source, first, length); run < length;) {
        const int end = RunEnd(source, run, length);
        const int from = firstSampling[run - first];
        const int stop = firstSampling[end - first];
        if (stop > from) {
            std::memset(line + left + from, source[run], size_t(stop - from));
        }
        run = end < length && source[end] == base ? RunEnd(source, end, length) : end;
    }
}

} // namespace

TCanvas::TCanvas(const TPixels& pixels) : FImage(pixels) {}

TRect TCanvas::ClipRect() const {
    return FImage.Empty() ? TRect{} : MakeRect(0, 0, FImage.Width, FImage.Height);
}

uint32_t TCanvas::PixelValue(TColor color) const {
    const TColor rgb = ColorToRGB(color);
    if (FImage.Gray()) {
        return GrayOfColor(rgb);
    }
    return 0xFF000000u | uint32_t(GetRValue(rgb)) << 16 | uint32_t(GetGValue(rgb)) << 8 |
           GetBValue(rgb);
}

namespace {

// Direct access to the pixels of one image for the length of one drawing call.
class Raster {
public:
    explicit Raster(const TPixels& image)
        : FBits(image.Bits), FStride(image.Stride), FWidth(image.Width), FHeight(image.Height),
          FGray(image.Gray()) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    void Fill(long long x, long long y, long long width, long long height, uint32_t value) {
        const long long left = std::max(x, 0LL);
        const long long top = std::max(y, 0LL);
        const long long right = std::min(x + width, (long long)FWidth);
        const long long bottom = std::min(y + height, (long long)FHeight);
        if (left >= right || top >= bottom) {
            return;
        }
        uint8_t* first = FBits + top * FStride;
        const size_t bytes = size_t(right - left) * (FGray ? 1 : 4);
        // Whole rows that follow each other in memory are one block: filled in a few calls,
        // where a row each would cost a call each (a cell has many short rows).
        const bool block = left == 0 && right == FWidth && FStride == ptrdiff_t(bytes);
        const size_t total = bytes * size_t(bottom - top);
        if (FGray) {
            if (block) {
                std::memset(first, int(value), total);
                return;
            }
            for (long long row = top; row < bottom; ++row) {
                std::memset(FBits + row * FStride + left, int(value), size_t(right - left));
            }
            return;
        }
        std::fill(reinterpret_cast<uint32_t*>(first) + left,
                  reinterpret_cast<uint32_t*>(first) + right, value);
        // Further rows copy the first, which is quicker than filling 32-bit pixels again; a
        // block copies what it has filled so far, doubling.
        if (block) {
            for (size_t done = bytes; done < total; done *= 2) {
                std::memcpy(first + done, first, std::min(done, total - done));
            }
            return;
        }
        for (long long row = top + 1; row < bottom; ++row) {
            std::memcpy(FBits + row * FStride + left * 4, first + left * 4, bytes);
        }
    }

private:
    uint8_t* FBits;
    ptrdiff_t FStride;
    int FWidth;
    int FHeight;
    bool FGray;
};

// floor((first + k * sourceSize) / size) for k = 0, 1, 2 ..., stepped without a division each:
// the source column or row that StretchDraw samples for each destination one.
struct SampledIndex {
    SampledIndex(long long first, int sourceSize, int size)
        : Value(int(first / size)), Remainder(first % size), Step(sourceSize / size),
          StepRemainder(sourceSize % size), Size(size) {}
    void Next() {
        Value += Step;
        Remainder += StepRemainder;
        if (Remainder >= Size) {
            Remainder -= Size;
            ++Value;
        }
    }

    int Value;
    long long Remainder;
    int Step;
    int StepRemainder;
    int Size;
};

// Where DrawCharacters puts its pixels: the canvas's picture, or a picture of Width() x
// Height() that is never made, each pixel of which goes to the pixels of the rectangle that
// StretchDraw would sample from it.
class TextTarget {
public:
    explicit TextTarget(const TPixels& image)
        : FRaster(image), FWidth(image.Width), FHeight(image.Height) {}
    TextTarget(const TPixels& image, const TRect& rect, int width, int height)
        : FRaster(image), FWidth(width), FHeight(height), FRect(rect), FStretched(true) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Stretched() const { return FStretched; }
    // Fewer columns or rows in the rectangle than in the picture: some pixels never show.
    bool Squeezed() const {
        return FStretched && (FRect.Width() < FWidth || FRect.Height() < FHeight);
    }

    // The first destination column whose source column is x or more (the picture's columns
    // clipped to 0 to Width()); likewise for rows.
    long long Column(long long x) const {
        return FRect.Left + Inverse(std::clamp<long long>(x, 0, FWidth), FRect.Width(), FWidth);
    }
    long long Row(long long y) const {
        return FRect.Top + Inverse(std::clamp<long long>(y, 0, FHeight), FRect.Height(), FHeight);
    }
    // The source column destination column x samples; likewise for rows.
    long long SourceColumn(long long x) const { return (x - FRect.Left) * FWidth / FRect.Width(); }
    long long SourceRow(long long y) const { return (y - FRect.Top) * FHeight / FRect.Height(); }
    // The destination's columns and rows on the canvas.
    long long FirstColumn() const { return std::max(FRect.Left, 0); }
    long long EndColumn() const { return std::min(FRect.Right, FRaster.Width()); }
    long long FirstRow() const { return std::max(FRect.Top, 0); }
    long long EndRow() const { return std::min(FRect.Bottom, FRaster.Height()); }

    void Fill(long long x, long long y, long long width, long long height, uint32_t value) {
        if (!FStretched) {
            FRaster.Fill(x, y, width, height, value);
            return;
        }
        const long long left = Column(x);
        const long long top = Row(y);
        FRaster.Fill(left, top, Column(x + width) - left, Row(y + height) - top, value);
    }
    // Pixels of the destination, not of the picture.
    void FillDestination(long long x, long long y, long long width, long long height,
                         uint32_t value) {
        FRaster.Fill(x, y, width, height, value);
    }
    // The destination of a part of the picture.
    TRect Destination(const TRect& part) const {
        if (!FStretched) {
            return part;
        }
        return MakeRect(int(Column(part.Left)), int(Row(part.Top)), int(Column(part.Right)),
                        int(Row(part.Bottom)));
    }

private:
    // ceil(at * size / sourceSize): the first of size destination steps that samples
    // source step at or later.
    static long long Inverse(long long at, long long size, long long sourceSize) {
        return (at * size + sourceSize - 1) / sourceSize;
    }

    Raster FRaster;
    int FWidth;
    int FHeight;
    TRect FRect;
    bool FStretched = false;
};

} // namespace

void TCanvas::FillSpan(int x, int y, int width, int height, uint32_t value) {
    if (!FImage.Empty()) {
        Raster(FImage).Fill(x, y, width, height, value);
    }
}

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style == TBrushStyle::bsClear || FImage.Empty()) {
        return;
    }
    FillSpan(rect.Left, rect.Top, rect.Width(), rect.Height(), PixelValue(Brush.Color));
}

SizedFont& TCanvas::CurrentFont() {
    const bool bold = Font.Style.Contains(TFontStyle::fsBold);
    const bool italic = Font.Style.Contains(TFontStyle::fsItalic);
    Engine& engine = Engine::Instance();
    if (FFont && FFontGeneration == engine.Generation() && FFontHeight == Font.Height &&
        FFontBold == bold && FFontItalic == italic && FFontName == Font.Name) {
        return *FFont;
    }
    FFont = nullptr;
    SizedFont& font = engine.Resolve(Font.Name, bold, italic, Font.Height);
    FFont = &font;
    FFontGeneration = engine.Generation();
    FFontName = Font.Name;
    FFontHeight = Font.Height;
    FFontBold = bold;
    FFontItalic = italic;
    return font;
}

std::u32string TCanvas::Characters(std::string_view text, const SizedFont& font) const {
    std::u32string characters(text.size(), U'\0');
    const CodePage& page = CodePage::Get(LettersCodePage(CodePageOf(Font)));
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A symbol face is addressed by byte in its private range whatever the code page.
        if (font.IsSymbol()) {
            characters[i] = SymbolCharacterBase + byte;
        } else {
            characters[i] = page.Defined(byte) ? page.ToUnicode(byte) : engine::NoCharacter;
        }
    }
    return characters;
}

int TCanvas::TextWidthW(std::u32string_view text) {
    SizedFont& font = CurrentFont();
    long long width = 0;
    for (char32_t ch : text) {
        width += font.GlyphFor(font.GlyphIndex(ch)).Advance;
    }
    return int(std::min<long long>(width, INT32_MAX));
}

int TCanvas::TextWidth(std::string_view text) {
    SizedFont& font = CurrentFont();
    return TextWidthW(Characters(text, font));
}

int TCanvas::TextHeight(std::string_view) {
    return CurrentFont().CellHeight();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    SizedFont& font = CurrentFont();
    DrawCharacters(x, y, Characters(text, font));
}

void TCanvas::TextOutW(int x, int y, std::u32string_view text) {
    DrawCharacters(x, y, text);
}

void TCanvas::StretchTextOut(const TRect& rect, int width, int height, std::string_view text) {
    SizedFont& font = CurrentFont();
    DrawCharacters(0, 0, Characters(text, font), &rect, width, height);
}

void TCanvas::DrawCharacters(int x, int y, std::u32string_view text, const TRect* stretchedInto,
                             int width, int height) {
    SizedFont& font = CurrentFont();
    // Measured first: the text cell's width is known before anything is rendered, and only
    // the glyphs that reach into the picture are rendered at all.
    std::vector<uint32_t> indices;
    indices.reserve(text.size());
    long long advance = 0;
    for (char32_t ch : text) {
        indices.push_back(font.GlyphIndex(ch));
        advance += font.GlyphFor(indices.back()).Advance;
    }
    LastTextRect = TRect{};
    if (FImage.Empty() ||
        (stretchedInto && (width <= 0 || height <= 0 || stretchedInto->Width() <= 0 ||
                           stretchedInto->Height() <= 0))) {
        return;
    }
    TextTarget target =
        stretchedInto ? TextTarget(FImage, *stretchedInto, width, height) : TextTarget(FImage);
    const int textWidth = int(std::min<long long>(advance, INT32_MAX / 2));
    const int cellHeight = font.CellHeight();
    if (Brush.Style == TBrushStyle::bsSolid) {
        target.Fill(x, y, textWidth, cellHeight, PixelValue(Brush.Color));
    }

    const uint32_t ink = PixelValue(Font.Color);
    const long long baseline = (long long)y + font.Ascent();
    TRect touched = Brush.Style == TBrushStyle::bsSolid
                        ? MakeRect(x, y, x + textWidth, y + cellHeight)
                        : TRect{};
    auto include = [&touched](long long left, long long top, long long right, long long bottom) {
        const TRect box = MakeRect(int(std::clamp<long long>(left, INT32_MIN, INT32_MAX)),
                                   int(std::clamp<long long>(top, INT32_MIN, INT32_MAX)),
                                   int(std::clamp<long long>(right, INT32_MIN, INT32_MAX)),
                                   int(std::clamp<long long>(bottom, INT32_MIN, INT32_MAX)));
        touched = touched.Width() <= 0 || touched.Height() <= 0
                      ? box
                      : MakeRect(std::min(touched.Left, box.Left), std::min(touched.Top, box.Top),
                                 std::max(touched.Right, box.Right),
                                 std::max(touched.Bottom, box.Bottom));
    };
    const bool gray = FImage.Gray();
    std::vector<Span> part; // the runs of a glyph too large to keep, inside the picture
    // A squeezed picture shows some of its rows and columns: those that the destination's
    // rows and columns sample.
    std::vector<int64_t> shownRows;
    std::vector<int64_t> shownColumns;
    if (target.Squeezed()) {
        for (long long row = target.FirstRow(); row < target.EndRow(); ++row) {
            shownRows.push_back(target.SourceRow(row));
        }
        for (long long column = target.FirstColumn(); column < target.EndColumn(); ++column) {
            shownColumns.push_back(target.SourceColumn(column));
        }
    }
    std::vector<int64_t> rows;
    std::vector<int64_t> columns;
    long long penX = x;
    for (uint32_t index : indices) {
        const Glyph glyph = font.GlyphFor(index);
        // The picture's pixels, relative to the pen on the baseline, that the glyph's box
        // reaches.
        const engine::PenBox visible{
            std::max<long long>(glyph.BoxLeft, -penX), std::max<long long>(glyph.BoxTop, -baseline),
            std::min<long long>(glyph.BoxRight, (long long)target.Width() - penX),
            std::min<long long>(glyph.BoxBottom, (long long)target.Height() - baseline)};
        if (visible.Left >= visible.Right || visible.Top >= visible.Bottom) {
            penX += glyph.Advance;
            continue;
        }
        if (target.Squeezed() && glyph.Bitmap && !glyph.Inked) {
            // Only the pixels that show are looked at: a strike's glyph may be thousands of
            // pixels each way, of which a cell shows a few hundred.
            const auto firstOf = [](const std::vector<int64_t>& shown, int64_t from) {
                return size_t(std::lower_bound(shown.begin(), shown.end(), from) - shown.begin());
            };
            const size_t firstRow = firstOf(shownRows, baseline + visible.Top);
            const size_t endRow = firstOf(shownRows, baseline + visible.Bottom);
            const size_t firstColumn = firstOf(shownColumns, penX + visible.Left);
            const size_t endColumn = firstOf(shownColumns, penX + visible.Right);
            rows.clear();
            for (size_t i = firstRow; i < endRow; ++i) {
                rows.push_back(shownRows[i] - baseline);
            }
            columns.clear();
            for (size_t i = firstColumn; i < endColumn; ++i) {
                columns.push_back(shownColumns[i] - penX);
            }
            part.clear();
            font.SampleBitmap(index, rows, columns, part);
            for (const Span& span : part) {
                target.FillDestination(target.FirstColumn() + (long long)firstColumn + span.Left,
                                       target.FirstRow() + (long long)firstRow + span.Row,
                                       span.Right - span.Left, 1, ink);
            }
            include(penX + visible.Left, baseline + visible.Top, penX + visible.Right,
                    baseline + visible.Bottom);
            penX += glyph.Advance;
            continue;
        }
        if (!font.RenderWhole(glyph,
                              (visible.Right - visible.Left) * (visible.Bottom - visible.Top))) {
            part.clear();
            font.RenderPart(index, visible, part);
            long long left = LLONG_MAX, right = LLONG_MIN;
            for (const Span& span : part) {
                target.Fill(penX + span.Left, baseline + span.Row, span.Right - span.Left, 1, ink);
                left = std::min<long long>(left, span.Left);
                right = std::max<long long>(right, span.Right);
            }
            if (!part.empty()) {
                include(penX + left, baseline + part.front().Row, penX + right,
                        baseline + part.back().Row + 1);
            }
            penX += glyph.Advance;
            continue;
        }
        const Glyph& inked = font.InkedGlyph(index);
        const Span* spans = font.Spans(inked);
        if (inked.SpanCount > 0) {
            include(penX + inked.InkLeft, baseline + inked.InkTop, penX + inked.InkRight,
                    baseline + inked.InkBottom);
        }
        const bool inside = penX + inked.InkLeft >= 0 && penX + inked.InkRight <= FImage.Width &&
                            baseline + inked.InkTop >= 0 &&
                            baseline + inked.InkBottom <= FImage.Height;
        if (inside && gray && !target.Stretched()) {
            // The whole glyph lies inside: runs are written without clipping each.
            uint8_t* origin = FImage.Bits + baseline * FImage.Stride + penX;
            for (uint32_t i = 0; i < inked.SpanCount; ++i) {
                uint8_t* run = origin + spans[i].Row * FImage.Stride;
                std::memset(run + spans[i].Left, int(ink), size_t(spans[i].Right - spans[i].Left));
            }
        } else {
            for (uint32_t i = 0; i < inked.SpanCount; ++i) {
                target.Fill(penX + spans[i].Left, baseline + spans[i].Row,
                            spans[i].Right - spans[i].Left, 1, ink);
            }
        }
        penX += glyph.Advance;
    }

    // Lines across the advance, kept inside the cell so they always show.
    auto drawLine = [&](int rowsBelowBaseline, int thickness) {
        thickness = std::min(thickness, cellHeight);
        const long long top = std::clamp<long long>(baseline + rowsBelowBaseline, y,
                                                    (long long)y + cellHeight - thickness);
        target.Fill(x, top, textWidth, thickness, ink);
        include(x, top, (long long)x + textWidth, top + thickness);
    };
    if (Font.Style.Contains(TFontStyle::fsUnderline)) {
        drawLine(font.UnderlineTop(), font.UnderlineThickness());
    }
    if (Font.Style.Contains(TFontStyle::fsStrikeOut)) {
        drawLine(font.StrikeoutTop(), font.StrikeoutThickness());
    }
    if (touched.Width() <= 0 || touched.Height() <= 0) {
        return;
    }
    if (target.Stretched()) {
        const TRect picture = MakeRect(0, 0, target.Width(), target.Height());
        touched = target.Destination(MakeRect(
            std::max(touched.Left, picture.Left), std::max(touched.Top, picture.Top),
            std::min(touched.Right, picture.Right), std::min(touched.Bottom, picture.Bottom)));
    }
    const TRect clip = ClipRect();
    LastTextRect =
        MakeRect(std::max(touched.Left, clip.Left), std::max(touched.Top, clip.Top),
                 std::min(touched.Right, clip.Right), std::min(touched.Bottom, clip.Bottom));
    if (LastTextRect.Width() <= 0 || LastTextRect.Height() <= 0) {
        LastTextRect = TRect{};
    }
}

void TCanvas::Draw(int x, int y, const TPixels& source) {
    if (FImage.Empty() || source.Empty()) {
        return;
    }
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = int(std::min<long long>((long long)x + source.Width, FImage.Width));
    const int bottom = int(std::min<long long>((long long)y + source.Height, FImage.Height));
    if (left >= right || top >= bottom) {
        return;
    }
    const bool toGray = FImage.Gray();
    const bool fromGray = source.Gray();
    const int bytesPerPixel = FImage.BytesPerPixel();
    const int sourceBytes = source.BytesPerPixel();
    for (int row = top; row < bottom; ++row) {
        uint8_t* line = FImage.Line(row);
        const uint8_t* sourceLine = source.Line(row - y);
        if (fromGray == toGray) {
            std::copy(sourceLine + (left - x) * sourceBytes, sourceLine + (right - x) * sourceBytes,
                      line + left * bytesPerPixel);
            continue;
        }
        if (fromGray) {
            // Grey onto RGB32, the preview's case, in a loop the compiler can vectorise.
            auto* out = reinterpret_cast<uint32_t*>(line);
            for (int column = left; column < right; ++column) {
                out[column] = 0xFF000000u | uint32_t(sourceLine[column - x]) * 0x010101u;
            }
            continue;
        }
        for (int column = left; column < right; ++column) {
            StorePixel(line, column,
                       ConvertPixel(sourceLine + (column - x) * sourceBytes, fromGray, toGray),
                       bytesPerPixel);
        }
    }
}

void TCanvas::StretchDraw(const TRect& rect, const TPixels& source) {
    const int width = rect.Width();
    const int height = rect.Height();
    if (FImage.Empty() || source.Empty() || width <= 0 || height <= 0) {
        return;
    }
    const bool toGray = FImage.Gray();
    const bool fromGray = source.Gray();
    const bool sameFormat = toGray == fromGray;
    const int bytesPerPixel = FImage.BytesPerPixel();
    const int sourceBytes = source.BytesPerPixel();

    const int left = std::max(rect.Left, 0);
    const int right = std::min(rect.Right, FImage.Width);
    const int top = std::max(rect.Top, 0);
    const int bottom = std::min(rect.Bottom, FImage.Height);
    if (left >= right || top >= bottom) {
        return;
    }
    const bool sameColumns = sameFormat && width == source.Width;
    // Column x samples floor((x - rect.Left) * source width / width), stepped from column to
    // column without a division each; a picture copied at its own width needs no table.
    std::vector<int> sourceColumn;
    std::vector<int> firstSampling; // the inverse, for sampling 8-bit rows run by run
    if (!sameColumns) {
        sourceColumn.resize(size_t(right - left));
        SampledIndex sampled((long long)(left - rect.Left) * source.Width, source.Width, width);
        for (int& column : sourceColumn) {
            column = sampled.Value;
            sampled.Next();
        }
        firstSampling.resize(size_t(sourceColumn.back() - sourceColumn.front() + 2));
        for (int x = int(sourceColumn.size()); x-- > 0;) {
            for (int column = sourceColumn[size_t(x)];
                 column >= sourceColumn.front() && (x == 0 || column > sourceColumn[size_t(x - 1)]);
                 --column) {
                firstSampling[size_t(column - sourceColumn.front())] = x;
            }
        }
        firstSampling.back() = int(sourceColumn.size());
    }
    const ptrdiff_t sourceStride = source.Stride;
    const uint8_t* sourceBits = source.Bits;
    uint8_t* bits = FImage.Bits;
    const ptrdiff_t stride = FImage.Stride;
    const size_t rowBytes = size_t(right - left) * size_t(bytesPerPixel);
    const uint8_t* previousSource = nullptr;
    const uint8_t* previousLine = nullptr;
    // Rows step like the columns: row y samples floor((y - rect.Top) * source height / height).
    SampledIndex sourceRow((long long)(top - rect.Top) * source.Height, source.Height, height);
    for (int row = top; row < bottom; ++row) {
        if (row > top) {
            sourceRow.Next();
        }
        const uint8_t* sourceLine = sourceBits + sourceRow.Value * sourceStride;
        uint8_t* line = bits + row * stride;
        // Glyph rows repeat (stems, blank rows): a row sampled from a source row
        // equal to the last one is the last destination row again.
        if (previousSource && previousSource == sourceLine) {
            std::memcpy(line + left * bytesPerPixel, previousLine + left * bytesPerPixel, rowBytes);
        } else if (sameColumns) {
            std::memcpy(line + left * bytesPerPixel, sourceLine + (left - rect.Left) * sourceBytes,
                        rowBytes);
        } else if (sameFormat && bytesPerPixel == 1) {
            SampleRow8(line, left, right, sourceLine, sourceColumn.data(), firstSampling.data());
        } else {
            for (int column = left; column < right; ++column) {
                const uint8_t* pixel =
                    sourceLine + sourceColumn[size_t(column - left)] * sourceBytes;
                StorePixel(line, column,
                           sameFormat ? *reinterpret_cast<const uint32_t*>(pixel)
                                      : ConvertPixel(pixel, fromGray, toGray),
                           bytesPerPixel);
            }
        }
        previousSource = sourceLine;
        previousLine = line;
    }
}

TColor TCanvas::Pixel(int x, int y) const {
    if (FImage.Empty() || x < 0 || y < 0 || x >= FImage.Width || y >= FImage.Height) {
        return TColor(-1); // CLR_INVALID, as Windows answers outside the picture
    }
    const uint8_t* line = FImage.Line(y);
    if (FImage.Gray()) {
        return RGBColor(line[x], line[x], line[x]);
    }
    const uint32_t rgb = reinterpret_cast<const uint32_t*>(line)[x];
    return RGBColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (FImage.Empty() || x < 0 || y < 0 || x >= FImage.Width || y >= FImage.Height) {
        return;
    }
    StorePixel(FImage.Line(y), x, PixelValue(color), FImage.BytesPerPixel());
}

} // namespace gdf::text
