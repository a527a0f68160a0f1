// The settings store over two text files in the registry's export format:
// the per-user key in user.reg, the machine-wide key in machine.reg
// (settings_places.h says where), each in the section named after the key.
//
// Opening a key reads its file. Opening for writing makes the key where
// it is missing, as the registry does: the per-user one (with its folder)
// for anyone, the machine-wide one only while this process holds its lock.
// Reading never needs to write: where the per-user file is missing and
// cannot be made (a read-only home, no home at all), its key opens empty
// and its values take their defaults; only the machine-wide key that this
// process may not make fails to open (CannotOpen), as on Windows for a
// user without the right. A file that is there but cannot be read, and
// one that is no settings file to read (settings_files.h: a FIFO, a
// device, a folder, too large; for the machine-wide key one that is not
// trusted; reg_text.h: text that is no export), is told once, naming the
// file and the reason, and its key opens empty, so that its values take
// their defaults; nothing is written over it. Opening for reading only
// reads the file: Missing where there is none to read, CannotOpen where
// it cannot be read.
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
// wrong with a file is told once. Every message names what failed, the
// file, the reason and what is kept.
void tellOnce(const std::string& text) {
    static std::set<std::string> told;
    if (told.insert(text).second) tellUser(nullptr, kMessageCaption, text.c_str(), MessageIcon::Question);
}

void tellNotLoaded(const std::string& path, const std::string& reason) {
    tellOnce("Cannot load settings: " + path + ": " + reason +
             "; it is left as it is, and its settings take their defaults");
}

bool replacingForeign = false;
std::string sources[2];  // per scope: where the values of its last open came from

std::string& sourceOf(StoreScope scope) { return sources[scope == StoreScope::User ? 0 : 1]; }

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

// What came of looking for a key's file.
enum class Found {
    Read,        // read into the key
    Created,     // it was missing and is made now, empty
    Missing,     // not there, and not made (the reason says why, where it was tried)
    Unreadable,  // there, but it or its folder cannot be read: the reason
    Refused,     // there, but no file to read (a FIFO, too large, not trusted): the reason
    Foreign,     // a file whose text is no settings file: the reason
};

// Reads the key's file into k, or makes it where it is missing and may be
// made.
Found readKeyFile(StoreScope scope, bool mayCreate, FileKey& k, std::string& reason) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string bytes;
        switch (files::readFile(k.folder, k.name, trustOf(scope), bytes, reason, &k.mode)) {
            case files::ReadResult::Read:
                return regtext::readDocument(bytes, k.doc, reason) ? Found::Read : Found::Foreign;
            case files::ReadResult::Refused:
                return Found::Refused;
            case files::ReadResult::Failed:
                return Found::Unreadable;
            case files::ReadResult::Missing:
                break;
        }
        if (!mayCreate) return Found::Missing;
        k.doc = regtext::newDocument(k.keyName);
        k.mode = newModeOf(scope);
        const int e = createKeyFile(scope, k);
        if (e == 0) return Found::Created;
        if (e != EEXIST) {
            reason = std::string("it cannot be made: ") + std::strerror(e);
            return Found::Missing;
        }
        // Made by another process meanwhile: that one is read.
    }
    reason = "it was removed again while it was read";
    return Found::Unreadable;
}

// Looks for the file of a key, its folder first.
Found findKeyFile(StoreScope scope, const std::string& path, bool mayCreate, FileKey& k, std::string& reason) {
    if (path.empty()) {
        reason = "there is no home folder (HOME)";
        return Found::Missing;
    }
    const files::Trust trust = trustOf(scope);
    std::string folderPath;
    files::placeOf(path, trust, folderPath, k.name);
    int madeError = 0;
    const int e = openKeyFolder(folderPath, trust, mayCreate, k.folder, reason, &madeError);
    if (e < 0) {
        reason = "its folder " + folderPath + " is refused: " + reason;
        return Found::Refused;
    }
    // A file in the place of the folder or of one above it: a folder that
    // cannot be made, as one that is missing.
    if (e == ENOENT || e == ENOTDIR) {
        const int why = e == ENOTDIR ? e : madeError;
        reason = why != 0 ? "its folder " + folderPath + " cannot be made: " + std::strerror(why) : "";
        return Found::Missing;
    }
    if (e > 0) {
        reason = "its folder " + folderPath + " cannot be opened: " + std::strerror(e);
        return Found::Unreadable;
    }
    return readKeyFile(scope, mayCreate, k, reason);
}

}  // namespace

std::string storeFileOf(StoreScope scope) {
    return scope == StoreScope::User ? places::userFile() : places::machineFile();
}

std::string storeSourceOf(StoreScope scope) { return sourceOf(scope); }

void replaceForeignFiles(bool replace) { replacingForeign = replace; }

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    *key = nullptr;
    const bool forWriting = access == StoreAccess::ReadWrite;
    const std::string keyName = sectionOf(scope);
    if (scope == StoreScope::User && userKeyInMemory) {
        FileKey* k = new FileKey;
        k->writable = k->inMemory = true;
        k->keyName = keyName;
        k->doc = regtext::newDocument(keyName);
        sourceOf(scope) = "the defaults: kept in memory only";
        handOut(k, key);
        return StoreResult::Ok;
    }
    const std::string path = storeFileOf(scope);
    const bool locked = lockOf(scope) >= 0;
    // Who may make the key where it is missing.
    const bool mayCreate = forWriting && (scope == StoreScope::User || locked);

    FileKey* k = new FileKey;
    k->keyName = keyName;
    std::string reason;
    const Found found = findKeyFile(scope, path, mayCreate, *k, reason);
    const bool replacing = found == Found::Foreign && forWriting && locked && replacingForeign;
    std::string& source = sourceOf(scope);
    StoreResult result = StoreResult::Ok;
    switch (found) {
        case Found::Read:
            source = path;
            break;
        case Found::Created:
            source = "the defaults: " + path + " is new";
            break;
        case Found::Missing:
            source = "the defaults: " +
                     (path.empty() ? reason : path + " does not exist" + (reason.empty() ? "" : "; " + reason));
            // Reading needs no file; only the machine-wide key, which
            // this process may not make, stays unopened.
            if (!forWriting) result = StoreResult::Missing;
            if (scope == StoreScope::Machine) result = StoreResult::CannotOpen;
            break;
        case Found::Unreadable:
            source = "the defaults: " + path + " cannot be read: " + reason;
            tellNotLoaded(path, reason);
            if (!forWriting) result = StoreResult::CannotOpen;
            break;
        case Found::Refused:
        case Found::Foreign:
            if (replacing) {
                source = "the defaults: " + path + " is replaced, as " + reason;
                tellOnce("Replacing " + path + ": " + reason);
                break;
            }
            source = "the defaults: " + path + " is not used: " + reason;
            tellNotLoaded(path, reason);
            if (!forWriting) result = StoreResult::Missing;
            break;
    }
    if (found != Found::Read && found != Found::Created) k->doc = regtext::newDocument(keyName);
    if (result != StoreResult::Ok) {
        delete k;
        return result;
    }
    const bool haveFile = found == Found::Read || found == Found::Created || replacing;
    k->writable = forWriting && haveFile && (scope == StoreScope::User || locked) && files::folderWritable(k->folder);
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

bool lockStoreKey(StoreScope scope, std::string& reason, bool* foreign) {
    if (foreign != nullptr) *foreign = false;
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
            if (regtext::readDocument(bytes, doc, reason) || replacingForeign) break;
            if (foreign != nullptr) *foreign = true;
            files::releaseLock(lock);
            return false;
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
