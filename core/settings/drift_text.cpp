#include "core/settings/drift_text.h"

#include "core/ports/locale.h"

char decimalSeparator = '.';

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Stops growing long before it could overflow; anything this large
// saturates anyway.
constexpr int64_t kIntegerCeiling = int64_t{1} << 40;

}  // namespace

void readDecimalSeparator() {
    decimalSeparator = '.';
    char separator[4] = {0, 0, 0, 0};
    if (!localeDecimalSeparator(separator)) return;
    // A blank or another printable ASCII character; nothing below the
    // blank, and no byte from 0x80 on.
    if (static_cast<int8_t>(separator[0]) >= 0x20) decimalSeparator = separator[0];
}

TuneText formatTune(int32_t value) {
    TuneText out = {};
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[10];
    int n = 0;
    uint32_t whole = magnitude / 100;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    int pos = 0;
    if (value < 0) out.text[pos++] = '-';
    while (n > 0) out.text[pos++] = digits[--n];
    out.text[pos++] = decimalSeparator;
    out.text[pos++] = static_cast<char>('0' + magnitude % 100 / 10);
    out.text[pos++] = static_cast<char>('0' + magnitude % 10);
    out.text[pos] = '\0';
    return out;
}

int32_t parseTune(const char* text) {
    if (text == nullptr) return 0;
    int length = 0;
    while (length < kTuneTextLimit && text[length] != '\0') ++length;

    // The sign: the first minus sign or digit decides.
    int sign = 1;
    int pos = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '-') {
            sign = -1;
            pos = i + 1;
            break;
        }
        if (isDigit(text[i])) break;
    }

    // The integer part, read as the C library reads a long.
    while (pos < length && isWhiteSpace(text[pos])) ++pos;
    int integerSign = 1;
    if (pos < length && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') integerSign = -1;
        ++pos;
    }
    int64_t integer = 0;
    for (; pos < length && isDigit(text[pos]); ++pos)
        if (integer < kIntegerCeiling) integer = integer * 10 + (text[pos] - '0');
    int64_t value = integerSign * integer * 100;

    // The fraction: two digits after the first separator, unless that
    // separator opens the text.
    const char separators[3] = {decimalSeparator, ',', '.'};
    int s = -1;
    for (int i = 0; i < length && s < 0; ++i)
        for (char c : separators)
            if (text[i] == c) {
                s = i;
                break;
            }
    if (s > 0 && s + 1 < length && isDigit(text[s + 1])) {
        value += 10 * (text[s + 1] - '0');
        if (s + 2 < length && isDigit(text[s + 2])) value += text[s + 2] - '0';
    }

    value *= sign;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
