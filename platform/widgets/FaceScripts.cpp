#include "platform/widgets/FaceScripts.h"

#include "codepage/CodePage.h"
#include "text/Charsets.h"
#include "text/FaceRepertoire.h"

#include <QChar>

#include <optional>
#include <string>

namespace gdf::platform {

using namespace gdf::codepage;
using namespace gdf::text;

namespace {

// fontconfig's language for the scripts of double-byte code pages, whose upper bytes alone
// are mostly the lead bytes of characters, not characters.
const char* LanguageOf(TFontCharset charset) {
    switch (charset) {
    case SHIFTJIS_CHARSET:
        return "ja";
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
        return "ko";
    case GB2312_CHARSET:
        return "zh-cn";
    case CHINESEBIG5_CHARSET:
        return "zh-tw";
    default:
        return nullptr;
    }
}

bool CoversCodePage(const FaceRepertoire& face, TFontCharset charset) {
    if (const char* language = LanguageOf(charset)) {
        return face.HasLanguage(language);
    }
    const CodePage& page = CodePage::Get(CharsetToCodePage(charset));
    for (unsigned byte = 128; byte < 256; ++byte) {
        const char32_t ch = page.ToUnicode((unsigned char)byte);
        if (QChar::isLetter(ch) && !face.HasCharacter(ch)) {
            return false;
        }
    }
    return true;
}

} // namespace

FaceCoverage CoverageOf(const std::string& family, bool bold, bool italic, int height) {
    FaceCoverage coverage;
    const std::optional<ChosenFace> chosen = ChooseFace(family, bold, italic, height);
    if (!chosen) {
        return coverage;
    }
    coverage.DrawnFamily = QString::fromStdString(chosen->Family);
    // The face as the face list read it: a face given by the user for the run need not be in
    // fontconfig's list, and reading its file again would cost as much as adding it did.
    const std::optional<FaceRepertoire> face = RepertoireOf(chosen->Face);
    if (!face) {
        return coverage;
    }
    const bool symbol = face->Symbol();
    for (const CharsetInfo& info : Charsets()) {
        const bool covered =
            symbol ? info.Charset == SYMBOL_CHARSET
                   : info.Charset != SYMBOL_CHARSET && CoversCodePage(*face, info.Charset);
        if (covered) {
            coverage.Charsets.push_back(info.Charset);
        }
    }
    return coverage;
}

} // namespace gdf::platform
