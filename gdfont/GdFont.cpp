#include "gdfont/GdFont.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdf::gdfont {

namespace {

constexpr int64_t MaxBodySize = MaxCellDataSize;
constexpr int64_t MaxReadLength = HeaderSize + MaxBodySize + 1;

GdFontHeader ReadHeader(std::span<const uint8_t, HeaderSize> bytes, bool bigEndian) {
    auto field = [&](int index) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b) {
            int shift = bigEndian ? 8 * (3 - b) : 8 * b;
            value |= static_cast<uint32_t>(bytes[index * 4 + b]) << shift;
        }
        return static_cast<int32_t>(value);
    };
    return {field(0), field(1), field(2), field(3)};
}

// The cell data length the header promises, or -1 with the reason PHP refuses the header.
int64_t BodySize(const GdFontHeader& header, std::string& problem) {
    const std::pair<const char*, int32_t> fields[] = {
        {"nchars", header.nchars}, {"w", header.w}, {"h", header.h}};
    for (const auto& [name, value] : fields) {
        if (value <= 0) {
            problem = std::string(name) + " is " + std::to_string(value) + ", must be positive";
            return -1;
        }
    }
    const std::optional<uint64_t> length = GdFontFileLength(header.nchars, header.w, header.h);
    if (!length || *length - HeaderSize > uint64_t(MaxBodySize)) {
        problem = "nchars * w * h (" + std::to_string(header.nchars) + " * " +
                  std::to_string(header.w) + " * " + std::to_string(header.h) + ") is more than " +
                  std::to_string(MaxBodySize);
        return -1;
    }
    return int64_t(*length - HeaderSize);
}

// A GD font file that cannot be opened or read ("open", "read"), for the system's reason.
EGdFontError UnreadableFile(const std::string& doing, const std::string& path, int error) {
    return gdf::files::SystemFileError<EGdFontError>(doing, "GD font file", path, path, error);
}

// A GD font file at fault: what is wrong with it.
EGdFontError FaultyFile(const std::string& path, const std::string& reason) {
    return EGdFontError("GD font file \"" + path + "\": " + reason, "", path, reason);
}

// InspectBytes fed piece by piece: keeps the header, counts the bytes and notes the byte values of
// the cell data; given a vector, it also keeps the cell data a valid header promises.
class Scanner {
public:
    explicit Scanner(std::vector<uint8_t>* cells = nullptr) : FCells(cells) {}

    void Add(std::span<const uint8_t> bytes);
    GdFontReport Report(int64_t length, bool readToEnd = true) const;
    int64_t Count() const { return FCount; }
    bool HeaderRejected() const { return FCount >= HeaderSize && FBodySize < 0; }
    // More bytes than the header promises: the file is too long, whatever follows.
    bool PastBody() const { return FBodySize >= 0 && FCount > HeaderSize + FBodySize; }

private:
    std::array<uint8_t, HeaderSize> FHead{};
    int64_t FCount = 0;
    int64_t FBodySize = -1;
    std::string FProblem;
    std::array<bool, 256> FSeen{};
    std::vector<uint8_t>* FCells;
};

void Scanner::Add(std::span<const uint8_t> bytes) {
    if (FCount < HeaderSize) {
        size_t take = std::min(bytes.size(), static_cast<size_t>(HeaderSize - FCount));
        std::copy_n(bytes.begin(), take, FHead.begin() + FCount);
        FCount += static_cast<int64_t>(take);
        bytes = bytes.subspan(take);
        if (FCount == HeaderSize) {
            FBodySize = BodySize(ReadHeader(FHead, false), FProblem);
        }
    }
    auto cells = bytes;
    if (FBodySize >= 0) {
        // Bytes past the promised cell data are not cells.
        int64_t left = std::max<int64_t>(0, HeaderSize + FBodySize - FCount);
        cells = bytes.first(static_cast<size_t>(std::min<int64_t>(left, std::ssize(bytes))));
        if (FCells != nullptr) {
            FCells->insert(FCells->end(), cells.begin(), cells.end());
        }
    }
    for (uint8_t value : cells) {
        FSeen[value] = true;
    }
    FCount += std::ssize(bytes);
}

GdFontReport Scanner::Report(int64_t length, bool readToEnd) const {
    GdFontReport report;
    report.ActualLength = length;
    report.ReadToEnd = readToEnd;
    if (length < HeaderSize) {
        report.Reason = std::to_string(length) + " bytes, shorter than the 16-byte header";
        return report;
    }
    report.Header = ReadHeader(FHead, false);
    report.SwappedHeader = ReadHeader(FHead, true);
    if (FBodySize < 0) {
        report.Reason = FProblem;
        std::string unused;
        report.LooksByteSwapped = BodySize(report.SwappedHeader, unused) >= 0;
    } else {
        report.ExpectedLength = HeaderSize + FBodySize;
        int64_t actualBody = length - HeaderSize;
        // PHP also retries with nchars, w and h byte-swapped when the length does not match,
        // but that cannot succeed: v * bswap(v) >= 2^24 for every positive v, so the product
        // of the three fields cannot fit 31 bits both ways.
        if (actualBody != FBodySize) {
            report.Reason = (readToEnd ? "" : "more than ") +
                            std::to_string(readToEnd ? actualBody : FBodySize) +
                            " bytes of cell data, header promises " + std::to_string(FBodySize);
        }
    }
    for (int value = 0; value < 256; ++value) {
        if (FSeen[value]) {
            report.CellByteValues.push_back(static_cast<uint8_t>(value));
        }
    }
    report.LoadableByPhp = report.Reason.empty();
    return report;
}

[[noreturn]] void FailOpen(const std::string& path, int error) {
    throw UnreadableFile("open", path, error);
}

// Opens the file to be read, with what fstat says of it in st; a folder cannot be opened.
int OpenToRead(const std::string& path, struct stat& st) {
    // Non-blocking, so that a pipe no one writes to reads as empty instead of hanging the open.
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (handle < 0) {
        FailOpen(path, errno);
    }
    const int statError = fstat(handle, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (statError != 0) {
        close(handle);
        FailOpen(path, statError);
    }
    // Once open, a pipe with a writer is read as any stream is, waiting for its bytes.
    const int flags = fcntl(handle, F_GETFL);
    if (flags >= 0) {
        (void)fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
    }
    return handle;
}

// Reads count bytes into buffer, fewer only where the file ends; a failed read is an error
// naming the file.
size_t ReadFully(int handle, uint8_t* buffer, size_t count, const std::string& path) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = read(handle, buffer + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            throw UnreadableFile("read", path, error);
        }
        if (n == 0) {
            break;
        }
        done += size_t(n);
    }
    return done;
}

// Feeds the file to the scanner up to its end, or up to one byte past the longest file PHP
// loads, or up to the verdict: one byte past the cell data a header promises, or, with
// stopWhenRejected or on a stream, a header PHP refuses. Returns the file's length, or for a
// stream the bytes read, with readToEnd false when it was not read to its end.
int64_t Scan(const std::string& path, Scanner& scanner, bool stopWhenRejected, bool& readToEnd) {
    struct stat st;
    int handle = OpenToRead(path, st);
    const bool regular = S_ISREG(st.st_mode);
    std::vector<uint8_t> chunk(64 * 1024);
    bool ended = false;
    while (scanner.Count() < MaxReadLength && !scanner.PastBody() &&
           !((stopWhenRejected || !regular) && scanner.HeaderRejected())) {
        size_t want = static_cast<size_t>(
            std::min<int64_t>(std::ssize(chunk), MaxReadLength - scanner.Count()));
        ssize_t got = read(handle, chunk.data(), want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int error = errno;
            close(handle);
            throw UnreadableFile("read", path, error);
        }
        if (got == 0) {
            ended = true;
            break;
        }
        scanner.Add(std::span<const uint8_t>(chunk).first(static_cast<size_t>(got)));
    }
    int64_t length = scanner.Count();
    readToEnd = ended;
    // A regular file that was not read to its end still has a known length.
    if (!ended && fstat(handle, &st) == 0 && S_ISREG(st.st_mode)) {
        length = std::max<int64_t>(length, st.st_size);
        readToEnd = true;
    }
    close(handle);
    return length;
}

// A GD font file open to be read in order: its header read and checked as PHP checks it,
// and a regular file's length with it.
class CellReader {
public:
    CellReader(const std::string& path);
    ~CellReader() { close(FHandle); }
    CellReader(const CellReader&) = delete;
    CellReader& operator=(const CellReader&) = delete;

    const GdFontHeader& Header() const { return FHeader; }
    int64_t BodySize() const { return FBodySize; }
    // The next bytes of cell data, count or fewer at the end of a stream; a failed read is an
    // error naming the file.
    size_t Read(uint8_t* buffer, size_t count);
    // Skips bytes of cell data.
    void Skip(int64_t count);
    // Reads what is left and checks that the cell data ends where the header says, for a
    // stream; a regular file's length was checked when it was opened.
    void Finish();

private:
    [[noreturn]] void Refuse(int64_t length, bool readToEnd) const;

    std::string FPath;
    int FHandle = -1;
    bool FRegular = false;
    Scanner FScanner;
    GdFontHeader FHeader;
    int64_t FBodySize = 0;
    int64_t FRead = 0; // bytes of cell data read or skipped
};

CellReader::CellReader(const std::string& path) : FPath(path) {
    struct stat st;
    FHandle = OpenToRead(path, st);
    FRegular = S_ISREG(st.st_mode);
    try {
        std::array<uint8_t, HeaderSize> head{};
        const size_t got = ReadFully(FHandle, head.data(), head.size(), path);
        FScanner.Add(std::span<const uint8_t>(head).first(got));
        if (got < head.size() || FScanner.HeaderRejected()) {
            Refuse(int64_t(got), true);
        }
        FHeader = gdf::gdfont::ReadHeader(head, false);
        std::string unused;
        FBodySize = gdf::gdfont::BodySize(FHeader, unused);
        if (FRegular && st.st_size != HeaderSize + FBodySize) {
            Refuse(st.st_size, true);
        }
    } catch (...) {
        close(FHandle);
        throw;
    }
}

void CellReader::Refuse(int64_t length, bool readToEnd) const {
    throw FaultyFile(FPath, FScanner.Report(length, readToEnd).Reason);
}

size_t CellReader::Read(uint8_t* buffer, size_t count) {
    count = size_t(std::min<int64_t>(int64_t(count), FBodySize - FRead));
    const size_t done = ReadFully(FHandle, buffer, count, FPath);
    FRead += int64_t(done);
    // A regular file shorter now than when it was opened has lost cells.
    if (done < count && FRegular) {
        Refuse(HeaderSize + FRead, true);
    }
    return done;
}

void CellReader::Skip(int64_t count) {
    count = std::min(count, FBodySize - FRead);
    if (FRegular && lseek(FHandle, off_t(HeaderSize + FRead + count), SEEK_SET) >= 0) {
        FRead += count;
        return;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    while (count > 0) {
        const size_t got = Read(chunk.data(), size_t(std::min<int64_t>(count, std::ssize(chunk))));
        if (got == 0) {
            return;
        }
        count -= int64_t(got);
    }
}

void CellReader::Finish() {
    if (FRegular) {
        return;
    }
    Skip(FBodySize - FRead);
    // One byte more tells the end of the promised cells from a longer stream.
    uint8_t extra = 0;
    ssize_t n;
    do {
        n = read(FHandle, &extra, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        throw UnreadableFile("read", FPath, errno);
    }
    if (FRead != FBodySize || n > 0) {
        Refuse(HeaderSize + FRead + n, n == 0);
    }
}

} // namespace

bool GdFontReport::OnlyZeroAndOne() const {
    return std::all_of(CellByteValues.begin(), CellByteValues.end(),
                       [](uint8_t value) { return value <= 1; });
}

GdFontReport InspectBytes(std::span<const uint8_t> bytes) {
    Scanner scanner;
    scanner.Add(bytes);
    return scanner.Report(std::ssize(bytes));
}

GdFontReport InspectFile(const std::string& path) {
    Scanner scanner;
    bool readToEnd = true;
    int64_t length = Scan(path, scanner, false, readToEnd);
    return scanner.Report(length, readToEnd);
}

GdFont::GdFont(const GdFontHeader& header, std::vector<uint8_t> cells, int firstCell)
    : FHeader(header), FCells(std::move(cells)), FFirstCell(firstCell) {}

GdFont GdFont::Load(const std::string& path) {
    return Load(path, INT64_MIN, INT64_MAX);
}

GdFont GdFont::Load(const std::string& path, int64_t firstCode, int64_t lastCode) {
    CellReader reader(path);
    const GdFontHeader& header = reader.Header();
    const int64_t cellSize = int64_t{header.w} * header.h;
    // The cells of those codes: limit is offset + nchars, so nothing here overflows.
    const int64_t offset = header.offset;
    const int64_t limit = offset + header.nchars;
    const int64_t first = firstCode <= offset  ? 0
                          : firstCode >= limit ? header.nchars
                                               : firstCode - offset;
    const int64_t end = std::max(first, lastCode < offset   ? 0
                                        : lastCode >= limit ? int64_t{header.nchars}
                                                            : lastCode - offset + 1);
    std::vector<uint8_t> cells;
    try {
        cells.resize(size_t((end - first) * cellSize));
    } catch (const std::bad_alloc&) {
        throw FaultyFile(path, "not enough memory for its " + std::to_string(end - first) +
                                   " cells of " + std::to_string(cellSize) + " bytes");
    }
    reader.Skip(first * cellSize);
    // A stream that ends early reads short, which Finish refuses.
    reader.Read(cells.data(), cells.size());
    reader.Finish();
    return GdFont(header, std::move(cells), int(first));
}

GdFontHeader GdFont::ReadHeader(const std::string& path) {
    return CellReader(path).Header();
}

GdFontHeader GdFont::ReadCells(const std::string& path,
                               const std::function<void(std::span<const uint8_t>)>& sink) {
    CellReader reader(path);
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        const size_t got = reader.Read(chunk.data(), chunk.size());
        if (got == 0) {
            break;
        }
        sink(std::span<const uint8_t>(chunk).first(got));
    }
    reader.Finish();
    return reader.Header();
}

GdFont GdFont::Parse(std::span<const uint8_t> bytes) {
    GdFontReport report = InspectBytes(bytes);
    if (!report.LoadableByPhp) {
        throw EGdFontError(report.Reason);
    }
    return GdFont(report.Header, std::vector<uint8_t>(bytes.begin() + HeaderSize, bytes.end()));
}

std::span<const uint8_t> GdFont::Cell(int i) const {
    if (i < 0 || i >= FHeader.nchars) {
        throw std::out_of_range("GD font cell " + std::to_string(i) + " of " +
                                std::to_string(FHeader.nchars));
    }
    size_t size = static_cast<size_t>(FHeader.w) * static_cast<size_t>(FHeader.h);
    const size_t kept = FCells.size() / size;
    if (i < FFirstCell || size_t(i - FFirstCell) >= kept) {
        throw std::out_of_range("GD font cell " + std::to_string(i) + " was not read");
    }
    return std::span<const uint8_t>(FCells).subspan(static_cast<size_t>(i - FFirstCell) * size,
                                                    size);
}

uint8_t GdFont::Pixel(int i, int x, int y) const {
    if (x < 0 || x >= FHeader.w || y < 0 || y >= FHeader.h) {
        throw std::out_of_range("GD font pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") of a " + std::to_string(FHeader.w) + " x " +
                                std::to_string(FHeader.h) + " cell");
    }
    return Cell(
        i)[static_cast<size_t>(y) * static_cast<size_t>(FHeader.w) + static_cast<size_t>(x)];
}

bool GdFont::HasCode(int64_t c) const {
    return c >= FHeader.offset && c < int64_t{FHeader.offset} + FHeader.nchars;
}

std::span<const uint8_t> GdFont::CellForCode(int64_t c) const {
    if (!HasCode(c)) {
        throw std::out_of_range("GD font has no cell for code " + std::to_string(c));
    }
    return Cell(static_cast<int>(c - FHeader.offset));
}

} // namespace gdf::gdfont
