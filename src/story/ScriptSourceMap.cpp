#include "story/ScriptSourceMap.h"

#include "engine/base/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

namespace {

// Walks the text as a stream of tokens and notes where every object that is a
// direct element of the root's "Events" array opens. Depth counts the open
// objects and arrays; the root object is depth 1.
class EventFinder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, EventFinder> {
public:
    EventFinder(const rapidjson::MemoryStream& stream, std::vector<size_t>& offsets)
        : _stream(stream), _offsets(offsets) {}

    bool StartObject() {
        if (_inEvents && _depth == 2) {
            // The iterative parser tells the handler before it takes the brace.
            _offsets.push_back(_stream.Tell());
        }
        ++_depth;
        _keyIsEvents = false;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() {
        if (_keyIsEvents && _depth == 1) {
            _inEvents = true;
            _eventsDepth = _depth + 1;
        }
        ++_depth;
        _keyIsEvents = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // Only the first "Events" member counts: the document's lookup finds that one.
        _keyIsEvents = _depth == 1 && !_seenEvents && std::string(text, length) == "Events";
        _seenEvents = _seenEvents || _keyIsEvents;
        return true;
    }
    bool Default() {
        _keyIsEvents = false;
        return true;
    }

private:
    bool close() {
        --_depth;
        if (_inEvents && _depth + 1 == _eventsDepth) {
            _inEvents = false;
        }
        return true;
    }

    const rapidjson::MemoryStream& _stream;
    std::vector<size_t>& _offsets;
    int _depth = 0;
    int _eventsDepth = 0;
    bool _inEvents = false;
    bool _keyIsEvents = false;
    bool _seenEvents = false;
};

} // namespace

bool ScriptSourceMap::read(const std::string& text) {
    _text = text;
    _eventOffsets.clear();
    _errorPosition = {};
    _errorReason.clear();
    rapidjson::MemoryStream stream(_text.data(), _text.size());
    EventFinder finder(stream, _eventOffsets);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<vq::json::kParseFlags>(stream, finder);
    if (!result) {
        _eventOffsets.clear();
        _errorPosition = positionOf(_text, result.Offset());
        _errorReason = rapidjson::GetParseError_En(result.Code());
        return false;
    }
    return true;
}

SourcePosition ScriptSourceMap::eventPosition(size_t index) const {
    if (index >= _eventOffsets.size()) {
        return {};
    }
    return positionOf(_text, _eventOffsets[index]);
}

SourcePosition ScriptSourceMap::positionOf(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    SourcePosition position{1, 1};
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}
