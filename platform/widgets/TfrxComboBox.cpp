#include "platform/widgets/TfrxComboBox.h"

#include "platform/widgets/Handler.h"
#include "platform/widgets/SteadyCaretEdit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include <limits>

namespace gdf::platform {

// The text field, its caret lit while it holds a long text. It notes when it is finishing an
// edit (Return or losing the focus): the combo box then selects the item that matches the
// typed text and reports that as an activation, which is no pick by the user.
class TfrxComboBox::Field : public SteadyCaretEdit {
public:
    using SteadyCaretEdit::SteadyCaretEdit;

    bool Finishing() const { return FFinishing; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback rollback(FFinishing, finishing);
        SteadyCaretEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScopedValueRollback rollback(FFinishing, true);
        SteadyCaretEdit::focusOutEvent(event);
    }

private:
    bool FFinishing = false;
};

TfrxComboBox::TfrxComboBox(QWidget* parent) : QComboBox(parent), FField(new Field(this)) {
    setEditable(true);
    setLineEdit(FField);
    // Typed text stays as typed: no completion, and Return adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    FField->setMaxLength(std::numeric_limits<int>::max());
    connect(FField, &QLineEdit::textEdited, this, Handler(this, &TfrxComboBox::Edited));
    connect(this, &QComboBox::activated, this, Handler(this, &TfrxComboBox::Picked));
}

void TfrxComboBox::SetText(const QString& text) {
    setEditText(text);
}

void TfrxComboBox::SetItemIndex(int index) {
    setCurrentIndex(index);
}

void TfrxComboBox::Edited() {
    if (OnChange) {
        OnChange(this);
    }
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
