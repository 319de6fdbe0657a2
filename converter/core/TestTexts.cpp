/*
 * Supplies a stock test sentence and re-encodes UTF-8 text so that its bytes can pick cells.
 */
#include "converter/core/TestTexts.h"

#include "codepage/CodePage.h"
#include "codepage/Utf8.h"

using namespace gdf::codepage;

namespace gdf::converter {

std::string FoxText() {
    return "The quick brown fox jumped over the lazy dog";
}

std::string TestTextCodes(std::string_view text) {
    return CodePage::Get(SystemAnsiCodePage()).Encode(DecodeUtf8(text));
}

} // namespace gdf::converter
