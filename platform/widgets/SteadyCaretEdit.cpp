/*
 * Focus and text changes lead to UpdateCaret, which decides whether the caret stays lit;
 * LightCaret saves and zeroes the application-wide flash time, or restores it.
 */
#include "platform/widgets/SteadyCaretEdit.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace gdf::platform {

SteadyCaretEdit::SteadyCaretEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &SteadyCaretEdit::UpdateCaret);
}

SteadyCaretEdit::~SteadyCaretEdit() {
    // Destroyed while lit, the box would otherwise leave the application's carets steady.
    LightCaret(false);
}

void SteadyCaretEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    UpdateCaret();
}

void SteadyCaretEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    UpdateCaret();
}

void SteadyCaretEdit::UpdateCaret() {
    LightCaret(hasFocus() && text().size() > LongText);
}

void SteadyCaretEdit::LightCaret(bool lit) {
    // Without this, a second true would save the zero already set as the time to restore.
    if (lit == FLit) {
        return;
    }
    QStyleHints* hints = QGuiApplication::styleHints();
    if (lit) {
        FFlashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        hints->setCursorFlashTime(FFlashTime);
    }
    FLit = lit;
}

} // namespace gdf::platform
