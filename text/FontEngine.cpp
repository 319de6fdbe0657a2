#include "FontEngine.h"

#include "FontSizes.h"

#include <fontconfig/fontconfig.h>

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace text_engine {

namespace {

// Windows answers a zero height with its default size; 12 points at 96 DPI.
constexpr int DefaultFontHeight = -16;
constexpr size_t CacheHighWater = 48u << 20;
constexpr size_t CacheLowWater = 32u << 20;
constexpr size_t MaxOpenFaces = 64;

std::string SizedKey(const QString& family, bool bold, bool italic, int height) {
    std::string key = family.toStdString();
    key += '\0';
    key += char('0' + (bold ? 1 : 0) + (italic ? 2 : 0));
    key += std::to_string(height);
    return key;
}

std::runtime_error FontError(const QString& family, const std::string& reason) {
    return std::runtime_error("Cannot use the font \"" + family.toStdString() + "\". " + reason);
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
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                ink = row[x] >= 128;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
                ink = row[x * 4 + 3] >= 128;
            if (ink)
                out[x / 8] |= uint8_t(0x80 >> (x % 8));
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

} // namespace

std::string FreeTypeErrorText(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s)                                                                       \
    case v:                                                                                        \
        return s;
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}

bool MatchResult::operator==(const MatchResult& other) const {
    return file == other.file && index == other.index && embolden == other.embolden &&
           oblique == other.oblique && matrix.xx == other.matrix.xx &&
           matrix.xy == other.matrix.xy && matrix.yx == other.matrix.yx &&
           matrix.yy == other.matrix.yy;
}

Face::Face(FT_Library library, const MatchResult& match, const QString& family) : match_(match) {
    if (FT_Error error = FT_New_Face(library, match.file.c_str(), match.index, &face_)) {
        face_ = nullptr;
        throw FontError(family, "The font file \"" + match.file +
                                    "\" cannot be read: " + FreeTypeErrorText(error));
    }
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0 &&
        FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL) == 0)
        symbol_ = true;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent_ = os2->usWinAscent;
        winDescent_ = os2->usWinDescent;
    } else {
        winAscent_ = face_->ascender;
        winDescent_ = -face_->descender;
    }
    if (winAscent_ + winDescent_ <= 0) {
        winAscent_ = face_->units_per_EM ? face_->units_per_EM * 4 / 5 : 800;
        winDescent_ = face_->units_per_EM ? face_->units_per_EM / 5 : 200;
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        strikeoutPosition_ = os2->yStrikeoutPosition;
        strikeoutSize_ = os2->yStrikeoutSize;
    } else {
        strikeoutPosition_ = winAscent_ / 3;
        strikeoutSize_ = std::max<int>(face_->underline_thickness, face_->units_per_EM / 20);
    }
}

Face::~Face() {
    if (face_)
        FT_Done_Face(face_);
}

SizedFont::SizedFont(Face& face, int height) : face_(face) {
    if (height == 0)
        height = DefaultFontHeight;
    if (height < -MaxFontHeight || height > MaxFontHeight)
        throw std::runtime_error("A font height of " + std::to_string(height) +
                                 " pixels is out of range (at most " +
                                 std::to_string(MaxFontHeight) + ").");
    if (FT_Error error = FT_New_Size(face_.Handle(), &size_))
        throw std::runtime_error("Cannot size the font: " + FreeTypeErrorText(error));
    FT_Activate_Size(size_);
    if (face_.Scalable())
        ScaleOutline(height);
    else
        ChooseStrike(height);
    slotOfGlyph_.assign(size_t(std::max<FT_Long>(face_.Handle()->num_glyphs, 1)), -1);
    glyphs_.reserve(256);
    spans_.reserve(size_t(256) * 2 * std::min(std::abs(height), 256));
}

SizedFont::~SizedFont() {
    if (size_)
        FT_Done_Size(size_);
}

bool SizedFont::IsSymbol() const {
    return face_.Symbol();
}

void SizedFont::ScaleOutline(int height) {
    FT_Face face = face_.Handle();
    const double cellUnits = face_.WinAscent() + face_.WinDescent();
    double ppem;
    if (height > 0) {
        const double scale = height / cellUnits;
        ppem = face->units_per_EM * scale;
        ascent_ = int(std::lround(face_.WinAscent() * scale));
        descent_ = height - ascent_;
    } else {
        ppem = -height;
        ascent_ = int(std::lround(face_.WinAscent() * ppem / face->units_per_EM));
        descent_ = int(std::lround(face_.WinDescent() * ppem / face->units_per_EM));
    }
    const FT_F26Dot6 charSize = std::max<FT_F26Dot6>(64, std::lround(ppem * 64));
    if (FT_Error error = FT_Set_Char_Size(face, 0, charSize, 72, 72))
        throw std::runtime_error("Cannot size the font: " + FreeTypeErrorText(error));

    const double pixelsPerUnit = ppem / face->units_per_EM;
    auto pixels = [&](double units) { return int(std::lround(units * pixelsPerUnit)); };
    underlineThickness_ = std::max(1, pixels(face->underline_thickness));
    underlineTop_ = pixels(-face->underline_position) - underlineThickness_ / 2;
    strikeoutThickness_ = std::max(1, pixels(face_.StrikeoutSize()));
    strikeoutTop_ = -pixels(face_.StrikeoutPosition());
    emboldenPixels_ = face_.Match().embolden ? std::max(1, int(std::lround(ppem / 24))) : 0;
}

void SizedFont::ChooseStrike(int height) {
    FT_Face face = face_.Handle();
    if (face->num_fixed_sizes <= 0)
        throw std::runtime_error("The font has neither outlines nor bitmaps.");
    int best = 0;
    auto distance = [&](int i) {
        const FT_Bitmap_Size& strike = face->available_sizes[i];
        return height > 0 ? std::abs(strike.height - height)
                          : std::abs(int((strike.y_ppem + 32) >> 6) + height);
    };
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (distance(i) < distance(best))
            best = i;
    if (FT_Error error = FT_Select_Size(face, best))
        throw std::runtime_error("Cannot size the font: " + FreeTypeErrorText(error));
    const FT_Size_Metrics& metrics = face->size->metrics;
    ascent_ = int((metrics.ascender + 32) >> 6);
    descent_ = int((-metrics.descender + 32) >> 6);
    if (ascent_ + descent_ <= 0)
        ascent_ = face->available_sizes[best].height;
    underlineThickness_ = 1;
    underlineTop_ = std::min(1, std::max(0, descent_ - 1));
    strikeoutThickness_ = 1;
    strikeoutTop_ = -(ascent_ / 3);
    emboldenPixels_ = face_.Match().embolden ? 1 : 0;
}

uint32_t SizedFont::GlyphIndex(char32_t ch) const {
    FT_Face face = face_.Handle();
    if (face_.Symbol() && ch < 0x100) {
        if (uint32_t index = FT_Get_Char_Index(face, 0xF000 + ch))
            return index;
    }
    return FT_Get_Char_Index(face, ch);
}

const Glyph& SizedFont::GlyphFor(uint32_t glyphIndex) {
    if (glyphIndex >= slotOfGlyph_.size())
        glyphIndex = 0;
    int32_t& slot = slotOfGlyph_[glyphIndex];
    if (slot < 0) {
        Glyph glyph = Render(glyphIndex);
        slot = int32_t(glyphs_.size());
        glyphs_.push_back(glyph);
    }
    return glyphs_[size_t(slot)];
}

Glyph SizedFont::Render(uint32_t glyphIndex) {
    FT_Face face = face_.Handle();
    FT_Activate_Size(size_);
    Glyph glyph;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_MONO) != 0)
        return glyph; // a damaged glyph draws nothing
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && face_.Match().oblique)
        FT_Outline_Transform(&slot->outline, &face_.Match().matrix);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = int32_t((slot->advance.x + 32) >> 6) + emboldenPixels_;
    glyph.firstSpan = uint32_t(spans_.size());
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr)
        return glyph;
    const unsigned width = bitmap.width + unsigned(emboldenPixels_);
    const unsigned pitch = (width + 7) / 8;
    scratch_.assign(size_t(pitch) * bitmap.rows, 0);
    PackBitmap(bitmap, scratch_.data(), pitch);
    if (emboldenPixels_)
        Overstrike(scratch_.data(), int(bitmap.rows), int(pitch), emboldenPixels_);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const uint8_t* row = scratch_.data() + size_t(y) * pitch;
        const int32_t rowBelowBaseline = int32_t(y) - slot->bitmap_top;
        auto ink = [row](unsigned x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; };
        unsigned x = 0;
        while (x < width) {
            while (x < width && (x & 7) == 0 && row[x >> 3] == 0)
                x += 8; // whole bytes of background
            while (x < width && !ink(x))
                ++x;
            const unsigned start = x;
            while (x < width && (x & 7) == 0 && x + 8 <= width && row[x >> 3] == 0xFF)
                x += 8; // whole bytes of ink
            while (x < width && ink(x))
                ++x;
            if (x > start)
                spans_.push_back(Span{rowBelowBaseline, slot->bitmap_left + int32_t(start),
                                      slot->bitmap_left + int32_t(x)});
        }
    }
    glyph.spanCount = uint32_t(spans_.size() - glyph.firstSpan);
    if (glyph.spanCount > 0) {
        glyph.inkLeft = INT32_MAX;
        glyph.inkRight = INT32_MIN;
        for (auto span = spans_.begin() + glyph.firstSpan; span != spans_.end(); ++span) {
            glyph.inkLeft = std::min(glyph.inkLeft, span->left);
            glyph.inkRight = std::max(glyph.inkRight, span->right);
        }
        glyph.inkTop = spans_[glyph.firstSpan].row;
        glyph.inkBottom = spans_.back().row + 1;
    }
    return glyph;
}

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

Engine::Engine() {
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("The font renderer cannot start.");
}

Engine::~Engine() {
    sizedByKey_.clear();
    sized_.clear();
    faces_.clear();
    FT_Done_FreeType(library_);
}

void Engine::ClearCaches() {
    sizedByKey_.clear();
    sized_.clear();
    faces_.clear();
    matches_.clear();
    ++generation_;
}

MatchResult Engine::MatchFont(const QString& family, bool bold, bool italic) {
    const std::string key = SizedKey(family, bold, italic, 0);
    if (auto found = matches_.find(key); found != matches_.end())
        return found->second;

    // The family goes in as a plain string value, never through FcNameParse, so
    // a name cannot carry pattern syntax.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = family.toUtf8();
    if (!utf8.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font)
        throw FontError(family, "No font is installed.");

    MatchResult match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
        match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &match.index);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        match.embolden = embolden;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix &&
        (matrix->xy != 0 || matrix->yx != 0)) {
        match.oblique = true;
        match.matrix.xx = FT_Fixed(std::lround(matrix->xx * 0x10000));
        match.matrix.xy = FT_Fixed(std::lround(matrix->xy * 0x10000));
        match.matrix.yx = FT_Fixed(std::lround(matrix->yx * 0x10000));
        match.matrix.yy = FT_Fixed(std::lround(matrix->yy * 0x10000));
    }
    FcPatternDestroy(font);
    if (match.file.empty())
        throw FontError(family, "No font file was found for it.");
    matches_.emplace(key, match);
    return match;
}

Face& Engine::FaceFor(const MatchResult& match, const QString& family) {
    for (auto& face : faces_)
        if (face->Match() == match)
            return *face;
    faces_.push_back(std::make_unique<Face>(library_, match, family));
    return *faces_.back();
}

SizedFont& Engine::Resolve(const QString& family, bool bold, bool italic, int height) {
    const std::string key = SizedKey(family, bold, italic, height);
    if (auto found = sizedByKey_.find(key); found != sizedByKey_.end()) {
        sized_.splice(sized_.begin(), sized_, found->second);
        return *found->second->font;
    }
    Face& face = FaceFor(MatchFont(family, bold, italic), family);
    auto font = std::make_unique<SizedFont>(face, height);
    sized_.push_front(SizedEntry{key, &face, std::move(font)});
    sizedByKey_[key] = sized_.begin();
    SizedFont& result = *sized_.front().font;
    TrimCaches(&result);
    return result;
}

void Engine::TrimCaches(const SizedFont* keep) {
    size_t used = 0;
    for (const SizedEntry& entry : sized_)
        used += entry.font->MemoryUse();
    const bool tooManyFaces = faces_.size() > MaxOpenFaces;
    if (used <= CacheHighWater && !tooManyFaces)
        return;
    ++generation_;
    const size_t target = tooManyFaces ? 0 : CacheLowWater;
    while (used > target && sized_.back().font.get() != keep) {
        used -= sized_.back().font->MemoryUse();
        sizedByKey_.erase(sized_.back().key);
        sized_.pop_back();
    }
    std::erase_if(faces_, [&](const std::unique_ptr<Face>& face) {
        return std::none_of(sized_.begin(), sized_.end(),
                            [&](const SizedEntry& entry) { return entry.face == face.get(); });
    });
}

} // namespace text_engine
