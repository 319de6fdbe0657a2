#include "BareApplication.h"
#include "DropFiles.h"
#include "EventLoopWatch.h"
#include "FormTestSupport.h"
#include "MadeFonts.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace gdf::platform;

// Fonts from outside that once kept the window from answering for seconds, or gave a wrong
// message: dropped onto the window, with the toggles and a height typed as a user does, each
// case keeps the window answering within a second and shows what is wrong.
class ConverterBadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileFontAnswersInTimeWithItsError_data();
    void hostileFontAnswersInTimeWithItsError();
    void droppedNameThatIsNoUtf8IsOpened();

private:
    QTemporaryDir FMade; // the hostile fonts made for the run
};

namespace {

const QString Spare = QStringLiteral(GDF_SOURCE_DIR "/tests/fonts/spare/");

} // namespace

void ConverterBadInputTest::initTestCase() {
    Application->SetTitle("Tavrel");
    QVERIFY(WriteHostileFonts(FMade.path().toStdString()));
}

// The font file dropped, the toggles pressed, the height typed after the drop (none: the
// design 24), the one error box (none when empty; SPARE: the fixture fonts' folder, MADE: the
// folder of the fonts made for the run) and whether "Save to File" is enabled afterwards.
void ConverterBadInputTest::hostileFontAnswersInTimeWithItsError_data() {
    QTest::addColumn<QString>("drop");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("saveEnabled");

    // A cell one unit of 1000 high: a 24-pixel cell is 24000 pixels per em, glyphs of 12000 x
    // 19200 pixels of which a cell shows a strip. Once 10 s, and minutes in bold.
    QTest::newRow("a cell one unit high")
        << "GdfFlatCell.ttf" << false << false << QString() << QString() << true;
    QTest::newRow("a cell one unit high, bold italic")
        << "GdfFlatCell.ttf" << true << true << QString() << QString() << true;
    QTest::newRow("a cell one unit high at 65 pixels")
        << "GdfFlatCell.ttf" << true << false << "65" << QString() << true;
    QTest::newRow("a cell one unit high at 66 pixels, more than FreeType draws")
        << "GdfFlatCell.ttf" << false << false << "66"
        << "Cannot use the font \"Gdf Flat Cell\". It cannot be drawn at 66000 pixels per em, "
           "which a cell of 66 pixels takes in this face: invalid pixel size."
        << false;
    QTest::newRow("16 units per em at 255 pixels, bold italic")
        << "GdfTinyEm.ttf" << true << true << "255" << QString() << true;
    QTest::newRow("a negative advance")
        << "GdfNegative.pcf" << false << false << QString()
        << "Cannot use the font \"Gdf Negative\". The font file \"SPARE/GdfNegative.pcf\" gives "
           "glyph 2 an advance width of -8 pixels; text cannot be set with a negative advance."
        << false;
    // Once a 20-second freeze: 1.8 GB unpacked, read afresh for every table before the last.
    QTest::newRow("a packed font that unpacks to 40 MB")
        << "MADE/packed-bomb.pcf.gz" << false << false << QString()
        << "Cannot use the font file \"MADE/packed-bomb.pcf.gz\": it unpacks to more than 32 MB, "
           "more than any font file holds."
        << true;
    // Once a picture of 3.6 GB for every character, 3 s on each keystroke.
    QTest::newRow("a strike of 60000 pixels")
        << "MADE/strike-60000.bdf" << false << false << QString()
        << "Cannot use the font \"Gdf Strike 60000\". The font file \"MADE/strike-60000.bdf\" "
           "has a strike more than 4096 pixels high; a bitmap font's glyphs may be at most 4096 "
           "pixels each way."
        << false;
    // Once 9 GB of kept runs and 23 s: the cells look at the few pixels they show.
    QTest::newRow("a checkered strike of 3000 pixels, italic, at 5 pixels")
        << "MADE/checkered-3000.pcf" << false << true << "5" << QString() << true;
}

void ConverterBadInputTest::hostileFontAnswersInTimeWithItsError() {
    QFETCH(QString, drop);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, height);
    QFETCH(QString, error);
    QFETCH(bool, saveEnabled);
    const auto Placed = [this](QString text) {
        return text.replace("SPARE/", Spare).replace("MADE/", FMade.path() + '/');
    };

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    RebuildCounter rebuilds(&form);
    ShownBox shown;
    ModalDriver driver;
    if (!error.isEmpty()) {
        driver.Then<QMessageBox>(NoteAndPressOk(shown));
    }
    {
        EventLoopWatch watch(1000);
        // Each change is rebuilt before the next, as at a person's pace; the window rebuilds
        // once for every request, from the controls as they are then.
        int asked = 0;
        if (bold) {
            QTest::mouseClick(form.BoldButton, Qt::LeftButton);
            ++asked;
            QTRY_COMPARE(rebuilds.Count, asked);
        }
        if (italic) {
            QTest::mouseClick(form.ItalButton, Qt::LeftButton);
            ++asked;
            QTRY_COMPARE(rebuilds.Count, asked);
        }
        QVERIFY(DropFile(&form, Placed(drop.contains('/') ? drop : "SPARE/" + drop)));
        // A file that is no font the window can use changes nothing, so nothing is rebuilt.
        if (!error.startsWith("Cannot use the font file")) {
            ++asked;
        }
        QTRY_COMPARE(rebuilds.Count, asked);
        QLineEdit* field = form.HeightComboBox->lineEdit();
        field->setFocus();
        field->selectAll();
        for (const QChar digit : height) {
            QTest::keyClicks(field, QString(digit));
            ++asked;
            QTRY_COMPARE(rebuilds.Count, asked);
        }
        QTRY_VERIFY(driver.Done());
        QTest::qWait(20); // a box that comes late still counts
    }
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(shown.text, Placed(error));
    QCOMPARE(form.SpeedButton1->isEnabled(), saveEnabled);
    if (saveEnabled) {
        QCOMPARE(CellImage(form, 'A').height(), height.isEmpty() ? 24 : height.toInt());
    }
}

// Once "cannot open resource": the name's byte 0xE9 became U+FFFD on its way to open().
void ConverterBadInputTest::droppedNameThatIsNoUtf8IsOpened() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(QFile::copy(Spare + "GdfSpare.ttf", dir.filePath("spare.ttf")));
    QCOMPARE(rename((folder + "/spare.ttf").constData(), (folder + "/caf\xe9.ttf").constData()), 0);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ModalDriver driver;
    QVERIFY(DropUriList(&form, "file://" + folder.toPercentEncoding("/") + "/caf%E9.ttf\r\n"));
    QCoreApplication::processEvents();
    QCOMPARE(driver.Unexpected, QStringList());
    QCOMPARE(form.frxFontComboBox1->currentText(), QString("Gdf Spare"));
}

int main(int argc, char** argv) {
    BareApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    ConverterBadInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_converter_bad_input.moc"
