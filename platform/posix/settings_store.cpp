// The settings store over two text files in the registry's export format:
// the per-user key in user.reg, the machine-wide key in machine.reg
// (settings_places.h says where), each in the section named after the key.
//
// Opening a key for writing makes its folder where missing and reads its
// file, or creates the file with the key in it; it fails when the folder
// can be neither made nor written, or the file is there but cannot be
// read. So the machine-wide key is off for a user who may not write there,
// as on Windows NT. Opening for reading only reads the file. Each value
// set rewrites a temporary file beside the key's file with all of the
// key's lines, flushed to the disk, and its result is the result of that
// write; closing the key renames the temporary file over the key's file. A
// save thus leaves the old file or the new one, never a part of either.
#include <string>

#include "core/ports/settings_store.h"
#include "platform/posix/file_replace.h"
#include "platform/posix/reg_text.h"
#include "platform/posix/settings_places.h"

namespace {

struct FileKey {
    bool writable;
    std::string keyName;  // the section of the file
    std::string path;
    regtext::Document doc;
    files::Replacement replacement;
    bool replacing;      // a temporary file is open
    bool lastWriteGood;  // it holds the newest content
};

FileKey* keyOf(StoreKey key) { return reinterpret_cast<FileKey*>(key); }

// The section of a key: its path under the root it has in the registry.
std::string sectionOf(StoreScope scope) {
    return std::string(scope == StoreScope::User ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") +
           storeKeyPath(scope);
}

}  // namespace

StoreResult openStoreKey(StoreScope scope, StoreAccess access, StoreKey* key) {
    *key = nullptr;
    const std::string folder = scope == StoreScope::User ? places::userFolder() : places::machineFolder();
    const char* fileName = scope == StoreScope::User ? places::kUserFileName : places::kMachineFileName;
    const bool writable = access == StoreAccess::ReadWrite;
    if (folder.empty()) return writable ? StoreResult::CannotOpen : StoreResult::Missing;
    if (writable) {
        if (files::makeFolders(folder) != 0) return StoreResult::CannotOpen;
        if (!files::folderWritable(folder)) return StoreResult::CannotOpen;
    }
    const std::string keyName = sectionOf(scope);
    const std::string path = files::resolvedPath(folder + "/" + fileName);
    std::string text;
    regtext::Document doc;
    switch (files::readWholeFile(path, text)) {
        case files::ReadResult::Read:
            doc = regtext::parseDocument(text);
            break;
        case files::ReadResult::Missing:
            if (!writable) return StoreResult::Missing;
            // Where the key is missing it is created, as the registry does.
            doc = regtext::newDocument(keyName);
            if (files::replaceFile(path, regtext::documentText(doc)) != 0) return StoreResult::CannotOpen;
            break;
        case files::ReadResult::Failed:
            return StoreResult::CannotOpen;
    }
    if (writable) files::removeLeftoverTemporaries(path);
    *key = reinterpret_cast<StoreKey>(new FileKey{writable, keyName, path, doc, files::Replacement{}, false, false});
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
    if (!k->replacing) {
        if (files::beginReplacement(k->path, k->replacement) != 0) return StoreResult::CannotWrite;
        k->replacing = true;
    }
    regtext::Document changed = k->doc;
    regtext::setDword(changed, k->keyName, name, value);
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
