#include "platform/posix/settings_command.h"

#include "core/config/editing.h"
#include "core/finetune/finetune.h"
#include "core/ports/settings_store.h"
#include "core/settings/drift_text.h"
#include "core/settings/settings_text.h"
#include "core/settings/store.h"
#include "platform/posix/settings_places.h"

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
        const bool machineWide = f.scope == StoreScope::Machine;
        if (machineWide && !machineToo) continue;
        const bool have = machineWide ? haveMachine : haveUser;
        const uint32_t w = static_cast<uint32_t>(settingValue(wanted, f));
        uint32_t stored = 0;
        if (!have || readStoreDword(machineWide ? machine : user, f.name, &stored) != StoreResult::Ok || stored != w) {
            if (!names.empty()) names += ' ';
            names += f.name;
        }
    }
    if (haveUser) closeStoreKey(user);
    if (haveMachine) closeStoreKey(machine);
    return names;
}

}  // namespace

int showSettings(std::FILE* out) {
    loadSettingsForEditing();
    for (const SettingField& f : kSettingFields) std::fprintf(out, "%s\n", settingText(settings, f).c_str());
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
            machineNamed = machineNamed || kSettingFields[c.field].scope == StoreScope::Machine;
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
    for (const SettingChange& c : changes) setSettingValue(settings, kSettingFields[c.field], c.value);
    int status = 0;
    if ((settings.Fine != 0) != wasOn) {
        switchFineTuning(settings.Fine != 0);
        if (fineTuningWouldStep() && !mayTuneClock) {
            std::fprintf(err,
                         "vexo32: fine tuning needs the right to set the system clock (CAP_SYS_TIME), which this "
                         "user lacks; it stays off\n");
            settings.Fine = 0;
            status = 1;
        }
    }

    // A user who may not write the machine-wide settings can still set
    // his own; the save then fails only for what he named there.
    StoreKey user = nullptr;
    if (openStoreKey(StoreScope::User, StoreAccess::ReadWrite, &user) != StoreResult::Ok) {
        saveEditedSettings();  // says that it cannot save
        return 1;
    }
    closeStoreKey(user);
    const int32_t result = saveEditedSettings();
    const std::string missing = unsaved(settings, machineNamed);
    if (!missing.empty()) {
        const bool machineMissing = result != 0 && machineNamed;
        std::fprintf(err, "vexo32: could not save %s%s%s\n", missing.c_str(),
                     machineMissing ? ": the machine-wide settings cannot be written in " : "",
                     machineMissing ? places::machineFile().c_str() : "");
        return 1;
    }
    return status;
}
