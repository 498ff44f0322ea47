#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The archive operations of the saves: standard ZIP files whose entries are
// deflated and protected with the traditional PKWARE encryption, readable by
// common ZIP tools given the password. Everything is built and unpacked in
// memory; files on disk are only ever replaced whole.
class SaveArchive {
public:
    // No save comes near this; a larger entry is refused before anything is allocated.
    static constexpr size_t MAX_ENTRY_SIZE = 8u * 1024u * 1024u;
    // Bound of the archive file itself (the entry, its headers and the directory).
    static constexpr size_t MAX_ARCHIVE_SIZE = MAX_ENTRY_SIZE + 64u * 1024u;
    // A save has one entry; an archive listing more than this many is refused unread.
    static constexpr unsigned long long MAX_ENTRIES = 64;

    struct Entry {
        std::string name; // stored as given, without a folder
        std::string data;
    };

    // Builds a ZIP archive in memory. Each entry is deflated at the default
    // level with the local time as its date, no extra fields, comments or
    // attributes; a non-empty password encrypts it, the check value of the
    // encryption header coming from the entry's CRC-32.
    static bool buildArchive(const std::vector<Entry>& entries, const std::string& password, std::string& out);

    // buildArchive, then replaces archivePath atomically (writeFileAtomically).
    // Logs nothing: what failed goes to `reason`, its errno (0 if none) to `error`.
    static bool writeArchive(const std::vector<Entry>& entries, const std::string& archivePath,
                             const std::string& password, std::string* reason = nullptr, int* error = nullptr);

    // Packs files from disk, each under its name without the folder. A file
    // that cannot be read is left out (and logged) and the others are still
    // written; the result is then false. With none readable nothing is
    // written (the old archive stays). False too when writing fails.
    static bool createArchive(const std::vector<std::string>& filePaths, const std::string& archivePath,
                              const std::string& password);

    // Unpacks the entry with exactly that name (case-sensitive); other
    // entries are ignored, up to MAX_ENTRIES of them. With onlyEntry the
    // archive must hold that one entry and nothing else. The path is used as
    // it stands, never looked up through the search paths.
    // Refused (false, `out` empty, the reason in `reason`) when the path is
    // empty, the file is missing, larger than MAX_ARCHIVE_SIZE or not a ZIP
    // archive, the entry is missing, claims more than MAX_ENTRY_SIZE, uses an
    // unknown method, does not inflate, or its CRC-32 does not match (which
    // is how a wrong password shows).
    static bool readEntry(const std::string& archivePath, const std::string& entryName,
                          const std::string& password, bool onlyEntry, std::string& out,
                          std::string* reason = nullptr);
    // The same on archive bytes held in memory.
    static bool readEntryFromData(const std::string& archive, const std::string& entryName,
                                  const std::string& password, bool onlyEntry, std::string& out,
                                  std::string* reason = nullptr);

    // Writes the data to a temporary file in the same folder, flushes it to
    // disk, renames it over path and flushes the folder, so that after a
    // crash at any moment path holds either its old or its new contents
    // (SaveFolder::replaceWhole: the temporary file is always made new).
    static bool writeFileAtomically(const std::string& path, const std::string& data, std::string* reason = nullptr,
                                    int* error = nullptr);
    // The temporary file writeFileAtomically uses for path.
    static std::string temporaryPathFor(const std::string& path);
};
