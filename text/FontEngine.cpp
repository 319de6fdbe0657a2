#include "text/FontEngine.h"

#include "text/FontFileStream.h"
#include "text/FontSizes.h"
#include "text/SfntTables.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace gdf::text::engine {

namespace {

// Windows answers a zero height with its default size; 12 points at 96 DPI.
constexpr int DefaultFontHeight = -16;
constexpr size_t CacheHighWater = 48u << 20;
constexpr size_t CacheLowWater = 32u << 20;
constexpr size_t MaxOpenFaces = 64;
// The largest factor a raster font's strike is replicated by.
constexpr int MaxRasterFactor = 8;
// A glyph whose box holds at most this many pixels (1024 x 1024) has its whole ink rendered
// once and kept, whatever part of it a picture shows: the 224 glyphs of a preview cost a
// fraction of a second at most, even where every one reaches into it.
constexpr int64_t MaxKeptGlyphPixels = int64_t(1) << 20;
// Rows and columns rendered around the part of a larger glyph that is drawn: FreeType's
// drop-out control may move a pixel by one, and decides within the part as for the whole.
// FreeType itself renders a large glyph in bands, and the band edges may round an edge pixel
// the other way; the edges of a part do the same, and nothing more.
constexpr int64_t DropoutMargin = 2;
// The runs one font keeps: a large glyph of many runs (a checkerboard) may take megabytes.
constexpr size_t MaxKeptSpanBytes = CacheHighWater;
// The most pixels a bitmap font's glyph, advance or strike may have each way: larger than
// any screen, and small enough that 224 such glyphs are drawn at once.
constexpr int MaxBitmapSide = 4096;

std::string SizedKey(const std::string& family, bool bold, bool italic, int height) {
    std::string key = family;
    key += '\0';
    key += char('0' + (bold ? 1 : 0) + (italic ? 2 : 0));
    key += std::to_string(height);
    return key;
}

std::runtime_error FontError(const std::string& family, const std::string& reason) {
    return std::runtime_error("Cannot use the font \"" + family + "\". " + reason);
}

// Copies a FreeType bitmap into packed rows of one bit a pixel; grey and colour
// bitmaps of embedded strikes count as ink from half coverage up.
void PackBitmap(const FT_Bitmap& bitmap, uint8_t* out, unsigned pitch) {
    for (unsigned y = 0; y < bitmap.rows; ++y, out += pitch) {
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            std::copy(row, row + (bitmap.width + 7) / 8, out);
            continue;
        }
        for (unsigned x = 0; x < bitmap.width; ++x) {
            bool ink = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                ink = row[x] >= 128;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                ink = row[x * 4 + 3] >= 128;
            }
            if (ink) {
                out[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
    }
}

// Simulated bold as Windows draws it: the glyph overstruck to the right.
void Overstrike(uint8_t* bits, int rows, int pitch, int pixels) {
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = bits + y * pitch;
        for (int shift = 0; shift < pixels; ++shift) {
            uint8_t carry = 0;
            for (int i = 0; i < pitch; ++i) {
                const uint8_t value = row[i];
                row[i] = value | uint8_t(value >> 1) | carry;
                carry = uint8_t(value << 7);
            }
        }
    }
}

// One edge pair of FreeType's box for the monochrome bitmap of an outline whose control box
// runs from low to high (26.6): rounded so that every pixel whose centre the control box
// covers is inside, and, where that leaves no pixel, widened by the one on the side that
// covers more of the control box.
void MonochromeBoxAxis(FT_Pos low, FT_Pos high, int64_t& from, int64_t& to) {
    from = (int64_t(low) + 31) >> 6;
    to = (int64_t(high) + 32) >> 6;
    if (from == to) {
        if (((low + 31) & 63) - 31 + ((high + 32) & 63) - 32 < 0) {
            --from;
        } else {
            ++to;
        }
    }
}

// The first column from x on, and before end, of a packed row whose pixel is not of the given
// kind (ink or background); end when there is none. Whole words of 64 pixels at a time, as
// the rows of a large glyph are long runs, and a byte at a time elsewhere, as a small glyph's
// rows are a few bytes.
int64_t NextChange(const uint8_t* row, int64_t x, int64_t end, bool ink) {
    while (x < end) {
        if ((x & 63) == 0 && x + 64 <= end) {
            uint64_t word = 0;
            for (int i = 0; i < 8; ++i) {
                word = word << 8 | row[(x >> 3) + i]; // the row's first pixel is the top bit
            }
            if (ink) {
                word = ~word;
            }
            if (word != 0) {
                return x + std::countl_zero(word);
            }
            x += 64;
            continue;
        }
        // The pixels from x to the end of its byte, a set bit where the kind changes.
        const uint8_t byte = uint8_t((ink ? ~row[x >> 3] : row[x >> 3]) & (0xFF >> (x & 7)));
        if (byte != 0) {
            return std::min(end, (x & ~int64_t(7)) + std::countl_zero(byte));
        }
        x = (x & ~int64_t(7)) + 8;
    }
    return end;
}

// Appends the runs of ink of one packed row whose bit 0 lies at pen column first, as far as
// they fall within the columns [from, to).
void AppendRuns(const uint8_t* row, int64_t first, int64_t from, int64_t to,
                int32_t rowBelowBaseline, std::vector<Span>& runs) {
    const int64_t end = to - first;
    for (int64_t x = NextChange(row, from - first, end, false); x < end;) {
        const int64_t stop = NextChange(row, x, end, true);
        runs.push_back(Span{rowBelowBaseline, int32_t(first + x), int32_t(first + stop)});
        x = NextChange(row, stop, end, false);
    }
}

size_t SourceBytes(FT_Glyph source) {
    if (!source) {
        return 0;
    }
    if (source->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(source)->outline;
        return sizeof(FT_OutlineGlyphRec) + size_t(outline.n_points) * (sizeof(FT_Vector) + 1) +
               size_t(outline.n_contours) * sizeof(short);
    }
    const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(source)->bitmap;
    return sizeof(FT_BitmapGlyphRec) + size_t(std::abs(bitmap.pitch)) * bitmap.rows;
}

} // namespace

std::string FreeTypeErrorText(FT_Error error) {
    if (error == FontFileUnpacksTooLarge) {
        return "it unpacks to more than " + std::to_string(MaxUnpackedFontBytes >> 20) +
               " MB, more than any font file holds";
    }
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s)                                                                       \
    case v:                                                                                        \
        return s;
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}

Face::Face(FT_Library library, const MatchResult& match, const std::string& family)
    : FLibrary(library), FMatch(match), FFamily(family) {
    if (FT_Error error = OpenFontFile(library, match.File, match.Index, &FFace)) {
        FFace = nullptr;
        throw FontError(family, "The font file \"" + match.File +
                                    "\" cannot be read: " + FreeTypeErrorText(error));
    }
    if (FT_IS_SFNT(FFace)) {
        if (const std::string table = TableCutShort(match.File, match.Index & 0xFFFF);
            !table.empty()) {
            FT_Done_Face(FFace);
            FFace = nullptr;
            throw FontError(family, "The font file \"" + match.File + "\" is damaged: its table '" +
                                        table + "' reaches past the end of the file (" +
                                        FreeTypeErrorText(FT_Err_Invalid_Stream_Read) + ").");
        }
    }
    if (FT_Select_Charmap(FFace, FT_ENCODING_UNICODE) != 0 &&
        FT_Select_Charmap(FFace, FT_ENCODING_MS_SYMBOL) == 0) {
        FSymbol = true;
    }

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        FWinAscent = os2->usWinAscent;
        FWinDescent = os2->usWinDescent;
    } else {
        FWinAscent = FFace->ascender;
        FWinDescent = -FFace->descender;
    }
    if (FWinAscent + FWinDescent <= 0) {
        FWinAscent = FFace->units_per_EM ? FFace->units_per_EM * 4 / 5 : 800;
        FWinDescent = FFace->units_per_EM ? FFace->units_per_EM / 5 : 200;
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        FStrikeoutPosition = os2->yStrikeoutPosition;
        FStrikeoutSize = os2->yStrikeoutSize;
    } else {
        FStrikeoutPosition = FWinAscent / 3;
        FStrikeoutSize = std::max<int>(FFace->underline_thickness, FFace->units_per_EM / 20);
    }
}

Face::~Face() {
    if (FFace) {
        FT_Done_Face(FFace);
    }
}

SizedFont::SizedFont(Face& face, int height) : FFace(face) {
    if (height == 0) {
        height = DefaultFontHeight;
    }
    if (height < -MaxFontHeight || height > MaxFontHeight) {
        throw std::runtime_error("A font height of " + std::to_string(height) +
                                 " pixels is out of range (at most " +
                                 std::to_string(MaxFontHeight) + ").");
    }
    if (FT_Error error = FT_New_Size(FFace.Handle(), &FSize)) {
        throw std::runtime_error("Cannot size the font: " + FreeTypeErrorText(error));
    }
    FT_Activate_Size(FSize);
    if (FFace.Scalable()) {
        ScaleOutline(height);
    } else {
        ChooseStrike(height);
    }
    FSlotOfGlyph.assign(size_t(std::max<FT_Long>(FFace.Handle()->num_glyphs, 1)), -1);
    FGlyphs.reserve(256);
    FSources.reserve(256);
    FSpans.reserve(size_t(256) * 2 * std::min(std::abs(height), 256));
}

SizedFont::~SizedFont() {
    for (FT_Glyph source : FSources) {
        if (source) {
            FT_Done_Glyph(source);
        }
    }
    if (FSize) {
        FT_Done_Size(FSize);
    }
}

bool SizedFont::IsSymbol() const {
    return FFace.Symbol();
}

void SizedFont::ScaleOutline(int height) {
    FT_Face face = FFace.Handle();
    const double cellUnits = FFace.WinAscent() + FFace.WinDescent();
    double ppem;
    if (height > 0) {
        const double scale = height / cellUnits;
        ppem = face->units_per_EM * scale;
        FAscent = int(std::lround(FFace.WinAscent() * scale));
        FDescent = height - FAscent;
    } else {
        ppem = -height;
        FAscent = int(std::lround(FFace.WinAscent() * ppem / face->units_per_EM));
        FDescent = int(std::lround(FFace.WinDescent() * ppem / face->units_per_EM));
    }
    const FT_F26Dot6 charSize = std::max<FT_F26Dot6>(64, std::lround(ppem * 64));
    if (FT_Error error = FT_Set_Char_Size(face, 0, charSize, 72, 72)) {
        // A face whose cell is a sliver of its em needs a huge size for a cell of a few pixels.
        const std::string size = std::to_string(std::llround(ppem)) + " pixels per em";
        throw FontError(FFace.Family(),
                        "It cannot be drawn at " +
                            (height > 0 ? size + ", which a cell of " + std::to_string(height) +
                                              " pixels takes in this face"
                                        : size) +
                            ": " + FreeTypeErrorText(error) + ".");
    }

    const double pixelsPerUnit = ppem / face->units_per_EM;
    auto pixels = [&](double units) { return int(std::lround(units * pixelsPerUnit)); };
    FUnderlineThickness = std::max(1, pixels(face->underline_thickness));
    FUnderlineTop = pixels(-face->underline_position) - FUnderlineThickness / 2;
    FStrikeoutThickness = std::max(1, pixels(FFace.StrikeoutSize()));
    FStrikeoutTop = -pixels(FFace.StrikeoutPosition());
    FEmboldenPixels = FFace.Match().Embolden ? std::max(1, int(std::lround(ppem / 24))) : 0;
}

StrikeChoice ChooseRasterStrike(const std::vector<int>& strikes, int wanted) {
    StrikeChoice choice{0, 1};
    int reached = 0;
    for (size_t i = 0; i < strikes.size(); ++i) {
        if (strikes[i] == wanted) {
            return {int(i), 1};
        }
        for (int factor = 1; factor <= MaxRasterFactor && strikes[i] * factor <= wanted; ++factor) {
            if (strikes[i] * factor > reached ||
                (strikes[i] * factor == reached && factor < choice.Factor)) {
                reached = strikes[i] * factor;
                choice = {int(i), factor};
            }
        }
    }
    if (reached > 0) {
        return choice;
    }
    // Smaller than every strike: the smallest, as it is, since a raster font does not shrink.
    for (size_t i = 1; i < strikes.size(); ++i) {
        if (strikes[i] < strikes[size_t(choice.Index)]) {
            choice.Index = int(i);
        }
    }
    return choice;
}

void SizedFont::ChooseStrike(int height) {
    FT_Face face = FFace.Handle();
    if (face->num_fixed_sizes <= 0) {
        throw std::runtime_error("The font has neither outlines nor bitmaps.");
    }
    // A cell height is matched against the strikes' heights, a character height against
    // their pixels per em.
    std::vector<int> strikes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& strike = face->available_sizes[i];
        strikes.push_back(height > 0 ? strike.height : int((strike.y_ppem + 32) >> 6));
    }
    const int wanted = std::abs(height);
    int best = 0;
    if (FT_HAS_COLOR(face)) {
        // Colour bitmaps (emoji) are scaled to the size asked for, as the platform scales
        // them: from the smallest strike at least that large, or else the largest.
        for (int i = 1; i < int(strikes.size()); ++i) {
            const bool large = strikes[size_t(i)] >= wanted;
            const bool bestLarge = strikes[size_t(best)] >= wanted;
            if (large ? !bestLarge || strikes[size_t(i)] < strikes[size_t(best)]
                      : !bestLarge && strikes[size_t(i)] > strikes[size_t(best)]) {
                best = i;
            }
        }
        FScaleNumerator = std::max(wanted, 1);
        FScaleDenominator = std::max(strikes[size_t(best)], 1);
    } else {
        const StrikeChoice choice = ChooseRasterStrike(strikes, wanted);
        best = choice.Index;
        FScaleNumerator = choice.Factor;
        FScaleDenominator = 1;
    }
    if (FT_Error error = FT_Select_Size(face, best)) {
        throw std::runtime_error("Cannot size the font: " + FreeTypeErrorText(error));
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    // A strike's ascent and descent as a file gives them; one below the baseline's wrong side
    // (found by fuzz_font: a descent of -32767 beside an ascent of 32767) counts as none, so
    // that the cell is never less than empty.
    FAscent = std::max(0, int((metrics.ascender + 32) >> 6));
    FDescent = std::max(0, int((-metrics.descender + 32) >> 6));
    if (FAscent + FDescent <= 0) {
        FAscent = std::max<int>(0, face->available_sizes[best].height);
    }
    // FreeType keeps a strike's height in 16 bits, which a file may overflow; its scaled
    // ascent and descent then tell only that it is large.
    if (int64_t{FAscent} + FDescent > MaxBitmapSide ||
        uint16_t(face->available_sizes[best].height) > MaxBitmapSide) {
        throw FontError(FFace.Family(), "The font file \"" + FFace.Match().File +
                                            "\" has a strike more than " +
                                            std::to_string(MaxBitmapSide) +
                                            " pixels high; a bitmap font's glyphs may be at most " +
                                            std::to_string(MaxBitmapSide) + " pixels each way.");
    }
    FAscent = Scaled(FAscent);
    FDescent = Scaled(FDescent);
    FUnderlineThickness = Scaled(1);
    FUnderlineTop = std::min(Scaled(1), std::max(0, FDescent - FUnderlineThickness));
    FStrikeoutThickness = Scaled(1);
    FStrikeoutTop = -(FAscent / 3);
    FEmboldenPixels = FFace.Match().Embolden ? 1 : 0;
}

int SizedFont::Scaled(int pixels) const {
    return int(std::lround(double(pixels) * FScaleNumerator / FScaleDenominator));
}

uint32_t SizedFont::GlyphIndex(char32_t ch) const {
    if (ch == NoCharacter) {
        return 0;
    }
    return FT_Get_Char_Index(FFace.Handle(), ch);
}

int32_t SizedFont::SlotOf(uint32_t glyphIndex) {
    if (glyphIndex >= FSlotOfGlyph.size()) {
        glyphIndex = 0;
    }
    int32_t& slot = FSlotOfGlyph[glyphIndex];
    if (slot < 0) {
        FT_Glyph source = nullptr;
        const Glyph glyph = Measure(glyphIndex, source);
        slot = int32_t(FGlyphs.size());
        FGlyphs.push_back(glyph);
        FSources.push_back(source);
        FSourceBytes += SourceBytes(source);
    }
    return slot;
}

const Glyph& SizedFont::GlyphFor(uint32_t glyphIndex) {
    return FGlyphs[size_t(SlotOf(glyphIndex))];
}

bool SizedFont::RenderWhole(const Glyph& glyph, int64_t visiblePixels) const {
    const int64_t pixels =
        int64_t(glyph.BoxRight - glyph.BoxLeft) * int64_t(glyph.BoxBottom - glyph.BoxTop);
    return glyph.Inked || !glyph.HasBox() || pixels <= MaxKeptGlyphPixels ||
           2 * visiblePixels >= pixels;
}

Glyph SizedFont::Measure(uint32_t glyphIndex, FT_Glyph& source) {
    FT_Face face = FFace.Handle();
    FT_Activate_Size(FSize);
    // A glyph that cannot be loaded is a damaged file (cut short, overwritten): drawing the
    // rest would pass an incomplete font off as the face.
    const FT_Error error = FontFileCutShort(face)
                               ? FT_Err_Invalid_Stream_Operation
                               : FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_MONO);
    if (error) {
        throw FontError(FFace.Family(), "The font file \"" + FFace.Match().File +
                                            "\" is damaged: " + FreeTypeErrorText(error) +
                                            " (glyph " + std::to_string(glyphIndex) + ").");
    }
    FT_GlyphSlot slot = face->glyph;
    const int advance = int((slot->advance.x + 32) >> 6);
    if (advance < 0) {
        throw FontError(FFace.Family(), "The font file \"" + FFace.Match().File +
                                            "\" gives glyph " + std::to_string(glyphIndex) +
                                            " an advance width of " + std::to_string(advance) +
                                            " pixels; text cannot be set with a negative advance.");
    }
    if (!FFace.Scalable() && advance > MaxBitmapSide) {
        RefuseLargeBitmap(glyphIndex, "an advance width of " + std::to_string(advance) + " pixels");
    }
    Glyph glyph;
    glyph.Advance = Scaled(advance + FEmboldenPixels);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slot->outline.n_points == 0) {
            return glyph;
        }
        if (FFace.Match().Oblique) {
            const FaceMatrix& slant = FFace.Match().Matrix;
            FT_Matrix matrix{slant.Xx, slant.Xy, slant.Yx, slant.Yy};
            FT_Outline_Transform(&slot->outline, &matrix);
        }
        FT_BBox control;
        FT_Outline_Get_CBox(&slot->outline, &control);
        int64_t left, right, bottom, top;
        MonochromeBoxAxis(control.xMin, control.xMax, left, right);
        MonochromeBoxAxis(control.yMin, control.yMax, bottom, top);
        // Kept within what a span holds; no size the layer takes comes near it.
        const auto clamp = [](int64_t value) {
            return int32_t(std::clamp<int64_t>(value, INT32_MIN / 4, INT32_MAX / 4));
        };
        glyph.BoxLeft = clamp(left);
        glyph.BoxRight = clamp(right + FEmboldenPixels);
        glyph.BoxTop = clamp(-top);
        glyph.BoxBottom = clamp(-bottom);
    } else if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr) {
            return glyph;
        }
        if (bitmap.width > unsigned(MaxBitmapSide) || bitmap.rows > unsigned(MaxBitmapSide)) {
            RefuseLargeBitmap(glyphIndex, "a bitmap of " + std::to_string(bitmap.width) + " x " +
                                              std::to_string(bitmap.rows) + " pixels");
        }
        glyph.Bitmap = true;
        glyph.BoxLeft = Scaled(slot->bitmap_left);
        glyph.BoxTop = -Scaled(slot->bitmap_top);
        glyph.BoxRight = glyph.BoxLeft + std::max(1, Scaled(int(bitmap.width) + FEmboldenPixels));
        glyph.BoxBottom = glyph.BoxTop + std::max(1, Scaled(int(bitmap.rows)));
    } else {
        return glyph;
    }
    if (FT_Get_Glyph(slot, &source) != 0) {
        source = nullptr;
        return Glyph{glyph.Advance};
    }
    return glyph;
}

void SizedFont::RefuseLargeBitmap(uint32_t glyphIndex, const std::string& what) {
    throw FontError(FFace.Family(), "The font file \"" + FFace.Match().File + "\" gives glyph " +
                                        std::to_string(glyphIndex) + " " + what +
                                        "; a bitmap font's glyphs may be at most " +
                                        std::to_string(MaxBitmapSide) + " pixels each way.");
}

const Glyph& SizedFont::InkedGlyph(uint32_t glyphIndex) {
    const size_t slot = size_t(SlotOf(glyphIndex));
    if (FGlyphs[slot].Inked) {
        return FGlyphs[slot];
    }
    FSpans.resize(FKeptSpans);
    const size_t first = FSpans.size();
    FT_Glyph source = FSources[slot];
    if (source) {
        const Glyph& glyph = FGlyphs[slot];
        Render(glyph, source, PenBox{glyph.BoxLeft, glyph.BoxTop, glyph.BoxRight, glyph.BoxBottom},
               FSpans);
    }
    const bool keep = FSpans.size() * sizeof(Span) <= MaxKeptSpanBytes;
    Glyph& glyph = keep ? FGlyphs[slot] : FUnkept;
    if (!keep) {
        glyph = FGlyphs[slot];
    } else if (source) {
        FSourceBytes -= SourceBytes(source);
        FT_Done_Glyph(source);
        FSources[slot] = nullptr;
    }
    glyph.Inked = true;
    glyph.FirstSpan = uint32_t(first);
    glyph.SpanCount = uint32_t(FSpans.size() - first);
    if (glyph.SpanCount > 0) {
        glyph.InkLeft = INT32_MAX;
        glyph.InkRight = INT32_MIN;
        for (auto span = FSpans.begin() + ptrdiff_t(first); span != FSpans.end(); ++span) {
            glyph.InkLeft = std::min(glyph.InkLeft, span->Left);
            glyph.InkRight = std::max(glyph.InkRight, span->Right);
        }
        glyph.InkTop = FSpans[first].Row;
        glyph.InkBottom = FSpans.back().Row + 1;
    }
    if (keep) {
        FKeptSpans = FSpans.size();
    }
    return glyph;
}

void SizedFont::RenderPart(uint32_t glyphIndex, const PenBox& part, std::vector<Span>& runs) {
    const size_t slot = size_t(SlotOf(glyphIndex));
    const Glyph& glyph = FGlyphs[slot];
    const PenBox inside{std::max<int64_t>(part.Left, glyph.BoxLeft),
                        std::max<int64_t>(part.Top, glyph.BoxTop),
                        std::min<int64_t>(part.Right, glyph.BoxRight),
                        std::min<int64_t>(part.Bottom, glyph.BoxBottom)};
    if (FSources[slot] && inside.Left < inside.Right && inside.Top < inside.Bottom) {
        Render(glyph, FSources[slot], inside, runs);
    }
}

// A bitmap glyph's pixels packed into FScratch, one bit each, with the overstrike of
// synthetic bold; gives the rows' pitch in bytes and the packed width and rows.
unsigned SizedFont::PackSource(FT_Glyph source, unsigned& width, unsigned& rows) {
    const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(source)->bitmap;
    width = bitmap.width + unsigned(FEmboldenPixels);
    rows = bitmap.rows;
    const unsigned pitch = (width + 7) / 8;
    // A strike's bitmap is small: it is packed whole, and only the part is sampled.
    FScratch.assign(size_t(pitch) * rows, 0);
    PackBitmap(bitmap, FScratch.data(), pitch);
    if (FEmboldenPixels) {
        Overstrike(FScratch.data(), int(rows), int(pitch), FEmboldenPixels);
    }
    return pitch;
}

void SizedFont::SampleBitmap(uint32_t glyphIndex, std::span<const int64_t> rows,
                             std::span<const int64_t> columns, std::vector<Span>& runs) {
    const size_t slot = size_t(SlotOf(glyphIndex));
    const Glyph& glyph = FGlyphs[slot];
    FT_Glyph source = FSources[slot];
    if (!source || source->format != FT_GLYPH_FORMAT_BITMAP) {
        return;
    }
    unsigned width = 0;
    unsigned height = 0;
    const unsigned pitch = PackSource(source, width, height);
    const uint64_t numerator = unsigned(FScaleNumerator);
    const uint64_t denominator = unsigned(FScaleDenominator);
    // The same nearest neighbour as Render's.
    const auto sampled = [&](int64_t at, int64_t first, unsigned size) {
        return std::min<uint64_t>(uint64_t(at - first) * denominator / numerator, size - 1);
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r] < glyph.BoxTop || rows[r] >= glyph.BoxBottom) {
            continue;
        }
        const uint8_t* line =
            FScratch.data() + size_t(sampled(rows[r], glyph.BoxTop, height)) * pitch;
        int64_t start = -1;
        for (size_t c = 0; c <= columns.size(); ++c) {
            bool ink = false;
            if (c < columns.size() && columns[c] >= glyph.BoxLeft && columns[c] < glyph.BoxRight) {
                const uint64_t x = sampled(columns[c], glyph.BoxLeft, width);
                ink = (line[x >> 3] & (0x80 >> (x & 7))) != 0;
            }
            if (ink && start < 0) {
                start = int64_t(c);
            } else if (!ink && start >= 0) {
                runs.push_back(Span{int32_t(r), int32_t(start), int32_t(c)});
                start = -1;
            }
        }
    }
}

// The runs of the part of the glyph's box given; part lies within the box.
void SizedFont::Render(const Glyph& glyph, FT_Glyph source, const PenBox& part,
                       std::vector<Span>& runs) {
    const int64_t embolden = FEmboldenPixels;
    if (source->format == FT_GLYPH_FORMAT_BITMAP) {
        unsigned width = 0;
        unsigned rows = 0;
        const unsigned pitch = PackSource(source, width, rows);
        const uint64_t numerator = unsigned(FScaleNumerator);
        const uint64_t denominator = unsigned(FScaleDenominator);
        std::vector<uint8_t> sampled;
        for (int64_t row = part.Top; row < part.Bottom; ++row) {
            // Nearest neighbour: whole-pixel replication for a raster font's integer factor.
            const uint64_t y = std::min<uint64_t>(
                uint64_t(row - glyph.BoxTop) * denominator / numerator, rows - 1);
            const uint8_t* line = FScratch.data() + size_t(y) * pitch;
            if (numerator == denominator) {
                AppendRuns(line, glyph.BoxLeft, part.Left, part.Right, int32_t(row), runs);
                continue;
            }
            sampled.assign(size_t(part.Right - part.Left + 7) / 8, 0);
            for (int64_t column = part.Left; column < part.Right; ++column) {
                const uint64_t x = std::min<uint64_t>(
                    uint64_t(column - glyph.BoxLeft) * denominator / numerator, width - 1);
                if (line[x >> 3] & (0x80 >> (x & 7))) {
                    const int64_t at = column - part.Left;
                    sampled[size_t(at >> 3)] |= uint8_t(0x80 >> (at & 7));
                }
            }
            AppendRuns(sampled.data(), part.Left, part.Left, part.Right, int32_t(row), runs);
        }
        return;
    }

    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(source)->outline;
    // FreeType's own box, without the columns the overstrike adds; of a part, the columns the
    // overstrike draws from and the drop-out margin are rendered too.
    const PenBox own{glyph.BoxLeft, glyph.BoxTop, glyph.BoxRight - embolden, glyph.BoxBottom};
    const bool whole = part.Left == glyph.BoxLeft && part.Top == glyph.BoxTop &&
                       part.Right == glyph.BoxRight && part.Bottom == glyph.BoxBottom;
    const PenBox drawn = whole ? own
                               : PenBox{std::max(part.Left - embolden - DropoutMargin, own.Left),
                                        std::max(part.Top - DropoutMargin, own.Top),
                                        std::min(part.Right + DropoutMargin, own.Right),
                                        std::min(part.Bottom + DropoutMargin, own.Bottom)};
    if (drawn.Left >= drawn.Right || drawn.Top >= drawn.Bottom) {
        return;
    }
    const unsigned width = unsigned(drawn.Right - drawn.Left);
    const unsigned rows = unsigned(drawn.Bottom - drawn.Top);
    const unsigned pitch = (width + 7) / 8;
    FScratch.assign(size_t(pitch) * rows, 0);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = rows;
    target.width = width;
    target.pitch = int(pitch);
    target.buffer = FScratch.data();
    target.num_grays = 2;
    target.pixel_mode = FT_PIXEL_MODE_MONO;
    // The bitmap's bottom-left corner goes to the outline's origin, as FreeType renders a glyph.
    const FT_Pos dx = -FT_Pos(drawn.Left) * 64;
    const FT_Pos dy = FT_Pos(drawn.Bottom) * 64;
    FT_Outline_Translate(&outline, dx, dy);
    const FT_Error error = FT_Outline_Get_Bitmap(FFace.Library(), &outline, &target);
    FT_Outline_Translate(&outline, -dx, -dy);
    // A glyph that fails to render (a raster overflow, an outline out of range) draws nothing.
    if (error) {
        return;
    }
    const int64_t top = std::max(part.Top, drawn.Top);
    const int64_t bottom = std::min(part.Bottom, drawn.Bottom);
    std::vector<Span> row;
    for (int64_t y = top; y < bottom; ++y) {
        const uint8_t* bits = FScratch.data() + size_t(y - drawn.Top) * pitch;
        if (!embolden) {
            AppendRuns(bits, drawn.Left, part.Left, part.Right, int32_t(y), runs);
            continue;
        }
        // Synthetic bold overstrikes the glyph to the right: each run grows by that many
        // pixels, the ones that then meet merge. At a large size that is hundreds of pixels,
        // which shifting the bitmap once per pixel would make a matter of minutes.
        row.clear();
        AppendRuns(bits, drawn.Left, drawn.Left, drawn.Right, int32_t(y), row);
        for (size_t i = 0; i < row.size();) {
            int64_t right = row[i].Right + embolden;
            size_t next = i + 1;
            while (next < row.size() && row[next].Left <= right) {
                right = std::max<int64_t>(right, row[next++].Right + embolden);
            }
            const int64_t left = std::max<int64_t>(row[i].Left, part.Left);
            right = std::min(right, part.Right);
            if (left < right) {
                runs.push_back(Span{int32_t(y), int32_t(left), int32_t(right)});
            }
            i = next;
        }
    }
}

Engine& Engine::Instance() {
    // One engine a thread: FreeType's library and the faces made from it are not shared
    // across threads, so each thread has its own, with caches of its own.
    thread_local Engine engine;
    return engine;
}

Engine::Engine() {
    if (FT_Init_FreeType(&FLibrary) != 0) {
        throw std::runtime_error("The font renderer cannot start.");
    }
}

Engine::~Engine() {
    FSizedByKey.clear();
    FSized.clear();
    FFaces.clear();
    FT_Done_FreeType(FLibrary);
}

void Engine::ClearCaches() {
    FSizedByKey.clear();
    FSized.clear();
    FFaces.clear();
    FMatches.clear();
    ++FGeneration;
}

void Engine::ReleaseSizes() {
    FSizedByKey.clear();
    FSized.clear();
    ++FGeneration;
}

MatchResult Engine::MatchFont(const std::string& family, bool bold, bool italic, int height) {
    const std::string key = SizedKey(family, bold, italic, height);
    if (auto found = FMatches.find(key); found != FMatches.end()) {
        return found->second;
    }
    const std::optional<ChosenFace> chosen = ChooseFace(family, bold, italic, height);
    if (!chosen) {
        throw FontError(family, "No font is installed.");
    }
    if (chosen->Face.File.empty()) {
        throw FontError(family, "No font file was found for it.");
    }
    FMatches.emplace(key, chosen->Face);
    return chosen->Face;
}

Face& Engine::FaceFor(const MatchResult& match, const std::string& family) {
    for (auto& face : FFaces) {
        if (face->Match() == match) {
            return *face;
        }
    }
    FFaces.push_back(std::make_unique<Face>(FLibrary, match, family));
    return *FFaces.back();
}

SizedFont& Engine::Resolve(const std::string& family, bool bold, bool italic, int height) {
    const std::string key = SizedKey(family, bold, italic, height);
    if (auto found = FSizedByKey.find(key); found != FSizedByKey.end()) {
        FSized.splice(FSized.begin(), FSized, found->second);
        return *found->second->Font;
    }
    Face& face = FaceFor(MatchFont(family, bold, italic, height), family);
    auto font = std::make_unique<SizedFont>(face, height);
    FSized.push_front(SizedEntry{key, &face, std::move(font)});
    FSizedByKey[key] = FSized.begin();
    SizedFont& result = *FSized.front().Font;
    TrimCaches(&result);
    return result;
}

void Engine::TrimCaches(const SizedFont* keep) {
    size_t used = 0;
    for (const SizedEntry& entry : FSized) {
        used += entry.Font->MemoryUse();
    }
    const bool tooManyFaces = FFaces.size() > MaxOpenFaces;
    if (used <= CacheHighWater && !tooManyFaces) {
        return;
    }
    ++FGeneration;
    const size_t target = tooManyFaces ? 0 : CacheLowWater;
    while (used > target && FSized.back().Font.get() != keep) {
        used -= FSized.back().Font->MemoryUse();
        FSizedByKey.erase(FSized.back().Key);
        FSized.pop_back();
    }
    std::erase_if(FFaces, [&](const std::unique_ptr<Face>& face) {
        return std::none_of(FSized.begin(), FSized.end(),
                            [&](const SizedEntry& entry) { return entry.Face == face.get(); });
    });
}

} // namespace gdf::text::engine
