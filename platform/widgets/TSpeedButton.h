#pragma once

#include "platform/widgets/TEvents.h"

#include <QToolButton>

class QPixmap;

namespace gdf::platform {

// A flat button that never takes the keyboard focus. Made checkable, it is a toggle whose
// checked state is its down state.
class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick; // after a click has changed the down state of a toggle

    // Kept for the owner, who may show it in the tooltip.
    QString Hint;

    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }

    // The picture, and its greyed twin shown while the button is disabled.
    void SetGlyph(const QPixmap& glyph, const QPixmap& disabledGlyph);

private:
    void Clicked();
};

} // namespace gdf::platform
