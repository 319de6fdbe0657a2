// Any bytes as a font file, added as a dropped one, and the font dialog's query of the scripts
// each of its faces covers, in each style, at a size and at none: the face drawn is one
// listed under its name (its spelling, or another's that fontconfig takes for the same), and the
// character sets are the dialog's, in its order, the symbol set alone or not at all.
//
// Input: one byte choosing the size, then the file.

#include "FuzzTarget.h"

#include "platform/widgets/FaceScripts.h"
#include "text/Charsets.h"
#include "text/FontFamilies.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gdf::platform;
using namespace gdf::text;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FONTCONFIG_FILE", GDF_FUZZ_FONTS_CONF, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    ForgetFontFiles();
    std::vector<std::string> faces;
    try {
        faces = AddFontFile(InputFile(data + 1, size - 1));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const int height = data[0] - 128;
    const std::vector<CharsetInfo>& order = Charsets();
    for (const std::string& face : faces) {
        for (int style = 0; style < 4; ++style) {
            const FaceCoverage coverage = CoverageOf(face, style & 1, style & 2, height);
            // Both as the dialog shows them: bytes that are no UTF-8 as U+FFFD.
            if (!SameFamilyName(coverage.DrawnFamily.toStdString(),
                                QString::fromStdString(face).toStdString())) {
                __builtin_trap();
            }
            size_t next = 0;
            for (const TFontCharset charset : coverage.Charsets) {
                while (next < order.size() && order[next].Charset != charset) {
                    ++next;
                }
                if (next++ == order.size()) {
                    __builtin_trap();
                }
                if (charset == SYMBOL_CHARSET && coverage.Charsets.size() != 1) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
