#include "platform/web/stored_value.h"

void formatStoredDword(uint32_t value, char text[kStoredDwordText]) {
    const int32_t signedValue = static_cast<int32_t>(value);
    uint32_t magnitude = signedValue < 0 ? 0u - value : value;
    char digits[kStoredDwordText];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int out = 0;
    if (signedValue < 0) text[out++] = '-';
    while (n > 0) text[out++] = digits[--n];
    text[out] = '\0';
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
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    if (negative && magnitude > 0x80000000ull) return false;
    *value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<uint32_t>(magnitude);
    return true;
}
