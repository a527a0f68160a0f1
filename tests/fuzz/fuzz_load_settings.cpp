// Hostile registry contents for the settings store: any of the fifteen
// values (and others) in either key with any type, any length and any
// bytes, keys that cannot be opened, writes that fail. Checked against the
// store's rules worked out here: what a load reads, that it writes nothing
// and closes every key, what a save writes and returns, and that the
// record, normalised on any screen, keeps every layout value in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ports/settings_store.h"
#include "core/saver/geometry.h"
#include "core/settings/store.h"
#include "fakes/fake_platform.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/layout_checks.h"

namespace {

struct Field {
    const char* name;
    bool machine;
    int32_t defaultValue;
};

const Field kFields[15] = {
    {"xSize", false, 25}, {"xSpace", false, 8},   {"xSpace2", false, 30}, {"ySize", false, 20},
    {"ySpace", false, 2}, {"ySpace5", false, 15}, {"doRect", false, 0},   {"Speed", false, 14},
    {"Gravity", false, -2}, {"Color", false, 0x800080}, {"Fine", false, 0}, {"Tune", true, 0},
    {"Last", true, 0},    {"Rest", true, 0},      {"Sum", true, 0},
};

// The record as fifteen 32-bit values, in the store's order.
void toValues(const Settings& s, int32_t v[15]) {
    const int32_t all[15] = {s.xSize,  s.xSpace,  s.xSpace2,
                             s.ySize,  s.ySpace,  s.ySpace5,
                             s.doRect, s.Speed,   s.Gravity,
                             static_cast<int32_t>(s.Color), s.Fine, s.Tune,
                             s.Last,   s.Rest,    s.Sum};
    std::memcpy(v, all, sizeof all);
}

// What a load gives a field: the stored value where it is a REG_DWORD of
// exactly 4 bytes, else the default.
int32_t expectedRead(const Field& f) {
    const std::string key = f.machine ? fake::machineKey() : fake::userKey();
    const auto k = fake::state.store.find(key);
    if (k == fake::state.store.end()) return f.defaultValue;
    const auto v = k->second.find(f.name);
    if (v == k->second.end() || v->second.type != fake::kDwordValue || v->second.data.size() != 4)
        return f.defaultValue;
    const std::vector<uint8_t>& d = v->second.data;
    return static_cast<int32_t>(d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24);
}

void checkLoad(const Settings& before) {
    const fake::StoredKeys registryBefore = fake::state.store;
    const size_t boxesBefore = fake::state.messageBoxes.size();
    int32_t want[15];
    toValues(before, want);
    const bool userOpens = !fake::state.refuseUserKey;
    const bool machineOpens = !fake::state.refuseMachineKey;
    if (userOpens) {
        for (int i = 0; i < 15; ++i)
            want[i] = kFields[i].machine && !machineOpens ? kFields[i].defaultValue : expectedRead(kFields[i]);
    }
    loadSettings();
    int32_t got[15];
    toValues(settings, got);
    for (int i = 0; i < 15; ++i)
        FUZZ_CHECK(got[i] == want[i], "%s loaded as %d, expected %d", kFields[i].name, got[i], want[i]);
    FUZZ_CHECK(fake::state.openKeys == 0, "%d keys left open by a load", fake::state.openKeys);
    FUZZ_CHECK(fake::state.messageBoxes.size() == boxesBefore + (userOpens ? 0 : 1), "message boxes of a load");
    if (!userOpens) {
        const fake::MessageBoxShown& box = fake::state.messageBoxes.back();
        FUZZ_CHECK(box.text == "Cannot load settings\n  " && box.caption == "Vexo" && box.owner == nullptr &&
                       box.icon == MessageIcon::Question,
                   "the load's message box");
    }
    // Nothing written, nothing deleted: at most the keys were made.
    for (const auto& [key, values] : registryBefore) {
        const auto now = fake::state.store.find(key);
        FUZZ_CHECK(now != fake::state.store.end() && now->second == values, "a load changed the key %s", key.c_str());
    }
    for (const auto& [key, values] : fake::state.store) {
        FUZZ_CHECK(registryBefore.count(key) != 0 || values.empty(), "a load wrote into %s", key.c_str());
    }
}

void checkSave() {
    int32_t record[15];
    toValues(settings, record);
    const bool userOpens = !fake::state.refuseUserKey;
    const bool machineOpens = !fake::state.refuseMachineKey;
    const int32_t cannotOpen = static_cast<int32_t>(StoreResult::CannotOpen);
    int32_t want = userOpens && machineOpens ? 0 : cannotOpen;
    if (userOpens && machineOpens) {
        for (int i = 11; i < 15; ++i)
            if (fake::state.refuseWrite.count(kFields[i].name) != 0)
                want |= static_cast<int32_t>(StoreResult::CannotWrite);
    }
    const fake::StoredKeys registryBefore = fake::state.store;
    const int32_t got = saveSettings();
    FUZZ_CHECK(got == want, "saveSettings returned %d, expected %d", got, want);
    FUZZ_CHECK(fake::state.openKeys == 0, "%d keys left open by a save", fake::state.openKeys);
    for (int i = 0; i < 15; ++i) {
        const Field& f = kFields[i];
        const std::string key = f.machine ? fake::machineKey() : fake::userKey();
        const bool written = userOpens && (!f.machine || machineOpens) && fake::state.refuseWrite.count(f.name) == 0;
        const auto& values = fake::state.store[key];
        const auto v = values.find(f.name);
        if (written) {
            FUZZ_CHECK(v != values.end() && v->second.type == fake::kDwordValue && v->second.data.size() == 4 &&
                           std::memcmp(v->second.data.data(), &record[i], 4) == 0,
                       "%s not saved as a REG_DWORD of %d", f.name, record[i]);
        } else {
            const auto b = registryBefore.find(key);
            const bool hadIt = b != registryBefore.end() && b->second.count(f.name) != 0;
            FUZZ_CHECK(hadIt == (v != values.end()) && (!hadIt || v->second == b->second.at(f.name)),
                       "%s written where it should not be", f.name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    fake::reset();

    // Up to 40 values, each a name (one of the fifteen, most of the time),
    // a type, a length and bytes.
    const int count = in.byte() % 41;
    for (int i = 0; i < count; ++i) {
        const uint8_t which = in.byte();
        const bool machine = which & 0x80;
        std::string name = (which & 0x7F) < 100 ? kFields[(which & 0x7F) % 15].name : in.bytes(in.byte() % 12);
        const uint8_t shape = in.byte();
        const uint32_t types[] = {fake::kDwordValue,
                                  fake::kDwordValue,
                                  fake::kDwordValue,
                                  fake::kTextValue,
                                  fake::kBinaryValue,
                                  fake::kQwordValue,
                                  5,
                                  in.u32()};
        const uint32_t type = types[shape % 8];
        size_t length = shape / 8 % 8;
        if (length == 5) length = 4;  // mostly the right length
        if (length == 7) length = in.byte();
        const std::string bytes = in.bytes(length);
        fake::putValue(machine ? fake::machineKey() : fake::userKey(), name,
                       type, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Refused opens and writes, now and then.
    const uint8_t refusals = in.byte();
    fake::state.refuseUserKey = refusals % 16 == 1;
    fake::state.refuseMachineKey = refusals / 16 % 8 == 1;
    const int refusedWrites = refusals >= 0xF0 ? in.byte() % 4 : 0;
    for (int i = 0; i < refusedWrites; ++i) fake::state.refuseWrite.insert(kFields[in.byte() % 15].name);

    // Whatever the record held before: a failed load keeps it.
    Settings before = initialSettings;
    if (in.byte() & 1) {
        int32_t v[15];
        for (int32_t& x : v) x = in.i32();
        std::memcpy(&before, v, sizeof v);
    }
    settings = before;

    checkLoad(before);
    const int32_t w = static_cast<int32_t>(in.inRange(7, 32767));
    const int32_t h = static_cast<int32_t>(in.inRange(11, 32767));
    fake::state.screenWidth = w;
    fake::state.screenHeight = h;
    normaliseGeometry();
    fuzz::checkLayout(w, h);

    // Saved and loaded again: what the registry now holds.
    checkSave();
    const Settings saved = settings;
    checkLoad(saved);
    return 0;
}
