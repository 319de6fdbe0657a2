/*
 * Tests the way of a version block from a file to a single value, and the parsing of the text
 * tables such blocks are encoded from. The expected block is made from full.table; the fixture
 * files and the running executable must give the same bytes. Other tests ask a filled buffer for
 * values by path, damage a good block before a buffer is filled from it, and hand faulty tables to
 * the parser. The tests share no data, but main must have made the TApplication before they run,
 * because the path of the executable comes from it.
 */
#include "ForeignVersionFile.h"
#include "platform/version/ElfVersionSection.h"
#include "platform/version/VersionBlockCodec.h"
#include "platform/version/VersionBlockReader.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionTable.h"
#include "platform/widgets/TApplication.h"

#include <QFile>
#include <QTest>

#include <cstring>
#include <functional>
#include <vector>

using namespace gdf::platform;

// This test's own executable carries the block of full.table (see CMakeLists.txt).
#define FIXTURES GDF_SOURCE_DIR "/tests/versioninfo/"

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)
using Mutation = std::function<void(Bytes&)>;
// Lets a test row carry a function: addColumn and QFETCH need the type known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(Mutation)

namespace {

// Gives an empty block when the table cannot be opened, which a caller can check; a table that
// does not parse ends the whole run with the parser's message.
Bytes FullTableBlock() {
    QFile file(FIXTURES "full.table");
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    VersionTable table;
    std::string error;
    if (!ParseVersionTable(file.readAll().toStdString(), table, error)) {
        qFatal("full.table: %s", error.c_str());
    }
    return EncodeVersionBlock(table);
}

// An empty result stands for a file that cannot be opened as well as for an empty one.
Bytes FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

enum class Reader { Platform, Foreign };

// The query buffer of a file, filled through the two file functions: the platform's, which
// read our own kind of executable only, or those of test support, which read every kind.
Bytes QueryBuffer(const QString& path, Reader reader) {
    const auto getSize =
        reader == Reader::Platform ? GetFileVersionInfoSizeA : GetForeignFileVersionInfoSize;
    const auto getInfo =
        reader == Reader::Platform ? GetFileVersionInfoA : GetForeignFileVersionInfo;
    const QByteArray name = QFile::encodeName(path);
    // Starts at 1 so that the check below can tell that the size function set it to 0.
    std::uint32_t handle = 1;
    const std::uint32_t size = getSize(name.constData(), &handle);
    Bytes buffer(size);
    // The size is tested first, so the second function is not called with an empty buffer. Each of
    // the three failures gives the caller an empty result.
    if (size == 0 || handle != 0 || !getInfo(name.constData(), handle, size, buffer.data())) {
        return {};
    }
    return buffer;
}

// The node whose key is `key` starts six bytes (its header) before the key.
std::size_t NodeOf(const Bytes& block, std::u16string_view key) {
    // Keys are UTF-16 and start at even offsets, hence the step of 2. The first match wins, and
    // the end of the key is not checked, so `key` must not turn up earlier as part of other text.
    // The root's key is at 6, which gives node 0.
    for (std::size_t at = 6; at + 2 * key.size() <= block.size(); at += 2) {
        bool same = true;
        for (std::size_t i = 0; same && i < key.size(); ++i) {
            // The block stores the low byte of a character first, whatever the byte order of the
            // machine.
            same = block[at + 2 * i] == (key[i] & 0xFF) && block[at + 2 * i + 1] == key[i] >> 8;
        }
        if (same) {
            return at - 6;
        }
    }
    // Ends the run, so no caller has to handle a missing key.
    qFatal("key not in block");
}

// Writes the low byte first, as the block stores its numbers. Both bytes must lie within the
// block, since nothing is checked here.
void Put16(Bytes& block, std::size_t at, std::uint16_t value) {
    block[at] = static_cast<std::uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and before a test the slot of the same
// name ending in _data, which supplies its rows.
class VersionInfoTest : public QObject {
    Q_OBJECT

private slots:
    void blockIsFoundInEveryKindOfFile_data();
    void blockIsFoundInEveryKindOfFile();
    void queryGivesEachValueOfTheBlock_data();
    void queryGivesEachValueOfTheBlock();
    void tooSmallABufferIsRefused();
    void damagedBlocks_data();
    void damagedBlocks();
    void tableErrors_data();
    void tableErrors();
};

// full.table encoded by our encoder must be the block windres made from full.rc, and the
// same block must come out of each kind of file that holds it.
void VersionInfoTest::blockIsFoundInEveryKindOfFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ownKind"); // of the class and byte order of the running program
    QTest::newRow("PE32+ library") << FIXTURES "full-x64.dll" << false;
    QTest::newRow("PE32 library") << FIXTURES "full-x86.dll" << false;
    QTest::newRow("ELF32 big-endian section") << FIXTURES "full-elf32-big.elf" << false;
    // The one fixture whose kind depends on the build: a 64-bit little-endian program must find
    // the block here through the platform's functions, a program of another kind must find
    // nothing.
    QTest::newRow("ELF64 little-endian section") << FIXTURES
        "full-elf64-little.elf" << (sizeof(void*) == 8 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    QTest::newRow("own executable") << Application->ExeName() << true;
}

void VersionInfoTest::blockIsFoundInEveryKindOfFile() {
    QFETCH(QString, path);
    QFETCH(bool, ownKind);
    const Bytes expected = FullTableBlock();
    QVERIFY(!expected.empty());
    const Bytes file = FileBytes(path);
    QVERIFY(!file.empty());
    QCOMPARE(ReadVersionBlock(MemorySource(file)), expected);
    // And through the file functions: the buffer starts with the block.
    const Bytes buffer = QueryBuffer(path, Reader::Foreign);
    // Comes before the comparison of the bytes: a failed query gives an empty buffer, and
    // std::equal would read past its end.
    QCOMPARE(buffer.size(), VersionBufferSize(expected));
    QVERIFY(std::equal(expected.begin(), expected.end(), buffer.begin()));

    // The programs find the same block in their own kind of file, and nothing in another.
    const std::span<const std::uint8_t> section = FindElfVersionSection(file);
    // The section is cut to the length its block states, so bytes after the block do not count.
    // For a file of another kind the result has to be empty.
    QCOMPARE(Bytes(section.begin(), section.begin() + VersionBlockLength(section)),
             ownKind ? expected : Bytes());
    QCOMPARE(QueryBuffer(path, Reader::Platform), ownKind ? buffer : Bytes());
}

void VersionInfoTest::queryGivesEachValueOfTheBlock_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value"); // text, or hex for binary values
    QTest::addColumn<bool>("text");

    // Hex of the bytes as they lie in the block, low byte first. A version is two 32-bit numbers
    // with the earlier part in the upper half: 1.2 is 0x00010002, stored as 02 00 01 00.
    const QByteArray fixed = "bd04effe00000100" // signature, structure version 1.0
                             "0200010004000300" // file version 1.2.3.4
                             "0600050008000700" // product version 5.6.7.8
                             "3f00000002000000" // flag mask, flags
                             "0400040002000000" // operating system, type
                             "000000000000000000000000";
    // In UTF-8, with one character of two bytes and a last one of four. The block holds that last
    // one as a surrogate pair, so the query has to join the halves when it converts the text.
    const QByteArray company = "Fixture Works f\xc3\xbcr Schrift \xf0\x9d\x84\x9e";
    QTest::newRow("root") << "\\" << true << fixed << false;
    // Two 16-bit numbers, 0x0409 and 0x04E4, each with its low byte first; the string table's name
    // 040904E4 has the same digits in reading order.
    QTest::newRow("translation") << "\\VarFileInfo\\Translation" << true << QByteArray("0904e404")
                                 << false;
    QTest::newRow("translation, no leading backslash")
        << "VarFileInfo\\Translation" << true << QByteArray("0904e404") << false;
    QTest::newRow("string") << "\\StringFileInfo\\040904E4\\CompanyName" << true << company << true;
    QTest::newRow("string, no leading backslash")
        << "StringFileInfo\\040904E4\\CompanyName" << true << company << true;
    QTest::newRow("string, other capitals")
        << "\\stringfileinfo\\040904e4\\COMPANYNAME" << true << company << true;
    // A string that is there but empty is found, with a length of 1 for its terminator; a missing
    // key, as in the next row, is not found.
    QTest::newRow("empty string") << "\\StringFileInfo\\040904E4\\InternalName" << true
                                  << QByteArray() << true;
    QTest::newRow("missing key") << "\\StringFileInfo\\040904E4\\SpecialBuild" << false
                                 << QByteArray() << true;
    QTest::newRow("missing table")
        << "\\StringFileInfo\\040704E4\\CompanyName" << false << QByteArray() << true;
    // A string has no children, so a path that goes on below it fails instead of stopping at the
    // string.
    QTest::newRow("below a string")
        << "\\StringFileInfo\\040904E4\\CompanyName\\x" << false << QByteArray() << true;
    QTest::newRow("a part of a key")
        << "\\StringFileInfo\\040904E4\\Company" << false << QByteArray() << true;
}

void VersionInfoTest::queryGivesEachValueOfTheBlock() {
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);
    QFETCH(bool, text);

    // Read with the test support's functions, because the platform's give nothing for a PE
    // library.
    const Bytes buffer = QueryBuffer(FIXTURES "full-x64.dll", Reader::Foreign);
    QVERIFY(!buffer.empty());
    const void* result = nullptr;
    std::uint32_t length = 0;
    QCOMPARE(VerQueryValueA(buffer.data(), path.toLatin1().constData(), &result, &length), found);
    if (!found) {
        return;
    }
    const auto* begin = static_cast<const std::uint8_t*>(result);
    // The value must lie inside the buffer. It is not a copy, so it is valid no longer than the
    // buffer is.
    QVERIFY(begin >= buffer.data() && begin + length <= buffer.data() + buffer.size());
    if (text) {
        QCOMPARE(QByteArray(static_cast<const char*>(result)), value);
        // The length counts the UTF-8 bytes and the terminating zero: the company name has 31
        // bytes, so 32 is expected.
        QCOMPARE(length, std::uint32_t(value.size() + 1));
    } else {
        // Binary values contain zero bytes, so the length decides where they end, not a
        // terminator.
        QCOMPARE(QByteArray(static_cast<const char*>(result), length).toHex(), value);
    }
}

void VersionInfoTest::tooSmallABufferIsRefused() {
    const QByteArray foreign = QFile::encodeName(FIXTURES "full-x64.dll");
    std::uint32_t handle = 0;
    std::uint32_t size = GetForeignFileVersionInfoSize(foreign.constData(), &handle);
    // Must hold before the subtraction below: the size is unsigned, and 0 - 1 would ask for a
    // buffer of 4 GB.
    QVERIFY(size > 0);
    Bytes buffer(size - 1);
    QVERIFY(!GetForeignFileVersionInfo(foreign.constData(), handle, size - 1, buffer.data()));

    // The platform's functions get the running executable, which is sure to be of the kind they
    // read.
    const QByteArray own = QFile::encodeName(Application->ExeName());
    size = GetFileVersionInfoSizeA(own.constData(), &handle);
    QVERIFY(size > 0);
    buffer.resize(size - 1);
    QVERIFY(!GetFileVersionInfoA(own.constData(), handle, size - 1, buffer.data()));
}

// Damage done to a good block, and what a query then finds. An empty path means the block
// is to be refused as a whole.
void VersionInfoTest::damagedBlocks_data() {
    QTest::addColumn<Mutation>("damage");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");

    // The first 16-bit number of a node is its length in bytes, header included. Four bytes more
    // than there are must not be read.
    QTest::newRow("root longer than the data")
        << Mutation([](Bytes& b) { Put16(b, 0, static_cast<std::uint16_t>(b.size() + 4)); })
        << QString() << false << QByteArray();
    QTest::newRow("root shorter than its header")
        << Mutation([](Bytes& b) { Put16(b, 0, 4); }) << QString() << false << QByteArray();
    QTest::newRow("cut inside the root's header")
        << Mutation([](Bytes& b) { b.resize(4); }) << QString() << false << QByteArray();
    // The length of 36 covers the header of 6 bytes and the 15 characters of the root's key, but
    // not the zero that ends the key.
    QTest::newRow("root key without its terminator")
        << Mutation([](Bytes& b) { Put16(b, 0, 6 + 30); }) << QString() << false << QByteArray();
    QTest::newRow("another root key")
        << Mutation([](Bytes& b) { Put16(b, 6, 'W'); }) << QString() << false << QByteArray();

    // A node running past its parent ends the parent's children; earlier ones still count.
    const Mutation longCompany = [](Bytes& b) { Put16(b, NodeOf(b, u"CompanyName"), 0xFFF0); };
    QTest::newRow("overlong node itself")
        << longCompany << "StringFileInfo\\040904E4\\CompanyName" << false << QByteArray();
    QTest::newRow("overlong node, later sibling")
        << longCompany << "StringFileInfo\\040904E4\\FileVersion" << false << QByteArray();
    QTest::newRow("overlong node, earlier sibling")
        << longCompany << "StringFileInfo\\040904E4\\Comments" << true
        << QByteArray("A resource-only library for tests");
    // The second number of the header is the length of the value. The node's own end still bounds
    // the text, so it is found undamaged.
    QTest::newRow("value length past its node")
        << Mutation([](Bytes& b) { Put16(b, NodeOf(b, u"FileDescription") + 2, 0xFFFF); })
        << "StringFileInfo\\040904E4\\FileDescription" << true << QByteArray("Version fixture");
    QTest::newRow("value without its terminator") << Mutation([](Bytes& b) {
        // "5.6" and its zero, then the padding: the padding goes, the zero becomes '7'.
        const std::size_t node = NodeOf(b, u"ProductVersion");
        // Header 6, key with its zero 30, text 6: the node now ends at byte 42, right after the
        // last character of "5.6".
        Put16(b, node, static_cast<std::uint16_t>(6 + 30 + 6));
        // Byte 42 is the first one outside the shortened node. A reader that ran on to the next
        // zero would give "5.67".
        Put16(b, node + 6 + 30 + 6, '7');
    }) << "StringFileInfo\\040904E4\\ProductVersion"
                                                  << true << QByteArray("5.6");
    // The value starts at 32: 6 for the header and 24 for the key with its zero make 30, padded to
    // a multiple of four. The low half is character 27 of the value, counted from 0. The high half
    // left alone becomes U+FFFD, and the 'A' after it is kept.
    QTest::newRow("unpaired surrogate")
        << Mutation([](Bytes& b) {
               // The low half of U+1D11E, the last character, becomes 'A'.
               Put16(b, NodeOf(b, u"CompanyName") + 32 + 2 * 27, 'A');
           })
        << "StringFileInfo\\040904E4\\CompanyName" << true
        << QByteArray("Fixture Works f\xc3\xbcr Schrift \xef\xbf\xbd"
                      "A");
}

void VersionInfoTest::damagedBlocks() {
    QFETCH(Mutation, damage);
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);

    // Encoded anew for each row, so no damage carries over to the next.
    Bytes block = FullTableBlock();
    damage(block);
    const std::size_t size = VersionBufferSize(block);
    if (path.isEmpty()) {
        QCOMPARE(size, std::size_t{0});
        Bytes buffer(4096);
        // Filling must refuse the block by itself too, even for a caller that ignored the size of
        // 0.
        QVERIFY(!FillVersionBuffer(block, buffer));
        return;
    }
    QVERIFY(size > 0);
    Bytes buffer(size);
    QVERIFY(FillVersionBuffer(block, buffer));
    const void* result = nullptr;
    std::uint32_t length = 0;
    QCOMPARE(QueryVersionBuffer(buffer.data(), path.toStdString(), &result, &length), found);
    if (found) {
        QCOMPARE(QByteArray(static_cast<const char*>(result)), value);
    }
}

void VersionInfoTest::tableErrors_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("error");

    const QByteArray numbers = "FileVersion=1.2.3.4\nProductVersion=1.2.3.4\nFileFlagsMask=0\n"
                               "FileFlags=0\nFileOS=4\nFileType=1\n";
    QTest::newRow("field missing") << numbers << QByteArray("missing field FileSubtype");
    // The other fields are missing here too, but a bad line is reported before missing fields are
    // looked for.
    QTest::newRow("version of three parts")
        << QByteArray("FileVersion=1.2.3\n") << QByteArray("line 1: bad value for FileVersion");
    // Each part of a version has 16 bits, so 65535 is the largest.
    QTest::newRow("version part too large") << QByteArray("FileVersion=1.2.3.65536\n")
                                            << QByteArray("line 1: bad value for FileVersion");
    QTest::newRow("odd translation") << numbers + "FileSubtype=0\nTranslation=0x0409\n"
                                     << QByteArray("line 8: bad value for Translation");
    // Comments and blank lines count, so the number in the message is that of the line in the
    // file.
    QTest::newRow("unknown field") << QByteArray("# comment\n\nFileVersoin=1.2.3.4\n")
                                   << QByteArray("line 3: unknown field 'FileVersoin'");
    QTest::newRow("table name")
        << numbers + "FileSubtype=0\n[0409]\n"
        << QByteArray("line 8: a string table is named by eight hex digits in brackets");
    QTest::newRow("name twice") << numbers + "FileSubtype=0\n[040904E4]\nA=1\nA=2\n"
                                << QByteArray("line 10: name given twice in one string table");
    QTest::newRow("not UTF-8") << numbers + "FileSubtype=0\n[040904E4]\nA=\xff\n"
                               << QByteArray("line 9: text is not UTF-8");
}

void VersionInfoTest::tableErrors() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, error);
    VersionTable parsed;
    std::string message;
    QVERIFY(!ParseVersionTable(table.toStdString(), parsed, message));
    QCOMPARE(QByteArray::fromStdString(message), error);
}

// Written out instead of QTEST_MAIN because the tests need a TApplication, made before any slot
// asks Application for the executable's name. The result is the number of failed tests, so 0 means
// success.
int main(int argc, char** argv) {
    TApplication app(argc, argv);
    VersionInfoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_versioninfo.moc"
