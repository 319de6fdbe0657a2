/*
 * Holds the font options that several commands share: their help entries and the code that turns
 * the arguments into a face, styles and a code page. A command calls LoadFontConfigurationFor
 * before it asks for a face, since the faces are looked up in what that loads. Values that cannot
 * be used end in EUsageError, while a family that is not installed only brings a warning.
 */
#include "cli/core/FontOptions.h"

#include "cli/core/EUsageError.h"
#include "cli/core/OptionValues.h"
#include "codepage/CodePage.h"
#include "codepage/Utf8.h"
#include "text/FontFamilies.h"

#include <algorithm>
#include <ostream>

using namespace gdf::text;
using namespace gdf::codepage;

namespace gdf::cli {

// Works on decoded characters, not bytes: "À" is C3 80 in UTF-8, and a byte test for 80 to 9F
// would break it, while the control character U+0085 has to be caught.
std::string Printable(std::string_view name) {
    std::u32string shown = DecodeUtf8(name);
    for (char32_t& c : shown) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            c = U'?';
        }
    }
    return EncodeUtf8(shown);
}

std::string EmptyCellsMessage() {
    return "PHP's imageloadfont() loads no GD font whose cells are empty. Nothing was written.";
}

TOption FaceOptionHelp() {
    return {"--face", "", "NAME",
            "the font family (default: fontconfig's choice for sans-serif, or the first face "
            "of --font-file)"};
}

TOption FontFileOptionHelp() {
    return {"--font-file", "", "FILE",
            "draw with a font file (TTF, OTF, TTC, PFB, PCF, BDF, OTB) without installing it; "
            "--face then names one of its faces"};
}

// An empty list stands for a missing option, and FaceOption then turns to the installed families.
// Otherwise the file's order is kept and a repeated name dropped, so A, B, A gives A, B; the first
// name matters, as it is the default face.
std::vector<std::string> FontFileFaces(const TArguments& arguments) {
    const std::optional<std::string> file = arguments.Value("--font-file");
    if (!file) {
        return {};
    }
    if (file->empty()) {
        throw EUsageError("--font-file is empty");
    }
    std::vector<std::string> names;
    for (std::string& name : AddFontFile(*file)) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::vector<TOption> StyleOptionsHelp() {
    return {
        {"--bold", "", "", "bold"},
        {"--italic", "", "", "italic"},
        {"--underline", "", "", "underlined"},
        {"--strikeout", "", "", "struck out"},
    };
}

TOption CodePageOptionHelp() {
    return {"--codepage", "", "N", "the Windows code page of the codes, e.g. 1251, 20866, 28592"};
}

void LoadFontConfigurationFor(const TArguments& arguments) {
    if (arguments.Has("--font-file")) {
        LoadFontFilesConfiguration();
    } else {
        LoadFontConfiguration();
    }
}

std::string FaceOption(const TArguments& arguments, TConsole& console, const std::string& command) {
    const std::optional<std::string> given = arguments.Value("--face");
    // Names go on to fontconfig, which takes UTF-8: bytes that are none read as U+FFFD.
    const std::string face = given ? EncodeUtf8(DecodeUtf8(*given)) : std::string();
    if (const std::vector<std::string> inFile = FontFileFaces(arguments); !inFile.empty()) {
        if (!given) {
            return inFile.front();
        }
        std::string names;
        for (const std::string& inside : inFile) {
            if (SameFamilyName(inside, face)) {
                // The file's own spelling is returned, not the one typed.
                return inside;
            }
            // Only the inner quotes are added here; the message supplies the outer pair, so two
            // faces read 'A', 'B'.
            names += (names.empty() ? "" : "', '") + inside;
        }
        throw EUsageError("--face: the font file has no face '" + Printable(face) +
                          "'; its faces are '" + Printable(names) + "'");
    }
    if (!given) {
        return ResolvedFamily("sans-serif");
    }
    if (given->empty()) {
        throw EUsageError("--face is empty");
    }
    // fontconfig answers with a substitute for a family it does not have, so a name that differs
    // from the request is the sign that it is not installed.
    const std::string drawnWith = ResolvedFamily(face);
    if (!SameFamilyName(drawnWith, face)) {
        console.Err << "gdfont " << command << ": warning: no installed family is named '"
                    << Printable(face) << "'; fontconfig draws it with '" << Printable(drawnWith)
                    << "'\n";
    }
    // The name asked for is returned even after the warning, not the substitute, so a file name
    // made with {face} carries what the user typed.
    return face;
}

TFontStyles StyleOptions(const TArguments& arguments) {
    TFontStyles styles;
    styles.Set(TFontStyle::fsBold, arguments.Has("--bold"));
    styles.Set(TFontStyle::fsItalic, arguments.Has("--italic"));
    styles.Set(TFontStyle::fsUnderline, arguments.Has("--underline"));
    styles.Set(TFontStyle::fsStrikeOut, arguments.Has("--strikeout"));
    return styles;
}

// The fallback is returned without a look at CodePage::Known; only a number given with --codepage
// is checked. Being in the range 1 to 65535 is not enough, as many numbers there belong to no code
// page.
int CodePageOption(const TArguments& arguments, int fallback) {
    if (!arguments.Has("--codepage")) {
        return fallback;
    }
    const int number = NumberOption(arguments, "--codepage", fallback, 1, 65535);
    if (!CodePage::Known(number)) {
        throw EUsageError("--codepage: " + std::to_string(number) +
                          " is no code page known here (iconv has no table for it)");
    }
    return number;
}

} // namespace gdf::cli
