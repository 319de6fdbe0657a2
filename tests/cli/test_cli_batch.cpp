/*
 * Checks, without starting the program, how a batch option is cut into items, how an output name
 * pattern is filled in, and that two outputs of one batch may not share a name. Qt Test calls each
 * slot once per row of the _data slot of the same name. In the rows for lists and patterns an
 * empty expected result stands for a usage error, and the catch branch then checks how the message
 * begins.
 */
#include "cli/core/BatchOptions.h"
#include "cli/core/EUsageError.h"

#include <QTest>

using namespace gdf::cli;

namespace {

// QCOMPARE can show where two QStringLists differ, so the split items are converted before they
// are compared.
QStringList Strings(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) {
        list << QString::fromStdString(item);
    }
    return list;
}

} // namespace

class CliBatchTest : public QObject {
    Q_OBJECT

private slots:
    void splitList_data();
    void splitList();
    void expandPattern_data();
    void expandPattern();
    void safeFaceName_data();
    void safeFaceName();
    void outputsMustDiffer();
};

void CliBatchTest::splitList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items"); // empty: a usage error

    QTest::newRow("one") << "24" << QStringList{"24"};
    QTest::newRow("three, in order") << "24,12,16" << QStringList{"24", "12", "16"};
    // Splitting cuts at commas only: the blank before 12 stays, and $10 and x pass although
    // neither is a plain number.
    QTest::newRow("items kept as given") << " 12,$10,x" << QStringList{" 12", "$10", "x"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("empty item") << "12,,16" << QStringList();
    QTest::newRow("trailing comma") << "12," << QStringList();
    QTest::newRow("leading comma") << ",12" << QStringList();
}

void CliBatchTest::splitList() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);

    try {
        const std::vector<std::string> split = SplitList("--height", text.toStdString());
        QCOMPARE(Strings(split), items);
    } catch (const EUsageError& error) {
        // A row that expects items fails here if SplitList() throws, and shows the error's own
        // text.
        QVERIFY2(items.isEmpty(), error.what());
        QVERIFY(QByteArray(error.what()).startsWith("--height: '" + text.toUtf8() + "'"));
    }
}

void CliBatchTest::expandPattern_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("withSize"); // whether {size} has a value
    QTest::addColumn<QString>("name");  // empty: a usage error
    QTest::addColumn<QString>("problem");

    QTest::newRow("no placeholders") << "font.gdf" << true << "font.gdf"
                                     << "";
    QTest::newRow("every placeholder")
        << "{face}-{w}x{h}-{size}pt-cp{cp}.gdf" << true << "DejaVu Sans-12x24-18pt-cp1251.gdf"
        << "";
    QTest::newRow("in a folder, twice") << "out/{h}/{face}{h}" << true << "out/24/DejaVu Sans24"
                                        << "";
    // Read from the left: "{{" gives "{", "{h}" gives 24 and "}}" gives "}", so the name is
    // {24}.gdf.
    QTest::newRow("escaped braces") << "{{{h}}}.gdf" << true << "{24}.gdf"
                                    << "";
    QTest::newRow("no value for {size}") << "{face}-{size}.gdf" << false << ""
                                         << "{size} has no value here";
    QTest::newRow("unknown placeholder") << "{height}.gdf" << true << ""
                                         << "unknown placeholder {height}";
    QTest::newRow("placeholders are case-sensitive") << "{H}.gdf" << true << ""
                                                     << "unknown placeholder {H}";
    QTest::newRow("unclosed brace") << "{h.gdf" << true << ""
                                    << "a '{' without its '}'";
    QTest::newRow("lone closing brace") << "h}.gdf" << true << ""
                                        << "a '}' without its '{'";
}

void CliBatchTest::expandPattern() {
    QFETCH(QString, pattern);
    QFETCH(bool, withSize);
    QFETCH(QString, name);
    QFETCH(QString, problem);

    TOutputFields fields;
    fields.face = "DejaVu Sans";
    fields.w = 12;
    fields.h = 24;
    fields.cp = 1251;
    // Without this assignment the size has no value, which is an error only for a pattern that
    // uses {size}.
    if (withSize) {
        fields.size = 18;
    }
    try {
        QCOMPARE(QString::fromStdString(ExpandOutputPattern(pattern.toStdString(), fields)), name);
    } catch (const EUsageError& error) {
        QVERIFY2(name.isEmpty(), error.what());
        const QString message = QString::fromUtf8(error.what());
        // Only the start of the message is compared, so more help may follow the problem.
        QVERIFY2(message.startsWith("-o: '" + pattern + "': " + problem), error.what());
    }
}

void CliBatchTest::safeFaceName_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QByteArray("DejaVu Sans") << "{face}.gdf"
                           << "DejaVu Sans.gdf";
    QTest::newRow("slash makes no folder") << QByteArray("AC/DC") << "out/{face}.gdf"
                                           << "out/AC_DC.gdf";
    QTest::newRow("absolute path") << QByteArray("/etc/passwd") << "{face}"
                                   << "_etc_passwd";
    // Only the leading dot is replaced; that is enough to turn the parent folder ".." into the
    // plain name "_.".
    QTest::newRow("dot-dot climbs nowhere") << QByteArray("..") << "{face}/x.gdf"
                                            << "_./x.gdf";
    // The leading dot and both slashes become "_" while the other dots stay: "../../x" gives
    // "_._.._x", a single file name in out.
    QTest::newRow("dot-dot-slash") << QByteArray("../../x") << "out/{face}.gdf"
                                   << "out/_._.._x.gdf";
    QTest::newRow("leading dash reads as no option") << QByteArray("-rf") << "{face}.gdf"
                                                     << "_rf.gdf";
    QTest::newRow("inner dot and dash stay") << QByteArray("A.B-C") << "{face}"
                                             << "A.B-C";
    // The length 3 is needed because QByteArray would otherwise end the text at the NUL. NUL
    // becomes "_", unlike the control characters below, which become "?".
    QTest::newRow("NUL") << QByteArray("A\0B", 3) << "{face}.gdf"
                         << "A_B.gdf";
    QTest::newRow("empty") << QByteArray() << "{face}.gdf"
                           << "_.gdf";
    QTest::newRow("braces in the face are not placeholders") << QByteArray("{h}") << "{face}.gdf"
                                                             << "{h}.gdf";
    // Only the ESC byte itself is replaced; the "[2J" after it is printable and stays.
    QTest::newRow("line breaks, tab, BEL, ESC and DEL")
        << QByteArray("A\nB\r\tC\aD\x1b[2JE\x7f") << "{face}.gdf"
        << "A?B??C?D?[2JE?.gdf";
    // U+0085 and U+009F take two bytes each in UTF-8 but give one "?". The literals are split
    // because B and C are hex digits and would be read as part of the escape before them.
    QTest::newRow("C1 controls, one '?' each") << QByteArray("A\xc2\x85"
                                                             "B\xc2\x9f"
                                                             "C")
                                               << "{face}.gdf"
                                               << "A?B?C.gdf";
    QTest::newRow("other letters stay") << QByteArray("Caf\xc3\xa9 \xc2\xa0\xe2\x80\xa8")
                                        << "{face}" << QString::fromUtf8("Café \u00a0\u2028");
}

void CliBatchTest::safeFaceName() {
    QFETCH(QByteArray, face);
    QFETCH(QString, pattern);
    QFETCH(QString, name);

    TOutputFields fields;
    fields.face = face.toStdString();
    // The height is set so that a face named "{h}" would show up as 24 if the filled-in text were
    // expanded again.
    fields.h = 24;
    QCOMPARE(QString::fromStdString(ExpandOutputPattern(pattern.toStdString(), fields)), name);
}

void CliBatchTest::outputsMustDiffer() {
    RequireDistinctOutputs({"a-12.gdf", "a-16.gdf", "a-24.gdf"});
    // The equal names are not neighbours, so comparing each name with the next one only would miss
    // them.
    QVERIFY_THROWS_EXCEPTION(EUsageError, RequireDistinctOutputs({"a.gdf", "b.gdf", "a.gdf"}));
}

QTEST_APPLESS_MAIN(CliBatchTest)
#include "test_cli_batch.moc"
