/*
 * Turns file names into full paths by trying a list of folders in order, and reads, writes and
 * manages files on disk. The settings (root, search paths, overlay, resolutions) and the cache of
 * found paths share one mutex. A change to the settings that steer the lookup also clears the
 * cache, since its entries were built from the old ones. A read goes through the lookup first and
 * touches the disk contents only after the lock is released. Writes and folder operations take the
 * path as given and skip the lookup.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vq {

namespace {
FileUtils* instance = nullptr;

// An empty path stays empty instead of becoming "/", which would name the file system's root;
// setWritablePath relies on this to restore the default.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// The error_code form reports a missing or unreachable path as false instead of throwing.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Takes the size by seeking to the end, then reads everything in one go. An empty file is a
// success with an empty result, so callers must use the return value to tell it from a failure,
// which also leaves out empty.
template <typename Container>
bool readWholeFile(const std::string& path, Container& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // tellg gives -1 when the stream cannot be positioned, hence the signed type and the check
    // before the cast to size_t.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

// Through a temporary and a rename: a link planted at the name is replaced, never written through.
template <typename Container>
bool writeWholeFile(const Container& data, const std::string& path) {
    return NoFollowFile::writeWhole(path, data.data(), data.size());
}
} // namespace

FileUtils* FileUtils::getInstance() {
    if (!instance) {
        instance = new FileUtils();
    }
    return instance;
}

void FileUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// Until a root is set, names are looked up from the working folder at the time of construction.
FileUtils::FileUtils() {
    std::error_code ec;
    _rootPath = withSlash(fs::current_path(ec).string());
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::error_code ec;
    // An empty path means the working folder. Fixing the root as absolute keeps later lookups
    // independent of changes of that folder: "../assets" given in /w/bin becomes /w/assets/.
    const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    _rootPath = withSlash((ec ? fs::path(path) : absolute.lexically_normal()).string());
    _fullPathCache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _rootPath;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const std::string& p : paths) {
        // Relative paths are stored as given and joined to the root only at use, so they follow a
        // later change of root.
        _searchPaths.push_back(withSlash(p));
    }
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string normalised = withSlash(path);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), normalised);
    } else {
        _searchPaths.push_back(normalised);
    }
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The overlay folder is not part of this list, although the lookup tries it first.
    std::vector<std::string> all{_rootPath};
    for (const std::string& p : _searchPaths) {
        all.push_back(isAbsolutePath(p) ? p : _rootPath + p);
    }
    return all;
}

void FileUtils::setOverlayPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _overlayPath = path.empty() ? "" : withSlash(path);
    _fullPathCache.clear();
}

std::string FileUtils::getOverlayPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _overlayPath;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resolutions.clear();
    for (const std::string& r : order) {
        // An empty entry would only repeat the search folder itself, which the lookup tries last
        // anyway.
        if (!r.empty()) {
            _resolutions.push_back(withSlash(r));
        }
    }
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resolutions;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The caller must hold _mutex. It is not recursive, so nothing called from here may lock it again,
// the public getters included.
std::string FileUtils::lookupLocked(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : "";
    }
    // Only hits are cached: a file that was missing is searched for again each time, but a cached
    // path is returned without checking the disk.
    if (auto it = _fullPathCache.find(filename); it != _fullPathCache.end()) {
        return it->second;
    }
    // With root /a/, overlay ja/, search path ui/ and resolution hd/, the name b.png is tried as
    // /a/ja/hd/b.png, /a/ja/b.png, /a/ja/ui/hd/b.png, /a/ja/ui/b.png, and then in the same order
    // without ja/.
    std::vector<std::string> paths;
    if (!_overlayPath.empty()) {
        const std::string overlay = isAbsolutePath(_overlayPath) ? _overlayPath : _rootPath + _overlayPath;
        paths.push_back(overlay);
        for (const std::string& p : _searchPaths) {
            // An absolute search path lies outside the root's layout, so it has no mirror in the
            // overlay.
            if (!isAbsolutePath(p)) {
                paths.push_back(overlay + p);
            }
        }
    }
    paths.push_back(_rootPath);
    for (const std::string& p : _searchPaths) {
        paths.push_back(isAbsolutePath(p) ? p : _rootPath + p);
    }
    for (const std::string& searchPath : paths) {
        for (const std::string& resolution : _resolutions) {
            std::string candidate = searchPath + resolution + filename;
            if (isRegularFile(candidate)) {
                _fullPathCache.emplace(filename, candidate);
                return candidate;
            }
        }
        std::string candidate = searchPath + filename;
        if (isRegularFile(candidate)) {
            _fullPathCache.emplace(filename, candidate);
            return candidate;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return lookupLocked(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

// The lock covers only the lookup, so a long read on one thread does not hold up lookups on
// another.
bool FileUtils::getContents(const std::string& filename, std::string& out) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        out.clear();
        return false;
    }
    return readWholeFile(path, out);
}

bool FileUtils::getContents(const std::string& filename, std::vector<uint8_t>& out) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        out.clear();
        return false;
    }
    return readWholeFile(path, out);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    getContents(filename, out);
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> out;
    getContents(filename, out);
    return out;
}

// Works on a copy of the setting, so the environment lookup, the folder creation and the log call
// all run without the lock.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        path = _writablePath;
    }
    if (path.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is unset, empty or relative is passed over, which keeps the default path
        // absolute.
        if (xdg && *xdg == '/') {
            path = withSlash(xdg) + "velquor/";
        } else if (home && *home == '/') {
            path = withSlash(home) + ".local/share/velquor/";
        } else {
            path = "/tmp/velquor/";
        }
    }
    // A failure here does not change the result: the path is returned all the same, and the caller
    // notices when its write fails.
    if (!isDirectoryExist(path) && !createDirectory(path)) {
        bool firstTime = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Asked for before every save: said once per folder.
            firstTime = _unmakeableWritablePath != path;
            _unmakeableWritablePath = path;
        }
        // Outside the lock: a log sink may well ask for the writable folder itself.
        if (firstTime) {
            logWarning("FileUtils: cannot create the writable folder %s", path.c_str());
        }
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Made absolute once, here: a relative name would otherwise mean one
    // folder to the writer (the working folder) and another to a reader.
    std::string absolute = path;
    if (!path.empty() && !isAbsolutePath(path)) {
        std::error_code ec;
        const fs::path full = fs::absolute(fs::path(path), ec);
        if (!ec) {
            absolute = full.lexically_normal().string();
        }
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(absolute);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeWholeFile(data, fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeWholeFile(data, fullPath);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// create_directories returns false for a folder that already exists, so its result is ignored and
// the folder itself is checked.
bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectoryExist(path);
}

// False also when there was nothing to remove.
bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

// Unlike removeFile, a folder that was never there counts as success: remove_all reports no error
// for it.
bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec && !isDirectoryExist(path);
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    return std::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

// -1 stands for an error such as a missing file, which keeps it apart from 0 for an empty one.
long long FileUtils::getFileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

// Subfolders are listed too. The iterator's order is unspecified, so sorting makes the result
// repeatable; it compares characters, which puts "10" before "2". A folder that cannot be opened
// gives an empty list.
std::vector<std::string> FileUtils::listFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _fullPathCache.clear();
}

} // namespace vq
