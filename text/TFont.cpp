/*
 * Converts a font's pixel height to points and back, at a DPI asked of a replaceable callback on
 * every conversion.
 */
#include "text/TFont.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace gdf::text {

namespace {

std::atomic<int (*)()> ScreenDpiSource{nullptr};

} // namespace

// Passing null brings back the default of 96.
void SetScreenPixelsPerInchSource(int (*source)()) {
    ScreenDpiSource.store(source);
}

int ScreenPixelsPerInch() {
    if (int (*source)() = ScreenDpiSource.load()) {
        return source();
    }
    return 96;
}

int RoundedMulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const long long product = (long long)a * b;
    long long quotient = product / c;
    const long long remainder = product % c;
    if (std::llabs(remainder) * 2 >= std::llabs((long long)c)) {
        // The sign comes from the operands because the truncated quotient may be 0: -1 / 2 must
        // give -1.
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    }
    if (quotient < INT_MIN || quotient > INT_MAX) {
        return -1;
    }
    return int(quotient);
}

namespace {

// Negation as the class library's unchecked arithmetic does it: the negative of the
// smallest int is itself.
int Negated(int value) {
    return int(-(long long)value);
}

} // namespace

int TFont::Size() const {
    return Negated(RoundedMulDiv(Height, 72, ScreenPixelsPerInch()));
}

void TFont::SetSize(int points) {
    // At 96 DPI, 8 points give 10.67, rounded to 11 and stored as -11, an em height.
    Height = Negated(RoundedMulDiv(points, ScreenPixelsPerInch(), 72));
}

} // namespace gdf::text
