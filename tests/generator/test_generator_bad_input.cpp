#include "BareApplication.h"
#include "DropFiles.h"
#include "EventLoopWatch.h"
#include "MadeFonts.h"
#include "ModalDialogs.h"
#include "TestFiles.h"

#include "gdfont/GdFont.h"
#include "generator/app/GeneratorWindow.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"
#include "text/FontFamilies.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;

using Ondrix::TForm1;

// Settings and fonts from outside that once froze the window for a minute, wrote files PHP
// cannot load, or showed a wrong message: each case keeps the window answering within a
// second and shows what is wrong.
class GeneratorBadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileSettingsAndFontsAnswerInTimeWithTheirError_data();
    void hostileSettingsAndFontsAnswerInTimeWithTheirError();
    void droppedNameThatIsNoUtf8IsOpened();

private:
    QTemporaryDir FMade; // the hostile fonts made for the run
};

namespace {

const QString Spare = QStringLiteral(GDF_SOURCE_DIR "/tests/fonts/spare/");

enum Written { Nothing, HeaderOnly, LoadableFont };

} // namespace

void GeneratorBadInputTest::initTestCase() {
    Application->SetTitle("Ondrix");
    QCOMPARE(ScreenPixelsPerInch(), 96);
    // The hostile faces stand for their names as a dropped file's faces do.
    for (const char* file : {"GdfTinyEm.ttf", "GdfFlatCell.ttf", "GdfNegative.pcf"}) {
        QVERIFY(!AddFontFile((Spare + file).toStdString()).empty());
    }
    QVERIFY(WriteHostileFonts(FMade.path().toStdString()));
}

// settings.ini as the run finds it; a font file dropped onto the window after its first
// activation; whether "Generate fontfile" is pressed; the one box shown (none when empty;
// SPARE stands for the fixture fonts' folder, MADE for that of the fonts made for the run), the
// name the save dialog proposes, what is written and whether the preview was painted.
void GeneratorBadInputTest::hostileSettingsAndFontsAnswerInTimeWithTheirError_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<bool>("generate");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("painted");

    const int none = QMessageBox::NoIcon;
    // Once 75 s at every start: the cell measurement rendered glyphs of 32000 pixels per em.
    QTest::newRow("Size=24000: the first paint")
        << QByteArray("[Font]\nName=DejaVu Sans\nSize=24000\n") << QString() << false << QString()
        << none << QString() << int(Nothing) << true;
    // Its glyphs are 6000 units of 16 to the em: 4875 pixels at 10 points.
    QTest::newRow("16 units per em: the first paint")
        << QByteArray("[Font]\nName=Gdf Tiny Em\nBold=0\n") << QString() << false << QString()
        << none << QString() << int(Nothing) << true;
    // A cell of 6400 x 8000 units: 5200 x 6500 pixels at 13 pixels per em.
    QTest::newRow("16 units per em: generating is refused")
        << QByteArray("[Font]\nName=Gdf Tiny Em\nBold=0\n") << QString() << true
        << "The cells of this font are 5200 x 6500 pixels: 224 of them make 7,571,200,000 bytes, "
           "more than the 2,147,483,647 bytes of cells PHP loads from a GD font file. Nothing "
           "was written; choose a smaller size."
        << int(QMessageBox::Critical) << "Gdf Tiny Em.gdf" << int(Nothing) << true;
    // A cell one unit high: 600 units of advance are 8 pixels at 13 pixels per em.
    QTest::newRow("a cell 0 pixels high: written, with a warning")
        << QByteArray("[Font]\nName=Gdf Flat Cell\nBold=0\n") << QString() << true
        << "The font file was written, but its cells are 8 x 0 pixels: it holds no characters, "
           "and PHP's imageloadfont() will not load it.\n\nThe face \"Gdf Flat Cell\" has a "
           "character cell 0 pixels high at this size. Choose a larger size or another face and "
           "generate the file again."
        << int(QMessageBox::Warning) << "Gdf Flat Cell.gdf" << int(HeaderOnly) << true;
    QTest::newRow("a negative advance: the first paint")
        << QByteArray("[Font]\nName=Gdf Negative\n") << QString() << false
        << "Cannot use the font \"Gdf Negative\". The font file \"SPARE/GdfNegative.pcf\" gives "
           "glyph 2 an advance width of -8 pixels; text cannot be set with a negative advance."
        << int(QMessageBox::Critical) << QString() << int(Nothing) << false;
    // Its family is "Gdf<LF>Control<TAB>Name<BEL>".
    QTest::newRow("control characters in a dropped face's name")
        << QByteArray() << "GdfControls.ttf" << true << "Fontfile generated!"
        << int(QMessageBox::Information) << "Gdf?Control?Name?.gdf" << int(LoadableFont) << true;
    // Once 21 s at the drop and 5 s more when "Choose font" opened.
    QTest::newRow("a packed font that unpacks to 40 MB")
        << QByteArray() << "MADE/packed-bomb.pcf.gz" << false
        << "Cannot use the font file \"MADE/packed-bomb.pcf.gz\": it unpacks to more than 32 MB, "
           "more than any font file holds."
        << int(QMessageBox::Critical) << QString() << int(Nothing) << true;
    QTest::newRow("a strike of 60000 pixels")
        << QByteArray() << "MADE/strike-60000.bdf" << false
        << "Cannot use the font \"Gdf Strike 60000\". The font file \"MADE/strike-60000.bdf\" "
           "has a strike more than 4096 pixels high; a bitmap font's glyphs may be at most 4096 "
           "pixels each way."
        << int(QMessageBox::Critical) << QString() << int(Nothing) << true;
}

void GeneratorBadInputTest::hostileSettingsAndFontsAnswerInTimeWithTheirError() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, drop);
    QFETCH(bool, generate);
    QFETCH(QString, box);
    QFETCH(int, icon);
    QFETCH(QString, proposed);
    QFETCH(int, written);
    QFETCH(bool, painted);
    const auto Placed = [this](QString text) {
        return text.replace("SPARE/", Spare).replace("MADE/", FMade.path() + '/');
    };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!settings.isEmpty()) {
        QVERIFY(WriteFile(dir.filePath("settings.ini"), settings));
    }
    const QString output = dir.filePath("font.gdf");
    TForm1 form(dir.path() + '/');
    ModalDriver driver;
    QString shownName;
    if (generate) {
        driver.Then<QFileDialog>([&](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            shownName = edit->text();
            edit->setText(output);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    ShownBox shown;
    if (!box.isEmpty()) {
        driver.Then<QMessageBox>(NoteAndPressOk(shown));
    }
    {
        EventLoopWatch watch(1000);
        form.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        if (!drop.isEmpty()) {
            QVERIFY(DropFile(&form, Placed(drop.contains('/') ? drop : "SPARE/" + drop)));
        }
        if (generate) {
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        }
        QTRY_VERIFY(driver.Done());
        QTest::qWait(20); // a box that comes late still counts
    }
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(shown.text, Placed(box));
    QCOMPARE(int(shown.icon), icon);
    QCOMPARE(shownName, proposed);
    QCOMPARE(!form.Image1->Picture().isNull(), painted);
    QCOMPARE(QFile::exists(output), written != Nothing);
    if (written == HeaderOnly) {
        QCOMPARE(ReadFile(output).toHex(), "e0000000200000000800000000000000");
    }
    if (written == LoadableFont) {
        QCOMPARE(GdFont::Load(output.toStdString()).Header().nchars, 224);
    }
}

// Once "cannot open resource": the name's byte 0xE9 became U+FFFD on its way to open().
void GeneratorBadInputTest::droppedNameThatIsNoUtf8IsOpened() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(QFile::copy(Spare + "GdfSpare.ttf", dir.filePath("spare.ttf")));
    QCOMPARE(rename((folder + "/spare.ttf").constData(), (folder + "/caf\xe9.ttf").constData()), 0);
    TForm1 form(dir.path() + '/');
    form.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    ModalDriver driver;
    QVERIFY(DropUriList(&form, "file://" + folder.toPercentEncoding("/") + "/caf%E9.ttf\r\n"));
    QCoreApplication::processEvents();
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(form.FontDialog1.Font.Name, std::string("Gdf Spare"));
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    GeneratorBadInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generator_bad_input.moc"
