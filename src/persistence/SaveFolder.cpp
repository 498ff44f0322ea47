/*
 * Reads, replaces and sets aside whole files in the save folder, reporting failures through return
 * values and an optional errno. Replacing goes through a temporary file beside the target: its
 * name is cleared, the data is written and flushed, and a rename puts it in place, so the order of
 * these steps is what protects the old contents. Reading gives back the complete file or nothing.
 * Files or folders in the way can be renamed or copied to a time-stamped name in the same folder.
 * No state is kept between calls.
 */
#include "persistence/SaveFolder.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SaveFolder {

namespace {

// Closes its descriptor at the end of the scope, which covers the early returns; -1 from a failed
// open is skipped. It must not be copied, since both copies would close the same number.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

void setError(int* error, int value) {
    if (error) {
        *error = value;
    }
}

// A write may take fewer bytes than asked: if 4 of 10 are taken, data moves on by 4 and the loop
// goes on with 6. A call interrupted by a signal is repeated. On false, errno is still that of the
// failed write.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "saves/a" gives "saves", "a" gives "." and "/a" gives "/", so the result can be opened as a
// folder in each case.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link standing where the save folder belongs would carry every save
// elsewhere: nothing in it is read or written (ELOOP), which the save manager
// reports once and answers by turning saving off for the run.
bool inLinkedFolder(const std::string& path, int* error) {
    if (!vq::NoFollowFile::isLink(folderOf(path))) {
        return false;
    }
    setError(error, ELOOP);
    return true;
}

// Returns false in every case so that callers can report and leave in one statement. The code
// arrives by value, so building the message cannot change what is reported.
bool fail(std::string* reason, int* error, const std::string& what, int why) {
    if (reason) {
        *reason = what + ": " + std::strerror(why);
    }
    setError(error, why);
    return false;
}

// Clears the temporary name: a leftover file or link is removed, a folder moved aside.
bool clearTemporary(const std::string& temporary, std::string* reason, int* error) {
    // exists is also false when the name could not be examined; the exclusive open in replaceWhole
    // then fails with the actual error.
    if (!exists(temporary)) {
        return true;
    }
    // unlink does not remove folders, and renaming keeps whatever is inside.
    if (isFolder(temporary)) {
        std::string kept;
        int why = 0;
        if (!moveAside(temporary, "blocking", kept, &why)) {
            return fail(reason, error, "cannot move the folder " + temporary + " aside", why);
        }
        vq::log("SaveFolder: a folder %s stood where saves are written; moved aside as %s", temporary.c_str(),
                kept.c_str());
        return true;
    }
    // ENOENT means that the name has become free in the meantime, which is all that is wanted.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return fail(reason, error, "cannot remove the leftover " + temporary, errno);
    }
    return true;
}

} // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool replaceWhole(const std::string& path, const std::string& data, std::string* reason, int* error) {
    if (inLinkedFolder(path, error)) {
        return fail(reason, error, "the folder of " + path + " is a link", ELOOP);
    }
    const std::string temporary = temporaryPathFor(path);
    if (!clearTemporary(temporary, reason, error)) {
        return false;
    }
    // Exclusive and without following links: whatever appears at the name in
    // between makes this fail rather than be written through.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(reason, error, "cannot create " + temporary, errno);
    }
    // The flush has to come before the rename. Otherwise the new name could reach the disk ahead
    // of the data, and a crash would leave path with incomplete contents.
    const bool written = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // close may overwrite errno, so the code of a failed write or flush is kept first; if only
    // close failed, errno is used below.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int why = written ? errno : writeErrno;
        ::unlink(temporary.c_str());
        return fail(reason, error, "cannot write " + temporary, why);
    }
    // The rename swaps the file in one step and needs both names on one file system, hence the
    // temporary name in the same folder. If it fails, path still has its old contents.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = errno;
        ::unlink(temporary.c_str());
        return fail(reason, error, "cannot replace " + path, why);
    }
    // The rename itself lives in the folder; without this a power cut could undo it.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    setError(error, 0);
    return true;
}

// out is emptied first and filled only for OK. For TOO_LARGE the error stays 0, so callers must go
// by the result and not by the errno.
ReadResult readFile(const std::string& path, size_t maxSize, std::string& out, int* error) {
    out.clear();
    setError(error, 0);
    if (inLinkedFolder(path, error)) {
        return ReadResult::BLOCKED;
    }
    // Non-blocking, so that a FIFO planted at the path cannot stall the game.
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) {
        const int why = errno;
        setError(error, why);
        // ENOTDIR means that a part of the path is a file, so nothing can exist below it; that
        // counts as missing too.
        if (why == ENOENT || why == ENOTDIR) {
            return ReadResult::MISSING;
        }
        return why == EISDIR ? ReadResult::NOT_A_FILE : ReadResult::BLOCKED;
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the type and size belong to the very file
    // that is read.
    if (::fstat(file.fd, &info) != 0) {
        setError(error, errno);
        return ReadResult::BLOCKED;
    }
    if (!S_ISREG(info.st_mode)) {
        return ReadResult::NOT_A_FILE;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        return ReadResult::TOO_LARGE;
    }
    // One byte more than allowed tells a file that grew while it was read.
    std::string data(std::min(static_cast<size_t>(info.st_size), maxSize) + 1, '\0');
    size_t got = 0;
    for (;;) {
        // A full buffer means the file outgrew its reported size. For 100 bytes the buffer is 101:
        // normally 100 arrive and the next read returns 0. If all 101 fill up and maxSize is 1000,
        // it grows to 202 and so on up to 1001, where a full buffer means too large.
        if (got == data.size()) {
            if (got > maxSize) {
                return ReadResult::TOO_LARGE;
            }
            data.resize(std::min(maxSize + 1, got * 2));
        }
        const ssize_t n = ::read(file.fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            setError(error, errno);
            return ReadResult::BLOCKED;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    out = std::move(data);
    return ReadResult::OK;
}

// lstat looks at the name itself, so a link whose target is gone still counts as existing. On
// false, an error of 0 means that nothing is there, another value that it could not be determined.
bool exists(const std::string& path, int* error) {
    if (inLinkedFolder(path, error)) {
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        setError(error, 0);
        return true;
    }
    setError(error, errno == ENOENT || errno == ENOTDIR ? 0 : errno);
    return false;
}

// A link to a folder is not a folder here, so clearTemporary removes the link and leaves its
// target alone.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const std::string& folder, int* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code probe;
    // A link there counts as there: what is read or written through it is refused (inLinkedFolder).
    if (std::filesystem::is_directory(folder, probe)) {
        setError(error, 0);
        return true;
    }
    // Only a generic-category code is certain to be an errno value; otherwise ENOTDIR stands in,
    // also when creation reported no error but no folder is there.
    setError(error, ec && ec.category() == std::generic_category() ? ec.value() : ENOTDIR);
    return false;
}

// AT_EACCESS checks with the effective user, as opening files does. Listing needs the read right,
// and reaching the entries needs the execute right.
bool canList(const std::string& folder) { return ::faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) == 0; }

std::string freeNameBeside(const std::string& path, const std::string& tag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + "." + tag + "-" + stamp;
    std::string name = base;
    // For "a" and the tag "blocking" the name is "a.blocking-" plus the local time to the second;
    // if taken, "-2", "-3" and so on follow.
    for (int i = 2; exists(name); ++i) {
        name = base + "-" + std::to_string(i);
    }
    return name;
}

// Works for files and folders alike, since only the name changes. kept is empty unless the move
// succeeded.
bool moveAside(const std::string& path, const std::string& tag, std::string& kept, int* error) {
    kept.clear();
    if (inLinkedFolder(path, error)) {
        return false;
    }
    kept = freeNameBeside(path, tag);
    if (::rename(path.c_str(), kept.c_str()) != 0) {
        setError(error, errno);
        kept.clear();
        return false;
    }
    setError(error, 0);
    return true;
}

bool copyAside(const std::string& path, const std::string& tag, std::string& kept, int* error) {
    kept.clear();
    std::string bytes;
    int readError = 0;
    // A copy is only asked for of a file that was just read whole; the bound is generous.
    if (readFile(path, static_cast<size_t>(64) * 1024 * 1024, bytes, &readError) != ReadResult::OK) {
        // A file that is too large or not a regular one can leave readError at 0; EINVAL keeps the
        // failure from looking like no error.
        setError(error, readError ? readError : EINVAL);
        return false;
    }
    const std::string name = freeNameBeside(path, tag);
    const Fd copy{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (copy.fd < 0) {
        setError(error, errno);
        return false;
    }
    if (!writeAll(copy.fd, bytes.data(), bytes.size()) || ::fsync(copy.fd) != 0) {
        // errno is stored before unlink can change it, and the partial copy is then removed.
        setError(error, errno);
        ::unlink(name.c_str());
        return false;
    }
    kept = name;
    setError(error, 0);
    return true;
}

} // namespace SaveFolder
