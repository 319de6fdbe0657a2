/*
 * Passes the button's clicked signal to OnClick, which is read afresh at each click and so may be
 * set, replaced or left empty after construction.
 */
#include "platform/widgets/TSpeedButton.h"

#include "platform/widgets/Handler.h"

#include <QIcon>
#include <QPixmap>

namespace gdf::platform {

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, Handler(this, &TSpeedButton::Clicked));
}

void TSpeedButton::Clicked() {
    if (OnClick) {
        OnClick(this);
    }
}

void TSpeedButton::SetGlyph(const QPixmap& glyph, const QPixmap& disabledGlyph) {
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    icon.addPixmap(disabledGlyph, QIcon::Disabled);
    setIcon(icon);
    // The normal glyph alone decides the icon size.
    setIconSize(glyph.size());
}

} // namespace gdf::platform
