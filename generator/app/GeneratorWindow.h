#pragma once

#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include "generator/core/FontFileGeneration.h"

#include <QMargins>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTimer;

namespace gdf::platform {
class TImage;
} // namespace gdf::platform

// The generator's window classes live in a namespace of their own, so that they
// can share a program (the benchmarks) with the converter's.
namespace Ondrix {

// The version the window's caption gives the program.
inline constexpr char ProgramVersion[] = "1.1";

// The generator's main window: "Choose font", the preview of the character
// sheet, "Generate fontfile" and "Reset all settings to default".
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    // A form whose settings.ini lives in appDir (ending with the path delimiter) rather than
    // beside the executable, so that tests neither read nor write the program's own.
    explicit TForm1(const QString& appDir, QWidget* parent = nullptr);
    // Runs FormDestroy; an error it raises goes to the application's error box.
    ~TForm1() override;

    QPushButton* Button1;                   // "Generate fontfile"
    gdf::platform::TFontDialog FontDialog1; // "Choose font"'s dialog
    QPushButton* Button2;                   // "Choose font"
    QLabel* Label1;                         // "Preview (The font-color is not stored ...)"
    gdf::platform::TSaveDialog SaveDialog1; // "Save GD-Font"
    gdf::platform::TImage* Image1;          // the preview
    QPushButton* Button3;                   // "Reset all settings to default"
    QTimer* TimerResize;

    // Starts a program without a shell and without waiting for it; replaceable, so that
    // tests see the restart of Button3Click without starting anything.
    std::function<bool(const QString& program, const QStringList& arguments,
                       const QString& workingFolder)>
        StartProgram;

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void FormResize();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void TimerResizeTimer();
    void RenderPreview();
    void FontFileDrop(const QMimeData* Data);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A font file the user dropped, and the names its faces are listed under; the face
    // drawn from it is kept with the file for the next run.
    struct TFontFile {
        QString Path;
        std::vector<std::string> Faces;
    };

    void AnchorControls();
    gdf::generator::TGeneratedFont GenerateInBackground(const std::string& fileName,
                                                        const gdf::text::TFont& font);
    void AddFontFileForRun(const QString& path);
    QString FontFileOf(const std::string& face) const;
    void ShowFontFileNote(const QString& note);
    void KeepOuterMinimumSize();
    const std::string& SettingsFileName() const { return FSettingsFileName; }

    const QString FAppDirForTests; // empty: the executable's folder

    std::string FChars;
    QString FAppDir;
    // Beside the executable, or the user's own where it cannot be; by its path's bytes.
    std::string FSettingsFileName;
    bool FActivated = false;
    bool FSaveSettings = true;
    // Where windows cannot place themselves, the place read from the file, written back as
    // it was.
    std::optional<QPoint> FPlaceToKeep;
    // The frame the window had when last seen in its normal state.
    QMargins FNormalFrame;
    std::vector<TFontFile> FFontFiles; // in the order added
    // At the preview's top while the font of the last run cannot be drawn from its file.
    QLabel* FFontFileNote;
    // At the preview's bottom while a file is written.
    QProgressBar* FGenerationProgress;
    // A close asked for while Button1Click writes a file waits until it returns.
    bool FGenerating = false;
    bool FCloseRequested = false;
};

extern TForm1* Form1;

} // namespace Ondrix
