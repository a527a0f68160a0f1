// The locale on POSIX: the decimal point of the numeric conventions that
// the environment names (LC_ALL, LC_NUMERIC, LANG).
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "core/ports/locale.h"

bool localeDecimalSeparator(char separator[4]) {
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        // No usable locale: the conventions of C.
        std::memcpy(separator, ".", 2);
        return true;
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const size_t length = radix != nullptr ? std::strlen(radix) : 0;
    const bool fits = length >= 1 && length <= 3;
    if (fits) std::memcpy(separator, radix, length + 1);
    freelocale(numeric);
    return fits;
}
