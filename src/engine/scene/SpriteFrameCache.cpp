/*
 * Keeps a shared table of sprite frames by name, filled from property list sheets, single picture
 * files and frames handed in by callers. A sheet is located, parsed and checked against its
 * picture before insertSheet() puts its frames in the table; off the main thread, that last step
 * is passed to the main thread. _mutex guards the tables, while file reading and decoding happen
 * outside it. Each entry records the sheet or file it came from, which lets followFileLookup()
 * read it again once the file lookup gives another path. Sprites then pick up the new frames
 * through Sprite::refreshPictures().
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <charconv>
#include <memory>

namespace vq {

SpriteFrameCache* SpriteFrameCache::_instance = nullptr;

namespace {

// Guards the instance pointer. It cannot be the cache's own _mutex, which exists only while an
// instance does. As a function-local static it is constructed on first use, even when that happens
// during static initialisation.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Reads numbers separated by commas inside nested braces: "{{1,2},{3,4}}" or
// "{5, 6}". Exactly `count` numbers, nothing else but braces and blanks.
bool parseNumbers(const std::string& text, float* out, int count) {
    // For "{{1,2},{3,4}}" the depth runs 1, 2, 1, 2, 1, 0 and four numbers are found. Only balance
    // and count are checked, so "{1,2,3,4}" passes for four numbers as well. After a failure, out
    // may already hold some of the values.
    int found = 0;
    int depth = 0;
    bool expectNumber = true;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\t') {
            ++p;
        } else if (c == '{') {
            ++depth;
            ++p;
        } else if (c == '}') {
            if (--depth < 0) {
                return false;
            }
            ++p;
        } else if (c == ',') {
            // A comma must follow a number, so "{,1}" and "{1,,2}" fail here, and "{1,}" fails in
            // the final check.
            if (expectNumber) {
                return false;
            }
            expectNumber = true;
            ++p;
        } else {
            // The count test comes before the write, so out is not written past its end. The
            // expectNumber test refuses two numbers without a comma, as in "{1 2}".
            if (!expectNumber || found == count || depth == 0) {
                return false;
            }
            float value = 0;
            // from_chars ignores the locale, so the decimal separator is a point on every system.
            auto [next, ec] = std::from_chars(p, end, value);
            if (ec != std::errc() || next == p) {
                return false;
            }
            out[found++] = value;
            expectNumber = false;
            p = next;
        }
    }
    return depth == 0 && found == count && !expectNumber;
}

// Keeps the trailing slash so that a file name can be appended directly: "a/b/c.plist" gives
// "a/b/", and a bare "c.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot inside a folder name is not an extension: "v1.2/hero" becomes "v1.2/hero.png", not
    // "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ext;
    }
    return path.substr(0, dot) + ext;
}

// The sheet's picture: beside the sheet first, then through the search paths.
std::string locatePicture(const std::string& name, const std::string& plistPath) {
    // An absolute name skips the folder of the sheet. Callers take an empty result to mean that
    // the picture was not found.
    FileUtils* files = FileUtils::getInstance();
    if (!FileUtils::isAbsolutePath(name)) {
        const std::string beside = folderOf(plistPath) + name;
        if (files->isFileExist(beside)) {
            return beside;
        }
    }
    return files->fullPathForFilename(name);
}

// Only the right and bottom edges need checking, because parseSheet() has already refused negative
// origins. Touching the edge is allowed: x 96 with width 32 fits a picture 128 wide.
bool framesFit(const SpriteFrameCache::Sheet& sheet, int width, int height, const std::string& plist) {
    for (const auto& frame : sheet.frames) {
        if (frame.rect.getMaxX() > static_cast<float>(width) || frame.rect.getMaxY() > static_cast<float>(height)) {
            log("sprite sheet %s refused: frame %s (%g, %g, %g, %g) lies outside its %dx%d picture", plist.c_str(),
                frame.name.c_str(), frame.rect.origin.x, frame.rect.origin.y, frame.rect.size.width,
                frame.rect.size.height, width, height);
            return false;
        }
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!_instance) {
        _instance = new SpriteFrameCache();
    }
    return _instance;
}

// Drops the table together with its references to the frames. A later getInstance() starts with an
// empty cache in which no sheet counts as loaded.
void SpriteFrameCache::deleteInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete _instance;
    _instance = nullptr;
}

// Turns the text of a sheet into frames and a picture path without touching the cache's tables.
// The first bad frame refuses the whole sheet; out may then be partly filled, so it is meant to be
// used only after a true result.
bool SpriteFrameCache::parseSheet(const std::string& document, const std::string& plistPath, Sheet& out) {
    out = Sheet();
    ValueMap root;
    if (!Plist::readString(document, root, plistPath)) {
        log("sprite sheet %s refused: not a property list", plistPath.c_str());
        return false;
    }
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::MAP) {
        log("sprite sheet %s refused: no \"frames\" dictionary", plistPath.c_str());
        return false;
    }
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        if (name.empty() || value.getType() != Value::Type::MAP) {
            log("sprite sheet %s refused: frame \"%s\" is not a dictionary", plistPath.c_str(), name.c_str());
            return false;
        }
        const ValueMap& entry = value.asValueMap();
        SheetFrame frame;
        frame.name = name;
        float r[4];
        auto rectIt = entry.find("frame");
        // The order of the tests matters: r is uninitialised until parseNumbers() has succeeded,
        // and the range checks read it only after that.
        if (rectIt == entry.end() || rectIt->second.getType() != Value::Type::STRING ||
            !parseNumbers(rectIt->second.asString(), r, 4) || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0) {
            log("sprite sheet %s refused: frame \"%s\" needs \"frame\" as \"{{x,y},{w,h}}\" with a positive size",
                plistPath.c_str(), name.c_str());
            return false;
        }
        frame.rect = Rect(r[0], r[1], r[2], r[3]);
        // The default for a frame that was not trimmed: with the offset left at zero, the piece
        // fills its whole original size.
        frame.originalSize = frame.rect.size;
        auto rotatedIt = entry.find("rotated");
        if (rotatedIt != entry.end() && rotatedIt->second.asBool()) {
            log("sprite sheet %s refused: frame \"%s\" is rotated, which this format does not have",
                plistPath.c_str(), name.c_str());
            return false;
        }
        auto offsetIt = entry.find("offset");
        if (offsetIt != entry.end()) {
            float o[2];
            if (offsetIt->second.getType() != Value::Type::STRING || !parseNumbers(offsetIt->second.asString(), o, 2)) {
                log("sprite sheet %s refused: frame \"%s\" has an \"offset\" that is not \"{x,y}\"",
                    plistPath.c_str(), name.c_str());
                return false;
            }
            frame.offset = Vec2(o[0], o[1]);
        }
        auto sourceIt = entry.find("sourceSize");
        if (sourceIt != entry.end()) {
            float s[2];
            // Requiring at least the frame's size means Sprite::setFrameGeometry() can use this
            // value as the content size. A 40x20 frame accepts "{100,60}" but not "{30,60}".
            if (sourceIt->second.getType() != Value::Type::STRING || !parseNumbers(sourceIt->second.asString(), s, 2) ||
                s[0] < frame.rect.size.width || s[1] < frame.rect.size.height) {
                log("sprite sheet %s refused: frame \"%s\" has a \"sourceSize\" that is not \"{w,h}\" at least "
                    "the frame's size",
                    plistPath.c_str(), name.c_str());
                return false;
            }
            frame.originalSize = Size(s[0], s[1]);
        }
        out.frames.push_back(std::move(frame));
    }

    // Without a name in the metadata, the picture is taken to share the sheet's name:
    // "ui/menu.plist" gives "menu.png". The folder is cut off here because locatePicture() puts it
    // back when it looks beside the sheet.
    std::string pictureName = replaceExtension(plistPath.substr(folderOf(plistPath).size()), ".png");
    auto metaIt = root.find("metadata");
    if (metaIt != root.end()) {
        if (metaIt->second.getType() != Value::Type::MAP) {
            log("sprite sheet %s refused: \"metadata\" is not a dictionary", plistPath.c_str());
            return false;
        }
        const ValueMap& meta = metaIt->second.asValueMap();
        auto nameIt = meta.find("textureFileName");
        if (nameIt != meta.end()) {
            if (nameIt->second.getType() != Value::Type::STRING || nameIt->second.asString().empty()) {
                log("sprite sheet %s refused: \"textureFileName\" is not a file name", plistPath.c_str());
                return false;
            }
            pictureName = nameIt->second.asString();
        }
    }
    out.texturePath = locatePicture(pictureName, plistPath);
    if (out.texturePath.empty()) {
        logWarning("sprite sheet %s refused: its picture %s is not found.", plistPath.c_str(), pictureName.c_str());
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return loadSheet(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return loadSheet(plist, textureFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    std::lock_guard<std::mutex> lock(_mutex);
    // Sheets are stored under their full path. When the lookup starts to give another path for the
    // same name, the answer is false until the sheet at that path is loaded.
    return _loadedSheets.count(full.empty() ? plist : full) > 0;
}

// Shared by both addSpriteFramesWithFile() overloads and followFileLookup(). False means the sheet
// was refused and the table is unchanged. On the main thread, true means the frames are in the
// table; on another thread it means the insertion was handed to the main thread, so the frames may
// not be there yet.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        logWarning("sprite sheet %s is not found.", plist.c_str());
        return false;
    }
    {
        // The lock covers only this test, as reading and decoding can take long. If two threads
        // get past it with the same sheet, the second insertion replaces each frame with an equal
        // one.
        std::lock_guard<std::mutex> lock(_mutex);
        if (_loadedSheets.count(full)) {
            return true;
        }
    }
    std::string document;
    if (!files->getContents(full, document)) {
        logWarning("sprite sheet %s could not be read.", plist.c_str());
        return false;
    }
    Sheet sheet;
    if (!parseSheet(document, full, sheet)) {
        return false;
    }
    // A picture named by the caller takes the place of the one parseSheet() found. It is searched
    // for in the same order, beside the sheet first.
    if (!textureFile.empty()) {
        sheet.texturePath = locatePicture(textureFile, full);
        if (sheet.texturePath.empty()) {
            logWarning("sprite sheet %s refused: its picture %s is not found.", plist.c_str(), textureFile.c_str());
            return false;
        }
    }

    TextureCache* textures = TextureCache::getInstance();
    if (TextureCache::isMainThread()) {
        Texture2D* texture = textures->addImage(sheet.texturePath);
        if (!texture || !framesFit(sheet, texture->getPixelsWide(), texture->getPixelsHigh(), plist)) {
            return false;
        }
        insertSheet(full, {plist, textureFile}, sheet, texture);
        return true;
    }

    // Off the main thread: decode here, make the texture and frames there.
    auto pixels = std::make_shared<Image>();
    if (Texture2D* cached = textures->getTextureForKey(sheet.texturePath)) {
        if (!framesFit(sheet, cached->getPixelsWide(), cached->getPixelsHigh(), plist)) {
            return false;
        }
    } else {
        // Checks the frames against the decoded image, since no texture exists yet. A bad sheet is
        // thus refused here, while the caller can still get false.
        if (!pixels->initWithImageFile(sheet.texturePath) ||
            !framesFit(sheet, pixels->getWidth(), pixels->getHeight(), plist)) {
            return false;
        }
    }
    auto shared = std::make_shared<Sheet>(std::move(sheet));
    const SheetSource source{plist, textureFile};
    // Everything is captured by value or shared pointer, because the lambda may run after this
    // function has returned. It does not capture this but calls getInstance(), so it does not
    // depend on the present instance still existing.
    Director::getInstance()->getScheduler()->runOnMainThread([full, source, shared, pixels]() {
        TextureCache* cache = TextureCache::getInstance();
        // Looked up again, as the picture may have been cached since the check on the other
        // thread. A second texture for the same path is thereby avoided.
        Texture2D* texture = cache->getTextureForKey(shared->texturePath);
        if (!texture && !pixels->isEmpty()) {
            auto* made = new Texture2D();
            made->initWithImage(std::move(*pixels), shared->texturePath);
            cache->insertTexture(shared->texturePath, made);
            // Gives up the reference that came with new. The cache's own reference keeps the
            // texture alive for insertSheet().
            made->release();
            texture = made;
        }
        if (texture) {
            getInstance()->insertSheet(full, source, *shared, texture);
        }
    });
    return true;
}

// Puts each frame under its name, replacing whatever held that name, and records the sheet as
// loaded. Names that this sheet does not contain keep their present frames. The source names are
// stored with the path so that followFileLookup() can repeat the same request.
void SpriteFrameCache::insertSheet(const std::string& sheetPath, const SheetSource& source, const Sheet& sheet,
                                   Texture2D* texture) {
    std::vector<RefPtr<SpriteFrame>> replaced; // let go after the lock
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& info : sheet.frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, info.rect, info.offset, info.originalSize);
        // A frame that SpriteFrame refuses is left out, and the rest of the sheet still goes in.
        if (!frame) {
            continue;
        }
        Entry& entry = _frames[info.name];
        // A sheet that lost a frame to another one (the same sheet in another
        // language) is read again when it is asked for next, or it would
        // answer "loaded" with the other sheet's frames.
        if (!entry.sheet.empty() && entry.sheet != sheetPath) {
            _loadedSheets.erase(entry.sheet);
        }
        replaced.push_back(std::move(entry.frame));
        entry.frame = frame;
        entry.sheet = sheetPath;
        entry.file.clear();
        // The name exists again, so it will be logged once more if it goes missing later.
        _reportedMissing.erase(info.name);
    }
    _loadedSheets.insert(sheetPath);
    _sheetSources[sheetPath] = source;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        return;
    }
    // Declared before the lock and therefore destroyed after it, as locals go in reverse order.
    // The old frame is then not destroyed while _mutex is held, and adding the same frame again
    // does not free it halfway.
    RefPtr<SpriteFrame> replaced;
    std::lock_guard<std::mutex> lock(_mutex);
    Entry& entry = _frames[name];
    replaced = std::move(entry.frame);
    entry.frame = frame;
    // With neither a sheet nor a file on record, followFileLookup() leaves this entry alone.
    entry.sheet.clear();
    entry.file.clear();
    _reportedMissing.erase(name);
}

// Makes a frame of a whole picture and stores it under the name that was asked for, so the next
// request is answered from the table. Returns nullptr when the picture cannot be loaded.
SpriteFrame* SpriteFrameCache::addPictureFrame(const std::string& name, const std::string& fullPath) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fullPath);
    if (!texture) {
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    addSpriteFrame(frame, name);
    if (frame) {
        std::lock_guard<std::mutex> lock(_mutex);
        // Must come after addSpriteFrame(), which clears the file. The lock is taken anew here
        // because addSpriteFrame() locks _mutex itself, and a std::mutex cannot be locked twice by
        // one thread.
        _frames[name].file = fullPath;
    }
    return frame;
}

// Looks up the name of each sheet and picture again and loads those whose path has changed. If
// "ui.plist" was read from "en/ui.plist" and now resolves to "de/ui.plist", the second sheet is
// loaded and takes over the names they share. Call it before Sprite::refreshPictures(), which
// finds named frames only in the table. A name that no longer resolves keeps its old frames.
int SpriteFrameCache::followFileLookup() {
    std::vector<std::pair<std::string, SheetSource>> sheets; // full path it was read from, its names
    std::vector<std::pair<std::string, std::string>> pictures; // frame name, full path it was made of
    {
        // The work is copied into lists under the lock and done after it, because loadSheet() and
        // addPictureFrame() lock _mutex themselves and change the containers walked here.
        std::lock_guard<std::mutex> lock(_mutex);
        std::unordered_set<std::string> inUse = _loadedSheets;
        for (const auto& [name, entry] : _frames) {
            if (!entry.sheet.empty()) {
                inUse.insert(entry.sheet); // a sheet that lost a frame still shows the others
            } else if (!entry.file.empty()) {
                pictures.emplace_back(name, entry.file);
            }
        }
        for (const std::string& sheet : inUse) {
            if (const auto source = _sheetSources.find(sheet); source != _sheetSources.end()) {
                sheets.emplace_back(sheet, source->second);
            }
        }
    }
    FileUtils* files = FileUtils::getInstance();
    int read = 0;
    for (const auto& [path, source] : sheets) {
        const std::string now = files->fullPathForFilename(source.plist);
        if (!now.empty() && now != path && loadSheet(source.plist, source.textureFile)) {
            ++read;
        }
    }
    for (const auto& [name, path] : pictures) {
        const std::string now = files->fullPathForFilename(name);
        if (!now.empty() && now != path && addPictureFrame(name, now)) {
            ++read;
        }
    }
    return read;
}

// A plain table lookup that neither loads nor logs. The result carries no reference for the
// caller, so whoever keeps the frame must retain it before it is removed from the table.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

// Tries the table first, then a picture file of that name, which becomes a frame of its own. An
// empty name skips the file search and is reported as missing.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) {
        return frame;
    }
    if (const std::string full = name.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(name);
        !full.empty()) {
        if (SpriteFrame* frame = addPictureFrame(name, full)) {
            return frame;
        }
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // insert() reports true only for a new name, so repeated requests log once. The file search
    // above still runs each time, so a picture that turns up later is found.
    if (_reportedMissing.insert(name).second) {
        logWarning("sprite frame %s is not found.", name.c_str());
    }
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    RefPtr<SpriteFrame> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        // Sprites that show the frame hold their own reference, so they keep drawing it after it
        // has left the table.
        dropped = std::move(it->second.frame);
        _frames.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    const std::string key = full.empty() ? plist : full;
    std::vector<RefPtr<SpriteFrame>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _frames.begin(); it != _frames.end();) {
        // Compares the sheet each entry came from last. A frame that another sheet has since taken
        // over carries that sheet's path and stays.
        if (it->second.sheet == key) {
            dropped.push_back(std::move(it->second.frame));
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    _loadedSheets.erase(key);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<RefPtr<SpriteFrame>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of one means that only the table holds the frame. A sprite showing it would hold
        // a second reference.
        if (it->second.frame->getReferenceCount() == 1) {
            // A sheet that lost a frame is read again when it is asked for next.
            _loadedSheets.erase(it->second.sheet);
            dropped.push_back(std::move(it->second.frame));
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, Entry> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    // The swap empties the table in one step, and the frames are released when dropped is
    // destroyed, after the lock is gone. With the other sets cleared too, sheets load afresh and
    // missing names are logged again.
    dropped.swap(_frames);
    _loadedSheets.clear();
    _sheetSources.clear();
    _reportedMissing.clear();
}

size_t SpriteFrameCache::getSpriteFrameCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _frames.size();
}

} // namespace vq
