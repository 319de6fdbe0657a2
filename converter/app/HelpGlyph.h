#pragma once

#include <QPixmap>

namespace Tavrel {

// The About button's 16 x 16 picture: a red question mark on a yellow disc.
QPixmap QuestionMarkGlyph();

// A picture's greyed twin for the disabled state: its shape in light grey.
QPixmap GreyedGlyph(const QPixmap& glyph);

} // namespace Tavrel
