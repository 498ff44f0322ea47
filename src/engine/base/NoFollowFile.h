#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Opening the files the program writes so that a link planted at their name
// is never followed: whatever the link points at (another file of the user,
// a folder elsewhere) is never written. A whole file is written to a
// temporary made new beside it and renamed over its name, so the rename
// replaces a link rather than the file it points at; an append opens the name
// itself without following it; a folder the program writes into is refused
// when it is a link.
//
// Only the last part of a path is checked: the folders above it (the writable
// folder the user chose, a folder named on the command line) are the user's.
namespace vq::NoFollowFile {

// Replaces path whole with the data: written to path + ".tmp" (a leftover
// there is removed first, never written through), flushed, renamed over
// path. False with the errno in `error` when it cannot be done; path is then
// as it was.
bool writeWhole(const std::string& path, const void* data, size_t size, int* error = nullptr);
inline bool writeWhole(const std::string& path, const std::string& data, int* error = nullptr) {
    return writeWhole(path, data.data(), data.size(), error);
}

// Writes a file that must not exist yet (EEXIST when something, a link
// included, stands at the name). A file left half written is removed.
bool writeNew(const std::string& path, const std::string& data, int* error = nullptr);

// Opens path for appending, made when missing. A link at the name is removed
// (never followed) and a new file begun there; a folder or any other file that
// is not a plain one is refused (EINVAL). The descriptor (close-on-exec), or
// -1 with the errno in `error`. `readable` opens it for reading too.
int openAppend(const std::string& path, bool readable = false, int* error = nullptr);

// Reads a plain file of at most maxSize bytes without following a link at
// its name, nor blocking on a FIFO.
bool readWhole(const std::string& path, size_t maxSize, std::string& out, int* error = nullptr);

// True when a link stands at path itself (whatever it points at).
bool isLink(const std::string& path);

enum class FolderState {
    READY,  // a real folder stands there now
    LINKED, // a link stands there: nothing is to be written into it
    FAILED, // it cannot be made (errno in `error`)
};

// Makes the folder (with its missing parents) unless something stands there;
// a link there, to a folder or not, is refused. `report` says a refusal once
// (reportLinkedFolder); the log writer passes false, as it cannot log itself.
FolderState prepareFolder(const std::string& folder, bool report = true, int* error = nullptr);

// Says once per folder in a run that it is a link and is not written into:
// one log line, and the handler below (a notice on screen).
void reportLinkedFolder(const std::string& folder);

// Who tells the player about a refused folder; "" restores none. Refusals
// said before a handler is set are handed to it when it is set.
using LinkedFolderHandler = std::function<void(const std::string& folder)>;
void setLinkedFolderHandler(LinkedFolderHandler handler);

// Forgets which folders were reported (tests begin each case afresh).
void resetReports();

} // namespace vq::NoFollowFile
