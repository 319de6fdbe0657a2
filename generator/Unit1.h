#pragma once

#include "TFontDialog.h"
#include "TSaveDialog.h"

#include <QString>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class QTimer;
class TImage;

// The generator's main window: "Choose font", the preview of the character
// sheet, "Generate fontfile" and "Reset all settings to default".
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* Button1;
    TFontDialog FontDialog1;
    QPushButton* Button2;
    QLabel* Label1;
    TSaveDialog SaveDialog1;
    TImage* Image1;
    QPushButton* Button3;
    QTimer* TimerResize;

    void FormCreate();
    void FormActivate();
    void FormResize();
    void Button1Click();
    void Button2Click();
    void TimerResizeTimer();
    void RenderPreview();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AnchorControls();

    std::string FChars;
    QString FAppDir;
    bool FActivated = false;
    bool FSaveSettings = true;
    // A close asked for while Button1Click writes a file waits until it returns.
    bool FGenerating = false;
    bool FCloseRequested = false;

    friend class TForm1Test;
};

extern TForm1* Form1;
