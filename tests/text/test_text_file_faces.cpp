#include "text/FileFaces.h"
#include "text/FontFamilies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace gdf::text;
using namespace gdf::text::engine;

// The faces of a font file read with FreeType alone (the build without fontconfig) are listed
// and chosen as fontconfig lists and chooses them: the same names, and for every name, style
// and height the same face with the same synthesis.
class TextFileFacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void facesAreListedAndChosenAsFontconfigDoes_data();
    void facesAreListedAndChosenAsFontconfigDoes();
    void fileThatIsNoFontNamesFreeTypesReason();

private:
    FT_Library FLibrary = nullptr;
};

namespace {

std::vector<std::string> Once(const std::vector<std::string>& names) {
    std::vector<std::string> once;
    for (const std::string& name : names) {
        if (std::find(once.begin(), once.end(), name) == once.end()) {
            once.push_back(name);
        }
    }
    return once;
}

quint32 Read32(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char(value >> (24 - 8 * i));
    }
}

// A TrueType collection of the fonts, in that order: each font's tables copied after the
// collection's header, their offsets moved with them.
QByteArray Collection(const QStringList& files) {
    QByteArray collection("ttcf\0\1\0\0", 8);
    collection.append(QByteArray(4 + 4 * files.size(), '\0'));
    Put32(collection, 8, quint32(files.size()));
    for (qsizetype n = 0; n < files.size(); ++n) {
        QFile file(files[n]);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QByteArray font = file.readAll();
        const qsizetype start = collection.size();
        Put32(collection, 12 + 4 * n, quint32(start));
        const int tables = quint8(font[4]) << 8 | quint8(font[5]);
        for (int t = 0; t < tables; ++t) {
            const qsizetype entry = 12 + 16 * t;
            Put32(font, entry + 8, Read32(font, entry + 8) + quint32(start));
        }
        collection.append(font);
    }
    return collection;
}

QString Described(const MatchResult& match) {
    return QStringLiteral("%1#%2 embolden %3 oblique %4 matrix %5 %6 %7 %8")
        .arg(QString::fromStdString(match.file))
        .arg(match.index)
        .arg(match.embolden)
        .arg(match.oblique)
        .arg(match.matrix.xx)
        .arg(match.matrix.xy)
        .arg(match.matrix.yx)
        .arg(match.matrix.yy);
}

} // namespace

void TextFileFacesTest::initTestCase() {
    QCOMPARE(FT_Init_FreeType(&FLibrary), 0);
}

void TextFileFacesTest::cleanupTestCase() {
    ForgetFontFiles();
    FT_Done_FreeType(FLibrary);
}

void TextFileFacesTest::facesAreListedAndChosenAsFontconfigDoes_data() {
    QTest::addColumn<QString>("file");
    const QDir fonts(QStringLiteral(GDF_TEST_FONT_DIR));
    const QStringList files = fonts.entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() > 30);
    for (const QString& file : files) {
        QTest::newRow(qPrintable(file)) << QFileInfo(fonts.filePath(file)).canonicalFilePath();
    }
    // Faces of one name in one file, chosen among by style: bold first, so that the order of
    // the file is no answer.
    static QTemporaryDir folder;
    const QString collection = folder.filePath(QStringLiteral("LiberationMono.ttc"));
    QFile out(collection);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const QByteArray bytes =
        Collection({fonts.filePath(QStringLiteral("LiberationMono-Bold.ttf")),
                    fonts.filePath(QStringLiteral("LiberationMono-Italic.ttf")),
                    fonts.filePath(QStringLiteral("LiberationMono-Regular.ttf"))});
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(out.write(bytes), bytes.size());
    out.close();
    QTest::newRow("collection of three styles") << collection;
}

void TextFileFacesTest::facesAreListedAndChosenAsFontconfigDoes() {
    QFETCH(QString, file);
    const std::string path = file.toStdString();
    ForgetFontFiles();
    const std::vector<std::string> listed = Once(AddFontFile(path));

    const std::vector<FileFace> faces = ReadFileFaces(FLibrary, path);
    std::vector<std::string> read;
    for (const FileFace& face : faces) {
        read.push_back(face.family);
    }
    QCOMPARE(Once(read), listed);

    for (const std::string& name : listed) {
        std::vector<const FileFace*> named;
        for (const FileFace& face : faces) {
            if (face.family == name) {
                named.push_back(&face);
            }
        }
        for (int height : {8, 13, 15, 16, 24, 32}) {
            for (int style = 0; style < 4; ++style) {
                const bool bold = style & 1;
                const bool italic = style & 2;
                const std::optional<MatchResult> fontconfig = FindFace(name, bold, italic, height);
                QVERIFY(fontconfig);
                QCOMPARE(Described(ChooseFileFace(named, bold, italic, height)),
                         Described(*fontconfig));
            }
        }
    }
}

void TextFileFacesTest::fileThatIsNoFontNamesFreeTypesReason() {
    const QString path = QStringLiteral(GDF_SOURCE_DIR "/README.md");
    try {
        ReadFileFaces(FLibrary, path.toStdString());
        QFAIL("a text file was read as a font");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Cannot use the font file \"%1\": unknown file format.").arg(path));
    }
}

QTEST_GUILESS_MAIN(TextFileFacesTest)
#include "test_text_file_faces.moc"
