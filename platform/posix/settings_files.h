// The settings files on the disk: a folder is opened once and every file
// in it is worked on by name relative to it (openat, renameat), so that a
// link put in place of the folder or a file between two steps is never
// followed where it must not be.
//
// Reading never waits and never takes long: a file is opened without
// blocking and must then be a regular file of at most 1 MiB; a FIFO, a
// device, a folder or a socket in its place is refused with the reason.
//
// Replacing a file: the new content is written to a new file beside it,
// flushed to the disk and renamed over the old one; a process killed at
// any point leaves either the old file or the new one. The read, change
// and replace of a file by several processes is serialised by a lock file
// beside it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace files {

constexpr size_t kLargestFile = 1 << 20;  // 1 MiB: a settings file is a few hundred bytes

// How far a file and its folder are trusted.
enum class Trust {
    // The user's own: a link is followed (a person may keep the file
    // elsewhere), except by root, who may be working in another user's
    // folder (sudo) and follows none.
    Own,
    // What a privileged process acts on: no link as the folder or the
    // file, and both owned by root (or, for a process with no privilege
    // of its own, by its own user) and writable by no group and no others.
    Machine,
};

// An open folder; closed with it.
struct Folder {
    int fd = -1;
    std::string path;
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();
};

// Creates the folder and its missing parents (mode 0777, or 0755 for a
// Trust::Machine folder, less the umask); 0 or an errno value.
int makeFolders(const std::string& folder, Trust trust);

// Opens the folder; 0, or an errno value (ENOENT when it is not there),
// or -1 when it is refused, with the reason.
int openFolder(const std::string& path, Trust trust, Folder& folder, std::string& reason);

// Whether this process may create, rename and remove files in the folder.
bool folderWritable(const Folder& folder);

// The file below the folder that a path names, its links resolved where
// the trust follows them: the folder's path and the file's name.
void placeOf(const std::string& path, Trust trust, std::string& folder, std::string& name);

enum class ReadResult {
    Read,     // bytes holds the whole file
    Missing,  // no file of that name
    Refused,  // there is something, but no file to read: reason says what
    Failed,   // a regular file that cannot be read (no right to, an I/O error)
};

// Reads the file name in the folder, as described above. mode receives
// the file's permissions when it was read.
ReadResult readFile(const Folder& folder, const std::string& name, Trust trust, std::string& bytes, std::string& reason,
                    mode_t* mode = nullptr);

// A replacement under way: the new content is in the temporary file, open
// as fd.
struct Replacement {
    int folder = -1;  // the Folder's, which outlives it
    std::string name;
    std::string tempName;
    int fd = -1;
};

// Makes the temporary file beside name with the given permissions; 0 or
// an errno value.
int beginReplacement(const Folder& folder, const std::string& name, mode_t mode, Replacement& r);
// Gives the temporary file exactly this content and flushes it to the
// disk; may be called again with newer content. 0 or an errno value.
int writeReplacement(Replacement& r, const std::string& text);
// Renames the temporary file over the file; 0 or an errno value.
int commitReplacement(Replacement& r);
// The same for a file that must not be there yet: EEXIST, and nothing
// changed, where it is.
int commitNewFile(Replacement& r);
// Removes the temporary file; the old file stays as it was.
void abandonReplacement(Replacement& r);

// The permissions of a new file: 0666 less the umask.
mode_t newFileMode();

// Temporary files of name left by processes that were killed while
// writing them; they are removed here. Those of processes still running
// are left alone.
void removeLeftoverTemporaries(const Folder& folder, const std::string& name);

// The lock over the read, change and replace of name: ".NAME.lock" beside
// it (mode 0600, and owned by the process that takes it), held from
// takeLock to releaseLock or the end of the process. Waits at most
// seconds for another holder; false with the reason when it is not had.
bool takeLock(const Folder& folder, const std::string& name, int seconds, int& lock, std::string& reason);
void releaseLock(int& lock);

}  // namespace files
