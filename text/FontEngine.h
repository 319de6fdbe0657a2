#pragma once

#include "text/FaceChoice.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

// The layer's shared state behind TCanvas: one FreeType library, the faces
// matched, their sizes and the glyphs rendered at each size. Every
// cache here is invisible to callers; ClearCaches() only costs time.

namespace gdf::text::engine {

// What a byte the code page leaves undefined stands for: no character, so the face's missing
// glyph is drawn for it.
constexpr char32_t NoCharacter = 0xFFFFFFFF;

// One horizontal run of ink: columns [left, right) relative to the pen, on the
// row that lies `row` rows below the baseline (negative above it).
struct Span {
    int32_t Row;
    int32_t Left;
    int32_t Right;
};

// A glyph as measuring needs it, found without rasterising: the advance, and the box its ink
// can fall in. Its ink, as runs that blit with a fill per run instead of a test per pixel,
// comes later and only where it is drawn.
struct Glyph {
    int32_t Advance = 0; // whole pixels
    // The box FreeType rasterises the glyph into, relative to the pen on the baseline:
    // columns [boxLeft, boxRight), rows [boxTop, boxBottom). Empty for a glyph without ink.
    int32_t BoxLeft = 0;
    int32_t BoxRight = 0;
    int32_t BoxTop = 0;
    int32_t BoxBottom = 0;
    // Loaded as a bitmap (a strike's), whose pixels can be looked at one by one.
    bool Bitmap = false;
    // Once inked: the runs are in SizedFont's span pool, and the ink's own box, relative
    // to the pen, is columns [inkLeft, inkRight) and rows [inkTop, inkBottom).
    bool Inked = false;
    uint32_t FirstSpan = 0;
    uint32_t SpanCount = 0;
    int32_t InkLeft = 0;
    int32_t InkRight = 0;
    int32_t InkTop = 0;
    int32_t InkBottom = 0;

    bool HasBox() const { return BoxRight > BoxLeft && BoxBottom > BoxTop; }
};

// Columns [left, right) and rows [top, bottom) relative to the pen on the baseline, rows
// counted downwards.
struct PenBox {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
};

class Face;

// A bitmap strike of a face and the whole-pixel factor it is replicated by.
struct StrikeChoice {
    int Index;
    int Factor;
    bool operator==(const StrikeChoice&) const = default;
};

// The platform's rule for raster fonts: a strike of exactly the height wanted; else the
// largest height a strike replicated by a whole factor (1 to 8) reaches without passing the
// height wanted, the smaller factor where two reach it; else, below every strike, the
// smallest one as it is. strikes are the strikes' heights.
StrikeChoice ChooseRasterStrike(const std::vector<int>& strikes, int wanted);

// One face at one requested height: the cell metrics of the Windows model and
// the glyphs rendered so far.
class SizedFont {
public:
    SizedFont(Face& face, int height);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }
    int CellHeight() const { return FAscent + FDescent; }
    int UnderlineTop() const { return FUnderlineTop; } // rows below the baseline
    int UnderlineThickness() const { return FUnderlineThickness; }
    int StrikeoutTop() const { return FStrikeoutTop; } // rows below the baseline
    int StrikeoutThickness() const { return FStrikeoutThickness; }
    bool IsSymbol() const;

    // A symbol face's characters are SymbolCharacterBase + byte, as TCanvas gives them.
    uint32_t GlyphIndex(char32_t ch) const;
    // The glyph's advance and box; loads it (an error names a damaged file) but renders
    // nothing.
    const Glyph& GlyphFor(uint32_t glyphIndex);
    // True when the glyph, of which visiblePixels of its box are to be drawn, is best
    // rendered whole and kept: it has been already, its box is small, or most of it shows.
    // Otherwise only the part that shows is rendered, afresh each time, so that a large glyph
    // of which a picture shows a strip costs the strip.
    bool RenderWhole(const Glyph& glyph, int64_t visiblePixels) const;
    // The glyph with its whole ink rendered, and kept while the font's kept runs take at most
    // MaxKeptSpanBytes; past that, its runs last until the next call.
    const Glyph& InkedGlyph(uint32_t glyphIndex);
    const Span* Spans(const Glyph& glyph) const { return FSpans.data() + glyph.FirstSpan; }
    // The runs of the glyph's ink that lie inside part, appended to runs.
    void RenderPart(uint32_t glyphIndex, const PenBox& part, std::vector<Span>& runs);
    // The ink of a bitmap glyph (bitmap, not yet inked) at the pixels where the given rows
    // and columns meet, relative to the pen on the baseline: for each row, runs of the indices
    // of the columns whose pixel is ink, the row's index in Span::row. Looked up afresh, not
    // kept: for a glyph scaled down, of which only these pixels show.
    void SampleBitmap(uint32_t glyphIndex, std::span<const int64_t> rows,
                      std::span<const int64_t> columns, std::vector<Span>& runs);
    size_t MemoryUse() const {
        return FSpans.capacity() * sizeof(Span) + FGlyphs.capacity() * sizeof(Glyph) + FSourceBytes;
    }

private:
    Glyph Measure(uint32_t glyphIndex, FT_Glyph& source);
    void Render(const Glyph& glyph, FT_Glyph source, const PenBox& part, std::vector<Span>& runs);
    unsigned PackSource(FT_Glyph source, unsigned& width, unsigned& rows);
    [[noreturn]] void RefuseLargeBitmap(uint32_t glyphIndex, const std::string& what);
    int32_t SlotOf(uint32_t glyphIndex);
    void ChooseStrike(int height);
    void ScaleOutline(int height);
    int Scaled(int pixels) const; // a strike's pixels at the size asked for

    Face& FFace;
    FT_Size FSize = nullptr;
    int FAscent = 0;
    int FDescent = 0;
    int FEmboldenPixels = 0;
    int FScaleNumerator = 1; // a bitmap strike is drawn at numerator / denominator
    int FScaleDenominator = 1;
    int FUnderlineTop = 0;
    int FUnderlineThickness = 1;
    int FStrikeoutTop = 0;
    int FStrikeoutThickness = 1;
    std::vector<int32_t> FSlotOfGlyph; // glyph index -> index into FGlyphs, -1 if not loaded
    std::vector<Glyph> FGlyphs;
    // The outline or bitmap each glyph was loaded as, for rendering it later: released once a
    // glyph's whole ink is kept.
    std::vector<FT_Glyph> FSources;
    size_t FSourceBytes = 0;
    std::vector<Span> FSpans;
    size_t FKeptSpans = 0;         // FSpans beyond these are the last glyph inked but not kept
    Glyph FUnkept;                 // that glyph
    std::vector<uint8_t> FScratch; // packed bits of the glyph being rendered
};

class Face {
public:
    Face(FT_Library library, const MatchResult& match, const std::string& family);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face Handle() const { return FFace; }
    FT_Library Library() const { return FLibrary; }
    const MatchResult& Match() const { return FMatch; }
    // The family the face was first opened for, which messages name.
    const std::string& Family() const { return FFamily; }
    bool Scalable() const { return FT_IS_SCALABLE(FFace); }
    bool Symbol() const { return FSymbol; }
    int WinAscent() const { return FWinAscent; }
    int WinDescent() const { return FWinDescent; }
    int StrikeoutPosition() const { return FStrikeoutPosition; }
    int StrikeoutSize() const { return FStrikeoutSize; }

private:
    FT_Library FLibrary;
    FT_Face FFace = nullptr;
    MatchResult FMatch;
    std::string FFamily;
    bool FSymbol = false;
    int FWinAscent = 0;
    int FWinDescent = 0;
    int FStrikeoutPosition = 0;
    int FStrikeoutSize = 0;
};

// The calling thread's engine. ClearCaches and Generation concern that thread's caches only:
// fonts are added or configured on the thread that draws with them.
class Engine {
public:
    static Engine& Instance();

    // The font for a family, style and Windows height; throws std::runtime_error
    // with the user's message when no face can be opened or the size is absurd.
    SizedFont& Resolve(const std::string& family, bool bold, bool italic, int height);
    void ClearCaches();
    // Drops the sized fonts and their glyphs, keeping the faces and the matches.
    void ReleaseSizes();
    // Changes whenever cached fonts are released, so holders of a SizedFont
    // know to resolve again.
    uint64_t Generation() const { return FGeneration; }

private:
    Engine();
    ~Engine();
    MatchResult MatchFont(const std::string& family, bool bold, bool italic, int height);
    Face& FaceFor(const MatchResult& match, const std::string& family);
    void TrimCaches(const SizedFont* keep);

    struct SizedEntry {
        std::string Key;
        engine::Face* Face;
        std::unique_ptr<SizedFont> Font;
    };

    FT_Library FLibrary = nullptr;
    uint64_t FGeneration = 1;
    std::unordered_map<std::string, MatchResult> FMatches;
    std::vector<std::unique_ptr<Face>> FFaces;
    std::list<SizedEntry> FSized; // most recently used first
    std::unordered_map<std::string, std::list<SizedEntry>::iterator> FSizedByKey;
};

std::string FreeTypeErrorText(FT_Error error);

} // namespace gdf::text::engine
