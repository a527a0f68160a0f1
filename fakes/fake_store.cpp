// The settings store, the locale, the colour names and telling the user
// behind their ports, for tests.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ports/colour_names.h"
#include "core/ports/locale.h"
#include "core/ports/settings_store.h"
#include "core/ports/tell_user.h"
#include "core/settings/settings.h"
#include "fakes/fake_platform.h"

namespace fake {

// The full name serves both as the index into the fake's store and as the text in its log.
std::string keyName(StoreScope scope) {
    return std::string(scope == StoreScope::User ? "HKCU\\" : "HKLM\\") + storeKeyPath(scope);
}
std::string userKey() { return keyName(StoreScope::User); }
std::string machineKey() { return keyName(StoreScope::Machine); }

// Creates the key if needed and replaces an existing value. Type and length are not checked, so a
// test can plant a value that readStoreDword must reject.
void putValue(const std::string& key, const std::string& name, uint32_t type, std::vector<uint8_t> data) {
    state.store[key][name] = StoredValue{type, std::move(data)};
}

void putDword(const std::string& key, const std::string& name, uint32_t value) {
    // Lowest byte first, the order dwordOf reads: 0x12345678 is kept as 78 56 34 12.
    putValue(key, name, kDwordValue,
             {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
              static_cast<uint8_t>(value >> 24)});
}

// A stored value's 32 bits, when it is a 32-bit value (little-endian, as
// the registry keeps it).
static bool dwordOf(const StoredValue& v, uint32_t& value) {
    const std::vector<uint8_t>& d = v.data;
    // Both must fit: a text of 4 bytes is no 32-bit value, nor is a kDwordValue of 3. The caller's
    // value is then left alone.
    if (v.type != kDwordValue || d.size() != 4) return false;
    // Widened before shifting: a byte would otherwise become a signed int, which a top byte of
    // 0x80 or more overflows when shifted by 24.
    value = static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 | static_cast<uint32_t>(d[2]) << 16 |
            static_cast<uint32_t>(d[3]) << 24;
    return true;
}

// Looks up with find, so that asking does not create the key. The 0 returned beside a failure is
// only a filler. Stored bits 0xFFFFFFFE come back as -2.
int32_t storedDword(const std::string& key, const std::string& name) {
    const auto k = state.store.find(key);
    if (k == state.store.end()) {
        ADD_FAILURE() << "no key " << key;
        return 0;
    }
    const auto v = k->second.find(name);
    uint32_t value = 0;
    if (v == k->second.end() || !dwordOf(v->second, value)) {
        ADD_FAILURE() << "no 32-bit value " << name << " in " << key;
        return 0;
    }
    return static_cast<int32_t>(value);
}

// Goes straight to the stored values, so it leaves no log entries and ignores the refusals set for
// keys and writes.
void storeSettings(const Settings& s) {
    for (const SettingField& f : kSettingFields)
        putDword(keyName(settingScope(f)), f.name, static_cast<uint32_t>(settingValue(s, f)));
}

}  // namespace fake

namespace {

// What an open handle stands for: the key's full name, looked up anew on each use, and the access
// that writeStoreDword checks.
struct FakeKey {
    std::string name;
    StoreAccess access;
};

// Handles point at these elements, so a list is used: opening the machine key leaves the user
// key's address valid. It lies outside the State, so reset does not empty it; openStoreKey does.
std::list<FakeKey> openedKeys;

FakeKey& keyOf(StoreKey key) { return *reinterpret_cast<FakeKey*>(key); }

}  // namespace

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    const std::string name = fake::keyName(scope);
    // Logged before any refusal, so failed opens show in the log as well.
    fake::state.storeLog.push_back("open " + name);
    *key = nullptr;
    const bool refused = scope == StoreScope::User ? fake::state.refuseUserKey : fake::state.refuseMachineKey;
    if (refused) return StoreResult::CannotOpen;
    // Reading never creates a key, it reports Missing; opening for writing creates an empty one.
    if (access == StoreAccess::Read) {
        if (fake::state.store.count(name) == 0) return StoreResult::Missing;
    } else {
        fake::state.store[name];  // created where missing
    }
    // Records of closed keys pile up until no key is open; clearing sooner would leave open
    // handles pointing at nothing.
    if (fake::state.openKeys == 0) openedKeys.clear();
    openedKeys.push_back(FakeKey{name, access});
    ++fake::state.openKeys;
    *key = reinterpret_cast<StoreKey>(&openedKeys.back());
    return StoreResult::Ok;
}

// Missing and WrongType both leave the caller's value unchanged; readDwordValue turns either into
// the default.
StoreResult readStoreDword(StoreKey key, const char* name, uint32_t* value) {
    fake::state.storeLog.push_back(std::string("query ") + name);
    const auto& values = fake::state.store[keyOf(key).name];
    const auto v = values.find(name);
    if (v == values.end()) return StoreResult::Missing;
    return fake::dwordOf(v->second, *value) ? StoreResult::Ok : StoreResult::WrongType;
}

StoreResult writeStoreDword(StoreKey key, const char* name, uint32_t value) {
    fake::state.storeLog.push_back(std::string("set ") + name);
    const FakeKey& k = keyOf(key);
    // Marks the test as failed but does not stop the write, so the rest of the test still runs.
    EXPECT_EQ(k.access, StoreAccess::ReadWrite) << "a write through a key opened for reading";
    // Refusal goes by value name alone, whichever key is open. The attempt is already logged and
    // the old value stays.
    if (fake::state.refuseWrite.count(name) != 0) return StoreResult::CannotWrite;
    fake::putDword(k.name, name, value);
    return StoreResult::Ok;
}

// Only logs and counts: the record stays in openedKeys until a later open finds no key in use.
void closeStoreKey(StoreKey key) {
    fake::state.storeLog.push_back("close " + keyOf(key).name);
    --fake::state.openKeys;
}

StoreScope fineSwitchScope() { return fake::state.fineScope; }

bool localeDecimalSeparator(char separator[4]) {
    ++fake::state.localeReads;
    // The caller's buffer holds three bytes and a terminator, so a longer separator counts as
    // having none. The buffer is not touched then.
    if (!fake::state.haveLocaleSeparator || fake::state.localeSeparator.size() > 3) return false;
    // One byte more than the size, to copy the terminator too.
    std::memcpy(separator, fake::state.localeSeparator.c_str(), fake::state.localeSeparator.size() + 1);
    return true;
}

// The match is exact: "red" is found, "Red" is not, so folding case is left to the caller. A
// missing database is told apart from an unknown name, and the colour is set only when found.
ColourNameResult lookUpColourName(const char* name, uint32_t* colour) {
    if (!fake::state.haveColourDatabase) return ColourNameResult::NoDatabase;
    const auto found = fake::state.colourNames.find(name);
    if (found == fake::state.colourNames.end()) return ColourNameResult::Unknown;
    *colour = found->second;
    return ColourNameResult::Found;
}

// The box is recorded before the callback runs, so the callback can already see it. The call
// returns once the callback is done, as a modal box would.
void tellUser(WindowHandle owner, const char* caption, const char* text, MessageIcon icon) {
    fake::state.messageBoxes.push_back(fake::MessageBoxShown{owner, text, caption, icon});
    if (fake::state.duringMessageBox) fake::state.duringMessageBox();
}
