// Hostile drift texts: any bytes, up to and beyond the 49 characters the
// dialog's edit field holds, read with any decimal separator the user's
// regional settings can give (any registry type, length and bytes for
// sDecimal). Checked against the rules of the text form worked out here on
// their own; only the first 49 characters count, and nothing past them (or
// past the terminator) is read; formatTune's text, for any value, reads
// back as that value with the full stop or the comma.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ports/settings_store.h"
#include "core/settings/drift_text.h"
#include "fakes/fake_platform.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The value of a text by the rules, the number saturating at the ends of
// the 32-bit range.
int32_t expectedValue(const std::string& text, char separator) {
    const size_t n = text.size();
    // 1. The sign: the first minus or digit; only a minus moves the start.
    int sign = 1;
    size_t pos = 0;
    const size_t first = text.find_first_of("-0123456789");
    if (first != std::string::npos && text[first] == '-') {
        sign = -1;
        pos = first + 1;
    }
    // 2. As strtol reads: blanks, one sign, digits.
    while (pos < n && std::strchr(" \t\n\v\f\r", text[pos]) != nullptr && text[pos] != '\0') ++pos;
    int inner = 1;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) inner = text[pos++] == '-' ? -1 : 1;
    long double integer = 0;
    for (; pos < n && digit(text[pos]); ++pos) integer = integer * 10 + (text[pos] - '0');
    long double value = inner * integer * 100;
    // 3. and 4. The first separator anywhere, unless at the very start.
    const std::string separators = std::string(1, separator) + ",.";
    const size_t s = text.find_first_of(separators);
    if (s != std::string::npos && s > 0 && s + 1 < n && digit(text[s + 1])) {
        value += 10 * (text[s + 1] - '0');
        if (s + 2 < n && digit(text[s + 2])) value += text[s + 2] - '0';
    }
    value *= sign;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// parseTune on a heap copy of exactly the characters given: terminated
// when the text is shorter than the field, else the field's 49 characters
// and no terminator at all, which parseTune must not look for.
int32_t parseCopy(const std::string& text) {
    const bool full = text.size() >= static_cast<size_t>(kTuneTextLimit);
    const size_t n = full ? static_cast<size_t>(kTuneTextLimit) : text.size() + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    std::memcpy(copy, text.data(), full ? n : text.size());
    if (!full) copy[text.size()] = '\0';
    const int32_t v = parseTune(copy);
    std::free(copy);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    fake::reset();

    // The user's regional setting, as the locale may hold it.
    const uint8_t shape = in.byte();
    std::string stored = in.bytes(shape % 8);
    stored = stored.substr(0, stored.find('\0'));
    const bool present = shape < 245;
    fake::state.haveLocaleSeparator = present;
    fake::state.localeSeparator = stored;
    readDecimalSeparator();
    const bool usable = present && !stored.empty() && stored.size() <= 3 &&
                        static_cast<unsigned char>(stored[0]) >= 0x20 && static_cast<unsigned char>(stored[0]) < 0x80;
    const char want = usable ? stored[0] : '.';
    FUZZ_CHECK(decimalSeparator == want, "separator %02x from %zu bytes, first %02x: expected %02x",
               static_cast<unsigned char>(decimalSeparator), stored.size(),
               stored.empty() ? 0 : static_cast<unsigned char>(stored[0]), static_cast<unsigned char>(want));
    FUZZ_CHECK(fake::state.localeReads == 1, "the locale asked %d times", fake::state.localeReads);

    // The text: everything after a value for the round trip, up to its
    // first zero byte (an edit field holds no zero byte).
    const int32_t roundTrip = in.i32();
    std::string text = in.rest();
    text = text.substr(0, text.find('\0'));
    const int32_t got = parseCopy(text);
    const std::string field = text.substr(0, static_cast<size_t>(kTuneTextLimit));
    const int32_t expected = expectedValue(field, decimalSeparator);
    FUZZ_CHECK(got == expected, "parseTune(\"%s\") = %d, expected %d (separator %c)", text.c_str(), got, expected,
               decimalSeparator);
    if (text.size() > field.size()) {
        FUZZ_CHECK(parseTune(field.c_str()) == got, "characters past the 49th changed the value");
    }

    // formatTune: at most 12 characters, and back again.
    const TuneText shown = formatTune(roundTrip);
    const size_t length = strnlen(shown.text, sizeof shown.text);
    FUZZ_CHECK(length < sizeof shown.text && length <= 12, "formatTune(%d) is %zu characters", roundTrip, length);
    FUZZ_CHECK(length >= 4 && shown.text[length - 3] == decimalSeparator && digit(shown.text[length - 1]) &&
                   digit(shown.text[length - 2]),
               "formatTune(%d) = \"%s\"", roundTrip, shown.text);
    if ((decimalSeparator == '.' || decimalSeparator == ',') && roundTrip != INT32_MIN) {
        FUZZ_CHECK(parseTune(shown.text) == roundTrip, "parseTune(formatTune(%d)) = %d (\"%s\")", roundTrip,
                   parseTune(shown.text), shown.text);
    }
    return 0;
}
