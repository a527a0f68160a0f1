// The registry seam on advapi32.
#include <windows.h>

#include "core/ports/settings_store.h"

namespace {

HKEY toHkey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

int32_t openRegistryKey(RegistryRoot root, const char* path, RegistryAccess access, RegistryKey* key) {
    const HKEY base = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    const REGSAM sam = access == RegistryAccess::Read ? KEY_READ : (KEY_READ | KEY_WRITE);
    HKEY opened = nullptr;
    const LONG result =
        RegCreateKeyExA(base, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &opened, nullptr);
    *key = result == ERROR_SUCCESS ? reinterpret_cast<RegistryKey>(opened) : nullptr;
    return static_cast<int32_t>(result);
}

int32_t queryRegistryValue(RegistryKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    DWORD t = 0;
    DWORD n = *length;
    const LONG result = RegQueryValueExA(toHkey(key), name, nullptr, &t, data, &n);
    *type = t;
    *length = n;
    return static_cast<int32_t>(result);
}

int32_t setRegistryDword(RegistryKey key, const char* name, uint32_t value) {
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    return static_cast<int32_t>(RegSetValueExA(toHkey(key), name, 0, REG_DWORD, bytes, sizeof bytes));
}

void closeRegistryKey(RegistryKey key) { RegCloseKey(toHkey(key)); }
