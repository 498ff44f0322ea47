#pragma once

#include <string>

// Forwards screen views and events to the analytics client of the platform.
// Every call also writes a debug log line. From initAnalytics on, records go
// to "analytics.jsonl" in the writable folder (see PlatformEx::AnalyticsLog),
// unless analytics are turned off: by the command line (setEnabled(false)
// before launch) or by "Analytics": {"Enabled": false} in the "Settings" of
// data/settings.json, which may also set "MaxFileKB", the size at which the
// file is rotated. Analytics never fail visibly.
class AnalyticsHelper {
public:
    // Starts the analytics session; called once at launch. A later call
    // starts a new session (and follows a changed writable folder).
    static void initAnalytics();
    // Records a screen view and sends what is queued.
    static void sendAnalyticsScreen(const std::string& screenName);
    // Records a screen view first when screenName is not empty, then the event.
    static void sendAnalyticsEvent(const std::string& screenName, const std::string& category,
                                   const std::string& action, const std::string& label, int value);

    // The command line's switch; read by the next initAnalytics.
    static void setEnabled(bool enabled);
    // True while records are being written.
    static bool isRecording();
    // The session of the records ("" before initAnalytics).
    static std::string getSessionId();
    // Stops writing records (tests, the end of the process).
    static void endAnalytics();
};
