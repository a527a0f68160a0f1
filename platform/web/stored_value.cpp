/*
 * Writes 32 bits as signed decimal text and reads them back. The reader takes the signed and the
 * unsigned spelling alike, so "-1" and "4294967295" give the same bits.
 */
#include "platform/web/stored_value.h"

#include <charconv>

void formatStoredDword(uint32_t value, char text[kStoredDwordText]) {
    char* end = std::to_chars(text, text + kStoredDwordText - 1, static_cast<int32_t>(value)).ptr;
    *end = '\0';
}

bool parseStoredDword(const char* text, uint32_t* value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p == '\0') return false;
    uint64_t magnitude = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so the next multiplication starts below 2^32 and cannot wrap
        // 64 bits, however long the text.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    if (negative && magnitude > 0x80000000ull) return false;
    *value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<uint32_t>(magnitude);
    return true;
}
