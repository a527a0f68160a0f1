#include "platform/posix/settings_command.h"

#include <cstring>

#include "core/ports/settings_store.h"
#include "platform/posix/settings_places.h"
#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"

namespace {

enum class Kind { Number, Switch, Colour, Drift, State };

struct Field {
    const char* name;
    int32_t Settings::*member;  // null for Color, the one unsigned field
    Kind kind;
    bool machineWide;
};

// In the order of the store.
const Field kFields[] = {
    {"xSize", &Settings::xSize, Kind::Number, false},   {"xSpace", &Settings::xSpace, Kind::Number, false},
    {"xSpace2", &Settings::xSpace2, Kind::Number, false}, {"ySize", &Settings::ySize, Kind::Number, false},
    {"ySpace", &Settings::ySpace, Kind::Number, false},   {"ySpace5", &Settings::ySpace5, Kind::Number, false},
    {"doRect", &Settings::doRect, Kind::Switch, false},   {"Speed", &Settings::Speed, Kind::Number, false},
    {"Gravity", &Settings::Gravity, Kind::Number, false}, {"Color", nullptr, Kind::Colour, false},
    {"Fine", &Settings::Fine, Kind::Switch, false},       {"Tune", &Settings::Tune, Kind::Drift, true},
    {"Last", &Settings::Last, Kind::State, true},         {"Rest", &Settings::Rest, Kind::State, true},
    {"Sum", &Settings::Sum, Kind::State, true},
};
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);

int32_t get(const Settings& s, int field) {
    const Field& f = kFields[field];
    return f.member != nullptr ? s.*f.member : static_cast<int32_t>(s.Color);
}

void put(Settings& s, int field, int32_t value) {
    const Field& f = kFields[field];
    if (f.member != nullptr) {
        s.*f.member = value;
    } else {
        s.Color = static_cast<uint32_t>(value);
    }
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// A decimal number with an optional sign, or 0x and hex digits; false
// when it is not one or lies outside low ... high.
bool parseInteger(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (text.size() > pos + 1 && text[pos] == '0' && lower(text[pos + 1]) == 'x') {
        base = 16;
        pos += 2;
    }
    if (pos == text.size()) return false;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int d = hexDigit(text[pos]);
        if (d < 0 || d >= base) return false;
        value = value * base + d;
        if (value > (int64_t{1} << 33)) return false;
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// #RRGGBB as 0x00BBGGRR.
bool parseHtmlColour(const std::string& text, int64_t& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) return false;
        rgb = rgb << 4 | static_cast<uint32_t>(d);
    }
    out = static_cast<int64_t>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    return true;
}

bool isSeparator(char c) { return c == decimalSeparator || c == ',' || c == '.'; }

// The text of formatTune: a sign, whole seconds, and up to two decimals
// after the separator.
bool parseDrift(const std::string& text, int32_t& out) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int64_t hundredths = 0;
    size_t digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        hundredths = hundredths * 10 + (text[pos] - '0');
        if (hundredths > (int64_t{1} << 40)) return false;
    }
    if (digits == 0) return false;
    hundredths *= 100;
    if (pos < text.size() && isSeparator(text[pos])) {
        ++pos;
        int64_t scale = 10;
        for (size_t n = 0; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++n) {
            if (n == 2) return false;
            hundredths += (text[pos] - '0') * scale;
            scale /= 10;
        }
    }
    if (pos != text.size()) return false;
    const int64_t value = negative ? -hundredths : hundredths;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    // The store's own reading of the text, which agrees for every text
    // that gets here.
    out = parseTune(text.c_str());
    return out == value;
}

void printSettings(std::FILE* out) {
    for (int i = 0; i < kFieldCount; ++i) {
        const Field& f = kFields[i];
        const int32_t v = get(settings, i);
        if (f.kind == Kind::Colour) {
            std::fprintf(out, "%s=0x%06x\n", f.name, static_cast<unsigned>(v));
        } else if (f.kind == Kind::Drift) {
            std::fprintf(out, "%s=%s\n", f.name, formatTune(v).text);
        } else {
            std::fprintf(out, "%s=%d\n", f.name, static_cast<int>(v));
        }
    }
}

// The per-user values as the file holds them now, checked against the
// record; the names that differ, blank-separated.
std::string unsaved(const Settings& wanted, bool machineToo) {
    std::string names;
    RegistryKey user = nullptr;
    RegistryKey machine = nullptr;
    const bool haveUser =
        openRegistryKey(RegistryRoot::CurrentUser, kUserKeyPath, RegistryAccess::Read, &user) == kRegSuccess;
    const bool haveMachine =
        machineToo &&
        openRegistryKey(RegistryRoot::LocalMachine, kMachineKeyPath, RegistryAccess::Read, &machine) == kRegSuccess;
    for (int i = 0; i < kFieldCount; ++i) {
        const Field& f = kFields[i];
        if (f.machineWide && !machineToo) continue;
        const bool have = f.machineWide ? haveMachine : haveUser;
        const int32_t w = get(wanted, i);
        if (!have || readDwordValue(f.machineWide ? machine : user, f.name, ~w) != w) {
            if (!names.empty()) names += ' ';
            names += f.name;
        }
    }
    if (haveUser) closeRegistryKey(user);
    if (haveMachine) closeRegistryKey(machine);
    return names;
}

}  // namespace

bool parseSettingChange(const std::string& assignment, SettingChange& change, std::string& error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "'" + assignment + "' is not NAME=VALUE";
        return false;
    }
    const std::string name = assignment.substr(0, eq);
    const std::string text = assignment.substr(eq + 1);
    int field = -1;
    for (int i = 0; i < kFieldCount; ++i)
        if (sameIgnoringCase(name, kFields[i].name)) field = i;
    if (field < 0) {
        error = "unknown setting '" + name + "'; the settings are xSize xSpace xSpace2 ySize ySpace ySpace5 doRect "
                "Speed Gravity Color Fine Tune";
        return false;
    }
    const Field& f = kFields[field];
    int64_t value = 0;
    bool ok = false;
    switch (f.kind) {
        case Kind::Number:
            ok = parseInteger(text, INT32_MIN, INT32_MAX, value);
            if (!ok) error = std::string(f.name) + " takes a whole number, not '" + text + "'";
            break;
        case Kind::Switch:
            ok = parseInteger(text, 0, 1, value);
            if (!ok) error = std::string(f.name) + " takes 0 or 1, not '" + text + "'";
            break;
        case Kind::Colour:
            ok = parseHtmlColour(text, value) || parseInteger(text, 0, UINT32_MAX, value);
            if (!ok) error = std::string(f.name) + " takes 0x00BBGGRR or #RRGGBB, not '" + text + "'";
            break;
        case Kind::Drift: {
            int32_t drift = 0;
            ok = parseDrift(text, drift);
            value = drift;
            if (!ok)
                error = std::string(f.name) + " takes seconds per day with up to two decimals (1.50, -0.25), not '" +
                        text + "'";
            break;
        }
        case Kind::State:
            error = std::string(f.name) + " is kept by fine tuning and is not set by hand";
            break;
    }
    if (!ok) return false;
    change = SettingChange{field, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)))};
    return true;
}

int showSettings(std::FILE* out) {
    readDecimalSeparator();
    loadSettings();
    normaliseGeometry();
    printSettings(out);
    return 0;
}

int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* err) {
    readDecimalSeparator();
    std::vector<SettingChange> changes;
    bool wrong = false;
    bool machineNamed = false;
    for (const std::string& a : assignments) {
        SettingChange c{};
        std::string error;
        if (parseSettingChange(a, c, error)) {
            changes.push_back(c);
            machineNamed = machineNamed || kFields[c.field].machineWide;
        } else {
            std::fprintf(err, "vexo32: %s\n", error.c_str());
            wrong = true;
        }
    }
    if (wrong) {
        std::fprintf(err, "vexo32: nothing was changed\n");
        return 2;
    }

    loadSettings();
    const bool wasOn = settings.Fine != 0;
    for (const SettingChange& c : changes) put(settings, c.field, c.value);
    int status = 0;
    if ((settings.Fine != 0) != wasOn) {
        settings.Last = 0;
        if (settings.Fine != 0 && settings.Tune != 0 && !mayTuneClock) {
            std::fprintf(err,
                         "vexo32: fine tuning needs the right to set the system clock (CAP_SYS_TIME), which this "
                         "user lacks; it stays off\n");
            settings.Fine = 0;
            status = 1;
        }
    }
    normaliseGeometry();

    // A user who may not write the machine-wide settings can still set
    // his own; the save then fails only for what he named there.
    RegistryKey user = nullptr;
    if (openRegistryKey(RegistryRoot::CurrentUser, kUserKeyPath, RegistryAccess::ReadWrite, &user) != kRegSuccess) {
        saveSettings();  // says that it cannot save
        return 1;
    }
    closeRegistryKey(user);
    const Settings wanted = settings;
    const int32_t result = saveSettings();
    const std::string missing = unsaved(wanted, machineNamed);
    if (!missing.empty()) {
        const bool machineMissing = result != 0 && machineNamed;
        std::fprintf(err, "vexo32: could not save %s%s%s\n", missing.c_str(),
                     machineMissing ? ": the machine-wide settings cannot be written in " : "",
                     machineMissing ? places::machineFile().c_str() : "");
        return 1;
    }
    return status;
}
