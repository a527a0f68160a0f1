// Settings store port: the two keys that hold the settings record, each a
// set of 32-bit values by name.
//
// Calling protocol: a key is opened for one load or one save, its values
// are read or written, and it is closed again; every key that opens is
// closed once, and no key stays open between two loads or saves. A store
// names a key by its scope; one that keeps keys by name uses the path
// below (the registry under its root, a settings file in the section of
// that name, a browser's storage under it as a prefix).
#pragma once

#include <cstdint>

enum class StoreScope {
    User,     // the per-user key: the display settings and the fine-tuning switch
    Machine,  // the machine-wide key: the clock's drift and the state of fine tuning
};

enum class StoreAccess {
    Read,       // an existing key, for reading only; nothing is created
    ReadWrite,  // for reading and writing; created, with its parents, where missing
};

// What a call of the store came to: Ok is 0, every failure is nonzero.
enum class StoreResult : int32_t {
    Ok = 0,
    Missing = 1,      // no value of that name; opened for reading, no such key
    WrongType = 2,    // a value of that name that is not 32 bits of data
    CannotOpen = 3,   // the key cannot be opened or made, or the value not read
    CannotWrite = 4,  // the value cannot be stored
};

using StoreKey = struct OpaqueStoreKey*;

constexpr char kUserKeyPath[] = "Control Panel\\Screen Saver.Vexo";
constexpr char kMachineKeyPath[] = "SOFTWARE\\Omba\\Vexo32";

inline const char* storeKeyPath(StoreScope scope) { return scope == StoreScope::User ? kUserKeyPath : kMachineKeyPath; }

// Opens the scope's key; Ok with *key set, else *key is null.
StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key);

// Reads a value: Ok with *value set to its 32 bits, or why there is none
// (Missing, WrongType, CannotOpen); *value is then left alone.
StoreResult readStoreDword(StoreKey key, const char* name, uint32_t* value);

// Creates or replaces a 32-bit value; Ok or CannotWrite.
StoreResult writeStoreDword(StoreKey key, const char* name, uint32_t value);

void closeStoreKey(StoreKey key);

// The key that holds the fine-tuning switch (Fine): the per-user key on
// Win32; where one clock serves every user and one privileged service runs
// the check (Linux), the machine-wide key beside the drift it corrects.
StoreScope fineSwitchScope();
