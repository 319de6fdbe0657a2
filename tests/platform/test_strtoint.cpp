/*
 * Pins down which texts TryStrToInt and StrToInt accept as a 32-bit integer. One table feeds both
 * functions: the first must report failure by its result, the second by an EConvertError, and they
 * have to agree on each row.
 */
#include "platform/core/StrToInt.h"

#include <QTest>

using namespace gdf::platform;

class StrToIntTest : public QObject {
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
};

void StrToIntTest::convert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("300") << "300" << true << 300;
    QTest::newRow("256") << "256" << true << 256;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("-1") << "-1" << true << -1;
    QTest::newRow("+7") << "+7" << true << 7;
    QTest::newRow(" 12") << " 12" << true << 12;
    QTest::newRow("two leading blanks") << "  12" << true << 12;
    QTest::newRow("blank and sign") << " -12" << true << -12;
    // The prefixes $, 0x and x, in either case, switch to base 16; a sign goes before the prefix.
    QTest::newRow("$10") << "$10" << true << 16;
    QTest::newRow("0x10") << "0x10" << true << 16;
    QTest::newRow("0X10") << "0X10" << true << 16;
    QTest::newRow("x10") << "x10" << true << 16;
    QTest::newRow("X1f") << "X1f" << true << 31;
    QTest::newRow("$aBc") << "$aBc" << true << 0xABC;
    QTest::newRow("-$10") << "-$10" << true << -16;
    QTest::newRow("-0x10") << "-0x10" << true << -16;
    QTest::newRow("2147483647") << "2147483647" << true << 2147483647;
    // Written as a difference because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider number.
    QTest::newRow("-2147483648") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("$7FFFFFFF") << "$7FFFFFFF" << true << 2147483647;
    // Hex digits give the 32 bits themselves, so the top bit makes the number negative, while
    // decimal 2147483648 is refused below.
    QTest::newRow("$80000000") << "$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("$FFFFFFFF") << "$FFFFFFFF" << true << -1;
    // The digits give -1 and the sign then turns it into 1.
    QTest::newRow("-$FFFFFFFF") << "-$FFFFFFFF" << true << 1;
    // Ten digits, but leading zeros do not count towards the limit of 32 bits.
    QTest::newRow("hex leading zeros") << "$0000000010" << true << 16;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("12a") << "12a" << false << 0;
    QTest::newRow("1.5") << "1.5" << false << 0;
    QTest::newRow("2147483648") << "2147483648" << false << 0;
    QTest::newRow("-2147483649") << "-2147483649" << false << 0;
    QTest::newRow("99999999999999999999") << "99999999999999999999" << false << 0;
    // Nine significant digits need 33 bits, so this is refused and not cut to 0.
    QTest::newRow("$100000000") << "$100000000" << false << 0;
    QTest::newRow("$") << "$" << false << 0;
    QTest::newRow("0x") << "0x" << false << 0;
    QTest::newRow("x") << "x" << false << 0;
    QTest::newRow("-") << "-" << false << 0;
    QTest::newRow("+") << "+" << false << 0;
    QTest::newRow("-$") << "-$" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
    QTest::newRow("sign after prefix") << "$-10" << false << 0;
    QTest::newRow("hex digit without prefix") << "1f" << false << 0;
    QTest::newRow("$1g") << "$1g" << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << false << 0;
    QTest::newRow("byte order mark is no blank") << QChar(0xFEFF) + QString("1") << false << 0;
}

void StrToIntTest::convert() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    // A value that no row expects, so a failed conversion that still writes to its output shows
    // up.
    int32_t tried = 12345;
    QCOMPARE(TryStrToInt(text.toStdString(), tried), valid);
    QCOMPARE(tried, valid ? value : 12345);

    // Both outcomes are checked against valid, so a missing exception fails the row just as an
    // unwanted one does.
    try {
        const int32_t converted = StrToInt(text.toStdString());
        QVERIFY2(valid, "StrToInt accepted an invalid text");
        QCOMPARE(converted, value);
    } catch (const EConvertError& error) {
        QVERIFY2(!valid, "StrToInt rejected a valid text");
        // The message quotes the text as given, with its blanks and signs.
        QCOMPARE(QString::fromUtf8(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// No application object is needed, as only plain functions are called.
QTEST_APPLESS_MAIN(StrToIntTest)
#include "test_strtoint.moc"
