#include "generator/app/GeneratorWindow.h"

#include "codepage/CodePage.h"
#include "gdfont/GdFontCodes.h"
#include "generator/app/WindowBounds.h"
#include "generator/core/FontFileGeneration.h"
#include "generator/core/GdfFileName.h"
#include "generator/core/PreviewPicture.h"
#include "generator/settings/Settings.h"
#include "generator/settings/SettingsLocation.h"
#include "platform/inifile/TIniFile.h"
#include "platform/widgets/BitmapImage.h"
#include "platform/widgets/EmptyCellsWarning.h"
#include "platform/widgets/FontFileDrop.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/ShowMessage.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"
#include "text/Charsets.h"
#include "text/FaceChoice.h"
#include "text/FontFamilies.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

namespace Ondrix {

TForm1* Form1 = nullptr;

namespace {

// The design sizes are those of a Windows frame 8 pixels wider and 27 pixels
// taller than the client area; Qt sizes a window by its client area.
constexpr QSize DesignOuterSize(479, 312);
constexpr QSize DesignClientSize(471, 285);

// A file without ink draws nothing in PHP; the box says why, so that the user can mend it.
QString NoInkWarning(const TFont& font, const TCellSize& cell, std::string_view chars) {
    if (EmptyCells(cell.Width, cell.Height)) {
        const QString why =
            cell.Height == 0
                ? TForm1::tr("The face \"%1\" has a character cell 0 pixels high at this size.")
                : TForm1::tr("The face \"%1\" has no character wider than 0 pixels at this size.");
        return EmptyCellsWarning(
            cell.Width, cell.Height,
            why.arg(QString::fromStdString(font.Name)) + ' ' +
                TForm1::tr("Choose a larger size or another face and generate the file again."));
    }
    QString why;
    if (ColorToRGB(font.Color) == clWhite) {
        why = TForm1::tr("The font colour is white, and a GD font file keeps as ink only what is "
                         "not white, so every cell is empty. Choose another colour and generate "
                         "the file again.");
    } else if (const std::optional<int> inked = SmallestInkedSize(font, chars)) {
        why = TForm1::tr("The face \"%1\" draws no ink at size %2: the size is too small for it. "
                         "It draws at size %3; choose that size or a larger one and generate the "
                         "file again.")
                  .arg(QString::fromStdString(font.Name))
                  .arg(font.Size())
                  .arg(*inked);
    } else {
        const int codePage = CodePageOf(font);
        why = TForm1::tr("The face \"%1\" has no glyph for the codes 32 to 255 in code page %2, "
                         "so nothing was drawn. Choose another face or script and generate the "
                         "file again.")
                  .arg(QString::fromStdString(font.Name))
                  .arg(codePage);
    }
    return TForm1::tr("The font file was written, but none of its 224 characters has any ink.") +
           QStringLiteral("\n\n") + why;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(QString(), parent) {}

TForm1::TForm1(const QString& appDir, QWidget* parent)
    : QWidget(parent), Button1(new QPushButton(this)), Button2(new QPushButton(this)),
      Label1(new QLabel(this)), Image1(new TImage(this)), Button3(new QPushButton(this)),
      TimerResize(new QTimer(this)),
      StartProgram(
          [](const QString& program, const QStringList& arguments, const QString& workingFolder) {
              return QProcess::startDetached(program, arguments, workingFolder);
          }),
      FAppDirForTests(appDir), FFontFileNote(new QLabel(this)),
      FGenerationProgress(new QProgressBar(this)) {
    setWindowTitle(
        tr("Ondrix %1 - by the GD Font Tools developers").arg(QLatin1StringView(ProgramVersion)));
    setFont(FormFont());
    QPalette palette = this->palette();
    const TColor face = ColorToRGB(clBtnFace);
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    setPalette(palette);
    setAutoFillBackground(true);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(tr("Generate fontfile"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(tr("Choose font"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(tr("Preview (The font-color is not stored inside the GD-fontfile):"));
    Image1->setObjectName(QStringLiteral("Image1"));
    FFontFileNote->setObjectName(QStringLiteral("FontFileNote"));
    FFontFileNote->setWordWrap(true);
    FFontFileNote->setMargin(3);
    FFontFileNote->setFrameStyle(QFrame::Box | QFrame::Plain);
    FFontFileNote->setBackgroundRole(QPalette::ToolTipBase);
    FFontFileNote->setForegroundRole(QPalette::ToolTipText);
    FFontFileNote->setAutoFillBackground(true);
    FFontFileNote->hide();
    FGenerationProgress->setObjectName(QStringLiteral("GenerationProgress"));
    FGenerationProgress->setRange(0, CellCount);
    FGenerationProgress->setFormat(tr("%v of %m characters written"));
    FGenerationProgress->hide();
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setText(tr("Reset all settings to default"));
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);
    // Return presses the focused button, as Space does, and the focused one is drawn as the
    // default, as on the platform; Qt does this only in dialogs of its own.
    for (QPushButton* button : {Button1, Button2, Button3}) {
        button->setAutoDefault(true);
    }

    FontDialog1.Font.Name = "MS Sans Serif";
    FontDialog1.Font.Height = -13;
    FontDialog1.Font.Style = TFontStyle::fsBold;
    FontDialog1.Font.Color = clWindowText;
    FontDialog1.Font.Charset = DEFAULT_CHARSET;

    SaveDialog1.DefaultExt = QStringLiteral("gdf");
    SaveDialog1.Filter = tr("GD Font|*.gdf");
    SaveDialog1.Title = tr("Save GD-Font");
    SaveDialog1.OverwritePrompt = false;

    TimerResize->setObjectName(QStringLiteral("TimerResize"));
    TimerResize->setInterval(100);

    setAcceptDrops(true);
    connect(Button1, &QPushButton::clicked, this, Handler(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Handler(this, &TForm1::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Handler(this, &TForm1::Button3Click));
    connect(TimerResize, &QTimer::timeout, this, Handler(this, &TForm1::TimerResizeTimer));

    KeepOuterMinimumSize();
    resize(DesignClientSize);
    AnchorControls();
    // Centred on the screen on its design size, whatever place it was designed at.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() -
             QPoint(DesignOuterSize.width() / 2, DesignOuterSize.height() / 2));
    }

    FormCreate();
}

void TForm1::FormCreate() {
    FChars = AllCodes();
    FAppDir = FAppDirForTests.isEmpty() ? QFileInfo(Application->ExeName()).absolutePath() + u'/'
                                        : FAppDirForTests;
    const std::string appDir = QFile::encodeName(FAppDir).toStdString();
    FSettingsFileName =
        ChooseSettingsFile(appDir, ProcessSettingsEnvironment(), IsSystemFolder(appDir));
    FActivated = false;
    FSaveSettings = true;
}

// As the class library's form does: OnDestroy runs while every component still exists, and
// what it raises is shown in the error box instead of leaving the destructor.
TForm1::~TForm1() {
    RunHandler(this, [this] { FormDestroy(); });
}

void TForm1::FormActivate() {
    if (FActivated) {
        return;
    }
    // Before any reading, so that an activation while the settings are applied returns at once.
    FActivated = true;
    {
        const TIniFile ini(SettingsFileName());
        // Before the face is read, so that a face of the file is drawn from it.
        const QString fontFile = QString::fromStdString(LoadFontFile(ini));
        QString unusable;
        if (!fontFile.isEmpty()) {
            try {
                AddFontFileForRun(fontFile);
            } catch (const std::exception& error) {
                unusable = QString::fromUtf8(error.what());
            }
        }
        LoadFontSettings(ini, FontDialog1.Font);
        if (!unusable.isEmpty()) {
            const TFont& font = FontDialog1.Font;
            const std::optional<ChosenFace> chosen =
                ChooseFace(font.Name, font.Style.Contains(TFontStyle::fsBold),
                           font.Style.Contains(TFontStyle::fsItalic), font.Height);
            const QString drawn = chosen ? QString::fromStdString(chosen->Family) : QString();
            ShowFontFileNote(unusable + u' ' +
                             tr("%1 is drawn in place of \"%2\".")
                                 .arg(drawn, QString::fromStdString(font.Name)));
            // Kept for the next run, which may find the file again.
            FFontFiles.push_back({fontFile, {font.Name}});
        }
        // One value at a time, as the form's properties take them: the window may move and
        // change size up to four times.
        const WindowPlacement window = LoadWindowSettings(ini, FormPlacement(*this, FNormalFrame));
        if (WindowsCanPlaceThemselves()) {
            SetFormLeft(*this, window.Left);
            SetFormTop(*this, window.Top);
        } else {
            // Kept for the next run where windows do have a place of their own.
            FPlaceToKeep = QPoint(window.Left, window.Top);
        }
        SetFormWidth(*this, window.Width);
        SetFormHeight(*this, window.Height);
        if (WindowsCanPlaceThemselves()) {
            KeepFormOnScreen(*this);
        }
        // After the place and size, so that restoring a maximised window gives them back.
        SetFormState(*this, window.State);
    }
    // This paint shows the window at the size it has now, so the tick of a resize made on
    // the way here (showing the window, applying the file) would only paint it again.
    TimerResize->stop();
    RenderPreview();
}

void TForm1::FormDestroy() {
    // Before the first activation the file was never read, and writing would put the design
    // defaults over the saved settings.
    if (!FSaveSettings || !FActivated) {
        return;
    }
    CreateSettingsFolder(SettingsFileName());
    TIniFile ini(SettingsFileName());
    WindowPlacement window = FormPlacement(*this, FNormalFrame);
    if (FPlaceToKeep) {
        window.Left = FPlaceToKeep->x();
        window.Top = FPlaceToKeep->y();
    }
    SaveSettings(ini, FontDialog1.Font, window, FontFileOf(FontDialog1.Font.Name).toStdString());
}

void TForm1::FormResize() {
    // A pending tick is not postponed, so a long drag still repaints every 100 ms.
    if (!TimerResize->isActive()) {
        TimerResize->start();
    }
}

void TForm1::TimerResizeTimer() {
    TimerResize->stop();
    RenderPreview();
}

void TForm1::Button2Click() {
    if (FontDialog1.Execute(this)) {
        FFontFileNote->hide();
        RenderPreview();
    }
}

void TForm1::Button1Click() {
    // As gdfont's {face}: no folder, line break or other control character from the name.
    SaveDialog1.FileName =
        QString::fromStdString(SafeFileNamePart(FontDialog1.Font.Name)) + QStringLiteral(".gdf");
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    // A disabled button hands its focus on to the next one, which is "Reset all settings to
    // default": a key meant for the button pressed would reset everything. While the file is
    // written the focus rests on the window itself, and then goes back where it was.
    const QPointer<QWidget> focused = focusWidget();
    if (focused == Button1 || focused == Button2) {
        setFocus();
    }
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    FGenerating = true;
    // Also when the generation fails: the error then leaves the handler for the
    // application's error box with the window usable again.
    const auto restore = qScopeGuard([this, focused] {
        FGenerating = false;
        Button1->setEnabled(true);
        Button2->setEnabled(true);
        // Unless the user has moved it meanwhile.
        if (focused && focusWidget() == this) {
            focused->setFocus();
        }
        if (FCloseRequested) {
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
    });
    const QString fileName =
        QString::fromStdString(ForceGdfExtension(SaveDialog1.FileName.toStdString()));
    FGenerationProgress->setValue(0);
    FGenerationProgress->raise();
    FGenerationProgress->show();
    auto hideProgress = qScopeGuard([this] { FGenerationProgress->hide(); });
    const TGeneratedFont generated =
        GenerateInBackground(QFile::encodeName(fileName).toStdString(), FontDialog1.Font);
    hideProgress.dismiss();
    FGenerationProgress->hide();
    SaveDialog1.Saved();
    if (generated.Inked) {
        ShowMessage(tr("Fontfile generated!"));
    } else {
        ShowWarning(NoInkWarning(FontDialog1.Font, generated, FChars));
    }
}

// The file written on a thread of its own, the window handling its events meanwhile: a large
// font's glyphs and the writing of a file of a gigabyte take seconds. The progress bar counts
// the cells written; the call returns once the file is complete, and a failure's error is
// raised here.
TGeneratedFont TForm1::GenerateInBackground(const std::string& fileName, const TFont& font) {
    QEventLoop waiting;
    TGeneratedFont generated;
    std::exception_ptr failure;
    std::atomic<int> written = 0;
    QPointer<QProgressBar> progress = FGenerationProgress;
    std::thread worker([&, chars = FChars, font = font] {
        try {
            generated = GenerateFontFile(fileName, font, chars, [&] {
                const int cells = ++written;
                QMetaObject::invokeMethod(
                    &waiting,
                    [progress, cells] {
                        if (progress) {
                            progress->setValue(cells);
                        }
                    },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return generated;
}

void TForm1::Button3Click() {
    RemoveSettingsFile(SettingsFileName()); // a failure, such as no file, is ignored
    FSaveSettings = false;
    close();
    StartProgram(Application->ExeName(), {}, FAppDir); // a failure is ignored
}

void TForm1::RenderPreview() {
    TBitmap picture(TPixelFormat::pf32bit);
    // In picture pixels, each a whole number of screen pixels on a scaled screen.
    RenderPreviewPicture(picture, FontDialog1.Font, FChars, Image1->PixelSize().width(),
                         Image1->PixelSize().height());
    Image1->SetPicture(ImageOf(picture));
}

// A font file dropped onto the window becomes the current font, for this run; one that is no
// font raises the error box and the font stays as it was.
void TForm1::FontFileDrop(const QMimeData* Data) {
    // Opened by the path's own bytes, which a name that is no UTF-8 needs; kept as text.
    const std::vector<std::string> faces = AddDroppedFontFaces(Data);
    FFontFiles.push_back({DroppedFile(Data), faces});
    FontDialog1.Font.Name = faces.front();
    FFontFileNote->hide();
    RenderPreview();
}

// Throws, naming the file, when it is no font that can be drawn.
void TForm1::AddFontFileForRun(const QString& path) {
    FFontFiles.push_back({path, AddFontFile(QFile::encodeName(path).toStdString())});
}

// The file a face is drawn from, the last one added of that face; empty for an installed face.
QString TForm1::FontFileOf(const std::string& face) const {
    for (auto file = FFontFiles.rbegin(); file != FFontFiles.rend(); ++file) {
        for (const std::string& listed : file->Faces) {
            if (SameFamilyName(listed, face)) {
                return file->Path;
            }
        }
    }
    return {};
}

// Said once, at the start; it goes when another font is chosen.
void TForm1::ShowFontFileNote(const QString& note) {
    FFontFileNote->setText(note);
    AnchorControls();
    FFontFileNote->raise();
    FFontFileNote->show();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Not while a file is written: the font must not change under it.
    if (!FGenerating && HoldsDroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    RunHandler(this, [this, event] { FontFileDrop(event->mimeData()); });
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const Qt::WindowStates placed =
        Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !(windowState() & placed)) {
        FNormalFrame = FrameMargins(*this);
    }
    // The window manager's frame is known once the window is shown, and may change later.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::WindowActivate) {
        KeepOuterMinimumSize();
    }
    if (event->type() == QEvent::WindowActivate) {
        RunHandler(this, [this] { FormActivate(); });
    }
    // Where a new window may never be activated, its first showing stands for the first
    // activation, once the showing is done.
    if (event->type() == QEvent::Show && !FActivated && !NewWindowsAreActivated()) {
        QMetaObject::invokeMethod(this, Handler(this, &TForm1::FormActivate), Qt::QueuedConnection);
    }
    return handled;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AnchorControls();
    RunHandler(this, [this] { FormResize(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FGenerating) {
        FCloseRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The minimum size is one of the outer bounds, 479 x 256 whatever frame an X window manager
// draws around the window.
void TForm1::KeepOuterMinimumSize() {
    const QMargins frame = FormFrame(*this);
    const QSize outerMinimum(MinimumWindowWidth, MinimumWindowHeight);
    const QSize minimum =
        outerMinimum - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (minimumSize() != minimum) {
        setMinimumSize(minimum);
    }
}

// Places the controls as their anchors keep them: "Choose font" at the top,
// the two lower buttons at the bottom, all three one pixel narrower than
// Image1, which takes all the growth.
void TForm1::AnchorControls() {
    const int grownWidth = width() - DesignClientSize.width();
    const int grownHeight = height() - DesignClientSize.height();
    Button2->setGeometry(0, 2, 470 + grownWidth, 25);
    Label1->setGeometry(0, 32, std::max(277, Label1->sizeHint().width()), 13);
    Image1->setGeometry(0, 48, 471 + grownWidth, 180 + grownHeight);
    Button1->setGeometry(0, 232 + grownHeight, 470 + grownWidth, 25);
    Button3->setGeometry(0, 260 + grownHeight, 470 + grownWidth, 25);
    const int noteWidth = Image1->width();
    FFontFileNote->setGeometry(0, Image1->y(), noteWidth, FFontFileNote->heightForWidth(noteWidth));
    const int progressHeight = FGenerationProgress->sizeHint().height();
    FGenerationProgress->setGeometry(0, Image1->geometry().bottom() + 1 - progressHeight, noteWidth,
                                     progressHeight);
}

} // namespace Ondrix
