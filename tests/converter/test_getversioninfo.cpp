/*
 * Checks how version strings are read from a file into a list of "Key=value" lines, and how such a
 * list is searched. ReadVersionStrings() works through three functions that can be passed in, so
 * the tests can run it over fixtures of foreign kinds or record the paths it asks for. The data
 * functions pair each file with the expected lines or paths, and the rows with the running program
 * use the strings built into this executable.
 */
#include "ForeignVersionFile.h"
#include "converter/about/GetVersionInfo.h"
#include "platform/version/VersionInfo.h"
#include "platform/widgets/TApplication.h"

#include <QTest>

using namespace gdf::converter;
using namespace gdf::platform;

// This expands to string literals that the compiler joins with the one written after it, so it can
// only be followed by a literal, not by a variable. It ends in a slash and also serves alone as
// the directory row.
#define FIXTURES GDF_SOURCE_DIR "/tests/versioninfo/"

namespace {

// The converter's own strings, as the About box lists them.
const QStringList OwnStrings = {
    "FileVersion=2.1.1.1",
    "CompanyName=GD Font Tools developers",
    "FileDescription=Tavrel Converter",
    "LegalCopyright=Copyright \u00a9 2026 the GD Font Tools developers",
    "ProductVersion=2",
    "Comments=Makes GD font files from installed fonts.",
};

// The keys the About box lists, spelled and ordered as it lists them.
const QStringList Keys = {
    "FileVersion",    "CompanyName",     "FileDescription",       "InternalName",
    "LegalCopyright", "LegalTradeMarks", "OriginalFileName",      "ProductName",
    "ProductVersion", "Comments",        "CurrentProgramVersion", "CurrentDatabaseVersion",
    "VersionDetails",
};

// The paths ReadVersionStrings should ask for under a translation text.
QStringList PathsUnder(const QString& translation) {
    // The translation table is asked for once, before any key, because its answer supplies the
    // eight hex digits in the other paths. With the 13 keys this makes 14 paths, such as
    // StringFileInfo\040904E4\FileVersion; only the first begins with a backslash.
    QStringList paths = {"\\VarFileInfo\\Translation"};
    for (const QString& key : Keys) {
        paths << "StringFileInfo\\" + translation + "\\" + key;
    }
    return paths;
}

// The platform's functions over every kind of file the fixtures are, our own among them.
VersionFunctions ForeignFunctions() {
    return {GetForeignFileVersionInfoSize, GetForeignFileVersionInfo, VerQueryValueA};
}

} // namespace

// QtTest runs each test once per row of the function with the same name and the ending _data;
// listValues() has none and runs once.
class GetVersionInfoTest : public QObject {
    Q_OBJECT

private slots:
    void listHoldsTheFilesVersionStrings_data();
    void listHoldsTheFilesVersionStrings();
    void queriedPaths_data();
    void queriedPaths();
    void listValues();
};

void GetVersionInfoTest::listHoldsTheFilesVersionStrings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<bool>("ownKind"); // the programs themselves read files of its kind

    QTest::newRow("own executable") << Application->ExeName() << OwnStrings << true;
    // Empty values and keys the file lacks give no line; "LegalTrademarks" in the file
    // answers for "LegalTradeMarks"; "PrivateBuild" is not asked for.
    const QStringList full = {
        "FileVersion=1.2.3.4",
        "CompanyName=Fixture Works f\u00fcr Schrift \U0001D11E",
        "FileDescription=Version fixture",
        "LegalCopyright=Copyright \u00a9 the fixture makers",
        "LegalTradeMarks=Fixture\u2122",
        "ProductVersion=5.6",
        "Comments=A resource-only library for tests",
        "VersionDetails=details",
    };
    // Both libraries are held to the same list, so the width of the executable format must not
    // affect the result.
    QTest::newRow("64-bit library") << FIXTURES "full-x64.dll" << full << false;
    QTest::newRow("32-bit library") << FIXTURES "full-x86.dll" << full << false;
    QTest::newRow("language and code page from $8000")
        << FIXTURES "high-ids-x64.dll"
        << QStringList{"FileVersion=9.8.7.6", "FileDescription=High language and code page"}
        << false;
    // Only the table of the first translation counts; the strings of the others must not be mixed
    // in.
    QTest::newRow("several translations, the first one's table")
        << FIXTURES "several-x64.dll" << QStringList{"FileDescription=Erste \u00dcbersetzung"}
        << false;

    // In these rows the last column makes no difference, since an empty list is expected from
    // either set of functions.
    const QStringList none;
    QTest::newRow("no translation table") << FIXTURES "no-translation-x64.dll" << none << true;
    QTest::newRow("no version resource") << FIXTURES "no-version-x64.dll" << none << true;
    QTest::newRow("no resources") << FIXTURES "no-resources-x64.dll" << none << true;
    QTest::newRow("truncated file") << FIXTURES "truncated-x64.dll" << none << true;
    QTest::newRow("ELF file without the section") << FIXTURES "no-section.elf" << none << true;
    QTest::newRow("not an executable") << FIXTURES "full.rc" << none << true;
    QTest::newRow("directory") << FIXTURES << none << true;
    QTest::newRow("missing file") << FIXTURES "missing.dll" << none << true;
    QTest::newRow("empty name") << QString() << none << true;
}

void GetVersionInfoTest::listHoldsTheFilesVersionStrings() {
    QFETCH(QString, file);
    QFETCH(QStringList, strings);
    QFETCH(bool, ownKind);
    // The old line must be gone afterwards, even when the file has no strings: the list is
    // replaced, not extended.
    QStringList list = {"Stale=line"};
    ReadVersionStrings(file, list, ForeignFunctions());
    QCOMPARE(list, strings);
    // The programs read only their own kind of file; any other has no strings for them.
    list = QStringList{"Stale=line"};
    ReadVersionStrings(file, list);
    QCOMPARE(list, ownKind ? strings : QStringList());
}

void GetVersionInfoTest::queriedPaths_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("own executable") << Application->ExeName() << PathsUnder("040904E4");
    // Language 8409 and code page FDE9 both have their top bit set. Widened as signed 16-bit
    // numbers they would print as FFFF8409 and FFFFFDE9, so this row holds each to four digits, in
    // capitals.
    QTest::newRow("upper-case hex digits") << FIXTURES "high-ids-x64.dll" << PathsUnder("8409FDE9");
    QTest::newRow("first translation") << FIXTURES "several-x64.dll" << PathsUnder("040704E4");
    // Without a translation there is no table name to build a path from, so the reading stops
    // after the first query.
    QTest::newRow("no translation table")
        << FIXTURES "no-translation-x64.dll" << QStringList{"\\VarFileInfo\\Translation"};
}

void GetVersionInfoTest::queriedPaths() {
    QFETCH(QString, file);
    QFETCH(QStringList, paths);
    QStringList asked;
    QStringList list;
    VersionFunctions functions = ForeignFunctions();
    // The wrapper notes each path and passes the call on unchanged, so the reading takes the same
    // course as without it. It refers to the local list, which outlives the call below.
    functions.Query = [&asked](const void* block, const char* path, const void** value,
                               std::uint32_t* length) {
        asked << QString::fromLatin1(path);
        return VerQueryValueA(block, path, value, length);
    };
    ReadVersionStrings(file, list, functions);
    // The comparison covers order, spelling and repeats, so changing the order of the keys breaks
    // this test even if the same strings are found.
    QCOMPARE(asked, paths);
}

void GetVersionInfoTest::listValues() {
    // Only the first "=" separates name from value, so "Comments=a=b" yields "a=b". Names are
    // matched without regard to case, and an empty value cannot be told from a missing name, as
    // both give an empty string.
    const QStringList list = {"Comments=a=b", "FileVersion=1", "Empty="};
    QCOMPARE(ListName(list[0]), "Comments");
    QCOMPARE(ListValue(list, "Comments"), "a=b");
    QCOMPARE(ListValue(list, "fileversion"), "1");
    QCOMPARE(ListValue(list, "Empty"), "");
    QCOMPARE(ListValue(list, "Missing"), "");
}

int main(int argc, char** argv) {
    // The data functions ask Application for the program's path, so the application object has to
    // exist before the tests run.
    TApplication app(argc, argv);
    GetVersionInfoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_getversioninfo.moc"
