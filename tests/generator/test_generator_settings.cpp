#include "BareApplication.h"
#include "DesignFont.h"
#include "FontPrinter.h"
#include "FormTestSupport.h"
#include "GeneratorTestSupport.h"
#include "ModalDialogs.h"
#include "PreviewImage.h"
#include "SpareFont.h"

#include "DropFiles.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "generator/app/WindowBounds.h"
#include "generator/core/CellMeasure.h"
#include "generator/core/PreviewPicture.h"
#include "platform/widgets/TApplication.h"
#include "text/FontFamilies.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::generator;

Q_DECLARE_METATYPE(TFont)

namespace {

const QString Fixtures = QStringLiteral(GDF_SOURCE_DIR "/tests/settings/");

QString Folder(const QTemporaryDir& dir) {
    return dir.path() + '/';
}

QString SettingsFile(const QTemporaryDir& dir) {
    return dir.filePath("settings.ini");
}

// Shown as the program shows it but not yet activated: the test calls FormActivate itself,
// so that neither a resize tick nor the platform's activation comes in between.
std::unique_ptr<TForm1> InactiveForm(const QString& appDir) {
    auto form = std::make_unique<TForm1>(appDir);
    form->show();
    return form;
}

} // namespace

class SettingsFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstActivationApplies_data();
    void firstActivationApplies();
    void laterActivationsDoNotReadTheFile();
    void placeOnScreens_data();
    void placeOnScreens();
    void runNotEndingNormalWritesTheNormalRectangle_data();
    void runNotEndingNormalWritesTheNormalRectangle();
    void maximisedStartRestoresToTheSavedRectangle_data();
    void maximisedStartRestoresToTheSavedRectangle();
    void destroyWrites_data();
    void destroyWrites();
    void formNeverActivatedWritesNothing();
    void failedWriteShowsTheErrorAndTheProgramEnds();
    void absurdSizeShowsTheErrorAndKeepsThePicture();
    void fontSizeLimit_data();
    void fontSizeLimit();
    void firstActivationPaintsOnce_data();
    void firstActivationPaintsOnce();
    void scriptIsKeptBetweenRuns();
    void droppedFontFileComesBackInTheNextRun();
    void unusableFontFileIsToldAtTheStart_data();
    void unusableFontFileIsToldAtTheStart();
    void resetDeletesClosesAndStartsAFreshCopy_data();
    void resetDeletesClosesAndStartsAFreshCopy();
};

void SettingsFormTest::initTestCase() {
    Application->SetTitle("Ondrix");
    // The rows below rely on the offscreen platform's one screen.
    QCOMPARE(ScreenPixelsPerInch(), 96);
    QCOMPARE(QGuiApplication::primaryScreen()->virtualSize(), QSize(800, 800));
}

// A file (none: no file) at the first activation: the font, the outer bounds (null: where
// the form stood, centred at its design size) and the state it leaves.
void SettingsFormTest::firstActivationApplies_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<TFont>("font");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<int>("state");

    const int normal = Qt::WindowNoState;
    QTest::newRow("no file") << QByteArray() << DesignFont() << QRect() << normal;
    QTest::newRow("what a first run writes") << ReadFile(Fixtures + "first-run.ini") << DesignFont()
                                             << QRect(400, 300, 479, 312) << normal;
    QTest::newRow("Bold 0 restores a font that is not bold")
        << QByteArray("[Font]\nBold=0\n")
        << DesignFontWith([](TFont& f) { f.Style.Exclude(TFontStyle::fsBold); }) << QRect()
        << normal;
    QTest::newRow("only Name") << QByteArray("[Font]\nName=DejaVu Serif\n")
                               << DesignFontWith([](TFont& f) { f.Name = "DejaVu Serif"; })
                               << QRect() << normal;
    // The outer minimum is 479 x 256 whatever the frame (offscreen's is 2 pixels).
    QTest::newRow("Width 100 and Height 100 give the minimum")
        << QByteArray("[Window]\nLeft=10\nTop=20\nWidth=100\nHeight=100\n") << DesignFont()
        << QRect(10, 20, 479, 256) << normal;
    QTest::newRow("negative sizes give the minimum")
        << QByteArray("[Window]\nLeft=0\nTop=0\nWidth=-2147483648\nHeight=-1\n") << DesignFont()
        << QRect(0, 0, 479, 256) << normal;
    QTest::newRow("WindowState maximized in lower case leaves it normal")
        << QByteArray("[Window]\nWindowState=maximized\n") << DesignFont() << QRect() << normal;
    QTest::newRow("WindowState Minimized") << QByteArray("[Window]\nWindowState=Minimized\n")
                                           << DesignFont() << QRect() << int(Qt::WindowMinimized);
    // The size stays within the screen and the 2-pixel frame; a place that far off no
    // screen shows comes back to the top left, the window being larger than the screen.
    QTest::newRow("absurd numbers")
        << QByteArray("[Window]\nLeft=-2147483648\nTop=2147483647\nWidth=2000000000\n"
                      "Height=2000000000\n")
        << DesignFont() << QRect(0, 0, 804, 804) << normal;
    // A place no screen shows (a monitor unplugged): centred on the screen, of 800 x 800,
    // keeping its size.
    QTest::newRow("far left") << QByteArray("[Window]\nLeft=-3000\nTop=100\nWidth=500\n"
                                            "Height=300\n")
                              << DesignFont() << QRect(150, 250, 500, 300) << normal;
    QTest::newRow("far below") << QByteArray("[Window]\nLeft=100\nTop=5000\nWidth=600\n"
                                             "Height=400\n")
                               << DesignFont() << QRect(100, 200, 600, 400) << normal;
    QTest::newRow("past a corner")
        << QByteArray("[Window]\nLeft=1600\nTop=-1200\nWidth=479\nHeight=312\n") << DesignFont()
        << QRect(160, 244, 479, 312) << normal;
    QTest::newRow("just past the right edge")
        << QByteArray("[Window]\nLeft=800\nTop=10\nWidth=479\nHeight=312\n") << DesignFont()
        << QRect(160, 244, 479, 312) << normal;
    // A place a screen shows 100 pixels wide and a title bar high (23 pixels, the design's
    // frame, where no window manager draws one) stays exactly.
    QTest::newRow("on the screen") << QByteArray("[Window]\nLeft=250\nTop=130\nWidth=500\n"
                                                 "Height=300\n")
                                   << DesignFont() << QRect(250, 130, 500, 300) << normal;
    QTest::newRow("half off the left edge")
        << QByteArray("[Window]\nLeft=-250\nTop=130\nWidth=500\nHeight=300\n") << DesignFont()
        << QRect(-250, 130, 500, 300) << normal;
    QTest::newRow("100 x 23 pixels of it on the screen")
        << QByteArray("[Window]\nLeft=700\nTop=777\nWidth=500\nHeight=300\n") << DesignFont()
        << QRect(700, 777, 500, 300) << normal;
    // Less is a place no screen shows.
    QTest::newRow("a 10-pixel corner of it on the screen")
        << QByteArray("[Window]\nLeft=790\nTop=790\nWidth=500\nHeight=300\n") << DesignFont()
        << QRect(150, 250, 500, 300) << normal;
    QTest::newRow("99 pixels of its width on the screen")
        << QByteArray("[Window]\nLeft=701\nTop=100\nWidth=500\nHeight=300\n") << DesignFont()
        << QRect(150, 250, 500, 300) << normal;
    QTest::newRow("22 pixels of its height on the screen")
        << QByteArray("[Window]\nLeft=100\nTop=778\nWidth=500\nHeight=300\n") << DesignFont()
        << QRect(150, 250, 500, 300) << normal;
    QTest::newRow("random bytes") << QByteArray("\x8f\x00[\x01]==\n\xff\xfe\r\r\n[Font\n=", 20)
                                  << DesignFont() << QRect() << normal;
    QTest::newRow("a 10 MB file, its one key at the end")
        << QByteArray(";" + QByteArray(98, 'x') + "\n").repeated(100000) +
               "[Font]\nName=DejaVu Serif\n"
        << DesignFontWith([](TFont& f) { f.Name = "DejaVu Serif"; }) << QRect() << normal;
}

void SettingsFormTest::firstActivationApplies() {
    QFETCH(QByteArray, content);
    QFETCH(TFont, font);
    QFETCH(QRect, outer);
    QFETCH(int, state);

    QTemporaryDir dir;
    if (!content.isNull()) {
        QVERIFY(WriteFile(SettingsFile(dir), content));
    }
    const auto form = InactiveForm(Folder(dir));
    const QRect start = form->frameGeometry();
    QSignalSpy renders(form->Image1, &TImage::PictureChanged);
    form->FormActivate();

    QCOMPARE(form->FontDialog1.Font, font);
    QCOMPARE(form->frameGeometry(), outer.isNull() ? start : outer);
    QCOMPARE(int(form->windowState()), state);
    // Painted once, last: with the font read and at the size the window took.
    QCOMPARE(renders.count(), 1);
    QCOMPARE(form->Image1->size(), form->size() - QSize(0, 105));
    QCOMPARE(form->Image1->Picture(),
             PreviewImage(font, AllCodes(), form->Image1->Width(), form->Image1->Height()));
}

// Two screens side by side, the primary one on the left with a panel of 30 pixels at its top,
// and a title bar of 20 pixels, as openbox draws one.
void SettingsFormTest::placeOnScreens_data() {
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("on the second screen")
        << QRect(2000, 100, 479, 312) << QRect(2000, 100, 479, 312);
    QTest::newRow("100 x 20 pixels in the second screen's corner")
        << QRect(3740, 1060, 479, 312) << QRect(3740, 1060, 479, 312);
    QTest::newRow("across both, 60 pixels on each: each screen counts on its own")
        << QRect(1860, 1060, 120, 312) << QRect(900, 399, 120, 312);
    QTest::newRow("19 pixels high on the second screen")
        << QRect(3000, 1061, 479, 312) << QRect(720, 399, 479, 312);
    QTest::newRow("99 pixels wide on the second screen")
        << QRect(3741, 500, 479, 312) << QRect(720, 399, 479, 312);
    QTest::newRow("a window smaller than 100 pixels, all shown")
        << QRect(3800, 500, 40, 312) << QRect(3800, 500, 40, 312);
    QTest::newRow("larger than the primary screen: its top-left corner in it")
        << QRect(-5000, 0, 2500, 1200) << QRect(0, 30, 2500, 1200);
}

void SettingsFormTest::placeOnScreens() {
    QFETCH(QRect, outer);
    QFETCH(QRect, placed);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    QCOMPARE(Ondrix::PlaceOnScreens(outer, screens, QRect(0, 30, 1920, 1050), 20), placed);
}

void SettingsFormTest::laterActivationsDoNotReadTheFile() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(SettingsFile(dir), "[Font]\nName=DejaVu Serif\n"));
    const auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    QCOMPARE(form->FontDialog1.Font.Name, "DejaVu Serif");
    const QRect outer = form->frameGeometry();

    QVERIFY(WriteFile(SettingsFile(dir), "[Font]\nName=Liberation Mono\nBold=0\n"
                                         "[Window]\nLeft=5\nWidth=700\n"));
    QSignalSpy renders(form->Image1, &TImage::PictureChanged);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(form->FontDialog1.Font, DesignFontWith([](TFont& f) { f.Name = "DejaVu Serif"; }));
    QCOMPARE(form->frameGeometry(), outer);
    QCOMPARE(renders.count(), 0);
}

// While maximised or minimised, the four numbers are the window's normal outer bounds, the
// place it is restored to, as the platform's window placement keeps them (offscreen
// maximises to its whole screen).
void SettingsFormTest::runNotEndingNormalWritesTheNormalRectangle_data() {
    QTest::addColumn<QList<int>>("states"); // the states the window goes through, in order
    QTest::addColumn<QString>("written");
    const int maximised = Qt::WindowMaximized, minimised = Qt::WindowMinimized;
    QTest::newRow("maximised") << QList<int>{maximised} << "Maximized";
    QTest::newRow("minimised") << QList<int>{minimised} << "Minimized";
    QTest::newRow("maximised, then minimised") << QList<int>{maximised, minimised} << "Minimized";
    QTest::newRow("maximised and restored") << QList<int>{maximised, Qt::WindowNoState} << "Normal";
}

void SettingsFormTest::runNotEndingNormalWritesTheNormalRectangle() {
    QFETCH(QList<int>, states);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(WriteFile(SettingsFile(dir), "[Window]\nLeft=30\nTop=40\nWidth=600\nHeight=400\n"));
    {
        const auto form = ShownForm(Folder(dir));
        QVERIFY(form);
        QCOMPARE(form->frameGeometry(), QRect(30, 40, 600, 400));
        for (int state : states) {
            form->setWindowState(Qt::WindowStates(state));
            QTRY_COMPARE(int(form->windowState()), state);
        }
        if (states.contains(Qt::WindowMaximized) && written == "Maximized") {
            QTRY_COMPARE(form->frameGeometry(), QRect(0, 0, 800, 800));
        }
    }
    QVERIFY2(ReadFile(SettingsFile(dir))
                 .startsWith("[Window]\nLeft=30\nTop=40\nWidth=600\nHeight=400\nWindowState=" +
                             written.toLatin1() + "\n"),
             ReadFile(SettingsFile(dir)).constData());
}

// A run that ends maximised starts maximised, and restoring the window gives it the
// rectangle of the file.
void SettingsFormTest::maximisedStartRestoresToTheSavedRectangle_data() {
    QTest::addColumn<QRect>("saved");
    QTest::newRow("what a maximised run writes") << QRect(0, 0, 800, 800);
    QTest::newRow("a smaller rectangle") << QRect(30, 40, 600, 400);
}

void SettingsFormTest::maximisedStartRestoresToTheSavedRectangle() {
    QFETCH(QRect, saved);
    QTemporaryDir dir;
    QVERIFY(WriteFile(SettingsFile(dir), QString("[Window]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n"
                                                 "WindowState=Maximized\n")
                                             .arg(saved.x())
                                             .arg(saved.y())
                                             .arg(saved.width())
                                             .arg(saved.height())
                                             .toLatin1()));
    const auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    QCOMPARE(form->windowState(), Qt::WindowMaximized);
    QTRY_COMPARE(form->frameGeometry(), QRect(0, 0, 800, 800));
    form->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(form->frameGeometry(), saved);
}

// The file (none: no file) before a run, and after it: %1 to %4 stand for the outer
// bounds of the window at its end.
void SettingsFormTest::destroyWrites_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("after");

    const QString firstRun = "[Font]\nName=MS Sans Serif\nSize=10\nBold=1\nItalic=0\nUnderline=0\n"
                             "Strikeout=0\nColor=-16777208\nCharset=1\n[Window]\nLeft=%1\nTop=%2\n"
                             "Width=%3\n"
                             "Height=%4\nWindowState=Normal\n";
    QTest::newRow("no file: what a first run writes") << QByteArray() << firstRun;
    QTest::newRow("hand-written sections, keys and comments survive")
        << ReadFile(Fixtures + "hand-written.before.ini")
        << "; Ondrix settings, edited by hand\r\n[font]\r\nname = Liberation Serif\r\nsize=12\r\n"
           "Italic=0\r\nCharset=204\r\nBold=1\r\nUnderline=0\r\nStrikeout=0\r\n"
           "Color=-16777208\r\n\r\n[Recent]\r\nFile1=C:\\fonts\\a.gdf\r\n\r\n[Window]\r\n"
           "WindowState=Normal\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n";
}

void SettingsFormTest::destroyWrites() {
    QFETCH(QByteArray, before);
    QFETCH(QString, after);

    QTemporaryDir dir;
    if (!before.isNull()) {
        QVERIFY(WriteFile(SettingsFile(dir), before));
    }
    QRect outer;
    {
        const auto form = ShownForm(Folder(dir));
        QVERIFY(form);
        outer = form->frameGeometry();
    }
    QCOMPARE(QString::fromLatin1(ReadFile(SettingsFile(dir))),
             after.arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()));
    QCOMPARE(Entries(dir.path()), QStringList{"settings.ini"});
}

// The settings were never loaded, so writing would replace the saved ones with the design
// defaults.
void SettingsFormTest::formNeverActivatedWritesNothing() {
    QTemporaryDir dir;
    const QByteArray saved = ReadFile(Fixtures + "maximized.ini");
    QVERIFY(WriteFile(SettingsFile(dir), saved));
    { TForm1 form(Folder(dir)); }
    QCOMPARE(ReadFile(SettingsFile(dir)), saved);
    QCOMPARE(Entries(dir.path()), QStringList{"settings.ini"});
}

// Below a regular file no one can create a file, root included. The program's end as
// Ondrix runs it: the window closes, the event loop returns, the form is destroyed.
void SettingsFormTest::failedWriteShowsTheErrorAndTheProgramEnds() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("plain"), "not a folder"));
    const QString appDir = dir.filePath("plain") + '/';
    auto form = ShownForm(appDir);
    QVERIFY(form);
    ShownBox shown;
    ModalDriver driver;
    driver.Then<QMessageBox>(NoteAndPressOk(shown));

    QTimer::singleShot(0, form.get(), &QWidget::close);
    QTimer hung;
    connect(&hung, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    hung.start(60000);
    QCOMPARE(QApplication::exec(), 0);
    hung.stop();
    form.reset();

    QVERIFY(driver.Done());
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(shown.caption, "Ondrix");
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.text, "Cannot create file \"" + appDir + "settings.ini\". Not a directory");
    QCOMPARE(Entries(dir.path()), QStringList{"plain"});
}

// A size no font can have: the first activation applies it, the preview cannot be drawn
// and shows the error; the picture stays as it was.
void SettingsFormTest::absurdSizeShowsTheErrorAndKeepsThePicture() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(SettingsFile(dir), "[Font]\nName=DejaVu Sans\nSize=100000\n"));
    TForm1 form(Folder(dir));
    ShownBox shown;
    QImage pictureAtTheBox;
    ModalDriver driver;
    driver.Then<QMessageBox>([&](QMessageBox* box) {
        pictureAtTheBox = form.Image1->Picture();
        NoteAndPressOk(shown)(box);
    });
    form.show();
    form.activateWindow();
    QTRY_VERIFY(driver.Done());
    QTRY_VERIFY(!form.TimerResize->isActive());

    QCOMPARE(shown.text, "A font of 100000 points cannot be drawn: the largest size that can be "
                         "drawn is 24575 points.");
    QCOMPARE(shown.caption, "Ondrix");
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(form.FontDialog1.Font.Height, -133333);
    QCOMPARE(form.Image1->Picture(), pictureAtTheBox);
    // The preview is painted once, at the activation, so the error is shown once.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!form.TimerResize->isActive());
    QCOMPARE(driver.Unexpected, QStringList());
}

// The error names the size in points as the file holds it; the largest size that can be
// drawn is the last whose height, at 96 DPI, is within 32767 pixels.
void SettingsFormTest::fontSizeLimit_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("error");
    QTest::newRow("the largest") << 24575 << QString();
    QTest::newRow("one more") << 24576
                              << "A font of 24576 points cannot be drawn: the largest size that "
                                 "can be drawn is 24575 points.";
    QTest::newRow("negative, a cell height")
        << -24576
        << "A font of -24576 points cannot be drawn: the largest size that can be drawn is "
           "24575 points.";
    QTest::newRow("the dialog's largest") << 1638 << QString();
}

void SettingsFormTest::fontSizeLimit() {
    QFETCH(int, points);
    QFETCH(QString, error);
    TFont font = DesignFont();
    font.SetSize(points);
    try {
        CheckFontSize(font);
        QCOMPARE(QString(), error);
    } catch (const std::runtime_error& raised) {
        QCOMPARE(QString::fromUtf8(raised.what()), error);
    }
}

// The first activation paints once and leaves no tick behind, whatever resizes showing the
// window and applying the file's place and size made. (A saved maximised state is carried
// out by the window system after the activation, and that resize paints once more.)
void SettingsFormTest::firstActivationPaintsOnce_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("a place and a size") << QByteArray("[Window]\nLeft=20\nTop=30\nWidth=600\n"
                                                      "Height=400\n");
}

void SettingsFormTest::firstActivationPaintsOnce() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    if (!content.isNull()) {
        QVERIFY(WriteFile(SettingsFile(dir), content));
    }
    TForm1 form(Folder(dir));
    QSignalSpy renders(form.Image1, &TImage::PictureChanged);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(renders.count(), 1);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!form.TimerResize->isActive());
    QCOMPARE(renders.count(), 1);
    QCOMPARE(form.Image1->Picture().size(), form.Image1->size());
}

void SettingsFormTest::resetDeletesClosesAndStartsAFreshCopy_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("started");
    QTest::newRow("a settings file, the start succeeds") << true << true;
    QTest::newRow("no settings file, the start fails") << false << false;
}

void SettingsFormTest::resetDeletesClosesAndStartsAFreshCopy() {
    QFETCH(bool, fileExists);
    QFETCH(bool, started);

    QTemporaryDir dir;
    if (fileExists) {
        QVERIFY(WriteFile(SettingsFile(dir), "[Font]\nName=DejaVu Serif\n"));
    }
    auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool formVisible;
    };
    QList<Start> starts;
    form->StartProgram = [&](const QString& program, const QStringList& arguments,
                             const QString& workingFolder) {
        starts << Start{program, arguments, workingFolder, form->isVisible()};
        return started;
    };
    ModalDriver driver;
    QTest::mouseClick(form->Button3, Qt::LeftButton);

    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].program, QCoreApplication::applicationFilePath());
    QCOMPARE(starts[0].arguments, QStringList());
    QCOMPARE(starts[0].workingFolder, Folder(dir));
    QVERIFY(!starts[0].formVisible);
    QVERIFY(!QFile::exists(SettingsFile(dir)));
    form.reset();
    QCOMPARE(Entries(dir.path()), QStringList());
    QTest::qWait(20); // a box that comes late still counts
    QCOMPARE(driver.Unexpected, QStringList());
}

// The script chosen in the font dialog comes back in the next run, which draws codes 128 to
// 255 in it; the reset removes it with the file.
void SettingsFormTest::scriptIsKeptBetweenRuns() {
    QTemporaryDir dir;
    {
        const auto form = ShownForm(Folder(dir));
        QVERIFY(form);
        ModalDriver driver;
        driver.Then<QDialog>([](QDialog* dialog) {
            // The keys go where the focus is, once it is in the dialog.
            if (QTest::qWaitFor(
                    [dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); })) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
                // Default (system), Western, Central European, Cyrillic.
                for (int i = 0; i < 3; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QVERIFY(driver.Done());
        QCOMPARE(driver.Unexpected, QStringList());
        QCOMPARE(form->FontDialog1.Font.Charset, RUSSIAN_CHARSET);
    }
    QVERIFY2(ReadFile(SettingsFile(dir)).contains("\nColor=-16777208\nCharset=204\n[Window]\n"),
             ReadFile(SettingsFile(dir)).constData());

    auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    QCOMPARE(form->FontDialog1.Font, DesignFontWith([](TFont& f) { f.Charset = RUSSIAN_CHARSET; }));
    const QSize size = form->Image1->size();
    QCOMPARE(form->Image1->Picture(),
             PreviewImage(form->FontDialog1.Font, AllCodes(), size.width(), size.height()));
    QVERIFY(form->Image1->Picture() !=
            PreviewImage(DesignFont(), AllCodes(), size.width(), size.height()));

    form->StartProgram = [](const QString&, const QStringList&, const QString&) { return true; };
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    form.reset();
    QVERIFY(!QFile::exists(SettingsFile(dir)));
    const auto fresh = ShownForm(Folder(dir));
    QVERIFY(fresh);
    QCOMPARE(fresh->FontDialog1.Font, DesignFont());
}

namespace {

bool Listed(const std::string& family) {
    for (const FontFamily& listed : FontFamilies()) {
        if (listed.Name == family) {
            return true;
        }
    }
    return false;
}

// The note at the preview's top, and whether it is shown; a window without one fails.
bool NoteShown(const TForm1& form) {
    const auto* note = form.findChild<QLabel*>("FontFileNote");
    if (!note) {
        QTest::qFail("the window has no FontFileNote", __FILE__, __LINE__);
        return false;
    }
    return note->isVisible();
}

} // namespace

// A file dropped in one run is added again at the start of the next, which draws its face;
// the reset removes it with the settings file.
void SettingsFormTest::droppedFontFileComesBackInTheNextRun() {
    QTemporaryDir dir;
    const SpareFont copy(SpareFont::CopyOnly);
    QVERIFY(copy.Added());
    const QString file = QString::fromStdString(copy.Path());
    {
        const auto form = ShownForm(Folder(dir));
        QVERIFY(form);
        QVERIFY(DropFile(form.get(), file));
        QCOMPARE(form->FontDialog1.Font.Name, "Gdf Spare");
    }
    QVERIFY2(ReadFile(SettingsFile(dir))
                 .contains("\nCharset=1\nFontFile=" + file.toUtf8() + "\n[Window]\n"),
             ReadFile(SettingsFile(dir)).constData());

    ForgetFontFiles(); // as a new run starts
    QVERIFY(!Listed("Gdf Spare"));
    auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    QVERIFY(Listed("Gdf Spare"));
    const TFont spare = DesignFontWith([](TFont& f) { f.Name = "Gdf Spare"; });
    QCOMPARE(form->FontDialog1.Font, spare);
    QVERIFY(!NoteShown(*form));
    const QSize size = form->Image1->size();
    QCOMPARE(form->Image1->Picture(), PreviewImage(spare, AllCodes(), size.width(), size.height()));
    ForgetFontFiles();
    QVERIFY(form->Image1->Picture() !=
            PreviewImage(spare, AllCodes(), size.width(), size.height()));

    form->StartProgram = [](const QString&, const QStringList&, const QString&) { return true; };
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    form.reset();
    QVERIFY(!QFile::exists(SettingsFile(dir)));
}

void SettingsFormTest::unusableFontFileIsToldAtTheStart_data() {
    QTest::addColumn<QString>("name");       // in the fonts folder; empty: the folder itself
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<QString>("reason");
    QTest::newRow("gone") << "GdfSpare.ttf" << QByteArray() << "cannot open resource";
    QTest::newRow("no font any more")
        << "GdfSpare.ttf" << QByteArray("Dear reader,\n") << "unknown file format";
    QTest::newRow("a folder") << QString() << QByteArray() << "it is not a regular file";
}

// The window says once, at the preview's top, that the file cannot be used and which face is
// drawn instead. The next run tries the file again, unless another font was chosen.
void SettingsFormTest::unusableFontFileIsToldAtTheStart() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir, fonts;
    const QString file = name.isEmpty() ? fonts.path() : fonts.filePath(name);
    if (!content.isNull()) {
        QVERIFY(WriteFile(file, content));
    }
    const QByteArray settings = "[Font]\nName=Gdf Spare\nFontFile=" + file.toUtf8() + "\n";
    QVERIFY(WriteFile(SettingsFile(dir), settings));
    {
        MessageBoxWatch boxes;
        const auto form = ShownForm(Folder(dir));
        QVERIFY(form);
        QCOMPARE(form->FontDialog1.Font, DesignFontWith([](TFont& f) { f.Name = "Gdf Spare"; }));
        QVERIFY(NoteShown(*form));
        const auto* note = form->findChild<QLabel*>("FontFileNote");
        QCOMPARE(note->text(), "Cannot use the font file \"" + file + "\": " + reason +
                                   ". DejaVu Sans is drawn in place of \"Gdf Spare\".");
        QCOMPARE(note->geometry().topLeft(), form->Image1->geometry().topLeft());
        QCOMPARE(note->width(), form->Image1->width());
        QCOMPARE(boxes.Texts(), QStringList());
    }
    QVERIFY2(ReadFile(SettingsFile(dir)).contains("\nFontFile=" + file.toUtf8() + "\n"),
             ReadFile(SettingsFile(dir)).constData());

    // Another font chosen: the note has gone, and so has the file for the next run.
    const auto form = ShownForm(Folder(dir));
    QVERIFY(form);
    QVERIFY(NoteShown(*form));
    ModalDriver driver;
    driver.Then<QDialog>([](QDialog* dialog) {
        TypeInto(dialog->findChild<QLineEdit*>("faceEdit"), "DejaVu Serif");
        dialog->findChild<QPushButton*>("okButton")->click();
    });
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(driver.Done());
    QCOMPARE(form->FontDialog1.Font.Name, "DejaVu Serif");
    QVERIFY(!NoteShown(*form));
    form->close();
    form->FormDestroy();
    QVERIFY2(ReadFile(SettingsFile(dir)).contains("\nFontFile=\n"),
             ReadFile(SettingsFile(dir)).constData());
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    SettingsFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_settings.moc"
