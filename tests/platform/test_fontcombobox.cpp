/*
 * Builds a private font folder with its own fontconfig configuration and runs TfrxFontComboBox
 * against it: the list, the OnClick event, the sample window and the reaction to changed fonts.
 * main links five font files and sets the environment before the application starts; each test
 * then makes its own combo box. The tests share the folder and run in the order of their
 * declaration. The last one removes a font, so it has to stay behind those that expect the first
 * four families.
 */
#include "platform/widgets/TfrxFontComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace gdf::platform;

// The list runs on a font folder of its own, so that the test can install and remove fonts.
class FontComboBoxTest : public QObject {
    Q_OBJECT

public:
    explicit FontComboBoxTest(const QString& fontFolder) : FFonts(fontFolder) {}

private slots:
    void listsEveryFamilyOnceSorted();
    void onlyTheUserRaisesOnClick();
    void sampleShowsTheHighlightedName();
    void refillsWhenTheInstalledFontsChange();

private:
    QDir FFonts;
};

namespace {

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        items << box.itemText(i);
    }
    return items;
}

// Chooses as a user would: setting the view's index only moves the highlight, and the Return key
// makes the choice.
void PickFromOpenList(TfrxFontComboBox& box, int row) {
    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(box.model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

bool HasInk(const QLabel* sample) {
    const QImage picture = sample->pixmap().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops the alpha byte, so 0xFFFFFFFF counts as blank white and 0xFF000000 as
            // ink. A null pixmap has no pixels and gives false.
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return true;
            }
        }
    }
    return false;
}

// fontconfig notes changes by the second: wait until the clock has passed `since`.
void WaitForNextSecond(std::time_t since) {
    QTRY_VERIFY_WITH_TIMEOUT(std::time(nullptr) > since, 3000);
}

} // namespace

void FontComboBoxTest::listsEveryFamilyOnceSorted() {
    TfrxFontComboBox box;
    QVERIFY(!box.isEditable());
    // Two files of DejaVu Sans; a lower-case name sorts among the others.
    QCOMPARE(Items(box),
             (QStringList{"DejaVu Sans", "gdf bitmap", "Gdf Truncated", "Liberation Serif"}));
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.Text(), "DejaVu Sans");
    for (int i = 0; i < box.count(); ++i) {
        // Comparing two booleans checks both directions: the bitmap family has no icon, and each
        // other family must have one.
        QCOMPARE(box.itemIcon(i).isNull(), box.itemText(i) == "gdf bitmap");
    }
}

void FontComboBoxTest::onlyTheUserRaisesOnClick() {
    TfrxFontComboBox box;
    QStringList clicks;
    // The text is read inside the handler, so the box must already hold the new choice when it
    // raises the event.
    box.OnClick = [&](QObject*) { clicks << box.Text(); };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.Refill();
    box.setCurrentIndex(2);
    QVERIFY(clicks.isEmpty());
    PickFromOpenList(box, 3);
    QCOMPARE(clicks, QStringList{"Liberation Serif"});
}

void FontComboBoxTest::sampleShowsTheHighlightedName() {
    TfrxFontComboBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QLabel* sample = box.SampleWindow();
    QVERIFY(!sample->isVisible());

    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(sample->isVisible());
    const QRect listArea = list->window()->frameGeometry();
    QVERIFY(!sample->frameGeometry().intersects(listArea));
    QCOMPARE(sample->frameGeometry().top(), listArea.top());
    QVERIFY(HasInk(sample));
    // The picture of row 0 is the reference: a sample that is not redrawn for a later row would
    // still equal it.
    const QImage dejaVu = sample->pixmap().toImage();

    for (int row = 1; row < box.count(); ++row) {
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), row);
        // A face that cannot be drawn shows no sample, and the list goes on.
        if (box.itemText(row) == "Gdf Truncated") {
            continue;
        }
        QVERIFY2(sample->isVisible(), qPrintable(box.itemText(row)));
        if (box.itemText(row) == "gdf bitmap") {
            continue; // its only glyphs are "A" and "B"
        }
        QVERIFY(HasInk(sample));
        QVERIFY(sample->pixmap().toImage() != dejaVu);
    }
    box.hidePopup();
    QVERIFY(!sample->isVisible());
}

void FontComboBoxTest::refillsWhenTheInstalledFontsChange() {
    // The folder was last changed before this moment, so a link made in a later second gives it a
    // new time stamp.
    const std::time_t start = std::time(nullptr);
    TfrxFontComboBox box;
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setCurrentIndex(3);
    QCOMPARE(box.Text(), "Liberation Serif");

    WaitForNextSecond(start);
    QVERIFY(QFile::link(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf",
                        FFonts.filePath("GdfSpare.ttf")));
    // Refill is not called here: opening the list has to notice the new font by itself.
    box.showPopup();
    QTRY_VERIFY(box.view()->isVisible());
    QVERIFY(Items(box).contains("Gdf Spare"));
    // The choice is kept by name, not by row: "Gdf Spare" sorts before "Gdf Truncated" and moves
    // "Liberation Serif" from row 3 to row 4.
    QCOMPARE(box.Text(), "Liberation Serif");
    box.hidePopup();

    WaitForNextSecond(std::time(nullptr));
    // Removes the link only, not the system's font file. The chosen family disappears, so the box
    // must fall back to row 0, again without raising OnClick.
    QVERIFY(QFile::remove(FFonts.filePath("LiberationSerif-Regular.ttf")));
    box.showPopup();
    QTRY_VERIFY(box.view()->isVisible());
    QVERIFY(!Items(box).contains("Liberation Serif"));
    QCOMPARE(box.currentIndex(), 0);
    box.hidePopup();
    QCOMPARE(clicks, 0);
}

int main(int argc, char** argv) {
    QTemporaryDir folder;
    QDir fonts(folder.path());
    if (!fonts.mkdir("fonts") || !fonts.cd("fonts")) {
        return 1;
    }
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
                             GDF_SOURCE_DIR "/tests/fonts/GdfTruncated.ttf",
                             GDF_SOURCE_DIR "/tests/platform/fonts/GdfBitmap.bdf"}) {
        if (!QFile::link(file, fonts.filePath(QFileInfo(file).fileName()))) {
            return 1;
        }
    }
    QFile config(folder.filePath("fonts.conf"));
    if (!config.open(QIODevice::WriteOnly)) {
        return 1;
    }
    // The configuration names this one folder, which keeps the system's other fonts out of the
    // list, and the cache goes into the temporary folder too.
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir>"
                                "<cachedir>%2/cache</cachedir></fontconfig>\n")
                     .arg(fonts.path(), folder.path())
                     .toUtf8());
    config.close();
    // Has to come before QApplication, since fontconfig reads the variable when it loads its
    // configuration.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication application(argc, argv);
    FontComboBoxTest test(fonts.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_fontcombobox.moc"
