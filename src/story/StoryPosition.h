#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Where a player stands in the story, exactly: the scene, the event on
// screen, how far into its message the player has tapped, and what rebuilds
// the rest: the variables the scene was entered with and the choices taken
// in it (a silent replay of the scene from its first event walks the same
// path to the same stage), the variables and the history as they stood.
// It is the one record behind the automatic slot, rollback and the numbered
// slots; it encodes to a short versioned text (docs/story-position.md).
struct StoryPosition {
    // The format of the text; a text of another version is not read.
    static constexpr int VERSION = 1;
    // Bounds of a text read back: anything beyond is hostile or damaged.
    static constexpr size_t MAX_BLOB = 512 * 1024;
    static constexpr size_t MAX_VARIABLES = 1024;
    static constexpr size_t MAX_CHOICES = 256;
    static constexpr size_t MAX_BACKLOG = 200;
    static constexpr size_t MAX_NAME = 256;
    static constexpr size_t MAX_LINE_TEXT = 32000;
    static constexpr size_t MAX_LANGUAGE = 16;
    static constexpr int MAX_EVENT = 1000000;

    int sceneNo = 0;
    int chapterNo = 0;
    int chapterPart = 0;
    // SaveData::SceneType of the half being played (2 first, 3 second).
    int sceneType = 2;
    // The event on screen (a talk, a choice, ...), counted from 0.
    int eventNum = 0;
    // Where typing resumes in the message on screen after the last tap wait
    // passed (0: the message from its start).
    int tapWaitPos = 0;
    // The message on screen was wholly shown (restored shown at once).
    bool messageDone = false;
    // The language the message was shown in ("" when not known: an older
    // build's position). tapWaitPos counts letters of that language's text.
    std::string language;
    // The menu buttons as the script had left them (menu_enabled, a choice).
    bool menuEnabled = true;
    bool skipEnabled = true;
    std::map<std::string, int> entryVerts;
    std::map<std::string, int> verts;
    std::vector<std::string> choices;
    std::vector<std::string> backlog;

    std::string encode() const;
    // The position of text; nothing (with a warning naming why) when it is
    // not a position of this version or breaks a bound.
    static std::optional<StoryPosition> decode(const std::string& text);

    bool operator==(const StoryPosition&) const = default;
};
