// Hostile settings files for the native saver's store: any bytes read as a
// file in the registry's export format (UTF-16 after a byte-order mark), then values set in it as a save
// sets them. Checked: setting a value makes exactly that value a REG_DWORD
// of what was set and leaves every other value as it was; what is written
// out reads back as the same values (a save followed by a load); reading
// stays bounded in time and memory on any text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ports/settings_store.h"
#include "platform/posix/reg_text.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const char* const kNames[] = {"xSize", "xSpace", "xSpace2", "ySize", "ySpace", "ySpace5", "doRect", "Speed",
                              "Gravity", "Color", "Fine", "Tune", "Last", "Rest", "Sum", "XSIZE", "", "x\"q"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

const char kUserKey[] = "HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo";

struct Found {
    bool present = false;
    regtext::Value value;
    bool operator==(const Found& o) const {
        return present == o.present && (!present || (value.type == o.value.type && value.data == o.value.data));
    }
};

Found find(const regtext::Document& doc, const std::string& key, const std::string& name) {
    Found f;
    f.present = regtext::findValue(doc, key, name, f.value);
    return f;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    // The key's name as the section header spells it, or another key.
    const uint8_t keyChoice = in.byte();
    const std::string key = keyChoice % 4 == 3 ? "HKEY_LOCAL_MACHINE\\SOFTWARE\\Omba\\Vexo32" : kUserKey;
    // Up to four values to set, then the file's text.
    const int sets = in.byte() % 5;
    std::vector<std::pair<std::string, uint32_t>> toSet;
    for (int i = 0; i < sets; ++i) {
        const std::string name = kNames[in.byte() % kNameCount];
        toSet.emplace_back(name, in.u32());
    }
    const std::string text = in.rest();

    // UTF-16 that does not decode is refused as a whole.
    regtext::Document doc;
    std::string reason;
    if (!regtext::readDocument(text, doc, reason)) return 0;
    FUZZ_CHECK(doc.lines.size() <= text.size() + 1, "%zu lines from %zu characters", doc.lines.size(), text.size());

    // Written out and read back, the file holds the same values, in the
    // same encoding.
    auto checkRoundTrip = [&](const char* when) {
        regtext::Document again;
        FUZZ_CHECK(regtext::readDocument(regtext::documentText(doc), again, reason) && again.encoding == doc.encoding,
                   "%s: the file written does not read back: %s", when, reason.c_str());
        for (const char* n : kNames) {
            FUZZ_CHECK(find(again, key, n) == find(doc, key, n), "%s: the value \"%s\" reads back otherwise from\n  %s",
                       when, n, printable(regtext::documentText(doc)).c_str());
        }
    };
    checkRoundTrip("as read");

    for (const auto& [name, value] : toSet) {
        std::vector<Found> before;
        for (const char* n : kNames) before.push_back(find(doc, key, n));
        regtext::setDword(doc, key, name, value);
        const Found now = find(doc, key, name);
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        FUZZ_CHECK(now.present && now.value.type == regtext::kDword && now.value.data.size() == 4 &&
                       std::memcmp(now.value.data.data(), bytes, 4) == 0,
                   "\"%s\" set to %08x does not read back in\n  %s", name.c_str(), value,
                   printable(regtext::documentText(doc)).c_str());
        for (size_t i = 0; i < kNameCount; ++i) {
            if (sameIgnoringCase(kNames[i], name)) continue;
            FUZZ_CHECK(find(doc, key, kNames[i]) == before[i], "setting \"%s\" changed \"%s\" in\n  %s", name.c_str(),
                       kNames[i], printable(text).c_str());
        }
        checkRoundTrip("after a set");
    }
    return 0;
}
