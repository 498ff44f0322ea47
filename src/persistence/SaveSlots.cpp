/*
 * Keeps each save slot as one archive file that holds an info property list, a position and, if
 * there is one, a picture. pack and unpack turn a slot into archive bytes and back without
 * touching the disk; read, write and remove add the file access and act on what stands at the
 * slot's path. write and remove run unpack on the present file too, so the test that decides
 * whether a slot can be shown also decides whether its file may be replaced or deleted, or has to
 * be moved aside. Refusals already logged are remembered per path in one table shared by all
 * SaveSlots objects and guarded by a mutex.
 */
#include "persistence/SaveSlots.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/PictureHeader.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveArchive.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveManager.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

// A slot that cannot be read is read again on every view of its page: why is
// told as a warning once, and again only when the reason changes; the reads
// in between write it to the log file alone.
std::mutex& toldMutex() {
    // Built at the first call, so it is ready whatever order the program's static objects start
    // in.
    static std::mutex mutex;
    return mutex;
}
// Path of a slot file -> the last refusal logged for it. The reference is to the shared map, so
// toldMutex must be held for as long as it is used.
std::map<std::string, std::string>& told() {
    static std::map<std::string, std::string> lines;
    return lines;
}
void tellRefusal(const std::string& path, const std::string& line) {
    bool again = false;
    {
        std::lock_guard<std::mutex> lock(toldMutex());
        // A path not told yet gets an empty entry here, which differs from the line, so the first
        // refusal goes out as a warning.
        std::string& last = told()[path];
        again = last == line;
        last = line;
    }
    // Logged after the lock is released, so other threads do not wait for the log.
    vq::logAt(again ? vq::LogLevel::DEBUG : vq::LogLevel::WARNING, line);
}
// Called once the slot reads well or its file is gone: if the same damage comes back later, it is
// a warning again.
void forgetRefusal(const std::string& path) {
    std::lock_guard<std::mutex> lock(toldMutex());
    told().erase(path);
}

// Callers that do not want the reason pass null.
void setWhy(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
}

// Whole UTF-8 sequences only: the texts are drawn on the screens, and a
// hostile file must not hand the label renderer broken ones.
bool isUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        // char may be signed; without the cast, bytes from 0x80 up would compare as negative and
        // pass for ASCII.
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
        } else if (lead >= 0xe0) {
            // Length 0 marks a byte that cannot start a sequence: 0xf5 and up here, and below 0x80
            // to 0xc1, which are continuation bytes and the leads 0xc0 and 0xc1.
            length = lead <= 0xef ? 3 : 0;
        } else if (lead >= 0xc2) {
            length = 2;
        } else if (lead >= 0x80) {
            length = 0;
        }
        // Has to come before the loop below, which reads up to text[i + length - 1]. In a text of
        // "a", 0xe3, 0x81 the lead at 1 asks for 3 bytes, 1 + 3 is over the size 3, and the text
        // is refused.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The values are not contiguous: the 0 to 9 range that unpack checks first still lets 4 to 8
// through, and this refuses them.
bool isSceneType(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 9; }

// A key of the info: absent reads as the default, a number of the wrong kind
// or out of range makes the slot damaged (it was never written so).
bool readInt(const vq::ValueMap& info, const char* key, int low, int high, int& out, std::string& why) {
    const auto found = info.find(key);
    if (found == info.end()) {
        // out is not touched, so the caller must have put the default there; unpack does so by
        // resetting the whole info.
        return true;
    }
    if (found->second.getType() != vq::Value::Type::INTEGER) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    const int value = found->second.asInt();
    if (value < low || value > high) {
        why = std::string("\"") + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(low) +
              " to " + std::to_string(high);
        return false;
    }
    out = value;
    return true;
}

// A text of the info that breaks its limit is left out with a log line: the
// slot itself still loads.
std::string readText(const vq::ValueMap& info, const char* key, size_t limit) {
    const auto found = info.find(key);
    if (found == info.end()) {
        return {};
    }
    if (found->second.getType() != vq::Value::Type::STRING) {
        vq::logWarning("SaveSlots: \"%s\" is not a text; it is left out", key);
        return {};
    }
    const std::string text = found->second.asString();
    // The limit counts bytes, not characters. pack cuts to the same limits, so length alone does
    // not lose a text that pack wrote.
    if (text.size() > limit || !isUtf8(text)) {
        vq::logWarning("SaveSlots: \"%s\" is longer than %zu bytes or not UTF-8; it is left out", key, limit);
        return {};
    }
    return text;
}

// The picture is shown, so it must be a JPEG of a sane size: anything else is
// dropped before a decoder sees it.
std::string checkedPicture(std::string picture) {
    // An empty picture means the slot has none, so it passes without a warning.
    if (picture.empty()) {
        return picture;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
    const vq::PictureHeader header = vq::PictureHeader::read(bytes, picture.size());
    if (picture.size() > SaveSlots::MAX_PICTURE_SIZE || header.kind != vq::PictureHeader::Kind::JPEG ||
        header.width == 0 || header.height == 0 || header.width > SaveSlots::MAX_PICTURE_SIDE ||
        header.height > SaveSlots::MAX_PICTURE_SIDE) {
        vq::logWarning("SaveSlots: the picture (%zu bytes) is not a JPEG of at most %d x %d pixels and %zu bytes; "
                       "the slot is shown without it",
                       picture.size(), SaveSlots::MAX_PICTURE_SIDE, SaveSlots::MAX_PICTURE_SIDE,
                       SaveSlots::MAX_PICTURE_SIZE);
        return {};
    }
    return picture;
}

} // namespace

SaveSlots::SaveSlots(std::string folder, std::string password)
    : _folder(std::move(folder)), _password(std::move(password)) {}

SaveSlots SaveSlots::forGame() {
    const std::string folder = vq::FileUtils::getInstance()->getWritablePath() + SaveManager::SAVE_FOLDER;
    SaveFolder::makeFolder(folder);
    SaveSlots slots(folder, GameSettings::CRYPT_KEY);
    // Makes write ask SaveManager first whether saving is off in this run.
    slots._followsSavingOff = true;
    return slots;
}

// Slot 3 gives slot-03.sav and slot 12 slot-12.sav. Existing slots are found by these names alone,
// so changing the pattern would make them read as missing.
std::string SaveSlots::fileNameOf(int slot) {
    return slot == QUICK_SLOT ? std::string("slot-quick.sav") : vq::StringUtils::format("slot-%02d.sav", slot);
}

// The two parts are joined as they stand, so _folder must end with its separator.
std::string SaveSlots::pathOf(int slot) const { return _folder + fileNameOf(slot); }

bool SaveSlots::pack(const SaveSlotInfo& info, const std::string& password, std::string& out, std::string* why) {
    // unpack refuses an empty or oversized position, so such a slot is turned down before it is
    // written.
    if (info.position.empty() || info.position.size() > MAX_POSITION_SIZE) {
        setWhy(why, "the position is empty or larger than " + std::to_string(MAX_POSITION_SIZE) + " bytes");
        return false;
    }
    vq::ValueMap dict;
    // Keys and ranges must agree with unpack, which takes Chapter from 0 to 9999 and Route 0 or 1;
    // a number outside its range there makes the whole slot damaged.
    dict["SavedAt"] = info.savedAt;
    dict["Chapter"] = info.chapterNo;
    dict["Route"] = info.route;
    dict["SceneType"] = info.sceneType;
    // Texts are cut to their limits here rather than refused: the save must not fail for a long line.
    auto cut = [](const std::string& text, size_t limit) {
        if (text.size() <= limit) {
            return text;
        }
        size_t end = limit;
        // text[end] is the first byte to be dropped. While it is a continuation byte the cut falls
        // inside a character, so it moves back to that character's lead. With limit 4 and two
        // characters of 3 bytes, end goes from 4 to 3 and one whole character is kept.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
            --end;
        }
        return text.substr(0, end);
    };
    dict["ChapterLabel"] = cut(info.chapterLabel, MAX_LABEL_SIZE);
    dict["Line"] = cut(info.line, MAX_LINE_SIZE);
    std::string text;
    if (!vq::Plist::writeToString(dict, text)) {
        setWhy(why, "the slot's info cannot be written as a property list");
        return false;
    }
    std::vector<SaveArchive::Entry> entries{{INFO_ENTRY, text}, {POSITION_ENTRY, info.position}};
    // Without a picture the entry is left out, which unpack accepts. One over the limit is dropped
    // as well, and the save still succeeds.
    if (!info.picture.empty()) {
        if (info.picture.size() > MAX_PICTURE_SIZE) {
            vq::log("SaveSlots: the picture of %zu bytes is over the %zu of a slot; the slot is saved without it",
                    info.picture.size(), MAX_PICTURE_SIZE);
        } else {
            entries.push_back({PICTURE_ENTRY, info.picture});
        }
    }
    if (!SaveArchive::buildArchive(entries, password, out)) {
        setWhy(why, "the archive cannot be built");
        return false;
    }
    return true;
}

bool SaveSlots::unpack(const std::string& archive, const std::string& password, SaveSlotInfo& out, std::string& why) {
    // Clears what an earlier slot left and sets the defaults for absent keys. On failure out may
    // be partly filled, so callers must not use it.
    out = SaveSlotInfo();
    if (archive.size() > MAX_FILE_SIZE) {
        why = "larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    std::string text;
    if (!SaveArchive::readEntryFromData(archive, INFO_ENTRY, password, false, text, &why)) {
        return false;
    }
    vq::ValueMap info;
    if (text.size() > MAX_INFO_SIZE || !vq::Plist::readData(text.data(), text.size(), info, INFO_ENTRY)) {
        why = "its info is not a property list of at most " + std::to_string(MAX_INFO_SIZE) + " bytes";
        return false;
    }
    // Stops at the first bad key, so why names that one.
    if (!readInt(info, "SavedAt", 0, INT_MAX, out.savedAt, why) || !readInt(info, "Chapter", 0, 9999, out.chapterNo, why) ||
        !readInt(info, "Route", 0, 1, out.route, why) || !readInt(info, "SceneType", 0, 9, out.sceneType, why)) {
        return false;
    }
    if (!isSceneType(out.sceneType)) {
        why = "\"SceneType\" holds " + std::to_string(out.sceneType) + ", no scene type";
        return false;
    }
    if (!SaveArchive::readEntryFromData(archive, POSITION_ENTRY, password, false, out.position, &why)) {
        return false;
    }
    if (out.position.empty() || out.position.size() > MAX_POSITION_SIZE) {
        why = "its position is empty or larger than " + std::to_string(MAX_POSITION_SIZE) + " bytes";
        return false;
    }
    // From here on nothing refuses the slot: a bad text or picture is only left out.
    out.chapterLabel = readText(info, "ChapterLabel", MAX_LABEL_SIZE);
    out.line = readText(info, "Line", MAX_LINE_SIZE);
    std::string picture;
    std::string pictureWhy;
    // pictureWhy is not passed on, since a slot without a picture is a normal one.
    if (SaveArchive::readEntryFromData(archive, PICTURE_ENTRY, password, false, picture, &pictureWhy)) {
        out.picture = checkedPicture(std::move(picture));
    }
    return true;
}

SaveSlots::Slot SaveSlots::read(int slot) const {
    Slot result;
    if (!isValidNumber(slot)) {
        vq::log("SaveSlots: there is no slot %d", slot);
        return result;
    }
    const std::string path = pathOf(slot);
    std::string archive;
    int error = 0;
    switch (SaveFolder::readFile(path, MAX_FILE_SIZE, archive, &error)) {
    case SaveFolder::ReadResult::OK: break;
    // result goes back as it was constructed, and an old refusal of this path no longer counts.
    case SaveFolder::ReadResult::MISSING: forgetRefusal(path); return result;
    case SaveFolder::ReadResult::BLOCKED:
        tellRefusal(path, vq::StringUtils::format("SaveSlots: %s cannot be opened (%s); it is left as it is",
                                                  path.c_str(), std::strerror(error)));
        // Kept apart from DAMAGED because the content is unknown: write and remove leave such a
        // file alone, while a damaged one is moved aside.
        result.state = State::BLOCKED;
        return result;
    case SaveFolder::ReadResult::NOT_A_FILE:
        tellRefusal(path, "SaveSlots: " + path + " is refused: a folder or special file stands there");
        result.state = State::DAMAGED;
        return result;
    case SaveFolder::ReadResult::TOO_LARGE:
        tellRefusal(path, vq::StringUtils::format("SaveSlots: %s is refused: larger than %zu bytes", path.c_str(),
                                                  MAX_FILE_SIZE));
        result.state = State::DAMAGED;
        return result;
    }
    std::string why;
    if (!unpack(archive, _password, result.info, why)) {
        tellRefusal(path, "SaveSlots: " + path + " is refused: " + why);
        // unpack may have filled some fields before it refused; none of them may reach the screen.
        result.info = SaveSlotInfo();
        result.state = State::DAMAGED;
        return result;
    }
    forgetRefusal(path);
    result.state = State::FILLED;
    return result;
}

bool SaveSlots::write(int slot, const SaveSlotInfo& info, std::string* why) const {
    if (!isValidNumber(slot)) {
        setWhy(why, "there is no slot " + std::to_string(slot));
        return false;
    }
    if (_followsSavingOff && SaveManager::getInstance()->isSavingOff()) {
        setWhy(why, "saving is off in this run");
        return false;
    }
    std::string archive;
    // Packed before the disk is touched, so info that cannot be packed leaves the present slot as
    // it was.
    if (!pack(info, _password, archive, why)) {
        return false;
    }
    const std::string path = pathOf(slot);
    // What stands at the name decides what may happen to it: a damaged slot
    // is kept aside, one that cannot be opened is never written over.
    std::string old;
    int error = 0;
    const SaveFolder::ReadResult present = SaveFolder::readFile(path, MAX_FILE_SIZE, old, &error);
    if (present == SaveFolder::ReadResult::BLOCKED) {
        setWhy(why, path + " cannot be opened (" + std::strerror(error) + "), so it is not written over");
        return false;
    }
    SaveSlotInfo probe;
    std::string damage;
    // unpack runs only if the file was read whole. A missing file is not damaged and goes straight
    // to the writing below; probe is thrown away, as only the verdict counts.
    const bool damaged = present == SaveFolder::ReadResult::NOT_A_FILE ||
                         present == SaveFolder::ReadResult::TOO_LARGE ||
                         (present == SaveFolder::ReadResult::OK && !unpack(old, _password, probe, damage));
    if (damaged) {
        std::string kept;
        if (!SaveFolder::moveAside(path, "unreadable", kept, &error)) {
            setWhy(why, path + " is damaged and cannot be kept aside (" + std::strerror(error) +
                            "), so it is not replaced");
            return false;
        }
        vq::logWarning("SaveSlots: %s could not be read; kept as %s before the new slot takes its place",
                       path.c_str(), kept.c_str());
    }
    std::string reason;
    // If this fails after a damaged file was moved aside, the old content is under the kept name,
    // not at path.
    if (!SaveFolder::replaceWhole(path, archive, &reason, &error)) {
        setWhy(why, reason);
        return false;
    }
    return true;
}

bool SaveSlots::remove(int slot, std::string* why) const {
    if (!isValidNumber(slot)) {
        setWhy(why, "there is no slot " + std::to_string(slot));
        return false;
    }
    const std::string path = pathOf(slot);
    std::string old;
    int error = 0;
    switch (SaveFolder::readFile(path, MAX_FILE_SIZE, old, &error)) {
    // Nothing to remove counts as success, so removing a slot twice is no error.
    case SaveFolder::ReadResult::MISSING: return true;
    case SaveFolder::ReadResult::BLOCKED:
        setWhy(why, path + " cannot be opened (" + std::strerror(error) + "), so it is left as it is");
        return false;
    case SaveFolder::ReadResult::OK: {
        SaveSlotInfo probe;
        std::string damage;
        // Only a file that unpacks as a slot is deleted; the other cases leave the switch and are
        // moved aside.
        if (unpack(old, _password, probe, damage)) {
            if (!vq::FileUtils::removeFile(path)) {
                setWhy(why, path + " cannot be removed");
                return false;
            }
            return true;
        }
        break;
    }
    case SaveFolder::ReadResult::NOT_A_FILE:
    case SaveFolder::ReadResult::TOO_LARGE: break;
    }
    std::string kept;
    if (!SaveFolder::moveAside(path, "unreadable", kept, &error)) {
        setWhy(why, path + " cannot be kept aside: " + std::strerror(error));
        return false;
    }
    vq::logWarning("SaveSlots: %s could not be read; kept as %s rather than deleted", path.c_str(), kept.c_str());
    // The slot's name is free again, which is what the caller asked for, so keeping the file aside
    // counts as removed.
    return true;
}
