/*
 * Compares and decodes characters by plain ASCII arithmetic, independent of the locale, with
 * letters folded to lower case first.
 */
#include "core/ascii.h"

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength) {
    if (aLength != bLength) return false;
    for (size_t i = 0; i < aLength; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    // For 'B', folded to 'b': 1 + 10 = 11.
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}
