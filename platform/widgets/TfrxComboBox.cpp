#include "platform/widgets/TfrxComboBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyleHints>

#include <limits>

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

    bool Finishing() const { return finishing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback rollback(finishing_, finishing);
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        UpdateCaret();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScopedValueRollback rollback(finishing_, true);
        QLineEdit::focusOutEvent(event);
        UpdateCaret();
    }

private:
    void UpdateCaret() { LightCaret(hasFocus() && text().size() > LongText); }

    void LightCaret(bool lit) {
        if (lit == lit_)
            return;
        QStyleHints* hints = QGuiApplication::styleHints();
        if (lit) {
            flashTime_ = hints->cursorFlashTime();
            hints->setCursorFlashTime(0);
        } else {
            hints->setCursorFlashTime(flashTime_);
        }
        lit_ = lit;
    }

    bool finishing_ = false;
    bool lit_ = false;
    int flashTime_ = 0;
};

TfrxComboBox::TfrxComboBox(QWidget* parent) : QComboBox(parent), field_(new Field(this)) {
    setEditable(true);
    setLineEdit(field_);
    // Typed text stays as typed: no completion, and Return adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    field_->setMaxLength(std::numeric_limits<int>::max());
    connect(field_, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            OnChange(this);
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
    if (field_->Finishing())
        return;
    if (OnClick)
        OnClick(this);
    if (OnChange)
        OnChange(this);
}
