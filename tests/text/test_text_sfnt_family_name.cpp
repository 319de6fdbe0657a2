/*
 * Compares the family name that ReadSfntFamilyName takes from a font file with a second reading
 * made through FreeType, and checks that damaged input gives an empty name. Most inputs are built
 * in memory from real fonts: helpers patch big-endian fields, swap the name table, or pack fonts
 * into a collection or a WOFF file, and Fixture writes the bytes to a temporary folder. The _data
 * slots prepare the files and pass on path, face index and expected name to the slots that read
 * them.
 */
#include "TestFiles.h"

#include "text/FontFamilies.h"
#include "text/SfntTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_FONT_FORMATS_H

#include <sys/stat.h>

using gdf::text::engine::ReadSfntFamilyName;

// The family name read from a font file's name table alone, against FreeType's reading of the
// same table; and damaged files, which give no name.
class SfntFamilyNameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nameIsFreeTypesChoice_data();
    void nameIsFreeTypesChoice();
    void damagedFileHasNoName_data();
    void damagedFileHasNoName();
    void wrappedFontIsNamedThroughFreeType();

private:
    QString Fixture(const QString& name, const QByteArray& bytes);

    // Removes itself and its files when the test object is destroyed, so fixtures written by a
    // _data slot are still there when its rows run.
    QTemporaryDir FFolder;
};

namespace {

const QString FontFolder = GDF_TEST_FONT_DIR;

// The name a face is listed under today: FreeType's name records, the Windows family (the
// first, replaced by each US English one) before the first Macintosh Roman one, in UTF-8 with
// each unpaired surrogate as U+FFFD.
std::string FreeTypeFamilyName(const QString& path, int index) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        // A text no font is expected to carry, so the comparison fails visibly instead of matching
        // an empty name.
        return "no FreeType";
    }
    QString windows, mac;
    // FreeType keeps the face number in the low 16 bits of the index and a named instance in the
    // high ones. The mask leaves the face: 0x10001 opens face 1.
    if (FT_New_Face(library, QFile::encodeName(path).constData(), index & 0xFFFF, &face) == 0) {
        for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
            FT_SfntName entry;
            if (FT_Get_Sfnt_Name(face, i, &entry) != 0 || entry.name_id != TT_NAME_ID_FONT_FAMILY) {
                continue;
            }
            if (entry.platform_id == TT_PLATFORM_MICROSOFT &&
                (windows.isEmpty() || entry.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)) {
                windows.clear();
                // Big-endian UTF-16, two bytes at a time; an odd last byte is dropped. A string of
                // one byte therefore leaves windows empty, and a later Windows record of any
                // language can still fill it.
                for (FT_UInt j = 0; j + 1 < entry.string_len; j += 2) {
                    windows += QChar(char16_t(entry.string[j] << 8 | entry.string[j + 1]));
                }
            } else if (entry.platform_id == TT_PLATFORM_MACINTOSH && mac.isEmpty() &&
                       entry.encoding_id == TT_MAC_ID_ROMAN) {
                mac = QString::fromLatin1(reinterpret_cast<const char*>(entry.string),
                                          qsizetype(entry.string_len));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    QString name = !windows.isEmpty() ? windows : mac;
    // A high surrogate followed by a low one is a pair, and both are stepped over. D83D DE00 stays
    // as it is, while DC00 D800 is in the wrong order and becomes two U+FFFD.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
        } else if (name[i].isSurrogate()) {
            name[i] = QChar::ReplacementCharacter;
        }
    }
    return name.toStdString();
}

// The TrueType and CFF files of the tests' font set, as FreeType reads them.
QStringList SfntFonts() {
    QStringList fonts;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        // The empty list does not pass unnoticed: nameIsFreeTypesChoice_data requires two
        // particular files in it.
        return fonts;
    }
    for (const QString& name : QDir(FontFolder).entryList(QDir::Files, QDir::Name)) {
        FT_Face face = nullptr;
        const QByteArray path = QFile::encodeName(FontFolder + u'/' + name);
        if (FT_New_Face(library, path.constData(), 0, &face) != 0) {
            continue;
        }
        const QByteArray format = FT_Get_Font_Format(face);
        if (FT_IS_SFNT(face) && (format == "TrueType" || format == "CFF")) {
            fonts << name;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return fonts;
}

QByteArray FontBytes(const QString& name) {
    return ReadFile(FontFolder + u'/' + name);
}

quint32 Get32(const QByteArray& bytes, qsizetype at) {
    // Big-endian, as sfnt numbers are. Each byte goes through quint8 first, because a signed char
    // of 0x80 or more would spread its sign over the higher bits. The caller makes sure that four
    // bytes follow at.
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint8(bytes[at + 3]);
}

void Put16(QByteArray& bytes, qsizetype at, quint32 value) {
    // Bits above the low 16 are cut off, which lets Put32 pass its whole value for the second
    // half: 0x00012345 is written as 00 01, then 23 45.
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value) {
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value);
}

// Where the table record of tag sits in the directory of a single font.
qsizetype TableRecord(const QByteArray& font, const char* tag) {
    // The table count is at byte 4, and records of 16 bytes follow the 12-byte header, so the
    // third starts at 44. Within a record the tag is at 0, the checksum at 4, the table's offset
    // at 8 and its length at 12.
    const quint32 count = quint32(quint8(font[4])) << 8 | quint8(font[5]);
    for (quint32 i = 0; i < count; ++i) {
        if (font.mid(12 + 16 * i, 4) == tag) {
            return 12 + 16 * i;
        }
    }
    qFatal("the font has no %s table", tag);
}

QByteArray Utf16(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode());
    }
    return bytes;
}

// One entry for NameTable. The text is already encoded bytes, so a row can hold broken UTF-16. A
// language of 0x8000 or more stands for a language tag of a format 1 table, counted from 0. The
// name id comes last and defaults to 1, the font family, so most rows leave it out.
struct NameRecord {
    quint16 platform;
    quint16 encoding;
    quint16 language;
    QByteArray text;
    quint16 nameId = 1;
};

// A name table of these records, each string in turn after the records; format 1 adds one
// language tag.
QByteArray NameTable(const QList<NameRecord>& records, quint16 format = 0) {
    const QByteArray tag = Utf16(QStringLiteral("en"));
    QByteArray head(6 + 12 * records.size(), '\0');
    QByteArray strings;
    Put16(head, 0, format);
    Put16(head, 2, quint32(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const NameRecord& record = records[i];
        const qsizetype at = 6 + 12 * i;
        Put16(head, at, record.platform);
        Put16(head, at + 2, record.encoding);
        Put16(head, at + 4, record.language);
        Put16(head, at + 6, record.nameId);
        Put16(head, at + 8, quint32(record.text.size()));
        // Offsets count from the start of the string storage, not of the table. In format 1 the
        // tag "en" is put in front of the strings later, so each offset is moved on by its 4
        // bytes.
        Put16(head, at + 10, quint32((format == 1 ? tag.size() : 0) + strings.size()));
        strings += record.text;
    }
    if (format == 1) {
        QByteArray tags(6, '\0');
        Put16(tags, 0, 1);
        Put16(tags, 2, quint32(tag.size()));
        head += tags;
        strings.prepend(tag);
    }
    // Where the storage starts, known only once the language tags are in: two records give 6 + 24
    // = 30 in format 0 and 36 in format 1.
    Put16(head, 4, quint32(head.size()));
    return head + strings;
}

// The font with its name table replaced by the given one, put at the end of the file.
QByteArray WithNameTable(QByteArray font, const QByteArray& name) {
    // Pads to a multiple of 4 so that the new table starts aligned. The outer % 4 turns the 4 of
    // an already aligned size into 0.
    font.append((4 - font.size() % 4) % 4, '\0');
    const qsizetype record = TableRecord(font, "name");
    // The old table stays in the file, but the directory no longer points to it.
    Put32(font, record + 8, quint32(font.size()));
    Put32(font, record + 12, quint32(name.size()));
    return font + name;
}

// A collection of the fonts, in order, their table offsets moved to where each now starts.
QByteArray Collection(const QList<QByteArray>& fonts) {
    QByteArray file("ttcf\0\1\0\0", 8);
    // Room for the font count and one offset per font; with two fonts the header takes 20 bytes,
    // and the first font starts there.
    file.append(4 + 4 * fonts.size(), '\0');
    Put32(file, 8, quint32(fonts.size()));
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        QByteArray font = fonts[i];
        const quint32 base = quint32(file.size());
        const quint32 count = quint32(quint8(font[4])) << 8 | quint8(font[5]);
        for (quint32 t = 0; t < count; ++t) {
            // Table offsets in a collection count from the start of the file, so each grows by the
            // place where its font begins. Without this the second face would read tables out of
            // the first.
            Put32(font, 12 + 16 * t + 8, Get32(font, 12 + 16 * t + 8) + base);
        }
        Put32(file, 12 + 4 * i, base);
        file += font;
        file.append((4 - file.size() % 4) % 4, '\0');
    }
    return file;
}

// The font as a WOFF file: the same tables, stored uncompressed behind WOFF's own header and
// table directory.
QByteArray Woff(const QByteArray& font) {
    const quint32 count = quint32(quint8(font[4])) << 8 | quint8(font[5]);
    QByteArray file(44 + 20 * qsizetype(count), '\0');
    file.replace(0, 4, "wOFF");
    Put32(file, 4, Get32(font, 0));
    Put16(file, 12, count);
    Put32(file, 16, quint32(font.size()));
    Put16(file, 20, 1);
    for (quint32 t = 0; t < count; ++t) {
        const qsizetype record = 12 + 16 * qsizetype(t);
        const QByteArray table = font.mid(Get32(font, record + 8), Get32(font, record + 12));
        const qsizetype entry = 44 + 20 * qsizetype(t);
        file.replace(entry, 4, font.mid(record, 4));
        Put32(file, entry + 4, quint32(file.size()));
        Put32(file, entry + 8, quint32(table.size()));
        // A stored length equal to the original length is how WOFF marks a table as uncompressed.
        // The padding after the table is not counted in either.
        Put32(file, entry + 12, quint32(table.size()));
        Put32(file, entry + 16, Get32(font, record + 4));
        file += table;
        file.append((4 - file.size() % 4) % 4, '\0');
    }
    Put32(file, 8, quint32(file.size()));
    return file;
}

} // namespace

void SfntFamilyNameTest::initTestCase() {
    QVERIFY(FFolder.isValid());
}

QString SfntFamilyNameTest::Fixture(const QString& name, const QByteArray& bytes) {
    const QString path = FFolder.filePath(name);
    if (!WriteFile(path, bytes)) {
        // QVERIFY returns without a value, which a function returning QString cannot do, so a
        // failed write ends the run here.
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void SfntFamilyNameTest::nameIsFreeTypesChoice_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected"); // UTF-8; null: FreeType's name alone
    const QStringList fonts = SfntFonts();
    // Guards against a font folder that is missing or only partly read, which would otherwise just
    // give fewer rows.
    QVERIFY(fonts.contains("Cantarell-Thin.otf") && fonts.contains("terminus-bold.otb"));
    for (const QString& font : fonts) {
        QTest::newRow(qPrintable(font)) << FontFolder + u'/' + font << 0 << QByteArray();
    }
    const QString pair =
        Fixture("pair.ttc",
                Collection({FontBytes("DejaVuSans.ttf"), FontBytes("DejaVuSansCondensed.ttf")}));
    QTest::newRow("collection, face 0") << pair << 0 << QByteArray("DejaVu Sans");
    QTest::newRow("collection, face 1") << pair << 1 << QByteArray("DejaVu Sans Condensed");
    QTest::newRow("collection, face 1 of instance 1")
        << pair << 0x10001 << QByteArray("DejaVu Sans Condensed");

    const QByteArray base = FontBytes("DejaVuSans.ttf");
    int n = 0;
    // All the rows' files are written before the first row runs, so the counter gives each its own
    // name; a shared one would leave every row reading the last table.
    const auto named = [&](const char* row, const QByteArray& table, const QByteArray& expected) {
        QTest::newRow(row) << Fixture(QString("named-%1.ttf").arg(++n), WithNameTable(base, table))
                           << 0 << expected;
    };
    const auto windows = [](quint16 encoding, quint16 language, const QString& text) {
        return NameRecord{3, encoding, language, Utf16(text)};
    };
    // "Français" is taken as the first Windows name, "English" replaces it as US English, and
    // "Deutsch" is neither the first nor US English.
    named("US English replaces the first",
          NameTable({windows(1, 0x040C, "Français"), windows(1, 0x0409, "English"),
                     windows(1, 0x0407, "Deutsch")}),
          "English");
    named("the last of several US English",
          NameTable({windows(1, 0x0409, "One"), windows(1, 0x0409, "Two")}), "Two");
    named("the first Windows name, of any encoding, without US English",
          NameTable({windows(0, 0x040C, "Un"), windows(10, 0x0407, "Eins")}), "Un");
    named("one byte decodes to nothing and leaves the choice open",
          NameTable({{3, 1, 0x0409, QByteArray(1, 'A')}, windows(1, 0x040C, "Next")}), "Next");
    named("an odd last byte dropped", NameTable({{3, 1, 0x0409, Utf16("AB") + 'C'}}), "AB");
    named("surrogate pairs joined, unpaired ones replaced",
          NameTable({{3, 10, 0x0409, QByteArray::fromHex("d83dde000041dc00d800")}}),
          "\U0001F600A\uFFFD\uFFFD");
    named("the first Macintosh Roman name, as Latin-1, without a Windows one",
          NameTable({{1, 1, 0, "Other"}, {1, 0, 0, "Caf\xE9"}, {1, 0, 0, "Later"}}), "Caf\u00E9");
    named("Windows before Macintosh", NameTable({{1, 0, 0, "Mac"}, windows(1, 0x0409, "Windows")}),
          "Windows");
    named("other platforms and names are not the family",
          NameTable({{0, 3, 0, Utf16("Unicode")}, {3, 1, 0x0409, Utf16("Book"), 2}}), "");
    QByteArray outside = NameTable(
        {windows(1, 0x040C, "Un"), windows(1, 0x0409, "English"), windows(1, 0x0407, "Eins")});
    // The length field of the second record. 0x7000 bytes reach past the table, so the US English
    // name that would have won is not used and the first one stands.
    Put16(outside, 6 + 12 + 8, 0x7000);
    named("a string outside the table passed over", outside, "Un");
    // The table has one language tag, which 0x8000 refers to; 0x8001 would be a second.
    named("a name of a language tag the table lacks passed over",
          NameTable({windows(1, 0x8001, "Untagged"), windows(1, 0x8000, "Tagged")}, 1), "Tagged");
}

void SfntFamilyNameTest::nameIsFreeTypesChoice() {
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    const std::string name = ReadSfntFamilyName(QFile::encodeName(path).toStdString(), index);
    const std::string freeType = FreeTypeFamilyName(path, index);
    QCOMPARE(name, freeType);
    // A null array differs from an empty one: rows expecting "" are not null, so they are compared
    // and not asked for a name.
    if (expected.isNull()) {
        QVERIFY(!name.empty());
    } else {
        QCOMPARE(name, expected.toStdString());
    }
}

void SfntFamilyNameTest::damagedFileHasNoName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray font = FontBytes("DejaVuSansCondensed.ttf");
    const qsizetype record = TableRecord(font, "name");
    const quint32 name = Get32(font, record + 8);
    const quint32 nameLength = Get32(font, record + 12);
    const quint32 size = quint32(font.size());
    int n = 0;
    const auto row = [&](const char* tag, const QByteArray& bytes, int index = 0,
                         const QByteArray& expected = "") {
        QTest::newRow(tag) << Fixture(QString("damaged-%1").arg(++n), bytes) << index << expected;
    };
    // The control row: the same font gives its name when whole, so the empty names below come from
    // the damage.
    row("undamaged", font, 0, "DejaVu Sans Condensed");
    row("empty", {});
    row("cut in the header", font.left(11));
    row("cut in the table directory", font.left(12 + 16 * 3));
    row("cut in the name records", font.left(name + 6 + 12 * 2));
    // A single missing byte at the end of the table is enough for the whole table to give no name.
    row("cut in the last name string", font.left(name + nameLength - 1));
    QByteArray atEnd = font;
    Put32(atEnd, record + 8, size);
    row("name table starting at the end", atEnd);
    QByteArray wrapping = font;
    // Offset plus length is 0x100000000 + 16, which 32-bit arithmetic cuts to 16, a place well
    // inside the file. Only a wider sum or a subtraction shows that the table runs out of it.
    Put32(wrapping, record + 12, quint32(0x100000000 - name + 16));
    row("name table length wrapping to the start", wrapping);
    QByteArray records = font;
    Put16(records, name + 2, 0xFFFF);
    row("name records running past the table", records);
    QByteArray string = NameTable({{3, 1, 0x0409, Utf16("Past")}});
    Put16(string, 6 + 8, 9);
    // "Past" takes 8 bytes and the record now claims 9. The four bytes added behind the table keep
    // the ninth inside the file, so it is the table's end that has to stop the read.
    row("the family string running past the table by a byte",
        WithNameTable(font, string) + QByteArray(4, '\0'));
    QByteArray inRecords = NameTable({{3, 1, 0x0409, Utf16("Here")}});
    // The storage now starts right after the 6-byte header, so the string lies inside the table
    // but on top of its own record.
    Put16(inRecords, 4, 6);
    row("the family string among the name records", WithNameTable(font, inRecords));
    row("a plain font's second face", font, 1);
    const QByteArray pair = Collection({font, font});
    row("a face past the collection's", pair, 2);
    QByteArray noFaces = pair;
    Put32(noFaces, 8, 0);
    row("a collection of no faces", noFaces);
    QByteArray countless = pair;
    // Face 1 does exist in this file; only the count is wrong, and its offsets would take four
    // times as many bytes.
    Put32(countless, 8, 0xFFFFFFFF);
    row("a collection counting more faces than fit", countless, 1);
    QByteArray faceAtEnd = pair;
    // Byte 16 is 12 + 4 * 1, the offset of face 1.
    Put32(faceAtEnd, 16, quint32(pair.size()));
    row("a collection's face starting at the end", faceAtEnd, 1);
    row("not a font", "ttc or OTTO, a name table and records are not here\n");
    QTest::newRow("a font of another format") << FontFolder + "/6x13.pcf.gz" << 0 << QByteArray("");
    QTest::newRow("a missing file") << FFolder.filePath("missing.ttf") << 0 << QByteArray("");
    QTest::newRow("a folder") << FFolder.path() << 0 << QByteArray("");
    const QString pipe = FFolder.filePath("pipe.ttf");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened it would hang the test.
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QTest::newRow("a named pipe, not waited on") << pipe << 0 << QByteArray("");
}

void SfntFamilyNameTest::damagedFileHasNoName() {
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    QCOMPARE(ReadSfntFamilyName(QFile::encodeName(path).toStdString(), index),
             expected.toStdString());
}

// A WOFF file is no bare sfnt, so the reader gives nothing; the face list then reads the legacy
// name through FreeType, which unwraps it: "DejaVu Sans Condensed", not the typographic
// "DejaVu Sans" fontconfig gives first.
void SfntFamilyNameTest::wrappedFontIsNamedThroughFreeType() {
    const QString path =
        Fixture("DejaVuSansCondensed.woff", Woff(FontBytes("DejaVuSansCondensed.ttf")));
    QCOMPARE(ReadSfntFamilyName(path.toStdString(), 0), std::string());
    QCOMPARE(gdf::text::AddFontFile(path.toStdString()),
             std::vector<std::string>{"DejaVu Sans Condensed"});
    gdf::text::ForgetFontFiles();
}

QTEST_GUILESS_MAIN(SfntFamilyNameTest)
#include "test_text_sfnt_family_name.moc"
