#pragma once

#include "platform/widgets/TEvents.h"

#include <QComboBox>

class QLabel;

namespace gdf::platform {

// The list of installed font families: every family once, sorted without regard to case,
// scalable ones marked with a small symbol. It cannot be typed into. While it is open, a
// small window beside it shows the highlighted name drawn in its own face.
class TfrxFontComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TfrxFontComboBox(QWidget* parent = nullptr);

    TNotifyEvent OnClick; // a selection by the user; filling the list raises nothing

    QString Text() const { return currentText(); }

    // Lists the installed families afresh, keeping the selected one while it is still
    // installed and selecting the first otherwise.
    void Refill();

    const QLabel* SampleWindow() const { return FSample; }

    // Opening the list first refills it when the installed fonts have changed.
    void showPopup() override;
    void hidePopup() override;

protected:
    // A space typed into the closed list goes on with the name being typed, "Cantarell L",
    // as the platform's lists take it; it does not open the list (F4 and Alt+Down do).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Picked();
    void ShowSample(int index);

    QLabel* FSample;
};

} // namespace gdf::platform
