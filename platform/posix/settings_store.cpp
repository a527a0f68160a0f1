// The registry seam over two text files in the registry's export format:
// the per-user key in user.reg, the machine-wide key in machine.reg
// (settings_places.h says where). The user's regional settings key holds
// one value, "sDecimal", the decimal point of the locale's numbers.
//
// Opening a key for writing makes its folder where missing and reads its
// file, or creates the file with the key in it; it fails when the folder
// can be neither made nor written, or the file is there but cannot be
// read. So the machine-wide key is off for a user who may not write there,
// as on Windows NT. Each value set rewrites a temporary file beside the
// key's file with all of the key's lines, flushed to the disk, and its
// result is the result of that write; closing the key renames the
// temporary file over the key's file. A save thus leaves the old file or
// the new one, never a part of either.
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/ports/settings_store.h"
#include "platform/posix/file_replace.h"
#include "platform/posix/reg_text.h"
#include "platform/posix/settings_places.h"
#include "core/settings/store.h"

namespace {

// The Windows error codes the store sees.
constexpr int32_t kFileNotFound = 2;
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kWriteFault = 29;

constexpr char kInternationalPath[] = "Control Panel\\International";

struct FileKey {
    bool regional;             // the regional settings key, which has no file
    std::string decimalPoint;  // its one value
    bool writable;
    std::string keyName;  // the section of the file
    std::string path;
    regtext::Document doc;
    files::Replacement replacement;
    bool replacing;      // a temporary file is open
    bool lastWriteGood;  // it holds the newest content
};

FileKey* keyOf(RegistryKey key) { return reinterpret_cast<FileKey*>(key); }

int32_t fromErrno(int e) { return (e == EACCES || e == EPERM || e == EROFS) ? kAccessDenied : kWriteFault; }

// The locale's decimal point, as the regional settings hold it.
std::string localeDecimalPoint() {
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    std::string point = radix != nullptr ? radix : "";
    freelocale(numeric);
    return point;
}

int32_t openFileKey(const std::string& folder, const std::string& fileName, const std::string& keyName,
                    RegistryAccess access, RegistryKey* key) {
    if (folder.empty()) return kFileNotFound;
    const bool writable = access == RegistryAccess::ReadWrite;
    if (writable) {
        const int e = files::makeFolders(folder);
        if (e != 0) return fromErrno(e);
        if (!files::folderWritable(folder)) return kAccessDenied;
    }
    const std::string path = files::resolvedPath(folder + "/" + fileName);
    std::string text;
    regtext::Document doc;
    switch (files::readWholeFile(path, text)) {
        case files::ReadResult::Read:
            doc = regtext::parseDocument(text);
            break;
        case files::ReadResult::Missing:
            // Where the key is missing it is created, as the registry does.
            doc = regtext::newDocument(keyName);
            if (writable) {
                const int e = files::replaceFile(path, regtext::documentText(doc));
                if (e != 0) return fromErrno(e);
            }
            break;
        case files::ReadResult::Failed:
            return kAccessDenied;
    }
    if (writable) files::removeLeftoverTemporaries(path);
    *key = reinterpret_cast<RegistryKey>(
        new FileKey{false, std::string(), writable, keyName, path, doc, files::Replacement{}, false, false});
    return kRegSuccess;
}

}  // namespace

int32_t openRegistryKey(RegistryRoot root, const char* path, RegistryAccess access, RegistryKey* key) {
    *key = nullptr;
    const std::string p = path != nullptr ? path : "";
    if (root == RegistryRoot::CurrentUser && p == kUserKeyPath)
        return openFileKey(places::userFolder(), places::kUserFileName, std::string("HKEY_CURRENT_USER\\") + p,
                           access, key);
    if (root == RegistryRoot::LocalMachine && p == kMachineKeyPath)
        return openFileKey(places::machineFolder(), places::kMachineFileName,
                           std::string("HKEY_LOCAL_MACHINE\\") + p, access, key);
    if (root == RegistryRoot::CurrentUser && p == kInternationalPath) {
        *key = reinterpret_cast<RegistryKey>(new FileKey{true, localeDecimalPoint(), false, std::string(),
                                                         std::string(), regtext::Document{}, files::Replacement{},
                                                         false, false});
        return kRegSuccess;
    }
    return kFileNotFound;
}

int32_t queryRegistryValue(RegistryKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    const FileKey* k = keyOf(key);
    regtext::Value value;
    if (k->regional) {
        if (std::strcmp(name, "sDecimal") != 0 || k->decimalPoint.empty()) return kFileNotFound;
        value.type = kRegSz;
        value.data.assign(k->decimalPoint.begin(), k->decimalPoint.end());
        value.data.push_back(0);
    } else if (!regtext::findValue(k->doc, k->keyName, name, value)) {
        return kFileNotFound;
    }
    *type = value.type;
    const uint32_t size = static_cast<uint32_t>(value.data.size());
    if (size > *length) {
        *length = size;
        return kRegMoreData;
    }
    if (size > 0) std::memcpy(data, value.data.data(), size);
    *length = size;
    return kRegSuccess;
}

int32_t setRegistryDword(RegistryKey key, const char* name, uint32_t value) {
    FileKey* k = keyOf(key);
    if (k->regional || !k->writable) return kAccessDenied;
    if (!k->replacing) {
        const int e = files::beginReplacement(k->path, k->replacement);
        if (e != 0) return fromErrno(e);
        k->replacing = true;
    }
    regtext::Document changed = k->doc;
    regtext::setDword(changed, k->keyName, name, value);
    const int e = files::writeReplacement(k->replacement, regtext::documentText(changed));
    k->lastWriteGood = e == 0;
    if (e != 0) return fromErrno(e);
    k->doc = changed;
    return kRegSuccess;
}

void closeRegistryKey(RegistryKey key) {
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
