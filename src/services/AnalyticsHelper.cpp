#include "services/AnalyticsHelper.h"

#include "engine/base/Log.h"

void AnalyticsHelper::initAnalytics() { vq::log("analytics: session started"); }

void AnalyticsHelper::sendAnalyticsScreen(const std::string& screenName) {
    vq::log("analytics: screen %s", screenName.c_str());
}

void AnalyticsHelper::sendAnalyticsEvent(const std::string& screenName, const std::string& category,
                                         const std::string& action, const std::string& label, int value) {
    if (!screenName.empty()) {
        sendAnalyticsScreen(screenName);
    }
    vq::log("analytics: event %s / %s / %s / %d", category.c_str(), action.c_str(), label.c_str(), value);
}
