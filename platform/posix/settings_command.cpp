#include "platform/posix/settings_command.h"

#include <cstring>

#include "core/config/editing.h"
#include "core/finetune/finetune.h"
#include "core/ports/screen.h"
#include "core/ports/settings_store.h"
#include "core/settings/drift_text.h"
#include "core/settings/settings_text.h"
#include "core/settings/store.h"
#include "platform/posix/settings_store.h"
#include "platform/posix/tell_user.h"

namespace {

// The values as the store holds them now, checked against the record;
// the names of those that differ, blank-separated. Machine-wide values
// only where machineToo.
std::string unsaved(const Settings& wanted, bool machineToo) {
    std::string names;
    StoreKey user = nullptr;
    StoreKey machine = nullptr;
    const bool haveUser = openStoreKey(StoreScope::User, StoreAccess::Read, &user) == StoreResult::Ok;
    const bool haveMachine =
        machineToo && openStoreKey(StoreScope::Machine, StoreAccess::Read, &machine) == StoreResult::Ok;
    for (const SettingField& f : kSettingFields) {
        const bool machineWide = settingScope(f) == StoreScope::Machine;
        if (machineWide && !machineToo) continue;
        const bool have = machineWide ? haveMachine : haveUser;
        // Compared as the DWORD that is stored: a setting of -1 must read back as 4294967295.
        const uint32_t w = static_cast<uint32_t>(settingValue(wanted, f));
        uint32_t stored = 0;
        // A key that did not open makes each of its values count as unsaved, as does a value that
        // is absent or differs.
        if (!have || readStoreDword(machineWide ? machine : user, f.name, &stored) != StoreResult::Ok || stored != w) {
            if (!names.empty()) names += ' ';
            names += f.name;
        }
    }
    if (haveUser) closeStoreKey(user);
    if (haveMachine) closeStoreKey(machine);
    return names;
}

// The locks are the command's for its whole run.
struct HeldLocks {
    // Declared before the first lock is tried, so that each early return, a failed lock included,
    // also ends here.
    ~HeldLocks() { unlockStoreKeys(); }
};

int nothingChanged(std::FILE* err, const std::string& why) {
    printMessage(err, "%s; nothing was changed", why.c_str());
    return 1;
}

// What to do about a file that is no settings file.
const char kReplaceHint[] = " (--set --replace puts a new one in its place)";

// The value of a field as NAME=VALUE gives it.
std::string valueText(const Settings& s, const SettingField& f, ColourForm form = ColourForm::Stored) {
    return settingText(s, f, form).substr(std::strlen(f.name) + 1);
}

// The screen the sizes are fitted to, as a message names it.
std::string screenText() {
    const int32_t w = screenWidth(), h = screenHeight();
    if (w >= kLargestScreenSide && h >= kLargestScreenSide) return "any screen";
    return std::to_string(w) + "x" + std::to_string(h);
}

// A block size or gap: what the layout that must fit the screen is made of.
bool shapesLayout(const SettingField& f) {
    for (int32_t Settings::*m : {&Settings::xSize, &Settings::xSpace, &Settings::xSpace2, &Settings::ySize,
                                 &Settings::ySpace, &Settings::ySpace5})
        if (f.member == m) return true;
    return false;
}

// The names of the fields kept in the scope's key, blank-separated.
std::string namesIn(StoreScope scope) {
    std::string names;
    for (const SettingField& f : kSettingFields) {
        if (settingScope(f) != scope) continue;
        if (!names.empty()) names += ' ';
        names += f.name;
    }
    return names;
}

}  // namespace

int showSettings(std::FILE* out) {
    loadSettingsForEditing();
    for (const SettingField& f : kSettingFields) std::fprintf(out, "%s\n", settingText(settings, f).c_str());
    // Where they came from, as comments (for a shell too).
    std::fprintf(out, "# per user (%s): %s\n", namesIn(StoreScope::User).c_str(),
                 storeSourceOf(StoreScope::User).c_str());
    std::fprintf(out, "# machine-wide (%s): %s\n", namesIn(StoreScope::Machine).c_str(),
                 storeSourceOf(StoreScope::Machine).c_str());
    std::fprintf(out, "# sizes fitted to %s\n", screenText().c_str());
    return 0;
}

int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* out, std::FILE* err,
                bool replaceForeign) {
    readDecimalSeparator();
    std::vector<SettingChange> changes;
    bool wrong = false;
    for (const std::string& a : assignments) {
        SettingChange c{};
        std::string error;
        if (parseSettingChange(a, c, error)) {
            changes.push_back(c);
        } else {
            printMessage(err, "%s", error.c_str());
            wrong = true;
        }
    }
    if (wrong) {
        printMessage(err, "nothing was changed");
        return 2;
    }

    // The per-user key is saved whatever is named; the machine-wide one
    // where this process may write it, and must be where a change goes.
    const HeldLocks held;
    replaceForeignFiles(replaceForeign);
    std::string reason;
    bool foreign = false;
    if (!lockStoreKey(StoreScope::User, reason, &foreign))
        return nothingChanged(err, "Cannot save settings: " + storeFileOf(StoreScope::User) + ": " + reason +
                                       (foreign ? kReplaceHint : ""));
    std::string machineReason;
    const bool machineLocked = lockStoreKey(StoreScope::Machine, machineReason, &foreign);
    if (foreign) machineReason += kReplaceHint;

    loadSettings();
    const Settings loaded = settings;
    for (const SettingChange& c : changes) setSettingValue(settings, kSettingFields[c.field], c.value);
    if ((settings.Fine != 0) != (loaded.Fine != 0)) {
        switchFineTuning(settings.Fine != 0);
        if (fineTuningWouldStep() && !mayTuneClock)
            return nothingChanged(err,
                                  "Cannot switch fine tuning on: it needs the right to set the system clock "
                                  "(CAP_SYS_TIME), which this user lacks");
    }
    const Settings asked = settings;
    normaliseGeometry();

    // A change of a machine-wide value that cannot be stored changes
    // nothing at all.
    std::vector<bool> named(kSettingCount, false);
    for (const SettingChange& c : changes) named[static_cast<size_t>(c.field)] = true;
    // Named on the command line, or no longer what was loaded.
    const auto namedOrChanged = [&](int i) {
        const SettingField& f = kSettingFields[i];
        return named[static_cast<size_t>(i)] || settingValue(settings, f) != settingValue(loaded, f);
    };
    bool machineChanged = false;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingField& f = kSettingFields[i];
        if (settingScope(f) != StoreScope::Machine || !namedOrChanged(i)) continue;
        machineChanged = true;
        if (!machineLocked)
            return nothingChanged(err, "Cannot save settings: " + storeFileOf(StoreScope::Machine) + " (which holds " +
                                           f.name + "): " + machineReason);
    }

    saveSettings();
    const std::string missing = unsaved(settings, machineChanged);
    if (!missing.empty()) {
        printMessage(err, "Cannot save settings: %s did not reach the disk", missing.c_str());
        return 1;
    }
    // Each value that fitting the layout to the screen changed, as it
    // was asked or stored and as it is now, and the sizes and gaps named
    // that it was fitted to.
    std::string namedText;
    for (const SettingChange& c : changes) {
        const SettingField& f = kSettingFields[c.field];
        if (shapesLayout(f)) namedText += " " + std::string(f.name) + "=" + valueText(asked, f);
    }
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingField& f = kSettingFields[i];
        if (settingValue(settings, f) == settingValue(asked, f)) continue;
        const std::string why = named[static_cast<size_t>(i)] ? " to fit its limits" : " to fit" + namedText;
        printMessage(err, "%s %s -> %s%s on %s", f.name, valueText(asked, f).c_str(), valueText(settings, f).c_str(),
                     why.c_str(), screenText().c_str());
    }
    // A colour as it was given.
    std::vector<ColourForm> forms(kSettingCount, ColourForm::Stored);
    for (const SettingChange& c : changes) forms[static_cast<size_t>(c.field)] = c.form;
    for (int i = 0; i < kSettingCount; ++i)
        if (namedOrChanged(i))
            std::fprintf(out, "%s\n", settingText(settings, kSettingFields[i], forms[static_cast<size_t>(i)]).c_str());
    return 0;
}
