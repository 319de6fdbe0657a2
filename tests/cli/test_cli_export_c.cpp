/*
 * Exports a font as C source with gdfont export-c, compiles it with the system's C compiler and
 * libgd, and checks that the compiled font draws what PHP draws from the font file. One test
 * carries the data through the whole chain: font file, exported source and header, a generated
 * main.c, an executable, a PNG and the comparison. The other checks that names unfit for a C
 * function are refused and leave no file behind. Each row works in a fresh temporary folder, so
 * its listing shows what the tool wrote.
 */
#include "CliTestSupport.h"
#include "PhpGd.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program that draws the bytes with gdImageString through the exported font, as
// PhpImageString draws them through the file.
QByteArray DrawingProgram(const QString& header, const QString& name, const QByteArray& text,
                          int width, int height) {
    QByteArray bytes;
    for (char c : text) {
        // Written as numbers, so quotes and backslashes need no escaping. The cast keeps byte 0x96
        // at 150 where char is signed.
        bytes += QByteArray::number(static_cast<unsigned char>(c)) + ", ";
    }
    // The 0 after the bytes ends the string for gdImageString. A true colour image starts out
    // black, so the program paints it white first, and it exits with 0 only if the file was opened
    // and closed without error.
    return "#include <stdio.h>\n"
           "#include \"gd.h\"\n"
           "#include \"" +
           header.toUtf8() +
           "\"\n"
           "int main(int argc, char **argv)\n"
           "{\n"
           "    static unsigned char text[] = {" +
           bytes +
           "0};\n"
           "    gdImagePtr im = gdImageCreateTrueColor(" +
           QByteArray::number(width) + ", " + QByteArray::number(height) +
           ");\n"
           "    FILE *out;\n"
           "    if (argc != 2 || im == NULL)\n"
           "        return 1;\n"
           "    gdImageFilledRectangle(im, 0, 0, gdImageSX(im) - 1, gdImageSY(im) - 1,\n"
           "                           gdTrueColor(255, 255, 255));\n"
           "    gdImageString(im, " +
           name.toUtf8() +
           "(), 0, 0, text, gdTrueColor(0, 0, 0));\n"
           "    out = fopen(argv[1], \"wb\");\n"
           "    if (out == NULL)\n"
           "        return 1;\n"
           "    gdImagePng(im, out);\n"
           "    return fclose(out) != 0;\n"
           "}\n";
}

// True only if the program started, ended by itself within 120 seconds and returned 0. The output
// holds stderr too, so a compiler's messages reach the test log.
bool Run(const QString& program, const QStringList& arguments, const QString& folder,
         QByteArray& output) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    output = process.readAll();
    return done;
}

} // namespace

class CliExportCTest : public QObject {
    Q_OBJECT

private slots:
    void compilesAndDrawsAsTheFile_data();
    void compilesAndDrawsAsTheFile();
    void nameMustBeACIdentifier_data();
    void nameMustBeACIdentifier();
};

void CliExportCTest::compilesAndDrawsAsTheFile_data() {
    QTest::addColumn<QList<int>>("font"); // nchars, offset, w, h
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("printable ASCII, bytes 0, 1 and 255")
        << QList<int>{95, 32, 7, 9} << "gdFontMine"
        << "mine.c"
        << "mine.h" << QByteArray("/* */ \\ \"gd\" *A~");
    // The font covers 150 to 249. Bytes 0x96 and 0xF9 are its first and last codes, while the
    // blank, 'A' and 0xFF fall outside. With an output name that does not end in .c, the header's
    // name is the whole name plus .h.
    QTest::newRow("offset past 127, codes outside the font")
        << QList<int>{100, 150, 4, 6} << "_latin2_4x6"
        << "out.src"
        << "out.src.h" << QByteArray("\x96\xA0 A\xFF\xF9\xC0");
}

void CliExportCTest::compilesAndDrawsAsTheFile() {
    QFETCH(QList<int>, font);
    QFETCH(QString, name);
    QFETCH(QString, output);
    QFETCH(QString, header);
    QFETCH(QByteArray, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString gdf = dir.filePath("font.gdf");
    WriteFont(gdf, font[0], font[1], font[2], font[3], font[0], Pattern);

    const GdfontRun run = RunGdfont({"export-c", gdf, "--name", name, "-o", dir.filePath(output)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QStringList written{"font.gdf", header, output};
    // The header stands before the source in the list but sorts after it, and the listing is
    // compared in order.
    written.sort();
    QCOMPARE(Entries(dir.path()), written);

    const int width = font[2] * int(text.size()), height = font[3];
    QFile main(dir.filePath("main.c"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write(DrawingProgram(header, name, text, width, height));
    // Closing flushes the program to disk, which must happen before the compiler reads it.
    main.close();
    QByteArray messages;
    // A single warning in the exported code fails the test because of -Werror. The -x c has to
    // precede the files: out.src has no ending the compiler would take for C.
    QVERIFY2(Run("cc",
                 {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-x", "c", output,
                  "main.c", "-lgd", "-o", "draw"},
                 dir.path(), messages),
             messages.constData());
    QVERIFY2(Run(dir.filePath("draw"), {"c.png"}, dir.path(), messages), messages.constData());

    const QImage drawn = ReadPng(dir.filePath("c.png"));
    QCOMPARE(drawn.size(), QSize(width, height));
    const QImage php = PhpImageString(gdf, text, width, height, "000000", "ffffff");
    QVERIFY(!php.isNull());
    QCOMPARE(drawn, php);
}

void CliExportCTest::nameMustBeACIdentifier_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("leading digit") << "9lives";
    QTest::newRow("dash") << "my-font";
    QTest::newRow("blank") << "my font";
    QTest::newRow("comment end") << "a*/b";
    // Well formed as an identifier, so a check of the characters alone would let it through.
    QTest::newRow("keyword") << "static";
    QTest::newRow("non-ASCII") << QString::fromUtf8("schrift\u00E4");
}

void CliExportCTest::nameMustBeACIdentifier() {
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString gdf = dir.filePath("font.gdf");
    WriteFont(gdf, 1, 65, 2, 2, 1, Pattern);
    const GdfontRun run = RunGdfont({"export-c", gdf, "--name", name, "-o", dir.filePath("x.c")});
    // A refused name ends the run with 2, and the font file the test wrote itself stays alone in
    // the folder.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("is not a C identifier"), run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

QTEST_GUILESS_MAIN(CliExportCTest)
#include "test_cli_export_c.moc"
