// The registry and message boxes behind their seams, for tests.
#include <gtest/gtest.h>

#include "core/ports/tell_user.h"
#include "core/ports/settings_store.h"
#include "core/saver/geometry.h"
#include "core/settings/store.h"
#include "tests/fake/fake_platform.h"

namespace fake {

// Keeps a registry in memory, as a map from full key name to named values, and answers the
// registry and message box calls from it. Tests fill the map with putDword or storeSettings and
// check it with storedDword. Code under test reaches the same map through an opened key, whose
// handle leads to the key's name and access. Calls are logged in the order they come, and refusals
// set in the state make opens and writes fail on demand.
std::string userKey() { return std::string("HKCU\\") + kUserKeyPath; }
std::string machineKey() { return std::string("HKLM\\") + kMachineKeyPath; }

void putValue(const std::string& key, const std::string& name, uint32_t type, std::vector<uint8_t> data) {
    state.registry[key][name] = RegistryValue{type, std::move(data)};
}

void putDword(const std::string& key, const std::string& name, uint32_t value) {
    // Lowest byte first, the order storedDword puts together again: 0x119 is kept as 19 01 00 00.
    putValue(key, name, kRegDword,
             {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
              static_cast<uint8_t>(value >> 24)});
}

int32_t storedDword(const std::string& key, const std::string& name) {
    const auto k = state.registry.find(key);
    if (k == state.registry.end()) {
        // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
        // returned.
        ADD_FAILURE() << "no key " << key;
        return 0;
    }
    const auto v = k->second.find(name);
    if (v == k->second.end() || v->second.type != kRegDword || v->second.data.size() != 4) {
        ADD_FAILURE() << "no 32-bit value " << name << " in " << key;
        return 0;
    }
    const std::vector<uint8_t>& d = v->second.data;
    // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not
    // fit an int. FF FF FF FF comes back as -1.
    return static_cast<int32_t>(d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24);
}

void storeSettings(const Settings& s) {
    const std::string u = userKey();
    const std::string m = machineKey();
    putDword(u, "xSize", s.xSize);
    putDword(u, "xSpace", s.xSpace);
    putDword(u, "xSpace2", s.xSpace2);
    putDword(u, "ySize", s.ySize);
    putDword(u, "ySpace", s.ySpace);
    putDword(u, "ySpace5", s.ySpace5);
    putDword(u, "doRect", s.doRect);
    putDword(u, "Speed", s.Speed);
    putDword(u, "Gravity", s.Gravity);
    putDword(u, "Color", s.Color);
    putDword(u, "Fine", s.Fine);
    putDword(m, "Tune", s.Tune);
    putDword(m, "Last", s.Last);
    putDword(m, "Rest", s.Rest);
    putDword(m, "Sum", s.Sum);
}

}  // namespace fake

namespace {

struct FakeKey {
    std::string name;
    RegistryAccess access;
};

// A list, because handles are addresses of its entries and these must not move when another key is
// opened.
std::list<FakeKey> openedKeys;

FakeKey& keyOf(RegistryKey key) { return *reinterpret_cast<FakeKey*>(key); }

}  // namespace

int32_t openRegistryKey(RegistryRoot root, const char* path, RegistryAccess access, RegistryKey* key) {
    const bool user = root == RegistryRoot::CurrentUser;
    const std::string name = std::string(user ? "HKCU\\" : "HKLM\\") + path;
    fake::state.registryLog.push_back("open " + name);
    const int32_t refused = user ? fake::state.refuseUserKey : fake::state.refuseMachineKey;
    // A refused open returns before the key is created or counted, so there is nothing to close
    // after it.
    if (refused != 0) {
        *key = nullptr;
        return refused;
    }
    fake::state.registry[name];  // created where missing
    // Entries of closed keys stay until the next open that finds no key open. Clearing while one
    // is open would leave its handle dangling.
    if (fake::state.openKeys == 0) openedKeys.clear();
    openedKeys.push_back(FakeKey{name, access});
    ++fake::state.openKeys;
    *key = reinterpret_cast<RegistryKey>(&openedKeys.back());
    return kRegSuccess;
}

int32_t queryRegistryValue(RegistryKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    fake::state.registryLog.push_back(std::string("query ") + name);
    const auto& values = fake::state.registry[keyOf(key).name];
    const auto v = values.find(name);
    if (v == values.end()) return 2;  // ERROR_FILE_NOT_FOUND
    *type = v->second.type;
    const uint32_t size = static_cast<uint32_t>(v->second.data.size());
    // A buffer that is too small gets no data, only the type and the length needed: a 4-byte value
    // asked for with length 2 gives kRegMoreData and length 4.
    if (size > *length) {
        *length = size;
        return kRegMoreData;
    }
    std::copy(v->second.data.begin(), v->second.data.end(), data);
    *length = size;
    return kRegSuccess;
}

int32_t setRegistryDword(RegistryKey key, const char* name, uint32_t value) {
    fake::state.registryLog.push_back(std::string("set ") + name);
    const FakeKey& k = keyOf(key);
    // A failed expectation does not return, so the write below is still carried out.
    EXPECT_EQ(k.access, RegistryAccess::ReadWrite) << "a write through a key opened for reading";
    // Refusals go by value name alone, whichever key is open, and leave the stored value as it
    // was.
    const auto refused = fake::state.refuseWrite.find(name);
    if (refused != fake::state.refuseWrite.end()) return refused->second;
    fake::putDword(k.name, name, value);
    return kRegSuccess;
}

void closeRegistryKey(RegistryKey key) {
    fake::state.registryLog.push_back("close " + keyOf(key).name);
    --fake::state.openKeys;
}

void showMessageBox(WindowHandle owner, const char* text, const char* caption, MessageIcon icon) {
    fake::state.messageBoxes.push_back(fake::MessageBoxShown{owner, text, caption, icon});
    // Runs after the box is recorded and before the call returns, so a test can act while the box
    // is up and already find it in messageBoxes.
    if (fake::state.duringMessageBox) fake::state.duringMessageBox();
}
