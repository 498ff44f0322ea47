/*
 * Packs named byte strings into a ZIP archive and reads single entries back, with minizip working
 * on memory through the callbacks below. On the way out an entry is deflated, encrypted when there
 * is a password, and handed to minizip as raw bytes; on the way in the same steps run backwards
 * and end with the CRC check. Minizip thus handles only the container, while compression and
 * encryption happen here. Files are read and replaced through SaveFolder, and a failed build or
 * read leaves the output string empty.
 */
#include "persistence/SaveArchive.h"

#include "engine/base/Log.h"
#include "persistence/SaveFolder.h"
#include "persistence/ZipCipher.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <ctime>

#ifndef DEF_MEM_LEVEL
// 8 is zlib's default memory level, used when no included header defines the name.
#define DEF_MEM_LEVEL 8
#endif

namespace {

// A seekable byte stream over memory for minizip's file functions, so that
// neither the archive nor its entry passes through a file in the clear.
struct MemoryStream {
    // Set for writing, null for reading. The stream owns neither this string nor data, so both
    // must outlive it.
    std::string* sink = nullptr; // writing
    const char* data = nullptr;  // reading
    size_t size = 0;
    // One position serves reading, writing and seeking.
    size_t pos = 0;
    bool error = false;

    // Taken from the sink each time, since that grows with the writes.
    size_t length() const { return sink ? sink->size() : size; }
};

// The opaque pointer is the MemoryStream itself, so the name given to minizip ("memory") plays no
// part.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int) { return opaque; }

// A read near the end gives fewer bytes than asked, and at the end 0: with 100 bytes and pos 90,
// asking for 20 returns 10.
uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    const size_t length = s->length();
    const size_t n = s->pos >= length ? 0 : std::min<size_t>(size, length - s->pos);
    if (n > 0) {
        std::memcpy(buf, (s->sink ? s->sink->data() : s->data) + s->pos, n);
        s->pos += n;
    }
    return static_cast<uLong>(n);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    if (!s->sink) {
        s->error = true;
        return 0;
    }
    // Grows the sink only when the write passes its end. Minizip goes back to fill in sizes and
    // CRC in an entry's header, and such a write must replace bytes without cutting off what
    // follows.
    if (s->pos + size > s->sink->size()) {
        s->sink->resize(s->pos + size);
    }
    std::memcpy(s->sink->data() + s->pos, buf, size);
    s->pos += size;
    return size;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

// Offsets are unsigned, so a seek can only go forward from its base. With 100 bytes and base 60,
// offset 40 reaches the end and is allowed, 41 is refused; from the end only offset 0 passes. The
// test subtracts because base + offset could wrap around.
long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    const size_t length = s->length();
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = length; break;
    default: return -1;
    }
    // Offsets come from the archive itself: anything past the end is refused.
    if (offset > length || base > length - offset) {
        return -1;
    }
    s->pos = static_cast<size_t>(base + offset);
    return 0;
}

// Nothing to release: the stream belongs to the function that opened the archive.
int ZCALLBACK memoryClose(voidpf, voidpf) { return 0; }

int ZCALLBACK memoryError(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->error ? 1 : 0; }

// The table keeps a pointer to the stream, so the stream must live until the ZIP handle is closed.
zlib_filefunc64_def memoryFunctions(MemoryStream* stream) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    functions.opaque = stream;
    return functions;
}

tm_zip localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    tm_zip date{};
    date.tm_sec = static_cast<uInt>(local.tm_sec);
    date.tm_min = static_cast<uInt>(local.tm_min);
    date.tm_hour = static_cast<uInt>(local.tm_hour);
    date.tm_mday = static_cast<uInt>(local.tm_mday);
    date.tm_mon = static_cast<uInt>(local.tm_mon);
    // std::tm counts years from 1900, while the full year is given here: 125 becomes 2025. Months
    // count from 0 in both structures.
    date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return date;
}

// Bits 0, 3 and 6 of the general purpose flags in a ZIP entry header.
constexpr uLong kEncryptedFlag = 0x1;
constexpr uLong kDataDescriptorFlag = 0x8;
constexpr uLong kStrongEncryptionFlag = 0x40;

bool deflateRaw(const std::string& in, std::string& out) {
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and trailer, the form
    // ZIP entries hold.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete; the string is cut to the real length afterwards.
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

// Inflates into exactly `size` bytes: a stream that ends early or runs on is refused.
bool inflateRaw(const char* in, size_t inSize, size_t size, std::string& out) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    out.assign(size, '\0');
    char spare = 0;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = static_cast<uInt>(inSize);
    z.next_out = reinterpret_cast<Bytef*>(size ? out.data() : &spare);
    z.avail_out = static_cast<uInt>(size);
    int result = inflate(&z, Z_FINISH);
    if (result == Z_BUF_ERROR && z.avail_out == 0) {
        // Full: one more byte tells a stream that ends here from one that runs on.
        z.next_out = reinterpret_cast<Bytef*>(&spare);
        z.avail_out = 1;
        result = inflate(&z, Z_FINISH);
        if (z.avail_out == 0) {
            result = Z_DATA_ERROR;
        }
    }
    // Both tests are needed. For size 10, a stream of 7 bytes ends properly but total_out is 7;
    // one of 11 puts its last byte into spare and has been turned into Z_DATA_ERROR above.
    const bool ok = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if (!ok) {
        out.clear();
    }
    return ok;
}

// Returns false so that a caller can note the reason and leave in one statement; reason may be
// null.
bool refuse(std::string* reason, std::string text) {
    if (reason) {
        *reason = std::move(text);
    }
    return false;
}

} // namespace

// An empty password leaves the entries unencrypted. One entry that fails spoils the whole archive,
// and out is then emptied.
bool SaveArchive::buildArchive(const std::vector<Entry>& entries, const std::string& password, std::string& out) {
    out.clear();
    MemoryStream stream;
    stream.sink = &out;
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip) {
        vq::logWarning("SaveArchive: cannot start an archive");
        return false;
    }
    bool ok = true;
    for (const Entry& entry : entries) {
        std::string stored;
        // The size is tested first, because deflateRaw narrows lengths to zlib's uInt.
        if (entry.data.size() > MAX_ENTRY_SIZE || !deflateRaw(entry.data, stored)) {
            vq::logWarning("SaveArchive: cannot compress the entry %s", entry.name.c_str());
            ok = false;
            break;
        }
        const auto* bytes = reinterpret_cast<const Bytef*>(entry.data.data());
        // The CRC covers the plain data, before deflating and encrypting, because the reader
        // checks it after undoing both.
        const uLong crc = crc32_z(crc32_z(0, nullptr, 0), bytes, entry.data.size());
        const bool encrypted = !password.empty();
        if (encrypted) {
            ZipCipher cipher(password);
            // The CRC's top byte goes into the header as the check byte for the password: a CRC of
            // 0x12345678 gives 0x12. The header must be made before the data is encrypted, since
            // the cipher's keys move on with every byte and the reader takes header and data in
            // that order.
            std::string header = cipher.makeHeader(static_cast<uint8_t>(crc >> 24));
            cipher.encrypt(stored.data(), stored.size());
            // The header becomes part of the stored bytes, so the entry's compressed size includes
            // it.
            stored.insert(0, header);
        }
        zip_fileinfo info{};
        info.tmz_date = localDate();
        // Written raw: the entry is already deflated (and encrypted) above, so the
        // container only records it; bit 0 of the flags marks the encryption.
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, 0, encrypted ? 1u : 0u, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, stored.data(), static_cast<unsigned>(stored.size())) != ZIP_OK ||
            zipCloseFileInZipRaw64(zip, entry.data.size(), crc) != ZIP_OK) {
            vq::logWarning("SaveArchive: cannot pack the entry %s", entry.name.c_str());
            ok = false;
            break;
        }
    }
    // Runs after a failed entry too, since it frees the handle. It also writes the central
    // directory, without which the archive cannot be opened, so its failure counts as well.
    if (zipClose(zip, nullptr) != ZIP_OK || stream.error) {
        ok = false;
    }
    if (!ok) {
        out.clear();
    }
    return ok;
}

// The archive is built completely in memory before the file is touched, so a failed build leaves
// the old file as it was. In that case error is 0, as no file operation took place.
bool SaveArchive::writeArchive(const std::vector<Entry>& entries, const std::string& archivePath,
                               const std::string& password, std::string* reason, int* error) {
    std::string archive;
    if (!buildArchive(entries, password, archive)) {
        if (reason) {
            *reason = "the archive could not be built";
        }
        if (error) {
            *error = 0;
        }
        return false;
    }
    return SaveFolder::replaceWhole(archivePath, archive, reason, error);
}

// True only when every file was packed and the archive written. If one of three files cannot be
// read, the archive is still written with the other two, but the result is false.
bool SaveArchive::createArchive(const std::vector<std::string>& filePaths, const std::string& archivePath,
                                const std::string& password) {
    std::vector<Entry> entries;
    bool allRead = true;
    for (const std::string& path : filePaths) {
        Entry entry;
        if (SaveFolder::readFile(path, MAX_ENTRY_SIZE, entry.data) != SaveFolder::ReadResult::OK) {
            vq::logWarning("SaveArchive: cannot read %s; it is left out of %s", path.c_str(), archivePath.c_str());
            allRead = false;
            continue;
        }
        // Entries carry the bare file name: "a/b/save.dat" is stored as "save.dat", and a path
        // without a slash is kept whole.
        const size_t slash = path.find_last_of('/');
        entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
        entries.push_back(std::move(entry));
    }
    // With nothing to pack, the old archive is worth more than an empty one.
    if (entries.empty()) {
        return false;
    }
    std::string reason;
    if (!writeArchive(entries, archivePath, password, &reason)) {
        vq::log("SaveArchive: %s was not written: %s", archivePath.c_str(), reason.c_str());
        return false;
    }
    return allRead;
}

bool SaveArchive::readEntry(const std::string& archivePath, const std::string& entryName,
                            const std::string& password, bool onlyEntry, std::string& out, std::string* reason) {
    out.clear();
    if (archivePath.empty()) {
        return refuse(reason, "no archive path");
    }
    std::string archive;
    switch (SaveFolder::readFile(archivePath, MAX_ARCHIVE_SIZE, archive)) {
    case SaveFolder::ReadResult::OK: break;
    case SaveFolder::ReadResult::MISSING: return refuse(reason, "the archive does not exist");
    case SaveFolder::ReadResult::BLOCKED: return refuse(reason, "the archive cannot be read");
    case SaveFolder::ReadResult::NOT_A_FILE: return refuse(reason, "a folder or special file, not an archive");
    case SaveFolder::ReadResult::TOO_LARGE: return refuse(reason, "the archive is more than a save can be");
    }
    return readEntryFromData(archive, entryName, password, onlyEntry, out, reason);
}

// The sizes an entry claims are tested before any buffer is made from them, and out is filled only
// after the last check has passed.
bool SaveArchive::readEntryFromData(const std::string& archive, const std::string& entryName,
                                    const std::string& password, bool onlyEntry, std::string& out,
                                    std::string* reason) {
    out.clear();
    MemoryStream stream;
    stream.data = archive.data();
    stream.size = archive.size();
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip) {
        return refuse(reason, "not a ZIP archive");
    }
    // Closes the archive on every return below. It is declared after stream and functions and so
    // is destroyed before them, while minizip can still use both.
    struct Closer {
        unzFile zip;
        ~Closer() { unzClose(zip); }
    } closer{zip};

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        return refuse(reason, "a damaged archive directory");
    }
    if (onlyEntry && global.number_entry != 1) {
        return refuse(reason, "the archive holds " + std::to_string(global.number_entry) + " entries, not one");
    }
    if (global.number_entry > MAX_ENTRIES) {
        return refuse(reason, "the archive holds " + std::to_string(global.number_entry) + " entries, more than " +
                                  std::to_string(MAX_ENTRIES));
    }
    // The 1 asks for a comparison that heeds upper and lower case.
    if (unzLocateFile(zip, entryName.c_str(), 1) != UNZ_OK) {
        return refuse(reason, "no entry named " + entryName);
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return refuse(reason, "a damaged entry header");
    }
    if (info.uncompressed_size > MAX_ENTRY_SIZE) {
        return refuse(reason, "the entry claims " + std::to_string(info.uncompressed_size) +
                                  " bytes, more than a save can be");
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        return refuse(reason, "an unknown compression method " + std::to_string(info.compression_method));
    }
    if (info.flag & kStrongEncryptionFlag) {
        return refuse(reason, "an unknown kind of encryption");
    }
    // Keeps the buffer made below from being larger than the archive itself.
    if (info.compressed_size > archive.size()) {
        return refuse(reason, "the entry claims more bytes than the archive holds");
    }
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw: minizip hands out the bytes as stored, and decrypting and
    // inflating are left to the code below.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
        return refuse(reason, "the entry cannot be opened");
    }
    std::string stored(static_cast<size_t>(info.compressed_size), '\0');
    size_t got = 0;
    int n = 0;
    // A read may return less than asked, so it repeats until the buffer is full; 0 means the data
    // ended early and a negative value is an error. An entry of no bytes skips the loop with n
    // still 0.
    while (got < stored.size() &&
           (n = unzReadCurrentFile(zip, stored.data() + got, static_cast<unsigned>(stored.size() - got))) > 0) {
        got += static_cast<size_t>(n);
    }
    unzCloseCurrentFile(zip);
    if (n < 0 || got != stored.size()) {
        return refuse(reason, "the entry is cut short");
    }

    // Stays 0 for a plain entry; for an encrypted one it skips the header, which is not part of
    // the data.
    size_t offset = 0;
    if (info.flag & kEncryptedFlag) {
        if (password.empty()) {
            return refuse(reason, "the entry is encrypted and no password was given");
        }
        if (stored.size() < ZipCipher::HEADER_SIZE) {
            return refuse(reason, "the entry is cut short");
        }
        ZipCipher cipher(password);
        // With a trailing data descriptor the check byte comes from the time, otherwise from the CRC.
        const auto expected = static_cast<uint8_t>((info.flag & kDataDescriptorFlag) ? (info.dosDate >> 8) & 0xffu
                                                                                      : (info.crc >> 24) & 0xffu);
        // One byte is a weak test: about one wrong password in 256 passes it, and the size and CRC
        // checks further down catch those. Reading the header also brings the keys to the state
        // that decrypt needs.
        if (cipher.readHeader(stored.data()) != expected) {
            return refuse(reason, "the entry is for another password (or damaged)");
        }
        offset = ZipCipher::HEADER_SIZE;
        cipher.decrypt(stored.data() + offset, stored.size() - offset);
    }

    std::string data;
    if (info.compression_method == 0) {
        // An uncompressed entry must have exactly its claimed size once the encryption header is
        // taken off.
        if (stored.size() - offset != info.uncompressed_size) {
            return refuse(reason, "the stored entry does not have its size");
        }
        data = stored.substr(offset);
    } else if (!inflateRaw(stored.data() + offset, stored.size() - offset,
                           static_cast<size_t>(info.uncompressed_size), data)) {
        return refuse(reason, "the entry does not inflate to its size (damaged, or another password)");
    }
    // Computed over the final plain data, as in buildArchive, so it covers decrypting and
    // inflating together.
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), data.size());
    if (crc != info.crc) {
        return refuse(reason, "the entry fails its CRC check (damaged, or another password)");
    }
    out = std::move(data);
    return true;
}

std::string SaveArchive::temporaryPathFor(const std::string& path) { return SaveFolder::temporaryPathFor(path); }

// Goes through the same SaveFolder call as writeArchive, so plain files and archives are replaced
// in the same way.
bool SaveArchive::writeFileAtomically(const std::string& path, const std::string& data, std::string* reason,
                                      int* error) {
    return SaveFolder::replaceWhole(path, data, reason, error);
}
