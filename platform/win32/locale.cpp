// The locale on the registry: the user's regional settings key
// "Control Panel\International" and its text value "sDecimal".
#include <windows.h>

#include <cstring>

#include "core/ports/locale.h"
#include "platform/win32/registry_key.h"

bool localeDecimalSeparator(char separator[4]) {
    HKEY key = nullptr;
    // Opened for reading, and created where missing, as the system keeps it.
    if (createRegistryKey(HKEY_CURRENT_USER, "Control Panel\\International", KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD type = 0;
    DWORD length = sizeof buffer;
    // A text of more than three characters does not fit with its
    // terminator (ERROR_MORE_DATA).
    const LONG result = RegQueryValueExA(key, "sDecimal", nullptr, &type, buffer, &length);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return false;
    buffer[3] = 0;
    std::memcpy(separator, buffer, sizeof buffer);
    return true;
}
