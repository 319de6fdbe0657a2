/*
 * Runs a Python script on a font file and turns its printed lines into a table of metrics. Each
 * line is a name followed by words, which Numbers looks up and counts. Conversion starts only when
 * all five lines are there with the right counts, so a failed run or a missing line is reported
 * and leaves the result at its defaults.
 */
#include "FontFileMetrics.h"

#include "ChildProgram.h"
#include "SupportFailure.h"

#include <cmath>
#include <sstream>

namespace {

// The numbers of the line that begins with name, as many as expected; none otherwise.
std::vector<std::string> Numbers(const std::string& output, const std::string& name,
                                 size_t expected) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == name) {
            std::vector<std::string> numbers;
            for (std::string word; words >> word;) {
                numbers.push_back(word);
            }
            // The first line with the name decides: a wrong count ends the search with an empty
            // result.
            return numbers.size() == expected ? numbers : std::vector<std::string>{};
        }
    }
    return {};
}

} // namespace

int FontFileMetrics::Pixels(int units, int pixelsPerEm) const {
    // 1901 units of 2048 at 16 pixels per em are 14.85, so 15. Zero unitsPerEm, the default after
    // a failed read, gives 0 instead of a division by zero.
    return unitsPerEm ? int(std::lround(double(units) * pixelsPerEm / unitsPerEm)) : 0;
}

FontFileMetrics ReadFontFileMetrics(const std::string& fontFile, const std::string& codec) {
    FontFileMetrics metrics;
    const ProgramRun reader =
        RunProgram({GDF_SOURCE_DIR "/tests/fonts/font-metrics.py", fontFile, codec});
    if (!reader.Succeeded()) {
        GDF_SUPPORT_FAIL(
            "tests/fonts/font-metrics.py failed on " + fontFile +
            " (scripts/install-deps --tests installs python3-fonttools): " + reader.Err);
        return metrics;
    }
    const std::vector<std::string> characters = Numbers(reader.Out, "characters", 256);
    const std::vector<std::string> advances = Numbers(reader.Out, "advances", 256);
    const std::vector<std::string> unitsPerEm = Numbers(reader.Out, "unitsPerEm", 1);
    const std::vector<std::string> winAscent = Numbers(reader.Out, "winAscent", 1);
    const std::vector<std::string> winDescent = Numbers(reader.Out, "winDescent", 1);
    // Empty means absent or miscounted, so past this check the fixed indexes below stay in range.
    if (characters.empty() || advances.empty() || unitsPerEm.empty() || winAscent.empty() ||
        winDescent.empty()) {
        GDF_SUPPORT_FAIL("tests/fonts/font-metrics.py gave no table for " + fontFile);
        return metrics;
    }
    metrics.unitsPerEm = std::stoi(unitsPerEm[0]);
    metrics.winAscent = std::stoi(winAscent[0]);
    metrics.winDescent = std::stoi(winDescent[0]);
    for (size_t byte = 0; byte < 256; ++byte) {
        // A dash marks a byte without a character: its entry stays empty, but its advance is still
        // read.
        if (characters[byte] != "-") {
            metrics.characters[byte] = char32_t(std::stoul(characters[byte]));
        }
        metrics.advances[byte] = std::stoi(advances[byte]);
    }
    return metrics;
}
