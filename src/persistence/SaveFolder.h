#pragma once

#include <cstddef>
#include <string>

// The file-level operations of the save folder. Paths are used exactly as
// given (never looked up through the asset search paths), and what went
// wrong is told apart, because it decides what may happen to a save: a file
// that is not there may be created, one that was read and found damaged may
// be kept aside and replaced, but one that could not even be opened must be
// left alone.
namespace SaveFolder {

enum class ReadResult {
    OK,
    MISSING,    // nothing at the path (nor a folder to hold it)
    BLOCKED,    // there, or possibly there, but it cannot be opened or read (permissions, I/O)
    NOT_A_FILE, // a folder or another special file stands at the path
    TOO_LARGE,  // more than maxSize bytes: no save is that big
};

// Reads the whole file without following it into a FIFO or device. `error`
// gets the errno behind MISSING and BLOCKED.
ReadResult readFile(const std::string& path, size_t maxSize, std::string& out, int* error = nullptr);

// True when something (a file, folder or link) stands at the path; false
// with `error` 0 when nothing does, with errno when that cannot be known.
bool exists(const std::string& path, int* error = nullptr);
bool isFolder(const std::string& path);
// Makes the folder and its missing parents; true when it is there
// afterwards, else false with the errno of the failure.
bool makeFolder(const std::string& folder, int* error = nullptr);
// True when the folder's entries can be listed and opened.
bool canList(const std::string& folder);

// A name beside path that nothing uses yet: path + "." + tag + "-" + local time (+ "-2", "-3", ...).
std::string freeNameBeside(const std::string& path, const std::string& tag);
// Renames the entry at path (file or folder) to a free name beside it; the
// new name goes to `kept`. False (errno in `error`) when it cannot be moved.
bool moveAside(const std::string& path, const std::string& tag, std::string& kept, int* error = nullptr);
// Writes a copy of the file beside it under a free name, flushed to disk;
// the original stays where it is.
bool copyAside(const std::string& path, const std::string& tag, std::string& kept, int* error = nullptr);

// The temporary file replaceWhole writes before it takes path's place.
std::string temporaryPathFor(const std::string& path);

// Replaces path whole: the data goes to the temporary file beside it, made
// new (a leftover is removed first, a folder there is moved aside with a
// log line, and a link planted there is never written through), is flushed
// to disk and renamed over path, and the folder is flushed. After a crash at
// any moment path holds its old or its new contents. False, with what failed
// in `reason` and its errno in `error`, when it cannot be done.
bool replaceWhole(const std::string& path, const std::string& data, std::string* reason = nullptr,
                  int* error = nullptr);

} // namespace SaveFolder
