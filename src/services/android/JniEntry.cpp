// The Java side's ways into the core: the library entry the VM calls when the
// host loads the game, and the host's report on a rewarded video.

#include "engine/base/Log.h"
#include "engine/platform/jni/JniHelper.h"
#include "services/NativeBridge.h"
#include "services/android/NativeControllerJni.h"

#include <jni.h>

namespace {

jint startLibrary(JavaVM* vm, jint version) {
    vq::jni::JniHelper::setJavaVM(vm);
    vq::jni::JniHelper::setHostClassName(PlatformEx::HOST_ACTIVITY_CLASS);
    // Loaded from the host's own thread: the one chance to find its class by name.
    vq::jni::JniHelper::cacheHostClass(vq::jni::JniHelper::getEnv());
    return version;
}

} // namespace

extern "C" {

// System.loadLibrary("velquor") of a shared library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return startLibrary(vm, JNI_VERSION_1_6); }

// The same for a library linked into the program itself (the VM asks a
// built-in library for version 1.8 at least).
JNIEXPORT jint JNICALL JNI_OnLoad_velquor(JavaVM* vm, void* /*reserved*/) { return startLibrary(vm, JNI_VERSION_1_8); }

// static native void callbackRewardedVideoAds(String name, int value, String status) of the host activity.
// Hosts report from their own threads: the report goes through the main-thread queue.
JNIEXPORT void JNICALL Java_jp_velquor_game_VelquorActivity_callbackRewardedVideoAds(JNIEnv* env, jclass /*host*/,
                                                                                     jstring name, jint value,
                                                                                     jstring status) {
    const std::string nameText = vq::jni::JniHelper::toUtf8(env, name);
    const std::string statusText = vq::jni::JniHelper::toUtf8(env, status);
    vq::log("%s", nameText.c_str());
    vq::log("%d", static_cast<int>(value));
    vq::log("%s", statusText.c_str());
    PlatformEx::NativeBridge::reportRewardedVideo(nameText, static_cast<int>(value), statusText);
}

} // extern "C"
