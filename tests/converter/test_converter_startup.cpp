#include "BareApplication.h"
#include "FontFolder.h"
#include "FormTestSupport.h"
#include "SpareFont.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

using namespace gdf::gdfont;
using namespace gdf::platform;

// The only installed face cannot be read: it was listed whole and cut short afterwards.
class ConverterStartupTest : public QObject {
    Q_OBJECT

private slots:
    void unreadableFirstFaceShowsTheErrorAndTheWindowOpens();
};

void ConverterStartupTest::unreadableFirstFaceShowsTheErrorAndTheWindowOpens() {
    const SpareFont spare;
    QVERIFY(spare.Added());
    QVERIFY(QFile::resize(QString::fromStdString(spare.Path()), 0));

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
