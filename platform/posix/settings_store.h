// The settings store over the settings files (settings_store.cpp
// implements the store port): what the commands that change the settings
// ask of it beyond the port.
//
// Writing a key: the per-user key is written by the processes of its user;
// the machine-wide key only by a process that holds its lock, which only
// the commands that change it take (--set, --fine-tune), and only where
// its folder and file are trusted (files::Trust::Machine). A saver never
// writes the machine-wide key, and never creates it.
#pragma once

#include <string>

#include "core/ports/settings_store.h"

// How long a command waits for another one's lock.
constexpr int kLockWaitSeconds = 30;

// Takes the lock over the read, change and save of the scope's key, for
// this process until unlockStoreKeys: makes the key's folder where
// missing, and checks that this process may replace its file. False, with
// the reason, where it may not; nothing is then changed. A file that is
// no settings file (regtext::readDocument refuses its text) is not
// replaced unless replaceForeignFiles allows it; *foreign, where given,
// says that this was the reason. Taking the per-user lock first and the
// machine-wide one second, every command takes them in one order.
bool lockStoreKey(StoreScope scope, std::string& reason, bool* foreign = nullptr);

// Whether a key opened for writing under its lock replaces a file in its
// place that is no settings file, with a new one that holds the values
// set (said once, naming the file); by default such a file is kept as it
// is and its key is empty and writes nothing.
void replaceForeignFiles(bool replace);

// Where the values of the scope's key came from at its last open, for a
// person to read: its file, or "the defaults: " and why (the file does not
// exist, is new, cannot be read or is not used, and the reason).
std::string storeSourceOf(StoreScope scope);
void unlockStoreKeys();

// The per-user key of a process that runs for no user (the fine-tuning
// service): it holds no values and keeps what is written in memory only,
// so that no home folder is needed or touched.
void keepUserKeyInMemory(bool inMemory);

// The file that holds the scope's key, for messages.
std::string storeFileOf(StoreScope scope);
