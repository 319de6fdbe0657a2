#include "Commands.h"

#include "FontFamilies.h"

#include <ostream>

namespace {

int Faces(const TArguments&, TConsole& console) {
    LoadFontConfiguration();
    for (const FontFamily& family : FontFamilies()) {
        QString name = family.name;
        // A name comes from a font file; a line break in it must not make a second line.
        for (QChar& c : name) {
            if (c.category() == QChar::Other_Control) {
                c = u'?';
            }
        }
        console.out << name.toStdString() << "\n";
    }
    return 0;
}

} // namespace

const TCommand& FacesCommand() {
    static const TCommand command{
        "faces",
        "",
        "list the font families gdfont can draw with, one per line",
        "The families fontconfig knows, sorted without regard to case, each once. A control\n"
        "character in a family name is shown as '?'.\n",
        {},
        0,
        0,
        Faces,
    };
    return command;
}
