#include "cli/core/FontOptions.h"

#include "cli/core/EUsageError.h"
#include "cli/core/OptionValues.h"
#include "codepage/CodePage.h"
#include "text/FontFamilies.h"

#include <QFile>
#include <QStringList>

#include <ostream>

using namespace gdf::text;
using namespace gdf::codepage;

namespace gdf::cli {

std::string Printable(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control) {
            c = u'?';
        }
    }
    return shown.toStdString();
}

void WarnEmptyCells(TConsole& console, const std::string& command, const std::string& file, int w,
                    int h) {
    console.err << "gdfont " << command << ": warning: " << file << ": cells of " << w << " x " << h
                << " pixels hold nothing; PHP's imageloadfont() will not load it\n";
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

std::vector<QString> FontFileFaces(const TArguments& arguments) {
    const std::optional<std::string> file = arguments.Value("--font-file");
    if (!file) {
        return {};
    }
    if (file->empty()) {
        throw EUsageError("--font-file is empty");
    }
    return AddFontFile(QFile::decodeName(QByteArray::fromStdString(*file)));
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

QString FaceOption(const TArguments& arguments, TConsole& console, const std::string& command) {
    const std::optional<std::string> given = arguments.Value("--face");
    if (const std::vector<QString> inFile = FontFileFaces(arguments); !inFile.empty()) {
        if (!given) {
            return inFile.front();
        }
        for (const QString& face : inFile) {
            if (SameFamilyName(face, QString::fromStdString(*given))) {
                return face;
            }
        }
        QStringList names(inFile.begin(), inFile.end());
        names.removeDuplicates();
        throw EUsageError("--face: the font file has no face '" +
                          Printable(QString::fromStdString(*given)) + "'; its faces are '" +
                          Printable(names.join("', '")) + "'");
    }
    if (!given) {
        return ResolvedFamily(QStringLiteral("sans-serif"));
    }
    if (given->empty()) {
        throw EUsageError("--face is empty");
    }
    const QString face = QString::fromStdString(*given);
    const QString drawnWith = ResolvedFamily(face);
    if (!SameFamilyName(drawnWith, face)) {
        console.err << "gdfont " << command << ": warning: no installed family is named '"
                    << Printable(face) << "'; fontconfig draws it with '" << Printable(drawnWith)
                    << "'\n";
    }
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
