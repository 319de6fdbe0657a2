/*
 * Reports what each named GD font file holds and whether PHP loads it, as text or as one JSON
 * array. Inspect gets a report from InspectFile and gives it to PrintText, which writes at once,
 * or to ReportJson, whose objects are gathered and written after the last file. Both take the
 * header and the promised length from MeantHeader and MeantLength, so the two formats agree on a
 * byte-swapped file. An EGdFontError for one file does not stop the files after it, but makes the
 * exit code 1.
 */
#include "cli/core/Commands.h"
#include "cli/core/ErrorMessage.h"

#include "cli/core/JsonWriter.h"
#include "gdfont/GdFont.h"

#include <optional>
#include <ostream>
#include <utility>

using namespace gdf::gdfont;

namespace gdf::cli {

namespace {

// The header the file's writer meant: the little-endian one PHP reads, or the big-endian
// one when only that gives a valid size.
const GdFontHeader& MeantHeader(const GdFontReport& report) {
    // The result refers into report and must not outlive it.
    return report.LooksByteSwapped ? report.SwappedHeader : report.Header;
}

// The file length the meant header calls for, or nothing when it gives no valid size. A header of
// 256 cells of 8 x 16 promises 16 + 256 x 8 x 16 = 32784 bytes.
std::optional<int64_t> MeantLength(const GdFontReport& report) {
    if (report.LooksByteSwapped) {
        const GdFontHeader& h = report.SwappedHeader;
        // value() relies on LooksByteSwapped being set only when the swapped header gives a valid
        // size.
        return int64_t(GdFontFileLength(h.nchars, h.w, h.h).value());
    }
    // A negative ExpectedLength stands for a header without a valid size.
    if (report.ExpectedLength >= 0) {
        return report.ExpectedLength;
    }
    return std::nullopt;
}

std::string HeaderText(const GdFontHeader& h) {
    return "nchars " + std::to_string(h.nchars) + ", offset " + std::to_string(h.offset) + ", w " +
           std::to_string(h.w) + ", h " + std::to_string(h.h);
}

// Shortens runs of three or more consecutive values: 0, 1, 5, 6, 7 becomes "0 1 5-7". Only
// neighbours are compared, so a run is found only where the values come in ascending order.
std::string ByteValuesText(const std::vector<uint8_t>& values) {
    if (values.empty()) {
        return "none";
    }
    std::string text;
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        // The sum is an int, so 255 + 1 is 256 and cannot wrap round to match a 0.
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) {
            ++j;
        }
        text += (text.empty() ? "" : " ") + std::to_string(values[i]);
        // j is the last index of the run. A run of two is written as single numbers, the second on
        // the next turn of the loop.
        if (j >= i + 2) {
            text += "-" + std::to_string(values[j]);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return text;
}

void PrintText(std::ostream& out, const std::string& file, const GdFontReport& report) {
    out << file << ": ";
    if (report.LoadableByPhp) {
        out << "loads in PHP\n";
    } else if (report.LooksByteSwapped) {
        out << "does not load in PHP: the header is written big-endian (read little-endian, "
            << report.Reason << ")\n";
    } else {
        out << "does not load in PHP: " << report.Reason << "\n";
    }
    // Everything after this describes header fields and cells, so a file too short for a header
    // ends with its length.
    if (!report.HasHeader()) {
        out << "  length:      " << report.ActualLength << " bytes, no header\n";
        return;
    }

    const GdFontHeader& meant = MeantHeader(report);
    const std::string which = report.LooksByteSwapped ? "the big-endian header" : "the header";
    out << "  header:      " << HeaderText(report.Header) << "\n";
    // When the header gives no valid size and does not look swapped either, the byte order is
    // undecided and the line is left out.
    if (report.LooksByteSwapped) {
        out << "  byte order:  big-endian: " << HeaderText(report.SwappedHeader) << "\n";
    } else if (report.ExpectedLength >= 0) {
        out << "  byte order:  little-endian\n";
    }
    out << "  cells:       " << meant.nchars << ", each " << meant.w << " x " << meant.h
        << " pixels\n";
    // Without a positive nchars there is no last code. Offset 32 with 96 cells gives 32 to 127;
    // the sum is made in 64 bits because a large offset from the file could overflow an int.
    if (meant.nchars > 0) {
        out << "  characters:  " << meant.offset << " to "
            << int64_t{meant.offset} + meant.nchars - 1 << "\n";
    }
    // A stream is read no further than the verdict, so its length is a lower bound.
    out << "  length:      " << (report.ReadToEnd ? "" : "at least ") << report.ActualLength
        << " bytes" << (report.ReadToEnd ? "" : " (a stream, read up to the verdict)");
    if (std::optional<int64_t> promised = MeantLength(report)) {
        if (*promised == report.ActualLength) {
            out << ", as " << which << " promises\n";
        } else {
            out << ", " << which << " promises " << *promised << "\n";
        }
    } else {
        out << ", " << which << " gives no valid size\n";
    }
    out << "  byte values: " << ByteValuesText(report.CellByteValues)
        << (report.ReadToEnd ? "" : " in the bytes read");
    if (!report.OnlyZeroAndOne()) {
        out << " (GD draws every byte but 0 as ink)";
    }
    out << "\n";
}

TJsonValue::TObject HeaderJson(const GdFontHeader& h) {
    return {{"nchars", h.nchars}, {"offset", h.offset}, {"w", h.w}, {"h", h.h}};
}

// Keys appear only where they apply: "reason" for a file that does not load, the header and cell
// keys when there is a header, and the code range when nchars is positive. A reader of the JSON
// has to expect them to be absent.
TJsonValue::TObject ReportJson(const std::string& file, const GdFontReport& report) {
    TJsonValue::TObject json{{"file", file},
                             {"loadable", report.LoadableByPhp},
                             {"length", report.ActualLength},
                             {"readToEnd", report.ReadToEnd}};
    if (!report.LoadableByPhp) {
        json["reason"] = report.Reason;
    }
    if (!report.HasHeader()) {
        return json;
    }
    json["header"] = HeaderJson(report.Header);
    if (report.LooksByteSwapped) {
        json["byteOrder"] = "big-endian";
        json["bigEndianHeader"] = HeaderJson(report.SwappedHeader);
    } else if (report.ExpectedLength >= 0) {
        json["byteOrder"] = "little-endian";
    } else {
        // Null tells that a header was read but its byte order is undecided, unlike a missing key,
        // which means there was no header.
        json["byteOrder"] = TJsonValue();
    }
    std::optional<int64_t> promised = MeantLength(report);
    // Both arms are TJsonValue so that the conditional has one type; the default-constructed one
    // is null.
    json["expectedLength"] = promised ? TJsonValue(*promised) : TJsonValue();
    const GdFontHeader& meant = MeantHeader(report);
    if (meant.nchars > 0) {
        json["firstCode"] = meant.offset;
        json["lastCode"] = int64_t{meant.offset} + meant.nchars - 1;
    }
    TJsonValue::TArray values;
    for (uint8_t value : report.CellByteValues) {
        // A uint8_t promotes to int, which selects the integer constructor, so a 1 is written as 1
        // and not as true.
        values.emplace_back(value);
    }
    json["byteValues"] = std::move(values);
    json["onlyZeroAndOne"] = report.OnlyZeroAndOne();
    return json;
}

int Inspect(const TArguments& arguments, TConsole& console) {
    const bool json = arguments.Has("--json");
    TJsonValue::TArray reports;
    bool allLoadable = true;
    for (const std::string& file : arguments.Positionals()) {
        // Only EGdFontError is confined to its file. Another exception leaves the command, and
        // with --json the reports gathered so far are then not written.
        try {
            GdFontReport report = InspectFile(file);
            allLoadable = allLoadable && report.LoadableByPhp;
            if (json) {
                reports.emplace_back(ReportJson(file, report));
            } else {
                PrintText(console.Out, file, report);
            }
        } catch (const EGdFontError& error) {
            allLoadable = false;
            console.Err << "gdfont inspect: " << ErrorMessage(error) << "\n";
            if (json) {
                // The failed file keeps its place in the array, with "error" in place of the
                // "reason" of a file that was read but does not load.
                reports.emplace_back(TJsonValue::TObject{
                    {"file", file}, {"loadable", false}, {"error", error.what()}});
            }
        }
    }
    if (json) {
        console.Out << TJsonValue(std::move(reports)).ToIndentedText();
    }
    return allLoadable ? 0 : 1;
}

} // namespace

const TCommand& InspectCommand() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The 1 and -1 before Inspect ask for at least one file and set no upper limit.
    static const TCommand command{
        "inspect",
        "FILE... [--json]",
        "tell what a GD font file holds and whether PHP loads it",
        "For each FILE: the header (nchars, offset, w, h), its byte order, the cell size,\n"
        "the character range, the file length against the length the header promises,\n"
        "the byte values of the cell data, and whether PHP's imageloadfont() takes the\n"
        "file: it refuses an nchars, w or h below 1, an nchars x w x h over 2147483647,\n"
        "and any length but exactly 16 + nchars x w x h. A header written big-endian is\n"
        "reported as such, with the values it was meant to hold. A pipe or device is read\n"
        "no further than the verdict, so its length is given as \"at least\".\n"
        "\n"
        "Exit status: 0 when PHP loads every FILE, 1 otherwise.\n",
        {{"--json", "", "", "print one JSON array with an object per file"}},
        1,
        -1,
        Inspect,
    };
    return command;
}

} // namespace gdf::cli
