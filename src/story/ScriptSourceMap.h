#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where the events of a scene script stand in its text, for tools that point
// an author at a line. The game reads scripts with SceneData and needs none
// of this; the map follows SceneData's rules, so entry i belongs to event i
// of SceneData::getEvents() (an element of "Events" that is not an object is
// skipped there and has no entry here).
struct SourcePosition {
    int line = 0;   // 1-based; 0 when unknown
    int column = 0; // 1-based, in bytes of the line
};

class ScriptSourceMap {
public:
    // Reads text; false on a syntax error, whose position and reason are then kept.
    bool read(const std::string& text);

    // The opening brace of event index (as SceneData numbers them); {0, 0} when out of range.
    SourcePosition eventPosition(size_t index) const;
    size_t getEventCount() const { return _eventOffsets.size(); }

    // The parse error, when read() failed.
    SourcePosition errorPosition() const { return _errorPosition; }
    const std::string& errorReason() const { return _errorReason; }

    // Line and column of a byte offset in text.
    static SourcePosition positionOf(const std::string& text, size_t offset);

private:
    std::string _text;
    std::vector<size_t> _eventOffsets;
    SourcePosition _errorPosition;
    std::string _errorReason;
};
