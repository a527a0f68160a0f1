/*
 * Prints the settings, or changes them from command-line assignments, working on the global
 * settings record that loading, normalising and saving share. A change runs in a fixed order:
 * parse all the arguments, lock, load, apply, switch fine tuning, normalise, and only then save. A
 * refusal before the save leaves the store as it was. After it the stored values are read back and
 * compared, and that comparison alone decides whether the save succeeded.
 */
#include "platform/posix/settings_command.h"

#include "core/config/editing.h"
#include "core/finetune/finetune.h"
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

}  // namespace

int showSettings(std::FILE* out) {
    // Takes no lock, as it only reads.
    loadSettingsForEditing();
    for (const SettingField& f : kSettingFields) std::fprintf(out, "%s\n", settingText(settings, f).c_str());
    return 0;
}

int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* out, std::FILE* err) {
    readDecimalSeparator();
    std::vector<SettingChange> changes;
    bool wrong = false;
    for (const std::string& a : assignments) {
        SettingChange c{};
        std::string error;
        if (parseSettingChange(a, c, error)) {
            changes.push_back(c);
        } else {
            // Parsing goes on after an error, so that one run reports all the wrong assignments.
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
    std::string reason;
    if (!lockStoreKey(StoreScope::User, reason))
        return nothingChanged(
            err, "the settings of this user cannot be saved in " + storeFileOf(StoreScope::User) + ": " + reason);
    std::string machineReason;
    const bool machineLocked = lockStoreKey(StoreScope::Machine, machineReason);

    // Loaded only once the locks are held: a load before them could miss what another command
    // saves meanwhile, and this save would then undo it.
    loadSettings();
    const Settings loaded = settings;
    // Applied in the order given, so the last of two assignments to one setting wins.
    for (const SettingChange& c : changes) setSettingValue(settings, kSettingFields[c.field], c.value);
    // Compared as on or off: going from 1 to 2 is no switch and does not start the period anew.
    if ((settings.Fine != 0) != (loaded.Fine != 0)) {
        switchFineTuning(settings.Fine != 0);
        // Asked after the switch, on the state as it would be saved. A refusal leaves the record
        // in memory changed, but nothing has been stored yet.
        if (fineTuningWouldStep() && !mayTuneClock)
            return nothingChanged(err,
                                  "fine tuning needs the right to set the system clock (CAP_SYS_TIME), which this "
                                  "user lacks");
    }
    normaliseGeometry();

    // A change of a machine-wide value that cannot be stored changes
    // nothing at all.
    std::vector<bool> named(kSettingCount, false);
    for (const SettingChange& c : changes) named[static_cast<size_t>(c.field)] = true;
    // Named on the command line, or no longer what was loaded.
    const auto namedOrChanged = [&](int i) {
        // Normalising may alter a setting that nobody named, so the values are compared as well; a
        // named one counts even where its value stays the same.
        const SettingField& f = kSettingFields[i];
        return named[static_cast<size_t>(i)] || settingValue(settings, f) != settingValue(loaded, f);
    };
    bool machineChanged = false;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingField& f = kSettingFields[i];
        if (settingScope(f) != StoreScope::Machine || !namedOrChanged(i)) continue;
        machineChanged = true;
        // The failed machine-wide lock matters only here, so a user without that right can still
        // change his own settings.
        if (!machineLocked)
            return nothingChanged(err, std::string(f.name) + " is kept machine-wide in " +
                                           storeFileOf(StoreScope::Machine) +
                                           ", which this process may not change: " + machineReason);
    }

    saveSettings();
    // Machine-wide values are checked only where one was to change; otherwise a process that may
    // not write them would report a failure for values it never touched.
    const std::string missing = unsaved(settings, machineChanged);
    if (!missing.empty()) {
        printMessage(err, "could not save %s", missing.c_str());
        return 1;
    }
    // Printed from the record after normalising, so a line may show another value than the one
    // typed.
    for (int i = 0; i < kSettingCount; ++i)
        if (namedOrChanged(i)) std::fprintf(out, "%s\n", settingText(settings, kSettingFields[i]).c_str());
    return 0;
}
