// The decimal separator of the browser's language.
#include <emscripten.h>

#include <cstring>

#include "core/ports/locale.h"

namespace {

// clang-format off
// The separator's text into text (8 bytes); its length, 0 when there is
// none to be had.
EM_JS(int, webDecimalSeparator, (char* text), {
    try {
        var parts = new Intl.NumberFormat().formatToParts(1.5);
        for (var i = 0; i < parts.length; i++) {
            if (parts[i].type !== "decimal") continue;
            var length = lengthBytesUTF8(parts[i].value);
            if (length >= 8) return length;
            stringToUTF8(parts[i].value, text, 8);
            return length;
        }
    } catch (e) {
    }
    return 0;
});
// clang-format on

}  // namespace

bool localeDecimalSeparator(char separator[4]) {
    char text[8];
    const int length = webDecimalSeparator(text);
    if (length < 1 || length > 3) return false;
    std::memcpy(separator, text, static_cast<size_t>(length) + 1);
    return true;
}
