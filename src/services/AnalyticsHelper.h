#pragma once

#include <string>

// Forwards screen views and events to the analytics client of the platform.
// The desktop build has none: calls are written to the debug log only.
class AnalyticsHelper {
public:
    // Starts the analytics session; called once at launch.
    static void initAnalytics();
    // Records a screen view and sends what is queued.
    static void sendAnalyticsScreen(const std::string& screenName);
    // Records a screen view first when screenName is not empty, then the event.
    static void sendAnalyticsEvent(const std::string& screenName, const std::string& category,
                                   const std::string& action, const std::string& label, int value);
};
