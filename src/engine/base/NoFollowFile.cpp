/*
 * Opens, reads and replaces files by name while refusing to go through a link at the last part of
 * the path. The writers share one pattern: open with O_NOFOLLOW, act on the descriptor, close it,
 * and pass the errno out through setError, with 0 for success. prepareFolder makes or checks a
 * folder and passes a link on to reportLinkedFolder, which logs each name once. The names already
 * reported, those still waiting for a handler and the handler itself are shared by all threads
 * under one mutex.
 */
#include "engine/base/NoFollowFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vq::NoFollowFile {

namespace {

void setError(int* error, int value) {
    if (error) {
        *error = value;
    }
}

// write may take fewer bytes than it was given, so the rest is offered again until nothing is
// left; a call interrupted by a signal is simply repeated.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes into a descriptor just made by O_EXCL; on failure the name is removed again.
bool fillNew(int fd, const std::string& path, const char* data, size_t size, bool flush, int* error) {
    bool ok = writeAll(fd, data, size) && (!flush || ::fsync(fd) == 0);
    // Saved at once, since the close and unlink below may overwrite errno.
    int why = ok ? 0 : errno;
    // Some write errors only show up at close, so a failure here also fails the file; an earlier
    // error keeps its own errno.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        setError(error, why);
    }
    return ok;
}

// A descriptor whose file turned out not to be a plain one is closed and refused.
bool isPlainFile(int fd, int* error) {
    // Asks the descriptor rather than the path, so the answer is about the file that was really
    // opened, even if the name has changed since.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, EINVAL);
        return false;
    }
    return true;
}

struct Reports {
    std::mutex mutex;
    std::set<std::string> said;
    std::vector<std::string> unheard; // said before anyone could show them
    LinkedFolderHandler handler;
};

Reports& reports() {
    // Never deleted, so reports can still be made while static objects are being destroyed at
    // exit.
    static Reports* r = new Reports();
    return *r;
}

// With a trailing slash, lstat would look at the folder behind a link instead of the link.
// Stripping it also makes "logs/" and "logs" one name in the reports; "/" itself stays.
std::string withoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

} // namespace

bool writeWhole(const std::string& path, const void* data, size_t size, int* error) {
    const std::string temporary = path + ".tmp";
    // unlink removes a link left there, never what it points at.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        setError(error, errno);
        return false;
    }
    // O_EXCL makes the open fail if anything has appeared at the name since the unlink.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    // Flushed before the rename, so that path is not switched to a file whose data has yet to
    // reach the disk.
    if (!fillNew(fd, temporary, static_cast<const char*>(data), size, true, error)) {
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        setError(error, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    setError(error, 0);
    return true;
}

bool writeNew(const std::string& path, const std::string& data, int* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    if (!fillNew(fd, path, data.data(), data.size(), false, error)) {
        return false;
    }
    setError(error, 0);
    return true;
}

int openAppend(const std::string& path, bool readable, int* error) {
    // Non-blocking, so that a FIFO planted at the name cannot stall the opener; refused below.
    const int flags =
        (readable ? O_RDWR : O_WRONLY) | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0644);
    // ELOOP can also come from links in the folders above, so isLink confirms that the name itself
    // is one before it is removed.
    if (fd < 0 && errno == ELOOP && isLink(path) && ::unlink(path.c_str()) == 0) {
        // O_EXCL on the second try: whatever took the name in the meantime gives EEXIST instead of
        // being opened.
        fd = ::open(path.c_str(), flags | O_EXCL, 0644);
    }
    if (fd < 0) {
        setError(error, errno);
        return -1;
    }
    if (!isPlainFile(fd, error)) {
        ::close(fd);
        return -1;
    }
    // A plain file never blocks; the flag only had to hold for the open.
    ::fcntl(fd, F_SETFL, O_APPEND);
    setError(error, 0);
    return fd;
}

bool readWhole(const std::string& path, size_t maxSize, std::string& out, int* error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    bool ok = isPlainFile(fd, error);
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            setError(error, errno);
            ok = false;
        } else if (n == 0) {
            // Checked before appending, so out never holds more than maxSize bytes; a file of
            // exactly maxSize is accepted.
            break;
        } else if (out.size() + static_cast<size_t>(n) > maxSize) {
            setError(error, EFBIG);
            ok = false;
        } else {
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // A failure part way through leaves out empty, not holding the first part of the file.
    if (!ok) {
        out.clear();
        return false;
    }
    setError(error, 0);
    return true;
}

bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(withoutSlash(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

FolderState prepareFolder(const std::string& folder, bool report, int* error) {
    const std::string name = withoutSlash(folder);
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) {
        std::error_code ec;
        std::filesystem::create_directories(name, ec);
        // What stands there now decides, not the result of create_directories, so a folder another
        // process made in between counts as ready.
        if (::lstat(name.c_str(), &info) != 0) {
            setError(error, ec ? ec.value() : errno);
            return FolderState::FAILED;
        }
    }
    // lstat also succeeds on a link whose target is missing, so such a link ends up here and no
    // folder is created through it.
    if (S_ISLNK(info.st_mode)) {
        if (report) {
            reportLinkedFolder(name);
        }
        setError(error, ELOOP);
        return FolderState::LINKED;
    }
    if (!S_ISDIR(info.st_mode)) {
        setError(error, ENOTDIR);
        return FolderState::FAILED;
    }
    setError(error, 0);
    return FolderState::READY;
}

void reportLinkedFolder(const std::string& folder) {
    const std::string name = withoutSlash(folder);
    // Copied under the lock and called after it is released: the mutex is not recursive, so a
    // handler calling back into these functions would otherwise deadlock.
    LinkedFolderHandler handler;
    {
        Reports& r = reports();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.said.insert(name).second) {
            return;
        }
        if (r.handler) {
            handler = r.handler;
        } else {
            // Kept only while no handler is set, so a name goes to a handler either now or later,
            // not both.
            r.unheard.push_back(name);
        }
    }
    logWarning("%s/ is a link, not a folder: nothing is written into it in this run (make it a real folder)",
               name.c_str());
    if (handler) {
        handler(name);
    }
}

void setLinkedFolderHandler(LinkedFolderHandler handler) {
    std::vector<std::string> unheard;
    {
        Reports& r = reports();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.handler = handler;
        // Setting an empty handler leaves the waiting names in place for the next real one.
        if (handler) {
            unheard.swap(r.unheard);
        }
    }
    for (const std::string& folder : unheard) {
        handler(folder);
    }
}

void resetReports() {
    Reports& r = reports();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The handler stays set; only the names are forgotten, so the same folder can be reported
    // again.
    r.said.clear();
    r.unheard.clear();
}

} // namespace vq::NoFollowFile
