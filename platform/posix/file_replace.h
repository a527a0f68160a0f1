// Whole files: reading one, and replacing one so that nobody ever finds a
// part of it. A replacement is written to a new file in the same folder,
// flushed to the disk and renamed over the old one; a process killed at
// any point leaves either the old file or the new one.
#pragma once

#include <string>

namespace files {

enum class ReadResult { Read, Missing, Failed };

// The whole content of a regular file.
ReadResult readWholeFile(const std::string& path, std::string& text);

// Creates the folder and its missing parents; 0 or an errno value.
int makeFolders(const std::string& folder);

// Whether this process may create and rename files in the folder.
bool folderWritable(const std::string& folder);

// The file a path names, symbolic links followed, so that a replacement
// replaces the file and not the link; the path itself where it names
// nothing yet.
std::string resolvedPath(const std::string& path);

// A replacement under way: the new content is in tempPath, still open.
struct Replacement {
    std::string path;
    std::string tempPath;
    int fd = -1;
};

// Makes the temporary file beside path, with the old file's permissions
// (or 0666 less the umask for a new file); 0 or an errno value.
int beginReplacement(const std::string& path, Replacement& r);
// Gives the temporary file exactly this content and flushes it to the
// disk; may be called again with newer content. 0 or an errno value.
int writeReplacement(Replacement& r, const std::string& text);
// Renames the temporary file over the file; 0 or an errno value.
int commitReplacement(Replacement& r);
// Removes the temporary file; the old file stays as it was.
void abandonReplacement(Replacement& r);

// All four steps at once.
int replaceFile(const std::string& path, const std::string& text);

// Temporary files of path left by processes that were killed while
// writing them; they are removed here. Those of processes still running
// are left alone.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace files
