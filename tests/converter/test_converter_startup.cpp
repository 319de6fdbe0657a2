#include "BareApplication.h"
#include "FontFolder.h"
#include "FormTestSupport.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

using namespace gdf::gdfont;
using namespace gdf::platform;

// The only installed face cannot be read: it was listed whole and cut short afterwards.
class ConverterStartupTest : public QObject {
    Q_OBJECT

private slots:
    void unreadableFirstFaceShowsTheErrorAndTheWindowOpens();
};

void ConverterStartupTest::unreadableFirstFaceShowsTheErrorAndTheWindowOpens() {
    QTemporaryDir folder;
    const QString file = folder.filePath("GdfSpare.ttf");
    QVERIFY(QFile::copy(GDF_SOURCE_DIR "/tests/fonts/spare/GdfSpare.ttf", file));
    QVERIFY(FcConfigAppFontAddFile(
        nullptr, reinterpret_cast<const FcChar8*>(QFile::encodeName(file).constData())));
    QVERIFY(QFile::resize(file, 0));

    QString error;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        error = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    TForm1 form;
    QVERIFY2(error.contains("Gdf Spare"), qPrintable(error));
    QCOMPARE(form.frxFontComboBox1->Text(), "Gdf Spare");
    QCOMPARE(form.Cells()->size(), size_t(CellCount));
    QVERIFY(!form.SpeedButton1->isEnabled());
    FcConfigAppFontClear(nullptr);
}

int main(int argc, char** argv) {
    // A font folder with nothing in it, so that the face added above is the first and only.
    QTemporaryDir folder;
    if (!UseOnlyFontsIn(folder.path())) {
        return 1;
    }

    BareApplication application(argc, argv);
    ConverterStartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_converter_startup.moc"
