// The settings store in the browser's localStorage. A key is the set of
// items whose names begin with its path and a backslash, each value an
// item named path\name holding the value's text (stored_value.h): so
// "Control Panel\Screen Saver.Vexo\xSize" holds the block width. A text
// that is not such a number is a value of another type. A page whose
// storage is refused (the browser blocks it, or it is missing) cannot
// open either key.
#include <emscripten.h>

#include <string>

#include "core/ports/settings_store.h"
#include "platform/web/stored_value.h"

namespace {

struct WebStoreKey {
    const char* path;
};

WebStoreKey userKey = {kUserKeyPath};
WebStoreKey machineKey = {kMachineKeyPath};

// clang-format off
EM_JS(int, webStorageUsable, (), {
    try {
        var storage = globalThis.localStorage;
        if (!storage) return 0;
        storage.getItem("");
        return 1;
    } catch (e) {
        return 0;
    }
});

// Whether any item's name begins with prefix.
EM_JS(int, webStorageHasPrefix, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        for (var i = 0; i < localStorage.length; i++) {
            var name = localStorage.key(i);
            if (name !== null && name.lastIndexOf(p, 0) === 0) return 1;
        }
        return 0;
    } catch (e) {
        return 0;
    }
});

// The item's text into text (size bytes): its length in bytes, -1 when
// there is no such item, -2 when the storage refused; text is written only
// when the whole text fits.
EM_JS(int, webStorageGet, (const char* name, char* text, int size), {
    try {
        var value = localStorage.getItem(UTF8ToString(name));
        if (value === null) return -1;
        var length = lengthBytesUTF8(value);
        if (length < size) stringToUTF8(value, text, size);
        return length;
    } catch (e) {
        return -2;
    }
});

EM_JS(int, webStorageSet, (const char* name, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string itemName(StoreKey key, const char* name) {
    std::string item = reinterpret_cast<WebStoreKey*>(key)->path;
    item += '\\';
    item += name;
    return item;
}

}  // namespace

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    *key = nullptr;
    if (webStorageUsable() == 0) return StoreResult::CannotOpen;
    WebStoreKey* k = scope == StoreScope::User ? &userKey : &machineKey;
    if (access == StoreAccess::Read) {
        const std::string prefix = std::string(k->path) + '\\';
        if (webStorageHasPrefix(prefix.c_str()) == 0) return StoreResult::Missing;
    }
    *key = reinterpret_cast<StoreKey>(k);
    return StoreResult::Ok;
}

StoreResult readStoreDword(StoreKey key, const char* name, uint32_t* value) {
    char text[kStoredDwordText];
    const int length = webStorageGet(itemName(key, name).c_str(), text, sizeof text);
    if (length == -1) return StoreResult::Missing;
    if (length < 0) return StoreResult::CannotOpen;
    if (length >= static_cast<int>(sizeof text)) return StoreResult::WrongType;
    uint32_t bits = 0;
    if (!parseStoredDword(text, &bits)) return StoreResult::WrongType;
    *value = bits;
    return StoreResult::Ok;
}

StoreResult writeStoreDword(StoreKey key, const char* name, uint32_t value) {
    char text[kStoredDwordText];
    formatStoredDword(value, text);
    return webStorageSet(itemName(key, name).c_str(), text) != 0 ? StoreResult::Ok : StoreResult::CannotWrite;
}

void closeStoreKey(StoreKey) {}

// A page never runs fine tuning; its switch stays with the user's settings,
// as on Windows.
StoreScope fineSwitchScope() { return StoreScope::User; }
