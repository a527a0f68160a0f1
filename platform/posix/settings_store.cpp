// The settings store over two text files in the registry's export format:
// the per-user key in user.reg, the machine-wide key in machine.reg
// (settings_places.h says where), each in the section named after the key.
//
// Opening a key reads its file. Opening for writing makes the key where
// it is missing, as the registry does: the per-user one (with its folder)
// for anyone, the machine-wide one only while this process holds its lock.
// It fails (CannotOpen) when the key is missing and cannot be made, or the
// file is there but cannot be read. A file that is no settings file to
// read (settings_files.h: a FIFO, a device, a folder, too large, UTF-16
// that does not decode, or for the machine-wide key one that is not
// trusted) is told once, and its key opens empty, so that its values take
// their defaults; nothing is written over it. Opening for reading only
// reads the file.
//
// Each value set rewrites a temporary file beside the key's file with all
// of the key's lines, flushed to the disk, and its result is the result of
// that write; closing the key renames the temporary file over the key's
// file. A save thus leaves the old file or the new one, never a part of
// either. Values can be set where the key's folder may be written (and,
// machine-wide, the lock is held); elsewhere each set is CannotWrite and
// the file stays as it is, so that a user.reg in a read-only folder is
// still read.
#include "platform/posix/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "core/ports/settings_store.h"
#include "core/ports/tell_user.h"
#include "platform/posix/reg_text.h"
#include "platform/posix/settings_files.h"
#include "platform/posix/settings_places.h"

namespace {

struct FileKey {
    bool writable = false;  // values may be set
    bool inMemory = false;  // the per-user key of a process that runs for no user
    std::string keyName;    // the section of the file
    files::Folder folder;
    std::string name;  // the file's name in the folder
    mode_t mode = 0;   // its permissions, kept by a replacement
    regtext::Document doc;
    files::Replacement replacement;
    bool replacing = false;      // a temporary file is open
    bool lastWriteGood = false;  // it holds the newest content
};

FileKey* keyOf(StoreKey key) { return reinterpret_cast<FileKey*>(key); }

bool userKeyInMemory = false;
int heldLocks[2] = {-1, -1};  // per scope

int& lockOf(StoreScope scope) { return heldLocks[scope == StoreScope::User ? 0 : 1]; }

files::Trust trustOf(StoreScope scope) { return scope == StoreScope::User ? files::Trust::Own : files::Trust::Machine; }

// The machine-wide file is read by everyone, whatever the umask of root.
mode_t newModeOf(StoreScope scope) { return scope == StoreScope::User ? files::newFileMode() : 0644; }

// The section of a key: its path under the root it has in the registry.
std::string sectionOf(StoreScope scope) {
    return std::string(scope == StoreScope::User ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") +
           storeKeyPath(scope);
}

// A process opens its keys many times (each load, each save): what is
// wrong with a file is told once.
void tellNotUsed(const std::string& path, const std::string& reason) {
    static std::set<std::string> told;
    const std::string text = path + " is not used: " + reason + "; its settings take their defaults";
    if (told.insert(text).second) tellUser(nullptr, kMessageCaption, text.c_str(), MessageIcon::Question);
}

void handOut(FileKey* k, StoreKey* key) { *key = reinterpret_cast<StoreKey>(k); }

// Opens the folder of a key's file, made first where it is missing and
// mayCreate: files::openFolder's result. Where making it fails, the result
// stays ENOENT, and makeFolders' errno value goes to madeError if given.
int openKeyFolder(const std::string& folderPath, files::Trust trust, bool mayCreate, files::Folder& folder,
                  std::string& reason, int* madeError = nullptr) {
    const int e = files::openFolder(folderPath, trust, folder, reason);
    if (e != ENOENT || !mayCreate) return e;
    const int made = files::makeFolders(folderPath, trust);
    if (madeError != nullptr) *madeError = made;
    if (made != 0) return e;
    return files::openFolder(folderPath, trust, folder, reason);
}

// Creates the missing key's file, unless another process creates it
// first; 0, EEXIST, or an errno value.
int createKeyFile(StoreScope scope, FileKey& k) {
    files::Replacement r;
    int e = files::beginReplacement(k.folder, k.name, newModeOf(scope), r);
    if (e != 0) return e;
    e = files::writeReplacement(r, regtext::documentText(k.doc));
    if (e != 0) {
        files::abandonReplacement(r);
        return e;
    }
    return files::commitNewFile(r);
}

// Reads the key's file into k, or makes it where it is missing and may be
// made. refused, with the reason, where it is there but not used.
StoreResult readKeyFile(StoreScope scope, bool forWriting, bool mayCreate, FileKey& k, bool& refused,
                        std::string& reason) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string bytes;
        switch (files::readFile(k.folder, k.name, trustOf(scope), bytes, reason, &k.mode)) {
            case files::ReadResult::Read:
                refused = !regtext::readDocument(bytes, k.doc, reason);
                return StoreResult::Ok;
            case files::ReadResult::Refused:
                refused = true;
                return StoreResult::Ok;
            case files::ReadResult::Failed:
                return StoreResult::CannotOpen;
            case files::ReadResult::Missing:
                break;
        }
        if (!mayCreate) return forWriting ? StoreResult::CannotOpen : StoreResult::Missing;
        k.doc = regtext::newDocument(k.keyName);
        k.mode = newModeOf(scope);
        const int e = createKeyFile(scope, k);
        if (e == 0) return StoreResult::Ok;
        if (e != EEXIST) return StoreResult::CannotOpen;
        // Made by another process meanwhile: that one is read.
    }
    return StoreResult::CannotOpen;
}

}  // namespace

std::string storeFileOf(StoreScope scope) {
    return scope == StoreScope::User ? places::userFile() : places::machineFile();
}

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    *key = nullptr;
    const bool forWriting = access == StoreAccess::ReadWrite;
    const std::string keyName = sectionOf(scope);
    if (scope == StoreScope::User && userKeyInMemory) {
        FileKey* k = new FileKey;
        k->writable = k->inMemory = true;
        k->keyName = keyName;
        k->doc = regtext::newDocument(keyName);
        handOut(k, key);
        return StoreResult::Ok;
    }
    const std::string path = storeFileOf(scope);
    if (path.empty()) return forWriting ? StoreResult::CannotOpen : StoreResult::Missing;
    const files::Trust trust = trustOf(scope);
    const bool locked = lockOf(scope) >= 0;
    // Who may make the key where it is missing.
    const bool mayCreate = forWriting && (scope == StoreScope::User || locked);

    std::string folderPath;
    FileKey* k = new FileKey;
    k->keyName = keyName;
    files::placeOf(path, trust, folderPath, k->name);
    std::string reason;
    const int e = openKeyFolder(folderPath, trust, mayCreate, k->folder, reason);

    bool refused = e < 0;
    StoreResult result = StoreResult::Ok;
    if (e > 0) result = forWriting ? StoreResult::CannotOpen : StoreResult::Missing;
    if (e == 0) result = readKeyFile(scope, forWriting, mayCreate, *k, refused, reason);
    if (refused) {
        tellNotUsed(path, e < 0 ? "its folder " + folderPath + " is refused: " + reason : reason);
        // Opened for writing, an empty key that keeps the file as it is.
        if (!forWriting) result = StoreResult::Missing;
        k->doc = regtext::newDocument(keyName);
    }
    if (result != StoreResult::Ok) {
        delete k;
        return result;
    }
    k->writable = forWriting && !refused && (scope == StoreScope::User || locked) && files::folderWritable(k->folder);
    if (k->writable) files::removeLeftoverTemporaries(k->folder, k->name);
    handOut(k, key);
    return StoreResult::Ok;
}

StoreResult readStoreDword(StoreKey key, const char* name, uint32_t* value) {
    const FileKey* k = keyOf(key);
    regtext::Value v;
    if (!regtext::findValue(k->doc, k->keyName, name, v)) return StoreResult::Missing;
    if (v.type != regtext::kDword || v.data.size() != 4) return StoreResult::WrongType;
    *value = static_cast<uint32_t>(v.data[0]) | static_cast<uint32_t>(v.data[1]) << 8 |
             static_cast<uint32_t>(v.data[2]) << 16 | static_cast<uint32_t>(v.data[3]) << 24;
    return StoreResult::Ok;
}

StoreResult writeStoreDword(StoreKey key, const char* name, uint32_t value) {
    FileKey* k = keyOf(key);
    if (!k->writable) return StoreResult::CannotWrite;
    regtext::Document changed = k->doc;
    regtext::setDword(changed, k->keyName, name, value);
    if (k->inMemory) {
        k->doc = changed;
        return StoreResult::Ok;
    }
    if (!k->replacing) {
        if (files::beginReplacement(k->folder, k->name, k->mode, k->replacement) != 0) return StoreResult::CannotWrite;
        k->replacing = true;
    }
    k->lastWriteGood = files::writeReplacement(k->replacement, regtext::documentText(changed)) == 0;
    if (!k->lastWriteGood) return StoreResult::CannotWrite;
    k->doc = changed;
    return StoreResult::Ok;
}

void closeStoreKey(StoreKey key) {
    FileKey* k = keyOf(key);
    if (k->replacing) {
        // After a failed write the values set before it are written once
        // more, so that they stay written.
        if (k->lastWriteGood || files::writeReplacement(k->replacement, regtext::documentText(k->doc)) == 0) {
            files::commitReplacement(k->replacement);
        } else {
            files::abandonReplacement(k->replacement);
        }
    }
    delete k;
}

// One clock serves every user; the service that corrects it reads the
// switch beside the drift.
StoreScope fineSwitchScope() { return StoreScope::Machine; }

bool lockStoreKey(StoreScope scope, std::string& reason) {
    if (scope == StoreScope::User && userKeyInMemory) return true;
    if (lockOf(scope) >= 0) return true;
    const std::string path = storeFileOf(scope);
    if (path.empty()) {
        reason = "there is no home folder to keep the per-user settings in";
        return false;
    }
    const files::Trust trust = trustOf(scope);
    std::string folderPath, name;
    files::placeOf(path, trust, folderPath, name);
    files::Folder folder;
    int madeError = 0;
    const int e = openKeyFolder(folderPath, trust, true, folder, reason, &madeError);
    if (madeError != 0) {
        reason = "its folder " + folderPath + " cannot be made: " + std::strerror(madeError);
        return false;
    }
    if (e < 0) {
        reason = "its folder " + folderPath + " is refused: " + reason;
        return false;
    }
    if (e > 0) {
        reason = "its folder " + folderPath + " cannot be opened: " + std::strerror(e);
        return false;
    }
    if (!files::folderWritable(folder)) {
        reason = "its folder " + folderPath + " may not be written by this user";
        return false;
    }
    int lock = -1;
    if (!files::takeLock(folder, name, kLockWaitSeconds, lock, reason)) return false;
    // The file itself must be one to replace.
    std::string bytes;
    regtext::Document doc;
    switch (files::readFile(folder, name, trust, bytes, reason)) {
        case files::ReadResult::Read:
            if (regtext::readDocument(bytes, doc, reason)) break;
            [[fallthrough]];
        case files::ReadResult::Refused:
            files::releaseLock(lock);
            return false;
        case files::ReadResult::Failed:
            reason = "it cannot be read: " + reason;
            files::releaseLock(lock);
            return false;
        case files::ReadResult::Missing:
            break;
    }
    lockOf(scope) = lock;
    return true;
}

void unlockStoreKeys() {
    files::releaseLock(lockOf(StoreScope::Machine));
    files::releaseLock(lockOf(StoreScope::User));
}

void keepUserKeyInMemory(bool inMemory) { userKeyInMemory = inMemory; }
