#include "platform/widgets/FormFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace gdf::platform;

// The families the windows' fonts name: a family that is not installed is left out where the
// one standing in for it is, and a font of the families draws what a font of the family drew.
class FormFontTest : public QObject {
    Q_OBJECT

private slots:
    void familiesNamed_data();
    void familiesNamed();
};

void FormFontTest::familiesNamed_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("standIn");
    QTest::addColumn<QStringList>("families");

    QTest::newRow("installed") << "DejaVu Sans"
                               << "Liberation Sans"
                               << QStringList{"DejaVu Sans", "Liberation Sans"};
    QTest::newRow("missing, its stand-in installed")
        << "Times New Roman"
        << "Liberation Serif" << QStringList{"Liberation Serif"};
    QTest::newRow("missing, the stand-in too")
        << "No Such Family 7"
        << "No Such Family 8" << QStringList{"No Such Family 7", "No Such Family 8"};
}

void FormFontTest::familiesNamed() {
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    QFETCH(QStringList, families);
    const QStringList named = InstalledOrStandIn(family, standIn);
    QCOMPARE(named, families);
    QFont before(family);
    QFont after;
    after.setFamilies(named);
    QCOMPARE(QFontInfo(after).family(), QFontInfo(before).family());
}

QTEST_MAIN(FormFontTest)
#include "test_form_font.moc"
