#include "platform/widgets/TfrxComboBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyleHints>

#include <limits>

namespace gdf::platform {

// The text field. It notes when it is finishing an edit (Return or losing the focus): the
// combo box then selects the item that matches the typed text and reports that as an
// activation, which is no pick by the user.
//
// Qt's line edit measures its whole text at every repaint, and a blinking caret repaints it
// twice a second: a pasted text of a million characters kept a core busy while the window
// sat idle. So while the field has the focus and a text longer than LongText, its caret
// stays lit. Only the focused field has a caret, so the application's flash time, which
// every line edit follows, is what is switched off meanwhile.
class TfrxComboBox::Field : public QLineEdit {
public:
    static constexpr qsizetype LongText = 1000;

    explicit Field(QWidget* parent) : QLineEdit(parent) {
        connect(this, &QLineEdit::textChanged, this, &Field::UpdateCaret);
    }
    ~Field() override { LightCaret(false); }

    bool Finishing() const { return FFinishing; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback rollback(FFinishing, finishing);
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        UpdateCaret();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScopedValueRollback rollback(FFinishing, true);
        QLineEdit::focusOutEvent(event);
        UpdateCaret();
    }

private:
    void UpdateCaret() { LightCaret(hasFocus() && text().size() > LongText); }

    void LightCaret(bool lit) {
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

    bool FFinishing = false;
    bool FLit = false;
    int FFlashTime = 0;
};

TfrxComboBox::TfrxComboBox(QWidget* parent) : QComboBox(parent), FField(new Field(this)) {
    setEditable(true);
    setLineEdit(FField);
    // Typed text stays as typed: no completion, and Return adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    FField->setMaxLength(std::numeric_limits<int>::max());
    connect(FField, &QLineEdit::textEdited, this, [this] {
        if (OnChange) {
            OnChange(this);
        }
    });
    connect(this, &QComboBox::activated, this, &TfrxComboBox::Picked);
}

void TfrxComboBox::SetText(const QString& text) {
    setEditText(text);
}

void TfrxComboBox::SetItemIndex(int index) {
    setCurrentIndex(index);
}

void TfrxComboBox::Picked() {
    if (FField->Finishing()) {
        return;
    }
    if (OnClick) {
        OnClick(this);
    }
    if (OnChange) {
        OnChange(this);
    }
}

} // namespace gdf::platform
