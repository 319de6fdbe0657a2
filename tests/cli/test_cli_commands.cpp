#include "CliTestSupport.h"
#include "TestFiles.h"

#include "gdfont/TGdFontWriter.h"
#include "text/FontFamilies.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gdf::gdfont;
using namespace gdf::text;

namespace {

enum BadInput { RandomBytes, EmptyFile, Folder, Missing, TwoGigabyteClaim };
enum Stream { PipeWithoutWriter, EndlessZeros, DevUrandom };

// A named pipe fed with zeros (a header PHP refuses, then more) for as long as the object
// lives, counting what went in. The object holds the pipe open for writing too, so that a
// reader never sees its end.
class EndlessStream {
public:
    explicit EndlessStream(const QString& path) {
        if (mkfifo(QFile::encodeName(path).constData(), 0600) == 0) {
            FHandle = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        }
        if (FHandle >= 0) {
            FThread = std::thread([this] { Feed(); });
        }
    }
    EndlessStream(const EndlessStream&) = delete;
    EndlessStream& operator=(const EndlessStream&) = delete;
    ~EndlessStream() {
        FStop = true;
        if (FThread.joinable()) {
            FThread.join();
        }
        if (FHandle >= 0) {
            close(FHandle);
        }
    }
    bool IsOpen() const { return FHandle >= 0; }
    qint64 Written() const { return FWritten; }

private:
    void Feed() {
        const std::vector<char> zeros(64 * 1024, 0);
        while (!FStop) {
            const ssize_t written = write(FHandle, zeros.data(), zeros.size());
            if (written > 0) {
                FWritten += written;
            } else {
                pollfd room{FHandle, POLLOUT, 0};
                poll(&room, 1, 10);
            }
        }
    }

    int FHandle = -1;
    std::atomic<bool> FStop{false};
    std::atomic<qint64> FWritten{0};
    std::thread FThread;
};

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The command names the tool's --help lists under "Commands:".
QStringList ListedCommands(const QByteArray& help) {
    QStringList names;
    const QList<QByteArray> lines = help.split('\n');
    const qsizetype start = lines.indexOf("Commands:");
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && lines[i].startsWith("  ");
         ++i) {
        names << QString::fromUtf8(lines[i].trimmed().split(' ').first());
    }
    return names;
}

} // namespace

class CliCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void toolHelpListsEveryCommand();
    void everyCommandHasHelp();
    void usageErrors_data();
    void usageErrors();
    void badInput_data();
    void badInput();
    void streams_data();
    void streams();
    void controlCharactersInFaceNames_data();
    void controlCharactersInFaceNames();
    void outputFailures_data();
    void outputFailures();
    void unwritableStandardOutputFails_data();
    void unwritableStandardOutputFails();
    void dashWritesTheStandardOutput_data();
    void dashWritesTheStandardOutput();
    void facesAreTheTextLayersFamilies();
};

void CliCommandsTest::toolHelpListsEveryCommand() {
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"help"}}) {
        const GdfontRun run = RunGdfont(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("Usage: gdfont COMMAND"));
        QCOMPARE(ListedCommands(run.out), (QStringList{"convert", "generate", "inspect", "render",
                                                       "sheet", "export-c", "faces", "thumbnail"}));
    }
}

void CliCommandsTest::everyCommandHasHelp() {
    for (const QString& command : ListedCommands(RunGdfont({"--help"}).out)) {
        const GdfontRun run = RunGdfont({command, "--help"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY2(run.out.startsWith(("Usage: gdfont " + command + " ").toUtf8()),
                 run.out.constData());
        QVERIFY(run.out.contains("-h, --help"));
        QCOMPARE(RunGdfont({"help", command}).out, run.out);
        QCOMPARE(RunGdfont({command, "-h"}).out, run.out);
    }
}

// The font file does not exist: usage is checked before any file is read.
void CliCommandsTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    const QString font = "missing.gdf";
    const QStringList render{"render", font, "--text", "Hi", "-o", "OUT"};
    QTest::newRow("no command") << QStringList() << QByteArray("Usage: gdfont COMMAND");
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << QByteArray("gdfont: unknown command 'frobnicate'");
    QTest::newRow("unknown tool option")
        << QStringList{"--frob"} << QByteArray("gdfont: unknown option '--frob'");
    QTest::newRow("help for an unknown command")
        << QStringList{"help", "nope"} << QByteArray("gdfont: unknown command 'nope'");
    QTest::newRow("no file") << QStringList{"inspect"}
                             << QByteArray("gdfont inspect: a file name is missing");
    QTest::newRow("unknown option") << QStringList{"inspect", "--bogus", font}
                                    << QByteArray("gdfont inspect: unknown option --bogus");
    QTest::newRow("a flag with a value")
        << QStringList{"inspect", "--json=yes", font} << QByteArray("--json takes no value");
    QTest::newRow("extra argument")
        << QStringList{"render", font, "other.gdf", "--text", "Hi", "-o", "OUT"}
        << QByteArray("unexpected argument 'other.gdf'");
    QTest::newRow("faces takes no file")
        << QStringList{"faces", "x"} << QByteArray("unexpected argument 'x'");
    QTest::newRow("missing --text")
        << QStringList{"render", font, "-o", "OUT"} << QByteArray("--text is required");
    QTest::newRow("missing -o") << QStringList{"sheet", font} << QByteArray("--output is required");
    QTest::newRow("-o without its value") << QStringList{"render", font, "--text", "Hi", "-o"}
                                          << QByteArray("--output needs a value (OUT.png)");
    QTest::newRow("option given twice")
        << render + QStringList{"--text", "Ho"} << QByteArray("--text is given twice");
    QTest::newRow("empty text") << QStringList{"render", font, "--text", "", "-o", "OUT"}
                                << QByteArray("--text is empty");
    QTest::newRow("scale 0") << render + QStringList{"--scale", "0"}
                             << QByteArray("--scale: '0' is not a whole number from 1 to 64");
    QTest::newRow("scale with a sign")
        << render + QStringList{"--scale=+2"} << QByteArray("--scale: '+2' is not a whole number");
    QTest::newRow("colour by name")
        << render + QStringList{"--fg", "red"} << QByteArray("--fg: 'red' is not a colour #rrggbb");
    QTest::newRow("short colour") << QStringList{"sheet", font, "-oOUT", "--bg", "#fff"}
                                  << QByteArray("--bg: '#fff' is not a colour #rrggbb");
    QTest::newRow("--raw with --codepage") << render + QStringList{"--raw", "--codepage", "1251"}
                                           << QByteArray("--raw and --codepage exclude each other");
    QTest::newRow("code page 0") << render + QStringList{"--codepage", "0"}
                                 << QByteArray("--codepage: '0' is not a whole number");
    QTest::newRow("no name") << QStringList{"export-c", font, "-o", "OUT.c"}
                             << QByteArray("--name is required");
    QTest::newRow("render, unknown code page")
        << render + QStringList{"--codepage", "28602"}
        << QByteArray("--codepage: 28602 is no code page known here");

    // A size text is refused with the reason the window's size boxes have.
    const QStringList convert{"convert", "-o", "OUT"};
    QTest::newRow("convert without -o")
        << QStringList{"convert"} << QByteArray("gdfont convert: --output is required");
    QTest::newRow("height abc") << convert + QStringList{"--height", "abc"}
                                << QByteArray("--height: 'abc' is not a valid integer value");
    QTest::newRow("width with a decimal point")
        << convert + QStringList{"--width", "1.5"}
        << QByteArray("--width: '1.5' is not a valid integer value");
    QTest::newRow("one bad height of a list writes no other")
        << convert + QStringList{"--height", "12,x,16"}
        << QByteArray("--height: 'x' is not a valid integer value");
    QTest::newRow("empty item of the height list")
        << convert + QStringList{"--height", "12,,16"}
        << QByteArray("--height: '12,,16' has an empty item");
    QTest::newRow("convert, unknown code page")
        << convert + QStringList{"--codepage", "1"} << QByteArray("--codepage: 1 is no code page");
    QTest::newRow("empty face") << convert + QStringList{"--face", ""}
                                << QByteArray("--face is empty");
    QTest::newRow("unknown placeholder")
        << QStringList{"convert", "--height", "12,16", "-o", "OUT-{hieght}"}
        << QByteArray("unknown placeholder {hieght}");
    QTest::newRow("{size} in convert")
        << QStringList{"convert", "-o", "OUT-{size}"} << QByteArray("{size} has no value here");
    QTest::newRow("two heights, one name")
        << convert + QStringList{"--height", "12,16"} << QByteArray("two files would be named");
    QTest::newRow("heights 24 and 280 make the same cells")
        << QStringList{"convert", "--height", "24,280", "-o", "OUT-{h}"}
        << QByteArray("two files would be named");
    QTest::newRow("-o a folder") << QStringList{"convert", "-o", "OUT/"}
                                 << QByteArray("names a folder; give a file name");
    QTest::newRow("-o - for two heights") << QStringList{"convert", "--height", "12,16", "-o", "-"}
                                          << QByteArray("-o -: the standard output takes one file");
    QTest::newRow("-o - for export-c's two files")
        << QStringList{"export-c", font, "--name", "f", "-o", "-"}
        << QByteArray("-o -: export-c writes two files, OUT.c and OUT.h; give OUT.c");

    const QStringList generate{"generate", "-o", "OUT"};
    QTest::newRow("size 0") << generate + QStringList{"--size", "0"}
                            << QByteArray("--size: '0' is not a whole number from 1 to 1638");
    QTest::newRow("em pixels past the dialog's largest size")
        << generate + QStringList{"--em-pixels", "12,2185"}
        << QByteArray("--em-pixels: '2185' is not a whole number from 1 to 2184");
    QTest::newRow("points and pixels")
        << generate + QStringList{"--size", "10", "--em-pixels", "13"}
        << QByteArray("--size and --em-pixels exclude each other");
    QTest::newRow("unknown character set")
        << generate + QStringList{"--charset", "Klingon"}
        << QByteArray("--charset: 'Klingon' is no character set");
    QTest::newRow("character set and code page")
        << generate + QStringList{"--charset", "Greek", "--codepage", "1253"}
        << QByteArray("--charset and --codepage exclude each other");
    QTest::newRow("the same size twice")
        << QStringList{"generate", "--size", "10,10", "-o", "OUT-{size}"}
        << QByteArray("two files would be named");
    QTest::newRow("-o - for two sizes")
        << QStringList{"generate", "--em-pixels", "12,16", "-o", "-"}
        << QByteArray("-o -: the standard output takes one file");
}

void CliCommandsTest::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    arguments.replaceInStrings("OUT", dir.filePath("out"));
    const GdfontRun run = RunGdfont(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message), run.err.constData());
    if (!arguments.isEmpty()) {
        QVERIFY2(run.err.contains("Try 'gdfont"), run.err.constData());
    }
    QCOMPARE(Entries(dir.path()), QStringList());
}

void CliCommandsTest::badInput_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("input");

    const std::pair<const char*, BadInput> inputs[] = {
        {"random bytes", RandomBytes},
        {"empty file", EmptyFile},
        {"directory", Folder},
        {"missing file", Missing},
        {"2 GB header claim", TwoGigabyteClaim},
    };
    for (const char* command : {"inspect", "render", "sheet", "export-c"}) {
        for (const auto& [name, input] : inputs) {
            QTest::addRow("%s, %s", command, name) << command << int(input);
        }
    }
}

// Exit 1 with a message that names the file; an old output file stays as it was, and no
// temporary is left behind.
void CliCommandsTest::badInput() {
    QFETCH(QString, command);
    QFETCH(int, input);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString font = dir.filePath("input.gdf");
    switch (BadInput(input)) {
    case RandomBytes: {
        QByteArray bytes(1000, '\0');
        QRandomGenerator random(8);
        for (char& byte : bytes) {
            byte = char(random.bounded(256));
        }
        QVERIFY(WriteBytes(font, bytes));
        break;
    }
    case EmptyFile:
        QVERIFY(WriteBytes(font, QByteArray()));
        break;
    case Folder:
        QVERIFY(QDir(dir.path()).mkdir("input.gdf"));
        break;
    case Missing:
        break;
    case TwoGigabyteClaim: {
        TGdFontWriter writer(font.toStdString());
        writer.WriteHeader(2147483647, 0, 1, 1);
        writer.AppendCell(std::vector<uint8_t>(64, 1));
        writer.Close();
        break;
    }
    }

    const QString output = dir.filePath(command == "export-c" ? "old.c" : "old.png");
    QVERIFY(WriteBytes(output, "old content"));
    const QStringList before = Entries(dir.path());
    QStringList arguments{command, font};
    if (command == "render") {
        arguments << "--text"
                  << "Hi";
    } else if (command == "export-c") {
        arguments << "--name"
                  << "font";
    }
    if (command != "inspect") {
        arguments << "-o" << output;
    }

    const GdfontRun run = RunGdfont(arguments);
    QCOMPARE(run.exitCode, 1);
    const QByteArray said = run.out + run.err;
    QVERIFY2(said.contains(font.toUtf8()), said.constData());
    QCOMPARE(ReadFile(output), QByteArray("old content"));
    QCOMPARE(Entries(dir.path()), before);
}

void CliCommandsTest::streams_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("stream");
    QTest::addColumn<QByteArray>("message"); // %1: the file; on stdout for inspect, else stderr

    const QByteArray empty = "0 bytes, shorter than the 16-byte header";
    const QByteArray zeros = "nchars is 0, must be positive";
    QTest::newRow("inspect, a pipe no one writes to")
        << "inspect" << int(PipeWithoutWriter) << "%1: does not load in PHP: " + empty;
    QTest::newRow("render, a pipe no one writes to")
        << "render" << int(PipeWithoutWriter) << "GD font file \"%1\": " + empty;
    QTest::newRow("inspect, an endless stream of zeros")
        << "inspect" << int(EndlessZeros)
        << "%1: does not load in PHP: " + zeros +
               "\n  header:      nchars 0, offset 0, w 0, "
               "h 0\n  cells:       0, each 0 x 0 pixels\n  length:      at least 65536 bytes (a "
               "stream, read up to the verdict), the header gives no valid size\n";
    QTest::newRow("render, an endless stream of zeros")
        << "render" << int(EndlessZeros) << "GD font file \"%1\": " + zeros;
    QTest::newRow("inspect, /dev/urandom")
        << "inspect" << int(DevUrandom) << QByteArray("%1: does not load in PHP: ");
    QTest::newRow("render, /dev/urandom")
        << "render" << int(DevUrandom) << QByteArray("GD font file \"%1\": ");
}

// A file that is no file: the verdict comes at once, within 10 seconds, and an endless stream
// is read no further than that.
void CliCommandsTest::streams() {
    QFETCH(QString, command);
    QFETCH(int, stream);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString input = dir.filePath("input.gdf");
    std::optional<EndlessStream> endless;
    if (stream == PipeWithoutWriter) {
        QCOMPARE(mkfifo(QFile::encodeName(input).constData(), 0600), 0);
    } else if (stream == EndlessZeros) {
        endless.emplace(input);
        QVERIFY(endless->IsOpen());
    } else {
        input = "/dev/urandom";
    }
    QStringList arguments{command, input};
    if (command == "render") {
        arguments << "--text"
                  << "Hi"
                  << "-o" << dir.filePath("out.png");
    }

    const GdfontRun run = RunGdfont(arguments, {}, 10);
    QCOMPARE(run.exitCode, 1);
    const QByteArray said = command == "inspect" ? run.out : run.err;
    QVERIFY2(said.contains(message.replace("%1", input.toUtf8())), said.constData());
    if (endless) {
        // What one read of 64 KiB and the pipe's buffer hold, far from the 2 GiB of a font.
        QVERIFY2(endless->Written() < 1024 * 1024,
                 qPrintable(QString("%1 bytes read").arg(endless->Written())));
    }
    QVERIFY(!QFile::exists(dir.filePath("out.png")));
}

void CliCommandsTest::controlCharactersInFaceNames_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("file");

    QTest::newRow("convert: newline, tab and BEL") << "convert"
                                                   << "DejaVu\nSans\t\a"
                                                   << "DejaVu?Sans??.gdf";
    QTest::newRow("generate: CR, ESC and U+0085")
        << "generate" << QString::fromUtf8("DejaVu\r\x1b[1mSans\u0085") << "DejaVu??[1mSans?.gdf";
}

// A face name goes into a file name through {face} with its control characters as '?',
// within 30 seconds.
void CliCommandsTest::controlCharactersInFaceNames() {
    QFETCH(QString, command);
    QFETCH(QString, face);
    QFETCH(QString, file);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GdfontRun run =
        RunGdfont({command, "--face", face, "-o", dir.filePath("{face}.gdf")}, {}, 30);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{file});
    QCOMPARE(ReadFile(dir.filePath(file)).left(8), QByteArray::fromHex("E0000000 20000000"));
}

void CliCommandsTest::outputFailures_data() {
    QTest::addColumn<QStringList>("arguments"); // DIR is the test's folder
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("entries"); // what the folder holds afterwards

    QTest::newRow("render into a missing folder")
        << QStringList{"render", "DIR/font.gdf", "--text", "A", "-o", "DIR/none/out.png"}
        << QByteArray("Cannot create file \"DIR/none/out.png\". No such file or directory")
        << QStringList{"folder", "font.gdf"};
    QTest::newRow("sheet over a folder")
        << QStringList{"sheet", "DIR/font.gdf", "-o", "DIR/folder"}
        << QByteArray("Cannot create file \"DIR/folder\". Is a directory")
        << QStringList{"folder", "font.gdf"};
    QTest::newRow("export-c: OUT.c a folder, so no OUT.h either")
        << QStringList{"export-c", "DIR/font.gdf", "--name", "f", "-o", "DIR/folder"}
        << QByteArray("Cannot create file \"DIR/folder\". Is a directory")
        << QStringList{"folder", "font.gdf"};
    QTest::newRow("convert into a missing folder, named with its extension")
        << QStringList{"convert", "-o", "DIR/none/out"}
        << QByteArray("Cannot create file \"DIR/none/out.gdf\". No such file or directory")
        << QStringList{"folder", "font.gdf"};
    QTest::newRow("generate into a missing folder, named with its forced extension")
        << QStringList{"generate", "-o", "DIR/none/out.txt"}
        << QByteArray("Cannot create file \"DIR/none/out.txt.gdf\". No such file or directory")
        << QStringList{"folder", "font.gdf"};
}

void CliCommandsTest::outputFailures() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, entries);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString dir = QFileInfo(temp.path()).canonicalFilePath();
    WriteFont(dir + "/font.gdf", 3, 64, 2, 2, 3, Pattern);
    QVERIFY(QDir(dir).mkdir("folder"));
    arguments.replaceInStrings("DIR", dir);

    const GdfontRun run = RunGdfont(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message.replace("DIR", dir.toUtf8())), run.err.constData());
    QCOMPARE(Entries(dir), entries);
    QCOMPARE(Entries(dir + "/folder"), QStringList());
}

void CliCommandsTest::unwritableStandardOutputFails_data() {
    QTest::addColumn<QStringList>("arguments"); // DIR is the test's folder
    QTest::newRow("faces") << QStringList{"faces"};
    QTest::newRow("inspect") << QStringList{"inspect", "--json", "DIR/font.gdf"};
    QTest::newRow("the tool's help") << QStringList{"--help"};
    QTest::newRow("a command's help") << QStringList{"render", "--help"};
}

// A list or report that cannot be written is a failure, not an empty success.
void CliCommandsTest::unwritableStandardOutputFails() {
    QFETCH(QStringList, arguments);
    QVERIFY2(QFile::exists("/dev/full"), "no /dev/full, the device every write to fails on");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteFont(dir.filePath("font.gdf"), 3, 64, 2, 2, 3, Pattern);
    arguments.replaceInStrings("DIR", dir.path());

    const GdfontRun written = RunGdfont(arguments);
    QCOMPARE(written.exitCode, 0);
    QVERIFY(!written.out.isEmpty());
    const GdfontRun full = RunGdfont(arguments, "/dev/full");
    QCOMPARE(full.exitCode, 1);
    QCOMPARE(full.err, QByteArray("gdfont: cannot write the output\n"));
}

void CliCommandsTest::dashWritesTheStandardOutput_data() {
    QTest::addColumn<QStringList>("arguments"); // DIR is the test's folder; -o follows
    QTest::addColumn<QString>("file");          // the name -o FILE writes
    QTest::newRow("convert") << QStringList{"convert", "--face", "DejaVu Sans"} << "out.gdf";
    QTest::newRow("generate") << QStringList{"generate", "--face", "DejaVu Sans"} << "out.gdf";
    QTest::newRow("render") << QStringList{"render", "DIR/font.gdf", "--text", "AB"} << "out.png";
    QTest::newRow("sheet") << QStringList{"sheet", "DIR/font.gdf", "--scale", "2"} << "out.png";
}

// "-" is the standard output, byte for byte the file -o FILE writes, and no file named "-".
void CliCommandsTest::dashWritesTheStandardOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteFont(dir.filePath("font.gdf"), 3, 64, 2, 2, 3, Pattern);
    arguments.replaceInStrings("DIR", dir.path());
    const GdfontRun written = RunGdfont(arguments + QStringList{"-o", dir.filePath(file)});
    QCOMPARE(written.exitCode, 0);
    const QByteArray expected = ReadFile(dir.filePath(file));
    QVERIFY(expected.size() > 16);
    QVERIFY(QFile::remove(dir.filePath(file)));

    const QString start = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(start); });
    QVERIFY(QDir::setCurrent(dir.path()));
    const GdfontRun streamed = RunGdfont(arguments + QStringList{"-o", "-"});
    QCOMPARE(streamed.err, QByteArray());
    QCOMPARE(streamed.exitCode, 0);
    QCOMPARE(streamed.out, expected);
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});

    const GdfontRun full = RunGdfont(arguments + QStringList{"-o", "-"}, "/dev/full");
    QCOMPARE(full.exitCode, 1);
    QVERIFY2(full.err.contains(": Cannot write to the standard output. No space left on device"),
             full.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{"font.gdf"});
}

void CliCommandsTest::facesAreTheTextLayersFamilies() {
    const GdfontRun run = RunGdfont({"faces"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QByteArray expected;
    for (const FontFamily& family : FontFamilies()) {
        expected += QByteArray::fromStdString(family.name) + "\n";
    }
    QCOMPARE(run.out, expected);
    QVERIFY(run.out.split('\n').contains("DejaVu Sans"));
}

QTEST_GUILESS_MAIN(CliCommandsTest)
#include "test_cli_commands.moc"
