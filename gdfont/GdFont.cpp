#include "GdFont.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kHeaderSize = 16;
constexpr int64_t kMaxBodySize = 2147483647;

GdFontHeader ReadHeader(std::span<const uint8_t> bytes, bool bigEndian) {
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
    // The first product fits 64 bits; the second is taken only while the first is in range.
    int64_t size = int64_t{header.nchars} * header.w;
    if (size <= kMaxBodySize) {
        size *= header.h;
    }
    if (size > kMaxBodySize) {
        problem = "nchars * w * h (" + std::to_string(header.nchars) + " * " +
                  std::to_string(header.w) + " * " + std::to_string(header.h) +
                  ") is more than 2147483647";
        return -1;
    }
    return size;
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

} // namespace

bool GdFontReport::onlyZeroAndOne() const {
    return std::all_of(cellByteValues.begin(), cellByteValues.end(),
                       [](uint8_t value) { return value <= 1; });
}

GdFontReport Check(std::span<const uint8_t> bytes) {
    GdFontReport report;
    report.actualLength = static_cast<int64_t>(bytes.size());
    if (report.actualLength < kHeaderSize) {
        report.reason = std::to_string(bytes.size()) + " bytes, shorter than the 16-byte header";
        return report;
    }
    report.header = ReadHeader(bytes, false);
    report.swappedHeader = ReadHeader(bytes, true);

    int64_t bodySize = BodySize(report.header, report.reason);
    if (bodySize < 0) {
        std::string unused;
        report.looksByteSwapped = BodySize(report.swappedHeader, unused) >= 0;
    } else {
        report.expectedLength = kHeaderSize + bodySize;
        int64_t actualBody = report.actualLength - kHeaderSize;
        // PHP also retries with nchars, w and h byte-swapped when the length does not match,
        // but that cannot succeed: v * bswap(v) >= 2^24 for every positive v, so the product
        // of the three fields cannot fit 31 bits both ways.
        if (actualBody != bodySize) {
            report.reason = std::to_string(actualBody) + " bytes of cell data, header promises " +
                            std::to_string(bodySize);
        }
    }

    auto cells = bytes.subspan(kHeaderSize);
    if (report.expectedLength >= 0) {
        cells = cells.first(static_cast<size_t>(std::min<int64_t>(
            report.expectedLength - kHeaderSize, static_cast<int64_t>(cells.size()))));
    }
    std::array<bool, 256> seen{};
    for (uint8_t value : cells) {
        seen[value] = true;
    }
    for (int value = 0; value < 256; ++value) {
        if (seen[value]) {
            report.cellByteValues.push_back(static_cast<uint8_t>(value));
        }
    }

    report.loadableByPhp = report.reason.empty();
    return report;
}

GdFont::GdFont(const GdFontHeader& header, std::vector<uint8_t> cells)
    : FHeader(header), FCells(std::move(cells)) {}

GdFont GdFont::Load(const std::string& path) {
    int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        throw EGdFontError("Cannot open GD font file \"" + path + "\". " + Reason(errno));
    }
    struct stat st;
    if (fstat(handle, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(handle);
        throw EGdFontError("Cannot open GD font file \"" + path + "\". " + Reason(EISDIR));
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t got = read(handle, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int error = errno;
            close(handle);
            throw EGdFontError("Cannot read GD font file \"" + path + "\". " + Reason(error));
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(handle);
    try {
        return Parse(bytes);
    } catch (const EGdFontError& error) {
        throw EGdFontError("GD font file \"" + path + "\": " + error.what());
    }
}

GdFont GdFont::Parse(std::span<const uint8_t> bytes) {
    GdFontReport report = Check(bytes);
    if (!report.loadableByPhp) {
        throw EGdFontError(report.reason);
    }
    return GdFont(report.header, std::vector<uint8_t>(bytes.begin() + kHeaderSize, bytes.end()));
}

std::span<const uint8_t> GdFont::cell(int i) const {
    if (i < 0 || i >= FHeader.nchars) {
        throw std::out_of_range("GD font cell " + std::to_string(i) + " of " +
                                std::to_string(FHeader.nchars));
    }
    size_t size = static_cast<size_t>(FHeader.w) * static_cast<size_t>(FHeader.h);
    return std::span<const uint8_t>(FCells).subspan(static_cast<size_t>(i) * size, size);
}

uint8_t GdFont::pixel(int i, int x, int y) const {
    if (x < 0 || x >= FHeader.w || y < 0 || y >= FHeader.h) {
        throw std::out_of_range("GD font pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") of a " + std::to_string(FHeader.w) + " x " +
                                std::to_string(FHeader.h) + " cell");
    }
    return cell(
        i)[static_cast<size_t>(y) * static_cast<size_t>(FHeader.w) + static_cast<size_t>(x)];
}

bool GdFont::hasCode(int c) const {
    return c >= FHeader.offset && int64_t{c} < int64_t{FHeader.offset} + FHeader.nchars;
}

std::span<const uint8_t> GdFont::cellForCode(int c) const {
    if (!hasCode(c)) {
        throw std::out_of_range("GD font has no cell for code " + std::to_string(c));
    }
    return cell(static_cast<int>(int64_t{c} - FHeader.offset));
}
