/*
 * Adds the saver to the user's list in a read, edit, write sequence. addToUserList opens the home
 * folder, reads the user's file, has addToList or newList build the whole new text in memory, and
 * hands that to writeList. readDefaults is called only when the user's file is missing or has no
 * list. Nothing is written until the edit has come out as Added, so each earlier return leaves the
 * user's file as it was. The folder opened at the start is used for both reading and writing.
 */
#include "platform/x11/xscreensaver_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/posix/settings_files.h"
#include "platform/posix/settings_places.h"
#include "platform/posix/tell_user.h"
#include "platform/x11/xscreensaver_list.h"

namespace xscreensaver {

namespace {

// Reads the first of the app defaults files that is there; its path in
// path. False with the reason when none can be read.
bool readDefaults(const std::vector<std::string>& files, std::string& text, std::string& path, std::string& reason) {
    for (const std::string& file : files) {
        // The system's file may be a link (Debian's picks the variant with
        // or without OpenGL savers): followed, whoever reads it.
        char resolved[PATH_MAX];
        // Resolving comes first, so that the folder opened below is the one that really holds the
        // file and not the one that holds the link.
        if (realpath(file.c_str(), resolved) == nullptr) {
            // Only an absent file moves the search on. Another error, such as EACCES, ends it with
            // the reason, so that a list from a later file is not taken unnoticed.
            if (errno == ENOENT || errno == ENOTDIR) continue;
            reason = file + ": " + std::strerror(errno);
            return false;
        }
        std::string folderPath, name, why;
        files::placeOf(resolved, files::Trust::Own, folderPath, name);
        files::Folder folder;
        // A positive result is an errno value; a negative one has its explanation in why.
        const int opened = files::openFolder(folderPath, files::Trust::Own, folder, why);
        if (opened != 0) {
            reason = file + ": " + (opened > 0 ? std::strerror(opened) : why);
            return false;
        }
        switch (files::readFile(folder, name, files::Trust::Own, text, why)) {
            case files::ReadResult::Read:
                // The name as listed, not the resolved one, since it goes into messages and into
                // the new file's heading.
                path = file;
                return true;
            case files::ReadResult::Missing:
                // The file went away after realpath found it: treated as absent, and the loop goes
                // on to the next one.
                continue;
            case files::ReadResult::Refused:
            case files::ReadResult::Failed:
                reason = file + ": " + why;
                return false;
        }
    }
    reason = "there are no xscreensaver app defaults to take the list of savers from (";
    for (size_t i = 0; i < files.size(); ++i) reason += (i > 0 ? ", " : "") + files[i];
    reason += "): is xscreensaver installed?";
    return false;
}

// Writes text as the file name in the folder: over the old file where
// replace is set, else only where there is none yet. 0 or an errno value.
int writeList(const files::Folder& folder, const std::string& name, const std::string& text, mode_t mode,
              bool replace) {
    files::removeLeftoverTemporaries(folder, name);
    files::Replacement r;
    int result = files::beginReplacement(folder, name, mode, r);
    if (result != 0) return result;
    result = files::writeReplacement(r, text);
    if (result != 0) {
        // The half-written temporary is dropped; the target has not been touched yet.
        files::abandonReplacement(r);
        return result;
    }
    // commitNewFile does not overwrite: a file that has appeared since the caller looked gives
    // EEXIST, which addToUserList explains to the user.
    return replace ? files::commitReplacement(r) : files::commitNewFile(r);
}

}  // namespace

int addToUserList(const std::string& home, const std::vector<std::string>& defaultsFiles, std::FILE* out,
                  std::FILE* err) {
    if (home.empty()) {
        printMessage(err, "~/%s cannot be found: HOME is not set, and this user has no home folder", kUserFileName);
        return 1;
    }
    const std::string path = home + "/" + kUserFileName;
    std::string folderPath, name, reason;
    files::placeOf(path, files::Trust::Own, folderPath, name);
    files::Folder folder;
    const int opened = files::openFolder(folderPath, files::Trust::Own, folder, reason);
    if (opened != 0) {
        printMessage(err, "%s cannot be opened: its folder %s: %s", path.c_str(), folderPath.c_str(),
                     opened > 0 ? std::strerror(opened) : reason.c_str());
        return 1;
    }
    std::string text, defaults, defaultsPath, edited;
    // The mode for a new file, unless readFile puts the existing file's permissions here for its
    // replacement to keep.
    mode_t mode = files::newFileMode();
    const files::ReadResult read = files::readFile(folder, name, files::Trust::Own, text, reason, &mode);
    // Missing is not an error here: it leads to the branch that makes a new file.
    if (read == files::ReadResult::Refused || read == files::ReadResult::Failed) {
        printMessage(err, "%s cannot be read: %s; nothing changed", path.c_str(), reason.c_str());
        return 1;
    }
    const bool exists = read == files::ReadResult::Read;
    Edit edit = Edit::Refused;
    if (exists) {
        // Tried with empty defaults first, which makes addToList answer NoList when the text has
        // no programs resource. A user whose file has a list therefore needs no app defaults at
        // all.
        edit = addToList(text, std::string(), edited, reason);
        // A file without a list of its own: the defaults' list goes in.
        if (edit == Edit::NoList) {
            if (!readDefaults(defaultsFiles, defaults, defaultsPath, reason)) {
                printMessage(err, "%s has no list of savers, and %s; nothing changed", path.c_str(), reason.c_str());
                return 1;
            }
            edit = addToList(text, defaults, edited, reason);
        }
    } else {
        if (!readDefaults(defaultsFiles, defaults, defaultsPath, reason)) {
            printMessage(err, "%s is not there, and %s; nothing written", path.c_str(), reason.c_str());
            return 1;
        }
        // newList writes defaultsPath into the heading of the new file, so readDefaults must have
        // run before it.
        edit = newList(defaults, defaultsPath, edited, reason);
    }
    switch (edit) {
        case Edit::Refused:
        case Edit::NoList:
            printMessage(err, "%s is not a file of xscreensaver's settings that can be read: %s; nothing changed",
                         path.c_str(), reason.c_str());
            return 1;
        case Edit::AlreadyListed:
            // Without a file of the user's, it is the defaults that list the saver already, so
            // their path is named and no file is made.
            printMessage(out, "%s already lists %s: nothing changed", exists ? path.c_str() : defaultsPath.c_str(),
                         kSaverName);
            return 0;
        case Edit::Added:
            break;
    }
    // exists chooses between replacing the old file and creating one that must not be there yet.
    const int written = writeList(folder, name, edited, mode, exists);
    if (written != 0) {
        printMessage(err, "%s cannot be written: %s; nothing changed", path.c_str(),
                     written == EEXIST ? "another program made it meanwhile (run this again)"
                                       : std::strerror(written));
        return 1;
    }
    if (exists) {
        printMessage(out, "added %s to the list of savers in %s", kSaverName, path.c_str());
    } else {
        printMessage(out, "made %s with the list of savers of %s and %s added", path.c_str(), defaultsPath.c_str(),
                     kSaverName);
    }
    return 0;
}

int addToXscreensaver(std::FILE* out, std::FILE* err) {
    // The array of C strings is converted to the strings that addToUserList takes; its order is
    // the order of the search.
    return addToUserList(places::homeFolder(), std::vector<std::string>(std::begin(kDefaultsFiles),
                                                                        std::end(kDefaultsFiles)),
                         out, err);
}

}  // namespace xscreensaver
