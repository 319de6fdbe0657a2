#include "codepage/Utf8.h"

#include <QTest>

using namespace gdf::codepage;

// The core holds names and texts in UTF-8 where the windows hold QStrings: both must read the
// same bytes as the same characters, a name that is no UTF-8 included. (The same rows without
// Qt, with the characters written out, are in test_text_codepages.)
class TextUtf8AsQtTest : public QObject {
    Q_OBJECT

private slots:
    void utf8IsReadAsQtReadsIt_data();
    void utf8IsReadAsQtReadsIt();
};

void TextUtf8AsQtTest::utf8IsReadAsQtReadsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("DejaVu Sans");
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    QTest::newRow("stray continuation") << QByteArray("a\x80\xBF"
                                                      "b");
    QTest::newRow("cut short before ASCII") << QByteArray("\xE2\x82"
                                                          "A");
    QTest::newRow("cut short at the end") << QByteArray("A\xF0\x9F\x98");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\x80");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9 cr\xE8"
                                           "me");
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3);
}

void TextUtf8AsQtTest::utf8IsReadAsQtReadsIt() {
    QFETCH(QByteArray, bytes);
    const std::u32string read =
        DecodeUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(read, QString::fromUtf8(bytes).toStdU32String());
    QCOMPARE(QByteArray::fromStdString(EncodeUtf8(read)), QString::fromUtf8(bytes).toUtf8());
}

QTEST_APPLESS_MAIN(TextUtf8AsQtTest)
#include "test_text_utf8_as_qt.moc"
