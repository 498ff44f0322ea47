#pragma once

#include "story/EventData.h"

#include <string>

// One loaded scene script: its number, its opening background and its events.
//
// File format (UTF-8 JSON, see docs/scene-script-format.md):
//   { "SceneNo": 101, "InitBg": "room.png",
//     "Events": [ { "Command": "talk", "Args": ["1", "Hello"] }, ... ] }
class SceneData : public vq::Ref {
public:
    // Reads the script of scene sceneNo; nullptr when it is not valid JSON.
    static SceneData* create(int sceneNo);
    // Reads the script in that file (a path, or a name FileUtils resolves); nullptr when it is not valid JSON.
    static SceneData* createWithFile(const std::string& filename);
    // Reads a script given as text; context names it in log lines.
    static SceneData* createWithText(const std::string& text, const std::string& context);

    // "scenes/scene" + sceneNo as "%03d" + ".json".
    static std::string getFileName(int sceneNo);

    // The largest scene script that is read (8 MB; the sample's are below 16 KB).
    // A larger one is refused with a log line, as a script that cannot be read.
    static constexpr size_t MAX_SCRIPT_BYTES = 8 * 1024 * 1024;

    // Reading a script writes one summary line to the debug log (file, scene,
    // events, labels, size). Tools that print the script themselves turn it
    // off; it is on by default.
    static void setIsEchoLog(bool echo);
    static bool getIsEchoLog();

    ~SceneData() override;

    virtual int getSceneNo() const;
    virtual void setSceneNo(int sceneNo);
    virtual std::string getInitBg() const;
    virtual void setInitBg(std::string initBg);
    // A copy that holds its own references.
    virtual EventDataList getEventList() const;
    virtual void setEventList(const EventDataList& eventList);

    // Reads the file of scene sceneNo through FileUtils. False when the text is
    // not valid JSON ("JSON解析エラー:%u" is logged); the record stays empty.
    bool init(int sceneNo);
    // The same for a file named directly (a path or a name FileUtils resolves).
    bool initWithFile(const std::string& filename);
    // The same for the text of a script; context names it in log lines.
    bool initWithText(const std::string& text, const std::string& context);

    // The events without a copy, for readers that only look.
    const EventDataList& getEvents() const { return _eventList; }

protected:
    SceneData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    static void logTooLarge(const std::string& context, unsigned long long size);
    static bool _isEchoLog;

    int _sceneNo = 0;
    std::string _initBg;
    EventDataList _eventList;
};
