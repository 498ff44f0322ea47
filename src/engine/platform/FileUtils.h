#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vq {

// All file access of the engine and the game goes through here, so that tests
// can point it at fixture folders.
//
// Lookup of a relative name: for each search path in order (the root path is
// always first), for each resolution folder in order and then the search path
// itself, the first existing file wins. Relative search paths are taken from
// the root path. An absolute name is used as it stands. An overlay folder
// (the pictures of the language shown) is looked in before all of them: for
// each search path below the root, the same path inside the overlay first, so
// a translated picture needs no other name than its original.
//
// Thread-safe: the loading thread reads files while the main thread runs.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The engine's own root (the assets folder); always the first search path.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // Replaces the search paths after the root path.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // The full list, the root path first, each ending with '/'.
    std::vector<std::string> getSearchPaths() const;
    // The folder, relative to the root (or absolute), whose mirror of the root
    // and the relative search paths wins over them; "" for none.
    void setOverlayPath(const std::string& path);
    std::string getOverlayPath() const;

    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    std::vector<std::string> getSearchResolutionsOrder() const;

    // The first hit of the lookup rule, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // Contents of a file found by the lookup rule (or an absolute path).
    // False (and an empty result) when the file is missing or unreadable.
    bool getContents(const std::string& filename, std::string& out) const;
    bool getContents(const std::string& filename, std::vector<uint8_t>& out) const;
    // Convenience forms: "" / empty when missing.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // The folder the game may write to, an absolute path ending with '/'. On
    // Linux $XDG_DATA_HOME/velquor/, by default ~/.local/share/velquor/.
    // Created on first use.
    std::string getWritablePath() const;
    // A relative path is taken from the working folder at the time of the
    // call and kept absolute; "" goes back to the default.
    void setWritablePath(const std::string& path);

    // Writing takes full paths; the folder must exist.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    static bool isDirectoryExist(const std::string& path);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool createDirectory(const std::string& path);
    static bool removeFile(const std::string& path);
    static bool removeDirectory(const std::string& path);
    // Replaces newPath if it exists (atomic on one file system).
    static bool renameFile(const std::string& oldPath, const std::string& newPath);
    static long long getFileSize(const std::string& path);
    // Names (not paths) of the entries of a folder, sorted.
    static std::vector<std::string> listFiles(const std::string& directory);

    // Forgets cached lookups (after files were added or removed below a search path).
    void purgeCachedEntries();

private:
    FileUtils();
    std::string lookupLocked(const std::string& filename) const;

    mutable std::mutex _mutex;
    std::string _rootPath;
    std::vector<std::string> _searchPaths; // after the root, normalised
    std::string _overlayPath;              // "" or normalised, before everything
    std::vector<std::string> _resolutions;
    std::string _writablePath;
    mutable std::string _unmakeableWritablePath; // the one already reported
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

} // namespace vq
