/*
 * Logs screen views and events and, while a session is being recorded, appends them to a file. One
 * shared state holds the caller's switch, the session id and the open log; the presence of that
 * log is what decides whether record writes or drops an entry. initAnalytics combines the switch
 * with the settings and opens the log, the send methods pass through record, and endAnalytics
 * closes it.
 */
#include "services/AnalyticsHelper.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "services/desktop/AnalyticsLog.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

namespace {

constexpr const char* kFileName = "analytics.jsonl";
constexpr const char* kSettingsFile = "data/settings.json";

struct AnalyticsState {
    bool enabledByCaller = true;
    std::string session;
    std::unique_ptr<PlatformEx::AnalyticsLog> file;
};

AnalyticsState& state() {
    // Created on first use, so setEnabled can store its switch before initAnalytics has run.
    static AnalyticsState instance;
    return instance;
}

std::string newSessionId() {
    std::random_device device;
    // One random word fills the upper half and another the lower; the time is mixed in so that ids
    // still vary where the random device repeats its sequence.
    const uint64_t id = (static_cast<uint64_t>(device()) << 32) ^ device() ^ static_cast<uint64_t>(std::time(nullptr));
    // Sixteen hex digits and the terminating zero. Small ids are padded: 0x1f becomes
    // "000000000000001f".
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, id);
    return text;
}

// The "Analytics" object of the settings: whether to record, and the rotation size.
void readSettings(bool& enabled, size_t& limit) {
    const std::string text = vq::FileUtils::getInstance()->getStringFromFile(kSettingsFile);
    rapidjson::Document doc;
    // Both parameters keep the caller's defaults on every early return, so a missing or broken
    // file leaves recording on with the default limit.
    if (text.empty() || !vq::json::parse(text, doc)) {
        return; // the master data reader reports a missing or broken file
    }
    const rapidjson::Value* settings = vq::json::member(doc, "Settings");
    const rapidjson::Value* analytics =
        settings ? vq::json::readObject(*settings, "Analytics", kSettingsFile) : nullptr;
    if (!analytics) {
        return;
    }
    vq::json::readBool(*analytics, "Enabled", enabled, kSettingsFile);
    int kilobytes = 0;
    if (vq::json::readInt(*analytics, "MaxFileKB", kilobytes, kSettingsFile)) {
        if (kilobytes > 0) {
            // Converted before multiplying, because a large int times 1024 could overflow. A
            // MaxFileKB of 512 gives 524288; zero or less is logged and the default stays.
            limit = static_cast<size_t>(kilobytes) * 1024;
        } else {
            vq::log("%s: \"MaxFileKB\" must be positive, not %d", kSettingsFile, kilobytes);
        }
    }
}

void record(const char* type, const std::string& screen, const std::string& category, const std::string& action,
            const std::string& label, int value) {
    AnalyticsState& s = state();
    if (!s.file) {
        return;
    }
    PlatformEx::AnalyticsRecord entry;
    entry.type = type;
    entry.time = static_cast<int64_t>(std::time(nullptr));
    entry.session = s.session;
    entry.screen = screen;
    entry.category = category;
    entry.action = action;
    entry.label = label;
    entry.value = value;
    s.file->append(entry);
}

} // namespace

void AnalyticsHelper::initAnalytics() {
    AnalyticsState& s = state();
    // The old log is closed first, so if analytics turn out to be off, nothing goes on writing
    // under the new session id.
    s.file.reset();
    s.session = newSessionId();
    bool enabledBySettings = true;
    size_t limit = PlatformEx::AnalyticsLog::DEFAULT_LIMIT;
    readSettings(enabledBySettings, limit);
    // Either switch turns analytics off; neither turns them on against the other.
    if (!s.enabledByCaller || !enabledBySettings) {
        vq::log("analytics: session started (not recorded: analytics are off)");
        return;
    }
    const std::string path = vq::FileUtils::getInstance()->getWritablePath() + kFileName;
    s.file = std::make_unique<PlatformEx::AnalyticsLog>(path, limit);
    vq::log("analytics: session started");
    // Has to follow the opening of the log, since record drops entries while there is none.
    record("session", "", "", "", "", 0);
}

void AnalyticsHelper::sendAnalyticsScreen(const std::string& screenName) {
    vq::log("analytics: screen %s", screenName.c_str());
    record("screen", screenName, "", "", "", 0);
}

void AnalyticsHelper::sendAnalyticsEvent(const std::string& screenName, const std::string& category,
                                         const std::string& action, const std::string& label, int value) {
    // With a screen name one call leaves two records, "screen" and then "event"; with an empty
    // name only the event.
    if (!screenName.empty()) {
        sendAnalyticsScreen(screenName);
    }
    vq::log("analytics: event %s / %s / %s / %d", category.c_str(), action.c_str(), label.c_str(), value);
    record("event", screenName, category, action, label, value);
}

// Does not touch a log that is already open: recording goes on until the next initAnalytics or
// endAnalytics.
void AnalyticsHelper::setEnabled(bool enabled) { state().enabledByCaller = enabled; }

bool AnalyticsHelper::isRecording() { return state().file != nullptr; }

std::string AnalyticsHelper::getSessionId() { return state().session; }

// The caller's switch survives, so a later initAnalytics still honours it.
void AnalyticsHelper::endAnalytics() {
    state().file.reset();
    state().session.clear();
}
