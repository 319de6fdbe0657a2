#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace gdf::platform {
class TSpeedButton;
} // namespace gdf::platform

namespace Tavrel {

// The converter's About box: the program's description in large type, its version strings
// one per line, and a contact line that names the makers. OK has the focus when the box
// opens, and Return, Enter and Space close it. A fixed dialog frame: no resizing, no minimise
// or maximise box; centred on its owner and never minimised away from it (KeepOverOwner).
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner);

    int ShowModal();

    void FormCreate();
    void Label1Click();
    void SpeedButton1Click();

    QLabel* Label1;
    QLabel* Label2;
    gdf::platform::TSpeedButton* SpeedButton1;
    QPlainTextEdit* Memo1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Tavrel
