#include "RunInChild.h"
#include "TestFiles.h"

#include "text/FaceCatalogue.h"
#include "text/FaceNameCache.h"
#include "text/FontFamilies.h"

#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

using namespace gdf::text;
using namespace gdf::text::engine;

// The legacy names kept between runs: the list they give is the list the font files give,
// whatever state the cache file is in, and no name of it decides which face draws. Every
// list is made in a child process, which starts with nothing read, as a program does; this
// process reads no font.
class TextFaceNameCacheTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingCacheIsWrittenAndGivesTheSameList();
    void cachedNameIsListedButDrawsNothing();
    void staleNameIsReadAfresh_data();
    void staleNameIsReadAfresh();
    void damagedCacheIsRebuilt_data();
    void damagedCacheIsRebuilt();
    void unwritableCacheIsDoneWithout_data();
    void unwritableCacheIsDoneWithout();
    void namesResolveAsWithEveryNameTableRead_data();
    void namesResolveAsWithEveryNameTableRead();
    void everyListedNameResolvesAsWithEveryNameTableRead();

private:
    QString FReference; // the list with no cache at all
};

namespace {

// A face of the tests' set whose legacy name ("DejaVu Sans Condensed") is in its name table
// alone: fontconfig lists it under "DejaVu Sans" too.
const std::string Condensed = GDF_TEST_FONT_DIR "/DejaVuSansCondensed.ttf";

QString CacheFile(const QString& cacheHome) {
    return cacheHome + "/gdfont-tools/face-names";
}

// The face list, one name a line, of a child whose cache folder is cacheHome (none: no
// cache folder at all). The child runs as nobody when the tests run as root.
QString ListIn(const QString& cacheHome) {
    return QString::fromStdString(RunInChild([cacheHome] {
        if (cacheHome.isEmpty()) {
            unsetenv("XDG_CACHE_HOME");
            unsetenv("HOME");
        } else {
            setenv("XDG_CACHE_HOME", cacheHome.toUtf8().constData(), 1);
        }
        std::string list;
        for (const FontFamily& family : FontFamilies()) {
            list += family.name + "\n";
        }
        return list;
    }));
}

// A cache folder the child may write.
bool OpenToAll(const QTemporaryDir& folder) {
    return chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0;
}

FileStamp StampOfFile(const std::string& path) {
    FileStamps stamps;
    return stamps.Of(path).value_or(FileStamp{});
}

// A cache file with one name, which the child may read and replace.
bool WriteCache(const QString& cacheHome, const std::string& file, int index,
                const FileStamp& stamp, const std::string& name) {
    const QString folder = cacheHome + "/gdfont-tools";
    if (!QDir().mkpath(folder)) {
        return false;
    }
    FaceNameCache cache(CacheFile(cacheHome).toStdString());
    cache.Put(file, index, stamp, name);
    cache.Save();
    return chmod(QFile::encodeName(folder).constData(), 0777) == 0 &&
           chmod(QFile::encodeName(CacheFile(cacheHome)).constData(), 0666) == 0;
}

std::optional<std::string> CachedName(const QString& cacheHome, const std::string& file) {
    const FaceNameCache cache(CacheFile(cacheHome).toStdString());
    return cache.Find(file, 0, StampOfFile(file));
}

// What the catalogue draws for a name and style, and the name it lists it under, in a child
// that has read no name table before: with readAllFirst, after asking for a name no face is
// listed under, which reads every name table, as all of them were read before names were
// asked for.
QString DrawnFor(const QStringList& names, const QList<int>& styles, bool readAllFirst) {
    return QString::fromStdString(RunInChild([&] {
        unsetenv("XDG_CACHE_HOME");
        // A variable font's named instances are faces of their own, one named by its style.
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(
                                            GDF_SOURCE_DIR "/tests/fonts/spare/GdfVariable.ttf"));
        FaceCatalogue& catalogue = FaceCatalogue::Instance();
        if (readAllFirst) {
            catalogue.ListedName("No Such Family 7");
        }
        std::string drawn;
        for (const QString& name : names) {
            for (const int style : styles) {
                const auto match = catalogue.Match(name.toStdString(), style & 1, style & 2, 24);
                drawn += name.toStdString() + " " + std::to_string(style) + ": " +
                         (match ? match->file + ":" + std::to_string(match->index) : "none") + "\n";
            }
            drawn += "listed as " + catalogue.ListedName(name.toStdString()) + "\n";
        }
        return drawn;
    }));
}

} // namespace

void TextFaceNameCacheTest::initTestCase() {
    FReference = ListIn({});
    QVERIFY2(FReference.contains("\nDejaVu Sans Condensed\n"), qPrintable(FReference));
}

void TextFaceNameCacheTest::missingCacheIsWrittenAndGivesTheSameList() {
    QTemporaryDir cacheHome;
    QVERIFY(OpenToAll(cacheHome));
    QCOMPARE(ListIn(cacheHome.path()), FReference);
    QCOMPARE(CachedName(cacheHome.path(), Condensed),
             std::optional<std::string>("DejaVu Sans Condensed"));
    QCOMPARE(ListIn(cacheHome.path()), FReference);
}

// A name the cache holds for the file as it is is what the list shows; drawing still goes by
// the file's own name table.
void TextFaceNameCacheTest::cachedNameIsListedButDrawsNothing() {
    QTemporaryDir cacheHome;
    QVERIFY(OpenToAll(cacheHome));
    QVERIFY(WriteCache(cacheHome.path(), Condensed, 0, StampOfFile(Condensed), "Cached Only"));

    const QString list = ListIn(cacheHome.path());
    QVERIFY2(list.contains("\nCached Only\n"), qPrintable(list));
    const std::string resolved = RunInChild([&] {
        setenv("XDG_CACHE_HOME", cacheHome.path().toUtf8().constData(), 1);
        FontFamilies();
        return ResolvedFamily("Cached Only") + "|" + ResolvedFamily("DejaVu Sans Condensed");
    });
    QCOMPARE(QString::fromStdString(resolved), "DejaVu Sans|DejaVu Sans Condensed");
}

void TextFaceNameCacheTest::staleNameIsReadAfresh_data() {
    QTest::addColumn<qint64>("sizeChange");
    QTest::addColumn<qint64>("timeChange"); // nanoseconds
    QTest::addColumn<int>("index");
    QTest::newRow("another size") << qint64(1) << qint64(0) << 0;
    QTest::newRow("another modification time") << qint64(0) << qint64(-1) << 0;
    QTest::newRow("another face of the file") << qint64(0) << qint64(0) << 1;
}

void TextFaceNameCacheTest::staleNameIsReadAfresh() {
    QFETCH(qint64, sizeChange);
    QFETCH(qint64, timeChange);
    QFETCH(int, index);
    QTemporaryDir cacheHome;
    QVERIFY(OpenToAll(cacheHome));
    FileStamp stamp = StampOfFile(Condensed);
    stamp.Size += uint64_t(sizeChange);
    stamp.ModifiedNs += timeChange;
    QVERIFY(WriteCache(cacheHome.path(), Condensed, index, stamp, "Cached Only"));

    QCOMPARE(ListIn(cacheHome.path()), FReference);
    QCOMPARE(CachedName(cacheHome.path(), Condensed),
             std::optional<std::string>("DejaVu Sans Condensed"));
}

void TextFaceNameCacheTest::damagedCacheIsRebuilt_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty") << "empty";
    QTest::newRow("not a cache") << "text";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("a name changed inside") << "changed";
    QTest::newRow("another version") << "version";
}

// Each damage would show in the list if the file were trusted: a name changed inside shows a
// name no font has.
void TextFaceNameCacheTest::damagedCacheIsRebuilt() {
    QFETCH(QString, damage);
    QTemporaryDir cacheHome;
    QVERIFY(OpenToAll(cacheHome));
    QCOMPARE(ListIn(cacheHome.path()), FReference);
    const QString file = CacheFile(cacheHome.path());
    QByteArray bytes = ReadFile(file);
    QVERIFY(bytes.contains("DejaVu Sans Condensed"));
    if (damage == "empty") {
        bytes.clear();
    } else if (damage == "text") {
        bytes = "DejaVu Sans Condensed\n";
    } else if (damage == "cut") {
        bytes.chop(9);
    } else if (damage == "changed") {
        bytes.replace("DejaVu Sans Condensed", "DejaVu Sans Condenxed");
    } else {
        bytes[8] = char(bytes[8] + 1);
    }
    QVERIFY(WriteFile(file, bytes, 0666));

    const QString list = ListIn(cacheHome.path());
    QVERIFY2(!list.contains("Condenxed"), qPrintable(list));
    QCOMPARE(list, FReference);
    QCOMPARE(CachedName(cacheHome.path(), Condensed),
             std::optional<std::string>("DejaVu Sans Condensed"));
}

void TextFaceNameCacheTest::unwritableCacheIsDoneWithout_data() {
    QTest::addColumn<QString>("what"); // what stands where the cache folder would be
    QTest::newRow("a file") << "file";
    QTest::newRow("a folder the user may not write") << "read-only";
    QTest::newRow("a folder in the cache file's place") << "folder";
}

void TextFaceNameCacheTest::unwritableCacheIsDoneWithout() {
    QFETCH(QString, what);
    QTemporaryDir top;
    QVERIFY(OpenToAll(top));
    const QString cacheHome = top.filePath("cache");
    if (what == "file") {
        QVERIFY(WriteFile(cacheHome, "not a folder"));
    } else if (what == "read-only") {
        QVERIFY(QDir().mkpath(cacheHome));
        QVERIFY(chmod(QFile::encodeName(cacheHome).constData(), 0555) == 0);
    } else {
        QVERIFY(QDir().mkpath(CacheFile(cacheHome)));
        QVERIFY(chmod(QFile::encodeName(top.path()).constData(), 0777) == 0);
    }
    QCOMPARE(ListIn(cacheHome), FReference);
    QCOMPARE(ListIn(cacheHome), FReference);
    if (what == "read-only" && geteuid() == 0) {
        QVERIFY(QDir(cacheHome).isEmpty());
    }
}

void TextFaceNameCacheTest::namesResolveAsWithEveryNameTableRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style"); // 1 bold, 2 italic
    for (const char* name :
         {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light", "Cantarell",
          "Cantarell Light", "Cantarell Thin", "Cantarell Extra Bold", "dejavusanscondensed",
          "Gdf Variable", "Gdf Variable Light"}) {
        for (int style = 0; style < 4; ++style) {
            QTest::addRow("%s, style %d", name, style) << QString(name) << style;
        }
    }
}

// Asked for a name first, the catalogue reads only the name tables of the faces fontconfig
// gives that name as a family. Each name of the faces whose legacy name is in their name
// table alone, asked for first in a run, draws the face it draws once every name table is
// read.
void TextFaceNameCacheTest::namesResolveAsWithEveryNameTableRead() {
    QFETCH(QString, name);
    QFETCH(int, style);
    const QString first = DrawnFor({name}, {style}, false);
    QVERIFY2(!first.contains("none"), qPrintable(first));
    QCOMPARE(first, DrawnFor({name}, {style}, true));
}

// The same for every listed name and style, asked for one after another in one run.
void TextFaceNameCacheTest::everyListedNameResolvesAsWithEveryNameTableRead() {
    const QStringList names = FReference.split('\n', Qt::SkipEmptyParts) +
                              QStringList{"Gdf Variable", "Gdf Variable Light"};
    const QList<int> styles{0, 1, 2, 3};
    const QString prefiltered = DrawnFor(names, styles, false);
    QVERIFY(prefiltered.contains("DejaVuSansCondensed-Bold.ttf"));
    QVERIFY(prefiltered.contains("GdfVariable.ttf:131072"));
    QVERIFY(prefiltered.contains("GdfVariable.ttf:131072"));
    QCOMPARE(prefiltered, DrawnFor(names, styles, true));
}

QTEST_APPLESS_MAIN(TextFaceNameCacheTest)
#include "test_text_face_name_cache.moc"
