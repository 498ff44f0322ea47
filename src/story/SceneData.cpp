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
    vq::FileUtils* files = vq::FileUtils::getInstance();
    // Measured before it is read: a script far too large would freeze the
    // frame that reads it and take its size several times over in memory.
    const std::string path = files->fullPathForFilename(filename);
    const long long size = path.empty() ? -1 : vq::FileUtils::getFileSize(path);
    if (size > static_cast<long long>(MAX_SCRIPT_BYTES)) {
        logTooLarge(filename, static_cast<unsigned long long>(size));
        return false;
    }
    // A missing file reads as empty text and so fails as a parse error.
    std::string text;
    files->getContents(filename, text);
    return initWithText(text, filename);
}

void SceneData::logTooLarge(const std::string& context, unsigned long long size) {
    vq::log("%s: the scene script has %llu bytes, more than the %llu a script may have; it is not read",
            context.c_str(), size, static_cast<unsigned long long>(MAX_SCRIPT_BYTES));
}

bool SceneData::initWithText(const std::string& text, const std::string& context) {
    if (text.size() > MAX_SCRIPT_BYTES) {
        logTooLarge(context, text.size());
        return false;
    }
    rapidjson::Document doc;
    if (!vq::json::parse(text, doc)) {
        vq::log("JSON解析エラー:%u", static_cast<unsigned>(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        return true;
    }
    const char* where = context.c_str();
    vq::json::readInt(doc, "SceneNo", _sceneNo, where);
    vq::json::readString(doc, "InitBg", _initBg, where);

    const rapidjson::Value* events = vq::json::readArray(doc, "Events", where);
    if (events) {
        _eventList.reserve(events->Size());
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
            if (vq::json::readString(element, "Command", command, where)) {
                event->setCommand(std::move(command));
            }
            if (const rapidjson::Value* args = vq::json::readArray(element, "Args", where)) {
                int argNumber = 0;
                for (const rapidjson::Value& arg : args->GetArray()) {
                    ++argNumber;
                    if (arg.IsString()) {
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

    if (_isEchoLog) {
        // One line a script: its events echoed one by one would push every
        // earlier line out of the rotating log.
        size_t labels = 0;
        for (const vq::RefPtr<EventData>& event : _eventList) {
            labels += event->getCommand() == "label" ? 1 : 0;
        }
        vq::log("%s: scene %d, background \"%s\", %zu events, %zu labels, %zu bytes", where, _sceneNo,
                _initBg.c_str(), _eventList.size(), labels, text.size());
    }
    return true;
}
