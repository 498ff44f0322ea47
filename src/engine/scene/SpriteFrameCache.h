#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vq {

// Sprite frames by name, read from sprite sheets (property lists; the format
// is described in docs/sprite-sheet-format.md).
//
// A name that is in no sheet but names an existing picture file gives a frame
// of that whole picture (kept under the name from then on).
//
// Threads: sheets may be added from any thread (the loading scene preloads
// them in the background). Off the main thread the sheet and its picture are
// read and decoded on the calling thread and the frames join the cache
// through the main-thread queue, before anything the caller queues after
// the call. Everything else is for the main thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void deleteInstance();

    // Adds every frame of the sheet; the sheet names its picture. A sheet
    // already added is not read again. A missing sheet or picture, or a sheet
    // that is malformed in any part, is refused whole with a log line (false).
    bool addSpriteFramesWithFile(const std::string& plist);
    // As above with the picture given by the caller (it replaces the sheet's own).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Main thread. Retained; replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Main thread. The frame, or one of the picture file of that name, or
    // nullptr (logged once per name).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Main thread. Only what the cache holds: no file fallback, no log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet added (those replaced since by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const;

    // Main thread. The file lookup changed (another language's pictures
    // became the overlay): each sheet, and each frame made of a picture file,
    // whose name now finds another file is read again from that file; its
    // frames replace the old ones under the same names, so sprites that look
    // their frame up by name again (Sprite::refreshPictures) show the new
    // ones. Returns how many sheets and pictures were read again.
    int followFileLookup();

    // --- the sheet reader, for tools and tests ---
    struct SheetFrame {
        std::string name;
        Rect rect;       // texture pixels, origin top left
        Vec2 offset;     // points, y up
        Size originalSize;
    };
    struct Sheet {
        std::string texturePath; // full path of the picture, "" when it was not found
        std::vector<SheetFrame> frames;
    };
    // Parses a sheet document held in memory; `plistPath` (full path) locates the
    // picture, which must exist. False with a log line for anything malformed.
    static bool parseSheet(const std::string& document, const std::string& plistPath, Sheet& out);

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet; // full path of the sheet that added it, "" otherwise
        std::string file;  // full path of the picture file a frame by a file's name was made of, "" otherwise
    };
    // The names a sheet was asked for by, to look them up again when the lookup changes.
    struct SheetSource {
        std::string plist;
        std::string textureFile;
    };

    bool loadSheet(const std::string& plist, const std::string& textureFile);
    void insertSheet(const std::string& sheetPath, const SheetSource& source, const Sheet& sheet, Texture2D* texture);
    // A frame of the whole picture at fullPath, kept under name; nullptr when it cannot be read.
    SpriteFrame* addPictureFrame(const std::string& name, const std::string& fullPath);

    static SpriteFrameCache* _instance;

    mutable std::mutex _mutex; // guards the maps: the loading thread asks what is loaded
    std::unordered_map<std::string, Entry> _frames;
    std::unordered_set<std::string> _loadedSheets;
    std::unordered_map<std::string, SheetSource> _sheetSources; // by the sheet's full path
    std::unordered_set<std::string> _reportedMissing;
};

} // namespace vq
