/*
 * Checks the text that tells the time and the conversion of typed text to bytes of the ANSI code
 * page. Time and locale are passed in, so the results do not depend on the clock.
 */
#include "converter/app/RightNowText.h"
#include "converter/core/TestTexts.h"

#include <QTest>

using namespace gdf::converter;

class TestTextsTest : public QObject {
    Q_OBJECT

private slots:
    void rightNowTextFormatsTheTime_data();
    void rightNowTextFormatsTheTime();
    void testTextIsReadInTheAnsiCodePage();
};

void TestTextsTest::rightNowTextFormatsTheTime_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    // The day has no leading zero, while hour, minute and second do, and two spaces part date and
    // time.
    QTest::newRow("leading zeros") << QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)) << QLocale::c()
                                   << "Right now it's 7 Mar 2024  09:05:03";
    QTest::newRow("two-digit day, evening")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)) << QLocale::c()
        << "Right now it's 31 Dec 1999  23:59:00";
    QTest::newRow("the locale's month name")
        << QDateTime(QDate(2024, 3, 7), QTime(0, 0, 0)) << QLocale(QLocale::French, QLocale::France)
        << "Right now it's 7 mars 2024  00:00:00";
}

void TestTextsTest::rightNowTextFormatsTheTime() {
    QFETCH(QDateTime, now);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(RightNowText(now, locale), text);
}

// The tests run in the C locale, whose ANSI code page is 1252.
void TestTextsTest::testTextIsReadInTheAnsiCodePage() {
    // Code page 1252 has no U+0416, which becomes a question mark; the euro sign becomes 0x80, and
    // the tab stays as it is.
    QCOMPARE(TestTextCodes("A\u0416\u20AC\u00E9\t"), std::string("A?\x80\xE9\t"));
}

QTEST_GUILESS_MAIN(TestTextsTest)
#include "test_test_texts.moc"
