#include "TfrxComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <limits>

// The text field. It notes when it is finishing an edit (Return or losing the focus): the
// combo box then selects the item that matches the typed text and reports that as an
// activation, which is no pick by the user.
class TfrxComboBox::Field : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    bool Finishing() const { return finishing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback rollback(finishing_, finishing);
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScopedValueRollback rollback(finishing_, true);
        QLineEdit::focusOutEvent(event);
    }

private:
    bool finishing_ = false;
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
