/*
 * Turns the JSON text of a scene script into a scene number, a background name and a list of
 * events. Reading is a chain: init makes a file name from the number, initWithFile fetches the
 * text, and initWithText parses it and fills the fields, so every rule about the format sits in
 * that last step. Only text that fails to parse makes reading fail; unsuitable elements inside a
 * valid script are logged and skipped or replaced. The echo switch is shared by all records.
 */
#include "story/SceneData.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"

bool SceneData::_isEchoLog = true;

SceneData* SceneData::create(int sceneNo) { return vq::createAutoreleased<SceneData>(sceneNo); }

namespace {
// The second step of creation: on success the record goes to the autorelease pool, else it is freed.
SceneData* keepIfRead(SceneData* scene, bool read) {
    if (!read) {
        // Nothing else holds the new record yet, so it can be deleted directly instead of through
        // its reference count.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}
} // namespace

SceneData* SceneData::createWithFile(const std::string& filename) {
    SceneData* scene = new SceneData();
    return keepIfRead(scene, scene->initWithFile(filename));
}

SceneData* SceneData::createWithText(const std::string& text, const std::string& context) {
    SceneData* scene = new SceneData();
    return keepIfRead(scene, scene->initWithText(text, context));
}

std::string SceneData::getFileName(int sceneNo) { return vq::StringUtils::format("scenes/scene%03d.json", sceneNo); }

void SceneData::setIsEchoLog(bool echo) { _isEchoLog = echo; }
bool SceneData::getIsEchoLog() { return _isEchoLog; }

SceneData::~SceneData() = default;

int SceneData::getSceneNo() const { return _sceneNo; }
void SceneData::setSceneNo(int sceneNo) { _sceneNo = sceneNo; }
std::string SceneData::getInitBg() const { return _initBg; }
void SceneData::setInitBg(std::string initBg) { _initBg = std::move(initBg); }
EventDataList SceneData::getEventList() const { return _eventList; }

void SceneData::setEventList(const EventDataList& eventList) {
    // A caller may pass back the reference it got from getEvents(); the list then stays as it is.
    if (&eventList != &_eventList) {
        _eventList = eventList;
    }
}

bool SceneData::init(int sceneNo) { return initWithFile(getFileName(sceneNo)); }

bool SceneData::initWithFile(const std::string& filename) {
    // A missing file reads as empty text and so fails as a parse error.
    std::string text;
    vq::FileUtils::getInstance()->getContents(filename, text);
    return initWithText(text, filename);
}

bool SceneData::initWithText(const std::string& text, const std::string& context) {
    rapidjson::Document doc;
    if (!vq::json::parse(text, doc)) {
        vq::log("JSON解析エラー:%u", static_cast<unsigned>(doc.GetParseError()));
        return false;
    }
    // Valid JSON with another root, such as [] or 42, counts as read: the result is true and no
    // field is touched.
    if (!doc.IsObject()) {
        return true;
    }
    if (_isEchoLog) {
        vq::log("%s", text.c_str());
    }

    const char* where = context.c_str();
    vq::json::readInt(doc, "SceneNo", _sceneNo, where);
    vq::json::readString(doc, "InitBg", _initBg, where);

    const rapidjson::Value* events = vq::json::readArray(doc, "Events", where);
    if (events) {
        _eventList.reserve(events->Size());
        // Counts from 1 and includes skipped elements, so log lines give the position in the file.
        // With an object, a 5 and another object, the log names event 2, while the last object
        // lands at index 1 of _eventList.
        int number = 0;
        for (const rapidjson::Value& element : events->GetArray()) {
            ++number;
            if (!element.IsObject()) {
                // Skipped rather than kept as an empty event, which would cost the player a tap.
                vq::log("%s: event %d is not an object", where, number);
                continue;
            }
            EventData* event = EventData::create();
            std::string command;
            // An event whose command can't be read is still added, with the command it was created
            // with.
            if (vq::json::readString(element, "Command", command, where)) {
                event->setCommand(std::move(command));
            }
            if (const rapidjson::Value* args = vq::json::readArray(element, "Args", where)) {
                int argNumber = 0;
                for (const rapidjson::Value& arg : args->GetArray()) {
                    ++argNumber;
                    if (arg.IsString()) {
                        // The explicit length keeps a string whole even when it contains an
                        // escaped null character.
                        event->addArgs(std::string(arg.GetString(), arg.GetStringLength()));
                    } else {
                        // Kept as "" so that the arguments after it keep their numbers.
                        vq::log("%s: event %d argument %d is not a string", where, number, argNumber);
                        event->addArgs(std::string());
                    }
                }
            }
            _eventList.emplace_back(event);
        }
    }

    // This second echo runs after the fields are filled, so it shows the events as kept, without
    // the skipped elements. Arguments are numbered from 1: args[0] is logged as Args1.
    if (_isEchoLog) {
        for (const vq::RefPtr<EventData>& event : _eventList) {
            vq::log("Command:%s", event->getCommand().c_str());
            const std::vector<std::string>& args = event->getArgsList();
            for (size_t i = 0; i < args.size(); ++i) {
                vq::log("Args%d:%s", static_cast<int>(i + 1), args[i].c_str());
            }
        }
    }
    return true;
}
