#pragma once

#include "platform/widgets/TEvents.h"

#include <QComboBox>

namespace gdf::platform {

// A drop-down box whose text can be typed freely or picked from its list.
class TfrxComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TfrxComboBox(QWidget* parent = nullptr);

    // A pick from the list sets Text to the item, then raises OnClick, then OnChange. Typing
    // raises OnChange once per change of the text. Setting Text or ItemIndex raises neither.
    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

private:
    class Field;
    void Edited();
    void Picked();

    Field* FField;
};

} // namespace gdf::platform
