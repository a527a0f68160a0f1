// The settings store on the registry (advapi32): the per-user key under
// HKEY_CURRENT_USER, the machine-wide one under HKEY_LOCAL_MACHINE, both
// at the store's paths. Win32 error codes become the store's results here.
#include <windows.h>

#include "core/ports/settings_store.h"
#include "platform/win32/registry_key.h"

namespace {

HKEY toHkey(StoreKey key) { return reinterpret_cast<HKEY>(key); }

HKEY rootOf(StoreScope scope) { return scope == StoreScope::User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

}  // namespace

LONG createRegistryKey(HKEY root, const char* path, REGSAM access, HKEY* key) {
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key, nullptr);
}

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    HKEY opened = nullptr;
    LONG result;
    if (access == StoreAccess::ReadWrite) {
        // Created with its parents where missing.
        result = createRegistryKey(rootOf(scope), storeKeyPath(scope), KEY_READ | KEY_WRITE, &opened);
    } else {
        result = RegOpenKeyExA(rootOf(scope), storeKeyPath(scope), 0, KEY_READ, &opened);
    }
    *key = result == ERROR_SUCCESS ? reinterpret_cast<StoreKey>(opened) : nullptr;
    if (result == ERROR_SUCCESS) return StoreResult::Ok;
    return result == ERROR_FILE_NOT_FOUND && access == StoreAccess::Read ? StoreResult::Missing
                                                                         : StoreResult::CannotOpen;
}

// Only a REG_DWORD with exactly 4 bytes of data is a 32-bit value: a
// longer value (ERROR_MORE_DATA), a shorter one and one of another type
// are of the wrong type.
StoreResult readStoreDword(StoreKey key, const char* name, uint32_t* value) {
    // A REG_DWORD is little-endian, as every Windows machine is.
    DWORD data = 0;
    DWORD type = 0;
    DWORD length = sizeof data;
    const LONG result = RegQueryValueExA(toHkey(key), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &length);
    if (result == ERROR_FILE_NOT_FOUND) return StoreResult::Missing;
    if (result == ERROR_MORE_DATA) return StoreResult::WrongType;
    if (result != ERROR_SUCCESS) return StoreResult::CannotOpen;
    if (type != REG_DWORD || length != sizeof data) return StoreResult::WrongType;
    *value = data;
    return StoreResult::Ok;
}

StoreResult writeStoreDword(StoreKey key, const char* name, uint32_t value) {
    const DWORD data = value;
    const LONG result =
        RegSetValueExA(toHkey(key), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    return result == ERROR_SUCCESS ? StoreResult::Ok : StoreResult::CannotWrite;
}

void closeStoreKey(StoreKey key) { RegCloseKey(toHkey(key)); }

StoreScope fineSwitchScope() { return StoreScope::User; }
