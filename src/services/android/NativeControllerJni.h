#pragma once

#include "services/NativeBridge.h"

namespace PlatformEx {

// The host activity class of the Android app, in JNI form.
constexpr const char* HOST_ACTIVITY_CLASS = "jp/velquor/game/VelquorActivity";

// The bridge over JNI: each call looks up the static method of its name and
// signature on the host activity class and calls it; a method the host does
// not have is skipped. Every local reference made is deleted before return.
class NativeControllerJni {
public:
    static void setEnableAd(bool enable);          // "setEnableAd" "(Z)V"
    static void setEnableRectangleAd(bool enable); // "setEnableRectangleAd" "(Z)V"
    static void showRewardedVideoAds();            // "showRewardedVideoAds" "()V"
    static bool isRectangleAdShown();              // "isRectangleAdShown" "()Z"; no such method: false
    static void openStorePage(const char* link);   // "openStorePage" "(Ljava/lang/String;)V"
    static void openShareDialog(const char* text, const char* imagePath);
    // "openShareDialog" "(Ljava/lang/String;Ljava/lang/String;)V"
};

// The Android build's host of the bridge.
class JniBridgeHost : public BridgeHost {
public:
    void setEnableAd(bool enable) override { NativeControllerJni::setEnableAd(enable); }
    void setEnableRectangleAd(bool enable) override { NativeControllerJni::setEnableRectangleAd(enable); }
    void showRewardedVideoAds() override { NativeControllerJni::showRewardedVideoAds(); }
    bool isRectangleAdShown() override { return NativeControllerJni::isRectangleAdShown(); }
    void openStorePage(const char* link) override { NativeControllerJni::openStorePage(link); }
    void openShareDialog(const char* text, const char* imagePath) override {
        NativeControllerJni::openShareDialog(text, imagePath);
    }
};

} // namespace PlatformEx
