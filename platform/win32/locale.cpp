// The locale on the registry: the user's regional settings key
// "Control Panel\International" and its text value "sDecimal".
#include <windows.h>

#include "core/ports/locale.h"

bool localeDecimalSeparator(char separator[4]) {
    HKEY key = nullptr;
    // Opened for reading, and created where missing, as the system keeps it.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD type = 0;
    DWORD length = sizeof buffer;
    // A text of more than three characters does not fit with its
    // terminator (ERROR_MORE_DATA).
    const LONG result = RegQueryValueExA(key, "sDecimal", nullptr, &type, buffer, &length);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return false;
    for (int i = 0; i < 4; ++i) separator[i] = static_cast<char>(buffer[i]);
    separator[3] = '\0';
    return true;
}
